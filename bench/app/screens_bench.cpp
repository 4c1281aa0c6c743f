// Frames per second of the whole game in each screen, on the shipped data
// set, with SDL's offscreen driver and Mesa's software GL on two threads
// (LP_NUM_THREADS=2): a machine without a GPU. Particle effects are refused
// while the renderer's figure is below 20, so every screen must stay above.
//
// The game runs through the test harness (tests/harness): the real engine
// and application, the clock moved by 1/60 s a frame, the FPS figure held
// at 60 so that effects are made, input as SDL events. Each benchmark boots
// the game afresh and reaches its screen as a player would, then times its
// frames one by one: the queued input, the engine's tick (update, draw and
// present) and glFinish, so that the rasteriser's threads have finished the
// frame before the clock stops. The floor in the same run and window: a bare
// frame (clear, present, glFinish). Counters: "fps", frames per wall second;
// "worst_fps", the slowest frame's; "cpu_ms" and "main_ms", the CPU time of
// a frame in all threads and in the main thread; "free_fps", the figure two
// free cores would give by those CPU times (see timeFrames); "shaded" and
// "written", the fragments of one more frame that the rasteriser shaded and
// that reached the frame, in screens' worth of pixels.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/ratio_reporter.h"
#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towersmanager.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "math/random.h"
#include "missionselector/selectionmanager.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

constexpr Float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 120;
constexpr int kRuns = 3;
// The busiest field of the data set: the last wave of the second world's
// last mission, where the most units walk at once (about 20 at its peak).
constexpr Int kBusyWorld = 1;
constexpr Int kBusyMission = 11;
constexpr std::size_t kTowers = 12;
// Units on the field before the battle's frames are timed.
constexpr std::size_t kBusyUnits = 18;

class cScreens {
 public:
  cScreens() : m_game(std::make_unique<cGameHarness>()) { m_game->setFps(60.0f); }

