// Bitmap text: the font file, measuring, alignment, wrapping, line breaks,
// rotation and translation, against a recording device; the glyphs of a
// real font on the offscreen driver.
#include "system/gfxfont.h"

#include <malloc.h>

#include <filesystem>

#include "budget_limit.h"
#include "log/loadprofiler.h"
#include "resource/hold_budget.h"
#include "settings/strings.h"
#include "system_fixture.h"
#include "test_fonts.h"
#include "test_support.h"

namespace SystemTest {
namespace {

using TestSupport::fontFile;

// Font files that lie about their contents, by name.
struct BrokenFont {
  std::string name;
  std::string bytes;
  std::string line;
};

// Each refused with its line; a font file with more bytes after its glyphs
// than any file may hold beyond its content (16 MiB) is not read at all.
std::vector<BrokenFont> brokenFiles() {
  const std::string good = fontFile({{65, 67, 0}}, {{0, 0, 6, 10, 10}, {10, 0, 6, 10, 10}, {20, 0, 6, 12, 10}});
  const auto invalid = [](const std::string& name) { return "(WW) Specified font '" + name + "' is not valid."; };
  return {{"magic.fnt", "font" + good.substr(4), invalid("magic.fnt")},
          {"short.fnt", good.substr(0, good.size() - 1), invalid("short.fnt")},
          {"ranges.fnt", good.substr(0, 10), invalid("ranges.fnt")},
          {"empty.fnt", "", invalid("empty.fnt")},
          {"huge.fnt", std::string("tnof\xff\xff\xff\x7f", 8), invalid("huge.fnt")},
          {"padded.fnt", good + std::string((16u << 20) + 1, '\0'),
           "(WW) Font 'padded.fnt' is larger than a font can need; it is not read."}};
}

class FakeStrings : public Engine::iStringManager {
 public:
  const WString& translate(const WString& text) override {
    m_last = text == L"greeting" ? L"AB/nBA" : text;
    return m_last;
  }
  Bool isDumpStrings() override { return false; }
  void setDumpStrings(Bool) override {}

 private:
  WString m_last;
};

class gfxFont : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("font.png", 128, 64);
    // 'A'..'C' as glyphs 0..2 (6 x 10 cells, advance 10), '0'..'1' as glyphs 3..4.
    write("test.fnt",
          fontFile({{65, 67, 0}, {48, 49, 3}},
                   {{0, 0, 6, 10, 10}, {10, 0, 6, 10, 10}, {20, 0, 6, 12, 10}, {30, 0, 4, 10, 5}, {40, 0, 4, 10, 5}}));
    for (const BrokenFont& broken : brokenFiles()) write(broken.name, broken.bytes);
    for (const char* name : {"sans16.fnt", "sans16.png"})
      write(name, TestSupport::readFile(TestSupport::binDir() + "/data/fonts/" + name));
    start();
    record();
  }

  std::unique_ptr<::gfxFont> font(const std::string& attributes) {
    return std::make_unique<::gfxFont>(
        xml(R"(<f texture="font.png" font="test.fnt" localized="0" )" + attributes + "/>"));
  }

  // The top-left corner of every glyph drawn by one call.
  std::vector<Vector2> drawn(::gfxFont& f, const Vector2& at, const wchar_t* text) {
    m_recorder->forget();
    f.drawText(at, text);
    renderer()->flush();
    std::vector<Vector2> corners;
    for (const DrawRecord& d : m_recorder->draws)
      for (UInt q = 0; q < d.quads(); ++q) corners.emplace_back(d.vertices[4 * q].x, d.vertices[4 * q].y);
    return corners;
  }
};

