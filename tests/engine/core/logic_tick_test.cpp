/*
 * Drives cLogic::tick under a fake clock and checks the order of its steps. The order is
 * always-updates, then view updates, then the render callback, then the update callback. A pause
 * skips the views, and suspension skips all of these yet still frees discarded views. Views,
 * callbacks and the frame calls write into g_log. The fixture owns the clock, timer and logic and
 * deletes the test's views at tear-down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/logic.h"
#include "core/registries.h"
#include "core/timer.h"
#include "fake_clock.h"
#include "null_graphics.h"
#include "scavenger.h"
#include "ui/view.h"

namespace {

std::vector<std::string> g_log;

class LoggingView : public Engine::cView {
 public:
  explicit LoggingView(std::string name) : cView(nullptr), m_name(std::move(name)) {}
  void update() override { g_log.push_back(m_name + ".update"); }
  void updateAlways() override { g_log.push_back(m_name + ".always"); }
  std::string m_name;
};

class Tick : public ::testing::Test {
 protected:
  // Both callbacks write into the log, so each test sees where the views' calls fall relative to
  // render and update.
  void SetUp() override {
    g_log.clear();
    m_logic.setRenderCallback([] { g_log.push_back("render"); });
    m_logic.setUpdateCallback([](Float) { g_log.push_back("update"); });
  }
  void TearDown() override {
    // The views are deleted with cScavenger's freeing flag raised, and the flag is lowered
    // afterwards, so no test leaves it set.
    cScavenger::setNowFreeing(true);
    for (LoggingView* view : m_views) delete view;
    cScavenger::setNowFreeing(false);
  }
  // Enabling and then showing a view makes the tick walk it as an active view.
  LoggingView* makeActive(const std::string& name) {
    auto* view = new LoggingView(name);
    m_views.push_back(view);
    view->enable();
    view->show();
    return view;
  }
  void tick() {
    // Every tick advances the fake clock by 16 ms before ticking, so a frame's worth of time
    // passes.
    m_clock.m_now += 16;
    m_logic.tick();
  }

  FakeClock m_clock;
  Engine::cTimer m_timer;
  Engine::cLogic m_logic;
  std::vector<LoggingView*> m_views;
};

TEST_F(Tick, RunningPausedAndSuspendedStepOrder) {
  LoggingView* view = makeActive("v");
  view->setAlwaysEnabled();
  tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"v.always", "v.update", "render", "update"}));

  g_log.clear();
  m_logic.setPaused(true);
  tick();
  // While paused, the views are skipped but both callbacks still run.
  EXPECT_EQ(g_log, (std::vector<std::string>{"render", "update"}));

  g_log.clear();
  m_logic.setPaused(false);
  m_logic.setSuspended(true);
  tick();
  EXPECT_TRUE(g_log.empty());
}

TEST_F(Tick, PauseCallbackRunsEvenWhenTheStateDoesNotChange) {
  static std::vector<Bool> calls;
  calls.clear();
  m_logic.setPauseCallback([](Bool paused) { calls.push_back(paused); });
  m_logic.setPaused(false);
  m_logic.setPaused(true);
  m_logic.setPaused(true);
  // The callback runs on every setPaused, including the repeated true.
  EXPECT_EQ(calls, (std::vector<Bool>{false, true, true}));
  EXPECT_TRUE(m_logic.isPaused());
}

// Registers and unregisters views while the active list is walked.
class ChangingView : public LoggingView {
 public:
  using LoggingView::LoggingView;
  void update() override {
    LoggingView::update();
    for (auto* view : m_register) Engine::registerActiveView(view);
    for (auto* view : m_unregister) Engine::unregisterActiveView(view);
  }
  std::vector<Engine::cView*> m_register, m_unregister;
};

// Views registered or unregistered inside update take effect only after the walk. Flicker is
// registered and then unregistered in the same update, so it ends up absent.
TEST_F(Tick, ViewsChangedDuringTheWalkTakeEffectAfterIt) {
  auto* changer = new ChangingView("changer");
  m_views.push_back(changer);
  changer->enable();
  changer->show();
  LoggingView* newcomer = new LoggingView("newcomer");
  m_views.push_back(newcomer);
  LoggingView* leaver = makeActive("leaver");
  LoggingView* flicker = new LoggingView("flicker");
  m_views.push_back(flicker);
  changer->m_register = {newcomer, flicker};
  changer->m_unregister = {leaver, flicker};

  tick();
  auto count = [](const std::string& entry) { return std::count(g_log.begin(), g_log.end(), entry); };
  EXPECT_EQ(count("newcomer.update"), 0);
  EXPECT_EQ(count("flicker.update"), 0);
  // The leaver may come before or after the changer in address order: when
  // after, it is skipped in this very tick.
  const auto& live = Engine::activeList().m_live;
  EXPECT_TRUE(live.count(newcomer));
  EXPECT_FALSE(live.count(flicker));
  EXPECT_FALSE(live.count(leaver));
  changer->m_register.clear();
  changer->m_unregister.clear();
  g_log.clear();
  tick();
  // On the next tick the newcomer is walked once and the leaver not at all.
  EXPECT_EQ(count("newcomer.update"), 1);
  EXPECT_EQ(count("leaver.update"), 0);
}

// While a view fades in, neither the always-updates nor the updates run, but the callbacks do, and
// a timer due after 0 s fires once and is removed.
TEST_F(Tick, AFadingViewHoldsBackBothListsButNotTimers) {
  LoggingView* view = makeActive("v");
  view->setAlwaysEnabled();
  auto* fading = new LoggingView("f");
  m_views.push_back(fading);
  fading->fadeIn();
  static int fired = 0;
  fired = 0;
  new Engine::cTimerEntry(0.0f, [](void*) { ++fired; }, nullptr);
  tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"render", "update"}));
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(Engine::cTimerEntry::entries().empty());
}

// At scale 0, ten ticks of 16 ms each still leave a 0.01 s timer unfired. Back at scale 1 it has
// fired once within two ticks and has left the entries.
TEST_F(Tick, TimersNeverFireAtTimeScaleZero) {
  static int fired = 0;
  fired = 0;
  auto* entry = new Engine::cTimerEntry(0.01f, [](void*) { ++fired; }, nullptr);
  m_timer.setTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(fired, 0);
  m_timer.setTimeScale(1.0f);
  tick();
  tick();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Engine::cTimerEntry::entries().count(entry));
}

TEST_F(Tick, DiscardedViewsAreDeletedAtTheEndOfTheTick) {
  static int deleted = 0;
  deleted = 0;
  struct Counted : Engine::cView {
    Counted() : cView(nullptr) {}
    ~Counted() override { ++deleted; }
  };
  auto* root = new Counted();
  auto* child = new Counted();
  child->setParent(root);
  // Discarding the root twice still deletes it once. Its child goes with it, so deleted reaches 2.
  cScavenger::discard(root);
  cScavenger::discard(root);
  m_logic.setSuspended(true);
  tick();  // a suspended tick still frees
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(cScavenger::isNowFreeing());
  EXPECT_FALSE(cScavenger::isDiscarded(root));
}

// Records the frame calls in the same log as the callbacks.
class FrameLog : public TestSupport::NullGraphics {
 public:
  void beginFrame() override { g_log.push_back("begin"); }
  void endFrame() override { g_log.push_back("end"); }
  void present() override { g_log.push_back("present"); }
};

TEST_F(Tick, EnginesOwnFirstFrameIsShownInTheTickThatDrewIt) {
  FrameLog graphics;
  m_logic.setRenderCallback(nullptr);
  m_logic.setUpdateCallback(nullptr);
  // With both callbacks cleared, the first tick begins, ends and presents its frame at once.
  tick();
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin", "end", "present"}));
  // Later frames wait for the frame due and show at the next begin.
  g_log.clear();
  for (Int i = 0; i < 10; ++i) tick();
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "begin");
  // Over the next ten 16 ms ticks the log starts with begin and holds no present.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "present"), 0);
}

}  // namespace
