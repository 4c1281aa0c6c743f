#pragma once
// Reads back "strdubp.xml", the texts the string table had no entry for,
// written into the writable folder (the path ends in '/') when the engine
// ends with string dumping on, and tells which of them the game built from
// the table's own translations.
#include <optional>
#include <string>
#include <vector>

namespace Harness {

// Each dumped source text in UTF-8, unescaped; nothing when the file is
// missing.
std::optional<std::vector<std::string>> dumpedStrings(const std::string& writable_folder);

// The translations of "sys/strings.xml" in UTF-8, read through the running
// engine's reader.
std::vector<std::string> tableTranslations();

// The texts that are not, their dump marks taken out, made only of numbers
// ("12", "3/5", "+15"), the names and the translations with their printf
// fields filled (a number for "%d", a name for "%s"). The game translates a
// text again after joining or formatting translated parts, so such a text
// reaches the dump although nothing in it lacks a translation.
std::vector<std::string> notFromTable(const std::vector<std::string>& texts,
                                      const std::vector<std::string>& translations,
                                      const std::vector<std::string>& names);

}  // namespace Harness
