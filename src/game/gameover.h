#pragma once
// The dialog after a lost mission (restart, shop, main menu, mission
// selection). Until its layout stands it only keeps whether it shows.
#include "core/types.h"

class cGameOver {
 public:
  cGameOver() = default;
  virtual ~cGameOver() = default;

  void setVisible(Bool visible) { m_visible = visible; }
  Bool isVisible() const { return m_visible; }
  // True when a button closed it.
  Bool update(Float dt) {
    (void)dt;
    return false;
  }
  void draw() {}

 private:
  Bool m_visible = false;
};
