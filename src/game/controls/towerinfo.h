#pragma once
// The panel over the selected tower: up to two upgrade buttons with the
// next level's perk icon and price, the repair button with its cost and
// the sell button with the tower's value; and the range circle of the
// selected or dragged tower, green where it may stand, red where not. The
// battlefield makes it and hands it to the towers manager, which owns it,
// tells it the tower (selection or drag), acts on the button it reports and
// calls its draws; instance() reaches it while it exists.
//
// Reported ids: 1 repair, 2 sell, 3, 4, 5 upgrade towards child 0 or the
// next sublevel, 6, 7 upgrade towards child 1. An upgrade button shows the
// level's price plus the repair cost now (upgrading restores the health);
// the towers manager charges the price alone.
//
// File "game/towerinfo.xml": border_delta (left, right, top, bottom: the
// panel's origin stays that far inside the screen); child range (a sprite
// with diameter, color_good, color_wrong); child gui with btnupgrade_l,
// btnupgrade_c (three buttons from one node: child 0 alone, the next level,
// child 1 alone), btnupgrade_r, btnrepair, btnsell.
#include <memory>

#include "common/array.h"
#include "core/types.h"
#include "game/combat/towerpanel.h"
#include "math/vector2.h"

class gfxSprite;
class guiManager;
class cNode;
class cPanZoom;
class cPriceButton;
class cTowerBase;
class cUpgradeButton;
class cWorld;

class cTowerInfo : public iTowerPanel {
 public:
  // Upgrade choices, as bits.
  enum Choice : UInt {
    kNextLevel = 1,       // button 5
    kLeftOfTwo = 2,       // button 3: child 0 beside child 1
    kLeftAlone = 4,       // button 4
    kRightOfTwo = 8,      // button 7: child 1 beside child 0
    kRightAlone = 16,     // button 6
  };

  // Neither is owned; both may be null (no build test, no screen position).
  cTowerInfo(const cWorld* world, const cPanZoom* pan_zoom);
  ~cTowerInfo() override;
  cTowerInfo(const cTowerInfo&) = delete;
  cTowerInfo& operator=(const cTowerInfo&) = delete;

  // The latest panel made, while it exists.
  static cTowerInfo* instance();

  // Opens the panel over the tower (null closes it) and works out its
  // upgrade choices.
  void setTower(cTowerBase* tower) override;
  cTowerBase* getTower() const { return m_tower; }
  // The id clicked this frame (0 none); `active` tells whether a button
  // holds the pointer.
  Int update(Float dt, Bool* active) override;
  void draw() override;
  // Under the battlefield's view.
  void drawRange() override;
  void setUpgradeGlow(Bool on);
  void setRepairGlow(Bool on);

  UInt getChoices() const { return m_choices; }
  // The screen point the buttons are laid out from, once drawn.
  const Vector2& getOrigin() const { return m_origin; }
  guiManager* getManager() const { return m_manager.get(); }
  cPriceButton* getButton(Int id) const;
  Float getRangeScale() const { return m_range_scale; }
  UInt getRangeColour() const { return m_range_colour; }

 private:
  void loadButtons();
  void showUpgrade(cUpgradeButton* button, const cNode* node, UInt sublevel);
  void hideUpgrades();

  const cWorld* m_world;
  const cPanZoom* m_pan_zoom;
  cTowerBase* m_tower = nullptr;
  UInt m_choices = 0;
  Int m_branch = -1;
  std::unique_ptr<guiManager> m_manager;
  cUpgradeButton* m_upgrades[5] = {};
  cPriceButton* m_repair = nullptr;
  cPriceButton* m_sell = nullptr;
  std::unique_ptr<gfxSprite> m_range;
  Float m_diameter = 1.0f;
  UInt m_colour_good = 0xFFFFFFFFu;
  UInt m_colour_wrong = 0xFFFFFFFFu;
  cArray<Float, 4> m_borders;
  Vector2 m_origin;
  Float m_range_scale = 0.0f;
  UInt m_range_colour = 0;
};
