#pragma once
// A count of what the game makes at run time (shots, effects, texts) held
// within a bound, as the units alive are: past it nothing more is made, and
// the first refusal of its owner's life is told in one line. The most it
// has held is kept for the balance run, which checks the shipped game stays
// far below.
#include <algorithm>
#include <cstddef>

#include "core/types.h"
#include "log/log.h"

class cRunBound {
 public:
  // The line reads "(WW) <most> <refusal>".
  cRunBound(std::size_t most, const char* refusal) : m_most(most), m_refusal(refusal) {}

  // Whether one more fits beside the `alive` ones; the first refusal is told.
  Bool admits(std::size_t alive) {
    if (alive < m_most) return true;
    if (!m_told) Engine::logMessage("(WW) %zu %s", m_most, m_refusal);
    m_told = true;
    return false;
  }
  // Counts `alive` once one more was made.
  void held(std::size_t alive) { m_peak = std::max(m_peak, alive); }
  std::size_t peak() const { return m_peak; }

 private:
  std::size_t m_most;
  const char* m_refusal;
  std::size_t m_peak = 0;
  Bool m_told = false;
};
