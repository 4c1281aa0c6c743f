#pragma once
// The bar of tower buttons at the screen's top, from which towers are
// dragged onto the battlefield, with the hero slots (bar/heroslots.h) and,
// after a won mission, the done button of the towers management.
//
// Pressing a tower button (or an occupied hero slot) shows the type's tip;
// releasing closes it, and moving the held pointer more than hide_length
// from the press starts the drag: update reports the type once, and the
// bar slides up (300 units a second, up to hide_delta) while the pointer
// stays held, then back. The battlefield treats its input as blocked while
// the bar is not idle (a tip up, the bar moving, or the buy dialog open).
//
// File "game/towers_bar.xml": hide_delta; btndone (a button); tips (the
// first four children: attribute text, the tip of types 0..3); tip (the
// balloon, see tooltipback.h, with delta, width 200 and hide_length 5);
// slots (the first four children: the tower buttons of types 0..3, see
// bar/towerslot.h, priced from the hierarchy); hero (bar/heroslots.h).
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class cXML;
}
class guiButton;
class guiManager;
class cHeroSlots;
class cToolTipBack;
class cTowerSlot;

class cTowersBar {
 public:
  enum Motion : Int { kShown = 0, kHiding = 1, kHidden = 2, kShowing = 3 };
  enum WidgetId : Int { kDone = 1, kTip = 2 };

  // Without the file: no buttons and no hero slots.
  cTowersBar();
  virtual ~cTowersBar();
  cTowersBar(const cTowersBar&) = delete;
  cTowersBar& operator=(const cTowersBar&) = delete;

  // A tower type whose drag starts this frame, or -1; `from_hero_slot`
  // (when given) tells whether it came from a hero slot.
  Int update(Float dt, Bool* from_hero_slot);
  void draw();
  Bool isIdle() const;
  // Opens or closes the management view; also the progress's flag.
  void setManagement(Bool on);
  void loadHeroSlotRecords();
  void storeHeroSlotRecords();
  // The button of the type; false when it has none.
  Bool getTowerIconPosition(UInt type, Vector2& out) const;

  Bool isManagement() const { return m_management; }
  Int getMotion() const { return m_motion; }
  Float getOffset() const { return m_offset; }
  Bool isTipShown() const { return m_tip_shown; }
  cHeroSlots* getHeroSlots() const { return m_hero.get(); }
  cTowerSlot* getTowerSlot(UInt type) const;
  cToolTipBack* getTip() const { return m_tip; }
  guiButton* getDoneButton() const { return m_done; }
  guiManager* getSlotManager() const { return m_slots.get(); }
  const std::vector<WString>& getTipTexts() const { return m_tip_texts; }

 private:
  void startTip(Int type, const Vector2& point);
  void closeTip();
  Bool updateMotion(Float dt);

  Engine::cXML* m_document = nullptr;
  Int m_motion = kShown;
  Float m_offset = 0.0f;
  Float m_hide_delta = 0.0f;
  Bool m_idle = true;
  Bool m_management = false;
  std::unique_ptr<guiManager> m_control;
  std::unique_ptr<guiManager> m_slots;
  std::unique_ptr<cHeroSlots> m_hero;
  guiButton* m_done = nullptr;
  cToolTipBack* m_tip = nullptr;
  std::vector<WString> m_tip_texts;
  Vector2 m_tip_delta;
  Float m_tip_width = 200.0f;
  Float m_hide_length = 5.0f;
  Int m_pending_type = -1;
  Bool m_pending_from_hero = false;
  Bool m_tip_shown = false;
  Vector2 m_press;
};
