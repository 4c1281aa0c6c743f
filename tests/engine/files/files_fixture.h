#pragma once
// Test packs made with minizip's zip writer, and a file manager over fresh
// data and writable folders.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/file.h"
#include "files/file_manager.h"

namespace FilesTest {

struct PackItem {
  std::string name;
  std::string bytes;
  bool stored = false;  // no compression, so the bytes can be found in the file
};

// `hole`: bytes of nothing between the last entry and the directory, which
// take no disk: a directory past 4 GiB.
void writePack(const std::string& path, const std::vector<PackItem>& items, std::uint64_t hole = 0);

// A pack of empty stored entries made byte by byte, fast for thousands of
// entries: "one.txt" first, then names of at least 6 bytes that hold
// `name_bytes` in all (0: 6 each), and `extra_bytes` of extra fields split
// over the central records (empty fields of 4 bytes, so a multiple of 4).
struct EmptyEntries {
  std::size_t count = 1;
  std::size_t name_bytes = 0;
  std::size_t extra_bytes = 0;
  bool one_local_header = false;  // every record points at the first entry's
};
std::string emptyEntriesPack(const EmptyEntries& shape);

// A pack in the zip64 form Info-ZIP's `zip -fz` writes: each local header's
// sizes 0xFFFFFFFF, both given in its zip64 extra field; each central
// record's size 0xFFFFFFFF, given in its zip64 extra field (its compressed
// size and offset in their own fields); a zip64 end record and its locator
// before the end record, whose directory offset is 0xFFFFFFFF. The first
// record's zip64 field may claim another size, or hold fewer than the 8
// bytes of its value.
struct Zip64Shape {
  std::uint64_t first_size = 0;  // 0: the entry's own
  std::uint16_t first_size_bytes = 8;
};
std::string zip64Pack(const std::vector<PackItem>& items, const Zip64Shape& shape = {});

// Damage done to a pack's bytes as written by writePack, one little-endian
// field at a time. Offsets of the fields within the first entry's local
// header and within its central directory record:
constexpr std::size_t kLocalCrc = 14, kLocalPacked = 18, kLocalSize = 22;
constexpr std::size_t kCentralCrc = 16, kCentralPacked = 20, kCentralSize = 24, kCentralHeaderOffset = 42;
// A field of the first entry's local header and of its central record alike
// (minizip refuses a pack where they differ).
void setEntryField(std::string& pack, std::size_t local_offset, std::size_t central_offset, std::uint32_t value);
// A field of the first central record alone.
void setCentralField(std::string& pack, std::size_t central_offset, std::uint32_t value);
// The 16-bit name length of the first or the last central record.
void setNameLength(std::string& pack, bool last, std::uint16_t length);
// Both entry counts of the end record.
void setEntryCount(std::string& pack, std::uint16_t count);

// A read-only file in memory that counts what is read from it: what a
// reader took is all it could hold.
class cCountedFile : public Engine::iFile {
 public:
  explicit cCountedFile(std::string bytes) : m_bytes(std::move(bytes)) {}
  LongLong getSize() override { return static_cast<LongLong>(m_bytes.size()); }
  LongLong seek(LongLong offset, Int origin) override;
  Int read(void* buffer, Int size) override;
  Int write(const void*, Int) override { return 0; }
  void close() override {}
  // All bytes read, and the most read by one call.
  Int bytesRead() const { return m_read; }
  Int largestRead() const { return m_largest; }

 private:
  std::string m_bytes;
  Int m_position = 0;
  Int m_read = 0;
  Int m_largest = 0;
};

// The whole content of a file object (deleted afterwards); "" for null.
std::string readWhole(Engine::iFile* file);

// A program folder with data/sys/constants.xml naming `app`, and that
// application's writable folder, both fresh.
struct Folders {
  std::string root;      // the program folder (with '/')
  std::string data;      // root + "data/"
  std::string writable;  // $XDG_DATA_HOME/<app>/
};
Folders makeFolders(const std::string& app);

std::unique_ptr<Engine::cFileManager> makeFileManager(const Folders& folders, Engine::PackFilter filter = nullptr);

}  // namespace FilesTest
