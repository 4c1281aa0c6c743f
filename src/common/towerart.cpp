/*
 * Finds a tower's art element by walking from the document to "towers", then to the type's tag,
 * then to the tower's name, one level at a time. findTowerArt then applies the gun bound on top of
 * that lookup.
 */
#include "common/towerart.h"

#include "xml/xml.h"

namespace {

const char* const kTypeTags[kTowerTypeCount] = {"tower_a", "tower_b", "tower_c", "tower_d"};

}  // namespace

const char* towerTypeTag(UInt type) { return type < kTowerTypeCount ? kTypeTags[type] : nullptr; }

Engine::iXML* findTowerArtAsWritten(const Engine::iXML* document, UInt type, const String& tower_name) {
  Engine::iXML* towers = nullptr;
  Engine::iXML* of_type = nullptr;
  Engine::iXML* art = nullptr;
  const char* tag = towerTypeTag(type);
  if (!document || !tag || tower_name.empty()) return nullptr;
  if (!document->getChild("towers", towers) || !towers) return nullptr;
  if (!towers->getChild(tag, of_type) || !of_type) return nullptr;
  // getChild's own answer decides, so a failed lookup gives null whatever art holds.
  return of_type->getChild(tower_name, art) ? art : nullptr;
}

UInt towerGunCount(const Engine::iXML& art) {
  Engine::iXML* guns = nullptr;
  return art.getChild("guns", guns) && guns ? guns->getChildCount() : 0;
}

Engine::iXML* findTowerArt(const Engine::iXML* document, UInt type, const String& tower_name) {
  Engine::iXML* art = findTowerArtAsWritten(document, type, tower_name);
  // Art with 4 guns passes, and art with 5 is null as if missing.
  return art && towerGunCount(*art) <= kMaxTowerGuns ? art : nullptr;
}
