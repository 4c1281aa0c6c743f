/*
 * Adds a checked state to a button by swapping a second sprite set into the button's sprite
 * fields. showSet swaps only when the shown state differs from m_checked, so the "2" fields always
 * hold the set not on display. A click reported by guiButton::setPressed flips the state.
 */
#include "system/gui/guicheckbox.h"

#include "math/convert.h"
#include "xml/xml.h"

guiCheckBox::guiCheckBox(Int id, Engine::iXML* element) : guiButton(id, element) { loadChecked(element); }

guiCheckBox::guiCheckBox(Int id, Engine::iXML* parent, const String& tag) : guiButton(id, parent, tag) {
  Engine::iXML* element = nullptr;
  // The base constructor has already loaded this element's button sprites; this pass reads only
  // the second set and the state.
  if (parent && parent->getChild(tag, element)) loadChecked(element);
}

void guiCheckBox::loadChecked(Engine::iXML* element) {
  Engine::iXML* states = nullptr;
  Bool state = false;
  if (element && element->getChild("button", states)) {
    fromString(state, states->getAttribute(L"state"));
    const std::pair<const char*, std::unique_ptr<gfxSprite>*> sets[] = {
        {"out2", &m_out2_sprite}, {"pressed2", &m_pressed2_sprite}, {"disabled2", &m_disabled2_sprite}};
    for (const auto& [tag, field] : sets) {
      Engine::iXML* sprite = nullptr;
      // A missing "2" sprite stays null, and the swap then puts null into the button's field while
      // checked.
      if (states->getChild(tag, sprite)) *field = std::make_unique<gfxSprite>(sprite);
    }
  }
  setChecked(state);
}

void guiCheckBox::showSet() {
  if (m_checked == m_shown_checked) return;
  m_shown_checked = m_checked;
  std::swap(m_out_sprite, m_out2_sprite);
  std::swap(m_pressed_sprite, m_pressed2_sprite);
  std::swap(m_disabled_sprite, m_disabled2_sprite);
}

void guiCheckBox::setChecked(Bool checked) {
  m_checked = checked;
  showSet();
  // The current sprite still points into the other set after a swap, so it must be chosen again.
  updateSprite();
}

Bool guiCheckBox::setPressed(Bool pressed) {
  // Only a reported click toggles; plain presses and releases off the box do not.
  if (!guiButton::setPressed(pressed)) return false;
  m_checked = !m_checked;
  showSet();
  updateSprite();
  return true;
}
