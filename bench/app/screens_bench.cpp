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
// frame before the clock stops. Each run checks that it reached its screen
// in the state its name claims (the player made and the menu's dialog
// closed, the shop over the mission grid, the battle playing at its speed
// with the data set's busiest wave crowding the field, see toBattle),
// before its frames and after them; a run that did not fails the program
// with what was wrong, and no figures are printed. The floor in the same run
// and window: a bare frame (clear, present, glFinish). Counters: "fps", frames per wall second;
// "worst_fps", the slowest frame's; "cpu_ms" and "main_ms", the CPU time of
// a frame in all threads and in the main thread; "free_fps", the figure two
// free cores would give by those CPU times (see timeFrames); "shaded" and
// "written", the fragments of one more frame that the rasteriser shaded and
// that reached the frame, in screens' worth of pixels (the summary's
// "filled" is the first). Each screen runs at every size of --sizes;
// "ShopDrawingBeneath" is the shop drawn over the screen its backdrop hides,
// the way it was drawn before that was left out; "BattlefieldWithLayers" the
// battle with its overlay and hidden grid drawn as layers of their own. A filter that matches no
// screen, a bad size or a run count below 1 is refused.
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../support/game_environment.h"
#include "../support/options.h"
#include "../support/ratio_reporter.h"
#include "app/frontendscreens.h"
#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towersmanager.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/wave.h"
#include "game/world/world.h"
#include "game/world/worldlist.h"
#include "game_harness.h"
#include "mainmenu/mainmenu.h"
#include "math/convert.h"
#include "math/random.h"
#include "missionselector/selectionmanager.h"
#include "resource/resourcemanager.h"
#include "selection_finder.h"
#include "shop/shop.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"
#include "xml/xml.h"

namespace {

using Harness::cGameHarness;

constexpr Float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 120;
constexpr int kRuns = 3;

struct ScreenSize {
  int width = 1024;
  int height = 768;
};
// The battle's crowd: the units on the field when the battle's frames are
// timed, and the units the towers have killed by then (their explosions and
// remains on the ground).
constexpr std::size_t kBusyUnits = 18;
constexpr Int kKills = 4;
constexpr std::size_t kTowers = 12;

// A wave of the data set: where it is and how many units it brings.
struct Wave {
  Int world = -1;
  Int mission = 0;
  Int index = 0;
  UInt units = 0;
};

// The wave that brings the most units of all the missions of all the worlds
// of the loaded data set (the first of equals), read as the battlefield
// reads its waves: the data set's busiest field, whatever its tuning.
Wave busiestWave() {
  Wave busiest;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* list = resources ? resources->getXML("game/worlds.xml") : nullptr;
  if (!list) return busiest;
  Engine::iXML* worlds = nullptr;
  const Int world_count = listedWorlds(*list, worlds);
  for (Int world = 0; world < world_count; ++world) {
    Engine::iXML* entry = nullptr;
    if (!worlds->getChildAt(static_cast<UInt>(world), entry, nullptr)) continue;
    String file;
    fromString(file, entry->getAttribute(L"path"));
    Engine::cXML* missions = resources->getXML(file);
    if (!missions) continue;
    for (UInt mission = 0; mission < missions->getChildCount(); ++mission) {
      Engine::iXML* element = nullptr;
      Engine::iXML* waves = nullptr;
      if (!missions->getChildAt(mission, element, nullptr) || !element->getChild("waves", waves)) continue;
      for (UInt index = 0; index < waves->getChildCount(); ++index) {
        Engine::iXML* definition = nullptr;
        if (!waves->getChildAt(index, definition, nullptr)) continue;
        cWave wave;
        wave.parse(*definition, file);
        UInt units = 0;
        for (const SpawnEntry& spawn : wave.getDefinitions()) units += spawn.m_count;
        if (units > busiest.units) busiest = {world, static_cast<Int>(mission), static_cast<Int>(index), units};
      }
    }
    missions->release();
  }
  list->release();
  return busiest;
}

class cScreens {
 public:
  explicit cScreens(const ScreenSize& size) : m_game(std::make_unique<cGameHarness>(options(size))) {
    m_game->setFps(60.0f);
  }