  Bool waitFor(const std::function<Bool()>& condition, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      if (!m_game->frames(1)) return false;
    }
    return condition();
  }

  static Bool running(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

  Bool toSplash() {
    m_game->frames(3);
    return waitFor([] { return running(kModeSplash); });
  }

  // Through the splash (each tap hurries it) and a new player's creation.
  Bool toMenu() {
    m_game->frames(3);
    const Bool menu = waitFor([this] {
      if (running(kModeMainMenu)) return true;
      if (getAppMode() == kModeSplash) m_game->tap(Vector2(500.0f, 300.0f));
      return false;
    });
    if (!menu) return false;
    m_game->frames(1);
    m_game->type("Bench");
    m_game->frames(1);
    if (!tap("btnok")) return false;
    m_game->frames(30);
    return running(kModeMainMenu);
  }

  Bool toOptions() {
    if (!toMenu() || !tap("btnoptions")) return false;
    return waitFor([] { return running(kModeOptions); });
  }

  // The world strip or the first world's mission grid, opened as the menu's
  // play and the strip's pick open them.
  Bool toSelection(Int sub_screen) {
    if (!toMenu()) return false;
    g_game_state->m_world = 0;
    ModeEntry entry;
    entry.m_sub_screen = sub_screen;
    getScreen(kModeSelection)->enter(entry);
    switchMode(kModeSelection, true);
    if (!waitFor([] { return running(kModeSelection); })) return false;
    m_game->frames(30);
    return true;
  }

  Bool toShop() {
    if (!toSelection(kMissionSelector)) return false;
    auto* screen = dynamic_cast<cSelectionScreen*>(getScreen(kModeSelection));
    guiManager* widgets = screen ? screen->selection().widgets() : nullptr;
    const std::optional<Rect> shop =
        widgets ? Harness::widgetRect(widgets->findById(cSelectionManager::kShop)) : std::nullopt;
    if (!shop) return false;
    m_game->tap(*shop);
    if (!waitFor([] { return running(kModeShop); })) return false;
    m_game->frames(30);
    return true;
  }

  // The busy mission with towers of every type along its roads, its last
  // wave played at speed until its units crowd the field: towers firing,
  // units dying in explosions, remains and fires on the ground. Then frames
  // of 1/60 s at normal speed, or at the speed-up (several battle steps a
  // frame).
  Bool toBattle(Bool speed_up) {
    if (!toMenu()) return false;
    g_game_state->m_world = kBusyWorld;
    g_game_state->m_mission = kBusyMission;
    randomSeed(20261214);
    switchMode(kModeBattlefield, true);
    if (!waitFor([] { return running(kModeBattlefield); })) return false;
    cGame* battle = cGame::instance();
    if (!battle) return false;
    g_game_state->m_money = 1000000;
    cTowersManager* towers = battle->getTowers();
    Int type = 0;
    for (const Vector2& cell : roadsideCells(*battle->getWorld())) {
      if (static_cast<std::size_t>(towers->getTowerCount()) >= kTowers) break;
      towers->startDrag(type++ % 4, kDragNewTower);
      towers->build(true, cell, 0.0f);
      towers->build(false, cell, 0.0f);
    }
    g_game_state->m_money = 0;
    m_game->frames(2);
    // Enough lives that leaking units never end the battle.
    g_game_state->m_lives = 100000;
    battle->startWave(battle->getWorld()->getWaveCount() - 1);
    battle->setPaused(false);
    battle->setSpeedUpChecked(true);
    battle->setSpeedUp(true);
    m_game->setFrameTime(0.05f);
    // The player answers the hints that pause the battle and plays on.
    const Bool busy = waitFor(
        [this, battle] {
          if (g_tool_tip && g_tool_tip->isShowing()) m_game->tap(Vector2(512.0f, 100.0f));
          if (g_game_state->m_paused) {
            battle->setPaused(false);
            battle->setSpeedUp(true);
          }
          return battle->getEnemies()->getEnemies().size() >= kBusyUnits;
        },
        1500);
    m_game->setFrameTime(kFrame);
    battle->setSpeedUpChecked(speed_up);
    battle->setSpeedUp(speed_up);
    return busy && battle->getPhase() == kPhasePlaying;
  }

  // One frame as the program makes it, finished by the rasteriser.
  void frame() {
    m_game->frames(1);
    glFinish();
  }

  // One more frame's fragments in screens' worth of pixels: those shaded
  // (the rasteriser's work, discarded ones included) and those written.
  std::pair<double, double> layers() {
    GLuint queries[2] = {};
    glGenQueries(2, queries);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
    glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
    frame();
    glEndQuery(GL_SAMPLES_PASSED);
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint counts[2] = {};
    for (int i = 0; i < 2; ++i) glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &counts[i]);
    glDeleteQueries(2, queries);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double pixels = static_cast<double>(viewport[2]) * viewport[3];
    if (pixels <= 0.0) return {0.0, 0.0};
    return {counts[0] / pixels, counts[1] / pixels};
  }

 private:
  Bool tap(const std::string& query) {
    const std::optional<Rect> at = m_game->find(query);
    if (!at) return false;
    m_game->tap(*at);
    return true;
  }

  // Buildable cell centres within reach of the roads, those that see most
  // of them first.
  static std::vector<Vector2> roadsideCells(const cWorld& world) {
    std::vector<const cPath*> roads;
    for (UInt id = 0; id < 10; ++id)
      if (const cPath* road = world.findPath(id)) roads.push_back(road);
    std::vector<std::pair<Int, Vector2>> scored;
    const Float cell = static_cast<Float>(world.getCellSize());
    for (Int row = 0; row < world.getRows(); ++row) {
      for (Int column = 0; column < world.getColumns(); ++column) {
        const Vector2 centre = world.getGridOrigin() + Vector2((static_cast<Float>(column) + 0.5f) * cell,
                                                               (static_cast<Float>(row) + 0.5f) * cell);
        if (!world.isCellBuildable(column, row) || !world.isBuildable(centre)) continue;
        Int seen = 0;
        for (const cPath* road : roads)
          for (const Vector2& sample : road->getSamples()) seen += (sample - centre).getLength() < 150.0f;
        scored.emplace_back(seen, centre);
      }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Vector2> cells;
    for (const auto& [seen, centre] : scored) cells.push_back(centre);
    return cells;
  }

  std::unique_ptr<cGameHarness> m_game;
};

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times `frame` once per iteration (wall clock) and sets the counters.
// The CPU times tell a crowded machine from a slow frame: the rasteriser's
// threads work while the main thread waits in glFinish, so on two free
// cores a frame would take about main + (process - main) / 2.
void timeFrames(benchmark::State& state, const std::function<void()>& frame) {
  double total = 0.0;
  double worst = 0.0;
  const double process_start = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double main_start = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    worst = std::max(worst, seconds);
  }
  const double frames = static_cast<double>(state.iterations());
  const double process = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_start) / frames;
  const double main_thread = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main_start) / frames;
  if (total > 0.0) state.counters["fps"] = frames / total;
  if (worst > 0.0) state.counters["worst_fps"] = 1.0 / worst;
  state.counters["cpu_ms"] = process * 1000.0;
  state.counters["main_ms"] = main_thread * 1000.0;
  const double free_frame = main_thread + (process - main_thread) / 2.0;
  if (free_frame > 0.0) state.counters["free_fps"] = 1.0 / free_frame;
}

