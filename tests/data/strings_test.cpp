// The string table as written in data/sys/strings.xml: keys the layouts can
// name, texts the fonts can show, and formats with exactly the conversions
// the game fills in.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "files.h"
#include "font_maker.h"
#include "test_support.h"
#include "xml.h"

namespace {

// Maps each <s>'s <text> to its <translation>. An <s> that lacks either one adds a failure and is
// skipped, and a key seen again keeps its first text and is appended to duplicates.
std::map<std::string, std::string> readTable(std::vector<std::string>& duplicates) {
  const std::string path = TestSupport::sourceDir() + "/data/sys/strings.xml";
  const DataKit::XmlDocument doc = DataKit::readXmlFile(path);
  EXPECT_EQ(doc.root->tag(), "Strings");
  // rfind with position 0 checks that the prolog starts with the UTF-8 declaration.
  EXPECT_EQ(doc.prolog.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  std::map<std::string, std::string> table;
  for (const DataKit::cXmlElement* s : doc.root->children("s")) {
    const DataKit::cXmlElement* key = s->child("text");
    const DataKit::cXmlElement* text = s->child("translation");
    if (!key || !text) {
      ADD_FAILURE() << "line " << s->line() << ": <s> needs <text> and <translation>";
      continue;
    }
    // emplace never overwrites, so .second is false exactly when the key is already in the table.
    if (!table.emplace(key->text(), text->text()).second) duplicates.push_back(key->text());
  }
  return table;
}

// The conversions of a format, in order ("%d", "%s"); "%%" counts as text.
std::string conversions(const std::string& text) {
  std::string out;
  // Each '%' takes the next character with it and skips that character. For example, "%d of %d"
  // gives "%d%d", and "50%%" gives "%%".
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%') {
      out += text.substr(i, 2);
      ++i;
    }
  // A final '%' that the loop left unpaired adds "%" unless a '%' comes before it, so "50%" gives
  // "%".
  if (!text.empty() && text.back() == '%' && (text.size() < 2 || text[text.size() - 2] != '%')) out += "%";
  return out;
}

TEST(StringTable, KeysAreUniqueNamesWithoutSpaces) {
  std::vector<std::string> duplicates;
  const auto table = readTable(duplicates);
  // The streamed message, and with it front(), is evaluated only when the check fails, that is,
  // only when duplicates holds an entry.
  EXPECT_TRUE(duplicates.empty()) << duplicates.front();
  EXPECT_GT(table.size(), 150u);
  for (const auto& [key, text] : table) {
    EXPECT_FALSE(key.empty());
    // Keys may hold only lower-case letters, digits, '.' and '_'.
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._"), std::string::npos) << key;
  }
}

TEST(StringTable, TextsUseOnlyCharactersTheFontsHoldAndNoOuterSpace) {
  std::vector<std::string> duplicates;
  for (const auto& [key, text] : readTable(duplicates)) {
    SCOPED_TRACE(key);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), ' ');
    EXPECT_NE(text.back(), ' ');  // a trailing no-break space is allowed
    const std::vector<std::uint32_t> codes = FontGen::decodeUtf8(text);
    // The allowed range is printable ASCII plus U+00A0 to U+00FF, so the no-break space passes
    // while tabs and newlines fail.
    for (std::uint32_t c : codes) EXPECT_TRUE((c >= 32 && c <= 126) || (c >= 160 && c <= 255)) << "U+" << std::hex << c;
  }
}

TEST(StringTable, FormatsHoldExactlyTheirConversions) {
  // Each listed key must hold exactly these conversions in this order, and every other key must
  // hold none.
  const std::map<std::string, std::string> formats = {
      {"sel.world_stars", "%d%d"}, {"sel.mission_stars", "%d%d"}, {"sel.score", "%d"},
      {"hero.buy_text", "%d%d"},   {"hero.need_stars", "%d"},     {"profile.delete_confirm", "%s"}};
  std::vector<std::string> duplicates;
  for (const auto& [key, text] : readTable(duplicates)) {
    const auto it = formats.find(key);
    EXPECT_EQ(conversions(text), it == formats.end() ? "" : it->second) << key << ": " << text;
  }
  // Checks that each listed key exists, since a missing key would never meet its entry in the loop
  // above.
  for (const auto& [key, expected] : formats) EXPECT_TRUE(readTable(duplicates).count(key)) << key;
}

TEST(StringTable, HoldsTheKeysTheGameNamesInCode) {
  std::vector<std::string> duplicates;
  const auto table = readTable(duplicates);
  const char* const keys[] = {"hud.wave", "world.0", "world.1", "tip.pause", "tip.spare", "tip.shop", "tip.upgrade",
                              "tip.repair", "tip.heroes", "ach.0", "ach.13.text", "node.storm.description_2"};
  for (const char* key : keys) EXPECT_TRUE(table.count(key)) << key;
  // The text ends in the UTF-8 bytes of U+00A0, a no-break space.
  EXPECT_EQ(table.at("hud.wave"), "Wave\xC2\xA0");
}

}  // namespace