  // What the screen shows, when its name does not say all (the battle's
  // wave and crowd); empty otherwise.
  const std::string& label() const { return m_label; }

  // The first thing found wrong on the way; empty while all is well.
  const std::string& problem() const { return m_problem; }
  Bool fail(const std::string& what) {
    if (m_problem.empty()) m_problem = what;
    return false;
  }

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
    return waitFor([] { return running(kModeSplash); }) || fail("the splash did not start");
  }

  // Through the splash (each tap hurries it) and a new player's creation.
  Bool toMenu() {
    m_game->frames(3);
    const Bool menu = waitFor([this] {
      if (running(kModeMainMenu)) return true;
      if (getAppMode() == kModeSplash) m_game->tap(Vector2(500.0f, 300.0f));
      return false;
    });
    if (!menu) return fail("the main menu did not come after the splash");
    m_game->frames(1);
    m_game->type("Bench");
    m_game->frames(1);
    if (!tap("btnok")) return false;
    m_game->frames(30);
    const cMainMenu* screen = getMainMenuScreen();
    if (!screen || screen->isDialogOpen())
      return fail("the player's creation dialog stayed open after its OK was tapped");
    return running(kModeMainMenu) || fail("the main menu left after the player was made");
  }

  Bool toOptions() {
    if (!toMenu() || !tap("btnoptions")) return false;
    return waitFor([] { return running(kModeOptions); }) || fail("the options did not open from the menu");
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
    if (!waitFor([] { return running(kModeSelection); })) return fail("the selection screen did not load");
    m_game->frames(30);
    return true;
  }

  Bool toShop() {
    if (!toSelection(kMissionSelector)) return false;
    auto* screen = dynamic_cast<cSelectionScreen*>(getScreen(kModeSelection));
    guiManager* widgets = screen ? screen->selection().widgets() : nullptr;
    const std::optional<Rect> shop =
        widgets ? Harness::widgetRect(widgets->findById(cSelectionManager::kShop)) : std::nullopt;
    if (!shop) return fail("the mission grid has no shop button");
    m_game->tap(*shop);
    if (!waitFor([] { return running(kModeShop); }))
      return fail("the shop did not open when the mission grid's shop button was tapped");
    m_game->frames(30);
    return true;
  }

