// Frame animations: stepping by the frame time in every mode, strips laid
// out over rows, frame lists read from children, and the broken cases that
// must neither loop nor divide by zero.
#include <iterator>
#include <string>

#include "resource/texture.h"
#include "system/gfxanimation.h"
#include "system/gfxanimation2.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

// strip128 is 128 by 64, and narrow is 16 by 64, room for one 16-wide cell per row. Both exist
// before start().
class gfxAnimation2 : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("strip128.png", 128, 64);
    writePng("narrow.png", 16, 64);
    start();
  }

  std::unique_ptr<::gfxAnimation2> strip(const std::string& attributes) {
    return std::make_unique<::gfxAnimation2>(xml("<a texture=\"strip128.png\" " + attributes + "/>"));
  }

  // The frames shown after each of `steps` updates of `dt`.
  static std::vector<Int> play(::gfxAnimationBase& a, Int steps, Float dt) {
    std::vector<Int> shown{a.getFrame()};
    for (Int i = 0; i < steps; ++i) {
      a.update(dt);
      shown.push_back(a.getFrame());
    }
    return shown;
  }
};

TEST_F(gfxAnimation2, EachModeStepsThroughItsFrames) {
  struct Case {
    UInt mode;
    Int frames;
    Int start;
    std::vector<Int> shown;
    Bool playing_after;
  };
  // At fps 10, mode 0 loops forward, 1 plays once and stops on the last frame, and 2 loops
  // backward (0, then 3). Mode 3 runs back once from frame 2 and stops on 0. Modes 4 and 6 go back
  // and forth, turning at the ends without repeating them. Modes that stop leave isPlaying false.
  const Case cases[] = {
      {0, 4, 0, {0, 1, 2, 3, 0, 1}, true},
      {1, 3, 0, {0, 1, 2, 2, 2, 2}, false},
      {2, 4, 0, {0, 3, 2, 1, 0, 3}, true},
      {3, 3, 2, {2, 1, 0, 0, 0, 0}, false},
      {4, 4, 0, {0, 1, 2, 3, 2, 1, 0, 1}, true},
      {6, 3, 0, {0, 1, 2, 1, 0, 1}, true},
  };
  for (const Case& c : cases) {
    auto a = strip("rect=\"0 0 16 16\" fps=\"10\" mode=\"" + std::to_string(c.mode) + "\" frames=\"" +
                   std::to_string(c.frames) + "\"");
    a->setFrame(c.start);
    a->setPlaying(true);
    // A dt of 0.1001 is just over a tenth, so float rounding cannot leave an update one frame
    // short at fps 10.
    const std::vector<Int> shown = play(*a, static_cast<Int>(c.shown.size()) - 1, 0.1001f);
    EXPECT_EQ(shown, c.shown) << "mode " << c.mode;
    EXPECT_EQ(a->isPlaying(), c.playing_after) << "mode " << c.mode;
  }
}

TEST_F(gfxAnimation2, ALongFrameTimeStepsSeveralFramesAndKeepsTheRest) {
  auto a = strip(R"(rect="0 0 16 16" fps="10" frames="8")");
  a->setPlaying(true);
  // 0.35 s at fps 10 steps three frames and keeps 0.05. Then 0.05 + 0.04 = 0.09 stays short, and
  // 0.09 + 0.02 = 0.11 steps once more.
  a->update(0.35f);
  EXPECT_EQ(a->getFrame(), 3);
  a->update(0.04f);
  EXPECT_EQ(a->getFrame(), 3);
  a->update(0.02f);
  EXPECT_EQ(a->getFrame(), 4);
}

