#pragma once
// A price button with an icon under it whose frame follows the enabled
// state (frame 0 enabled, 1 disabled): the upgrade buttons of the tower
// panel. Auto-enable is on from the start.
#include "common/gui/pricebutton.h"
#include "system/gfxanimation2.h"

class cUpgradeButton : public cPriceButton {
 public:
  cUpgradeButton(Int id, Engine::iXML* element);
  cUpgradeButton(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  // Not owned: the caller keeps the icon alive while it is set.
  void setIcon(gfxAnimation2* icon) { m_icon = icon; }
  gfxAnimation2* getIcon() const { return m_icon; }

 private:
  gfxAnimation2* m_icon = nullptr;
};