  // The data set's busiest wave: the units walk in unhindered until they
  // crowd the field (so a tuning whose towers kill a wave as it comes still
  // gives its crowd), then towers of every type go up along the roads and
  // play on until they have killed some: towers firing, units dying in
  // explosions, remains and fires on the ground, the crowd still there.
  // The build-up runs at speed; the timed frames are of 1/60 s at normal
  // speed, or at the speed-up (several battle steps a frame).
  Bool toBattle(Bool speed_up) {
    if (!toMenu()) return false;
    const Wave wave = busiestWave();
    if (wave.units < kBusyUnits)
      return fail("the data set's busiest wave brings " + std::to_string(wave.units) + " units, not " +
                  std::to_string(kBusyUnits));
    g_game_state->m_world = wave.world;
    g_game_state->m_mission = wave.mission;
    randomSeed(20261214);
    switchMode(kModeBattlefield, true);
    if (!waitFor([] { return running(kModeBattlefield); })) return fail("the battle did not load");
    cGame* battle = cGame::instance();
    if (!battle) return fail("the battlefield has no battle");
    const std::string which = "wave " + std::to_string(wave.index + 1) + " of world " + std::to_string(wave.world + 1) +
                              "'s mission " + std::to_string(wave.mission + 1);
    // Enough lives that leaking units never end the battle.
    g_game_state->m_lives = 100000;
    battle->startWave(wave.index);
    battle->setSpeedUpChecked(true);
    m_game->setFrameTime(0.05f);
    const auto units = [battle] { return battle->getEnemies()->getEnemies().size(); };
    std::size_t most = 0;
    if (!play(*battle, [&units, &most] { return (most = std::max(most, units())) >= kBusyUnits; }))
      return fail(which + " brought at most " + std::to_string(most) + " units at once, not " +
                  std::to_string(kBusyUnits));
    buildTowers(*battle);
    const Int killed = g_game_state->m_enemies_killed;
    const Bool fought = play(*battle, [&] { return g_game_state->m_enemies_killed - killed >= kKills; });
    m_game->setFrameTime(kFrame);
    battle->setSpeedUpChecked(speed_up);
    battle->setSpeedUp(speed_up);
    if (!fought)
      return fail("the towers killed " + std::to_string(g_game_state->m_enemies_killed - killed) + " units of " +
                  which + ", not " + std::to_string(kKills));
    if (units() < kBusyUnits)
      return fail("the towers thinned " + which + " to " + std::to_string(units()) + " units before its frames, not " +
                  std::to_string(kBusyUnits));
    m_label = which + ", " + std::to_string(units()) + " units, " + std::to_string(g_game_state->m_enemies_killed) +
              " killed";
    return true;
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
  // A window of the size, as the player's settings ask for it.
  static cGameHarness::Options options(const ScreenSize& size) {
    cGameHarness::Options options;
    options.files.emplace_back("sys/settings.xml", "<main><graphics width=\"" + std::to_string(size.width) +
                                                       "\" height=\"" + std::to_string(size.height) +
                                                       "\" fullscreen=\"0\"/></main>");
    return options;
  }

  Bool tap(const std::string& query) {
    const std::optional<Rect> at = m_game->find(query);
    if (!at) return fail("nothing on the screen is \"" + query + "\"");
    m_game->tap(*at);
    return true;
  }

  // Plays the battle sped up until `done`; the player answers the hints that
  // pause it and plays on.
  Bool play(cGame& battle, const std::function<Bool()>& done) {
    return waitFor(
        [this, &battle, &done] {
          if (g_tool_tip && g_tool_tip->isShowing()) m_game->tap(Vector2(512.0f, 100.0f));
          if (g_game_state->m_paused) battle.setPaused(false);
          battle.setSpeedUp(true);
          return done();
        },
        1500);
  }

  // Towers of the four types on the cells that see most of the roads,
  // paid by the bench.
  void buildTowers(cGame& battle) {
    g_game_state->m_money = 1000000;
    cTowersManager* towers = battle.getTowers();
    Int type = 0;
    for (const Vector2& cell : roadsideCells(*battle.getWorld())) {
      if (static_cast<std::size_t>(towers->getTowerCount()) >= kTowers) break;
      towers->startDrag(type++ % 4, kDragNewTower);
      towers->build(true, cell, 0.0f);
      towers->build(false, cell, 0.0f);
    }
    g_game_state->m_money = 0;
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
  std::string m_label;
  std::string m_problem;
};

// What is wrong with the screen a run claims to time; empty when nothing.
using State = std::function<std::string()>;

std::string notRunning(Int mode, const std::string& name) {
  if (getAppMode() != mode)
    return name + " is not the current screen (the mode is " + std::to_string(getAppMode()) + ")";
  if (getAppState() != kStateRunning)
    return name + " is not running (the application's state is " + std::to_string(getAppState()) + ")";
  if (getModalDialog()) return "a modal dialog is open over " + name;
  return "";
}

std::string firstOf(const std::string& wrong, const std::string& then) { return wrong.empty() ? then : wrong; }

// The menu without a dialog over it (the player's creation closed).
std::string menuAlone(const std::string& over) {
  const cMainMenu* menu = getMainMenuScreen();
  if (!menu) return "there is no main menu";
  return menu->isDialogOpen() ? "a dialog of the menu (the player's creation?) is open " + over : "";
}

std::string selection(Int sub_screen) {
  const std::string name = sub_screen == cSelectionManager::kWorlds ? "the world strip" : "the mission grid";
  const std::string wrong = notRunning(kModeSelection, name);
  auto* screen = dynamic_cast<cSelectionScreen*>(getScreen(kModeSelection));
  if (!wrong.empty()) return wrong;
  return screen && screen->selection().getSubScreen() == sub_screen ? "" : name + " is not shown";
}

// The shop over the mission grid, which its opaque backdrop hides (the mode
// machine draws the grid all the same for ShopDrawingBeneath).
std::string shopOverTheGrid() {
  const std::string wrong = notRunning(kModeShop, "the shop");
  const cShop* shop = Harness::shopScreen();
  if (!wrong.empty()) return wrong;
  if (!shop || !shop->isVisible()) return "the shop is not shown";
  if (shop->m_return_mode != kModeSelection) return "the shop is not over the mission grid";
  if (!getScreen(kModeShop)->hidesBelow()) return "the shop's backdrop does not hide the grid";
  if (shop->freeStars()) return "the free stars are open over the shop";
  return "";
}

std::string battle(Bool speed_up) {
  const std::string wrong = notRunning(kModeBattlefield, "the battle");
  const cGame* game = cGame::instance();
  if (!wrong.empty()) return wrong;
  if (!game || game->getPhase() != kPhasePlaying) return "the battle is not being played";
  if (g_game_state->m_paused) return "the battle is paused";
  if (g_tool_tip && g_tool_tip->isShowing()) return "a hint holds the battle";
  if (g_game_state->m_speed_up != speed_up) return speed_up ? "the battle is not sped up" : "the battle is sped up";
  if (game->getEnemies()->getEnemies().empty()) return "no unit is left on the field";
  return "";
}

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One run's figures of a screen; the summary takes each figure's median.
struct Figures {
  double frame_ms = 0.0;
  double worst_fps = 0.0;
  double free_fps = 0.0;
  double shaded = 0.0;
  double written = 0.0;
};

std::map<std::string, std::vector<Figures>> g_results;

// Times `frame` once per iteration (wall clock) and sets the counters.
// The CPU times tell a crowded machine from a slow frame: the rasteriser's
// threads work while the main thread waits in glFinish, so on two free
// cores a frame would take about main + (process - main) / 2.
Figures timeFrames(benchmark::State& state, const std::function<void()>& frame) {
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
  Figures figures;
  const double frames = static_cast<double>(state.iterations());
  if (frames <= 0.0) return figures;
  const double process = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_start) / frames;
  const double main_thread = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main_start) / frames;
  figures.frame_ms = total / frames * 1000.0;
  if (total > 0.0) state.counters["fps"] = frames / total;
  if (worst > 0.0) figures.worst_fps = state.counters["worst_fps"] = 1.0 / worst;
  state.counters["cpu_ms"] = process * 1000.0;
  state.counters["main_ms"] = main_thread * 1000.0;
  const double free_frame = main_thread + (process - main_thread) / 2.0;
  if (free_frame > 0.0) figures.free_fps = state.counters["free_fps"] = 1.0 / free_frame;
  return figures;
}

