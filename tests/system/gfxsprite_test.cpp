// Sprites: reading, anchors, corners, texture coordinates, colours, hit tests
// and texture references; drawn against a recording device and, for the
// pixels, on the offscreen driver.
#include "system/gfxsprite.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "system_fixture.h"
#include "test_images.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

// Fixture for the sprite tests. SetUp writes two valid PNGs, 128 x 64 and 64 x 32, and a
// broken.png that cannot be read as an image. Tests call start() themselves, after writing any
// files of their own.
class gfxSprite : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("tex128x64.png", 128, 64);
    writePng("tex64x32.png", 64, 32);
    write("broken.png", "\x89PNG but not really");
  }

  // The corners of the one quad the last draw handed over.
  const DrawRecord& drawn(::gfxSprite& s, Float x, Float y, Float angle = 0.0f, Float scale = 1.0f) {
    // Forgets earlier calls, draws the sprite once at (x, y) with the given angle and scale,
    // flushes, and expects exactly one draw. The returned reference points into m_recorder->draws
    // and is only good until the next forget().
    m_recorder->forget();
    s.drawTransformed(x, y, angle, scale, 0.0f);
    renderer()->flush();
    EXPECT_EQ(m_recorder->draws.size(), 1u);
    return m_recorder->draws.back();
  }
};

// Anchors 0 and 9 leave (10, 20) as given, while 1 measures from the top-right, 2 bottom-right, 3
// bottom-left, 4 the centre, 5 top middle, 6 right middle, 7 bottom middle and 8 left middle. On
// 960 x 640, anchor 2 gives (950, 620) and anchor 4 gives (490, 340). With width 961 the centre is
// still 490 and the right edge gives 951. The view offset is then added.
TEST_F(gfxSprite, AnchorsMeasureFromTheScreenEdgesAndAddTheViewOffset) {
  start();
  struct Case {
    UInt anchor;
    Int width;
    Float x, y;
  };
  const Case cases[] = {{0, 960, 10, 20},  {1, 960, 950, 20},  {2, 960, 950, 620}, {3, 960, 10, 620},
                        {4, 960, 490, 340}, {5, 960, 490, 20}, {6, 960, 950, 340}, {7, 960, 490, 620},
                        {8, 960, 10, 340},  {9, 960, 10, 20},  {4, 961, 490, 340}, {1, 961, 951, 20}};
  for (const Case& c : cases)
    for (Float offset : {0.0f, 5.0f}) {
      // anchorPoint reads these globals as set here, with no beginFrame in between.
      g_screen_width = c.width;
      g_screen_height = 640;
      renderer()->setViewOffset(offset, 2 * offset);
      ::gfxSprite s;
      s.setAnchor(c.anchor);
      Vector2 p(10.0f, 20.0f);
      s.anchorPoint(p);
      EXPECT_EQ(p.x, c.x + offset) << c.anchor << " on " << c.width;
      EXPECT_EQ(p.y, c.y + 2 * offset) << c.anchor << " on " << c.width;
    }
}

