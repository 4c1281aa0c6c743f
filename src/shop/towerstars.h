#pragma once
// The rank icon of the sublevel to buy on the shop's tower page: frames
// first .. last - 1 of a perk's big rank icon, one per step, centred on the
// position, or running right (align 1) or left (align 2) from it.
//
// Element (a child of page_towers): delta (the step), position, align.
#include "math/vector2.h"
#include "system/gui/guiobject.h"

namespace Engine {
class iXML;
}
class cNode;
class gfxAnimation2;

class cTowerStars : public guiObject {
 public:
  enum Align : Int { kCentred = 0, kLeft = 1, kRight = 2 };

  cTowerStars(Int id, Engine::iXML* parent, const char* child);
  ~cTowerStars() override;

  void draw() override;
  // The position comes from the element only.
  void setPosition(const Vector2& position) override { (void)position; }
  // first .. first + count - 1 of the node's big rank icon.
  void setRange(const cNode* node, Int first, Int count);

  Int m_first = 0;
  Int m_last = 0;
  Int m_align = kCentred;
  Float m_step = 0.0f;
  gfxAnimation2* m_icon = nullptr;
  Vector2 m_position;
};
