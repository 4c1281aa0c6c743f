#pragma once
// The button after the hero slots that offers another slot (in management,
// while more may be bought); a tap opens the buy dialog.
#include "system/gui/guibutton.h"

class cHeroTowerSlotAdditional : public guiButton {
 public:
  static constexpr Int kId = 100;

  // `hero`: the towers bar's hero element, with the child slot_additional.
  explicit cHeroTowerSlotAdditional(Engine::iXML* hero) : guiButton(kId, hero, "slot_additional") {}
};
