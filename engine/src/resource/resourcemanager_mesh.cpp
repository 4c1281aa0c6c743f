// Meshes and animations through the resource manager's get-or-load.
#include "log/log.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/resourcemanager.h"

namespace Engine {

namespace {

iResource* makeMesh(const String& lower_name) { return createMesh(lower_name); }

iResource* makeAnimation(const String& lower_name) {
  try {
    return new cAnimation(lower_name);
  } catch (const char* text) {
    logMessage("(EE) The animation \"%s\" is refused: %s.", lower_name.c_str(), text);
    throw;
  }
}

}  // namespace

iResource* asResource(iMesh* mesh) { return mesh; }
iResource* asResource(cAnimation* animation) { return animation; }

iMesh* cResourceManager::getMesh(const String& name) {
  // Meshes are passed to addDeviceResource, as textures are. Animations are not.
  auto* mesh = static_cast<iMesh*>(getOrLoad(name, RT_MESH, makeMesh));
  addDeviceResource(mesh);
  return mesh;
}

cAnimation* cResourceManager::getAnimation(const String& name) {
  return static_cast<cAnimation*>(getOrLoad(name, RT_ANIMATION, makeAnimation));
}

}  // namespace Engine
