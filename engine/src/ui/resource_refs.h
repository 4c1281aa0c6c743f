#pragma once
// Taking and giving back one reference of a resource the state keeps; null
// (and a kind not built into this program) does nothing.
#include "resource/resourcemanager.h"

namespace Engine {

template <class T>
void addReference(T* resource) {
  if (iResource* counted = asResource(resource)) counted->addRef();
}

template <class T>
void releaseReference(T* resource) {
  if (iResource* counted = asResource(resource)) counted->release();
}

}  // namespace Engine