using Reach = std::function<Bool(cScreens&)>;

// The runs that failed, each with what was wrong.
std::vector<std::string> g_failures;

// A run that did not time its screen: it goes through its frames untimed,
// since Google Benchmark's statistics want every run of a screen to count
// the same frames, and the program fails at the end.
void failRun(benchmark::State& state, const std::string& name, const std::string& what, Bool frames_left = true) {
  const std::string line = name + ": " + what;
  std::fprintf(stderr, "bench_screens: %s\n", line.c_str());
  g_failures.push_back(line);
  state.SetLabel("FAILED, " + what);
  if (frames_left)
    for (auto _ : state) state.SetIterationTime(0.0);
}

void timeScreen(benchmark::State& state, const std::string& name, const ScreenSize& size, const Reach& reach,
                const State& wrong) {
  cScreens screens(size);
  if (!reach(screens)) {
    failRun(state, name, "not reached: " + screens.problem());
    return;
  }
  if (const std::string what = wrong(); !what.empty()) {
    failRun(state, name, "not reached: " + what);
    return;
  }
  // The frames that reached the screen are not this screen's.
  glFinish();
  Figures figures = timeFrames(state, [&screens] { screens.frame(); });
  std::tie(figures.shaded, figures.written) = screens.layers();
  if (const std::string what = wrong(); !what.empty()) {
    failRun(state, name, "left during its frames: " + what, false);
    return;
  }
  if (!screens.label().empty()) state.SetLabel(screens.label());
  state.counters["shaded"] = figures.shaded;
  state.counters["written"] = figures.written;
  g_results[name].push_back(figures);
}

// The same window cleared and presented, nothing drawn.
void bareFrame(benchmark::State& state, const std::string& name, const ScreenSize& size) {
  cScreens screens(size);
  if (!screens.toSplash()) {
    failRun(state, name, "not reached: " + screens.problem());
    return;
  }
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  g_results[name].push_back(timeFrames(state, [window] {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
  }));
}

