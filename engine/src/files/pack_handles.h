#pragma once
// Idle zip readers of packs, kept for reuse: opening a pack costs more than
// reading a small entry from it. Each open entry holds its own reader. The
// readers and the entries' data read by position from one descriptor of
// each pack.
#include <cstdint>
#include <map>
#include <vector>

#include "core/types.h"

namespace Engine {

// A pack's descriptor for positioned reads and its size when opened.
struct PackData {
  Int descriptor = -1;
  std::uint64_t size = 0;
};

// Up to `size` bytes of a file from `offset` on, by position: how many lie
// there (none past the end, nor beyond the largest offset a seek reaches).
std::size_t readUpTo(Int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t size);
// All `size` bytes, or false.
Bool readAt(Int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t size);

class cPackHandles {
 public:
  cPackHandles() = default;
  ~cPackHandles();
  cPackHandles(const cPackHandles&) = delete;
  cPackHandles& operator=(const cPackHandles&) = delete;

  // An idle reader of the pack, or a newly opened one reading through the
  // pack's descriptor; null when the pack cannot be opened.
  void* take(const String& pack_path);
  // Keeps the reader (its entry already closed) for reuse, or closes it.
  void give(const String& pack_path, void* zip);
  // Makes `descriptor` (now owned here) the pack's for the run: the pack is
  // then never opened by its path, which may lead elsewhere later.
  void keep(const String& pack_path, Int descriptor);
  // The pack's kept descriptor, or the pack opened by its path for reading
  // once; descriptor -1 when it cannot be.
  PackData data(const String& pack_path);

 private:
  static constexpr std::size_t kMaxIdlePerPack = 4;
  std::map<String, std::vector<void*>> m_idle;
  std::map<String, PackData> m_data;
};

}  // namespace Engine
