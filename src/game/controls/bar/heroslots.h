#pragma once
// The hero slots of the towers bar: the records of towers kept from one
// mission to the next (one per slot id 1, 2, ... in the progress), their
// slot widgets, and the dialog that sells another slot for stars.
//
// In battle only the occupied slots show, side by side; pressing one picks
// its tower type for a drag when the mission money covers the hero-tower
// price. In the management after a won mission every slot in use shows,
// followed by the button that offers another slot (id 100) while more are
// possible; a tower dropped on a slot is stored in it, swapping out the
// slot's previous hero onto the battlefield.
//
// Around a mission: loadRecords keeps the progress records when a mission
// starts and when the management ends; storeRecords puts them back when
// the battlefield is left or the mission restarted, so a hero tower used in
// an unfinished mission returns to its slot.
//
// The hero element of "game/towers_bar.xml": attributes icons_delta,
// rank_icon_delta and rank_delta (see towerheroslot.h), start_pos, anchor,
// slots_total (1), slots_in_use (1); children confirmation_dialog (see
// buyherodlg.h), slot (the empty frame) and slot_additional (a button with
// price, in stars). The slots' tower buttons are built from the first four
// children of the bar's slots.
#include <memory>
#include <vector>

#include "common/heroslotrecord.h"
#include "core/types.h"
#include "game/controls/bar/herotowerslotadditional.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxSprite;
class guiObject;
class guiManager;
class cBuyHeroDlg;
class cTowerBase;
class cTowerHeroSlot;

class cHeroSlots {
 public:
  static constexpr Int kAdditionalSlotId = cHeroTowerSlotAdditional::kId;

  // `document` is the towers bar's root (may be null), kept by the bar.
  explicit cHeroSlots(Engine::iXML* document);
  virtual ~cHeroSlots();
  cHeroSlots(const cHeroSlots&) = delete;
  cHeroSlots& operator=(const cHeroSlots&) = delete;

  // The slots, then the dialog.
  virtual void draw();
  // The tower type picked from a slot this frame, or -1. While the dialog
  // is open it alone takes the pointer.
  virtual Int update(Float dt);
  virtual void setOrigin(const Vector2& origin);

  Bool isDialogClosed() const;
  // The slot widgets anew from the progress and the management flag.
  void rebuild();
  const Vector2& getPickPosition() const { return m_pick_position; }
  void loadRecords();
  void storeRecords();
  // Management only: the tower (a battlefield tower dropped at the screen
  // point) goes into the slot there; false when no slot is there.
  Bool placeTower(cTowerBase* tower, const Vector2& point);
  // The slot at the point previews the tower; the others show their own.
  Bool highlightDropTarget(const cTowerBase* tower, const Vector2& point);
  // Slot 1's icon position; false when no slot is in use.
  Bool getFirstSlotPosition(Vector2& out) const;
  Bool wasTowerStored() const { return m_stored; }
  // The dialog's buttons: buy (when the stars cover it) and close.
  void buySlot();
  void closeDialog();

  Int getSlotsTotal() const { return m_slots_total; }
  Int getSlotsInUse() const { return m_slots_in_use; }
  Int getSlotPrice() const { return m_price; }
  // Slot i (1 ..), or the widget with id 100; null when absent.
  guiObject* getWidget(Int id) const;
  cTowerHeroSlot* getSlot(Int slot) const;
  cBuyHeroDlg* getDialog() const { return m_dialog.get(); }
  const std::vector<HeroSlotRecord>& getSavedRecords() const { return m_saved; }

 private:
  Engine::iXML* m_slots = nullptr;
  Engine::iXML* m_hero = nullptr;
  UInt m_anchor = 0;
  Int m_slots_total = 1;
  Int m_slots_in_use = 1;
  Int m_price = 0;
  Vector2 m_icons_delta;
  Vector2 m_rank_icon_delta;
  Vector2 m_rank_delta;
  Vector2 m_start_pos;
  Vector2 m_pick_position;
  Vector2 m_origin;
  std::unique_ptr<guiManager> m_manager;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cBuyHeroDlg> m_dialog;
  std::vector<HeroSlotRecord> m_saved;
  Bool m_stored = false;
};
