// The slide page and the page marker: dragging, sliding on, easing back,
// taps, whole pages turned while dragging, and the row of dots.
#include "common/gui/slidepage.h"

#include "common/gui/pagemarker.h"
#include "common_fixture.h"
#include "system_fixture.h"

namespace CommonGuiTest {
namespace {

// With five pages and page 2 current, a drag can turn the page either way.
class cSlidePage : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    start();
    m_slide.m_page_count = 5;
    m_slide.m_page = 2;
  }
  // One update with the pointer held at x or released.
  Bool held(Float x, Float dt = 0.01f) {
    // The first held call presses and later ones move, so consecutive calls form one drag along y
    // = 300.
    if (!m_held)
      m_pointer->press(x, 300);
    else
      m_pointer->move(x, 300);
    m_held = true;
    return m_slide.update(dt);
  }
  // Releasing only when held lets repeated calls simply advance time.
  Bool released(Float dt = 0.01f) {
    if (m_held) m_pointer->release();
    m_held = false;
    return m_slide.update(dt);
  }

  ::cSlidePage m_slide;
  Bool m_held = false;
};

TEST_F(cSlidePage, AShortDragEasesBackWithoutATap) {
  EXPECT_FALSE(held(500));
  EXPECT_FALSE(held(485));  // a drag alone is not busy
  // The offset follows the pointer: 485 - 500 = -15.
  EXPECT_EQ(m_slide.m_offset, -15.0f);
  EXPECT_FALSE(released(0.05f));
  EXPECT_EQ(m_slide.m_page, 2);
  // 0.05 s at 100 px/s moves the offset 5 toward zero, from -15 to -10.
  EXPECT_FLOAT_EQ(m_slide.m_offset, -10.0f);  // 100 pixels per second
  EXPECT_FALSE(m_slide.wasTapped(nullptr));
  // A 0.2 s step would move it 20, but the offset stops at 0.
  released(0.2f);
  EXPECT_EQ(m_slide.m_offset, 0.0f);
  EXPECT_FALSE(m_slide.wasTapped(nullptr));
}

TEST_F(cSlidePage, APressAndReleaseInPlaceIsATapOnTheReleaseFrame) {
  held(400);
  EXPECT_FALSE(m_slide.wasTapped(nullptr));
  released();
  Vector2 at;
  EXPECT_TRUE(m_slide.wasTapped(&at));
  // The tap reports the press position on the release frame only; the next update clears it.
  EXPECT_EQ(at, Vector2(400, 300));
  released();
  EXPECT_FALSE(m_slide.wasTapped(nullptr));
}

TEST_F(cSlidePage, ALongDragSlidesOnToTheNextOrPreviousPage) {
  struct Case {
    Int page;
    Float to;
    Int slide;
    Int after;
  };
  // Drags of 30 px to the left turn to the next page and 30 px to the right to the previous one,
  // except past either end.
  const Case cases[] = {
      {2, 470, ::cSlidePage::kToNext, 3},
      {2, 530, ::cSlidePage::kToPrevious, 1},
      {4, 470, ::cSlidePage::kNone, 4},  // the last page eases back
      {0, 530, ::cSlidePage::kNone, 0},  // so does the first
  };
  for (const Case& c : cases) {
    // m_slide is shared across cases, so page, offset and slide are reset each time.
    m_slide.m_page = c.page;
    m_slide.m_offset = 0.0f;
    m_slide.m_slide = ::cSlidePage::kNone;
    held(500);
    held(c.to);
    released(0.0f);
    EXPECT_EQ(m_slide.m_slide, c.slide) << c.page << " " << c.to;
    // Two hundred 0.01 s updates give 2 s, so any slide or ease has finished.
    for (Int i = 0; i < 200; ++i) released(0.01f);
    EXPECT_EQ(m_slide.m_page, c.after) << c.page << " " << c.to;
    EXPECT_EQ(m_slide.m_offset, 0.0f);
  }
}

TEST_F(cSlidePage, IsBusyOnlyWhileThePointerIsHeldDuringASlide) {
  held(500);
  held(450);
  // The slide has started, but with the pointer up update is not busy.
  EXPECT_FALSE(released(0.0f));  // the slide runs, the pointer is up
  EXPECT_EQ(m_slide.m_slide, ::cSlidePage::kToNext);
  // Pressing during the slide makes update report busy; releasing clears it.
  EXPECT_TRUE(held(450, 0.0f));
  EXPECT_FALSE(released(0.0f));
}

TEST_F(cSlidePage, AFarDragTurnsWholePagesWhileHeld) {
  m_slide.m_page = 0;
  held(500);
  EXPECT_FALSE(held(250));
  // A 250 px drag to the left from page 0 leaves page 2 and offset -50, which fits 100 px pages:
  // 250 = 2 × 100 + 50.
  EXPECT_EQ(m_slide.m_page, 2);
  EXPECT_EQ(m_slide.m_offset, -50.0f);
  held(240);
  EXPECT_EQ(m_slide.m_offset, -60.0f);
  m_slide.m_page = 0;
  m_slide.m_offset = 0.0f;
  released();
  held(500);
  held(800);  // the first page: no further than a page to the right
  // On the first page, a 300 px drag to the right stops at an offset of 100 and the page stays 0.
  EXPECT_EQ(m_slide.m_offset, 100.0f);
  EXPECT_EQ(m_slide.m_page, 0);
}

TEST_F(cSlidePage, PagesOfNoWidthNeverDivide) {
  // With zero page width, the drag, release and later updates only have to complete.
  m_slide.m_page_width = 0;
  held(500);
  held(300);
  released();
  for (Int i = 0; i < 3; ++i) released();
  SUCCEED();
}

class cPageMarker : public SystemTest::SystemFixture {};
using SystemTest::DrawRecord;

TEST_F(cPageMarker, CentresOneDotAPageAndMarksTheCurrentOne) {
  // A 40 by 20 texture holds two 20 by 20 frames side by side, so the second frame starts at u =
  // 0.5.
  writePng("dots.png", 40, 20);
  start();
  g_screen_width = 960;
  auto& device = record();
  ::cPageMarker marker(xml(
      R"(<s><page_marker position_y="700" delta="30"><marker texture="dots.png" rect="0 0 20 20" frames="2"/></page_marker></s>)"));
  marker.m_page_count = 4;
  marker.m_current_page = 1;
  device.forget();
  marker.draw();
  renderer()->flush();
  ASSERT_EQ(device.draws.size(), 1u);
  const DrawRecord& d = device.draws[0];
  ASSERT_EQ(d.quads(), 4u);
  // Four dots 30 apart are centred on 960 / 2 = 480: 480 - 1.5 × 30 = 435.
  const Float xs[] = {435, 465, 495, 525};
  for (UInt i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(d.vertices[4 * i].x + 0.5f, xs[i]);
    EXPECT_FLOAT_EQ(d.vertices[4 * i].y + 0.5f, 700.0f);
    // The current page uses frame 0 and every other page uses frame 1.
    EXPECT_FLOAT_EQ(d.vertices[4 * i].u, i == 1 ? 0.0f : 0.5f) << i;
  }
  // A single page draws no dots.
  marker.m_page_count = 1;
  device.forget();
  marker.draw();
  renderer()->flush();
  EXPECT_TRUE(device.draws.empty());
  ::cPageMarker none(xml("<s/>"));
  none.m_page_count = 3;
  // A marker with no layout must draw three pages without failing.
  none.draw();
}

}  // namespace
}  // namespace CommonGuiTest
