/*
 * Loads the main menu's layout, effects and dialogs, then gives each frame to at most one open
 * dialog before the menu's own buttons. precache requests the three layouts, load builds
 * everything once they are in, and purge drops most of it again. update first makes sure a player
 * exists. It then serves the credits, awards, profile list, achievements or creation dialog, in
 * that order. Only with none open does it run the effects and turn a button click into a result
 * for the mode machine.
 */
#include "mainmenu/mainmenu.h"

#include "common/appmode.h"
#include "common/appservices.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "core/platform.h"
#include "log/log.h"
#include "mainmenu/achievements.h"
#include "mainmenu/awards.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/dialogbuttons.h"
#include "mainmenu/mailbutton.h"
#include "mainmenu/playerprofiles.h"
#include "mainmenu/profiles.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "mainmenu/mainmenu.xml";
constexpr Float kFastDevice = 3.2f;

}  // namespace

cMainMenu::cMainMenu() = default;

cMainMenu::~cMainMenu() = default;

void cMainMenu::precache() {
  // On a device rated above kFastDevice no loading progress is shown.
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  const char* const files[] = {"mainmenu/awards.xml", "mainmenu/credits.xml", kLayoutFile};
  requestResources(files, 3);
}

Bool cMainMenu::load() {
  const Bool loaded = cResourceLoader::load();
  if (loaded) {
    startEffects();
    m_widgets = std::make_unique<guiManager>();
    buildLayout();
    m_awards = std::make_unique<cAwards>();
    m_credits = std::make_unique<cCredits>();
  }
  // Runs even when loading failed, so a first run still gets the creation dialog.
  showCreateProfileOnFirstRun();
  return loaded;
}

void cMainMenu::startEffects() {
  cExplodingManager* effects = cExplodingManager::instance();
  // The old flare is dropped first, so none is left when the effects manager is missing.
  m_flare.reset();
  if (!effects) return;
  // Clearing before spawning keeps a repeated load from stacking the menu's effects twice.
  effects->removeAll();
  for (const char* name : {"main_menu_sparkles", "main_menu_back_sparkles", "main_menu_explosions", "main_menu_fire_1",
                           "main_menu_fire_2"})
    effects->spawnEffect(name);
  m_flare = effects->createEmitter("main_menu_flare");
}

void cMainMenu::buildLayout() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!layout) {
    Engine::logMessage("(EE) Can't open %s", kLayoutFile);
    return;
  }
  Engine::iXML* music = nullptr;
  if (layout->getChild("music", music)) {
    String path;
    fromString(path, music->getAttribute(L"path"));
    playMusic(path.c_str());
  }
  Engine::iXML* element = nullptr;
  if (layout->getChild("logo", element)) m_logo = std::make_unique<gfxSprite>(element);
  if (layout->getChild("logo_text", element)) m_logo_text = std::make_unique<gfxSprite>(element);
  m_widgets->add(new guiImage(kBackground, layout, "background"));
  const struct {
    Int id;
    const char* name;
  } buttons[] = {{kCredits, "btncredits"}, {kOptions, "btnoptions"},   {kPlay, "btnplay"},
                 {kAwards, "btnawards"},   {kProfiles, "btnprofiles"}, {kAchievements, "btnachievements"},
                 {kExit, "btnexit"}};
  for (const auto& button : buttons) m_widgets->add(new guiButton(button.id, layout, button.name));
  m_widgets->add(new cMailButton(kSubscribe, layout, "btnsubscribe"));
  layout->release();
}

void cMainMenu::purge() {
  cResourceLoader::purge();
  m_awards.reset();
  m_widgets.reset();
  m_logo.reset();
  m_logo_text.reset();
  m_flare.reset();
}

void cMainMenu::showCreateProfileOnFirstRun() {
  if (cGameState::isFirstRun()) openCreateProfile();
}

