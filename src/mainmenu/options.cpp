/*
 * Builds the options dialog from its layout once resources load. Each frame, update keeps the
 * full-screen box in step with the display. It then serves the reset confirmation or full-screen
 * message when one is open, and otherwise samples the volume sliders and handles clicks. The
 * layout is fetched in the constructor and released only in the destructor, so build can run again
 * after each purge. Volumes go to the music, the sound manager and the player's profile, and full
 * screen goes to the settings and a mode-change request.
 */
#include "mainmenu/options.h"

#include <cmath>

#include "common/gamestate.h"
#include "core/platform.h"
#include "graphics/graphics.h"
#include "log/log.h"
#include "mainmenu/dialogbuttons.h"
#include "mainmenu/facebookbutton.h"
#include "mainmenu/mailbutton.h"
#include "mainmenu/playerprofiles.h"
#include "mainmenu/twitterbutton.h"
#include "resource/resourcemanager.h"
#include "settings/settings.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "system/gui/guislider.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "options/options.xml";
constexpr Float kFastDevice = 3.2f;

Bool fullScreenSetting() {
  Bool full_screen = false;
  if (Engine::iSettings* settings = Engine::iSettings::instance())
    settings->getBool("graphics", "fullscreen", full_screen);
  return full_screen;
}

// What the display really shows: a full screen the window system refused
// stays a window, and Alt+Enter switches behind the options' back. While a
// change waits for the next frame, the wish it carries.
Bool fullScreenShown() {
  Engine::iGraphics* graphics = Engine::iGraphics::instance();
  if (graphics && !graphics->isModeChangeRequested()) return graphics->isFullscreen();
  return fullScreenSetting();
}

}  // namespace

cOptions::cOptions() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!m_layout) Engine::logMessage("(EE) Can't open %s", kLayoutFile);
}

cOptions::~cOptions() {
  if (m_layout) m_layout->release();
  m_reset_confirmation.reset();
}

void cOptions::setOpenedFrom(Int return_mode, Bool from_battlefield) {
  m_return_mode = return_mode;
  m_from_battlefield = from_battlefield;
}

void cOptions::precache() {
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  const char* const files[] = {kLayoutFile};
  requestResources(files, 1);
}

Bool cOptions::load() {
  const Bool loaded = cResourceLoader::load();
  if (loaded) build();
  return loaded;
}

void cOptions::build() {
  if (!m_layout) return;
  loadLayout(m_layout);

  // Sliders work in percent while the volumes run from 0 to 1, so 0.35 shows as 35. The starting
  // values become the base the dead band compares against.
  m_music_volume = musicGetVolume() * 100.0f;
  m_music_slider = new guiSlider(kMusic, m_layout, "slidermusic");
  m_music_slider->setRange(0.0f, 100.0f);
  m_music_slider->setValue(m_music_volume);
  addWidget(m_music_slider);

  const Engine::cSoundManager* sound = Engine::cSoundManager::instance();
  m_sound_volume = sound ? sound->getVolume() * 100.0f : 0.0f;
  m_sound_slider = new guiSlider(kSound, m_layout, "slidersound");
  m_sound_slider->setRange(0.0f, 100.0f);
  m_sound_slider->setValue(m_sound_volume);
  addWidget(m_sound_slider);

  auto* reset = new guiButton(kReset, m_layout, "btnreset");
  // From the battlefield, reset shows disabled; updateSprite makes that look appear at once.
  reset->setEnabled(!m_from_battlefield);
  reset->updateSprite();
  addWidget(reset);
  addWidget(new cMailButton(kSupport, m_layout, "btnsupport"));
  addWidget(new cMailButton(kTellAFriend, m_layout, "btntellafriend"));

  m_full_screen = new guiCheckBox(kFullScreen, m_layout, "btnfullscreen");
  m_full_screen->setChecked(fullScreenShown());
  addWidget(m_full_screen);

  // A message left from an earlier visit is dropped before rebuilding.
  m_full_screen_message.reset();
  auto* facebook = new cFacebookButton(kFacebook, m_layout, "btnfacebook");
  // The share text starts as the body read from each button's message element.
  facebook->setShareText(facebook->getMessage().m_body.c_str());
  addWidget(facebook);
  auto* twitter = new cTwitterButton(kTwitter, m_layout, "btntwitter");
  twitter->setShareText(twitter->getMessage().m_body.c_str());
  addWidget(twitter);

  m_reset_confirmation = std::make_unique<cDialog>("options/confirmation.xml");
  // The left answer runs the profile reset, and update then also returns true, closing the
  // options.
  m_reset_confirmation->setLeftCallback(&cOptions::resetProgress, nullptr);
  // Zero makes the first update sample the sliders at once.
  m_volume_timer = 0.0f;
  setVisible(true);
}

