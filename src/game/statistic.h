#pragma once
// The panel of money, lives and the wave counter, with its offer of money
// and lives for stars; while that offer is open the battle stands still.
// Until its widgets stand it only keeps the wave counter.
#include "core/types.h"

class cStatistic {
 public:
  cStatistic() = default;
  virtual ~cStatistic() = default;

  void update(Float dt) { (void)dt; }
  Bool isDialogVisible() const { return false; }
  // Money and lives jump to the progress's values; the wave counter stays.
  void reset() {}
  // The wave shown (counted from 1) of the mission's count.
  void setWave(Int wave, Int count) {
    m_wave = wave;
    m_wave_count = count;
  }
  Int getWave() const { return m_wave; }
  Int getWaveCount() const { return m_wave_count; }
  void draw() {}

 private:
  Int m_wave = 0;
  Int m_wave_count = 0;
};
