/*
 * Finds the worlds element of the world list and counts the worlds the game offers.
 */
#include "game/world/worldlist.h"

#include <algorithm>

#include "common/gamestate.h"
#include "log/log.h"
#include "xml/xml.h"

Int listedWorlds(const Engine::iXML& document, Engine::iXML*& worlds) {
  worlds = nullptr;
  Int count = 0;
  if (document.getChild("worlds", worlds) && worlds)
    count = std::min(static_cast<Int>(worlds->getChildCount()), cGameState::getPlayableWorldsCount());
  else
    worlds = nullptr;
  if (count == 0) Engine::logMessage("(EE) File 'game/worlds.xml' lists no worlds.");
  return count;
}
