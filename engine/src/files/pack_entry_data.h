#pragma once
// The bytes of one pack entry, read whole by position: stored entries as
// they lie, deflated ones inflated in one go by libdeflate, both checked
// against the directory's sizes and checksum. An entry too large to be held
// is read in pieces instead.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "files/file.h"
#include "pack_handles.h"

namespace Engine {

enum class EntryData { ok, unreadable, checksum };

// The entry into `out`, which holds `layout.size` bytes (its contents are
// undefined unless the result is ok). Sizes that the pack or deflate cannot
// hold are refused before anything is allocated, so a hostile directory
// cannot make the caller reserve what the pack does not hold: it asks
// entryFits first.
Bool entryFits(const PackData& pack, const PackEntryLayout& layout);
EntryData readEntryData(const PackData& pack, const PackEntryLayout& layout, std::uint8_t* out);
// The entry bytes produced in the run, inflated or read stored, whole or in
// pieces, checks included.
std::uint64_t entryBytesUnpacked();

// One entry read in pieces, holding none of its data: stored data by
// position, deflated data inflated front to back as they are asked for (a
// piece before the last one starts the inflating again).
class cEntryStream {
 public:
  cEntryStream(const PackData& pack, const PackEntryLayout& layout);
  ~cEntryStream();
  cEntryStream(const cEntryStream&) = delete;
  cEntryStream& operator=(const cEntryStream&) = delete;

  // Reads the whole entry once and checks its data and checksum.
  EntryData check();
  // `count` bytes from `position` on, within the entry; false when its
  // data cannot be read.
  Bool read(std::uint64_t position, std::uint8_t* out, std::size_t count);

 private:
  Bool restart();
  // Gives zlib the next piece of the compressed data when it has used the
  // last (none when all was given); false when it cannot be read.
  Bool feed();
  // Inflates the next `count` bytes into `out`, or passes over them when
  // `out` is null.
  Bool inflateNext(std::uint8_t* out, std::size_t count);

  PackData m_pack;
  PackEntryLayout m_layout;
  z_stream m_stream{};
  Bool m_inflating = false;
  std::uint64_t m_packed_read = 0;  // compressed bytes handed to zlib
  std::uint64_t m_produced = 0;     // uncompressed bytes inflated so far
  std::vector<std::uint8_t> m_input;
  std::vector<std::uint8_t> m_scratch;
};

}  // namespace Engine
