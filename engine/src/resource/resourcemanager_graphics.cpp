// Textures, bitmap fonts, vertex shaders and texture atlases are not built yet.
#include "resource/resourcemanager.h"

namespace Engine {

iResource* asResource(cTexture*) { return nullptr; }
iResource* asResource(cFont*) { return nullptr; }
iResource* asResource(cShader*) { return nullptr; }

cTexture* cResourceManager::getTexture(const String&) { throw "Unknown resource."; }
cFont* cResourceManager::getFont(const String&) { throw "Unknown resource."; }
cShader* cResourceManager::getVertexShader(const String&) { throw "Unknown resource."; }

void cResourceManager::loadAtlases() {}

Bool cResourceManager::isAtlasTexture(cTexture*) { return false; }
Bool cResourceManager::isAtlasName(const String&) { return false; }
Bool cResourceManager::isSubTextureResource(iResource*) { return false; }
Bool cResourceManager::isSubTexture(const String&) { return false; }

const SubTextureInfo& cResourceManager::getSubTextureInfo(const String&) {
  static const SubTextureInfo none;
  return none;
}

}  // namespace Engine
