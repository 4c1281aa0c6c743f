// Sound resources are not built yet.
#include "resource/resourcemanager.h"

namespace Engine {

iResource* asResource(cSoundResource*) { return nullptr; }

cSoundResource* cResourceManager::getSound(const String&) { throw "Unknown resource."; }

}  // namespace Engine
