// Buttons and check boxes: their states and sprites through the widget
// manager, captions, the click sound and the particle effect.
#include "system/gui/guibutton.h"

#include "scripted_audio.h"
#include "sound/soundmanager.h"
#include "system/gui/guicheckbox.h"
#include "system/gui/guimanager.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

// Records what the button asks of its effect.
class cEffectProbe : public iWidgetEffect {
 public:
  void setTranslation(const Vector2& position) override { s_translation = position; }
  void draw() override { ++s_draws; }
  void reset() override { ++s_resets; }

  // These are static so the test can read them after the button owns the probe. SetUp zeroes the
  // counters. s_name keeps the last name asked for, even when no probe was made.
  static inline Vector2 s_translation;
  static inline Int s_draws = 0;
  static inline Int s_resets = 0;
  static inline String s_name;
};

// Only "sparkle" yields a probe. Any other name returns null, like a factory with no such effect.
std::unique_ptr<iWidgetEffect> makeProbe(const String& name) {
  cEffectProbe::s_name = name;
  return name == "sparkle" ? std::make_unique<cEffectProbe>() : nullptr;
}

class guiButton : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    start();
    cEffectProbe::s_draws = cEffectProbe::s_resets = 0;
    // Installs the probe factory before each test builds its buttons, so buttons with a particle
    // element get a probe.
    setWidgetEffectFactory(&makeProbe);
  }
  void TearDown() override {
    // Removes the factory so that it does not outlive this fixture.
    setWidgetEffectFactory(nullptr);
    WidgetFixture::TearDown();
  }

  // One frame of the manager with the pointer at x (y 25) held or not; a
  // release happens where the pointer is.
  Int frame(Float x, Bool held) {
    // A press happens on the first held frame and a move on later held frames. On the frame the
    // hold ends, the pointer moves first and then releases. With nothing held before or now, the
    // pointer is left alone. The manager's return is 1 (the button's id) on a click and 0
    // otherwise.
    if (held && !m_held)
      m_pointer->press(x, 25);
    else if (held)
      m_pointer->move(x, 25);
    else if (m_held) {
      m_pointer->move(x, 25);
      m_pointer->release();
    }
    m_held = held;
    return m_manager.update(1.0f / 60.0f);
  }

  ::guiManager m_manager;
  Bool m_held = false;
};

TEST_F(guiButton, ShowsTheSpriteOfItsState) {
  auto* b = new ::guiButton(1, xml(button("b", 0, 0)));
  m_manager.add(b);
  gfxSprite* out = b->getCurrentSprite();
  ASSERT_NE(out, nullptr);
  frame(50, true);
  gfxSprite* pressed = b->getCurrentSprite();
  EXPECT_NE(pressed, out);
  frame(150, true);  // dragged off: out again, still pressed
  EXPECT_EQ(b->getCurrentSprite(), out);
  EXPECT_TRUE(b->isPressed());
  frame(50, true);  // back over it: pressed again
  EXPECT_EQ(b->getCurrentSprite(), pressed);
  m_manager.setEnabled(1, false);
  // The test calls updateSprite after disabling and before it reads the sprite.
  b->updateSprite();
  gfxSprite* disabled = b->getCurrentSprite();
  EXPECT_NE(disabled, out);
  EXPECT_NE(disabled, pressed);
}

TEST_F(guiButton, APressReleasedElsewhereStaysPressedUntilTheNextPressOrReset) {
  auto* b = new ::guiButton(1, xml(button("b", 0, 0)));
  m_manager.add(b);
  frame(50, true);
  frame(150, true);
  // A release off the button is no click, yet the button stays pressed.
  EXPECT_EQ(frame(150, false), 0);
  EXPECT_TRUE(b->isPressed());
  frame(50, true);
  // The next press and release over the button clicks it and clears the pressed state.
  EXPECT_EQ(frame(50, false), 1);
  EXPECT_FALSE(b->isPressed());
  frame(50, true);
  frame(150, true);
  frame(150, false);
  // reset clears both the pressed and the hover state left by the release off the button.
  b->reset();
  EXPECT_FALSE(b->isPressed());
  EXPECT_FALSE(b->isHover());
}

