#pragma once
// The selection screen (mode 2): the world strip or the mission grid of one
// world over a common background, with a back and a shop button. Its update
// tells the mode machine what the player asked for (SelectionResult in
// common/appmode.h): back to the main menu, the shop, or the chosen mission
// (then the progress's current world and mission). The mode machine says,
// before it switches here, which sub-screen to open first.
//
// Layout "missionselector/selectionmanager.xml": btnback (id 1), btnshop
// (id 2), background, sounds with click (the sound of a pick),
// world_selector and mission_selector. Without the layout the screen shows
// nothing and asks for nothing.
#include <memory>

#include "common/resourceloader.h"
#include "core/types.h"

namespace Engine {
class cSoundResource;
class cXML;
}  // namespace Engine
class cMissionSelector;
class cWorldSelector;
class gfxSprite;
class guiManager;

class cSelectionManager : public cResourceLoader {
 public:
  enum SubScreen : Int { kNone = 0, kWorlds = 1, kMissions = 2 };
  enum WidgetId : Int { kBack = 1, kShop = 2 };

  cSelectionManager();
  ~cSelectionManager() override;

  void precache() override;
  void purge() override;
  Bool load() override;

  Int update(Float dt);
  void draw();
  // Shows the world strip (1) or the grid of the world the strip holds (2).
  void setSubScreen(Int which);

  Int getSubScreen() const { return m_current; }
  cWorldSelector* worldSelector() const { return m_world_selector.get(); }
  cMissionSelector* missionSelector() const { return m_mission_selector.get(); }
  guiManager* widgets() const { return m_widgets.get(); }

  // Written by the mode machine before it switches to the screen.
  Int m_requested = kWorlds;

 private:
  void playClick();

  Int m_current = kNone;
  Engine::cSoundResource* m_click_sound = nullptr;
  Engine::cXML* m_layout = nullptr;
  std::unique_ptr<guiManager> m_widgets;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cWorldSelector> m_world_selector;
  std::unique_ptr<cMissionSelector> m_mission_selector;
};
