/*
 * Stores text values under a group and a key, parses them into typed values on request, and fills
 * itself from an XML document whose child elements are groups and whose attributes are keys. A
 * later merge or set replaces a key's text, and nothing in this file removes a group or a key.
 */
#include "settings/value_store.h"

#include "math/convert.h"
#include "settings/value_text.h"
#include "xml/xml.h"

namespace Engine {
namespace {

template <class T>
void readText(const WString& text, T& out) {
  readStreamValue(text, out);
}
// These exact overloads win over the template for text, vectors and colors; every other type goes
// through readStreamValue.
void readText(const WString& text, WString& out) { out = text; }
void readText(const WString& text, String& out) { out = wideToUtf8(text); }
void readText(const WString& text, Vector3& out) { fromString(out, text); }
void readText(const WString& text, DXColor& out) { fromString(out, text); }

}  // namespace

const WString* cValueStore::find(const String& group, const String& key) const {
  const auto found_group = m_groups.find(group);
  if (found_group == m_groups.end()) return nullptr;
  const auto found_key = found_group->second.find(key);
  if (found_key == found_group->second.end()) return nullptr;
  return &found_key->second;
}

WString& cValueStore::touch(const String& group, const String& key) { return m_groups[group][key]; }

template <class T>
Bool cValueStore::get(const String& group, const String& key, T& out) {
  if (const WString* text = find(group, key)) {
    // For the stream-read types, text that does not parse still gives true, with out left as it
    // was.
    readText(*text, out);
    return true;
  }
  // A missing key is created with empty text, so afterwards the store lists every key that was
  // asked for.
  touch(group, key);
  return false;
}

template Bool cValueStore::get(const String&, const String&, WString&);
template Bool cValueStore::get(const String&, const String&, String&);
template Bool cValueStore::get(const String&, const String&, Vector3&);
template Bool cValueStore::get(const String&, const String&, DXColor&);
template Bool cValueStore::get(const String&, const String&, Float&);
template Bool cValueStore::get(const String&, const String&, Int&);
template Bool cValueStore::get(const String&, const String&, UInt&);
template Bool cValueStore::get(const String&, const String&, Bool&);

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
    // Attribute names arrive wide and are stored as UTF-8: <game DumpStrings="1"/> sets group
    // "game", key "DumpStrings" to L"1".
    for (const auto& [name, value] : child->getAttributes()) group[wideToUtf8(name)] = value;
  }
}

}  // namespace Engine