TEST_F(gfxAnimation2, BackwardsModeSetsTheDirection) {
  auto a = strip(R"(rect="0 0 16 16" frames="3")");
  a->setMode(3);
  a->setFrame(2);
  a->setPlaying(true);
  // Without an fps attribute, each 1/29 s update steps one frame. Mode 3, set through setMode,
  // runs backward from 2 and stops on 0.
  EXPECT_EQ(play(*a, 3, 1.0f / 29.0f), (std::vector<Int>{2, 1, 0, 0}));
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(gfxAnimation2, CellsRunRightFromTheBaseRectThenRowByRowFromTheLeftEdge) {
  auto a = strip(R"(rect="64 8 32 16" frames="5")");
  // With cells of 32 by 16, the cell after left 64 starts at 96 and still fits in the 128 width,
  // but 128 does not. Frame 2 therefore starts the next row at x 0, y 8 + 16 = 24.
  const Float expected[5][2] = {{64, 8}, {96, 8}, {0, 24}, {32, 24}, {64, 24}};
  for (Int i = 0; i < 5; ++i) {
    a->setFrame(i);
    const Rect r = a->getRect();
    EXPECT_EQ(r.left, expected[i][0]) << i;
    EXPECT_EQ(r.top, expected[i][1]) << i;
    // getRect gives the cell's left and top with its width and height, not its right and bottom
    // edges.
    EXPECT_EQ(r.right, 32.0f) << i;
    EXPECT_EQ(r.bottom, 16.0f) << i;
  }
  // Frame numbers wrap around the count: -1 gives 4, and 7 gives 7 - 5 = 2.
  a->setFrame(-1);
  EXPECT_EQ(a->getFrame(), 4);
  a->setFrame(7);
  EXPECT_EQ(a->getFrame(), 2);
}

TEST_F(gfxAnimation2, AStripJustOneCellWideRunsDownItsColumn) {
  ::gfxAnimation2 a(xml(R"(<a texture="narrow.png" rect="0 0 16 16" frames="4"/>)"));
  for (Int i = 0; i < 4; ++i) {
    a.setFrame(i);
    // A 16-wide texture allows one cell per row, so frame i sits at y 16 * i.
    EXPECT_EQ(a.getRect(), Rect(0.0f, static_cast<Float>(16 * i), 16.0f, 16.0f)) << i;
  }
}

TEST_F(gfxAnimation2, ARateOfZeroOrLessNeverSteps) {
  // Rates of 0 and -5 never step, even after ten seconds of updates.
  for (const char* fps : {"0", "-5"}) {
    auto a = strip(std::string(R"(rect="0 0 16 16" frames="4" fps=")") + fps + "\"");
    a->setPlaying(true);
    for (Int i = 0; i < 10; ++i) a->update(1.0f);
    EXPECT_EQ(a->getFrame(), 0) << fps;
  }
}

TEST_F(gfxAnimation2, AStripWithoutRoomForACellKeepsItsFirstCell) {
  // A 32-wide cell does not fit the 16-wide texture, and the same result holds with a missing
  // texture or none. The rect stays the base one whatever the frame.
  const char* cases[] = {
      R"(<a texture="narrow.png" rect="0 0 32 16" frames="4"/>)",
      R"(<a texture="missing.png" rect="0 0 32 16" frames="4"/>)",
      R"(<a rect="0 0 32 16" frames="4"/>)",
  };
  for (const char* element : cases) {
    ::gfxAnimation2 a(xml(element));
    const Rect base = a.getRect();
    a.setPlaying(true);
    for (Int i = 0; i < 10; ++i) a.update(1.0f);
    a.setFrame(2);
    EXPECT_EQ(a.getRect(), base) << element;
  }
}

TEST_F(gfxAnimation2, OnlyAStripOfSeveralFramesPlays) {
  // A strip has one frame by default, and setPlaying(true) does not start it.
  auto one = strip(R"(rect="0 0 16 16")");
  one->setPlaying(true);
  EXPECT_FALSE(one->isPlaying());
  auto two = strip(R"(rect="0 0 16 16" frames="2")");
  two->setPlaying(true);
  EXPECT_TRUE(two->isPlaying());
}

TEST_F(gfxAnimation2, AMissingChildLogsBothParts) {
  forgetLog();
  ::gfxAnimation2 a(xml("<layout/>"), "walk");
  EXPECT_TRUE(logged("Can't load 'walk' sprite"));
  EXPECT_TRUE(logged("Can't load 'walk' animation"));
  EXPECT_EQ(a.getFrameCount(), 1);
}

class gfxAnimation : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("a.png", 64, 64);
    writePng("b.png", 32, 32);
    start();
  }
};

