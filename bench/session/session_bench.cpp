// A long session of the whole game through the test harness
// (tests/harness) on the shipped data set, with SDL's offscreen driver and
// Mesa's software GL on two threads.
//
// BM_LongSession plays 20 missions (--missions=N) in one process as a
// player would meet them: each mission starts in the battlefield, its first
// frames are drawn at the speed-up, the rest of the battle runs through the
// battlefield's own update (enough lives that it is always won), then the
// end banners and the next-mission dialog are drawn. Counters: resident
// memory after the first and after the last mission (MB) and their ratio.
//
// The busiest mission's load is bench_load's (bench/load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/game_environment.h"
#include "../support/game_start.h"
#include "../support/options.h"
#include "common/gui/tooltip.h"
#include "game/controls/towersbar.h"
#include "game/world/world.h"
#include "math/random.h"

namespace {

using Harness::cGameHarness;

// Missions played; ctest plays two.
int g_missions = 20;
constexpr int kMissionsPerWorld = 12;
constexpr int kBattleFrames = 60;
constexpr int kDialogFrames = 60;
constexpr Float kBattleStep = 0.1f;
constexpr int kBattleStepLimit = 3000;

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class cSession {
 public:
  cSession() : m_game(std::make_unique<cGameHarness>()) { m_game->setFps(60.0f); }

  Bool toMenu() { return BenchSupport::toMainMenu(*m_game); }
  Bool toBattlefield(Int world, Int mission) { return BenchSupport::toBattlefield(*m_game, world, mission); }

  // One mission won and its next-mission dialog shown.
  Bool play(Int world, Int mission) {
    cGame& battle = *cGame::instance();
    randomSeed(static_cast<UInt>(20261214 + kMissionsPerWorld * world + mission));
    if (!battle.startWorldMission(world, mission)) return false;
    g_game_state->m_lives = 100000;
    m_game->setFrameTime(0.05f);
    for (int i = 0; i < kBattleFrames; ++i) {
      playOn(battle);
      m_game->frames(1);
    }
    m_game->setFrameTime(1.0f / 60.0f);
    for (int i = 0; i < kBattleStepLimit && !ended(battle.getPhase()); ++i) {
      playOn(battle);
      battle.update(kBattleStep);
    }
    if (battle.getPhase() != kPhaseManagement) return false;
    battle.getTowersBar()->setManagement(false);
    battle.finishAfterBattle();
    m_game->frames(kDialogFrames);
    return battle.getPhase() == kPhaseNextMission;
  }

 private:
  static Bool ended(Int phase) { return phase != kPhasePlaying && phase != kPhaseWaveFinished; }

  // The player answers the hints that pause the battle and plays on at the
  // speed-up.
  void playOn(cGame& battle) {
    if (g_tool_tip && g_tool_tip->isShowing()) m_game->tap(Vector2(512.0f, 100.0f));
    if (g_game_state->m_paused || !battle.isSpeedUpChecked()) {
      battle.setPaused(false);
      battle.setSpeedUpChecked(true);
      battle.setSpeedUp(true);
    }
  }

  std::unique_ptr<cGameHarness> m_game;
};

void BM_LongSession(benchmark::State& state) {
  for (auto _ : state) {
    cSession session;
    if (!session.toMenu() || !session.toBattlefield(0, 0)) {
      state.SkipWithError("the battlefield does not load");
      return;
    }
    double first = 0.0, last = 0.0;
    for (int i = 0; i < g_missions; ++i) {
      const Int world = i / kMissionsPerWorld, mission = i % kMissionsPerWorld;
      if (!session.play(world, mission)) {
        state.SkipWithError(("mission " + std::to_string(mission) + " of world " + std::to_string(world) +
                             " does not end in its dialog")
                                .c_str());
        return;
      }
      last = residentMegabytes();
      if (i == 0) first = last;
      std::printf("mission %2d: %7.1f MB resident\n", i + 1, last);
    }
    state.counters["first_mb"] = first;
    state.counters["last_mb"] = last;
    state.counters["last_over_first"] = last / first;
  }
}
BENCHMARK(BM_LongSession)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  bool ok = true;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i)
    if (!BenchSupport::readWholeOption(argv[i], "missions", 1, g_missions, ok)) args.push_back(argv[i]);
  if (!ok) return 2;
  const std::filesystem::path home = BenchSupport::prepareGameEnvironment("session");
  BenchSupport::runBenchmarks(args);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
