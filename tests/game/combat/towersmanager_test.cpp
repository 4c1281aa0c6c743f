// The towers manager: the five drag modes and their prices, free cells,
// the nearest tower for the enemies' cannons, upgrades that check the money
// first, repairs, sales, towers on places at zero lives, and paused towers.
#include "game/combat/towersmanager.h"

#include <climits>
#include <cmath>

#include "combat_fixture.h"
#include "common/gui/notification.h"
#include "common/node.h"
#include "game/combat/enemybase.h"
#include "game/combat/floatedtower.h"
#include "game/combat/towerbase.h"
#include "log_capture.h"

namespace CombatTest {
namespace {

// Drives the towers manager through the combat fixture: drags and drops in each mode with their
// prices, snapping to cells, refused builds, nearest-tower searches, upgrades that pay before
// acting, repairs, sales, towers removed on places or when destroyed, and pausing. A second
// fixture, TowersManagerNotices, writes its own data with notification messages and three cheap
// tower types. It checks the messages queued after the fiftieth tower of type 2 and after the
// seventh fully upgraded tower. A last test builds a manager alone to tell a missing towers file
// from an empty one.
class TowersManager : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  void drop(Int type, Int mode, const Vector2& at) {
    // A drag is started, moved to `at` with the button held (true), then released (false), which
    // is when the build happens.
    m_towers->startDrag(type, mode);
    m_towers->build(true, at, 0.0f);
    m_towers->build(false, at, 0.0f);
  }