TEST_F(gfxAnimation, FramesAreReadFromTheChildrenWithTheAnimationsPositionAndHotspot) {
  ::gfxAnimation a(xml(R"(<anim fps="10" position="100 50" hotspot="2 3" use_filter="1">
      <frame texture="a.png" rect="0 0 16 8" hotspot="1 1" position="7 7" color="FF0000"/>
      <frame texture="b.png" rect="16 0 16 16" hotspot="4 4"/>
      <frame texture="a.png" rect="32 0 8 8"/>
    </anim>)"));
  ASSERT_EQ(a.getFrameCount(), 3);
  EXPECT_EQ(a.getRect(), Rect(0, 0, 16, 8));
  // Hotspots add: the animation's 2 3 plus frame 0's 1 1 gives 3 4, and plus frame 1's 4 4 gives
  // 6. The position comes from the animation. FF0000 reads back with alpha 0xFF, while frame 1,
  // which has no colour, is white.
  EXPECT_EQ(a.getHotspot().x, 3);
  EXPECT_EQ(a.getHotspot().y, 4);
  EXPECT_EQ(a.getPosition()->x, 100.0f);
  EXPECT_EQ(a.getColor(), 0xFFFF0000u);
  a.setFilter(true);
  a.setFrame(1);
  EXPECT_EQ(a.getRect(), Rect(16, 0, 16, 16));
  EXPECT_EQ(a.getHotspot().x, 6);
  EXPECT_EQ(a.getColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(a.getQuad().filter);
  // Frame 1 ends at x 32 of the 32-wide b.png, so u reaches 1.
  EXPECT_FLOAT_EQ(a.getQuad().vertices[1].u, 1.0f);
  // Unlike gfxAnimation2, frame numbers clamp here: 10 gives the last frame, 2, and -3 gives 0.
  a.setFrame(10);
  EXPECT_EQ(a.getFrame(), 2);
  a.setFrame(-3);
  EXPECT_EQ(a.getFrame(), 0);
  a.setPlaying(true);
  // 0.25 s at fps 10 from frame 0 steps two frames, to frame 2.
  a.update(0.25f);
  EXPECT_EQ(a.getFrame(), 2);
}

TEST_F(gfxAnimation, EveryFrameHoldsItsOwnTextureReferenceUntilTheAnimationGoes) {
  auto first = std::make_unique<::gfxAnimation>(xml(R"(<anim><f texture="a.png" rect="0 0 4 4"/>
      <f texture="a.png" rect="4 0 4 4"/><f texture="b.png" rect="0 0 4 4"/></anim>)"));
  // The cast to cResource is what gives access to the reference count.
  auto* a = static_cast<Engine::cResource*>(first->getTexture());
  first->setFrame(2);
  auto* b = static_cast<Engine::cResource*>(first->getTexture());
  // Two frames and nothing else hold a.png; b.png is held by its frame and the shown state.
  EXPECT_EQ(a->getRefCount(), 2);
  EXPECT_EQ(b->getRefCount(), 2);
  auto second = std::make_unique<::gfxSprite>(xml(R"(<s texture="a.png"/>)"));
  // The separate sprite on a.png adds one reference.
  EXPECT_EQ(a->getRefCount(), 3);
  first.reset();
  // Resetting the animation drops both frame references to a.png, leaving the sprite's. It also
  // releases b.png entirely, so the resource list no longer names it.
  EXPECT_EQ(a->getRefCount(), 1);
  std::set<String> names;
  m_resources->listResources(names);
  EXPECT_EQ(names.count("b.png"), 0u);
  EXPECT_EQ(names.count("a.png"), 1u);
}

TEST_F(gfxAnimation, AMissingChildLogsAndNeverSteps) {
  forgetLog();
  ::gfxAnimation a(xml(R"(<layout rect="0 0 8 8"/>)"), "idle");
  EXPECT_TRUE(logged("Can't load 'idle' animation"));
  EXPECT_EQ(a.getFrameCount(), 1);
  a.setPlaying(true);
  a.update(5.0f);
  EXPECT_EQ(a.getFrame(), 0);
  // The sprite part read the parent element.
  EXPECT_EQ(a.getWidth(), 8);
  ::gfxAnimation empty(xml(R"(<anim fps="10"/>)"));
  empty.setFrame(1);
  EXPECT_EQ(empty.getFrame(), 0);
}

// A damaged rate, count or mode of a strip is logged with its file and the
// key and keeps its default: a rate of 1e9 would step millions of frames in
// one update.
class gfxAnimationOnDamagedData : public SystemFixture {};

TEST_F(gfxAnimationOnDamagedData, ANumberOutOfItsRangeIsLoggedWithItsFileAndKeepsTheDefault) {
  struct Case {
    const char* key;
    const char* text;
    const char* range;
    Int frames;
    UInt mode;
    Int frame_after_a_thirtieth;
  };
  // Each case damages one key, and the others stay at fps 30, frames 4, mode 0. After 1/30 s plus
  // 0.001, a four-frame strip at 30 fps is on frame 1, and a one-frame strip stays on 0. The fps
  // range starts at the lowest float, so negative rates pass the check. 2147483647 fits an Int but
  // is still above 100000.
  const Case cases[] = {
      {"fps", "1e9", "[-3.40282e+38, 1000]", 4, 0, 1},
      {"fps", "NaN", "[-3.40282e+38, 1000]", 4, 0, 1},
      {"frames", "-1", "[1, 100000]", 1, 0, 0},
      {"frames", "2147483648", "[1, 100000]", 1, 0, 0},
      {"mode", "-1", "[0, 7]", 4, 0, 1},
      {"mode", "1e9", "[0, 7]", 4, 0, 1},
      {"frames", "2147483647", "[1, 100000]", 1, 0, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Every layout file is written, along with the texture, before start().
    std::string element = "<layout><a texture=\"strip128.png\" rect=\"0 0 16 16\"";
    for (const char* key : {"fps", "frames", "mode"}) {
      const char* sound = std::string(key) == "fps" ? "30" : std::string(key) == "frames" ? "4" : "0";
      element += std::string(" ") + key + "=\"" + (key == std::string(cases[i].key) ? cases[i].text : sound) + "\"";
    }
    write("anim/layout" + std::to_string(i) + ".xml", element + "/></layout>");
  }
  writePng("strip128.png", 128, 64);
  start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const String file = "anim/layout" + std::to_string(i) + ".xml";
    forgetLog();
    // The layout is loaded from its file, and that file's name appears in the warning line.
    Engine::cXML layout(file);
    Engine::iXML* element = nullptr;
    ASSERT_TRUE(layout.getChild("a", element)) << file;
    ::gfxAnimation2 a(element);
    const std::string line =
        "(WW) File '" + file + "': '" + c.key + "' = '" + c.text + "' is out of range " + c.range + ".";
    EXPECT_TRUE(logged(line)) << "logged no: " << line;
    EXPECT_EQ(a.getFrameCount(), c.frames) << c.key << " = " << c.text;
    EXPECT_EQ(a.getMode(), c.mode) << c.key << " = " << c.text;
    a.setPlaying(true);
    a.update(1.0f / 30.0f + 0.001f);
    EXPECT_EQ(a.getFrame(), c.frame_after_a_thirtieth) << c.key << " = " << c.text;
  }
}

}  // namespace
}  // namespace SystemTest
