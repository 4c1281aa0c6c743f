/*
 * Tests drive cView through showing, hiding, fades, reparenting, loading and destruction, and
 * check its place in the active list's live set, the fade set and the scavenger. The Views fixture
 * hands out parentless CountingViews and deletes them in TearDown; views made under them are not
 * recorded there. Fade tests advance a FakeClock and update a cTimer before each updateFade, so
 * each fade step lasts as long as the timer's frame.
 */
#include <gtest/gtest.h>

#include "core/registries.h"
#include "core/timer.h"
#include "fake_clock.h"
#include "scavenger.h"
#include "ui/view.h"
#include "xml/xml.h"

#include <cstring>

namespace {

using Engine::cView;

// Counts transparency notices, then forwards each one so the base class still handles it.
class CountingView : public cView {
 public:
  explicit CountingView(cView* parent) : cView(parent) {}
  void onTransparencyChanged() override {
    ++m_transparency_calls;
    cView::onTransparencyChanged();
  }
  int m_transparency_calls = 0;
};

class Views : public ::testing::Test {
 protected:
  // Roots are deleted while the scavenger is marked as freeing; then whatever a test discarded is
  // freed too.
  void TearDown() override {
    cScavenger::setNowFreeing(true);
    for (cView* root : m_roots) delete root;
    cScavenger::setNowFreeing(false);
    cScavenger::freeDiscarded();
  }
  // Only views made here, or pushed by a test, are deleted in TearDown.
  CountingView* root() {
    auto* view = new CountingView(nullptr);
    m_roots.push_back(view);
    return view;
  }
  std::vector<cView*> m_roots;
};

TEST_F(Views, ShowingAndHidingARootCarriesItsEnabledChild) {
  CountingView* parent = root();
  parent->enable();
  auto* child = new CountingView(parent);
  child->enable();
  child->show();
  // Shown, but its parent is not shown yet, so it stays out of the live set.
  EXPECT_FALSE(Engine::activeList().m_live.count(child));
  parent->show();
  EXPECT_TRUE(Engine::activeList().m_live.count(parent));
  EXPECT_TRUE(Engine::activeList().m_live.count(child));
  // Hiding the parent takes the child out with it, and leaves the child neither visible nor
  // enabled.
  parent->hideNow();
  EXPECT_FALSE(Engine::activeList().m_live.count(parent));
  EXPECT_FALSE(Engine::activeList().m_live.count(child));
  EXPECT_FALSE(child->isVisible());
  EXPECT_FALSE(child->isEnabled());
}

TEST_F(Views, FadeInOvershootsAndFadeOutEndsAtExactlyZero) {
  FakeClock clock;
  // Limiter sleeps add no time, so each frame lasts exactly the 100 ms added below.
  clock.m_sleep_advances = false;
  Engine::cTimer timer;
  // With the default minimum of 15 fps a 100 ms frame would be cut to 1/15 s.
  timer.setMinFps(1.0f);
  CountingView* view = root();
  view->enable();
  view->fadeIn();
  int ticks = 0;
  while (view->getFadeMode() != 0 && ticks < 10) {
    clock.m_now += 100;
    timer.update();
    view->updateFade();
    ++ticks;
  }
  EXPECT_EQ(ticks, 4);
  // The fade stops only after the step that passes 1: four steps of 0.33 each (0.1 s at a speed of
  // 3.3) give 1.32.
  EXPECT_NEAR(view->getTransparency(), 1.32f, 1e-5f);

  view->fadeOut();
  // Fading out leaves the live set at once, before the fade has run.
  EXPECT_FALSE(Engine::activeList().m_live.count(view));
  while (view->getFadeMode() != 0) {
    clock.m_now += 100;
    timer.update();
    view->updateFade();
  }
  EXPECT_EQ(view->getTransparency(), 0.0f);
  EXPECT_FALSE(view->isVisible());
}

TEST_F(Views, ChildThatIsNotFadingIsLeftAsItIs) {
  CountingView* parent = root();
  auto* child = new CountingView(parent);
  // No fade was started, so updating sends no notice.
  child->updateFade();
  EXPECT_EQ(child->m_transparency_calls, 0);
}

// Only a root's transparency is drawn: a child's fade would never end, and
// while any view fades the tick updates no view at all.
TEST_F(Views, AChildsFadeEndsAtOnce) {
  CountingView* parent = root();
  parent->enable();
  parent->show();
  auto* child = new CountingView(parent);
  child->enable();
  child->show();
  child->fadeOut();
  ASSERT_TRUE(Engine::fadeSet().count(child));
  child->updateFade();
  EXPECT_EQ(child->getFadeMode(), 0);
  EXPECT_FALSE(child->isVisible());
  EXPECT_TRUE(parent->isVisible());
  Engine::fadeSet().erase(child);

  auto* leaving = new CountingView(parent);
  // The same for a child leaving: its fade ends at once and it is discarded.
  leaving->fadeOutAndDiscard();
  leaving->updateFade();
  EXPECT_EQ(leaving->getFadeMode(), 0);
  EXPECT_TRUE(cScavenger::isDiscarded(leaving));
  Engine::fadeSet().erase(leaving);
  cScavenger::freeDiscarded();

  auto* arriving = new CountingView(parent);
  arriving->fadeIn();
  arriving->updateFade();
  EXPECT_EQ(arriving->getFadeMode(), 0);
  EXPECT_TRUE(arriving->isVisible());
  Engine::fadeSet().erase(arriving);
}

TEST_F(Views, HideNowAtZeroSkipsTheTransparencyNotice) {
  CountingView* view = root();
  // The view starts at transparency 0, so hiding changes nothing and sends no notice; showing
  // sends one.
  view->hideNow();
  EXPECT_EQ(view->m_transparency_calls, 0);
  view->show();
  EXPECT_EQ(view->m_transparency_calls, 1);
}

TEST_F(Views, DetachingFromAHiddenParentCountsAsShownAncestors) {
  CountingView* parent = root();
  auto* child = new CountingView(parent);
  // Its parent was never shown, so the child is not visible.
  child->show();
  EXPECT_FALSE(child->isVisible());
  child->setParent(nullptr);
  // Now a root, so the fixture must delete it.
  m_roots.push_back(child);
  EXPECT_TRUE(child->isVisible());
}

TEST_F(Views, DestroyingARootDestroysItsSubtree) {
  static int alive = 0;
  struct Counted : cView {
    explicit Counted(cView* parent) : cView(parent) { ++alive; }
    ~Counted() override { --alive; }
  };
  auto* top = new Counted(nullptr);
  // A grandchild of top, made inside a child; three views in all.
  new Counted(new Counted(top));
  EXPECT_EQ(alive, 3);
  cScavenger::discard(top);
  cScavenger::freeDiscarded();
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(cView::isValid(nullptr));
}

}  // namespace

