#pragma once
// One tower button of the towers bar (and, as cTowerHeroSlotPublic, the
// tower a hero slot shows): a price button that reports its id on the press,
// not on the release, so the drag can start at once; enabled only while the
// mission money covers its price (unless auto-enable was switched off),
// its price drawn with the price_disabled font while it is disabled.
//
// Layout: a price button (see pricebutton.h) plus child price_disabled (a
// font; the same position as the price).
#include <memory>

#include "common/gui/pricebutton.h"

class cTowerSlot : public cPriceButton {
 public:
  cTowerSlot(Int id, Engine::iXML* element);
  ~cTowerSlot() override;

  void draw() override;
  Bool setPressed(Bool pressed) override;
  void setPrice(Int price) override;
  // The current sprite's anchored position with the origin, moved right by
  // half its width: where a hint or a demonstration starts.
  virtual void getIconPosition(Vector2& out) const;

  gfxFont* getDisabledFont() const { return m_price_disabled.get(); }

 private:
  std::unique_ptr<gfxFont> m_price_disabled;
};
