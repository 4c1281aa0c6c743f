#pragma once
// The list of worlds in "game/worlds.xml": its element worlds, one child per
// world in world order, read by the world strip and by the battlefield's
// world: a list without worlds is reported where the game first meets it.
#include "core/types.h"

namespace Engine {
class iXML;
}

// The element worlds of the document (null without one) and how many of its
// worlds the game offers: the smaller of its children and the playable
// worlds. None is logged "(EE) File 'game/worlds.xml' lists no worlds.".
Int listedWorlds(const Engine::iXML& document, Engine::iXML*& worlds);
