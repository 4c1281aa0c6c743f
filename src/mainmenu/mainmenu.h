#pragma once
// The main menu (mode 1): a background with the game's logo, fire and
// sparkle effects behind it, the menu music, and buttons for play,
// options, credits, awards, players, achievements and exit. It makes sure
// a player exists: while there is no profile it keeps the player-creation
// dialog open, which has no close button, and no menu button works. While
// any of its dialogs is open the effects stand still and are not drawn.
//
// Its update reports what the mode machine should do: stay (0), open the
// options (kMenuOptions) or play (kMenuPlay).
//
// "mainmenu/mainmenu.xml": music (path), logo and logo_text (sprites drawn
// over the widgets), background (an image) and the buttons btncredits,
// btnoptions, btnplay, btnawards, btnprofiles, btnachievements, btnexit and
// btnsubscribe (a mail button); a missing element is simply not shown.
#include <memory>

#include "common/resourceloader.h"
#include "core/types.h"

class cAwards;
class cCreateProfile;
class cCredits;
class cDialog;
class cEmitter;
class cProfiles;
class gfxSprite;
class guiManager;

class cMainMenu : public cResourceLoader {
 public:
  enum ButtonId : Int {
    kBackground = 0,
    kCredits = 1,
    kOptions = 2,
    kPlay = 3,
    kAwards = 4,
    kSubscribe = 5,
    kProfiles = 6,
    kAchievements = 7,
    kExit = 8,
  };

  cMainMenu();
  ~cMainMenu() override;

  void precache() override;
  void purge() override;
  Bool load() override;
  Int update(Float dt);
  void draw();
  // On a first run (no player list yet): the creation dialog, without a
  // close button.
  void showCreateProfileOnFirstRun();
  // The awards or credits are shown, or another dialog exists.
  Bool isDialogOpen() const;

  guiManager* getWidgets() const { return m_widgets.get(); }
  cCreateProfile* getCreateProfile() const { return m_create_profile.get(); }
  cProfiles* getProfiles() const { return m_profiles.get(); }
  cDialog* getAchievements() const { return m_achievements.get(); }
  cCredits* getCredits() const { return m_credits.get(); }
  cAwards* getAwards() const { return m_awards.get(); }
  cEmitter* getFlare() const { return m_flare.get(); }

 private:
  void startEffects();
  void buildLayout();
  void askForPlayer();
  void openProfiles();
  void openCreateProfile();
  Int onClick(Int id);

  std::unique_ptr<guiManager> m_widgets;
  std::unique_ptr<gfxSprite> m_logo;
  std::unique_ptr<gfxSprite> m_logo_text;
  std::unique_ptr<cEmitter> m_flare;
  std::unique_ptr<cAwards> m_awards;
  std::unique_ptr<cCredits> m_credits;
  std::unique_ptr<cProfiles> m_profiles;
  std::unique_ptr<cDialog> m_achievements;
  std::unique_ptr<cCreateProfile> m_create_profile;
};
