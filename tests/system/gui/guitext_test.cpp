// Text widgets: prefix and suffix, the widget's anchor, the pulsing text,
// and the edit box's characters, cursor and handler.
#include "system/gui/guitext.h"

#include <string>

#include "input/cinput.h"
#include "settings/strings.h"
#include "system/gui/guieditbox.h"
#include "system/gui/guitexturgent.h"
#include "test_font.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

// Brackets every text it is asked for, so each translation shows.
class cBracketStrings : public Engine::iStringManager {
 public:
  // Leaves empty text and text already starting with '[' as they are, so "key" becomes "[key]" and
  // "[key]" stays "[key]". The result is kept in m_last, so the returned reference stays valid
  // until the next call.
  const WString& translate(const WString& text) override {
    m_last = text.empty() || text[0] == L'[' ? text : L"[" + text + L"]";
    return m_last;
  }
  Bool isDumpStrings() override { return false; }
  void setDumpStrings(Bool) override {}

 private:
  WString m_last;
};

using guiText = WidgetFixture;

TEST_F(guiText, SetTextTranslatesPrefixTextAndSuffixEachOnItsOwn) {
  start();
  cBracketStrings strings;
  ::guiText text(0, xml("<t " + font() + R"( localized="1" string="key" string_before="x" string_after="y"/>)"));
  EXPECT_EQ(text.getText(), L"[key]");  // the font's own string, no prefix or suffix
  text.setText(L"mid");
  EXPECT_EQ(text.getText(), L"[x][mid][y]");
}

TEST_F(guiText, DrawsWithItsOwnAnchorAndGivesTheFontItsAnchorBack) {
  start();
  record();
  // With the anchor on the far edges, the position 10, 20 plus the origin 1, 2 is measured back
  // from 960 x 640, giving the expected x 949 and y 618.
  g_screen_width = 960;
  g_screen_height = 640;
  ::guiText text(0, xml("<t " + font() + R"( string="A" align="1" anchor="2" position="10 20"/>)"));
  text.getFont()->setAnchor(kAnchorTopLeft);
  text.setOrigin(Vector2(1, 2));
  // Drops the calls made while the text was set up, so draws holds only this draw.
  m_recorder->forget();
  text.draw();
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  EXPECT_FLOAT_EQ(m_recorder->draws[0].vertices[0].x, 960.0f - 11.0f);
  EXPECT_FLOAT_EQ(m_recorder->draws[0].vertices[0].y, 640.0f - 22.0f);
  EXPECT_EQ(text.getFont()->getAnchor(), static_cast<UInt>(kAnchorTopLeft));
}

TEST_F(guiText, AMissingChildLeavesATextWithoutFontThatDrawsNothing) {
  start();
  record();
  ::guiText text(0, xml("<parent/>"), "caption");
  EXPECT_EQ(text.getFont(), nullptr);
  text.setText(L"anything");
  EXPECT_TRUE(text.getText().empty());
  text.draw();
  renderer()->flush();
  EXPECT_TRUE(m_recorder->draws.empty());
}

// Speed 2 moves the alpha through half its range every 0.25 seconds: FF, 7F, 00, 7F, FF, 7F, while
// the RGB part 204060 never changes.
TEST_F(guiText, AnUrgentTextFadesOutAndInAtItsSpeed) {
  start();
  guiTextUrgent urgent(0, xml("<t " + font() + R"( speed="2" color="ff204060"/>)"));
  const struct {
    Float dt;
    UInt colour;
  } steps[] = {{0.0f, 0xFF204060u},  {0.25f, 0x7F204060u}, {0.25f, 0x00204060u},
               {0.25f, 0x7F204060u}, {0.25f, 0xFF204060u}, {0.25f, 0x7F204060u}};
  // The first update starts the fall from full opacity.
  for (const auto& s : steps) {
    urgent.update(s.dt);
    // Prints the pulse alpha when the colour does not match.
    EXPECT_EQ(urgent.getFont()->getColor(), s.colour) << urgent.getPulseAlpha();
  }
  // After reset, the next update shows full opacity again, whatever its time step; only the update
  // after that moves the alpha.
  urgent.reset();
  urgent.update(0.25f);
  EXPECT_EQ(urgent.getFont()->getColor(), 0xFF204060u);
  urgent.update(0.25f);
  EXPECT_EQ(urgent.getFont()->getColor(), 0x7F204060u);
}

