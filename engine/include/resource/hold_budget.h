#pragma once
// What the game holds from its files at once: textures, the samples in the
// audio buffers, fonts' glyph tables, cached documents, effects and their
// frames. Each file is bounded on its own; this sum bounds what one document
// can make the game hold by naming many files. One budget for every kind,
// so no mix of kinds holds more than a single kind could.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace Engine {

// The kinds of what is held, each with its own floor and its own count of
// refusals told.
enum class eHeldKind { picture, sound, font, document, effect, kCount };

class cHoldBudget {
 public:
  using Bytes = std::uint64_t;

  // Far above what the shipped game holds at its busiest (about 33 MiB
  // through every mission), and every file of the data set held at once
  // (125 MiB) still leaves room for the heaviest legal picture and the
  // music at its bound beside it (docs/files.md, "What the game holds at
  // once"). No larger: a file past it costs no decoding, so this also
  // bounds the work a document naming many files can ask of one load.
  static constexpr Bytes kLimit = Bytes(256) << 20;

  // Refusals of one kind told one line each; past them one line says that
  // the rest of that kind are not told, so a list filling the budget with
  // tiny files logs a screenful, not tens of thousands of lines.
  static constexpr unsigned kToldRefusals = 100;

  // What holding one resource of a kind costs beside its bytes, whatever
  // their number: its object, its entries in the caches and the library's
  // or the driver's own record of its buffer (docs/files.md, "What the game
  // holds at once", gives the figures measured). Every charge is at least
  // its kind's floor.
  static Bytes floorOf(eHeldKind kind);
  // What holding `bytes` of a kind is charged.
  static Bytes chargeFor(Bytes bytes, eHeldKind kind) { return bytes > floorOf(kind) ? bytes : floorOf(kind); }

  static cHoldBudget& instance();

  // Takes `bytes` in place of `replacing` (bytes the caller holds already)
  // when they fit beside the rest of what is held. Otherwise changes
  // nothing, logs one line naming `file` and the budget (past
  // kToldRefusals of its kind, one line for the rest of the run), and says
  // false: the caller leaves its resource empty or silent, as a missing
  // file's.
  Bool charge(Bytes bytes, const String& file, eHeldKind kind, Bytes replacing = 0);
  void release(Bytes bytes);

  Bytes held() const { return m_held.load(); }
  Bytes limit() const { return m_limit.load(); }
  // Tests size the budget to their fixtures, and each size tells its
  // refusals afresh; the game keeps kLimit.
  void setLimit(Bytes limit);

 private:
  void tellRefusal(Bytes bytes, Bytes held, const String& file, eHeldKind kind);

  std::atomic<Bytes> m_held{0};
  std::atomic<Bytes> m_limit{kLimit};
  std::atomic<unsigned> m_refused[static_cast<std::size_t>(eHeldKind::kCount)] = {};
};

// One holder's share of the budget, given back when the holder lets go of
// what it holds or is destroyed.
class cHoldCharge {
 public:
  cHoldCharge() = default;
  ~cHoldCharge() { drop(); }
  cHoldCharge(cHoldCharge&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes = 0; }
  cHoldCharge& operator=(cHoldCharge&& other) noexcept;
  cHoldCharge(const cHoldCharge&) = delete;
  cHoldCharge& operator=(const cHoldCharge&) = delete;

  // Replaces this share with `bytes` of a kind, at least its floor; false,
  // keeping the share as it was, when they do not fit beside the rest of
  // what is held (the line is logged). The share is never let go before
  // its replacement is tried: work paid for by it (a document parsed, a
  // picture decoded) stays paid for when what it made does not fit.
  Bool take(cHoldBudget::Bytes bytes, const String& file, eHeldKind kind);
  void drop();
  cHoldBudget::Bytes bytes() const { return m_bytes; }

 private:
  cHoldBudget::Bytes m_bytes = 0;
};

// What a picture of these sides holds at 4 bytes a pixel: a texture, an
// effect frame, a painted copy. Sides whose bytes 64 bits cannot hold give
// the most they hold, which no budget takes, never a wrapped small figure.
cHoldBudget::Bytes textureBytes(UInt width, UInt height);

}  // namespace Engine
