/*
 * A reference-counted base for resources. release only lowers the count and reports whether it has
 * reached zero, leaving deletion to the caller; destruction drops the resource from the manager's
 * maps.
 */
#include "resource/resource.h"

#include "resource/resourcemanager.h"

namespace Engine {

cResource::cResource(const String& name) : m_name(name) {}

cResource::~cResource() {
  if (iResourceManager* manager = iResourceManager::instance()) manager->forgetResource(this);
}

iResource* cResource::addRef() {
  ++m_ref_count;
  return this;
}

Bool cResource::release() {
  --m_ref_count;
  return m_ref_count <= 0;
}

Bool cResource::isReferenced() const { return m_ref_count > 0; }

const String& cResource::getName() const { return m_name; }

}  // namespace Engine
