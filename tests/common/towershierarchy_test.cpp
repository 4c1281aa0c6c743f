// The towers hierarchy from its file: derived prices in Float, hero prices,
// modulo reads, slow flags, inherited hit coefficients, child order, the
// unlocked sublevels numbered in pre-order and prices held to their range.
#include "common/towershierarchy.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "game_services.h"
#include "log_capture.h"

namespace {

// Children sort by tag: "tower_a" is type 0 whatever the document order, and
// child "a" of a node is child 0.
const char* const kHierarchy =
    "<hierarchy><towers sell_coefficient=\"0.6\" repair_coefficient=\"0.33\" hero_tower_price_coefficient=\"1.5\">"
    "<tower_b tower_name=\"second\" price=\"150\"/>"
    "<tower_a tower_name=\"root\" icon_name=\"perk_root\" price=\"100 100 100\" experience=\"10 20 30\""
    " health=\"50 60 70\" slow_unit_id=\"1 1 0 1 1 1 1 1 1\" slow=\"0.5 0.4 0.3\" slow_time=\"2 3 4\""
    " slow_probability=\"0.25\" hit_coefficient=\"0.5 0.6 0.7 0.8 0.9 1 1.1 1.2 1.3\">"
    "  <b tower_name=\"right\" price=\"10 10 10\" experience=\"40 50 60\" health=\"1 1 1\"/>"
    "  <a tower_name=\"left\" price=\"100 50 75\" experience=\"40 50 60\" health=\"1 1 1\" hit_coefficient=\"0 0\">"
    "    <c tower_name=\"deep\" price=\"1\" experience=\"70 80 90\" health=\"1 1 1\"/>"
    "  </a>"
    "</tower_a>"
    "</towers></hierarchy>";

class TowersHierarchy : public ::testing::Test {
 protected:
  void start(const std::string& document = kHierarchy) {
    m_services.writeData("game/towers_hierarchy.xml", document);
    m_services.start();
  }

