#pragma once
// The bytes of one pack entry, read whole by position: stored entries as
// they lie, deflated ones inflated in one go by libdeflate, both checked
// against the directory's sizes and checksum.
#include <cstdint>
#include <vector>

#include "files/file.h"
#include "pack_handles.h"

namespace Engine {

enum class EntryData { ok, unreadable, checksum };

// The entry into `bytes` (`layout.size` of them on success). Sizes that the
// pack or deflate cannot hold are refused before anything is allocated: a
// hostile directory cannot make it reserve what the pack does not hold.
EntryData readEntryData(const PackData& pack, const PackEntryLayout& layout, std::vector<std::uint8_t>& bytes);

}  // namespace Engine
