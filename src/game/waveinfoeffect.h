#pragma once
// The big wave number that flies in when a wave starts. Until its digits
// stand it only keeps the number.
#include "core/types.h"

class cWaveInfoEffect {
 public:
  cWaveInfoEffect() = default;
  virtual ~cWaveInfoEffect() = default;

  void show(Int number) { m_number = number; }
  Int getNumber() const { return m_number; }
  void update(Float dt) { (void)dt; }
  void draw() {}

 private:
  Int m_number = 0;
};
