/*
 * Runs the selection screen's life cycle: precache asks for the layout, load builds the back and
 * shop buttons, both selectors, the background and the click sound from it and opens the
 * sub-screen in m_requested, and purge tears this down and saves the profile. Each frame, update
 * advances the shared explosion effects, lets the open selector react, then the buttons, and turns
 * the outcome into a selection result. draw paints the background, the effects, the buttons and
 * then the open selector. m_current holds which selector is live, and setSubScreen leaves one
 * selector before loading the other.
 */
#include "missionselector/selectionmanager.h"

#include "common/appmode.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "core/platform.h"
#include "math/convert.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldselector.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFiles[] = {"missionselector/selectionmanager.xml"};
// Devices whose reported performance is above this value load without the progress display.
constexpr Float kFastDevice = 3.2f;

}  // namespace

cSelectionManager::cSelectionManager() = default;

cSelectionManager::~cSelectionManager() {
  m_mission_selector.reset();
  m_world_selector.reset();
  m_background.reset();
  m_widgets.reset();
  // The selectors, which keep the layout pointer, are destroyed before the layout is released; the
  // sound and the layout are released through their own release call rather than deleted.
  if (m_click_sound) m_click_sound->release();
  if (m_layout) m_layout->release();
}

void cSelectionManager::precache() {
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  requestResources(kLayoutFiles, 1);
}

Bool cSelectionManager::load() {
  const Bool loaded = cResourceLoader::load();
  if (!loaded) return loaded;
  // Clears explosions left from another screen before spawning this screen's own effect.
  if (cExplodingManager* effects = cExplodingManager::instance()) {
    effects->removeAll();
    effects->spawnEffect("mission_selector_expl");
  }
  // Reset to kNone so that setSubScreen below sees a change and loads the requested selector, even
  // when it matches the one shown before purge.
  m_current = kNone;
  m_widgets = std::make_unique<guiManager>();
  if (m_layout) m_layout->release();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_layout = resources ? resources->getXML(kLayoutFiles[0]) : nullptr;
  // Without the layout no buttons or selectors are built, so the screen shows only the effects and
  // asks for nothing.
  if (!m_layout) return loaded;
  m_widgets->add(new guiButton(kBack, m_layout, "btnback"));
  m_widgets->add(new guiButton(kShop, m_layout, "btnshop"));
  m_world_selector = std::make_unique<cWorldSelector>(m_layout);
  m_mission_selector = std::make_unique<cMissionSelector>(m_layout);
  m_background = std::make_unique<gfxSprite>(m_layout, "background");
  Engine::iXML* sounds = nullptr;
  if (m_layout->getChild("sounds", sounds) && sounds) {
    String name;
    fromString(name, sounds->getAttribute(L"click"));
    if (m_click_sound) m_click_sound->release();
    // An absent or empty click attribute leaves no sound, and playClick then stays silent.
    m_click_sound = name.empty() ? nullptr : resources->getSound(name);
  }
  setSubScreen(m_requested);
  return loaded;
}

void cSelectionManager::setSubScreen(Int which) {
  // Asking for the shown sub-screen again does nothing, so its state is not rebuilt.
  if (which == m_current) return;
  if (m_current == kWorlds && m_world_selector) m_world_selector->leave();
  if (m_current == kMissions && m_mission_selector) m_mission_selector->leave();
  m_current = which;
  if (which == kWorlds && m_world_selector) m_world_selector->load();
  // The mission grid needs the world selector to know which world to show; without it m_current
  // still changes but nothing loads.
  if (which == kMissions && m_mission_selector && m_world_selector)
    m_mission_selector->load(m_world_selector->getSelectedWorld());
}

void cSelectionManager::playClick() {
  Engine::cSoundManager* sound = Engine::cSoundManager::instance();
  if (m_click_sound && sound) sound->play(m_click_sound);
}

Int cSelectionManager::update(Float dt) {
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->updateAll(dt);
  if (!m_widgets) return kResultNone;
  // A pick on the strip switches straight to that world's grid here rather than through
  // setSubScreen, playing the click first; the buttons are still updated in the same frame.
  if (m_current == kWorlds && m_world_selector && m_world_selector->update(dt) == 1) {
    playClick();
    m_world_selector->leave();
    m_current = kMissions;
    if (m_mission_selector) m_mission_selector->load(m_world_selector->getSelectedWorld());
  } else if (m_current == kMissions && m_mission_selector && m_mission_selector->update(dt) == 1) {
    playClick();
    return kSelectionPlay;
  }
  // Back leaves the screen only from the strip; from the grid it reloads the strip and returns
  // kResultNone.
  switch (m_widgets->update(dt)) {
    case kBack:
      if (m_current == kWorlds) return kSelectionBack;
      if (m_current == kMissions) setSubScreen(kWorlds);
      return kResultNone;
    case kShop:
      return kSelectionShop;
    default:
      return kResultNone;
  }
}

void cSelectionManager::draw() {
  if (m_background) m_background->draw();
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->drawAll();
  if (m_widgets) m_widgets->draw();
  if (m_current == kWorlds && m_world_selector) m_world_selector->draw();
  if (m_current == kMissions && m_mission_selector) m_mission_selector->draw();
}

// The selectors are left but kept, and a later load replaces them; the profile is saved last so
// the remembered page and chosen world persist.
void cSelectionManager::purge() {
  cResourceLoader::purge();
  if (m_click_sound) m_click_sound->release();
  m_click_sound = nullptr;
  m_current = kNone;
  if (m_world_selector) m_world_selector->leave();
  if (m_mission_selector) m_mission_selector->leave();
  m_widgets.reset();
  m_background.reset();
  if (m_layout) m_layout->release();
  m_layout = nullptr;
  if (g_game_state) g_game_state->saveProfile();
}