  void storeHero(Int slot, const HeroSlotRecord& record) {
    m_state->setHeroSlot(slot, record);
    // The drag source holds the slot negated, e.g. slot 1 gives −1; a successful or refused hero
    // drop resets it to 0.
    m_state->m_hero_drag_source = -slot;
  }
};

TEST_F(TowersManager, ANewTowerIsPaidAndSnappedOnAFreeBuildableCell) {
  // Cells are 64 wide with centres at 32 + 64k, so (100, 110) lies in cell (1, 1) and snaps to its
  // centre (96, 96).
  drop(0, kDragNewTower, Vector2(100.0f, 110.0f));
  ASSERT_EQ(m_towers->getTowerCount(), 1);
  EXPECT_EQ(m_towers->getTowers().front()->getPosition(), Vector2(96.0f, 96.0f));
  // The type-0 tower costs 100: 1000 − 100 = 900 left, and the same 100 is counted as spent.
  EXPECT_EQ(m_state->m_money, 900);
  EXPECT_EQ(m_state->m_towers_spent, 100);
  EXPECT_EQ(m_towers->getTowersBuilt(), 1);
  EXPECT_FALSE(m_towers->isDragging());
  EXPECT_FALSE(m_world->isGridVisible());
}

TEST_F(TowersManager, ADropThatCannotBeBuiltOrPaidChangesNothing) {
  struct Case {
    const char* what;
    Vector2 at;
    Int money;
  };
  // A first tower fills cell (1, 1), so the "same cell" case at (120, 70), which also falls in
  // cell (1, 1), is refused.
  drop(0, kDragNewTower, Vector2(96.0f, 96.0f));
  for (const Case& c :
       {Case{"same cell", Vector2(120.0f, 70.0f), 1000}, Case{"off the map", Vector2(-50.0f, 96.0f), 1000},
        Case{"too poor", Vector2(300.0f, 96.0f), 99}}) {
    // The money is reset each case, so an unchanged value proves nothing was charged.
    m_state->m_money = c.money;
    drop(0, kDragNewTower, c.at);
    EXPECT_EQ(m_towers->getTowerCount(), 1) << c.what;
    EXPECT_EQ(m_state->m_money, c.money) << c.what;
  }
}

TEST_F(TowersManager, AHeroTowerInBattleKeepsItsBranchLevelAndExperienceAndEmptiesItsSlot) {
  // Path "0" leads to the root's first child "left", at level 2 with 450 experience.
  storeHero(1, HeroSlotRecord{0, 450.0f, 1, 2, "0"});
  m_towers->startDrag(0, kDragHeroInBattle);
  ASSERT_TRUE(m_towers->isDragging());
  EXPECT_EQ(m_towers->getFloated().getTower()->getNode(), m_hierarchy->getTower(0)->getChild(0));
  m_towers->build(false, Vector2(96.0f, 96.0f), 0.0f);
  ASSERT_EQ(m_towers->getTowerCount(), 1);
  const cTowerBase& hero = *m_towers->getTowers().front();
  EXPECT_EQ(hero.getNode()->getTowerName(), "left");
  EXPECT_EQ(hero.getLevel(), 2u);
  EXPECT_FLOAT_EQ(hero.getExperience(), 450.0f);
  EXPECT_FLOAT_EQ(hero.getHealth(), 200.0f);
  // The hero price is the base price times the hero coefficient, rounded up: ceil(100 × 1.5) =
  // 150.
  EXPECT_EQ(m_state->m_money, 1000 - 150) << "the hero price: ceil(100 x 1.5)";
  EXPECT_EQ(m_state->getHeroSlot(1).m_type, -1);
  EXPECT_EQ(m_state->m_hero_drag_source, 0);
}

TEST_F(TowersManager, AHeroTowerThatCannotBeBuiltStaysInItsSlot) {
  storeHero(2, HeroSlotRecord{0, 10.0f, 0, 1, ""});
  // One short of the hero price of 150, so the drop is refused and the slot keeps its tower.
  m_state->m_money = 149;
  drop(0, kDragHeroInBattle, Vector2(96.0f, 96.0f));
  EXPECT_EQ(m_towers->getTowerCount(), 0);
  EXPECT_EQ(m_state->getHeroSlot(2).m_type, 0);
  EXPECT_EQ(m_state->m_money, 149);
  EXPECT_EQ(m_state->m_hero_drag_source, 0);
}

TEST_F(TowersManager, AHeroTowerInTheManagementCostsNothing) {
  m_state->m_manage_towers = true;
  storeHero(1, HeroSlotRecord{0, 10.0f, 0, 1, ""});
  drop(0, kDragHeroInManagement, Vector2(96.0f, 96.0f));
  ASSERT_EQ(m_towers->getTowerCount(), 1);
  EXPECT_EQ(m_state->m_money, 1000);
  // A hero tower placed in the management counts neither as money spent nor as a tower built, but
  // marks the hero towers changed.
  EXPECT_EQ(m_towers->getTowersBuilt(), 0);
  EXPECT_TRUE(m_towers->getHeroTowersChanged());
  EXPECT_EQ(m_towers->getTowers().front()->getLevel(), 1u);
}

TEST_F(TowersManager, AnUnknownModeIsReportedAndACancelledDragDeletesTheTower) {
  Harness::cLogCapture log;
  // 7 names no drag mode; the tower is not built and the error is logged.
  drop(0, 7, Vector2(96.0f, 96.0f));
  EXPECT_TRUE(log.saw("(EE) Invalid floating tower type!"));
  EXPECT_EQ(m_towers->getTowerCount(), 0);
  m_towers->startDrag(0, kDragNewTower);
  // Cancelling a battle drag deletes the floating tower instead of placing it.
  m_towers->dropFloatedTower();
  EXPECT_FALSE(m_towers->isDragging());
  EXPECT_EQ(m_towers->getTowerCount(), 0);
}

TEST_F(TowersManager, ACancelledDragInTheManagementPutsTheTowerBack) {
  m_state->m_manage_towers = true;
  drop(0, kDragNewTower, Vector2(96.0f, 96.0f));
  ASSERT_EQ(m_towers->getTowerCount(), 1);
  // A second hero is stored while the first tower stands; cancelling its management drag returns
  // it to the field, making two.
  storeHero(1, HeroSlotRecord{0, 0.0f, 0, 0, ""});
  m_towers->startDrag(0, kDragHeroInManagement);
  m_towers->dropFloatedTower();
  EXPECT_EQ(m_towers->getTowerCount(), 2);
}

TEST_F(TowersManager, TheNearestTowerInRangeShrinksItsBoundToTheLastTaken) {
  cTowerBase* first = addTower(0, Vector2(32.0f, 32.0f));
  cTowerBase* second = addTower(0, Vector2(96.0f, 32.0f));
  ASSERT_NE(second, nullptr);
  // A point 90 units from the first tower and 60 from the second.
  const Float x = 32.0f + (8100.0f - 3600.0f + 64.0f * 64.0f) / 128.0f;
  const Vector2 point(x, 32.0f + std::sqrt(8100.0f - (x - 32.0f) * (x - 32.0f)));
  // With both towers within 100, the nearer second tower is chosen.
  EXPECT_EQ(m_towers->findTowerInRange(point, 100.0f), second);
  EXPECT_EQ(m_towers->findTowerInRange(point, 45.0f), second);
  EXPECT_EQ(m_towers->findTowerInRange(point, 30.0f), nullptr);
  // A point on the tower itself is found with a range of only 1.
  EXPECT_EQ(m_towers->findTowerInRange(first->getPosition(), 1.0f), first);
}

// The cannons' search follows the list of towers after every change: a
// tower built after a search, an upgraded tower's successor, a sold tower.
TEST_F(TowersManager, TheCannonsSearchFollowsBuildsUpgradesAndSales) {
  cTowerBase* first = addTower(0, Vector2(96.0f, 96.0f));
  const Vector2 near_second(224.0f, 100.0f);
  // Before the second tower exists, nothing lies within 50 of this point.
  EXPECT_EQ(m_towers->findTowerInRange(near_second, 50.0f), nullptr);
  cTowerBase* second = addTower(0, Vector2(224.0f, 96.0f));
  EXPECT_EQ(m_towers->findTowerInRange(near_second, 50.0f), second);
  m_state->m_money = 1000;
  ASSERT_TRUE(m_towers->upgrade(first, true));
  ASSERT_TRUE(m_towers->upgrade(first, true));
  ASSERT_TRUE(m_towers->upgrade(first, true));
  // The third upgrade replaces the tower with a successor, which takes the first place in the
  // list.
  cTowerBase* successor = m_towers->getTowers().front();
  ASSERT_NE(successor, first);
  // The search now finds the successor at the old tower's spot, not the removed pointer.
  EXPECT_EQ(m_towers->findTowerInRange(Vector2(96.0f, 100.0f), 50.0f), successor);
  m_towers->select(second);
  m_towers->sell();
  EXPECT_EQ(m_towers->findTowerInRange(near_second, 50.0f), nullptr);
}

TEST_F(TowersManager, UpgradesPayFirstAndAChildTowerTakesTheOldOnesPlace) {
  cTowerBase* tower = addTower(0, Vector2(96.0f, 96.0f));
  addTower(0, Vector2(160.0f, 96.0f));
  m_state->m_money = 99;
  // With 99 the first upgrade is refused before anything changes, so money and level stay.
  EXPECT_FALSE(m_towers->upgrade(tower, true));
  EXPECT_EQ(m_state->m_money, 99) << "a refused payment leaves the money";
  EXPECT_EQ(tower->getLevel(), 0u);
  m_state->m_money = 1000;
  EXPECT_TRUE(m_towers->upgrade(tower, true));
  EXPECT_TRUE(m_towers->upgrade(tower, true));
  EXPECT_EQ(tower->getLevel(), 2u);
  // Two upgrades at 100 each take 1000 down to 800.
  EXPECT_EQ(m_state->m_money, 800);
  m_towers->select(tower);
  m_state->m_money = 9;
  // The upgrade with false costs 10, so 9 is not enough.
  EXPECT_FALSE(m_towers->upgrade(tower, false));
  EXPECT_EQ(m_state->m_money, 9);
  m_state->m_money = 1000;
  EXPECT_TRUE(m_towers->upgrade(tower, false));
  cTowerBase* child = m_towers->getTowers().front();
  // The child "right" with path "1" takes the old tower's position, place in the list and
  // selection; the count stays 2.
  EXPECT_EQ(child->getNode()->getTowerName(), "right");
  EXPECT_EQ(child->getPosition(), Vector2(96.0f, 96.0f));
  EXPECT_EQ(child->getRecord().m_path, "1");
  EXPECT_EQ(m_towers->getSelected(), child);
  EXPECT_EQ(m_state->m_money, 990);
  EXPECT_EQ(m_towers->getTowerCount(), 2);
}

TEST_F(TowersManager, TheFullyUpgradedCountFollowsUpgradesAndSales) {
  cTowerBase* twin = addTower(1, Vector2(96.0f, 96.0f));
  m_towers->upgrade(twin, true);
  m_towers->upgrade(twin, true);
  // Two upgrades bring the type-1 tower to its last level, which counts it as fully upgraded.
  EXPECT_EQ(m_towers->getFullyUpgraded(), 1);
  m_towers->select(twin);
  m_towers->sell();
  EXPECT_EQ(m_towers->getFullyUpgraded(), 0);
}

TEST_F(TowersManager, ASaleStopsTheMoneyAtTheLargestInt) {
  cTowerBase* tower = addTower(0, Vector2(96.0f, 96.0f));
  ASSERT_GT(tower->getSellValue(), 1);
  // INT_MAX − 1 plus a sell value above 1 would overflow, so the money stops at INT_MAX.
  m_state->m_money = INT_MAX - 1;
  m_towers->select(tower);
  m_towers->sell();
  EXPECT_EQ(m_state->m_money, INT_MAX);
}

// With the fourteen notification messages in place.
class TowersManagerNotices : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    std::string items;
    // Fourteen empty items give the notifications list entries up to index 13, which covers
    // messages 11 and 12.
    for (int i = 0; i < 14; ++i) items += "<item/>";
    m_services.writeData("common/notifications.xml", "<notifications><items>" + items + "</items></notifications>");
    // A third tower type, cheap, beside the first two.
    m_services.writeData(
        "game/towers.xml",
        "<towers_art tower_max_test_radius=\"35\" floating_tower_delta_ipad=\"0 0\"><towers>"
        "<tower_a><root self_radius=\"20\"><guns><gun bullet_name=\"bolt\" rotation_speed=\"90\"/></guns></root>"
        "</tower_a><tower_b><twin self_radius=\"20\"><guns><gun bullet_name=\"bolt\" rotation_speed=\"90\"/>"
        "</guns></twin></tower_b><tower_c><lamp self_radius=\"20\"><guns><gun bullet_name=\"bolt\""
        " rotation_speed=\"90\"/></guns></lamp></tower_c></towers></towers_art>");
    std::string hierarchy =
        "<hierarchy><towers sell_coefficient=\"0.6\" repair_coefficient=\"0.33\" hero_tower_price_coefficient=\"1\">";
    for (const char* tower :
         {"tower_a tower_name=\"root\"", "tower_b tower_name=\"twin\"", "tower_c tower_name=\"lamp\""})
      hierarchy += std::string("<") + tower +
                   " price=\"1 1 1\" experience=\"100 200 300\" attack_speed=\"2 2 2\" attack_radius=\"100 100 100\""
                   " health=\"100 100 100\"/>";
    m_services.writeData("game/towers_hierarchy.xml", hierarchy + "</towers></hierarchy>");
    start();
  }

  // The centre of cell `index` counted along the rows of the 16 x 12 grid.
  static Vector2 cell(int index) {
    // Index 17, for example, is column 1 and row 1, giving (96, 96).
    return Vector2(32.0f + 64.0f * static_cast<Float>(index % 16), 32.0f + 64.0f * static_cast<Float>(index / 16));
  }
};

