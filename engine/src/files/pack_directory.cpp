#include "pack_directory.h"

#include <cstddef>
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
  for (std::size_t at = tail.bytes.size() - 3; at-- > 0;)
    if (little(&tail.bytes[at], 4) == signature) return tail.start + at;
  return 0;
}

// The zip64 end record a locator in the tail points at; 0 when the reader
// would take the zip for a plain one.
std::uint64_t findZip64End(Int descriptor, const Tail& tail) {
  const std::uint64_t locator = findLast(tail, kZip64LocatorSignature);
  std::uint8_t fields[20];
  if (locator == 0 || !readAt(descriptor, locator, fields, sizeof fields)) return 0;
  if (little(fields + 4, 4) != 0 || little(fields + 16, 4) != 1) return 0;
  const std::uint64_t end = little(fields + 8, 8);
  std::uint8_t signature[4];
  if (!readAt(descriptor, end, signature, sizeof signature) || little(signature, 4) != kZip64EndSignature) return 0;
  return end;
}

}  // namespace

std::uint64_t PackRecord::bytes() const { return kFixedRecordBytes + name + extra + comment; }

std::uint64_t PackRecord::entryEnd() const { return std::uint64_t{local_header} + kLocalHeaderBytes + name + packed; }

Bool findPackDirectory(Int descriptor, std::uint64_t file_size, PackDirectory& directory) {
  Tail tail;
  tail.bytes.resize(static_cast<std::size_t>(file_size < kSearchedBytes ? file_size : kSearchedBytes));
  tail.start = file_size - tail.bytes.size();
  if (!readAt(descriptor, tail.start, tail.bytes.data(), tail.bytes.size())) return false;
  std::uint64_t end = findZip64End(descriptor, tail);
  const Bool zip64 = end != 0;
  if (!zip64) end = findLast(tail, kEndSignature);
  const EndLayout& layout = zip64 ? kZip64End : kEnd;
  std::uint8_t fields[kZip64End.bytes];
  if (end == 0 || !readAt(descriptor, end, fields, layout.bytes)) return false;
  // Each field is followed by its twin: this disk's and the directory's
  // disk, this disk's and all entries, the directory's size and offset.
  const std::uint64_t disk = little(fields + layout.disks, layout.disk_width);
  const std::uint64_t directory_disk = little(fields + layout.disks + layout.disk_width, layout.disk_width);
  const std::uint64_t entries = little(fields + layout.entries, layout.entries_width);
  const std::uint64_t directory_entries = little(fields + layout.entries + layout.entries_width, layout.entries_width);
  const std::uint64_t directory_size = little(fields + layout.directory, layout.directory_width);
  directory.first_record = little(fields + layout.directory + layout.directory_width, layout.directory_width);
  if (entries != directory_entries || disk != 0 || directory_disk != 0) return false;
  // The reader's own sums, wrapping as its 64-bit offsets do.
  const std::uint64_t directory_end = directory.first_record + directory_size;
  if (end < directory_end) return false;
  directory.bytes_before = end - directory_end;
  return true;
}

Bool readPackRecord(Int descriptor, const PackDirectory& directory, std::uint64_t offset, PackRecord& record) {
  std::uint8_t fields[kFixedRecordBytes];
  if (!readAt(descriptor, offset + directory.bytes_before, fields, sizeof fields) ||
      little(fields, 4) != kRecordSignature)
    return false;
  record.crc = static_cast<std::uint32_t>(little(fields + 16, 4));
  record.packed = static_cast<std::uint32_t>(little(fields + 20, 4));
  record.size = static_cast<std::uint32_t>(little(fields + 24, 4));
  record.name = static_cast<std::uint16_t>(little(fields + 28, 2));
  record.extra = static_cast<std::uint16_t>(little(fields + 30, 2));
  record.comment = static_cast<std::uint16_t>(little(fields + 32, 2));
  record.local_header = static_cast<std::uint32_t>(little(fields + 42, 4));
  return true;
}

}  // namespace Engine