// With hotspot (32, 16) at (100, 100), the top-left corner is (100 - 32 - 0.5, 100 - 16 - 0.5) =
// (67.5, 83.5), and the other corners add the 64 x 32 size. Corners come top-left, top-right,
// bottom-left, bottom-right.
TEST_F(gfxSprite, AHotspotDrawnAtAPointGivesCornersHalfAPixelUpAndLeft) {
  start();
  record();
  ::gfxSprite s(xml(R"(<s texture="tex64x32.png" rect="0 0 64 32" hotspot="32 16"/>)"));
  const DrawRecord& d = drawn(s, 100, 100);
  const Float expected[4][2] = {{67.5f, 83.5f}, {131.5f, 83.5f}, {67.5f, 115.5f}, {131.5f, 115.5f}};
  for (Int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(d.vertices[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(d.vertices[i].y, expected[i][1]) << i;
  }
  EXPECT_EQ(d.texture, s.getTexture()->getTexture());
}

// Anchor 2 takes position (10, 20) to (950, 620) on 960 x 640, and the half-pixel shift gives the
// first corner (949.5, 619.5).
TEST_F(gfxSprite, AnAnchoredSpriteIsDrawnFromItsAnchoredPosition) {
  start();
  record();
  g_screen_width = 960;
  g_screen_height = 640;
  ::gfxSprite s(xml(R"(<s rect="0 0 10 10" position="10 20" anchor="2"/>)"));
  m_recorder->forget();
  s.draw();
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  EXPECT_FLOAT_EQ(m_recorder->draws[0].vertices[0].x, 949.5f);
  EXPECT_FLOAT_EQ(m_recorder->draws[0].vertices[0].y, 619.5f);
}

// The 4 x 2 rect is scaled to 8 x 4 and shifted by half a pixel before turning. A quarter turn
// clockwise in screen coordinates maps an offset (x, y) to (-y, x), so (-0.5, -0.5) becomes (0.5,
// -0.5), then (10.5, 9.5) after adding the point.
TEST_F(gfxSprite, RotationTurnsTheCornersClockwiseAboutTheHotspot) {
  start();
  record();
  ::gfxSprite s(xml(R"(<s rect="0 0 4 2"/>)"));
  const DrawRecord& d = drawn(s, 10, 10, static_cast<Float>(M_PI / 2), 2.0f);
  // Offsets (-0.5, -0.5), (7.5, -0.5), (-0.5, 3.5), (7.5, 3.5) turned a quarter clockwise.
  const Float expected[4][2] = {{10.5f, 9.5f}, {10.5f, 17.5f}, {6.5f, 9.5f}, {6.5f, 17.5f}};
  for (Int i = 0; i < 4; ++i) {
    EXPECT_NEAR(d.vertices[i].x, expected[i][0], 1e-4f) << i;
    EXPECT_NEAR(d.vertices[i].y, expected[i][1], 1e-4f) << i;
  }
}

// The rect is x, y, width and height in texels, divided by the texture size. Across, 32 / 128 =
// 0.25 and 96 / 128 = 0.75; down, 16 / 64 = 0.25 and 48 / 64 = 0.75. flip_h swaps the u pair and
// flip_v swaps the v pair.
TEST_F(gfxSprite, TextureCoordinatesFollowTheRectAndTheFlips) {
  start();
  struct Case {
    const char* flips;
    Float l, r, t, b;
  };
  const Case cases[] = {{"", 0.25f, 0.75f, 0.25f, 0.75f},
                        {R"(flip_h="1")", 0.75f, 0.25f, 0.25f, 0.75f},
                        {R"(flip_v="1")", 0.25f, 0.75f, 0.75f, 0.25f},
                        {R"(flip_h="1" flip_v="1")", 0.75f, 0.25f, 0.75f, 0.25f}};
  for (const Case& c : cases) {
    ::gfxSprite s(xml(std::string(R"(<s texture="tex128x64.png" rect="32 16 64 32" )") + c.flips + "/>"));
    const gfxVertex* v = s.getQuad().vertices;
    EXPECT_FLOAT_EQ(v[0].u, c.l) << c.flips;
    EXPECT_FLOAT_EQ(v[1].u, c.r) << c.flips;
    EXPECT_FLOAT_EQ(v[2].u, c.l) << c.flips;
    EXPECT_FLOAT_EQ(v[0].v, c.t) << c.flips;
    EXPECT_FLOAT_EQ(v[2].v, c.b) << c.flips;
    EXPECT_FLOAT_EQ(v[3].v, c.b) << c.flips;
  }
  ::gfxSprite s(xml(R"(<s texture="tex128x64.png" rect="32 16 64 32"/>)"));
  // setFlip rebuilds the coordinates at once: with its second argument set, u of corner 0 becomes
  // 0.75, and clearing it puts 0.25 back.
  s.setFlip(false, true);
  EXPECT_FLOAT_EQ(s.getQuad().vertices[0].u, 0.75f);
  s.setFlip(false, false);
  EXPECT_FLOAT_EQ(s.getQuad().vertices[0].u, 0.25f);
}

// The vertex colour is A R G B, white and opaque by default. alpha 0.5 becomes byte 128 and
// getAlpha gives 128 / 255. A six-digit color keeps that alpha, an eight-digit one brings its own
// alpha byte over the alpha attribute, and an unreadable color leaves white.
TEST_F(gfxSprite, ColourAndAlphaAttributesMakeTheVertexColour) {
  start();
  struct Case {
    const char* attributes;
    UInt colour;
    Float alpha;
  };
  const Case cases[] = {{"", 0xFFFFFFFFu, 1.0f},
                        {R"(alpha="0.5")", 0x80FFFFFFu, 128 / 255.0f},
                        {R"(color="FF0000")", 0xFFFF0000u, 1.0f},
                        {R"(alpha="0.5" color="00FF00")", 0x8000FF00u, 128 / 255.0f},
                        {R"(alpha="0.5" color="400000FF")", 0x400000FFu, 64 / 255.0f},
                        {R"(color="nonsense")", 0xFFFFFFFFu, 1.0f}};
  for (const Case& c : cases) {
    ::gfxSprite s(xml(std::string("<s ") + c.attributes + "/>"));
    EXPECT_EQ(s.getColor(), c.colour) << c.attributes;
    for (const gfxVertex& v : s.getQuad().vertices) EXPECT_EQ(v.colour, c.colour) << c.attributes;
    EXPECT_FLOAT_EQ(s.getAlpha(), c.alpha) << c.attributes;
  }
}

TEST_F(gfxSprite, SetAlphaReplacesTheAlphaByteOfEveryCorner) {
  start();
  // setAlpha truncates alpha times 255 into the top byte and holds it to 0..255, so 0.5 gives 127
  // where the alpha attribute gave 128. getAlpha then returns the value as given, 1.5 and -0.5
  // included.
  const std::pair<Float, UInt> cases[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {1.5f, 255}, {-0.5f, 0}};
  for (const auto& [alpha, byte] : cases) {
    ::gfxSprite s(xml(R"(<s color="123456"/>)"));
    s.setAlpha(alpha);
    for (const gfxVertex& v : s.getQuad().vertices) EXPECT_EQ(v.colour, byte << 24 | 0x123456u) << alpha;
    EXPECT_EQ(s.getAlpha(), alpha);
  }
}

// The rectangle starts at the position less the unscaled hotspot, here (95, 90), and spans the
// rect times the scale, with the right and bottom edges outside it. At scale 1, 10 x 20 reaches
// (105, 110); at scale 2, 20 x 40 reaches (115, 130). So (114, 129) hits, while (90, 85) misses to
// the left and above.
TEST_F(gfxSprite, HitTestsUseTheScaledRectangleFromPositionLessTheUnscaledHotspot) {
  start();
  ::gfxSprite s(xml(R"(<s rect="0 0 10 20" position="100 100" hotspot="5 10"/>)"));
  struct Case {
    Float x, y, scale;
    Bool hit;
  };
  const Case cases[] = {{95, 90, 1, true},   {104.9f, 109.9f, 1, true}, {105, 100, 1, false}, {100, 110, 1, false},
                        {94.9f, 100, 1, false}, {114, 129, 2, true},    {115, 100, 2, false}, {90, 85, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(s.hitTest(Vector2(c.x, c.y), c.scale, 0.0f), c.hit) << c.x << "," << c.y;
  EXPECT_TRUE(s.hitTest(Vector2(96, 129), 1.0f, 2.0f));
  EXPECT_FALSE(s.hitTest(Vector2(105, 129), 1.0f, 2.0f));
}

// Corners are the point less the hotspot, plus the unscaled size: (50 - 5, 60 - 10) to (45 + 10,
// 50 + 20). The rect's own 3, 4 origin does not move them.
TEST_F(gfxSprite, CornersAreTheUnscaledBoundsAtAPoint) {
  start();
  ::gfxSprite s(xml(R"(<s rect="3 4 10 20" hotspot="5 10"/>)"));
  Rect r;
  s.getCorners(Vector2(50, 60), r);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r, Rect(45, 50, 55, 70));
}

// A sprite with no rect, and one built from a layout lacking the named element, both draw nothing
// and hit nothing. The missing element is logged under the name asked for.
TEST_F(gfxSprite, ASpriteWithoutRectOrElementDrawsAndHitsNothing) {
  start();
  record();
  ::gfxSprite no_rect(xml(R"(<s texture="tex64x32.png" position="5 5"/>)"));
  forgetLog();
  ::gfxSprite missing(xml(R"(<layout><other/></layout>)"), "button");
  EXPECT_TRUE(logged("Can't load 'button' sprite"));
  for (::gfxSprite* s : {&no_rect, &missing}) {
    s->draw();
    s->drawTransformed(5, 5, 1.0f, 3.0f, 0.0f);
    EXPECT_FALSE(s->hitTest(Vector2(5, 5), 1.0f, 0.0f));
  }
  renderer()->flush();
  EXPECT_TRUE(m_recorder->draws.empty());
}

// A texture that cannot be found or read leaves the sprite unloaded, and the missing one leaves u
// of the far corner at 0. The broken file is logged as an error with its full path, and neither
// case throws.
TEST_F(gfxSprite, UnusableTexturesDrawTheColourAndAreLoggedNotThrown) {
  start();
  forgetLog();
  ::gfxSprite missing(xml(R"(<s texture="nowhere.png" rect="0 0 8 8" color="FF0000"/>)"));
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_EQ(missing.getQuad().vertices[3].u, 0.0f);
  ::gfxSprite broken(xml(R"(<s texture="broken.png" rect="0 0 8 8"/>)"));
  EXPECT_FALSE(broken.isLoaded());
  EXPECT_TRUE(logged("(EE) Texture '" + m_folders.data + "broken.png': "));
  ::gfxSprite loaded(xml(R"(<s texture="tex64x32.png"/>)"));
  EXPECT_TRUE(loaded.isLoaded());
}

// Each sprite holding the texture counts once: construction gives 1, the clone 2, copy assignment
// 3. The resource manager keeps the texture listed while any reference is left, and assigning an
// empty sprite over the last holder removes it.
TEST_F(gfxSprite, CopiesHoldTheirOwnTextureReferenceAndTheLastOneFreesTheTexture) {
  start();
  auto first = std::make_unique<::gfxSprite>(xml(R"(<s texture="tex64x32.png" rect="0 0 8 8"/>)"));
  auto* texture = static_cast<Engine::cResource*>(first->getTexture());
  EXPECT_EQ(texture->getRefCount(), 1);
  std::unique_ptr<::gfxSprite> clone = first->clone();
  EXPECT_EQ(texture->getRefCount(), 2);
  ::gfxSprite assigned;
  assigned = *first;
  EXPECT_EQ(texture->getRefCount(), 3);
  EXPECT_EQ(assigned.getQuad().vertices[3].u, first->getQuad().vertices[3].u);
  first.reset();
  clone.reset();
  EXPECT_EQ(texture->getRefCount(), 1);
  std::set<String> names;
  m_resources->listResources(names);
  EXPECT_EQ(names.count("tex64x32.png"), 1u);
  assigned = ::gfxSprite();
  names.clear();
  m_resources->listResources(names);
  EXPECT_EQ(names.count("tex64x32.png"), 0u);
}

// A 4 x 4 checker, red where x + y is odd and blue where even, drawn at (10, 5) must land texel
// for texel, with no mixed colours and nothing at (9, 5) or (14, 5). The second copy at (30, 5),
// under the clip (30, 5)..(32, 7), keeps only its top-left 2 x 2.
TEST_F(gfxSprite, TexelsLandOnPixelsWithoutBlurAndAClipRectangleCutsThem) {
  std::vector<std::uint8_t> rgba;
  for (Int i = 0; i < 16; ++i) {
    const Bool odd = ((i % 4) + (i / 4)) % 2 != 0;
    for (std::uint8_t byte : {odd ? 0xFF : 0x00, 0x00, odd ? 0x00 : 0xFF, 0xFF}) rgba.push_back(byte);
  }
  write("checker.png", TestSupport::pngOf(4, 4, rgba));
  start();
  ::gfxSprite s(xml(R"(<s texture="checker.png" rect="0 0 4 4"/>)"));
  renderer()->beginFrame();
  s.drawAt(10, 5);
  const Rect clip(30.0f, 5.0f, 32.0f, 7.0f);
  // Flushed before the clip is set, so the first sprite is drawn unclipped.
  renderer()->flush();
  renderer()->setClipRect(&clip);
  s.drawAt(30, 5);
  renderer()->flush();
  renderer()->setClipRect(nullptr);
  renderer()->endFrame();
  for (UInt y = 0; y < 4; ++y)
    for (UInt x = 0; x < 4; ++x) {
      const UInt expected = (x + y) % 2 ? 0xFF0000u : 0x0000FFu;
      EXPECT_EQ(pixel(10 + x, 5 + y), expected) << x << "," << y;
      EXPECT_EQ(pixel(30 + x, 5 + y), x < 2 && y < 2 ? expected : 0u) << x << "," << y;
    }
  EXPECT_EQ(pixel(9, 5), 0u);
  EXPECT_EQ(pixel(14, 5), 0u);
}

TEST_F(gfxSprite, ASizeBeyondIntsRangeSaturates) {
  struct Case {
    Float size;
    Int expected;
  };
  // Width and height are the rect size converted to Int and held to its range. 2^31 gives INT_MAX,
  // -2147483649 gives INT_MIN, NaN gives 0, and -1 is kept as -1.
  const Case cases[] = {{2147483648.0f, INT_MAX}, {-2147483649.0f, INT_MIN}, {1e9f, 1000000000}, {NAN, 0}, {-1.0f, -1}};
  for (const Case& c : cases) {
    ::gfxSprite sprite;
    sprite.setRect(Rect(0.0f, 0.0f, c.size, c.size));
    EXPECT_EQ(sprite.getWidth(), c.expected) << c.size;
    EXPECT_EQ(sprite.getHeight(), c.expected) << c.size;
  }
}

// A damaged number of a layout is logged with the layout's file and the key,
// and the sprite keeps the default: it stays where the pointer reaches it,
// and a damaged rect shows the picture's corner, a round button's size,
// instead of nothing (a 128 x 64 picture: its left 64 x 64).
TEST_F(gfxSprite, ADamagedLayoutNumberIsLoggedWithItsFileAndKeepsTheSpriteOnScreen) {
  struct Case {
    const char* key;
    const char* text;
    Rect rect;
    Vector2 position;
    Point hotspot;
    UInt anchor;
    Float alpha;
  };
  // kStandIn, kNoWhere and kNoPivot are the values that a damaged rect, position and hotspot fall
  // back to; the other constants are the sound values.
  const Rect kRect(8, 4, 64, 32), kStandIn(0, 0, 64, 64);
  const Vector2 kAt(10, 20), kNoWhere;
  const Point kPivot(32, 16), kNoPivot;
  const Case cases[] = {
      {"rect", "NaN NaN NaN NaN", kStandIn, kAt, kPivot, 4, 1.0f},
      {"rect", "-1 -1 -1 -1", kStandIn, kAt, kPivot, 4, 1.0f},
      {"rect", "0 0 2147483648 32", kStandIn, kAt, kPivot, 4, 1.0f},
      {"rect", "0 0 64 -2147483649", kStandIn, kAt, kPivot, 4, 1.0f},
      {"rect", "1e9 0 64 32", kStandIn, kAt, kPivot, 4, 1.0f},
      {"position", "NaN NaN", kRect, kNoWhere, kPivot, 4, 1.0f},
      {"position", "2147483648 -1", kRect, kNoWhere, kPivot, 4, 1.0f},
      {"position", "-1 -1", kRect, Vector2(-1, -1), kPivot, 4, 1.0f},
      {"hotspot", "-2147483649 1e9", kRect, kAt, kNoPivot, 4, 1.0f},
      {"hotspot", "-1 NaN", kRect, kAt, kNoPivot, 4, 1.0f},
      {"anchor", "-1", kRect, kAt, kPivot, 0, 1.0f},
      {"anchor", "2147483648", kRect, kAt, kPivot, 0, 1.0f},
      {"alpha", "-1", kRect, kAt, kPivot, 4, 1.0f},
      {"alpha", "NaN", kRect, kAt, kPivot, 4, 1.0f},
      {"alpha", "1e9", kRect, kAt, kPivot, 4, 1.0f},
  };
  // Sound values for every key. Each case writes one layout with all five keys, only its own key
  // replaced by the damaged text, and std::map writes them in key order: alpha, anchor, hotspot,
  // position, rect.
  const std::map<std::string, std::string> sound = {
      {"rect", "8 4 64 32"}, {"position", "10 20"}, {"hotspot", "32 16"}, {"anchor", "4"}, {"alpha", "1"}};
  // The range each key's warning quotes.
  const std::map<std::string, std::string> ranges = {{"rect", "[0, 16384]"},
                                                     {"position", "[-100000, 100000]"},
                                                     {"hotspot", "[-100000, 100000]"},
                                                     {"anchor", "[0, 8]"},
                                                     {"alpha", "[0, 1]"}};
  UInt index = 0;
  for (const Case& c : cases) {
    // All layouts are written before start(), then read back in a second loop that numbers the
    // files the same way.
    std::string element = "<layout><out texture=\"tex128x64.png\"";
    for (const auto& [key, value] : sound) element += " " + key + "=\"" + (key == c.key ? c.text : value) + "\"";
    write("menu/layout" + std::to_string(index++) + ".xml", element + "/></layout>");
  }
  start();
  index = 0;
  for (const Case& c : cases) {
    const String file = "menu/layout" + std::to_string(index++) + ".xml";
    forgetLog();
    Engine::cXML layout(file);
    ::gfxSprite s(&layout, "out");
    // The warning names the layout file, the key, the text as written and the key's range.
    const std::string line =
        "(WW) File '" + file + "': '" + c.key + "' = '" + c.text + "' is out of range " + ranges.at(c.key) + ".";
    // The in-range position "-1 -1" is the one case that is not damaged. It is recognised by its
    // expected position and must produce no warning.
    const Bool damaged = !(c.position == Vector2(-1, -1));
    EXPECT_EQ(logged(line), damaged) << c.key << " = " << c.text;
    const Rect rect = s.getRect();
    EXPECT_EQ(rect.left, c.rect.left) << c.key << " = " << c.text;
    EXPECT_EQ(rect.top, c.rect.top) << c.key << " = " << c.text;
    EXPECT_EQ(rect.right, c.rect.right) << c.key << " = " << c.text;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.key << " = " << c.text;
    EXPECT_EQ(*s.getPosition(), c.position) << c.key << " = " << c.text;
    EXPECT_EQ(s.getHotspot().x, c.hotspot.x) << c.key << " = " << c.text;
    EXPECT_EQ(s.getHotspot().y, c.hotspot.y) << c.key << " = " << c.text;
    EXPECT_EQ(s.getAnchor(), c.anchor) << c.key << " = " << c.text;
    EXPECT_EQ(s.getAlpha(), c.alpha) << c.key << " = " << c.text;
  }
}

}  // namespace
}  // namespace SystemTest
