#pragma once
// A button that shows its price next to its sprite and can pulse with a
// glow; with auto-enable on it enables itself, at each draw, only while the
// mission money covers the price (tower slots, hero slots, shop pages).
//
// Layout: that of a button, plus child price (a font; its position is the
// text's offset from the button's anchored position) with string_before and
// string_after (string-table keys put around the number).
#include <memory>

#include "system/gfxfont.h"
#include "system/glow.h"
#include "system/gui/guibutton.h"

class cPriceButton : public guiButton {
 public:
  cPriceButton(Int id, Engine::iXML* element);
  cPriceButton(Int id, Engine::iXML* parent, const String& tag);
  ~cPriceButton() override;

  void draw() override;
  void update(Float dt) override;
  // A negative price is 0.
  virtual void setPrice(Int price);
  virtual Int getPrice() const { return m_price; }
  // Takes effect at the next draw.
  virtual void setAutoEnable(Bool on) { m_auto_enable = on; }
  virtual void setGlow(Bool on) { m_glow->setOn(on); }
  // The middle of the sprite's top edge on screen (hints point there);
  // nothing without a sprite.
  virtual void getTopCenter(Vector2& out) const;

  gfxFont* getPriceFont() const { return m_price_font.get(); }
  const cGlow& glow() const { return *m_glow; }

 protected:
  void loadPrice(Engine::iXML* element);

  Int m_price = 0;
  Bool m_auto_enable = false;
  std::unique_ptr<gfxFont> m_price_font;
  std::unique_ptr<cGlow> m_glow;
  WString m_price_before;
  WString m_price_after;
};