TEST_F(guiButton, WithoutAPressedSpriteKeepsItsOutSpriteWhilePressed) {
  auto* b = new ::guiButton(1, xml(R"(<b><button><out rect="0 0 100 50"/></button></b>)"));
  m_manager.add(b);
  gfxSprite* out = b->getCurrentSprite();
  frame(50, true);
  EXPECT_EQ(b->getCurrentSprite(), out);
  // The click still counts when no pressed sprite exists.
  EXPECT_EQ(frame(50, false), 1);
}

TEST_F(guiButton, WithoutAnOutSpriteIsNeverHitNorDrawn) {
  // Covers both an element without a button and a button with only a pressed sprite: neither has
  // an out sprite.
  for (const char* text : {"<b/>", "<b><button><pressed rect=\"0 0 100 50\"/></button></b>"}) {
    ::guiManager manager;
    auto* b = new ::guiButton(1, xml(text));
    manager.add(b);
    EXPECT_EQ(b->getCurrentSprite(), nullptr);
    EXPECT_FALSE(b->hitTest(Vector2(50, 25)));
    record();
    b->draw();
    renderer()->flush();
    EXPECT_TRUE(m_recorder->draws.empty());
  }
  ::guiButton missing(1, xml("<dialog/>"), "btnleft");
  EXPECT_EQ(missing.getCurrentSprite(), nullptr);
}

TEST_F(guiButton, HitsAtItsSpritePlusTheOrigin) {
  ::guiButton b(1, xml(button("b", 10, 10, 20, 20)));
  b.setOrigin(Vector2(100, 0));
  EXPECT_FALSE(b.hitTest(Vector2(15, 15)));
  // The sprite spans 10..30, and the origin moves hits to 110..130. The sprite's own position
  // stays (10, 10), so the origin is only added when testing.
  EXPECT_TRUE(b.hitTest(Vector2(115, 15)));
  EXPECT_EQ(*b.getCurrentSprite()->getPosition(), Vector2(10, 10));
}