void timeScreen(benchmark::State& state, const std::function<Bool(cScreens&)>& reach) {
  cScreens screens;
  if (!reach(screens)) {
    state.SkipWithError("the screen was not reached");
    return;
  }
  // The frames that reached the screen are not this screen's.
  glFinish();
  timeFrames(state, [&screens] { screens.frame(); });
  const auto [shaded, written] = screens.layers();
  state.counters["shaded"] = shaded;
  state.counters["written"] = written;
}

// The same window cleared and presented, nothing drawn.
void BM_BareFrame(benchmark::State& state) {
  cScreens screens;
  if (!screens.toSplash()) {
    state.SkipWithError("the game did not start");
    return;
  }
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  timeFrames(state, [window] {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
  });
}

void BM_Splash(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toSplash(); });
}
void BM_MainMenu(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toMenu(); });
}
void BM_Options(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toOptions(); });
}
void BM_WorldSelection(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toSelection(kWorldSelector); });
}
void BM_MissionSelection(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toSelection(kMissionSelector); });
}
void BM_Shop(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toShop(); });
}
void BM_Battlefield(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toBattle(false); });
}
void BM_BattlefieldSpeedUp(benchmark::State& state) {
  timeScreen(state, [](cScreens& s) { return s.toBattle(true); });
}

#define SCREEN_BENCHMARK(name) \
  BENCHMARK(name)->Iterations(kFrames)->Repetitions(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond)

SCREEN_BENCHMARK(BM_BareFrame);
SCREEN_BENCHMARK(BM_Splash);
SCREEN_BENCHMARK(BM_MainMenu);
SCREEN_BENCHMARK(BM_Options);
SCREEN_BENCHMARK(BM_WorldSelection);
SCREEN_BENCHMARK(BM_MissionSelection);
SCREEN_BENCHMARK(BM_Shop);
SCREEN_BENCHMARK(BM_Battlefield);
SCREEN_BENCHMARK(BM_BattlefieldSpeedUp);

// A private writable folder, the offscreen driver, silent sound and two
// rasteriser threads unless the caller chose otherwise; the data set beside
// the program, where the harness looks for it.
void prepareEnvironment() {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("orvanta-screens-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_directories(home / "runtime");
  setenv("ORV_TEST_HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  if (chdir(ORV_BENCH_DIR) != 0) std::perror(ORV_BENCH_DIR);
}

}  // namespace

int main(int argc, char** argv) {
  prepareEnvironment();
  std::printf("video driver %s, LP_NUM_THREADS=%s, %d frames of 1/60 s per run\n", std::getenv("SDL_VIDEODRIVER"),
              std::getenv("LP_NUM_THREADS"), kFrames);
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);
  const auto run = [](const char* name) {
    return std::string(name) + "/iterations:" + std::to_string(kFrames) + "/repeats:" + std::to_string(kRuns) +
           "/manual_time";
  };
  const double bare = reporter.counter(run("BM_BareFrame"), "fps");
  std::printf("\nFrames per second, the median of %d runs (the floor is 20):\n", kRuns);
  for (const char* name : {"BM_BareFrame", "BM_Splash", "BM_MainMenu", "BM_Options", "BM_WorldSelection",
                           "BM_MissionSelection", "BM_Shop", "BM_Battlefield", "BM_BattlefieldSpeedUp"}) {
    const double fps = reporter.counter(run(name), "fps");
    std::printf("%-20s %6.1f fps, slowest frame %5.1f, on two free cores %6.1f, shaded %3.1f screens", name + 3, fps,
                reporter.counter(run(name), "worst_fps"), reporter.counter(run(name), "free_fps"),
                reporter.counter(run(name), "shaded"));
    if (bare > 0.0 && fps > 0.0) std::printf(", %5.1f bare frames", bare / fps);
    std::printf("\n");
  }
  return 0;
}
