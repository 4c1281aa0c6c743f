#pragma once
// The bytes of one pack entry, read whole by position: stored entries as
// they lie, deflated ones inflated in one go by libdeflate, both checked
// against the directory's sizes and checksum.
#include <cstdint>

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

}  // namespace Engine
