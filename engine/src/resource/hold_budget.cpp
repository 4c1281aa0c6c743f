#include "resource/hold_budget.h"

#include <utility>

#include "log/log.h"

namespace Engine {

cHoldBudget& cHoldBudget::instance() {
  static cHoldBudget budget;
  return budget;
}

Bool cHoldBudget::charge(Bytes bytes, const String& file) {
  Bytes held = m_held.load();
  const Bytes limit = m_limit.load();
  do {
    if (bytes > limit || held > limit - bytes) {
      logMessage("(WW) '%s' is not loaded: its %llu bytes would pass the %llu bytes the game may hold from its files "
                 "(%llu held).",
                 file.c_str(), static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limit),
                 static_cast<unsigned long long>(held));
      return false;
    }
  } while (!m_held.compare_exchange_weak(held, held + bytes));
  return true;
}

void cHoldBudget::release(Bytes bytes) { m_held.fetch_sub(bytes); }

cHoldCharge& cHoldCharge::operator=(cHoldCharge&& other) noexcept {
  if (this != &other) {
    drop();
    m_bytes = std::exchange(other.m_bytes, 0);
  }
  return *this;
}

Bool cHoldCharge::take(cHoldBudget::Bytes bytes, const String& file) {
  drop();
  if (!cHoldBudget::instance().charge(bytes, file)) return false;
  m_bytes = bytes;
  return true;
}

void cHoldCharge::drop() {
  if (m_bytes == 0) return;
  cHoldBudget::instance().release(m_bytes);
  m_bytes = 0;
}

cHoldBudget::Bytes textureBytes(UInt width, UInt height) {
  // Any two 32-bit sides multiply within 64 bits; four bytes a pixel may not.
  constexpr cHoldBudget::Bytes kMost = ~cHoldBudget::Bytes{0};
  const cHoldBudget::Bytes pixels = cHoldBudget::Bytes{width} * height;
  return pixels > kMost / 4 ? kMost : pixels * 4;
}

}  // namespace Engine
