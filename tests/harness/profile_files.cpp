#include "profile_files.h"

#include <cstdio>
#include <regex>

#include "game_services.h"

namespace Harness {

namespace {

std::string attribute(const std::string& element, const std::string& name) {
  const std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

std::string listText(const cGameServices& services) {
  return services.hasWritable("profiles/profiles.xml") ? services.readWritable("profiles/profiles.xml") : "";
}

}  // namespace

std::string currentUser(const cGameServices& services) {
  const std::string list = listText(services);
  const std::size_t root = list.find("<Profiles");
  return root == std::string::npos ? std::string()
                                   : attribute(list.substr(root, list.find('>', root) - root), "CurrentUser");
}

std::map<std::string, StoredValue> storedValues(const cGameServices& services, const std::string& user) {
  std::map<std::string, StoredValue> values;
  const std::string list = listText(services);
  const std::regex entry("<Profile [^>]*>");
  std::string id;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it) {
    if (attribute(it->str(), "Name") == user) id = attribute(it->str(), "ID");
  }
  if (id.empty()) return values;
  char file[32];
  std::snprintf(file, sizeof file, "profiles/%08lu.xml", std::stoul(id));
  if (!services.hasWritable(file)) return values;
  const std::string text = services.readWritable(file);
  const std::regex line("<p [^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    values[attribute(it->str(), "n")] = StoredValue{attribute(it->str(), "t"), attribute(it->str(), "v")};
  }
  return values;
}

}  // namespace Harness
