#include "pack_directory.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "pack_handles.h"

namespace Engine {

namespace {

constexpr std::uint32_t kRecordSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// The zip reader looks for the end records in the file's last 65,535 bytes.
constexpr std::uint64_t kSearchedBytes = 0xFFFF;
constexpr std::size_t kFixedRecordBytes = 46;
constexpr std::uint64_t kLocalHeaderBytes = 30;

std::uint64_t little(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// Fields as the zip reader reads them, a byte at a time: a read past the
// file's end is no error to it, and leaves the field's byte before (0 for
// its first byte) in the place of each byte missing. A signature never
// reads from nothing, so what lies beyond the end is never a record.
class cFields {
 public:
  cFields(Int descriptor, std::uint64_t offset, std::size_t size)
      : m_bytes(size), m_count(readUpTo(descriptor, offset, m_bytes.data(), size)) {}
  std::uint64_t at(std::size_t position, int width) const {
    std::uint64_t value = 0, byte = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
      if (position + i < m_count) byte = m_bytes[position + i];
      value |= byte << (8 * i);
    }
    return value;
  }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_count;
};

// Where an end record's fields lie and how wide they are.
struct EndLayout {
  std::size_t bytes;
  std::size_t disks, disk_width;
  std::size_t entries, entries_width;
  std::size_t directory, directory_width;
};
constexpr EndLayout kEnd{22, 4, 2, 8, 2, 12, 4};
constexpr EndLayout kZip64End{56, 16, 4, 24, 8, 40, 8};

// The file's end, where the reader searches, and where that end starts.
struct Tail {
  std::vector<std::uint8_t> bytes;
  std::uint64_t start = 0;
};

// The offset of the last `signature` in the tail; 0 when there is none,
// which is also what the reader makes of one at the file's first byte.
std::uint64_t findLast(const Tail& tail, std::uint32_t signature) {
  if (tail.bytes.size() <= 4) return 0;
  // Each place holding the signature's first byte, from the last on.
  for (std::size_t end = tail.bytes.size() - 3; end > 0;) {
    const void* found = ::memrchr(tail.bytes.data(), static_cast<std::uint8_t>(signature), end);
    if (!found) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - tail.bytes.data());
    if (little(&tail.bytes[at], 4) == signature) return tail.start + at;
    end = at;
  }
  return 0;
}

// The zip64 end record a locator in the tail points at; 0 when the reader
// would take the zip for a plain one.
std::uint64_t findZip64End(Int descriptor, const Tail& tail) {
  const std::uint64_t locator = findLast(tail, kZip64LocatorSignature);
  if (locator == 0) return 0;
  const cFields fields(descriptor, locator, 20);
  if (fields.at(4, 4) != 0 || fields.at(16, 4) != 1) return 0;
  const std::uint64_t end = fields.at(8, 8);
  const cFields signature(descriptor, end, 4);
  return signature.at(0, 4) == kZip64EndSignature ? end : 0;
}

constexpr std::uint64_t kInZip64 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraId = 1;

}  // namespace

Bool needsZip64(const PackSizes& fixed) {
  return fixed.size == kInZip64 || fixed.packed == kInZip64 || fixed.local_header == kInZip64;
}

PackSizes zip64Sizes(const PackSizes& fixed, const std::uint8_t* extra, std::size_t bytes) {
  PackSizes sizes = fixed;
  // The extra field is blocks of an id, a length and that many bytes.
  for (std::size_t at = 0; bytes - at >= 4;) {
    const std::uint64_t id = little(extra + at, 2), length = little(extra + at + 2, 2);
    if (length > bytes - at - 4) break;
    if (id == kZip64ExtraId) {
      // Each value the fixed part left to zip64, in this order.
      const std::uint8_t* value = extra + at + 4;
      const std::uint8_t* end = value + length;
      for (std::uint64_t* field : {&sizes.size, &sizes.packed, &sizes.local_header}) {
        if (*field != kInZip64) continue;
        if (end - value < 8) break;
        *field = little(value, 8);
        value += 8;
      }
      break;
    }
    at += 4 + length;
  }
  return sizes;
}

std::uint64_t PackRecord::bytes() const { return kFixedRecordBytes + name + extra + comment; }

std::uint64_t PackRecord::entryEnd() const {
  // zip64's values may be anything: the end stops at the largest offset
  // instead of wrapping.
  const std::uint64_t most = ~std::uint64_t{0};
  const std::uint64_t header = kLocalHeaderBytes + name;
  if (sizes.local_header > most - header || sizes.packed > most - header - sizes.local_header) return most;
  return sizes.local_header + header + sizes.packed;
}

Bool findPackDirectory(Int descriptor, std::uint64_t file_size, PackDirectory& directory) {
  Tail tail;
  tail.bytes.resize(static_cast<std::size_t>(file_size < kSearchedBytes ? file_size : kSearchedBytes));
  tail.start = file_size - tail.bytes.size();
  if (!readAt(descriptor, tail.start, tail.bytes.data(), tail.bytes.size())) return false;
  std::uint64_t end = findZip64End(descriptor, tail);
  const Bool zip64 = end != 0;
  if (!zip64) end = findLast(tail, kEndSignature);
  if (end == 0) return false;
  const EndLayout& layout = zip64 ? kZip64End : kEnd;
  const cFields fields(descriptor, end, layout.bytes);
  // Each field is followed by its twin: this disk's and the directory's
  // disk, this disk's and all entries, the directory's size and offset.
  const std::uint64_t disk = fields.at(layout.disks, layout.disk_width);
  const std::uint64_t directory_disk = fields.at(layout.disks + layout.disk_width, layout.disk_width);
  const std::uint64_t entries = fields.at(layout.entries, layout.entries_width);
  const std::uint64_t directory_entries = fields.at(layout.entries + layout.entries_width, layout.entries_width);
  const std::uint64_t directory_size = fields.at(layout.directory, layout.directory_width);
  directory.first_record = fields.at(layout.directory + layout.directory_width, layout.directory_width);
  if (entries != directory_entries || disk != 0 || directory_disk != 0) return false;
  // The reader's own sums, wrapping as its 64-bit offsets do.
  const std::uint64_t directory_end = directory.first_record + directory_size;
  if (end < directory_end) return false;
  directory.bytes_before = end - directory_end;
  return true;
}

Bool readPackRecord(Int descriptor, const PackDirectory& directory, std::uint64_t offset, PackRecord& record) {
  const cFields fields(descriptor, offset + directory.bytes_before, kFixedRecordBytes);
  if (fields.at(0, 4) != kRecordSignature) return false;
  record.crc = static_cast<std::uint32_t>(fields.at(16, 4));
  record.packed = static_cast<std::uint32_t>(fields.at(20, 4));
  record.size = static_cast<std::uint32_t>(fields.at(24, 4));
  record.name = static_cast<std::uint16_t>(fields.at(28, 2));
  record.extra = static_cast<std::uint16_t>(fields.at(30, 2));
  record.comment = static_cast<std::uint16_t>(fields.at(32, 2));
  record.local_header = static_cast<std::uint32_t>(fields.at(42, 4));
  record.sizes = {record.packed, record.size, record.local_header};
  if (needsZip64(record.sizes)) {
    std::vector<std::uint8_t> extra(record.extra);
    const std::size_t count = readUpTo(descriptor, offset + directory.bytes_before + kFixedRecordBytes + record.name,
                                       extra.data(), extra.size());
    record.sizes = zip64Sizes(record.sizes, extra.data(), count);
  }
  return true;
}

}  // namespace Engine