TEST_F(guiButton, ACheckBoxTogglesItsSpriteSetOnEachClick) {
  auto* c = new guiCheckBox(1, xml(R"(<c><button state="0"><out rect="0 0 100 50"/><out2 rect="0 0 100 50"/>
                                        <pressed rect="0 0 100 50"/><pressed2 rect="0 0 100 50"/></button></c>)"));
  m_manager.add(c);
  gfxSprite* first = c->getCurrentSprite();
  EXPECT_FALSE(c->isChecked());
  frame(50, true);
  EXPECT_EQ(frame(50, false), 1);
  EXPECT_TRUE(c->isChecked());
  frame(50, false);
  gfxSprite* second = c->getCurrentSprite();
  EXPECT_NE(second, first);
  frame(50, true);
  EXPECT_EQ(frame(50, false), 1);
  EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(c->getCurrentSprite(), first);
  // Unchecking a box that is already unchecked keeps the first sprite set. Checking it in code
  // picks the second set without a click.
  c->setChecked(false);
  EXPECT_EQ(c->getCurrentSprite(), first);
  c->setChecked(true);
  EXPECT_EQ(c->getCurrentSprite(), second);
}

TEST_F(guiButton, ACheckBoxStartsInItsLayoutsState) {
  guiCheckBox c(1, xml(R"(<c><button state="1"><out rect="0 0 10 10"/><out2 rect="0 0 20 20"/></button></c>)"));
  EXPECT_TRUE(c.isChecked());
  // A width of 20 identifies out2, since out is 10 wide.
  EXPECT_EQ(c.getCurrentSprite()->getWidth(), 20);
}

TEST_F(guiButton, CaptionsAreTheCaptionAndItsChildrenPlacedFromTheAnchoredButton) {
  record();
  ::guiButton b(1, xml(button("b", 100, 100, 100, 50,
                              "<caption " + font() +
                                  R"( string="AB" align="1" position="5 6">)"
                                  "<z " +
                                  font() +
                                  R"( string="C" align="1" position="0 20"/>)"
                                  "<a " +
                                  font() + R"( string="D" align="1" position="0 40"/></caption>)")));
  ASSERT_EQ(b.getCaptionCount(), 3u);
  EXPECT_EQ(b.getCaption(0)->getText(), L"AB");
  EXPECT_EQ(b.getCaption(1)->getText(), L"D");  // child order: by tag
  EXPECT_EQ(b.getCaption(2)->getText(), L"C");
  b.setCaption(L"X", 1);
  // Index 7 is out of range here: the count stays 3 and no caption changes.
  b.setCaption(L"Y", 7);
  EXPECT_EQ(b.getCaption(1)->getText(), L"X");
  b.setOrigin(Vector2(10, 0));
  m_recorder->forget();
  b.draw();
  renderer()->flush();
  // The sprite, then the glyphs: "AB" starts at the button's corner plus
  // the caption's offset.
  std::vector<gfxVertex> glyphs;
  // Draws with a texture are taken as the glyphs.
  for (const DrawRecord& d : m_recorder->draws)
    if (d.texture) glyphs.insert(glyphs.end(), d.vertices.begin(), d.vertices.end());
  ASSERT_GE(glyphs.size(), 4u);
  EXPECT_FLOAT_EQ(glyphs[0].x, 115.0f);
  // The button corner 100, plus the origin 10 and the caption offset 5, gives 115. The corner 100
  // plus the offset 6 gives 106.
  EXPECT_FLOAT_EQ(glyphs[0].y, 106.0f);
}

using guiButtonSound = WidgetFixture;

TEST_F(guiButtonSound, AClickPlaysItsSound) {
  Harness::cScriptedAudio audio;
  write("sounds/click.wav", Harness::toneWave());
  start();
  Engine::cSoundManager sound;
  // The button gives its sound back before the sound service goes.
  ::guiManager manager;
  manager.add(new ::guiButton(1, xml(button("b", 0, 0, 100, 50, R"(<sounds click="sounds/click.wav"/>)"))));
  m_pointer->press(50, 25);
  manager.update(0.0f);
  // A press alone plays nothing. The sound starts on the release that counts as the click.
  EXPECT_EQ(audio.playingCount(), 0);
  m_pointer->release();
  EXPECT_EQ(manager.update(0.0f), 1);
  EXPECT_EQ(audio.playingCount(), 1);
}

TEST_F(guiButton, TheEffectFollowsTheButtonAndIsNotDrawnWhileDisabled) {
  ::guiButton b(1, xml(button("b", 10, 20, 100, 50, R"(<particle name="sparkle" delta="3 4"/>)")));
  EXPECT_EQ(cEffectProbe::s_name, "sparkle");
  ASSERT_NE(b.getEffect(), nullptr);
  // The effect sits at the sprite position plus the delta: (10 + 3, 20 + 4).
  EXPECT_EQ(cEffectProbe::s_translation, Vector2(13, 24));
  b.setOrigin(Vector2(100, 0));
  b.draw();
  EXPECT_EQ(cEffectProbe::s_draws, 1);
  // Drawing moves the effect by the origin: 13 + 100 = 113.
  EXPECT_EQ(cEffectProbe::s_translation, Vector2(113, 24));
  b.setEnabled(false);
  b.updateSprite();
  b.draw();
  // A disabled button skips its effect, so the draw count stays at 1.
  EXPECT_EQ(cEffectProbe::s_draws, 1);
  b.reset();
  EXPECT_EQ(cEffectProbe::s_resets, 1);
  ::guiButton unknown(2, xml(button("b", 0, 0, 10, 10, R"(<particle name="nothing"/>)")));
  EXPECT_EQ(unknown.getEffect(), nullptr);
  // A button whose effect name is unknown has no effect and still draws.
  unknown.draw();
}

}  // namespace
}  // namespace SystemTest