// Only the towers of type 2 built in the battle count towards the fiftieth,
// which queues message 11, once.
TEST_F(TowersManagerNotices, TheFiftiethTowerOfTypeTwoQueuesItsMessage) {
  struct Case {
    const char* what;
    UInt type;
    int count;
    UInt queued;
  };
  cNotification* notice = m_state->getNotification();
  ASSERT_NE(notice, nullptr);
  m_state->m_money = 100000;
  int next = 0;
  // The cases run in order on consecutive cells. 89 towers come before the 50th of type 2, which
  // queues the message; the ten after it must not queue it again.
  for (const Case& c : {Case{"other types", 0, 20, 0}, Case{"other types", 1, 20, 0}, Case{"49 of type 2", 2, 49, 0},
                        Case{"the 50th", 2, 1, 1}, Case{"more of type 2", 2, 10, 1}}) {
    for (int i = 0; i < c.count; ++i, ++next) ASSERT_NE(addTower(c.type, cell(next)), nullptr) << c.what << " " << i;
    EXPECT_EQ(notice->getQueueLength(), c.queued) << c.what;
  }
  // Only bit 11 is set, so no other message was shown.
  EXPECT_EQ(notice->getShownMask(), 1 << 11);
}

// The seventh tower fully upgraded in a battle queues message 12, once.
TEST_F(TowersManagerNotices, TheSeventhFullyUpgradedTowerQueuesItsMessage) {
  cNotification* notice = m_state->getNotification();
  ASSERT_NE(notice, nullptr);
  m_state->m_money = 100000;
  for (int i = 0; i < 8; ++i) {
    // Checked before each new tower: after seven fully upgraded towers the queue holds one
    // message, and the eighth adds none.
    EXPECT_EQ(notice->getQueueLength(), i < 7 ? 0u : 1u) << i << " towers";
    cTowerBase* twin = addTower(1, Vector2(96.0f + 64.0f * static_cast<Float>(i), 96.0f));
    ASSERT_NE(twin, nullptr);
    m_towers->upgrade(twin, true);
    m_towers->upgrade(twin, true);
  }
  EXPECT_EQ(m_towers->getFullyUpgraded(), 8);
  EXPECT_EQ(notice->getQueueLength(), 1u);
  EXPECT_EQ(notice->getShownMask(), 1 << 12);
}