// The shop as it was drawn before it left out what its backdrop hides.
Bool shopOverEverything(cScreens& screens) {
  setSkipHiddenScreens(false);
  return screens.toShop();
}

// The battle as it was drawn before the overlay darkened the world's colours
// and the hidden grid's marks were painted into the background.
Bool battleWithItsLayers(cScreens& screens) {
  cGame::setFillSavings(false);
  return screens.toBattle(false);
}

struct Screen {
  const char* name;
  Reach reach;
  State wrong;
};

const std::vector<Screen>& screenList() {
  static const std::vector<Screen> list = {
      {"Splash", [](cScreens& s) { return s.toSplash(); }, [] { return notRunning(kModeSplash, "the splash"); }},
      {"MainMenu", [](cScreens& s) { return s.toMenu(); },
       [] { return firstOf(notRunning(kModeMainMenu, "the menu"), menuAlone("over the menu")); }},
      {"Options", [](cScreens& s) { return s.toOptions(); },
       [] { return firstOf(notRunning(kModeOptions, "the options"), menuAlone("under the options")); }},
      {"WorldSelection", [](cScreens& s) { return s.toSelection(kWorldSelector); },
       [] { return selection(cSelectionManager::kWorlds); }},
      {"MissionSelection", [](cScreens& s) { return s.toSelection(kMissionSelector); },
       [] { return selection(cSelectionManager::kMissions); }},
      {"Shop", [](cScreens& s) { return s.toShop(); }, &shopOverTheGrid},
      {"ShopDrawingBeneath", &shopOverEverything, &shopOverTheGrid},
      {"Battlefield", [](cScreens& s) { return s.toBattle(false); }, [] { return battle(false); }},
      {"BattlefieldSpeedUp", [](cScreens& s) { return s.toBattle(true); }, [] { return battle(true); }},
      {"BattlefieldWithLayers", &battleWithItsLayers, [] { return battle(false); }},
  };
  return list;
}

