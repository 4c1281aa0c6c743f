#pragma once
// A pack's central directory read as the zip reader reads it: where the
// reader finds it (its own search for the end record, zip64's included) and
// the fixed part of each record. The listing weighs every record this way
// before the reader parses it, and learns where the record's entry lies,
// which the reader does not tell.
#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace Engine {

// Where the zip reader finds the directory: the first record's offset as the
// reader counts it (the end record's), and the bytes before the zip (a
// self-extracting program's) that it adds to every offset it seeks.
struct PackDirectory {
  std::uint64_t first_record = 0;
  std::uint64_t bytes_before = 0;
};

// False when the zip reader would not open the pack.
Bool findPackDirectory(Int descriptor, std::uint64_t file_size, PackDirectory& directory);

// An entry's sizes and where its local header lies (counted as the
// directory's offsets are).
struct PackSizes {
  std::uint64_t packed = 0;  // compressed size
  std::uint64_t size = 0;
  std::uint64_t local_header = 0;
};

// A central record's field that holds 0xFFFFFFFF gives its value in the
// record's zip64 extra field (`zip -fz` writes one for the size of every
// entry): the sizes as the fixed part's fields give them, with each such
// value read from the extra field's bytes. A value the extra field does not
// hold stays 0xFFFFFFFF, as the zip reader reads it.
Bool needsZip64(const PackSizes& fixed);
PackSizes zip64Sizes(const PackSizes& fixed, const std::uint8_t* extra, std::size_t bytes);

// One central record: its fixed part as its fields say, and the sizes with
// zip64's values.
struct PackRecord {
  std::uint32_t crc = 0;
  std::uint32_t packed = 0;  // compressed size
  std::uint32_t size = 0;
  std::uint32_t local_header = 0;  // offset, counted as the directory's
  std::uint16_t name = 0;          // lengths of what follows the fixed part
  std::uint16_t extra = 0;
  std::uint16_t comment = 0;
  PackSizes sizes;

  // The whole record, so the next one's offset.
  std::uint64_t bytes() const;
  // The entry's local header and data at the least: a local header of the
  // same name length, no extra field and no data descriptor.
  std::uint64_t entryEnd() const;
};

// False when no central record lies at `offset` (counted as the reader
// counts it).
Bool readPackRecord(Int descriptor, const PackDirectory& directory, std::uint64_t offset, PackRecord& record);

}  // namespace Engine