TEST_F(TowersManager, SellingPaysTheShareOfTheValueTheHealthLeaves) {
  cTowerBase* tower = addTower(0, Vector2(96.0f, 96.0f));
  tower->hit(50.0f, tower->getPosition());
  m_state->m_money = 0;
  m_towers->select(tower);
  // Half the health is gone, and the sell value 100 × 0.6 = 60 is paid for the share left:
  // ceil(0.5 × 60) = 30.
  m_towers->sell();
  EXPECT_EQ(m_state->m_money, 30) << "ceil(0.5 x 60)";
  EXPECT_EQ(m_towers->getTowerCount(), 0);
  EXPECT_FALSE(m_towers->hasSelection());
}

TEST_F(TowersManager, ARepairPaysWhatTheMoneyCovers) {
  cTowerBase* tower = addTower(0, Vector2(96.0f, 96.0f));
  tower->hit(50.0f, tower->getPosition());
  ASSERT_EQ(tower->getRepairCost(), 17) << "(Int)(0.5 x 33 + 0.5)";
  // The repair costs 17 but only 10 is there. All 10 is paid, 7 stays owed, and health becomes 100
  // × (1 − 7/33).
  m_state->m_money = 10;
  m_towers->repair(tower);
  EXPECT_EQ(m_state->m_money, 0);
  EXPECT_NEAR(tower->getHealth(), 100.0f * (1.0f - 7.0f / 33.0f), 0.01f);
  EXPECT_EQ(tower->getRepairCost(), 7);
}

