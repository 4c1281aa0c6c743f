#pragma once
// Open files: one small interface over a disk file or one entry of a zip pack.
// The owner deletes the object, which closes the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/types.h"

namespace Engine {

class cEntryStream;
class cPackHandles;
enum class EntryData;

// Access bits and creation codes of cRealFile (the values the file manager
// passes).
constexpr UInt GENERIC_READ = 0x80000000u;
constexpr UInt GENERIC_WRITE = 0x40000000u;
constexpr Int CREATE_NEW = 1;     // a new regular file: fails when anything holds the name
constexpr Int CREATE_ALWAYS = 2;  // create, or empty an existing file
constexpr Int OPEN_EXISTING = 3;  // any other value: the file must exist

// Sizes and positions have the file system's width (64 bits): no size or
// offset is ever cut to 32 bits. One read or write moves at most an Int.
class iFile {
 public:
  virtual ~iFile() = default;
  virtual LongLong getSize() = 0;
  // origin 0 = from the start, 1 = from the current position, 2 = from the
  // end; returns the new position from the start.
  virtual LongLong seek(LongLong offset, Int origin) = 0;
  // Returns the bytes actually read or written.
  virtual Int read(void* buffer, Int size) = 0;
  // Reads like read() for a reader that weighs a file by its headers before
  // it decides to read it: a pack entry then gives only the bytes asked,
  // unchecked, instead of being checked whole first, so a file refused for
  // its size costs its headers. What the reader goes on to use it reads
  // with read(), which checks the entry.
  virtual Int readHead(void* buffer, Int size) { return read(buffer, size); }
  virtual Int write(const void* buffer, Int size) = 0;
  // Closing a closed file does nothing.
  virtual void close() = 0;
};

// A disk file. A failed open throws cString<String> (narrow constructor) or
// cString<WString> (wide constructor) with "Can't open file \"<path>\".".
// New files are created 0600.
class cRealFile : public iFile {
 public:
  cRealFile(const String& path, UInt access, Int creation);
  cRealFile(const WString& path, UInt access, Int creation);
  // The file at `name` below the open folder `folder`, wherever that folder
  // lies now, reached without leaving it (files/beneath.h: no link in any
  // part of the name is followed); a failure names `shown`.
  cRealFile(Int folder, const String& name, const String& shown, UInt access, Int creation);
  ~cRealFile() override;
  cRealFile(const cRealFile&) = delete;
  cRealFile& operator=(const cRealFile&) = delete;

  LongLong getSize() override;
  LongLong seek(LongLong offset, Int origin) override;
  Int read(void* buffer, Int size) override;
  Int write(const void* buffer, Int size) override;
  void close() override;
  // Flushes the written bytes to the disk; false when that fails.
  Bool sync();

 private:
  Int m_handle = -1;
};

// Where an entry lies in its pack's central directory, so that it is reached
// without a name search.
struct PackEntryPosition {
  std::uint64_t m_directory_offset = 0;
  std::uint64_t m_file_number = 0;
};

// Where and how an entry's data lie in its pack, by its local header.
struct PackEntryLayout {
  std::uint64_t offset = 0;  // of the data in the pack file
  std::uint64_t packed = 0;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  Int method = 0;  // 0 stored, 8 deflated
};

// One entry of a zip pack, read-only. A failed open sets lastErrorText() and
// throws it as cString<String>: a local header that cannot be read, or sizes
// that the pack or deflate cannot hold (refused before anyone allocates).
class cZipFile : public iFile {
 public:
  cZipFile(const WString& pack_path, const String& entry_name, const PackEntryPosition& position);
  cZipFile(const String& pack_path, const String& entry_name, const PackEntryPosition& position);
  // Borrows an idle reader of the pack from `handles` (opening one when none
  // is idle) to find the entry and gives it back at once; the data are read
  // through the pack's descriptor there. The other constructors use
  // handles of their own.
  cZipFile(std::shared_ptr<cPackHandles> handles, const String& pack_path, const String& entry_name,
           const PackEntryPosition& position);
  ~cZipFile() override;
  cZipFile(const cZipFile&) = delete;
  cZipFile& operator=(const cZipFile&) = delete;

  // What reads will deliver: the entry's uncompressed size, also after
  // close; 0 once its data were found damaged.
  LongLong getSize() override;
  // Origin 2 counts like a disk file: size + offset.
  LongLong seek(LongLong offset, Int origin) override;
  // The entry is checked before any byte is handed out: an entry whose
  // data are damaged or whose checksum does not match reads as empty
  // (logged, and left in lastErrorText()). The whole entry asked at once is
  // read straight into the buffer; otherwise the first read takes the
  // entry into memory, or, above 16 MiB, reads it through once to check it
  // and then reads each piece from the pack, holding none of it.
  Int read(void* buffer, Int size) override;
  // From the pack as far as asked, inflating only what comes before the
  // bytes asked; unchecked until read() is called.
  Int readHead(void* buffer, Int size) override;
  Int write(const void* buffer, Int size) override;
  void close() override;
  // The entry's bytes this object holds in memory.
  std::size_t heldBytes() const { return m_bytes.size(); }
  // The entry bytes all pack readers have produced in the run, inflated or
  // read stored: the work their reads cost.
  static std::uint64_t unpackedBytes();

 private:
  void open(const String& pack_path_utf8, const String& entry_name, const PackEntryPosition& position);
  // Reads the entry whole into `out` (its size), or into m_bytes when null;
  // false (logged) when damaged.
  Bool load(std::uint8_t* out);
  // `count` bytes from m_position on, from an entry too large to be held;
  // checked whole first unless `checked` is false.
  Bool readPiece(std::uint8_t* out, Int count, Bool checked);
  // What one read delivers, counted in the loading profiler.
  Int counted(Int size, Int got, UInt start);
  // Marks the entry damaged, logs why; false.
  Bool damaged(EntryData result);

  std::shared_ptr<cPackHandles> m_handles;
  PackEntryLayout m_layout;
  std::vector<std::uint8_t> m_bytes;
  std::unique_ptr<cEntryStream> m_stream;
  LongLong m_position = 0;
  Bool m_open = false;
  Bool m_loaded = false;  // m_bytes holds the entry
  Bool m_damaged = false;
  Bool m_checked = false;  // m_stream has checked the entry whole
  String m_pack_path;
  String m_entry_name;
};

}  // namespace Engine
