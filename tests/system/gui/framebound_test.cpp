// What one frame submits: every quad and the pixels it covers on the screen
// are bounded, the field's apart from the widgets' drawn over it, and one
// widget never starves those drawn after it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"
#include "test_font.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

class FrameBound : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    start();
    record();
  }

  // What reached the device: quads, and the screens' worth of pixels of the
  // rectangles around them clipped to the screen (the view is the screen).
  struct Submitted {
    UInt quads = 0;
    Double screens = 0.0;
    // Whether a quad covered this rectangle, within a pixel.
    Bool drew(const Rect& r) const {
      return std::any_of(rects.begin(), rects.end(), [&r](const Rect& q) {
        return std::fabs(q.left - r.left) <= 1.0f && std::fabs(q.top - r.top) <= 1.0f &&
               std::fabs(q.right - r.right) <= 1.0f && std::fabs(q.bottom - r.bottom) <= 1.0f;
      });
    }
    std::vector<Rect> rects;
  };
  Submitted submitted() const {
    Submitted s;
    const Double w = g_screen_width, h = g_screen_height;
    for (const DrawRecord& d : m_recorder->draws) {
      for (UInt q = 0; q < d.quads(); ++q) {
        const gfxVertex* v = &d.vertices[4 * q];
        const Double left = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
        const Double right = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        const Double top = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
        const Double bottom = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        const Double cw = std::max(0.0, std::min(right, w) - std::max(left, 0.0));
        const Double ch = std::max(0.0, std::min(bottom, h) - std::max(top, 0.0));
        ++s.quads;
        s.screens += cw * ch / (w * h);
        s.rects.emplace_back(static_cast<Float>(left), static_cast<Float>(top), static_cast<Float>(right),
                             static_cast<Float>(bottom));
      }
    }
    return s;
  }
};

// A sprite element covering w x h at (x, y), untextured.
std::string sprite(Float x, Float y, Float w, Float h) {
  return "<s position=\"" + std::to_string(x) + " " + std::to_string(y) + "\" rect=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\"/>";
}

// A frame: `sprites` copies of a sprite of w x h at the origin drawn on the
// field, then a manager holding a text of `letters` letters in the test font
// at `multiplier` laid on one place, then an exit button that must be drawn.
TEST_F(FrameBound, WhatAFrameSubmitsIsBoundedAndTheWidgetsOverTheFieldStayDrawn) {
  struct Case {
    const char* name;
    Int sprites;
    Float size;
    Int letters;
    Float multiplier;
    // What may reach the device at most: quads and screens of pixels.
    UInt quads;
    Double screens;
    Bool limited;
  };
  // The field may fill 16 screens with 65,536 quads; a widget 4 screens
  // with 8,192 quads.
  const Float kScreen = 16384.0f;
  const Case cases[] = {
      {"a menu as shipped", 2, kScreen, 4, 1.0f, 2 + 4 + 1, 3.0, false},
      {"letters of a caption laid on one place", 1, kScreen, 10000, 100.0f, 1 + 8192 + 1, 1.0 + 4.0 + 1.0, true},
      {"objects as large as a sprite may be", 256, kScreen, 4, 1.0f, 16 + 4 + 1, 16.0 + 1.0, true},
      {"many small objects", 100000, 1.0f, 4, 1.0f, 65536 + 4 + 1, 16.0 + 1.0, true},
  };
  const Rect kExit(8.0f, 8.0f, 48.0f, 28.0f);
  for (const Case& c : cases) {
    gfxSprite field(xml(sprite(0, 0, c.size, c.size)));
    ::guiManager widgets;
    const std::string text = std::string(static_cast<std::size_t>(c.letters), 'A');
    const std::string intersymbol = std::to_string(-kTestGlyphAdvance);
    widgets.add(std::make_unique<::guiText>(
        1, xml("<t " + font() + " localized=\"0\" align=\"1\" multiplier=\"" + std::to_string(c.multiplier) +
               "\" intersymbol=\"" + intersymbol + "\" string=\"" + text + "\"/>")));
    widgets.add(std::make_unique<guiButton>(2, xml(button("exit", kExit.left, kExit.top, kExit.getWidth(), kExit.getHeight()))));
    // A fresh renderer: its line is told once a run.
    ::gfxRenderer::destroyInstance();
    renderer()->init(200, m_graphics->getWidth(), m_graphics->getHeight());
    record();
    forgetLog();
    renderer()->beginFrame();
    m_recorder->forget();
    for (Int i = 0; i < c.sprites; ++i) field.draw();
    widgets.draw();
    renderer()->endFrame();
    const Submitted s = submitted();
    if (c.limited)
      EXPECT_LE(s.quads, c.quads) << c.name;
    else
      EXPECT_EQ(s.quads, c.quads) << c.name;
    EXPECT_LE(s.screens, c.screens) << c.name << ": " << s.quads << " quads";
    EXPECT_TRUE(s.drew(kExit)) << c.name;
    EXPECT_EQ(logged("(WW) A frame's"), c.limited) << c.name;
    EXPECT_EQ(renderer()->getQuadsDrawn(), static_cast<Int>(s.quads)) << c.name;
  }
}

}  // namespace
}  // namespace SystemTest