// Without a player in use one is chosen from those on disk (a list lost
// with its backup names nobody current), or made when there is none.
void cMainMenu::askForPlayer() {
  // update calls this on every frame while no profile is in use. The checks on existing dialogs
  // keep it from building a new dialog each frame. With no names on disk, the list is dropped in
  // favour of the creation dialog.
  if (cPlayerProfiles::names().empty()) {
    m_profiles.reset();
    if (!m_create_profile) openCreateProfile();
  } else if (!m_profiles && !m_create_profile) {
    openProfiles();
  }
}

void cMainMenu::openProfiles() {
  m_profiles = std::make_unique<cProfiles>();
  m_profiles->setVisible(true);
}

void cMainMenu::openCreateProfile() {
  m_create_profile = std::make_unique<cCreateProfile>(false);
  m_create_profile->setVisible(true);
}

Bool cMainMenu::isDialogOpen() const {
  return (m_awards && m_awards->isVisible()) || (m_credits && m_credits->isVisible()) || m_profiles || m_achievements ||
         (m_create_profile && m_create_profile->isVisible());
}

Int cMainMenu::update(Float dt) {
  // Checked on every frame, so a list or creation dialog comes back whenever no profile is in use.
  if (!cPlayerProfiles::hasProfile()) askForPlayer();
  if (m_credits && m_credits->isVisible()) {
    if (m_credits->update(dt)) m_credits->setVisible(false);
    return kResultNone;
  }
  if (m_awards && m_awards->isVisible()) {
    if (m_awards->update(dt)) m_awards->setVisible(false);
    return kResultNone;
  }
  if (m_profiles) {
    if (m_profiles->update(dt)) {
      m_profiles.reset();
      // A first run that closed the list still gets the creation dialog.
      showCreateProfileOnFirstRun();
    }
    return kResultNone;
  }
  if (m_achievements) {
    // An achievements dialog that cannot be answered is dropped at once instead of holding the
    // menu.
    if (!canAnswerDialog(*m_achievements) || m_achievements->update(dt)) m_achievements.reset();
    return kResultNone;
  }
  // One whose layout was refused opened as nothing: it is kept, so that
  // it is not asked for again every frame, and holds nothing.
  if (m_create_profile && m_create_profile->isVisible()) {
    if (m_create_profile->update(dt)) m_create_profile.reset();
    return kResultNone;
  }
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->updateAll(dt);
  // Ids without a case in onClick, among them the background and the mail button, leave the menu
  // as it is.
  return m_widgets ? onClick(m_widgets->update(dt)) : kResultNone;
}

Int cMainMenu::onClick(Int id) {
  switch (id) {
    case kCredits:
      // Credits and awards are made once in load and only shown or hidden; the profile list and
      // achievements are made new on each click.
      if (m_credits) m_credits->setVisible(true);
      return kResultNone;
    case kAwards:
      if (m_awards) m_awards->setVisible(true);
      return kResultNone;
    case kProfiles:
      openProfiles();
      return kResultNone;
    case kAchievements:
      m_achievements = std::make_unique<cAchievements>();
      m_achievements->setVisible(true);
      return kResultNone;
    case kExit:
      showExitConfirmation();
      return kResultNone;
    case kOptions:
      return kMenuOptions;
    case kPlay:
      return kMenuPlay;
    default:
      return kResultNone;
  }
}

void cMainMenu::draw() {
  if (m_widgets) m_widgets->draw();
  // Under any dialog the effects and flare are not drawn, while the logo still is.
  const Bool dialog = isDialogOpen();
  cExplodingManager* effects = cExplodingManager::instance();
  if (!dialog && effects) effects->drawAll();
  if (m_logo) m_logo->draw();
  if (m_logo_text) m_logo_text->draw();
  if (!dialog && m_flare) m_flare->draw(-1);
  if (m_awards) m_awards->draw();
  if (m_credits) m_credits->draw();
  if (m_profiles) m_profiles->draw();
  if (m_achievements) m_achievements->draw();
  if (m_create_profile) m_create_profile->draw();
}
