#pragma once
// The options (mode 5), a dialog over the main menu or the battlefield:
// music and sound volume sliders, a full-screen switch, the reset of the
// current player's progress (not during a battle) and the social and mail
// buttons, which do nothing. The volumes act while the sliders move (moves
// of more than one point, picked up every 0.2 s) and are kept in the
// player's profile; full screen is kept in the settings.
//
// "options/options.xml": a dialog layout (its left button closes) plus
// slidermusic, slidersound, btnreset, btnsupport, btntellafriend,
// btnfullscreen (a check box), btnfacebook, btntwitter.
// "options/confirmation.xml": the reset confirmation (left resets).
// "options/fullscreen.xml": the message shown when the game cannot run in
// a window.
#include <memory>

#include "common/gui/dialog.h"
#include "common/resourceloader.h"

namespace Engine {
class cXML;
}
class guiCheckBox;
class guiSlider;

class cOptions : public cDialog, public cResourceLoader {
 public:
  enum WidgetId : Int {
    kMusic = 100,
    kSound = 101,
    kReset = 102,
    kFullScreen = 103,
    kTwitter = 104,
    kFacebook = 105,
    kSupport = 106,
    kTellAFriend = 107,
  };
  // Seconds between two looks at the sliders, and the smallest move (in
  // percent points) that changes a volume.
  static constexpr Float kVolumePeriod = 0.2f;
  static constexpr Float kVolumeDeadBand = 1.0f;

  cOptions();
  ~cOptions() override;

  void precache() override;
  void purge() override;
  Bool load() override;
  // True when the options are to close; at once without their close button.
  Bool update(Float dt) override;
  void draw() override;

  // Set by the mode machine before the options open.
  void setOpenedFrom(Int return_mode, Bool from_battlefield);
  Int getReturnMode() const { return m_return_mode; }

  guiSlider* getMusicSlider() const { return m_music_slider; }
  guiSlider* getSoundSlider() const { return m_sound_slider; }
  guiCheckBox* getFullScreenBox() const { return m_full_screen; }
  cDialog* getResetConfirmation() const { return m_reset_confirmation.get(); }
  cDialog* getFullScreenMessage() const { return m_full_screen_message.get(); }

 private:
  void build();
  void applyVolumes();
  void switchFullScreen();
  static void resetProgress(void* user);

  Engine::cXML* m_layout = nullptr;
  Bool m_from_battlefield = false;
  Int m_return_mode = 0;
  Float m_volume_timer = 0.0f;
  Float m_music_volume = 50.0f;
  Float m_sound_volume = 50.0f;
  guiSlider* m_music_slider = nullptr;
  guiSlider* m_sound_slider = nullptr;
  guiCheckBox* m_full_screen = nullptr;
  std::unique_ptr<cDialog> m_reset_confirmation;
  std::unique_ptr<cDialog> m_full_screen_message;
};
