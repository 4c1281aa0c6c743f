#pragma once
// One hero slot of the towers bar: an empty frame, or the button of the
// tower type its record holds (pressed, it reports the slot's id at once,
// as a tower button does), or, while a tower is dragged over it in the
// management, a preview of that tower's type. An occupied slot also shows
// what the perk of the record's node draws: its game icon, the node's own
// tower, at rank_icon_delta (so a stored upgrade is told from its root),
// and its rank icon (frame = the sublevel) at rank_delta.
//
// It keeps a copy of its record: the slots are rebuilt whenever a record
// changes.
#include <memory>

#include "common/heroslotrecord.h"
#include "system/gui/guiobject.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;
class gfxSprite;
class cTowerHeroSlotPublic;

class cTowerHeroSlot : public guiObject {
 public:
  // One button per tower type from the first four children of `slots`,
  // each with its hero-tower price.
  cTowerHeroSlot(Int id, Engine::iXML* slots, const Vector2& rank_icon_delta, const Vector2& rank_delta);
  ~cTowerHeroSlot() override;

  void draw() override;
  // The hero button's; without one, the empty frame's at the slot.
  Bool hitTest(const Vector2& point) override;
  Bool setPressed(Bool pressed) override;
  void setHover(Bool hover) override;
  void setPosition(const Vector2& position) override { m_position = position; }
  void setOrigin(const Vector2& origin) override;

  void setPrice(Int price);
  // The slot's position through the frame's anchor, with the origin.
  void getIconPosition(Vector2& out) const;
  // The empty frame, shared by all slots (not owned).
  void setBackground(gfxSprite* sprite) { m_background = sprite; }
  void setAnchor(UInt anchor);
  // In the management a hero tower can be picked whatever the money.
  void setManagement(Bool on);
  // The tower type to preview; -1 for none.
  void setPreview(Int type);
  void setRecord(const HeroSlotRecord& record);
  const HeroSlotRecord& getRecord() const { return m_record; }

  const Vector2& getPosition() const { return m_position; }
  cTowerHeroSlotPublic* getHeroButton() const { return m_hero; }
  cTowerHeroSlotPublic* getPreview() const { return m_preview; }

 private:
  cTowerHeroSlotPublic* button(Int type) const;
  void drawButton(cTowerHeroSlotPublic* shown);
  void drawNodeIcon(gfxAnimation2* icon, Int frame, const Vector2& at);
  void drawNode(const Vector2& point);

  Vector2 m_position;
  UInt m_anchor = 0;
  std::unique_ptr<cTowerHeroSlotPublic> m_buttons[4];
  cTowerHeroSlotPublic* m_hero = nullptr;
  cTowerHeroSlotPublic* m_preview = nullptr;
  gfxSprite* m_background = nullptr;
  HeroSlotRecord m_record;
  Vector2 m_rank_icon_delta;
  Vector2 m_rank_delta;
};