TEST_F(gfxFont, GlyphsComeFromTheFileWithTexturePixelSizes) {
  auto f = font(R"(align="1")");
  EXPECT_EQ(f->getLineHeight(), 12.0f);
  m_recorder->forget();
  f->drawText(Vector2(0, 0), L"C");
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const gfxVertex* v = m_recorder->draws[0].vertices.data();
  EXPECT_FLOAT_EQ(v[0].u, 20.0f / 128.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  EXPECT_FLOAT_EQ(v[3].u, 26.0f / 128.0f);
  EXPECT_FLOAT_EQ(v[3].v, 12.0f / 64.0f);
  // Glyphs hang down from the pen, without the sprites' half-pixel shift.
  EXPECT_FLOAT_EQ(v[3].x, 6.0f);
  EXPECT_FLOAT_EQ(v[3].y, 12.0f);
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  EXPECT_NE(m_recorder->draws[0].texture, nullptr);
}

TEST_F(gfxFont, MeasuringAddsAdvancesSpacesAndSpacingTimesTheMultiplier) {
  struct Case {
    const char* attributes;
    const wchar_t* text;
    Bool word;
    Float width;
  };
  const Case cases[] = {
      {"", L"AB", false, 20},
      {"", L"A B", false, 30},
      {"", L"A\u00a0B", false, 30},
      {"", L"AB CA", true, 20},
      {"", L"A\nBBB", false, 10},
      {"", L"AxB?", false, 20},
      {"", L"01", false, 10},
      {R"(multiplier="2")", L"A B", false, 60},
      {R"(intersymbol="1")", L"A B", false, 33},
      {R"(spacewidth="4")", L" ", false, 4},
      // Multiline: the first line ends before the word that would leave the box.
      // Multiline: the line ends at a space when the box is no wider than
      // the line so far plus the next word.
      {R"(multiline="1" size="35 0")", L"AB CC A", false, 20},
      {R"(multiline="1" size="50 0")", L"AB CC A", false, 50},
      {R"(multiline="1" size="100 0")", L"AB CC A", false, 70},
      // A damaged number keeps its default (multiplier 1, spacing 0, space
      // 10, no box).
      {R"(multiplier="100")", L"A B", false, 3000},
      {R"(multiplier="1e9")", L"A B", false, 30},
      {R"(multiplier="-1")", L"A B", false, 30},
      {R"(multiplier="NaN")", L"A B", false, 30},
      {R"(intersymbol="-16384")", L"AB", false, -32748},
      {R"(intersymbol="1e30")", L"A B", false, 30},
      {R"(interlinear="inf")", L"A B", false, 30},
      {R"(spacewidth="-1e9")", L" ", false, 10},
      {R"(multiline="1" size="-1 0")", L"AB CC A", false, 20},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(font(c.attributes)->measureText(c.text, c.word), c.width) << c.attributes << " / " << c.text;
}

// Where a text lies and turns: a damaged number keeps the default, so the
// letters go along the line from the given point.
TEST_F(gfxFont, ADamagedPlaceOrAngleKeepsItsDefault) {
  for (const char* attributes : {R"(position="1e30 0")", R"(position="NaN 1")", R"(angle="1e30")", R"(angle="NaN")"}) {
    auto f = font(std::string("align=\"1\" ") + attributes);
    EXPECT_EQ(*f->getPosition(), Vector2()) << attributes;
    const std::vector<Vector2> corners = drawn(*f, Vector2(5, 7), L"AB");
    ASSERT_EQ(corners.size(), 2u) << attributes;
    EXPECT_EQ(corners[0], Vector2(5, 7)) << attributes;
    EXPECT_EQ(corners[1], Vector2(15, 7)) << attributes;
  }
}

TEST_F(gfxFont, AlignmentPlacesTheFirstLineAroundThePosition) {
  struct Case {
    const char* attributes;
    Float x;
  };
  const Case cases[] = {{R"(align="0")", 90},
                        {R"(align="2")", 80},
                        {R"(align="1")", 100},
                        {R"(align="7")", 100},
                        {R"(align="0" multiline="1" size="60 0")", 120}};
  for (const Case& c : cases) {
    auto f = font(c.attributes);
    const std::vector<Vector2> at = drawn(*f, Vector2(100, 50), L"AB");
    ASSERT_EQ(at.size(), 2u) << c.attributes;
    EXPECT_FLOAT_EQ(at[0].x, c.x) << c.attributes;
    EXPECT_FLOAT_EQ(at[1].x, c.x + 10) << c.attributes;
    EXPECT_FLOAT_EQ(at[0].y, 50) << c.attributes;
  }
}

TEST_F(gfxFont, ALineBreakStartsTheNextLineAlignedAgainOneLineLower) {
  auto f = font(R"(interlinear="3" multiplier="2" string="AB/nC")");
  EXPECT_EQ(f->getText(), L"AB\nC");
  const std::vector<Vector2> at = drawn(*f, Vector2(100, 50), f->getText().c_str());
  ASSERT_EQ(at.size(), 3u);
  // Centred: the first line (40 wide) from 80, the second (20 wide) from 90.
  EXPECT_FLOAT_EQ(at[0].x, 80);
  EXPECT_FLOAT_EQ(at[2].x, 90);
  EXPECT_FLOAT_EQ(at[2].y, 50 + (3 + 12) * 2);
}

TEST_F(gfxFont, MultilineTextWrapsAtSpacesOnlyAndDrawsNoSpaceAtTheBreak) {
  // Words of 60 and 50 pixels in a box 100 wide.
  auto f = font(R"(align="1" multiline="1" size="100 0")");
  std::vector<Vector2> at = drawn(*f, Vector2(0, 0), L"AAAAAA BBBBB");
  ASSERT_EQ(at.size(), 11u);
  EXPECT_FLOAT_EQ(at[5].x, 50);
  EXPECT_FLOAT_EQ(at[6].x, 0);
  EXPECT_FLOAT_EQ(at[6].y, 12);
  // A no-break space never wraps.
  at = drawn(*f, Vector2(0, 0), L"AAAAAA\u00a0BBBBB");
  ASSERT_EQ(at.size(), 11u);
  EXPECT_FLOAT_EQ(at[6].x, 70);
  EXPECT_FLOAT_EQ(at[6].y, 0);
  // Words that fit stay on the line.
  at = drawn(*f, Vector2(0, 0), L"AAA BB");
  EXPECT_FLOAT_EQ(at[3].x, 40);
  EXPECT_FLOAT_EQ(at[3].y, 0);
}

TEST_F(gfxFont, CentredMultilineTextCentresEachLineInsideTheBox) {
  auto f = font(R"(align="0" multiline="1" size="100 0")");
  const std::vector<Vector2> at = drawn(*f, Vector2(10, 0), L"AAAAAA BBBBB");
  ASSERT_EQ(at.size(), 11u);
  EXPECT_FLOAT_EQ(at[0].x, 10 + 20);
  EXPECT_FLOAT_EQ(at[6].x, 10 + 25);
  EXPECT_FLOAT_EQ(at[6].y, 12);
}

TEST_F(gfxFont, ATurnedTextRunsAlongItsAngleWithEachGlyphTurned) {
  auto f = font(R"(angle="90" align="1")");
  m_recorder->forget();
  f->drawText(Vector2(100, 50), L"AB");
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const gfxVertex* v = m_recorder->draws[0].vertices.data();
  EXPECT_NEAR(v[4].x, 100.0f, 1e-4f);
  EXPECT_NEAR(v[4].y, 60.0f, 1e-4f);
  // The glyph's top edge runs down the line, its height to the left.
  EXPECT_NEAR(v[1].x, 100.0f, 1e-4f);
  EXPECT_NEAR(v[1].y, 56.0f, 1e-4f);
  EXPECT_NEAR(v[2].x, 90.0f, 1e-4f);
  EXPECT_NEAR(v[2].y, 50.0f, 1e-4f);
  // Centred along the angle.
  auto centred = font(R"(angle="90")");
  const std::vector<Vector2> at = drawn(*centred, Vector2(100, 50), L"AB");
  EXPECT_NEAR(at[0].x, 100.0f, 1e-4f);
  EXPECT_NEAR(at[0].y, 40.0f, 1e-4f);
}

TEST_F(gfxFont, AlphaAndColourLiveInTheColour) {
  auto f = font(R"(color="80FF0000")");
  EXPECT_EQ(f->getColor(), 0x80FF0000u);
  f->setAlpha(0.5f);
  EXPECT_EQ(f->getAlpha(), 127.0f);
  EXPECT_EQ(f->getColor(), 0x7FFF0000u);
  EXPECT_EQ(font("")->getColor(), 0xFFFFFFFFu);
  const std::vector<Vector2> at = drawn(*f, Vector2(0, 0), L"A");
  EXPECT_EQ(m_recorder->draws[0].vertices[0].colour, 0x7FFF0000u);
}

TEST_F(gfxFont, TextsAreTranslatedWhenLocalized) {
  FakeStrings strings;
  ::gfxFont localized(xml(R"(<f string="greeting"/>)"));
  EXPECT_EQ(localized.getText(), L"AB\nBA");
  ::gfxFont plain(xml(R"(<f string="greeting" localized="0"/>)"));
  EXPECT_EQ(plain.getText(), L"greeting");
  EXPECT_EQ(localized.translate(L"other"), L"other");
}

TEST_F(gfxFont, BrokenFontFilesAreRefusedAndDrawNothing) {
  for (const BrokenFont& broken : brokenFiles()) {
    SCOPED_TRACE(broken.name);
    forgetLog();
    const auto read_before = Engine::LoadProfiler::m_read_bytes;
    auto f = std::make_unique<::gfxFont>(xml(R"(<f texture="font.png" localized="0" font=")" + broken.name + "\"/>"));
    EXPECT_TRUE(logged(broken.line));
    EXPECT_LT(Engine::LoadProfiler::m_read_bytes - read_before, 1u << 20);
    EXPECT_EQ(f->measureText(L"AB C", false), 10.0f);
    EXPECT_TRUE(drawn(*f, Vector2(0, 0), L"ABC").empty());
    EXPECT_TRUE(f->hasGlyph(32));
    EXPECT_FALSE(f->hasGlyph(65));
  }
  // Every text of the font reads it; the refusal of a larger one is told once.
  forgetLog();
  ::gfxFont again(xml(R"(<f texture="font.png" localized="0" font="padded.fnt"/>)"));
  EXPECT_FALSE(logged("padded.fnt"));
  forgetLog();
  ::gfxFont missing(xml(R"(<f font="nowhere.fnt"/>)"));
  EXPECT_TRUE(logged("(WW) Specified font 'nowhere.fnt' not found."));
}

// A font at its bound: a range for each code and every glyph the format
// reaches, laid under many names that are links to one file.
class gfxFontAtItsBound : public SystemFixture {
 protected:
  static constexpr int kNames = 12;

  void SetUp() override {
    SystemFixture::SetUp();
    writePng("font.png", 128, 64);
    std::string bytes = "tnof" + le(0x10000, 4);
    for (std::uint32_t code = 0; code < 0x10000; ++code)
      for (int field = 0; field < 3; ++field) bytes += le(code, 2);
    bytes += le(0x20000, 4) + std::string(20u * 0x20000, '\0');
    write("bound.fnt", bytes);
    for (int i = 0; i < kNames; ++i)
      std::filesystem::create_hard_link(m_folders.data + "bound.fnt", m_folders.data + name(i));
    start();
    record();
  }

  static std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
  }
  static std::string name(int i) { return "bound" + std::to_string(i) + ".fnt"; }
  std::unique_ptr<::gfxFont> text(const std::string& font) {
    return std::make_unique<::gfxFont>(xml(R"(<f texture="font.png" localized="0" font=")" + font + "\"/>"));
  }
  static std::size_t heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
  }
};

