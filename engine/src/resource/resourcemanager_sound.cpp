// Sound resources through the resource manager's get-or-load.
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"

namespace Engine {

namespace {
iResource* makeSound(const String& lower_name) { return new cSoundResource(lower_name); }
}  // namespace

iResource* asResource(cSoundResource* sound) { return sound; }

cSoundResource* cResourceManager::getSound(const String& name) {
  return static_cast<cSoundResource*>(getOrLoad(name, RT_SOUND, makeSound));
}

}  // namespace Engine
