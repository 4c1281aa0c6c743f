/*
 * Loads the two balloon variants and lays the balloon out around a target point. setTarget must
 * run before drawing. It picks the upper or lower variant from the point's half of the screen.
 * setWidth then reads that variant's middle sprite and arrow distance, and the balloon's x is
 * shifted so the arrow's tip lands on the point. Until then no variant is active, so draw and
 * getFont do nothing.
 */
#include "common/gui/tooltipback.h"

#include "math/convert.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

cToolTipBack::cToolTipBack(Int id, Engine::iXML* element) : guiObject(id) { load(element); }

cToolTipBack::cToolTipBack(Int id, Engine::iXML* parent, const String& tag) : guiObject(id) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) load(element);
}

cToolTipBack::~cToolTipBack() = default;

void cToolTipBack::load(Engine::iXML* element) {
  if (!element) return;
  loadVariant(m_upper, element, "background_up");
  loadVariant(m_lower, element, "background_dn");
}

void cToolTipBack::loadVariant(Variant& variant, Engine::iXML* parent, const char* tag) {
  Engine::iXML* element = nullptr;
  if (!parent->getChild(tag, element)) return;
  fromString(variant.arrow_delta, element->getAttribute(L"arrow_delta"));
  variant.left = std::make_unique<gfxSprite>(element, "left");
  variant.middle = std::make_unique<gfxSprite>(element, "middle");
  variant.right = std::make_unique<gfxSprite>(element, "right");
  variant.arrow = std::make_unique<gfxSprite>(element, "arrow");
  variant.text = std::make_unique<gfxFont>(element, "text");
}

cToolTipBack::Variant* cToolTipBack::active() {
  if (m_variant_flags & kUpper) return &m_upper;
  if (m_variant_flags & kLower) return &m_lower;
  return nullptr;
}

const cToolTipBack::Variant* cToolTipBack::active() const { return const_cast<cToolTipBack*>(this)->active(); }

gfxFont* cToolTipBack::getFont() const {
  const Variant* variant = active();
  return variant ? variant->text.get() : nullptr;
}

void cToolTipBack::setTarget(const Vector2& point, Float width) {
  m_balloon_position = point;
  // The variant flag is set before setWidth, because setWidth takes the arrow distance and middle
  // width from the variant that active() returns.
  m_variant_flags = point.y < static_cast<Float>(g_screen_height) / 2.0f ? kUpper : kLower;
  setWidth(width);
  if (point.x < static_cast<Float>(g_screen_width) / 2.0f) {
    m_variant_flags |= kLeftHalf;
    m_balloon_position.x = point.x - m_arrow_delta;
  } else {
    m_variant_flags |= kRightHalf;
    // Example: width 200, arrow_delta 30 and point.x 600 on an 800-wide screen give x 430, and
    // getArrowPosition adds 170 to land back on 600.
    m_balloon_position.x = point.x - (m_width - m_arrow_delta);
  }
}

void cToolTipBack::setWidth(Float width) {
  m_width = width;
  Variant* variant = active();
  if (!variant || !variant->middle) return;
  const Int middle = variant->middle->getWidth();
  // A 20-pixel middle stretched to width 200 gives scale 10; a middle of zero width gives 0
  // instead of a division by zero.
  m_middle_scale = middle > 0 ? width / static_cast<Float>(middle) : 0.0f;
  m_arrow_delta = variant->arrow_delta;
  variant->text->setSize(Vector2(width, variant->text->getSize().y));
}

void cToolTipBack::setText(const WString& text) {
  if (gfxFont* font = getFont()) font->setText(text);
}

Vector2 cToolTipBack::getArrowPosition() const {
  const Float a = (m_variant_flags & kLeftHalf) ? m_arrow_delta : m_width - m_arrow_delta;
  return Vector2(m_balloon_position.x + a, m_balloon_position.y);
}

void cToolTipBack::draw() {
  Variant* variant = active();
  if (!variant || !variant->middle) return;
  const Float x = m_balloon_position.x, y = m_balloon_position.y;
  variant->left->drawAt(x, y);
  variant->middle->drawTransformed(x, y, 0.0f, m_middle_scale, 1.0f);
  variant->right->drawAt(x + m_width, y);
  const Vector2 arrow = getArrowPosition();
  variant->arrow->drawAt(arrow.x, arrow.y);
  const Vector2* offset = variant->text->getPosition();
  // The font's own position is read as an offset inside the balloon and added to the balloon's
  // corner.
  variant->text->draw(Vector2(x + offset->x, y + offset->y));
}