TEST_F(gfxFontAtItsBound, ALayoutOfTextsEachInAFontAtItsBoundHoldsNoMoreThanTheBudgetWithOneLineEach) {
  const Engine::cHoldBudget& budget = Engine::cHoldBudget::instance();
  const Engine::cHoldBudget::Bytes before = budget.held();
  std::vector<std::unique_ptr<::gfxFont>> texts;
  texts.push_back(text("bound.fnt"));
  const Engine::cHoldBudget::Bytes one = budget.held() - before;
  // The tables of 65,536 ranges and glyphs: some 13 MB in the game's maps.
  EXPECT_GT(one, 10u << 20);
  TestSupport::BudgetLimit limit(before + one * 7 / 2);
  forgetLog();
  const std::size_t heap = heapInUse();
  for (int i = 0; i < kNames; ++i) texts.push_back(text(name(i)));
  EXPECT_LE(heapInUse(), heap + (budget.limit() - before));
  EXPECT_LE(budget.held(), budget.limit());
  const std::vector<std::string> lines = m_log->lines();
  ASSERT_EQ(lines.size(), std::size_t(kNames - 2));
  for (int i = 0; i < kNames; ++i) {
    SCOPED_TRACE(i);
    const bool held = i < 2;
    EXPECT_EQ(texts[std::size_t(i + 1)]->hasGlyph(65), held);
    if (!held) {
      EXPECT_EQ(lines[std::size_t(i - 2)].rfind("(WW) '" + name(i) + "' is not loaded: its ", 0), 0u);
    }
  }
  // Another text in a refused font is left without glyphs and not told again.
  forgetLog();
  EXPECT_FALSE(text(name(kNames - 1))->hasGlyph(65));
  EXPECT_TRUE(m_log->lines().empty());
  texts.clear();
  EXPECT_EQ(budget.held(), before);
}

TEST_F(gfxFont, AMissingElementLeavesAnEmptyFont) {
  forgetLog();
  ::gfxFont f(xml("<layout/>"), "title");
  EXPECT_TRUE(m_log->lines().empty());
  EXPECT_TRUE(f.hasGlyph(32));
  EXPECT_EQ(f.measureText(L"A", false), 0.0f);
}

TEST_F(gfxFont, GlyphsOfARealFontShowOnScreen) {
  gfxRenderer::destroyInstance();
  renderer()->init(200, 64, 48);
  ::gfxFont f(xml(R"(<f texture="sans16.png" font="sans16.fnt" localized="0" align="1" color="FFFFFF"/>)"));
  renderer()->beginFrame();
  f.drawText(Vector2(4, 4), L"Hi!");
  renderer()->endFrame();
  Int lit = 0;
  for (UInt y = 0; y < 48; ++y)
    for (UInt x = 0; x < 64; ++x)
      if (pixel(x, y) & 0x808080u) {
        ++lit;
        EXPECT_GE(x, 4u);
        EXPECT_GE(y, 4u);
        EXPECT_LT(x, 40u);
        EXPECT_LT(y, 24u);
      }
  EXPECT_GT(lit, 15);
}

}  // namespace
}  // namespace SystemTest