  Harness::cGameServices m_services;
};

TEST_F(TowersHierarchy, TypesFollowTheSortedTagsAndChildrenTheirOwnOrder) {
  start();
  cTowersHierarchy hierarchy;
  ASSERT_EQ(hierarchy.getTowerCount(), 2u);
  const cNode* root = hierarchy.getTower(0);
  EXPECT_EQ(root->getTowerName(), "root");
  EXPECT_EQ(root->getIconName(), "perk_root");
  EXPECT_EQ(hierarchy.getTower(1)->getTowerName(), "second");
  EXPECT_EQ(hierarchy.getTower(2), nullptr);
  EXPECT_EQ(root->getChild(0)->getTowerName(), "left");
  EXPECT_EQ(root->getChild(1)->getTowerName(), "right");
  EXPECT_EQ(root->getChild(2), nullptr);
  EXPECT_EQ(root->getChild(0)->getDepth(), 1);
  EXPECT_EQ(root->getChild(0)->getChild(0)->getDepth(), 2);
  EXPECT_EQ(root->getChild(0)->getParent(), root);
}

TEST_F(TowersHierarchy, SellAndRepairValuesTruncateTheCumulativePricesInFloat) {
  start();
  cTowersHierarchy hierarchy;
  const cNode* left = hierarchy.getTower(0)->getChild(0);
  const Int cumulative[] = {400, 450, 525};
  const Int sell[] = {240, 270, 315};
  const Int repair[] = {132, 148, 173};
  for (UInt i = 0; i < 3; ++i) {
    EXPECT_EQ(left->getCumulativePrice(i), cumulative[i]) << i;
    EXPECT_EQ(left->getSellValue(i), sell[i]) << i;
    EXPECT_EQ(left->getRepairValue(i), repair[i]) << i;
  }
}

TEST_F(TowersHierarchy, HeroTowerPriceRoundsUpInFloat) {
  struct Case {
    const char* coefficient;
    UInt price;
  };
  for (const Case& c : {Case{"1.5", 225}, Case{"1.01", 152}, Case{"1.1", 165}}) {
    Harness::cGameServices services;
    services.writeData("game/towers_hierarchy.xml", std::string("<h><towers hero_tower_price_coefficient=\"") +
                                                        c.coefficient + "\"><t price=\"150\"/></towers></h>");
    services.start();
    cTowersHierarchy hierarchy;
    EXPECT_EQ(hierarchy.getHeroTowerPrice(0), c.price) << c.coefficient;
    EXPECT_EQ(hierarchy.getHeroTowerPrice(1), 0u);
  }
}

TEST_F(TowersHierarchy, PerLevelValuesAreReadModuloTheirCount) {
  start();
  cTowersHierarchy hierarchy;
  const cNode* root = hierarchy.getTower(0);
  EXPECT_EQ(root->getPrice(3), root->getPrice(0));
  EXPECT_FLOAT_EQ(root->getHitCoefficient(9), 0.5f);
  EXPECT_FLOAT_EQ(root->getHitCoefficient(8), 1.3f);
  EXPECT_FLOAT_EQ(root->getHealth(4), 60.0f);
}

TEST_F(TowersHierarchy, AFlaggedOffEnemyTypeTakesNoSlow) {
  start();
  cTowersHierarchy hierarchy;
  const cNode* root = hierarchy.getTower(0);
  struct Case {
    UInt type, sublevel;
    Float factor, time, probability;
  };
  for (const Case& c : {Case{2, 1, 1.0f, 0.0f, 0.0f}, Case{0, 1, 0.4f, 3.0f, 1.0f}, Case{11, 0, 1.0f, 0.0f, 0.0f}}) {
    Float factor = -1, time = -1, probability = -1;
    root->getSlow(c.type, c.sublevel, factor, time, probability);
    EXPECT_FLOAT_EQ(factor, c.factor) << c.type;
    EXPECT_FLOAT_EQ(time, c.time) << c.type;
  }
  Float factor = 0, time = 0, probability = 0;
  root->getSlow(0, 0, factor, time, probability);
  EXPECT_FLOAT_EQ(probability, 0.25f);
  root->getDefense(3, 1, factor, time, probability);
  EXPECT_FLOAT_EQ(factor, 1.0f);
  EXPECT_FLOAT_EQ(time, 0.0f);
  EXPECT_FLOAT_EQ(probability, 1.0f);
}

TEST_F(TowersHierarchy, ChildrenInheritTheHitCoefficientsTheyDoNotGive) {
  start();
  cTowersHierarchy hierarchy;
  const cNode* root = hierarchy.getTower(0);
  const cNode* left = root->getChild(0);
  const cNode* right = root->getChild(1);
  for (UInt type = 0; type < 9; ++type) {
    EXPECT_FLOAT_EQ(right->getHitCoefficient(type), root->getHitCoefficient(type)) << type;
    EXPECT_FLOAT_EQ(left->getHitCoefficient(type), type < 2 ? 0.0f : root->getHitCoefficient(type)) << type;
    EXPECT_FLOAT_EQ(left->getChild(0)->getHitCoefficient(type), left->getHitCoefficient(type)) << type;
  }
  EXPECT_FLOAT_EQ(hierarchy.getTower(1)->getHitCoefficient(4), 1.0f);
}

TEST_F(TowersHierarchy, PreviousExperienceSpansParentAndChild) {
  start();
  cTowersHierarchy hierarchy;
  const cNode* root = hierarchy.getTower(0);
  EXPECT_FLOAT_EQ(root->getPreviousExperience(0), 0.0f);
  EXPECT_FLOAT_EQ(root->getPreviousExperience(2), 20.0f);
  EXPECT_FLOAT_EQ(root->getChild(0)->getPreviousExperience(0), 30.0f);
}

TEST_F(TowersHierarchy, MaxSublevelsComeFromTheProgressInPreOrder) {
  start();
  cGameState state;
  g_game_state = &state;
  // Node numbers of type 0: root 0, left 1, deep 2, right 3.
  state.setInt(formatProfileKey(kKeyTowerMaxSublevel, 0, 2), 3);
  state.setInt(formatProfileKey(kKeyTowerMaxSublevel, 0, 3), 0);
  state.setInt(formatProfileKey(kKeyTowerMaxSublevel, 1, 0), -4);
  cTowersHierarchy hierarchy;
  EXPECT_EQ(hierarchy.getTower(0)->getMaxSublevel(), -1);
  hierarchy.refreshMaxSublevels();
  const cNode* root = hierarchy.getTower(0);
  EXPECT_EQ(root->getMaxSublevel(), 1);
  EXPECT_EQ(root->getChild(0)->getMaxSublevel(), -1);
  EXPECT_EQ(root->getChild(0)->getChild(0)->getMaxSublevel(), 3);
  EXPECT_EQ(root->getChild(1)->getMaxSublevel(), 0);
  EXPECT_EQ(hierarchy.getTower(1)->getMaxSublevel(), 1);
  g_game_state = nullptr;
}

TEST_F(TowersHierarchy, BadFilesLeaveNoTypesAndExtraNodesAreReported) {
  struct Case {
    const char* document;
    UInt types;
    const char* log;
  };
  for (const Case& c :
       {Case{"", 0, ""}, Case{"<h><other/></h>", 0, ""}, Case{"<h><towers><a/><b/><c/><d/><e/></towers></h>", 4, ""},
        Case{"<h><towers><a><x/><y/><z/></a></towers></h>", 1, "(WW) Too many nodes in towers_hierarchy.xml"}}) {
    Harness::cGameServices services;
    if (*c.document) services.writeData("game/towers_hierarchy.xml", c.document);
    services.start();
    Harness::cLogCapture log;
    cTowersHierarchy hierarchy;
    EXPECT_EQ(hierarchy.getTowerCount(), c.types) << c.document;
    EXPECT_EQ(hierarchy.getHeroTowerPrice(0), 0u);
    if (*c.log) {
      EXPECT_TRUE(log.saw(c.log)) << c.document;
    }
  }
}

// A price out of range takes the nearer bound, each read whole as a number,
// named with the file and the key: the cumulative prices of a tree at the
// largest prices stay exact. A list given empty or holding a value that is
// no number is not taken, and no part of it is.
TEST_F(TowersHierarchy, PricesAreHeldToTheirRangeAndLogged) {
  struct Case {
    const char* text;
    Int price[3];
    Bool logged;
  };
  const Case cases[] = {{"2147483647 2147483647 2147483647", {1000000, 1000000, 1000000}, true},
                        {"-5 10 -2147483648", {0, 10, 0}, true},
                        {"1000001 7", {1000000, 7, 0}, true},
                        {"1000000 0 7", {1000000, 0, 7}, false},
                        {"10 20", {10, 20, 0}, false},
                        {"2147483648", {1000000, 0, 0}, true},
                        {"1e9 1e9 1e9", {1000000, 1000000, 1000000}, true},
                        {"5 NaN 7", {0, 0, 0}, true},
                        {"5 7 lots", {0, 0, 0}, true},
                        {"", {0, 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Harness::cGameServices services;
    services.writeData("game/towers_hierarchy.xml", std::string("<h><towers><a price=\"") + c.text +
                                                        "\" price_shop=\"" + c.text + "\"><b price=\"" + c.text +
                                                        "\"/></a></towers></h>");
    services.start();
    Harness::cLogCapture log;
    cTowersHierarchy hierarchy;
    const cNode* root = hierarchy.getTower(0);
    ASSERT_NE(root, nullptr);
    const Int sum = c.price[0] + c.price[1] + c.price[2];
    for (UInt i = 0; i < 3; ++i) {
      EXPECT_EQ(root->getPrice(i), c.price[i]) << i;
      EXPECT_EQ(root->getShopPrice(i), c.price[i]) << i;
    }
    EXPECT_EQ(root->getChild(0)->getCumulativePrice(2), 2 * sum);
    for (const char* key : {"price", "price_shop"}) {
      const std::string line = std::string("(WW) File 'game/towers_hierarchy.xml': '") + key + "' = '" + c.text +
                               "' is out of range [0, 1e+06].";
      EXPECT_EQ(log.saw(line), c.logged) << line;
    }
  }
}

TEST_F(TowersHierarchy, NodesWithoutHealthOrExperienceSpanAreReported) {
  start("<h><towers><a tower_name=\"weak\" health=\"10 0 10\" experience=\"5 5 9\"/></towers></h>");
  Harness::cLogCapture log;
  cTowersHierarchy hierarchy;
  EXPECT_TRUE(log.saw("(WW) towers_hierarchy.xml: tower 'weak' has no health at sublevel 1."));
  EXPECT_TRUE(log.saw("(WW) towers_hierarchy.xml: tower 'weak' gains no experience span at sublevel 1."));
}

}  // namespace
