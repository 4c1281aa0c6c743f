#pragma once
// Reads back the profile files the engine wrote into a writable folder's
// "profiles/" folder (the folder's path ends in '/'): the list's current
// user and a player's stored values.
#include <map>
#include <string>

namespace Harness {

struct StoredValue {
  std::string type;  // "Int", "Float", "String", "Bool", ...
  std::string text;  // as written

  bool operator==(const StoredValue& other) const { return type == other.type && text == other.text; }
};

// The "CurrentUser" of profiles.xml; empty when there is no list.
std::string currentUser(const std::string& writable_folder);
// The values stored in the named player's file, by name; empty when the
// player or the file is missing.
std::map<std::string, StoredValue> storedValues(const std::string& writable_folder, const std::string& user);

}  // namespace Harness
