// The program ended in the middle of a battle (a termination signal, no
// question asked): the hero a player took from a slot onto the battlefield
// is back in its slot when the program starts again, as leaving the battle
// through its menu gives it back.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/heroslotrecord.h"
#include "game/combat/towersmanager.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "platform/messages.h"
#include "road_cells.h"
#include "tower_drag.h"

namespace {

using Harness::cGameHarness;

TEST(EndingInBattle, AHeroOnTheBattlefieldIsBackInItsSlotAfterATerminationSignal) {
  const HeroSlotRecord hero{0, 120.0f, 0, 2, ""};
  {
    cGameHarness game;
    game.setFps(60.0f);
    game.frames(3);
    ASSERT_TRUE(game.toMainMenu());
    game.createPlayer("Keeper");
    g_game_state->setHeroSlot(1, hero);
    switchMode(kModeBattlefield, true);
    ASSERT_TRUE(game.waitFor([] { return getAppMode() == kModeBattlefield && cGame::instance(); }));
    game.frames(2);

    cGame& battle = *cGame::instance();
    const std::vector<Vector2> cells = BattleTest::bestCells(*battle.getWorld(), 1);
    ASSERT_EQ(cells.size(), 1u);
    g_game_state->m_hero_drag_source = -1;
    cTowersManager* towers = battle.getTowers();
    const Vector2 pointer = BattleTest::heldPointer(battle, cells.front());
    towers->startDrag(hero.m_type, kDragHeroInBattle);
    towers->build(true, pointer, 0.0f);
    towers->build(false, pointer, 0.0f);
    ASSERT_EQ(towers->getTowerCount(), 1);
    ASSERT_EQ(g_game_state->getHeroSlot(1).m_type, -1) << "the hero left its slot";

    Platform::quitOnTerminationSignals();
    std::raise(SIGTERM);
    game.frames(1);
    ASSERT_TRUE(game.ended());
  }
  cGameHarness::Options again;
  again.fresh_folders = false;
  cGameHarness game(again);
  game.frames(3);
  ASSERT_NE(g_game_state, nullptr);
  const HeroSlotRecord kept = g_game_state->getHeroSlot(1);
  EXPECT_EQ(kept.m_type, hero.m_type);
  EXPECT_FLOAT_EQ(kept.m_experience, hero.m_experience);
  EXPECT_EQ(kept.m_sublevel, hero.m_sublevel);
}

}  // namespace