// A speed beyond the sound range keeps the default, logged with the file;
// the pulse's alpha always lies within a byte.
TEST_F(guiText, AnUrgentTextsDamagedSpeedKeepsTheDefault) {
  start();
  // Values just outside the 32-bit int range, NaN and a negative speed are all expected to be
  // logged as out of range.
  for (const char* speed : {"-2147483649", "2147483648", "NaN", "-1"}) {
    SCOPED_TRACE(speed);
    // Clears the log, so logged() sees only this widget's construction.
    forgetLog();
    guiTextUrgent urgent(0, xml("<t " + font() + " speed=\"" + speed + R"(" color="ff204060"/>)"));
    EXPECT_TRUE(logged(std::string("'speed' = '") + speed + "' is out of range"));
    // At the default speed of 1: a quarter down, then a quarter more.
    urgent.update(0.0f);
    urgent.update(0.25f);
    // At speed 1, a quarter of a second takes off a quarter of 255: 255 × 0.75 = 191.25, or BF;
    // half takes it to 127.5, or 7F.
    EXPECT_EQ(urgent.getFont()->getColor(), 0xBF204060u) << urgent.getPulseAlpha();
    urgent.update(0.25f);
    EXPECT_EQ(urgent.getFont()->getColor(), 0x7F204060u) << urgent.getPulseAlpha();
  }
}

class guiEditBox : public WidgetFixture {
 protected:
  // A box 24 pixels wide (three glyphs of the test font).
  std::unique_ptr<::guiEditBox> box(const std::string& attributes = R"(size="24 10")") {
    // The cursor is a 2 x 10 rectangle that flashes with a period of 0.5.
    return std::make_unique<::guiEditBox>(1,
                                          xml("<d><edit " + font() + R"( align="1" position="100 50" )" + attributes +
                                              R"(><cursor rect="0 0 2 10" flash="0.5"/></edit></d>)"),
                                          "edit");
  }
};

TEST_F(guiEditBox, TakesOnlyPrintableCharactersOfTheFontWithinTheBox) {
  start();
  struct Case {
    const char* name;
    std::vector<UInt16> typed;
    const wchar_t* text;
    const char* attributes;
  };
  // Codes 8 (backspace), 10 and 13 (line breaks), 0x85 and 127 (controls), the surrogates and 0xE9
  // and 0x416 (not in the font) test the rejection rules; width 24 holds three 8-pixel glyphs, so
  // a fourth is refused.
  const Case cases[] = {
      {"letters", {'a', 'b'}, L"ab", R"(size="24 10")"},
      {"the box width", {'a', 'b', 'c', 'd'}, L"abc", R"(size="24 10")"},
      {"a box of no width", {'a'}, L"", R"(size="0 10")"},
      {"backspace", {'a', 'b', 8}, L"a", R"(size="24 10")"},
      {"backspace on nothing", {8, 8}, L"", R"(size="24 10")"},
      {"line breaks", {'a', 10, 13, 'b'}, L"ab", R"(size="24 10")"},
      {"control characters", {1, 9, 27, 127, 0x85, 'a'}, L"a", R"(size="24 10")"},
      {"surrogate halves", {0xD83D, 0xDE00, 'a'}, L"a", R"(size="24 10")"},
      {"outside the font", {0xE9, 0x416, 'a'}, L"a", R"(size="24 10")"},
      {"a space", {'a', ' ', 'b'}, L"a b", R"(size="24 10")"},
      {"the filter", {'a', 'B', 'x', 'b'}, L"ab", R"(size="24 10" filter="ab")"},
      {"a filter with a space", {'a', ' ', 'x', 'b'}, L"a b", R"(size="24 10" filter="a b")"},
  };
  for (const Case& c : cases) {
    auto edit = box(c.attributes);
    // Characters are fed straight to the box here, so these cases need no activation.
    for (UInt16 u : c.typed) edit->onCharacter(u);
    EXPECT_EQ(edit->getText(), c.text) << c.name;
  }
}

TEST_F(guiEditBox, KeepsTheTypedTextWithoutLineBreaksPrefixesOrTranslations) {
  start();
  // The prefix "x" makes getText differ from the typed text, while getTypedText holds only what
  // was typed, with "/n" kept as two characters.
  auto edit = box(R"(size="100 10" localized="0" string_before="x")");
  for (UInt16 u : {'a', '/', 'n', 'b'}) edit->onCharacter(u);
  EXPECT_EQ(edit->getTypedText(), L"a/nb");
  EXPECT_NE(edit->getText(), L"a/nb");
  edit->onCharacter(8);
  EXPECT_EQ(edit->getTypedText(), L"a/n");
  // setText replaces the typed text, and later characters are appended to the new text.
  edit->setText(L"c/n");
  edit->onCharacter('d');
  EXPECT_EQ(edit->getTypedText(), L"c/nd");
}

TEST_F(guiEditBox, ListensOnlyWhileActiveAndNeverAfterItIsGone) {
  start();
  // Typing through m_pointer reaches the box only between activate and deactivate.
  auto edit = box();
  m_pointer->type('a');
  EXPECT_EQ(edit->getText(), L"");
  edit->activate();
  m_pointer->type('a');
  EXPECT_EQ(edit->getText(), L"a");
  edit->deactivate();
  m_pointer->type('b');
  EXPECT_EQ(edit->getText(), L"a");
  edit->activate();
  // Destroys the box while it is still active.
  edit.reset();
  // A box destroyed while listening left no handler behind.
  m_pointer->type('c');
}

TEST_F(guiEditBox, PlacesItsCursorAtTheEndOfTheTextByAlignment) {
  start();
  const struct {
    const char* align;
    Float x;
  } cases[] = {{"0", 100 + 8}, {"2", 100 + 16}, {"1", 100}, {"5", 100}};
  for (const auto& c : cases) {
    ::guiEditBox edit(1,
                      xml("<d><edit " + font() + R"( size="100 10" position="100 50" align=")" + c.align +
                          R"("><cursor rect="0 0 2 10"/></edit></d>)"),
                      "edit");
    edit.setText(L"ab");
    edit.setOrigin(Vector2(0, 5));
    // y is the position 50 plus the origin 5.
    EXPECT_EQ(*edit.getCursor()->getPosition(), Vector2(c.x, 55)) << c.align;
  }
}

TEST_F(guiEditBox, BlinksItsCursorEveryFlashPeriodHiddenFirst) {
  start();
  auto edit = box();
  // The cursor starts shown; at 0.25-second steps it is hidden at 0.25 and 0.5, shown at 0.75 and
  // 1.0, and hidden again at 1.25.
  EXPECT_TRUE(edit->isCursorShown());
  const Bool shown[] = {false, false, true, true, false};
  for (Bool s : shown) {
    edit->update(0.25f);
    EXPECT_EQ(edit->isCursorShown(), s);
  }
}

}  // namespace
}  // namespace SystemTest
