/*
 * Reads the profile files with regular expressions. The list file gives the current user and maps
 * a player's name to an ID; the ID names the player's own file, whose "p" elements hold name, type
 * and text. A missing file reads as empty text, so every lookup on it comes back empty.
 */
#include "profile_files.h"

#include <cstdio>
#include <regex>

#include "test_support.h"

namespace Harness {

namespace {

std::string attribute(const std::string& element, const std::string& name) {
  // The word boundary keeps "ID" from matching the tail of a longer attribute name; an absent
  // attribute gives an empty string.
  const std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

std::string readIfThere(const std::string& path) {
  return TestSupport::fileExists(path) ? TestSupport::readFile(path) : std::string();
}

}  // namespace

std::string currentUser(const std::string& writable_folder) {
  const std::string list = readIfThere(writable_folder + "profiles/profiles.xml");
  const std::size_t root = list.find("<Profiles");
  // Only the opening tag of the list is searched, so child elements' attributes are not taken.
  return root == std::string::npos ? std::string()
                                   : attribute(list.substr(root, list.find('>', root) - root), "CurrentUser");
}

std::map<std::string, StoredValue> storedValues(const std::string& writable_folder, const std::string& user) {
  std::map<std::string, StoredValue> values;
  const std::string list = readIfThere(writable_folder + "profiles/profiles.xml");
  const std::regex entry("<Profile [^>]*>");
  std::string id;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it) {
    // Each entry is checked, so when two entries share a name the later one wins.
    if (attribute(it->str(), "Name") == user) id = attribute(it->str(), "ID");
  }
  if (id.empty()) return values;
  char file[32];
  // An ID of "7" gives "profiles/00000007.xml".
  std::snprintf(file, sizeof file, "profiles/%08lu.xml", std::stoul(id));
  const std::string text = readIfThere(writable_folder + file);
  const std::regex line("<p [^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    // A name written twice keeps its last value.
    values[attribute(it->str(), "n")] = StoredValue{attribute(it->str(), "t"), attribute(it->str(), "v")};
  }
  return values;
}

}  // namespace Harness
