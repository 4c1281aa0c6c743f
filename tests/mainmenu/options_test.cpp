// The options in the whole game: the volumes' dead band, the reset and its
// confirmation, full screen on a desktop too small for a window.
#include "mainmenu/options.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/frontendscreens.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "fake_display.h"
#include "frontend_fixture.h"
#include "graphics/graphics.h"
#include "logic/profile.h"
#include "profile_files.h"
#include "settings/settings.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "system/gui/guicheckbox.h"
#include "system/gui/guislider.h"
#include "test_support.h"

namespace FrontEndTest {
namespace {

class Options : public FrontEnd {
 protected:
  void TearDown() override {
    FrontEnd::TearDown();
    m_display.reset();
  }
  // Frameless, as an X server without a window manager; set before start.
  void display(UInt width, UInt height, Int work_width, Int work_height, Bool fullscreen_granted = true) {
    m_display.reset();  // first: its end clears the display's answers
    m_display = std::make_unique<TestSupport::cFakeDisplay>(width, height, work_width, work_height, fullscreen_granted);
  }
  // The options opened from the menu of a run with a player.
  cOptions& open(const char* player = "Opal") {
    // Order matters: the game starts and reaches the menu, a player is made there, and only then
    // is the options button tapped.
    start();
    toMenu();
    createPlayer(player);
    return reopen();
  }
  // Taps the options button and waits, with a limit of 10, until the mode is options and running.
  // One more frame passes before the screen is taken. It can be called again after the options
  // were closed back to the menu.
  cOptions& reopen() {
    m_game->tap("btnoptions");
    EXPECT_TRUE(m_game->waitFor([] { return getAppMode() == kModeOptions && getAppState() == kStateRunning; }, 10));
    m_game->frames(1);
    return *getOptionsScreen();
  }
  // Starts from false and lets the settings fill it. The tests can then compare the stored choice
  // with what the box and the display show.
  static Bool fullScreenSetting() {
    Bool full = false;
    Engine::iSettings::instance()->getBool("graphics", "fullscreen", full);
    return full;
  }

  // Null until display() is called. Released only after the base fixture's teardown has run.
  std::unique_ptr<TestSupport::cFakeDisplay> m_display;
};

// A slider move of 1 is ignored and a move of 2 is taken. The stored volume is the slider value
// over 100, so a slider at 50 moved to 52 stores 0.52.
TEST_F(Options, AVolumeChangesOnlyWhenItsSliderMovedMoreThanOnePoint) {
  cOptions& options = open();
  guiSlider* music = options.getMusicSlider();
  ASSERT_NE(music, nullptr);
  const Float start_value = music->getValue();
  const Float stored = g_game_state->getFloat("Music", -1.0f);
  music->setValue(start_value + 1.0f);
  m_game->frames(13);
  EXPECT_FLOAT_EQ(g_game_state->getFloat("Music", -1.0f), stored);
  music->setValue(start_value + 2.0f);
  m_game->frames(13);
  EXPECT_FLOAT_EQ(g_game_state->getFloat("Music", -1.0f), (start_value + 2.0f) / 100.0f);
  // The music player's own volume is checked only when it reports more than zero.
  if (musicGetVolume() > 0.0f) {
    EXPECT_FLOAT_EQ(musicGetVolume(), (start_value + 2.0f) / 100.0f);
  }

  guiSlider* sound = options.getSoundSlider();
  // Sound is moved down by 5, past the band. The expected value is read back from the slider after
  // the move, so any limit the slider applies is included.
  sound->setValue(sound->getValue() - 5.0f);
  const Float expected = sound->getValue() / 100.0f;
  m_game->frames(13);
  EXPECT_FLOAT_EQ(g_game_state->getFloat("Sound", -1.0f), expected);
  // Closing saves them with the profile.
  m_game->tap("btnleft");
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  // Compared with a tolerance because the stored value comes back as text.
  EXPECT_NEAR(std::stof(Harness::storedValues(m_game->writablePath(), "Opal")["Sound"].text), expected, 1e-5f);
}

// The sliders show the volumes in percent: a sound volume of 0.4 shows as 40. The music slider
// tops out at 100.
TEST_F(Options, TheOptionsOpenWithTheVolumesThePlayerHas) {
  cOptions& options = open();
  const Engine::cSoundManager* sound = Engine::cSoundManager::instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_FLOAT_EQ(options.getSoundSlider()->getValue(), sound->getVolume() * 100.0f);
  EXPECT_FLOAT_EQ(options.getMusicSlider()->getValue(), musicGetVolume() * 100.0f);
  EXPECT_FLOAT_EQ(options.getMusicSlider()->getMax(), 100.0f);
}

TEST_F(Options, CancellingTheResetGoesBackAndConfirmingItClosesTheOptions) {
  cOptions& options = open();
  // Stars are set and saved first, so that a reset shows as a drop to 0.
  g_game_state->m_stars = 50;
  g_game_state->saveProfile();
  m_game->tap("btnreset");
  ASSERT_TRUE(options.getResetConfirmation()->isVisible());
  // btnright on the confirmation cancels it: the confirmation hides, the options stay open and the
  // stars are kept.
  m_game->tap("btnright");
  EXPECT_FALSE(options.getResetConfirmation()->isVisible());
  EXPECT_EQ(getAppMode(), kModeOptions);
  EXPECT_EQ(g_game_state->m_stars, 50);

  // btnleft confirms the reset. The options close to the menu and the stars go to 0, but the
  // player keeps the same name.
  m_game->tap("btnreset");
  m_game->tap("btnleft");
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_EQ(g_game_state->m_stars, 0);
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "Opal");
}

// A player named user must come through another player's reset unchanged: its whole file is
// compared before and after.
TEST_F(Options, AResetLeavesAnotherPlayerCalledUserByteForByte) {
  start();
  toMenu();
  // user is made first with 9 stars. zed is then made through the profile list and given 40, so
  // zed is current when the options open.
  createPlayer("user");
  g_game_state->m_stars = 9;
  g_game_state->saveProfile();
  m_game->tap("btnprofiles");
  m_game->tap("btnnew");
  createPlayer("zed");
  m_game->tap("btnright");
  g_game_state->m_stars = 40;
  g_game_state->saveProfile();
  const std::string user = TestSupport::readFile(playerFile("user"));
  // Only zed's path is kept, not its contents. The reset gives zed a new file and removes this
  // one.
  const std::string zed_before = playerFile("zed");

  reopen();
  m_game->tap("btnreset");
  m_game->tap("btnleft");
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_EQ(TestSupport::readFile(playerFile("user")), user);
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "zed");
  EXPECT_NE(playerFile("zed"), zed_before);
  EXPECT_FALSE(TestSupport::fileExists(zed_before));
  // shop_money holds the stars as stored: zed is back at 0 while user keeps 9.
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "zed")["shop_money"].text, "0");
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "user")["shop_money"].text, "9");
}

