// The data set the game ships, as the shell reads it: the difficulty
// factors, a definition for every sound the game plays by name, the exit
// confirmation's layout, a perk for every upgrade branch and the volumes of
// the default settings.
#include <gtest/gtest.h>

#include <functional>

#include "common/gamesound.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/node.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "game_harness.h"
#include "log_capture.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    cGameHarness::Options options;
    for (Int mode = 0; mode < kModeCount; ++mode) options.screens.emplace_back(mode, nullptr);
    m_game = std::make_unique<cGameHarness>(options);
    m_game->frames(4);
  }

  using cGameHarness = Harness::cGameHarness;
  std::unique_ptr<cGameHarness> m_game;
};

// Easy spares the towers (the enemies' guns hit softer and fire slower) but
// keeps the enemies as tough and fast as written.
TEST_F(ShippedData, HardIsHarderOnEveryFactorAndEasyOnlyOnTheEnemiesGuns) {
  // Each difficulty's factors are offsets from the values written for the enemies, so zero keeps a
  // value as written. Each of hard's factors that easy also changes has the opposite sign of
  // easy's: hit power is -0.8 against 0.2, and attack speed is 0.5 against -0.15.
  ASSERT_NE(g_game_state, nullptr);
  const DifficultyFactors& easy = g_game_state->m_factors[0];
  const DifficultyFactors& hard = g_game_state->m_factors[1];
  // The zero factors are compared exactly, because any offset at all would change an enemy.
  EXPECT_EQ(easy.m_health, 0.0f);
  EXPECT_EQ(easy.m_move_speed, 0.0f);
  EXPECT_FLOAT_EQ(easy.m_hit_power, -0.8f);
  EXPECT_FLOAT_EQ(easy.m_attack_speed, 0.5f);
  EXPECT_FLOAT_EQ(hard.m_health, 0.2f);
  EXPECT_FLOAT_EQ(hard.m_hit_power, 0.2f);
  EXPECT_FLOAT_EQ(hard.m_attack_speed, -0.15f);
  EXPECT_FLOAT_EQ(hard.m_move_speed, 0.1f);
}

TEST_F(ShippedData, EverySoundTheGamePlaysByNameIsListedWithItsVariants) {
  ASSERT_NE(cGameSoundManager::instance(), nullptr);
  // These are the names the game passes to the sound manager's lookup, so each must resolve to a
  // definition.
  const char* const names[] = {
      "build_tower", "upgrade_tower", "sell_tower", "repair_tower", "explode_tower", "ready_to_upgrade",
      "lost_life", "game_over", "mission_completed", "wave_boss_notification", "wave_start_aircraft",
      "fire_unit_tank_hit", "explode_unit_soldier", "explode_unit_soldier_bonus", "explode_unit_ground",
      "explode_unit_truck_bonus", "explode_unit_air", "unit_soldier_step", "unit_tank_light_engine",
      "unit_tank_heavy_engine", "unit_machine_engine_1", "unit_machine_engine_2", "unit_aircraft_engine",
      "next_mission_count_effect", "next_mission_final_effect",
  };
  // The name is streamed into the failure message, so one run reports every missing sound, not
  // just the first.
  for (const char* name : names) EXPECT_NE(cGameSoundManager::instance()->find(name), nullptr) << name;
  // These two sounds pick among several recorded variants: three for the soldier's death and two
  // for the tank hit.
  EXPECT_EQ(cGameSoundManager::instance()->find("explode_unit_soldier")->getVariantCount(), 3u);
  EXPECT_EQ(cGameSoundManager::instance()->find("fire_unit_tank_hit")->getVariantCount(), 2u);
}

TEST_F(ShippedData, TheLoopingUnitNoisesAreTrackedOneCopyEach) {
  // The second argument asks for a looping play.
  Engine::cSound* first = cGameSoundManager::instance()->play("unit_tank_heavy_engine", true);
  ASSERT_NE(first, nullptr);
  // A second looping play of a name that is already sounding gives no new sound.
  EXPECT_EQ(cGameSoundManager::instance()->play("unit_tank_heavy_engine", true), nullptr);
  // Killing the tracked copy keeps it from sounding on into the next test.
  cGameSoundManager::instance()->killSound(first);
}

TEST_F(ShippedData, TheExitConfirmationHasItsTwoButtons) {
  // The document from the resource manager is held by the test until the release at the end.
  Engine::cXML* layout = Engine::iResourceManager::instance()->getXML("mainmenu/confirmation_exit.xml");
  Engine::iXML* button = nullptr;
  EXPECT_TRUE(layout->getChild("btnleft", button));
  EXPECT_TRUE(layout->getChild("btnright", button));
  // Attributes are wide strings, so the expected value is one as well.
  EXPECT_EQ(layout->getAttribute(L"autocenter"), L"1");
  layout->release();
}

// Every branch of every upgrade tree, in pre-order.
void eachNode(const cNode* node, const std::function<void(const cNode&)>& visit) {
  // A missing child ends that branch, so the walk covers binary trees of any depth.
  if (!node) return;
  visit(*node);
  eachNode(node->getChild(0), visit);
  eachNode(node->getChild(1), visit);
}

TEST_F(ShippedData, EveryUpgradeBranchHasItsPerkWithFiveSizedIcons) {
  ASSERT_NE(g_perks, nullptr);
  ASSERT_NE(g_towers_hierarchy, nullptr);
  // Four tower types are expected, because the loop below asks for exactly that many roots.
  ASSERT_EQ(g_towers_hierarchy->getTowerCount(), 4u);
  Int nodes = 0;
  for (UInt type = 0; type < 4; ++type)
    eachNode(g_towers_hierarchy->getTower(type), [&nodes](const cNode& node) {
      const char* name = node.getIconName().c_str();
      ++nodes;
      // An ASSERT inside the lambda only leaves the lambda. A node without a perk skips its
      // remaining checks, and the walk goes on to the next node.
      ASSERT_NE(g_perks->getGameIcon(name), nullptr) << name;
      EXPECT_EQ(g_perks->getGameIcon(name)->getWidth(), 48) << name;
      EXPECT_EQ(g_perks->getGameIcon(name)->getFrameCount(), 2) << name;
      EXPECT_EQ(g_perks->getShopIcon(name)->getWidth(), 64) << name;
      // The rank icons grow with the rank: rank 0 is 16 wide, rank 1 is 24 and rank 2 is 40.
      const Int sizes[] = {16, 24, 40};
      for (UInt rank = 0; rank < 3; ++rank) {
        EXPECT_EQ(g_perks->getRankIcon(name, rank)->getWidth(), sizes[rank]) << name;
        EXPECT_EQ(g_perks->getRankIcon(name, rank)->getFrameCount(), 3) << name;
      }
    });
  // Twelve branches across the four trees, and twelve perks in all, mean one perk per branch and
  // none left over.
  EXPECT_EQ(nodes, 12);
  EXPECT_EQ(g_perks->getCount(), 12u);
}

TEST_F(ShippedData, TheDefaultVolumesReachTheSoundSystem) {
  // A default of -1 can never match a shipped volume, so a missing key fails rather than passing.
  EXPECT_FLOAT_EQ(g_game_state->getFloat("Sound", -1.0f), 0.8f);
  EXPECT_FLOAT_EQ(g_game_state->getFloat("Music", -1.0f), 0.7f);
  ASSERT_NE(Engine::cSoundManager::instance(), nullptr);
  // Only the sound volume is checked against the sound system.
  EXPECT_FLOAT_EQ(Engine::cSoundManager::instance()->getVolume(), 0.8f);
}

}  // namespace
