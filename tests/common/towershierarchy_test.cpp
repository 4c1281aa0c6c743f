// The towers hierarchy from its file: derived prices in Float, hero prices,
// modulo reads, slow flags, inherited hit coefficients, child order, the
// unlocked sublevels numbered in pre-order, and every number held to its
// range: damaged data never makes a tower free, mute or harmless.
#include "common/towershierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towerart.h"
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
    "  <a tower_name=\"left\" price=\"100 50 75\" experience=\"40 50 60\" health=\"1 1 1\""
    " hit_coefficient=\"0 0\">"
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
                                                        c.coefficient + "\"><tower_a price=\"150\"/></towers></h>");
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

// A node without a price costs 100 coins, so its hero tower is not free
// either. The types are the children tower_a .. tower_d in child order: an
// element of another tag would take a type and shift the ones after it, so
// it is skipped. A tower would be bought and never fire where its art in
// "game/towers.xml" is missing: no "towers" element, no element for its
// tower_name under its type, no guns, a gun's bullet_name that
// "game/bullets.xml" does not hold, a gun that turns 0 degrees a second;
// an art listing more guns than a tower may is refused as damaged. Each is
// logged once, with the file and the node.
TEST_F(TowersHierarchy, BadFilesLeaveNoTypesAndStrayElementsAndNamesAreReported) {
  struct Case {
    const char* document;
    const char* art;  // "game/towers.xml", beside kBullets; null: neither
    UInt types;
    UInt hero_price;
    const char* log;
  };
  const char* const kBullets = "<b><shell/><bolt/></b>";
  const char* const art =
      "<t><towers><tower_a><bolt><guns><g bullet_name=\"bolt\"/></guns></bolt></tower_a>"
      "<tower_b><mortar><guns><g bullet_name=\"shell\" rotation_speed=\"8\"/></guns></mortar></tower_b></towers></t>";
  const char* const bolt_and_mortar =
      "<h><towers><tower_a tower_name=\"bolt\"/><tower_b tower_name=\"mortar\"/></towers></h>";
  // A tower at the guns' bound, and one past it.
  std::string guns;
  for (UInt i = 0; i < kMaxTowerGuns; ++i) guns += "<g bullet_name=\"shell\" rotation_speed=\"8\"/>";
  const std::string many_guns = "<t><towers><tower_a><bolt><guns>" + guns + "</guns></bolt></tower_a><tower_b><mortar><guns>" +
                                guns + "<g bullet_name=\"shell\" rotation_speed=\"8\"/></guns></mortar></tower_b></towers></t>";
  const Case cases[] = {
      {"", nullptr, 0, 0, ""},
      {"<h><other/></h>", nullptr, 0, 0, ""},
      {"<h><towers><tower_a/><tower_b/><tower_c/><tower_d/><tower_d/></towers></h>", nullptr, 4, 100, ""},
      {"<h><towers><tower_a><x/><y/><z/></tower_a></towers></h>", nullptr, 1, 100,
       "(WW) Too many nodes in towers_hierarchy.xml"},
      {"<h><towers><extra price=\"50\"/><tower_a/><tower_b/></towers></h>", nullptr, 2, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'towers' holds 'extra', which is no tower type (tower_a to "
       "tower_d); it is skipped."},
      {"<h><towers><tower_a price=\"50\"/><zone/></towers></h>", nullptr, 1, 50,
       "(WW) File 'game/towers_hierarchy.xml': 'towers' holds 'zone', which is no tower type (tower_a to "
       "tower_d); it is skipped."},
      {bolt_and_mortar, art, 2, 100, ""},
      {"<h><towers><tower_a tower_name=\"bolt\"><node tower_name=\"zap\"/></tower_a>"
       "<tower_b tower_name=\"mortar\"/></towers></h>",
       art, 2, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'tower_name' = 'zap' has no art under 'tower_a' in "
       "'game/towers.xml': such a tower stands unseen and never fires."},
      {"<h><towers><tower_a tower_name=\"mortar\"/><tower_b tower_name=\"mortar\"/></towers></h>", art, 2, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'tower_name' = 'mortar' has no art under 'tower_a' in "
       "'game/towers.xml': such a tower stands unseen and never fires."},
      {bolt_and_mortar, "<t><burn/></t>", 2, 100,
       "(WW) File 'game/towers.xml' holds no 'towers': no tower has art or guns, so none is seen or fires."},
      {bolt_and_mortar,
       "<t><towers><tower_a><bolt><platform/></bolt></tower_a><tower_b><mortar><guns><g bullet_name=\"shell\"/>"
       "</guns></mortar></tower_b></towers></t>",
       2, 100, "(WW) File 'game/towers.xml': tower 'bolt' under 'tower_a' has no guns: it never fires."},
      {"<h><towers><tower_a tower_name=\"bolt\"><node tower_name=\"bolt\"/></tower_a></towers></h>",
       "<t><towers><tower_a><bolt><guns><g bullet_name=\"bolt\"/><g bullet_name=\"zap shot\"/></guns></bolt>"
       "</tower_a></towers></t>",
       1, 100,
       "(WW) File 'game/towers.xml': tower 'bolt' under 'tower_a', gun 2: 'bullet_name' = 'zap shot' names no "
       "bullet in 'game/bullets.xml': no shot of it hurts."},
      {bolt_and_mortar,
       "<t><towers><tower_a><bolt><guns><g bullet_name=\"bolt\"/></guns></bolt></tower_a><tower_b><mortar><guns>"
       "<g bullet_name=\"shell\" rotation_speed=\"0\"/></guns></mortar></tower_b></towers></t>",
       2, 100,
       "(WW) File 'game/towers.xml': tower 'mortar' under 'tower_b', gun 1: 'rotation_speed' = '0' never turns "
       "the gun: it never fires."},
      {bolt_and_mortar, many_guns.c_str(), 2, 100,
       "(EE) File 'game/towers.xml': tower 'mortar' under 'tower_b' is refused as damaged: it has 5 guns, above the "
       "bound of 4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.document) + (c.art ? std::string(" with ") + c.art : ""));
    Harness::cGameServices services;
    if (*c.document) services.writeData("game/towers_hierarchy.xml", c.document);
    if (c.art) {
      services.writeData("game/towers.xml", c.art);
      services.writeData("game/bullets.xml", kBullets);
    }
    services.start();
    Harness::cLogCapture log;
    cTowersHierarchy hierarchy;
    EXPECT_EQ(hierarchy.getTowerCount(), c.types);
    EXPECT_EQ(hierarchy.getHeroTowerPrice(0), c.hero_price);
    // The case's line, once, and no other of the kinds the cases log.
    std::vector<std::string> reported;
    for (const std::string& line : log.faults())
      for (const char* kind : {"Too many nodes", "which is no tower type", "has no art", "holds no 'towers'",
                               "has no guns", "names no bullet", "never turns", "refused as damaged"})
        if (line.find(kind) != std::string::npos) reported.push_back(line);
    EXPECT_EQ(reported, *c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
  }
}

// `attributes` with the lists a node must give at every level that they do
// not name, each sound, but for those `left_out`, and the tower_name "zap"
// unless they name another.
std::string withEveryLevel(const std::string& attributes, const std::set<std::string>& left_out = {}) {
  std::string all = attributes;
  for (const std::string list : {"price=\"60 40 60\"", "price_shop=\"0 4 6\"", "attack_speed=\"1 1 1\"",
                                 "attack_radius=\"150 150 150\"", "health=\"100 100 100\"", "tower_name=\"zap\""}) {
    const std::string key = list.substr(0, list.find('='));
    if (!left_out.count(key) && (" " + attributes).find(" " + key + "=") == std::string::npos) all += " " + list;
  }
  return all;
}

// The node of type 0 read from a file whose element carries `attributes`
// and, when `child` is given, holds one child node that carries it, each
// completed as above.
std::unique_ptr<cTowersHierarchy> readNode(Harness::cGameServices& services, const std::string& attributes,
                                           const std::string& towers = "", const std::set<std::string>& left_out = {},
                                           const std::string& child = "") {
  const std::string children = child.empty() ? "" : "<node " + withEveryLevel(child) + "/>";
  services.writeData("game/towers_hierarchy.xml", "<h><towers " + towers + "><tower_a " +
                                                      withEveryLevel(attributes, left_out) + ">" + children +
                                                      "</tower_a></towers></h>");
  services.start();
  return std::make_unique<cTowersHierarchy>();
}

// The key's attribute as written, none for a null text.
std::string attribute(const char* key, const char* text) {
  return text ? std::string(" ") + key + "=\"" + text + "\"" : std::string();
}

// The line logged for the key of the node named `tower`: `fault` after its
// text, or after the key alone for a null text.
std::string faultLine(const std::string& key, const char* text, const char* fault, const std::string& tower = "zap") {
  return "(WW) File 'game/towers_hierarchy.xml': tower '" + tower + "': '" + key + "'" +
         (text ? std::string(" = '") + text + "'" : "") + " " + fault + ".";
}

// The distinct lines the capture logged of the key.
std::set<std::string> linesOf(Harness::cLogCapture& log, const std::string& key) {
  std::set<std::string> lines;
  for (const std::string& line : log.faults())
    if (line.find("': '" + key + "'") != std::string::npos) lines.insert(line);
  return lines;
}

// The one line of the key, none when `fault` is null.
std::set<std::string> expectedLines(const std::string& key, const char* text, const char* fault) {
  if (!fault) return {};
  return {faultLine(key, text, fault)};
}

// A price is read whole as a number within its range, named with the file
// and the key when it is not. A damaged price never makes a tower free: it
// costs 100 coins (a shop level 10 stars) at its level, and a list that does
// not read costs that at every level. A price a short list or a node leaves
// out costs 100 coins too, logged once for the list, and a shop level left
// out 10 stars; a shop level given as 0 stars is sound.
TEST_F(TowersHierarchy, ADamagedPriceIsLoggedAndNeverFree) {
  struct Case {
    const char* text;  // null: no price given
    Int price[3];
    Int shop[3];
    const char* price_fault;
    const char* shop_fault;
  };
  const char* const out = "is out of range [1, 1e+06]";
  const char* const shop_out = "is out of range [0, 1e+06]";
  const Case cases[] = {{"60 40 60", {60, 40, 60}, {60, 40, 60}, nullptr, nullptr},
                        {"1000000 0 7", {1000000, 100, 7}, {1000000, 0, 7}, out, nullptr},
                        {"0 0 0", {100, 100, 100}, {0, 0, 0}, out, nullptr},
                        {"10 20", {10, 20, 100}, {10, 20, 10}, "gives 2 of 3 values", "gives 2 of 3 values"},
                        {"60", {60, 100, 100}, {60, 10, 10}, "gives 1 of 3 values", "gives 1 of 3 values"},
                        {nullptr, {100, 100, 100}, {10, 10, 10}, "is missing", "is missing"},
                        {"2147483647 2147483647 2147483647", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"-5 10 -2147483648", {100, 10, 100}, {10, 10, 10}, out, shop_out},
                        {"1000001 7", {100, 7, 100}, {10, 7, 10}, out, shop_out},
                        {"2147483648", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"1e9 1e9 1e9", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"1e400 1 1", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"5 NaN 7", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"5 7 lots", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"0x10 0x10 0x10", {100, 100, 100}, {10, 10, 10}, out, shop_out},
                        {"", {100, 100, 100}, {10, 10, 10}, out, shop_out}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no price");
    Harness::cGameServices services;
    const std::string prices = attribute("price", c.text);
    services.writeData("game/towers_hierarchy.xml",
                       "<h><towers><tower_a " +
                           withEveryLevel(prices + attribute("price_shop", c.text), {"price", "price_shop"}) + "><b " +
                           withEveryLevel(prices, {"price"}) + "/></tower_a></towers></h>");
    services.start();
    Harness::cLogCapture log;
    cTowersHierarchy hierarchy;
    const cNode* root = hierarchy.getTower(0);
    ASSERT_NE(root, nullptr);
    const Int sum = c.price[0] + c.price[1] + c.price[2];
    for (UInt i = 0; i < 3; ++i) {
      EXPECT_EQ(root->getPrice(i), c.price[i]) << i;
      EXPECT_EQ(root->getShopPrice(i), c.shop[i]) << i;
    }
    EXPECT_EQ(root->getChild(0)->getCumulativePrice(2), 2 * sum);
    EXPECT_EQ(root->hasDamagedValues(), c.price_fault || c.shop_fault);
    EXPECT_EQ(linesOf(log, "price"), expectedLines("price", c.text, c.price_fault));
    EXPECT_EQ(linesOf(log, "price_shop"), expectedLines("price_shop", c.text, c.shop_fault));
  }
}

// One of the factor (0), time (1) and probability (2) that a node's slow or
// defense getter gives out at a sublevel, against enemy type 0.
template <int Output>
Float slowPart(const cNode& node, UInt sublevel) {
  Float values[3] = {};
  node.getSlow(0, sublevel, values[0], values[1], values[2]);
  return values[Output];
}

template <int Output>
Float defensePart(const cNode& node, UInt sublevel) {
  Float values[3] = {};
  node.getDefense(0, sublevel, values[0], values[1], values[2]);
  return values[Output];
}

// Each per-level list within a generous range around the data set's, a
// damaged value logged: a gun that never fires or fires every frame, a
// tower of no reach or no health, a slow that turns units back or speeds
// them up take a sound value at that level (where the default is sound,
// the default). Attack speed, radius and health are given at every level: a
// level left out takes that value too, logged once for the list. The other
// lists may leave levels out, which keep their sound defaults (an
// experience span of 0 is reported on its own).
TEST_F(TowersHierarchy, DamagedCombatValuesAreLoggedAndTakeASoundValue) {
  using Getter = Float (*)(const cNode&, UInt);
  struct Case {
    const char* key;
    const char* text;
    Getter get;
    Float expected[3];
    const char* fault;  // null: read as written, nothing logged
  };
  const Getter speed = [](const cNode& n, UInt s) { return n.getAttackSpeed(s); };
  const Getter radius = [](const cNode& n, UInt s) { return n.getAttackRadius(s); };
  const Getter health = [](const cNode& n, UInt s) { return n.getHealth(s); };
  const Getter experience = [](const cNode& n, UInt s) { return n.getExperience(s); };
  const Getter slow = &slowPart<0>;
  const Getter slow_time = &slowPart<1>;
  const Getter slow_probability = &slowPart<2>;
  const Getter defense = &defensePart<0>;
  const Getter defense_time = &defensePart<1>;
  const Getter defense_probability = &defensePart<2>;
  const Case cases[] = {
      {"attack_speed", "0.45 1.2 1.8", speed, {0.45f, 1.2f, 1.8f}, nullptr},
      {"attack_speed", "0 -1 1e9", speed, {1, 1, 1}, "is out of range [0.1, 10]"},
      {"attack_speed", "NaN NaN NaN", speed, {1, 1, 1}, "is out of range [0.1, 10]"},
      {"attack_speed", "", speed, {1, 1, 1}, "is out of range [0.1, 10]"},
      {"attack_speed", "0.1 10 2", speed, {0.1f, 10, 2}, nullptr},
      {"attack_speed", "0.5", speed, {0.5f, 1, 1}, "gives 1 of 3 values"},
      {"attack_speed", nullptr, speed, {1, 1, 1}, "is missing"},
      {"attack_speed", "0 2", speed, {1, 2, 1}, "is out of range [0.1, 10]"},
      {"attack_radius", "140 150", radius, {140, 150, 150}, "gives 2 of 3 values"},
      {"attack_radius", nullptr, radius, {150, 150, 150}, "is missing"},
      {"attack_radius", "0 -5 250", radius, {150, 150, 250}, "is out of range [10, 1000]"},
      {"health", "0 120 -1", health, {150, 120, 150}, "is out of range [1, 1e+06]"},
      {"health", "120", health, {120, 150, 150}, "gives 1 of 3 values"},
      {"health", nullptr, health, {150, 150, 150}, "is missing"},
      {"experience", "40", experience, {40, 0, 0}, nullptr},
      {"experience", nullptr, experience, {0, 0, 0}, nullptr},
      {"experience", "-5 120 1e9", experience, {0, 120, 0}, "is out of range [0, 1e+06]"},
      {"experience", "40 NaN 260", experience, {0, 0, 0}, "is out of range [0, 1e+06]"},
      {"slow", "0.35 0.6 1", slow, {0.35f, 0.6f, 1}, nullptr},
      {"slow", "-1 0.5 2", slow, {1, 0.5f, 1}, "is out of range [0.1, 1]"},
      {"slow", "0.5", slow, {0.5f, 1, 1}, nullptr},
      {"slow_time", nullptr, slow_time, {0, 0, 0}, nullptr},
      {"slow_probability", "0.5", slow_probability, {0.5f, 1, 1}, nullptr},
      {"defense", "0.7 0.65", defense, {0.7f, 0.65f, 1}, nullptr},
      {"defense_time", "3", defense_time, {3, 0, 0}, nullptr},
      {"defense_probability", nullptr, defense_probability, {1, 1, 1}, nullptr},
      {"slow_time", "-1 2 1e9", slow_time, {0, 2, 0}, "is out of range [0, 30]"},
      {"slow_probability", "1.5 0.5 -0.1", slow_probability, {1, 0.5f, 1}, "is out of range [0, 1]"},
      {"defense", "0 0.7 100", defense, {1, 0.7f, 1}, "is out of range [0.1, 10]"},
      {"defense_time", "-3 3.5 NaN", defense_time, {0, 0, 0}, "is out of range [0, 30]"},
      {"defense_probability", "2 0.25 1", defense_probability, {1, 0.25f, 1}, "is out of range [0, 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + (c.text ? c.text : "none"));
    Harness::cGameServices services;
    Harness::cLogCapture log;
    const auto hierarchy = readNode(services, attribute(c.key, c.text), "", {c.key});
    const cNode& node = *hierarchy->getTower(0);
    for (UInt s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(c.get(node, s), c.expected[s]) << s;
    EXPECT_EQ(node.hasDamagedValues(), c.fault != nullptr);
    EXPECT_EQ(linesOf(log, c.key), expectedLines(c.key, c.text, c.fault));
    if (!c.fault) {
      for (const std::string& line : log.faults())
        EXPECT_EQ(line.find("towers_hierarchy.xml': tower '"), std::string::npos) << line;
    }
  }
}

// A hit coefficient list is read as written: a type it leaves out keeps the
// inherited coefficient (1 at a root), one below 0 takes it, and 0 spares a
// type by design: a mortar does not hit fliers, "0 0" spares soldiers and
// trucks. Only a node left hitting no type at all, by its own list and what
// it inherits, keeps every inherited one, logged with the tower. The slow
// flags are 0 or 1.
TEST_F(TowersHierarchy, HitCoefficientsAndSlowFlagsKeepATowerThatHits) {
  struct Case {
    const char* hits;
    Float expected[9];
    const char* fault;             // a value out of range: null when none
    Bool mute;                     // the node would hit no type, and is logged so
    const char* parent = nullptr;  // given: the hits are of a child of a root with these
  };
  const char* const out = "is out of range [0, 10]";
  const char* const mortar = "1 1 1 1 1 1 0 0 0";
  const char* const spread = "0.5 0.6 0.7 0.8 0.9 1 1.1 1.2 1.3";
  const Case cases[] = {
      {mortar, {1, 1, 1, 1, 1, 1, 0, 0, 0}, nullptr, false},
      {"0 0.5", {0, 0.5f, 1, 1, 1, 1, 1, 1, 1}, nullptr, false},
      {"0 0", {0, 0, 1, 1, 1, 1, 1, 1, 1}, nullptr, false},
      {"0 0", {0, 0, 0.7f, 0.8f, 0.9f, 1, 1.1f, 1.2f, 1.3f}, nullptr, false, spread},
      {"0 0 0", {0, 0, 0, 1, 1, 1, 1, 1, 1}, nullptr, false},
      {"0", {0, 1, 1, 1, 1, 1, 1, 1, 1}, nullptr, false},
      {"0 0 0 0 0 0 0 0", {0, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr, false},
      {"0 0 0", {0, 0, 0, 1, 1, 1, 0, 0, 0}, nullptr, false, mortar},
      {"0 0 0 0 0 0", {1, 1, 1, 1, 1, 1, 0, 0, 0}, nullptr, true, mortar},
      {"0 0 0 0 0 0 -1", {1, 1, 1, 1, 1, 1, 0, 0, 0}, out, true, mortar},
      {"-1 0.5 20 1 1 1 1 1 1", {1, 0.5f, 1, 1, 1, 1, 1, 1, 1}, out, false},
      {"0 0 0 0 0 0 0 0 0", {1, 1, 1, 1, 1, 1, 1, 1, 1}, nullptr, true},
      {"0 0 0 0 0 0 0 0 0", {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1.1f, 1.2f, 1.3f}, nullptr, true, spread},
      {"-1 -1 -1 -1 -1 -1 -1 -1 -1", {1, 1, 1, 1, 1, 1, 1, 1, 1}, out, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hits) + (c.parent ? std::string(" under ") + c.parent : ""));
    Harness::cGameServices services;
    Harness::cLogCapture log;
    const std::string hits = attribute("hit_coefficient", c.hits);
    const auto hierarchy =
        c.parent ? readNode(services, attribute("hit_coefficient", c.parent), "", {}, hits) : readNode(services, hits);
    const cNode* root = hierarchy->getTower(0);
    const cNode& node = c.parent ? *root->getChild(0) : *root;
    for (UInt type = 0; type < 9; ++type) EXPECT_FLOAT_EQ(node.getHitCoefficient(type), c.expected[type]) << type;
    EXPECT_EQ(node.hasDamagedValues(), c.fault || c.mute);
    std::set<std::string> expected;
    if (c.fault) expected.insert(faultLine("hit_coefficient", c.hits, c.fault));
    if (c.mute) expected.insert(faultLine("hit_coefficient", c.hits, "hits no enemy type"));
    EXPECT_EQ(linesOf(log, "hit_coefficient"), expected);
  }
  Harness::cGameServices services;
  Harness::cLogCapture log;
  const auto hierarchy = readNode(services, "slow_unit_id=\"1 0 2 -1 1 1 1 1 0\" slow=\"0.5\" slow_time=\"2\"");
  const cNode& node = *hierarchy->getTower(0);
  for (UInt type = 0; type < 9; ++type) {
    Float factor = 0, time = 0, probability = 0;
    node.getSlow(type, 0, factor, time, probability);
    EXPECT_FLOAT_EQ(factor, type == 1 || type == 8 ? 1.0f : 0.5f) << type;
  }
  EXPECT_TRUE(log.saw(faultLine("slow_unit_id", "1 0 2 -1 1 1 1 1 0", "is out of range [0, 1]")));
}

// A sell coefficient above 1 would sell a tower above its price, a negative
// repair one would pay for a repair, a hero tower of no price be free: out of
// range each keeps 1.
TEST_F(TowersHierarchy, CoefficientsOutOfRangeKeepOne) {
  struct Case {
    const char* towers;
    Int sell, repair;
    UInt hero;
    const char* logged;
  };
  const Case cases[] = {
      {"sell_coefficient=\"0.6\" repair_coefficient=\"0.5\" hero_tower_price_coefficient=\"1.5\"", 60, 50, 150,
       nullptr},
      {"sell_coefficient=\"1.5\"", 100, 100, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'sell_coefficient' = '1.5' is out of range [0, 1]."},
      {"repair_coefficient=\"-0.5\"", 100, 100, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'repair_coefficient' = '-0.5' is out of range [0, 10]."},
      {"hero_tower_price_coefficient=\"-1\"", 100, 100, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'hero_tower_price_coefficient' = '-1' is out of range [0.1, 100]."},
      {"hero_tower_price_coefficient=\"NaN\"", 100, 100, 100,
       "(WW) File 'game/towers_hierarchy.xml': 'hero_tower_price_coefficient' = 'NaN' is out of range [0.1, 100]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.towers);
    Harness::cGameServices services;
    Harness::cLogCapture log;
    const auto hierarchy = readNode(services, "price=\"100 100 100\" health=\"1 1 1\" experience=\"1 2 3\"", c.towers);
    const cNode& node = *hierarchy->getTower(0);
    EXPECT_EQ(node.getSellValue(0), c.sell);
    EXPECT_EQ(node.getRepairValue(0), c.repair);
    EXPECT_EQ(hierarchy->getHeroTowerPrice(0), c.hero);
    if (c.logged) {
      EXPECT_TRUE(log.saw(c.logged));
    } else {
      EXPECT_TRUE(log.faults().empty());
    }
  }
}

// A health the list does not give takes 150, named with the file and the
// key (one given 0 is damaged, above).
TEST_F(TowersHierarchy, NodesWithoutHealthOrExperienceSpanAreReported) {
  start("<h><towers><tower_a tower_name=\"weak\" health=\"10 10\" experience=\"5 5 9\"/></towers></h>");
  Harness::cLogCapture log;
  cTowersHierarchy hierarchy;
  EXPECT_FLOAT_EQ(hierarchy.getTower(0)->getHealth(2), 150.0f);
  EXPECT_TRUE(log.saw(faultLine("health", "10 10", "gives 2 of 3 values", "weak")));
  EXPECT_TRUE(log.saw("(WW) towers_hierarchy.xml: tower 'weak' gains no experience span at sublevel 1."));
}

}  // namespace
