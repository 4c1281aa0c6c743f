#pragma once
// The bullets in flight of a mission, stepped after the enemies and drawn
// above the towers; cleared when a battle ends. Empty until bullets stand.
#include "core/types.h"

class cBulletsManager {
 public:
  cBulletsManager() = default;
  virtual ~cBulletsManager() = default;

  void update(Float dt) { (void)dt; }
  void clear() {}
  void draw() {}
};
