/*
 * Applies a view's element attributes: visibility and enabled state through show, hideNow, enable
 * and disable, plus the fade speed and always-enabled.
 */
#include "math/convert.h"
#include "ui/view.h"
#include "xml/xml.h"

namespace Engine {

void cView::load(iXML* element) {
  Bool visible = false;
  Bool enabled = false;
  Bool always = false;
  fromString(visible, element->getAttribute(L"Visible"));
  fromString(enabled, element->getAttribute(L"Enable"));
  fromString(m_transparency_speed, element->getAttribute(L"TranparencySpeed"));
  fromString(always, element->getAttribute(L"AbsoluteEnable"));
  if (visible)
    show();
  else
    hideNow();
  if (enabled)
    enable();
  else
    disable();
  // A false always-enable attribute leaves the flag as it was.
  if (always) setAlwaysEnabled();
}

}  // namespace Engine
