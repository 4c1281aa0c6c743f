// The widget manager's pointer protocol: capture, hover, drag, press and
// release, disabled shields, invisible widgets, clipping, and the list's
// ownership operations.
#include "system/gui/guimanager.h"

#include <functional>
#include <string>
#include <vector>

#include "system/gui/guibutton.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

// Counts what the manager asks of it; hit inside its rectangle.
class cProbe : public guiObject {
 public:
  // Each probe starts unhovered with zeroed counters; its area is relative to the origin that
  // hitTest subtracts.
  cProbe(Int id, const Rect& area) : guiObject(id), m_area(area) {}
  // Counts through a pointer so a test can still read the count after the probe has been freed.
  ~cProbe() override { ++*m_deleted; }
  void draw() override { ++m_draws; }
  void update(Float) override { ++m_updates; }
  Bool hitTest(const Vector2& p) override { return m_area.contains(p - m_origin); }
  void setHover(Bool hover) override { m_hover = hover; }
  void drag(const Vector2&) override { ++m_drags; }
  void setPosition(const Vector2&) override {}

  Rect m_area;
  Int m_draws = 0;
  Int m_updates = 0;
  Int m_drags = 0;
  // Points at the probe's own counter unless a test redirects it to a shared one that outlives the
  // probe.
  Int* m_deleted = &m_own_deleted;
  Int m_own_deleted = 0;
};

// Named after the class under test so the tests report as guiManager; the widget manager itself is
// reached as ::guiManager.
class guiManager : public WidgetFixture {
 protected:
  // A (id 1) at x 0..100, B (id 2) at 50..150 over it, C (id 3) at 200..300;
  // all y 0..50.
  void SetUp() override {
    // The system must be started before buttons can be built from XML.
    WidgetFixture::SetUp();
    start();
    const char* tags[] = {"a", "b", "c"};
    const Float xs[] = {0, 50, 200};
    for (Int i = 0; i < 3; ++i) {
      // Ids are index + 1, and the default 100 x 50 size gives the rectangles above; B is added
      // after A, so it is the one on top where they overlap.
      m_buttons[i] = new guiButton(i + 1, xml(button(tags[i], xs[i], 0)));
      // The manager owns the buttons from here; m_buttons only keeps raw pointers for the checks.
      m_manager.add(m_buttons[i]);
    }
  }

  // The names of the hovered buttons, in order.
  std::string hovered() const {
    std::string out;
    // Builds the letters in A, B, C order, so B alone hovered gives "B" and nothing hovered gives
    // "".
    for (Int i = 0; i < 3; ++i)
      if (m_buttons[i]->isHover()) out += static_cast<char>('A' + i);
    return out;
  }

  ::guiManager m_manager;
  guiButton* m_buttons[3] = {};
};

// One frame of a scenario: an action, then the id update must return (0 for no click) and the
// expected hovered() string.
struct Step {
  // kHideC makes widget 3 invisible instead of moving the pointer.
  enum Action { kDown, kMove, kUp, kHideC };
  Action action;
  Float x;
  Int clicked;
  const char* hovered;
};

struct Scenario {
  const char* name;
  // Runs after the reset to disable, hide or clip; null means no extra setup.
  std::function<void(::guiManager&)> setup;
  std::vector<Step> steps;
};

TEST_F(guiManager, FollowsThePointerProtocol) {
  const std::vector<Scenario> scenarios = {
      {"the widget drawn on top takes an overlapping press and its click",
       nullptr,
       {{Step::kDown, 75, 0, "B"}, {Step::kUp, 75, 2, ""}}},
      {"a press dragged off and back clicks nothing elsewhere and never hovers another widget",
       nullptr,
       {{Step::kDown, 25, 0, "A"},
        {Step::kMove, 125, 0, ""},
        {Step::kMove, 250, 0, ""},
        {Step::kMove, 25, 0, "A"},
        {Step::kMove, 250, 0, ""},
        {Step::kUp, 250, 0, ""}}},
      {"a press and release inside clicks on the release frame",
       nullptr,
       {{Step::kDown, 250, 0, "C"}, {Step::kMove, 260, 0, "C"}, {Step::kUp, 260, 3, ""}}},
      {"a disabled widget shields the one under it",
       [](::guiManager& m) { m.setEnabled(2, false); },
       {{Step::kDown, 75, 0, ""}, {Step::kUp, 75, 0, ""}}},
      {"an invisible widget shields nothing",
       [](::guiManager& m) { m.setVisible(2, false); },
       {{Step::kDown, 75, 0, "A"}, {Step::kUp, 75, 1, ""}}},
      {"outside the clip rectangle no hover changes and nothing is clicked",
       [](::guiManager& m) {
         const Rect clip(0, 0, 60, 50);
         m.setClipRect(&clip);
       },
       {{Step::kDown, 25, 0, "A"}, {Step::kMove, 75, 0, "A"}, {Step::kUp, 75, 0, ""}}},
      {"hiding the captured widget drops the capture and the release clicks nothing",
       nullptr,
       {{Step::kDown, 250, 0, "C"}, {Step::kHideC, 250, 0, ""}, {Step::kUp, 250, 0, ""}}},
  };
  // All scenarios share m_manager, so each starts from a reset manager with no clip and every
  // widget enabled and visible; otherwise one scenario's setup would leak into the next.
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    m_manager.reset();
    m_manager.setClipRect(nullptr);
    for (Int id = 1; id <= 3; ++id) {
      m_manager.setEnabled(id, true);
      m_manager.setVisible(id, true);
    }
    if (s.setup) s.setup(m_manager);
    Int step = 0;
    for (const Step& st : s.steps) {
      SCOPED_TRACE(step++);
      switch (st.action) {
        case Step::kDown:
          // Every press and move is at y 25, inside the 0..50 rows of all three buttons, so only x
          // decides the hit.
          m_pointer->press(st.x, 25);
          break;
        case Step::kMove:
          m_pointer->move(st.x, 25);
          break;
        case Step::kUp:
          m_pointer->release();
          break;
        case Step::kHideC:
          m_manager.setVisible(3, false);
          break;
      }
      // In the first scenario, the release at x 75 returns 2, because B covers 50..150 and lies on
      // top of A.
      EXPECT_EQ(m_manager.update(1.0f / 60.0f), st.clicked);
      EXPECT_EQ(hovered(), st.hovered);
    }
  }
}