TEST_F(Options, OpenedFromABattleTheResetIsDisabled) {
  // open() brings up a running game with a player. The two screens below are then built by hand,
  // once as if opened from a battlefield and once from the main menu.
  open();
  for (Bool from_battlefield : {true, false}) {
    cOptions options;
    options.setOpenedFrom(from_battlefield ? kModeBattlefield : kModeMainMenu, from_battlefield);
    options.precache();
    ASSERT_TRUE(options.load());
    guiObject* reset = options.findWidget(cOptions::kReset);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->isEnabled(), !from_battlefield);
    // purge releases what precache and load took before the next pass builds another screen.
    options.purge();
  }
}

TEST_F(Options, OnADesktopTooSmallForAWindowFullScreenStaysOnWithAMessage) {
  // A 1024x768 desktop with a smaller 800x600 area, so the run starts in full screen.
  display(1024, 768, 800, 600);
  cOptions& options = open();
  ASSERT_TRUE(fullScreenSetting());
  ASSERT_TRUE(options.getFullScreenBox()->isChecked());
  // Asking to leave full screen is refused here: the box stays ticked, the setting stays on and a
  // message appears.
  m_game->tap("btnfullscreen");
  EXPECT_TRUE(options.getFullScreenBox()->isChecked());
  EXPECT_TRUE(fullScreenSetting());
  ASSERT_NE(options.getFullScreenMessage(), nullptr);
  // btnleft dismisses only the message; the options stay open.
  m_game->tap("btnleft");
  EXPECT_EQ(options.getFullScreenMessage(), nullptr);
  EXPECT_EQ(getAppMode(), kModeOptions);
}

TEST_F(Options, TickingFullScreenKeepsTheChoiceInTheSettings) {
  // With the default display the run starts windowed. Ticking the box stores true and shows no
  // message.
  cOptions& options = open();
  ASSERT_FALSE(fullScreenSetting());
  m_game->tap("btnfullscreen");
  EXPECT_TRUE(options.getFullScreenBox()->isChecked());
  EXPECT_TRUE(fullScreenSetting());
  EXPECT_EQ(options.getFullScreenMessage(), nullptr);
}

// The box shows the display's real state: after a full screen the window
// system refused (an X server without a window manager), and after Alt+Enter
// switched while the options were open.
TEST_F(Options, TheFullScreenBoxShowsWhatTheDisplayShows) {
  // Each pass starts a fresh game. With false the fake display refuses full screen when the box is
  // tapped. With true, Alt+Enter switches it while the options are open.
  for (Bool granted : {false, true}) {
    SCOPED_TRACE(granted ? "Alt+Enter" : "refused");
    // The desktop and its usable area are both 1280x1024, so a window fits and the run starts
    // windowed.
    display(1280, 1024, 1280, 1024, granted);
    cOptions& options = open();
    Engine::iGraphics* graphics = Engine::iGraphics::instance();
    ASSERT_FALSE(graphics->isFullscreen());
    ASSERT_FALSE(options.getFullScreenBox()->isChecked());
    if (granted)
      m_game->key(SDLK_RETURN, KMOD_LALT);
    else
      m_game->tap("btnfullscreen");
    // Two frames let the change reach the display, the box and the settings.
    m_game->frames(2);
    EXPECT_EQ(graphics->isFullscreen(), granted);
    EXPECT_EQ(options.getFullScreenBox()->isChecked(), granted);
    EXPECT_EQ(fullScreenSetting(), granted);
    if (granted) {
      // And back to a window.
      m_game->key(SDLK_RETURN, KMOD_LALT);
      m_game->frames(2);
      EXPECT_FALSE(graphics->isFullscreen());
      EXPECT_FALSE(options.getFullScreenBox()->isChecked());
    }
    // Ending the game here lets the next pass start a new one on its own display.
    m_game.reset();
  }
}

}  // namespace
}  // namespace FrontEndTest
