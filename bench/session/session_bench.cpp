// A long session of the whole game and the load of its busiest mission,
// through the test harness (tests/harness) on the shipped data set, with
// SDL's offscreen driver and Mesa's software GL on two threads.
//
// BM_LongSession plays 20 missions in one process as a player would meet
// them: each mission starts in the battlefield, its first frames are drawn
// at the speed-up, the rest of the battle runs through the battlefield's
// own update (enough lives that it is always won), then the end banners and
// the next-mission dialog are drawn. Counters: resident memory after the
// first and after the last mission (MB) and their ratio.
//
// BM_BusyMissionLoad times a fresh start into the busiest mission: the game
// booted to its main menu (a new player created), then the battlefield
// entered with that mission until its screen runs, everything read from
// the pack on the way. Each part ends with the frames drawn on the way
// finished (glFinish), so a build whose present does not wait for the
// rasteriser is timed as one that does. Counters: the two parts, in wall
// time and in the main thread's CPU time. compare_load.sh beside this file
// runs it against a build of an earlier tree and its pack, in turn (see
// docs/speed.md).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/game_environment.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "math/random.h"

namespace {

using Harness::cGameHarness;

constexpr int kMissions = 20;
constexpr int kMissionsPerWorld = 12;
constexpr int kBattleFrames = 60;
constexpr int kDialogFrames = 60;
constexpr Float kBattleStep = 0.1f;
constexpr int kBattleStepLimit = 3000;
// The busiest field of the data set: the second world's last mission.
constexpr Int kBusyWorld = 1;
constexpr Int kBusyMission = 11;

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Bool running(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

class cSession {
 public:
  cSession() : m_game(std::make_unique<cGameHarness>()) { m_game->setFps(60.0f); }

  // Through the splash and a new player's creation.
  Bool toMenu() {
    m_game->frames(3);
    if (!m_game->toMainMenu()) return false;
    m_game->createPlayer("Bench");
    m_game->frames(29);
    return running(kModeMainMenu);
  }

  Bool toBattlefield(Int world, Int mission) {
    g_game_state->m_world = world;
    g_game_state->m_mission = mission;
    switchMode(kModeBattlefield, true);
    return m_game->waitFor([] { return running(kModeBattlefield); }, 3000) && cGame::instance();
  }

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
    for (int i = 0; i < kMissions; ++i) {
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

// The main thread's CPU time so far, in milliseconds.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_BusyMissionLoad(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  };
  for (auto _ : state) {
    const auto boot = Clock::now();
    const double boot_cpu = threadCpuMs();
    cSession session;
    if (!session.toMenu()) {
      state.SkipWithError("the main menu does not show");
      return;
    }
    glFinish();
    const double to_menu = ms(boot);
    const double menu_cpu = threadCpuMs() - boot_cpu;
    const auto start = Clock::now();
    const double start_cpu = threadCpuMs();
    const Bool loaded = session.toBattlefield(kBusyWorld, kBusyMission);
    glFinish();
    const double to_battle = ms(start);
    state.SetIterationTime((to_menu + to_battle) / 1000.0);
    state.counters["menu_ms"] = to_menu;
    state.counters["mission_ms"] = to_battle;
    state.counters["menu_cpu_ms"] = menu_cpu;
    state.counters["mission_cpu_ms"] = threadCpuMs() - start_cpu;
    if (!loaded) {
      state.SkipWithError("the busiest mission does not load");
      return;
    }
  }
}
// The fastest load counts: the one least disturbed by other work on the
// machine.
BENCHMARK(BM_BusyMissionLoad)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path home = BenchSupport::prepareGameEnvironment("session");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
