#pragma once
// Where a tower's art and guns sit in "game/towers.xml": below "towers", the
// element of the tower's type, tagged as the type's tree is in
// "game/towers_hierarchy.xml" (tower_a .. tower_d), then the element named
// after the node's tower_name.
#include "core/types.h"

namespace Engine {
class iXML;
}

constexpr UInt kTowerTypeCount = 4;

// The tag of the type's elements; null for a type beyond the four.
const char* towerTypeTag(UInt type);
// The guns one tower's art may list, as an enemy type's cannons are
// bounded: each is drawn and aimed every frame.
constexpr UInt kMaxTowerGuns = 4;

// The node's art as the file holds it; null when the document, the type's
// element or the name is missing.
Engine::iXML* findTowerArtAsWritten(const Engine::iXML* document, UInt type, const String& tower_name);
// The guns the art lists.
UInt towerGunCount(const Engine::iXML& art);
// The node's art as a tower takes it: null also when it lists more than
// kMaxTowerGuns guns, refused as damaged (logged when the tree is read).
Engine::iXML* findTowerArt(const Engine::iXML* document, UInt type, const String& tower_name);