void cOptions::resetProgress(void*) {
  if (g_game_state) g_game_state->recreateUserProfile();
}

void cOptions::purge() {
  cResourceLoader::purge();
  setVisible(false);
  m_manager.reset();
  // Marking the dialog unloaded lets the next load rebuild it, and the raw widget pointers are
  // cleared so nothing uses them after the purge.
  cDialog::m_loaded = false;
  m_music_slider = m_sound_slider = nullptr;
  m_full_screen = nullptr;
  m_reset_confirmation.reset();
  m_full_screen_message.reset();
  // Saving here keeps the volumes stored through setFloat while the options were open.
  if (g_game_state) g_game_state->saveProfile();
}

void cOptions::draw() {
  cDialog::draw();
  if (!isLoaded() || !isVisible()) return;
  if (m_reset_confirmation) m_reset_confirmation->draw();
  if (m_full_screen_message) m_full_screen_message->draw();
}

Bool cOptions::update(Float dt) {
  // Without its close button the player could never leave.
  if (!hasDialogButton(*this, kDialogLeftButton)) return true;
  if (m_full_screen) {
    const Bool shown = fullScreenShown();
    if (m_full_screen->isChecked() != shown) m_full_screen->setChecked(shown);
  }
  if (m_reset_confirmation && m_reset_confirmation->isVisible()) {
    if (!m_reset_confirmation->update(dt)) return false;
    m_reset_confirmation->setVisible(false);
    // Either answer hides the confirmation, but only the left one (the reset) also closes the
    // options.
    return m_reset_confirmation->getResult() == kDialogLeftButton;
  }
  if (m_full_screen_message) {
    // A message without a button could never be closed.
    if (!canAnswerDialog(*m_full_screen_message) || m_full_screen_message->update(dt)) m_full_screen_message.reset();
    return false;
  }
  m_volume_timer -= dt;
  // With kVolumePeriod at 0.2 s and 60 frames a second, the sliders are read about every 12th
  // frame.
  if (m_volume_timer <= 0.0f) {
    m_volume_timer = kVolumePeriod;
    applyVolumes();
  }
  if (!cDialog::update(dt)) return false;
  switch (m_result) {
    case kDialogLeftButton:
      return true;
    case kReset:
      // A confirmation without its buttons could never be answered.
      if (m_reset_confirmation && canAnswerDialog(*m_reset_confirmation)) {
        cPlayerProfiles::showSaveNote(*m_reset_confirmation, L"opt.reset_note", L"opt.reset_note_unsaved");
        m_reset_confirmation->setVisible(true);
      }
      break;
    case kFullScreen:
      // switchFullScreen takes the box's checked state as the wanted mode.
      switchFullScreen();
      break;
    default:
      break;
  }
  return false;
}

void cOptions::applyVolumes() {
  if (m_music_slider) {
    const Float value = m_music_slider->getValue();
    // Example: from a base of 50, a slider at 50.8 differs by 0.8, not more than kVolumeDeadBand,
    // so nothing changes. At 51.5 the music volume becomes 0.515, and 51.5 is the new base.
    if (std::fabs(value - m_music_volume) > kVolumeDeadBand) {
      m_music_volume = value;
      if (g_game_state) g_game_state->setFloat("Music", value / 100.0f);
      musicSetVolume(value / 100.0f);
    }
  }
  if (m_sound_slider) {
    const Float value = m_sound_slider->getValue();
    if (std::fabs(value - m_sound_volume) > kVolumeDeadBand) {
      m_sound_volume = value;
      if (g_game_state) g_game_state->setFloat("Sound", value / 100.0f);
      if (Engine::cSoundManager* sound = Engine::cSoundManager::instance()) sound->setVolume(value / 100.0f);
    }
  }
}

void cOptions::switchFullScreen() {
  if (!m_full_screen) return;
  Engine::iGraphics* graphics = Engine::iGraphics::instance();
  if (graphics && graphics->canFitWindow()) {
    if (Engine::iSettings* settings = Engine::iSettings::instance())
      settings->setBool("graphics", "fullscreen", m_full_screen->isChecked());
    // The change is only requested here; until it happens fullScreenShown reports the setting.
    graphics->requestModeChange(true);
    return;
  }
  // Too small a desktop for a window: the game stays full screen.
  m_full_screen->setChecked(true);
  m_full_screen_message = std::make_unique<cDialog>("options/fullscreen.xml");
  m_full_screen_message->setVisible(true);
}
