/*
 * Lists the texts the engine dumped and picks out those not built wholly from the string table.
 * dumpedStrings reads the dump file as little-endian UTF-16 byte pairs, converts it to UTF-8 and
 * takes each <text> element's content. tableTranslations reads the table's translations through
 * the engine's resource manager. notFromTable joins numbers, names and filled translations into
 * one regex that must match a whole text, and returns the texts it cannot match. The functions
 * share no state; notFromTable is meant to take the other two's results along with the names.
 */
#include "string_dump.h"

#include <algorithm>
#include <regex>

#include "math/encoding.h"
#include "resource/resourcemanager.h"
#include "test_support.h"
#include "xml/xml.h"

namespace Harness {

namespace {

// The dump's mark; notFromTable removes it before matching but returns the marked text.
const char* const kMark = "!!!!!!!";
const char* const kNumber = "[0-9]+(?:/[0-9]+)?|\\+[0-9]+";

std::string regexLiteral(const std::string& text) {
  // Prefixes each regex metacharacter, including '/' and '-', with a backslash ("$&" is the
  // matched character), so "a.b" becomes "a\.b".
  static const std::regex special(R"([.^$|()\[\]{}*+?\\/-])");
  return std::regex_replace(text, special, "\\$&");
}

// The translation as a pattern: its fields become what fills them.
std::string piece(const std::string& translation, const std::string& name_pattern) {
  std::string pattern;
  // Example: "Level %d of %s" with the name "Ann" becomes "Level -?[0-9]+ of (?:Ann)". Only "%d"
  // and "%s" are fields; any other '%' sequence, or a '%' at the end, stays literal.
  for (std::size_t i = 0; i < translation.size(); ++i) {
    if (translation[i] == '%' && i + 1 < translation.size() &&
        (translation[i + 1] == 'd' || translation[i + 1] == 's')) {
      pattern += translation[i + 1] == 'd' ? "-?[0-9]+" : "(?:" + name_pattern + ")";
      ++i;
    } else {
      // Escaped one byte at a time; the bytes of a UTF-8 sequence are never metacharacters, so
      // they pass through unchanged.
      pattern += regexLiteral(translation.substr(i, 1));
    }
  }
  return pattern;
}

}  // namespace

std::optional<std::vector<std::string>> dumpedStrings(const std::string& writable_folder) {
  // Plain concatenation, so writable_folder must end in '/'.
  const std::string path = writable_folder + "strdubp.xml";
  if (!TestSupport::fileExists(path)) return std::nullopt;
  const std::string bytes = TestSupport::readFile(path);
  WString wide;
  // Two bytes per code unit, low byte first; an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    wide.push_back(
        static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  std::string text;
  utf16ToUtf8String(wide, text);
  std::vector<std::string> strings;
  const std::regex entry("<text>([^<]*)</text>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
    strings.push_back(xmlUnescape((*it)[1].str()));
  return strings;
}

std::vector<std::string> tableTranslations() {
  std::vector<std::string> translations;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // With no resource manager or no table, the list comes back empty.
  Engine::cXML* table = resources ? resources->getXML("sys/strings.xml") : nullptr;
  if (!table) return translations;
  for (UInt i = 0; i < table->getChildrenCount(); ++i) {
    Engine::iXML* entry = nullptr;
    // A failed child read ends the loop; the translations read so far are kept.
    if (!table->getChildAt(i, entry, nullptr)) break;
    WString translation;
    entry->getChildValue("translation", translation);
    std::string utf8;
    utf16ToUtf8String(translation, utf8);
    // Empty translations are skipped, so none can add an alternative that matches nothing.
    if (!utf8.empty()) translations.push_back(utf8);
  }
  table->release();
  return translations;
}

std::vector<std::string> notFromTable(const std::vector<std::string>& texts,
                                      const std::vector<std::string>& translations,
                                      const std::vector<std::string>& names) {
  std::string name_pattern;
  for (const std::string& name : names) name_pattern += (name_pattern.empty() ? "" : "|") + regexLiteral(name);
  // "(?!)" never matches; with no names, "%s" fields and the name alternative match nothing
  // instead of the empty string.
  if (name_pattern.empty()) name_pattern = "(?!)";
  // Longest first, so that a whole translation is tried before its parts.
  std::vector<std::string> sorted = translations;
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string alternatives = std::string(kNumber) + "|" + name_pattern;
  for (const std::string& translation : sorted) alternatives += "|" + piece(translation, name_pattern);
  // The whole text must be a run of these pieces. With translations "Gold" and "%d coins", "12
  // coins" and "Gold+15" match, but "Gold 12" does not unless some translation supplies the space.
  const std::regex built("(?:" + alternatives + ")+");
  std::vector<std::string> left;
  for (const std::string& text : texts) {
    std::string unmarked = text;
    replaceAll(unmarked, kMark, "");
    if (!std::regex_match(unmarked, built)) left.push_back(text);
  }
  return left;
}

}  // namespace Harness