TEST_F(guiManager, ReportsTheCaptureAndReleasesItWithThePointer) {
  Bool captured = false;
  m_pointer->press(250, 25);
  // The flag reports whether the pointer is over a widget that takes it on this frame.
  m_manager.update(0.0f, &captured);
  EXPECT_TRUE(captured);
  EXPECT_EQ(m_manager.getCaptured(), m_buttons[2]);
  m_pointer->release();
  m_manager.update(0.0f, &captured);
  EXPECT_TRUE(captured);  // the release frame still hits the widget
  EXPECT_EQ(m_manager.getCaptured(), nullptr);
  EXPECT_EQ(hovered(), "");
  m_manager.update(0.0f, &captured);
  EXPECT_EQ(m_manager.getCaptured(), nullptr);
  EXPECT_EQ(hovered(), "");
}

// Uses its own manager of probes, so the buttons of the fixture take no part.
TEST_F(guiManager, UpdatesEveryWidgetAndDrawsOnlyTheVisibleOnesInListOrder) {
  ::guiManager manager;
  auto* shown = new cProbe(7, Rect(0, 0, 10, 10));
  auto* hidden = new cProbe(8, Rect(0, 0, 10, 10));
  manager.add(shown);
  manager.add(hidden);
  manager.setVisible(8, false);
  // The press at (5, 5) lies in both probes' areas; only the visible one is dragged, once for each
  // of the two updates, while both are updated.
  m_pointer->press(5, 5);
  manager.update(0.0f);
  manager.update(0.0f);
  manager.draw();
  EXPECT_EQ(shown->m_updates, 2);
  EXPECT_EQ(hidden->m_updates, 2);
  EXPECT_EQ(shown->m_draws, 1);
  EXPECT_EQ(hidden->m_draws, 0);
  EXPECT_EQ(shown->m_drags, 2);
  EXPECT_EQ(hidden->m_drags, 0);
}

TEST_F(guiManager, AnEmptyManagerClicksAndDrawsNothing) {
  ::guiManager manager;
  m_pointer->press(5, 5);
  EXPECT_EQ(manager.update(0.0f), 0);
  m_pointer->release();
  EXPECT_EQ(manager.update(0.0f), 0);
  // Recording starts only after the manager exists; flush pushes any queued geometry to the device
  // before the check.
  record();
  manager.draw();
  renderer()->flush();
  EXPECT_TRUE(m_recorder->draws.empty());
}

// Two probes share id 5, so the lookup order decides which one each call takes.
TEST_F(guiManager, LookupsTakeTheFirstWidgetWithTheIdAndRemovalDeletesIt) {
  ::guiManager manager;
  Int deleted = 0;
  auto* first = new cProbe(5, Rect());
  auto* second = new cProbe(5, Rect());
  // Both count into one local, which stays readable after the probes are deleted.
  first->m_deleted = second->m_deleted = &deleted;
  manager.add(first);
  manager.add(second);
  EXPECT_EQ(manager.findById(5), first);
  EXPECT_EQ(manager.findById(6), nullptr);
  // detach hands the widget back without deleting it; removing or detaching an absent id then does
  // nothing and returns null.
  guiObject* detached = manager.detach(5);
  EXPECT_EQ(detached, first);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(manager.findById(5), second);
  manager.remove(5);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(manager.empty());
  manager.remove(5);
  EXPECT_EQ(manager.detach(5), nullptr);
  // The detached probe belongs to the test now, so this delete makes the second deletion.
  delete detached;
  EXPECT_EQ(deleted, 2);
}

TEST_F(guiManager, DetachingTheCapturedWidgetDropsTheCapture) {
  m_pointer->press(250, 25);
  m_manager.update(0.0f);
  // The unique_ptr takes the detached widget, which the manager no longer owns.
  std::unique_ptr<guiObject> c(m_manager.detach(3));
  EXPECT_EQ(m_manager.getCaptured(), nullptr);
  m_pointer->release();
  EXPECT_EQ(m_manager.update(0.0f), 0);
}

TEST_F(guiManager, DeactivateAndResetForgetThePress) {
  // Member-function pointers run the same press, forget and release sequence for deactivate and
  // then for reset.
  for (auto forget : {&::guiManager::deactivate, &::guiManager::reset}) {
    m_pointer->press(250, 25);
    m_manager.update(0.0f);
    (m_manager.*forget)();
    EXPECT_EQ(m_manager.getCaptured(), nullptr);
    // Releasing and updating leaves the pointer up before the next forget function is tried.
    m_pointer->release();
    m_manager.update(0.0f);
  }
}

}  // namespace
}  // namespace SystemTest
