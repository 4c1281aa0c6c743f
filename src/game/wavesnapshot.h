#pragma once
// Money and lives at the start of the current wave, saved at every wave
// start. Nothing restores a wave and nothing reads these two values back:
// the snapshot only records, and there is no restore to look for.
#include "core/types.h"

class cGame;

class cWaveSnapshot {
 public:
  explicit cWaveSnapshot(const cGame* game) : m_game(game) {}
  virtual ~cWaveSnapshot() = default;

  void save();
  Int getLives() const { return m_lives; }
  Int getMoney() const { return m_money; }

 private:
  // Kept as the battlefield hands it over; nothing reads it.
  [[maybe_unused]] const cGame* m_game;
  Int m_lives = 0;
  Int m_money = 0;
};
