#include "resource/hold_budget.h"

#include <utility>

#include "log/log.h"

namespace Engine {

namespace {

struct KindFacts {
  const char* plural;
  cHoldBudget::Bytes floor;
};

// The floors (docs/files.md, "What the game holds at once"): a texture of
// one pixel costs the GL driver 2,250 bytes and the cache about 600; a sound
// of one sample costs OpenAL Soft 113 bytes and the game about 700 in all;
// a font, a document or an effect holds its object and cache entries.
constexpr KindFacts kKinds[] = {
    {"pictures", 3072}, {"sounds", 1024}, {"fonts", 1024}, {"documents", 1024}, {"effects", 1024},
};
static_assert(sizeof kKinds / sizeof kKinds[0] == static_cast<std::size_t>(eHeldKind::kCount), "a row a kind");

const KindFacts& factsOf(eHeldKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

}  // namespace

cHoldBudget& cHoldBudget::instance() {
  static cHoldBudget budget;
  return budget;
}

cHoldBudget::Bytes cHoldBudget::floorOf(eHeldKind kind) { return factsOf(kind).floor; }

Bool cHoldBudget::charge(Bytes bytes, const String& file, eHeldKind kind, Bytes replacing) {
  Bytes held = m_held.load();
  const Bytes limit = m_limit.load();
  do {
    const Bytes others = held - replacing;
    if (bytes > limit || others > limit - bytes) {
      tellRefusal(bytes, others, file, kind);
      return false;
    }
  } while (!m_held.compare_exchange_weak(held, held - replacing + bytes));
  return true;
}

void cHoldBudget::tellRefusal(Bytes bytes, Bytes held, const String& file, eHeldKind kind) {
  const unsigned refused = m_refused[static_cast<std::size_t>(kind)].fetch_add(1) + 1;
  const auto limit = static_cast<unsigned long long>(m_limit.load());
  if (refused <= kToldRefusals) {
    logMessage("(WW) '%s' is not loaded: its %llu bytes would pass the %llu bytes the game may hold from its files "
               "(%llu held).",
               file.c_str(), static_cast<unsigned long long>(bytes), limit, static_cast<unsigned long long>(held));
  } else if (refused == kToldRefusals + 1) {
    logMessage("(WW) More than %u %s are not loaded: they would pass the %llu bytes the game may hold from its "
               "files. The next ones are not told.",
               kToldRefusals, factsOf(kind).plural, limit);
  }
}

void cHoldBudget::release(Bytes bytes) { m_held.fetch_sub(bytes); }

void cHoldBudget::setLimit(Bytes limit) {
  m_limit.store(limit);
  for (std::atomic<unsigned>& refused : m_refused) refused.store(0);
}

cHoldCharge& cHoldCharge::operator=(cHoldCharge&& other) noexcept {
  if (this != &other) {
    drop();
    m_bytes = std::exchange(other.m_bytes, 0);
  }
  return *this;
}

Bool cHoldCharge::take(cHoldBudget::Bytes bytes, const String& file, eHeldKind kind) {
  const cHoldBudget::Bytes charged = cHoldBudget::chargeFor(bytes, kind);
  if (!cHoldBudget::instance().charge(charged, file, kind, m_bytes)) return false;
  m_bytes = charged;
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
