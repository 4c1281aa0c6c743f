#pragma once
// The hint balloon: a stretchable three-part background, an arrow and a
// text, in two variants: one for targets in the upper half of the screen
// (the balloon hangs below the point) and one for the lower half (above
// it). Its hotspots place it; the arrow's hotspot is its tip. The balloon
// extends to the right of a target in the left half and to the left of one
// in the right half; either way the arrow's tip lands on the target.
//
// Layout: children background_up and background_dn, each with arrow_delta
// (the arrow's distance from the balloon's near end) and the children left,
// middle, right, arrow (sprites) and text (a font; its position is the
// text's offset inside the balloon). The widget origin is not applied.
#include <memory>

#include "system/gfxfont.h"
#include "system/gfxsprite.h"
#include "system/gui/guiobject.h"

class cToolTipBack : public guiObject {
 public:
  enum VariantFlag : UInt { kUpper = 1, kLower = 2, kLeftHalf = 4, kRightHalf = 8 };

  cToolTipBack(Int id, Engine::iXML* element);
  cToolTipBack(Int id, Engine::iXML* parent, const String& tag);
  ~cToolTipBack() override;

  void draw() override;
  void setPosition(const Vector2& position) override { (void)position; }
  // Chooses the variant and the side for a target point, then the width.
  virtual void setTarget(const Vector2& point, Float width);
  virtual void setText(const WString& text);
  virtual void setTipIndex(Int index) { m_tip_index = index; }
  virtual Int getTipIndex() const { return m_tip_index; }
  virtual void setWidth(Float width);

  UInt getVariantFlags() const { return m_variant_flags; }
  const Vector2& getBalloonPosition() const { return m_balloon_position; }
  Float getWidth() const { return m_width; }
  Float getMiddleScale() const { return m_middle_scale; }
  // Where the arrow is drawn (its tip, by its hotspot).
  Vector2 getArrowPosition() const;
  // The active variant's text; null without one.
  gfxFont* getFont() const;

 private:
  struct Variant {
    Float arrow_delta = 0.0f;
    std::unique_ptr<gfxSprite> left;
    std::unique_ptr<gfxSprite> middle;
    std::unique_ptr<gfxSprite> right;
    std::unique_ptr<gfxSprite> arrow;
    std::unique_ptr<gfxFont> text;
  };

  void load(Engine::iXML* element);
  static void loadVariant(Variant& variant, Engine::iXML* parent, const char* tag);
  Variant* active();
  const Variant* active() const;

  Int m_tip_index = -1;
  Float m_width = 0.0f;
  Float m_middle_scale = 0.0f;
  Float m_arrow_delta = 0.0f;
  Vector2 m_balloon_position;
  Variant m_upper;
  Variant m_lower;
  UInt m_variant_flags = 0;
};
