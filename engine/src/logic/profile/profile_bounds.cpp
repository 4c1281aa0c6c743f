/*
 * Turns the shared bounds into reasons: each check returns empty within its bound, else a phrase
 * naming the excess, which documentExcess prefixes by the kind of file.
 */
#include "profile_bounds.h"

#include <string>

#include "files/file_manager.h"
#include "property_text.h"
#include "xml/xml.h"

namespace Engine {
namespace ProfileBounds {

String sizeExcess(std::uint64_t size) {
  // The bound itself passes: 1048576 bytes gives empty, 1048577 gives a reason.
  if (size <= kLargestFile) return String();
  return std::to_string(size) + " bytes, more than the " + std::to_string(kLargestFile) + " a profile file may hold";
}

String playersExcess(std::size_t count) {
  if (count <= kMostPlayers) return String();
  return std::to_string(count) + " players, more than the " + std::to_string(kMostPlayers) + " a list may name";
}

String documentExcess(const String& path, const iXML& doc) {
  // Lowercased so that "Profiles.XML" counts as the list too.
  const String name = getFileName(toLowerAscii(path));
  if (name == "profiles.xml" || name == "profiles.xml.backup") {
    const String excess = playersExcess(doc.getChildrenCount());
    return excess.empty() ? excess : "it names " + excess;
  }
  // Any other file is judged by its values as a save writes them, not by the bytes read.
  const String excess = sizeExcess(writtenPropertiesSize(doc));
  return excess.empty() ? excess : "its values as a save writes them take " + excess;
}

}  // namespace ProfileBounds
}  // namespace Engine