TEST_F(TowersManager, TowersOnExtraPlacesFallAndDestroyedTowersLeave) {
  // (505, 290) is taken to the place at (500, 300) rather than to a cell centre.
  cTowerBase* on_place = addTower(0, Vector2(505.0f, 290.0f));
  ASSERT_NE(on_place, nullptr);
  EXPECT_EQ(on_place->getPosition(), Vector2(500.0f, 300.0f));
  cTowerBase* other = addTower(0, Vector2(96.0f, 96.0f));
  // Only the tower standing on one of the extra places is removed.
  m_towers->destroyTowersOnPlaces(m_world->getExtraPlaces());
  EXPECT_EQ(m_towers->getTowers(), std::vector<cTowerBase*>{other});
  other->hit(500.0f, other->getPosition());
  // A destroyed tower is removed from the list during the manager's update.
  m_towers->update(1.0f / 60.0f);
  EXPECT_EQ(m_towers->getTowerCount(), 0);
}

TEST_F(TowersManager, PausedTowersTurnButShootNothing) {
  addTower(0, Vector2(160.0f, 352.0f));
  spawn(0, 300.0f);
  m_state->m_paused = true;
  steps(120);
  EXPECT_TRUE(m_bullets->getBullets().empty());
  // 30 is the enemy's health when spawned; after two seconds of paused frames it is untouched.
  EXPECT_FLOAT_EQ(m_enemies->getEnemies().front()->getHealth(), 30.0f);
  m_state->m_paused = false;
  // Half a second after the pause ends, shots have landed.
  steps(30);
  EXPECT_LT(m_enemies->getEnemies().front()->getHealth(), 30.0f);
}

// The towers' file missing and the file holding nothing are told apart:
// the resource manager gives an empty document for both.
TEST(TowersManagerFile, AMissingFileIsReportedNotFoundAndAnEmptyOneEmpty) {
  const std::string missing = "(EE) File 'game/towers.xml' not found.";
  const std::string empty = "(EE) File 'game/towers.xml' holds no elements.";
  const struct {
    const char* what;
    const char* bytes;  // null: no file
    // `logged` must appear and `not_logged` must not, so each case tells the two errors apart.
    std::string logged, not_logged;
  } cases[] = {
      {"no file", nullptr, missing, empty},
      {"no byte", "", empty, missing},
      {"the root alone", "<towers_art tower_max_test_radius=\"20\"/>", empty, missing},
  };
  for (const auto& c : cases) {
    // Fresh services per case, so a file written for one case is never seen by another.
    Harness::cGameServices services;
    if (c.bytes) services.writeData("game/towers.xml", c.bytes);
    services.start();
    Harness::cLogCapture log;
    // The manager reads the towers file as it is constructed, so the log is already complete here.
    cTowersManager towers(nullptr, nullptr);
    EXPECT_TRUE(log.saw(c.logged)) << c.what;
    EXPECT_FALSE(log.saw(c.not_logged)) << c.what;
    EXPECT_EQ(towers.getTowerCount(), 0) << c.what;
  }
}

}  // namespace
}  // namespace CombatTest