std::string sizeName(const ScreenSize& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

void registerScreens(const std::vector<ScreenSize>& sizes, int runs) {
  const auto tune = [runs](benchmark::internal::Benchmark* b) {
    b->Iterations(kFrames)->Repetitions(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  for (const ScreenSize& size : sizes) {
    const std::string bare = "BareFrame/" + sizeName(size);
    tune(benchmark::RegisterBenchmark(bare.c_str(), [bare, size](benchmark::State& state) {
      bareFrame(state, bare, size);
    }));
    for (const Screen& screen : screenList()) {
      const std::string name = std::string(screen.name) + "/" + sizeName(size);
      tune(benchmark::RegisterBenchmark(name.c_str(), [name, size, screen](benchmark::State& state) {
        timeScreen(state, name, size, screen.reach, screen.wrong);
        setSkipHiddenScreens(true);
        cGame::setFillSavings(true);
      }));
    }
  }
}

double median(const std::vector<Figures>& runs, double Figures::*figure) {
  std::vector<double> values;
  for (const Figures& run : runs) values.push_back(run.*figure);
  std::sort(values.begin(), values.end());
  if (values.empty()) return 0.0;
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// A screen's frame time over the same screen's drawn the way it was before,
// by the wall clock and, steadier on a busy machine, by the frame time two
// free cores would give by the CPU times.
void printRatio(const std::string& now_name, const std::string& before_name, const ScreenSize& size,
                const char* what) {
  const auto now = g_results.find(now_name + "/" + sizeName(size));
  const auto then = g_results.find(before_name + "/" + sizeName(size));
  if (now == g_results.end() || then == g_results.end()) return;
  const double before = median(then->second, &Figures::frame_ms);
  const double free_now = median(now->second, &Figures::free_fps);
  if (before > 0.0 && free_now > 0.0)
    std::printf("%-31s %9.2f (%s; %.2f on two free cores)\n", (now_name + " ratio/" + sizeName(size)).c_str(),
                median(now->second, &Figures::frame_ms) / before, what,
                median(then->second, &Figures::free_fps) / free_now);
}

void printSummary(const std::vector<ScreenSize>& sizes, int runs) {
  std::printf("\nThe median of %d runs; the fps floor is 20; filled: the fragments the rasteriser shaded in\n"
              "one frame, in screens' worth of pixels (written: those that reached the frame):\n",
              runs);
  std::printf("%-31s %9s %8s %8s %9s %7s %8s\n", "screen", "frame ms", "fps", "slowest", "two cores", "filled",
              "written");
  for (const ScreenSize& size : sizes) {
    std::vector<std::string> names = {"BareFrame/" + sizeName(size)};
    for (const Screen& screen : screenList()) names.push_back(std::string(screen.name) + "/" + sizeName(size));
    for (const std::string& name : names) {
      const auto found = g_results.find(name);
      if (found == g_results.end()) continue;
      const double frame_ms = median(found->second, &Figures::frame_ms);
      std::printf("%-31s %9.2f %8.1f %8.1f %9.1f %7.2f %8.2f\n", name.c_str(), frame_ms,
                  frame_ms > 0.0 ? 1000.0 / frame_ms : 0.0, median(found->second, &Figures::worst_fps),
                  median(found->second, &Figures::free_fps), median(found->second, &Figures::shaded),
                  median(found->second, &Figures::written));
    }
    printRatio("Shop", "ShopDrawingBeneath", size, "the shop's frame time / the same drawing what it hides");
    printRatio("Battlefield", "BattlefieldWithLayers", size, "the battle's frame time / the same with its layers");
  }
}

// "WxH[,WxH...]", each side 320 to 4096.
std::optional<std::vector<ScreenSize>> parseSizes(const std::string& text) {
  std::vector<ScreenSize> sizes;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    const std::string item = text.substr(begin, end - begin);
    const std::size_t x = item.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::optional<int> w = BenchSupport::wholeNumber(item.substr(0, x)),
                             h = BenchSupport::wholeNumber(item.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 320 || *w > 4096 || *h > 4096) return std::nullopt;
    sizes.push_back({*w, *h});
    begin = end + 1;
  }
  return sizes;
}

}  // namespace

// Own options: --sizes=WxH[,WxH...] (default 1024x768); Google Benchmark's
// --benchmark_repetitions sets the runs of each screen (default 3).
int main(int argc, char** argv) {
  std::vector<ScreenSize> sizes = {ScreenSize()};
  int runs = kRuns;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string sizes_flag = "--sizes=", runs_flag = "--benchmark_repetitions=";
    if (arg.rfind(sizes_flag, 0) == 0) {
      const auto parsed = parseSizes(arg.substr(sizes_flag.size()));
      if (!parsed) {
        std::fprintf(stderr, "bench_screens: %s: sizes are WxH, separated by commas, each side 320 to 4096\n",
                     arg.c_str());
        return 2;
      }
      sizes = *parsed;
      continue;
    }
    if (arg.rfind(runs_flag, 0) == 0) {
      const std::optional<int> parsed = BenchSupport::wholeNumber(arg.substr(runs_flag.size()));
      if (!parsed || *parsed < 1) {
        std::fprintf(stderr, "bench_screens: %s: the runs of each screen are a whole number, at least 1\n",
                     arg.c_str());
        return 2;
      }
      runs = *parsed;
    }
    args.push_back(argv[i]);
  }
  BenchSupport::prepareGameEnvironment("screens");
  registerScreens(sizes, runs);
  std::printf("video driver %s, LP_NUM_THREADS=%s, %d frames of 1/60 s per run, %d runs\n",
              std::getenv("SDL_VIDEODRIVER"), std::getenv("LP_NUM_THREADS"), kFrames, runs);
  Bench::cRatioReporter reporter;
  int count = static_cast<int>(args.size());
  if (Bench::runBenchmarks(count, args.data(), reporter) == 0) {
    std::fprintf(stderr, "bench_screens: no screen matches the filter\n");
    return 2;
  }
  if (!g_failures.empty()) {
    std::fprintf(stderr, "\nbench_screens: %zu runs did not time the screen they name, so no figures:\n",
                 g_failures.size());
    for (const std::string& line : g_failures) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
  }
  printSummary(sizes, runs);
  return 0;
}
