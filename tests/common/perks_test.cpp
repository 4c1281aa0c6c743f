// The perks table from its file: names by their first word, the first of a
// duplicate kept, the five icons and three numbers, and nothing for a name
// no perk has.
#include "common/perks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_services.h"
#include "log_capture.h"
#include "system/gfxanimation2.h"

namespace {

// Builds one perk element whose five icons all share a `width` x 8 rect; the game icon declares 2
// frames, the small rank icon 3, the others none. `numbers` is spliced into the opening tag as
// written, so "" gives a perk with no chance, value or price attributes.
std::string perk(const std::string& name, Int width, const std::string& numbers) {
  const std::string rect = "rect=\"0 0 " + std::to_string(width) + " 8\"";
  return "<perk name=\"" + name + "\" " + numbers + "><icon_game " + rect + " frames=\"2\"/><icon_shop " + rect +
         "/><icon_rank " + rect + " frames=\"3\"/><icon_rank_medium " + rect + "/><icon_rank_big " + rect +
         "/></perk>";
}

class Perks : public ::testing::Test {
 protected:
  // The document is written before the services start, and each test builds cPerks only after this
  // call.
  void start(const std::string& document) {
    m_services.writeData("common/perks.xml", document);
    m_services.start();
  }

  Harness::cGameServices m_services;
};

TEST_F(Perks, APerkIsFoundByTheFirstWordOfItsNameWithItsIconsAndNumbers) {
  // The attribute is spelled "chanse" in the document, while the getter is getChance; the name
  // carries two extra words after "perk_bolt".
  start("<file><perks>" + perk("perk_bolt extra words", 48, "chanse=\"5\" value=\"7\" price=\"11\"") +
        "</perks></file>");
  cPerks perks;
  ASSERT_EQ(perks.getCount(), 1u);
  ASSERT_NE(perks.getGameIcon("perk_bolt"), nullptr);
  EXPECT_EQ(perks.getGameIcon("perk_bolt")->getWidth(), 48);
  EXPECT_EQ(perks.getGameIcon("perk_bolt")->getFrameCount(), 2);
  EXPECT_NE(perks.getShopIcon("perk_bolt"), nullptr);
  // Indices 0 to 2 each give a rank icon, index 0 being the one declared with 3 frames; index 3 is
  // past them and gives null.
  for (UInt index = 0; index < 3; ++index) EXPECT_NE(perks.getRankIcon("perk_bolt", index), nullptr) << index;
  EXPECT_EQ(perks.getRankIcon("perk_bolt", 0)->getFrameCount(), 3);
  EXPECT_EQ(perks.getRankIcon("perk_bolt", 3), nullptr);
  EXPECT_EQ(perks.getChance("perk_bolt"), 5u);
  EXPECT_EQ(perks.getValue("perk_bolt"), 7u);
  EXPECT_EQ(perks.getPrice("perk_bolt"), 11u);
  // The full name with its extra words is not a key: only the first word is.
  EXPECT_EQ(perks.getGameIcon("perk_bolt extra words"), nullptr);
}

TEST_F(Perks, TheFirstOfTwoPerksWithOneNameWinsAndTheSecondIsReportedOnce) {
  Harness::cLogCapture log;
  // "twin" comes twice (width 10 and price 1, then width 20 and price 2) with "other" between
  // them, so the count is 2 and the first twin's values are kept.
  start("<file><perks>" + perk("twin", 10, "price=\"1\"") + perk("other", 30, "") + perk("twin", 20, "price=\"2\"") +
        "</perks></file>");
  cPerks perks;
  EXPECT_EQ(perks.getCount(), 2u);
  EXPECT_EQ(perks.getGameIcon("twin")->getWidth(), 10);
  EXPECT_EQ(perks.getPrice("twin"), 1u);
  // Each of the two warning texts must appear exactly once, not once per lookup or per duplicate.
  const std::vector<std::string> lines = log.lines();
  // The game's own text as it is, the file on a line of its own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "(WW) Perk 'twin' already loaded"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "(WW) common/perks.xml: perk 'twin' named again; the first stays."),
            1);
}

TEST_F(Perks, ANameNoPerkHasGivesNoIconsAndZeros) {
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"a table", "<file><perks>" + perk("known", 8, "chanse=\"3\"") + "</perks></file>"},
      {"no perks element", "<file><other/></file>"},
      {"a broken file", "<file><perks>"},
  };
  for (const auto& c : cases) {
    // Every case gets fresh services, so no case can see the file written by the case before it.
    Harness::cGameServices services;
    services.writeData("common/perks.xml", c.document);
    services.start();
    cPerks perks;
    EXPECT_EQ(perks.getGameIcon("unknown"), nullptr) << c.what;
    EXPECT_EQ(perks.getShopIcon("unknown"), nullptr) << c.what;
    EXPECT_EQ(perks.getRankIcon("unknown", 0), nullptr) << c.what;
    EXPECT_EQ(perks.getChance("unknown") + perks.getValue("unknown") + perks.getPrice("unknown"), 0u) << c.what;
    // A null name is accepted as well and gives null.
    EXPECT_EQ(perks.getGameIcon(nullptr), nullptr) << c.what;
  }
}

TEST_F(Perks, AMissingNumberIsZero) {
  // Only value is given, so chance and price read as 0.
  start("<file><perks>" + perk("plain", 8, "value=\"4\"") + "</perks></file>");
  cPerks perks;
  EXPECT_EQ(perks.getChance("plain"), 0u);
  EXPECT_EQ(perks.getValue("plain"), 4u);
  EXPECT_EQ(perks.getPrice("plain"), 0u);
}

}  // namespace
