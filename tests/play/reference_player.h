#pragma once
// The reference players of the balance run: they play the missions of the
// data set on one battlefield. The greedy one, a steady player, builds the
// next tower of a fixed rotation (a Sky Harpoon first while fliers are
// coming and it has few) whenever the money allows, on the free spot that
// sees most of the roads the tower can shoot at; it upgrades towers that
// are ready to and repairs towers below half health. The modest one, a
// cautious beginner, spends its starting money on towers but for a cushion
// of coins, then makes one purchase a wave with the cushion kept: a tower
// in the first half of the waves, an upgrade (or a tower when none is
// ready) in the second; it never repairs. Both buy shop levels in a fixed
// order between missions.
//
// The battle runs through the battlefield's own update at six times the
// speed, without drawing: each update is 0.6 s of battle in steps of
// 1/60 s. Everything is seeded, so a run gives the same table every time.
//
// A player can meet every mission a little weaker or stronger than the data
// set makes it: its units' health factor (the mission's strength, on which
// their pay depends too) scaled, to show that the curve holds with margin
// rather than on one tuned value.
#include <map>
#include <memory>
#include <vector>

#include "core/types.h"
#include "game_harness.h"
#include "math/vector2.h"

class cGame;

namespace Play {

enum class Style { Greedy, Modest };

struct MissionOutcome {
  Int world = 0;
  Int mission = 0;
  Bool won = false;
  Int lives = 0;  // left at the end
  Int lives_start = 0;
  Int grade = 0;   // the mission's state in the progress (2..4 won, else 0 or 1)
  Int towers = 0;  // built
  Int coins = 0;   // unspent at the end
  Int upgrades = 0;
  Int stars = 0;           // the player's stars after the mission
  Int roots_upgraded = 0;  // tower types whose root reached level 2 before the battle
  Int seconds = 0;         // of battle, whole
  Bool timed_out = false;  // still running at the run's clock, so lost
};

// The most the battlefield held at once since the player's game started:
// shots in flight, spawned and created effects, floating texts.
struct BattlePeaks {
  std::size_t shots = 0;
  std::size_t spawned = 0;
  std::size_t created = 0;
  std::size_t texts = 0;
};

class cReferencePlayer {
 public:
  // A fresh game (its own profile, started with `options`) on the
  // difficulty (0 easy, 1 hard), with the battlefield loaded; every
  // mission's strength times `strength_scale`.
  cReferencePlayer(Int difficulty, Style style, Float strength_scale = 1.0f,
                   const Harness::cGameHarness::Options& options = Harness::cGameHarness::Options());
  ~cReferencePlayer();

  // Buys what the stars allow, then plays the mission until it is won or
  // lost.
  MissionOutcome play(Int world, Int mission);
  // Buys shop levels in the fixed order while the stars last.
  void shop();

  Harness::cGameHarness& game() { return *m_game; }
  BattlePeaks peaks() const;

 private:
  void act(cGame& battle);
  Bool build(cGame& battle, Int type);
  void repair(cGame& battle);
  // One upgrade of a tower that is ready and affordable; false when none.
  Bool upgrade(cGame& battle, Int reserve);
  void actGreedy(cGame& battle);
  void actModest(cGame& battle);
  // The free spot (cell centre or extra place) that sees most road samples
  // of the roads the type shoots at; false when none sees any.
  Bool bestSpot(cGame& battle, Int type, Vector2& out) const;
  Int nextType(cGame& battle) const;
  // The difficulty's health factor for the mission, its strength scaled.
  void scaleStrength(Int world, Int mission);

  Int m_difficulty;
  Style m_style;
  Float m_strength_scale;
  Float m_health_factor = 0.0f;  // the difficulty's own
  std::unique_ptr<Harness::cGameHarness> m_game;
  std::vector<Int> m_built_types;
  std::map<UInt, Int> m_repairs;  // by tower id
  Int m_upgrades = 0;
  Bool m_in_battle = false;
  Int m_bought_in_wave = -1;  // the modest player's last purchase
};

}  // namespace Play
