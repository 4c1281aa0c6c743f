#pragma once
// A world file ("game/world_<n>.xml", as "game/worlds.xml" names it) as the
// selectors and the battlefield take it: read through the resource manager
// and weighed against what a mission may make the battle build
// (missionbounds.h) before anything of it is used.
#include "core/types.h"

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine

// The document (the caller releases it), or null: none could be read, or a
// mission passes a bound, logged "(EE) File '<path>' is refused as damaged:
// mission <i> has <count> <what>, above the bound of <bound>.". A world
// without missions is logged with the world list's name.
Engine::cXML* loadWorldFile(const String& path);

// Whether every mission of the world element stays within the bounds; the
// first one passed is logged as above.
Bool missionsWithinBounds(const Engine::iXML& world, const String& path);
