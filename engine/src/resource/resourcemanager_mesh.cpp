// Meshes and animations are not built yet.
#include "resource/resourcemanager.h"

namespace Engine {

iResource* asResource(iMesh*) { return nullptr; }
iResource* asResource(cAnimation*) { return nullptr; }

iMesh* cResourceManager::getMesh(const String&) { throw "Unknown resource."; }
cAnimation* cResourceManager::getAnimation(const String&) { throw "Unknown resource."; }

}  // namespace Engine
