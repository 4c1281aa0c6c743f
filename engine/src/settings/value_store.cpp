#include "settings/value_store.h"

#include "math/convert.h"
#include "xml/xml.h"

namespace Engine {

const WString* cValueStore::find(const String& group, const String& key) const {
  const auto found_group = m_groups.find(group);
  if (found_group == m_groups.end()) return nullptr;
  const auto found_key = found_group->second.find(key);
  if (found_key == found_group->second.end()) return nullptr;
  return &found_key->second;
}

WString& cValueStore::touch(const String& group, const String& key) { return m_groups[group][key]; }

void cValueStore::set(const String& group, const String& key, const WString& value) {
  m_groups[group][key] = value;
}

void cValueStore::merge(const iXML& root) {
  const UInt count = root.getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    String tag;
    if (!root.getChildAt(i, child, &tag)) break;
    Group& group = m_groups[tag];
    for (const auto& [name, value] : child->getAttributes()) group[wideToUtf8(name)] = value;
  }
}

}  // namespace Engine
