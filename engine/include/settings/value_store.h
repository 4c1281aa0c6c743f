#pragma once
// The group -> key -> text store shared by the constants and the settings.
// Groups and keys compare byte by byte (case-sensitive); values are kept as
// wide texts and converted only when asked for.
#include <map>

#include "core/types.h"

namespace Engine {

class iXML;

class cValueStore {
 public:
  using Group = std::map<String, WString>;
  using Groups = std::map<String, Group>;

  // The stored text, or null when the group or the key is missing.
  const WString* find(const String& group, const String& key) const;
  // The stored text, creating the group and the key (empty) when missing.
  WString& touch(const String& group, const String& key);
  // Reads a present key's text into `out` and returns true; a missing key is
  // added empty and `out` stays unchanged. Numbers and Bools are read as
  // readStreamValue does, WString as is, String as UTF-8, Vector3 and
  // DXColor as fromString does.
  template <class T>
  Bool get(const String& group, const String& key, T& out);
  void set(const String& group, const String& key, const WString& value);

  // Every attribute of every child of the root becomes one key of the group
  // named by the child's tag; a later value of a key replaces an earlier one.
  void merge(const iXML& root);

  const Groups& groups() const { return m_groups; }

 private:
  Groups m_groups;
};

}  // namespace Engine