namespace {

// Only '1' sets a flag ('true' does not); a missing or unreadable speed keeps 3.3; and a view
// loaded visible starts fully opaque.
TEST_F(Views, LoadReadsOnlyZeroOrOneForItsFlags) {
  const struct {
    const char* xml;
    Bool visible, enabled, always;
    Float speed;
  } cases[] = {
      {"<v/>", false, false, false, 3.3f},
      {"<v Visible='1' Enable='1' TranparencySpeed='2.5'/>", true, true, false, 2.5f},
      {"<v Visible='true' Enable='1' AbsoluteEnable='1'/>", false, true, true, 3.3f},
      {"<v TranparencySpeed='fast'/>", false, false, false, 3.3f},
  };
  for (const auto& c : cases) {
    Engine::cXML element(c.xml, std::strlen(c.xml));
    CountingView* view = root();
    view->load(&element);
    EXPECT_EQ(view->isVisible(), c.visible) << c.xml;
    EXPECT_EQ(view->isEnabled(), c.enabled) << c.xml;
    EXPECT_EQ(view->isAlwaysEnabled(), c.always) << c.xml;
    EXPECT_FLOAT_EQ(view->getTransparencySpeed(), c.speed) << c.xml;
    EXPECT_EQ(view->getTransparency(), c.visible ? 1.0f : 0.0f) << c.xml;
  }
}

}  // namespace
