#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/cstring.h"
#include "core/platform.h"
#include "files/file.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "pack_directory.h"
#include "pack_entry_data.h"
#include "pack_handles.h"
#include "pack_reader.h"
#include "path_text.h"

namespace Engine {

namespace {

[[noreturn]] void fail(const String& message) {
  lastErrorText() = message;
  throw cString<String>(message);
}

// An entry read in pieces is held whole up to this size; a larger one is
// read piece by piece from the pack, so a reader that takes only its
// headers holds none of it.
constexpr std::uint64_t kHeldEntryBytes = std::uint64_t{16} << 20;

String readError(EntryData result, const String& entry_name, const String& pack_path) {
  return result == EntryData::checksum ? "CRC error in file '" + entry_name + "' of the '" + pack_path + "' pack."
                                       : "Can't read file '" + entry_name + "' in the '" + pack_path + "' pack.";
}

// The current entry's record and its sizes, zip64's where its fixed part
// leaves them to its extra field; false when the record cannot be read.
Bool entrySizes(unzFile zip, unz_file_info& info, PackSizes& sizes) {
  if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  sizes = {info.compressed_size, info.uncompressed_size, 0};
  if (!needsZip64(sizes)) return true;
  std::vector<std::uint8_t> extra(info.size_file_extra);
  if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()), nullptr, 0) !=
      UNZ_OK)
    return false;
  sizes = zip64Sizes(sizes, extra.data(), extra.size());
  return true;
}

}  // namespace

cZipFile::cZipFile(const WString& pack_path, const String& entry_name, const PackEntryPosition& position)
    : m_handles(std::make_shared<cPackHandles>()) {
  open(pathToUtf8(pack_path), entry_name, position);
}

cZipFile::cZipFile(const String& pack_path, const String& entry_name, const PackEntryPosition& position)
    : m_handles(std::make_shared<cPackHandles>()) {
  open(pack_path, entry_name, position);
}

cZipFile::cZipFile(std::shared_ptr<cPackHandles> handles, const String& pack_path, const String& entry_name,
                   const PackEntryPosition& position)
    : m_handles(std::move(handles)) {
  open(pack_path, entry_name, position);
}

void cZipFile::open(const String& pack_path, const String& entry_name, const PackEntryPosition& position) {
  m_pack_path = pack_path;
  m_entry_name = entry_name;
  unzFile zip = m_handles->take(pack_path);
  if (!zip) fail("Cant't open pack file '" + pack_path + "'");
  unz_file_pos where;
  where.pos_in_zip_directory = position.m_directory_offset;
  where.num_of_file = position.m_file_number;
  unz_file_info info;
  PackSizes sizes;
  if (unzGoToFilePos(zip, &where) != UNZ_OK || !entrySizes(zip, info, sizes) || sizes.size > kMaxPackEntrySize) {
    unzClose(zip);
    fail("Cant't find file '" + entry_name + "' in the '" + pack_path + "' pack.");
  }
  // Opened raw only to check the local header and learn where the data
  // begin: load() reads them by position.
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
    unzClose(zip);
    fail("Cant't open file '" + entry_name + "' in the '" + pack_path + "' pack.");
  }
  m_layout.offset = unzGetCurrentFileZStreamPos64(zip);
  m_layout.packed = sizes.packed;
  m_layout.size = sizes.size;
  m_layout.crc = static_cast<std::uint32_t>(info.crc);
  m_layout.method = method;
  unzCloseCurrentFile(zip);
  m_handles->give(pack_path, zip);
  // Sizes the pack or deflate cannot hold are refused here, so that no
  // caller allocates for them.
  if (!entryFits(m_handles->data(pack_path), m_layout)) fail(readError(EntryData::unreadable, entry_name, pack_path));
  m_open = true;
}

cZipFile::~cZipFile() { close(); }

LongLong cZipFile::getSize() { return m_damaged ? 0 : static_cast<LongLong>(m_layout.size); }

Bool cZipFile::load(std::uint8_t* out) {
  if (!out) m_bytes.resize(static_cast<std::size_t>(m_layout.size));
  const EntryData result = readEntryData(m_handles->data(m_pack_path), m_layout, out ? out : m_bytes.data());
  if (result == EntryData::ok) {
    m_loaded = !out;
    m_checked = true;
    // A stream that gave the headers is done with.
    m_stream.reset();
    return true;
  }
  return damaged(result);
}

Bool cZipFile::readPiece(std::uint8_t* out, Int count, Bool checked) {
  if (!m_stream) m_stream = std::make_unique<cEntryStream>(m_handles->data(m_pack_path), m_layout);
  if (checked && !m_checked) {
    const EntryData result = m_stream->check();
    if (result != EntryData::ok) return damaged(result);
    m_checked = true;
  }
  return m_stream->read(static_cast<std::uint64_t>(m_position), out, static_cast<std::size_t>(count)) ||
         damaged(EntryData::unreadable);
}

Bool cZipFile::damaged(EntryData result) {
  m_bytes = std::vector<std::uint8_t>();
  m_stream.reset();
  m_damaged = true;
  lastErrorText() = readError(result, m_entry_name, m_pack_path);
  logMessage("(EE) %s", lastErrorText().c_str());
  return false;
}

LongLong cZipFile::seek(LongLong offset, Int origin) {
  if (!m_open) return 0;
  const LongLong size = getSize();
  LongLong target = m_position;
  // From a position within the entry; past its end it is the end, without
  // overflowing.
  const auto moved = [size](LongLong from, LongLong by) { return by > size - from ? size : from + by; };
  if (origin == 0)
    target = offset;
  else if (origin == 1)
    target = moved(m_position, offset);
  else if (origin == 2)
    target = moved(size, offset);
  m_position = std::clamp<LongLong>(target, 0, size);
  return m_position;
}

Int cZipFile::read(void* buffer, Int size) {
  if (!m_open) return 0;
  const UInt start = getTimeMs();
  const LongLong entry_size = static_cast<LongLong>(m_layout.size);
  // What is left of the entry, as much of it as one read takes.
  const Int left = static_cast<Int>(std::min<LongLong>(size, entry_size - m_position));
  Int got = 0;
  if (size > 0 && left > 0 && !m_damaged) {
    if (!m_loaded && m_position == 0 && left == entry_size) {
      // The whole entry asked at once, as most callers do: straight into
      // the caller's buffer, without a copy kept here.
      if (load(static_cast<std::uint8_t*>(buffer))) got = left;
    } else if (m_layout.size > kHeldEntryBytes) {
      if (readPiece(static_cast<std::uint8_t*>(buffer), left, true)) got = left;
    } else if (m_loaded || load(nullptr)) {
      got = left;
      std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(got));
    }
    m_position += got;
  }
  return counted(size, got, start);
}

Int cZipFile::readHead(void* buffer, Int size) {
  if (!m_open) return 0;
  // Bytes found sound already cost nothing more.
  if (m_checked) return read(buffer, size);
  const UInt start = getTimeMs();
  const Int left = static_cast<Int>(std::min<LongLong>(size, static_cast<LongLong>(m_layout.size) - m_position));
  Int got = 0;
  if (size > 0 && left > 0 && !m_damaged) {
    if (readPiece(static_cast<std::uint8_t*>(buffer), left, false)) got = left;
    m_position += got;
  }
  return counted(size, got, start);
}

Int cZipFile::counted(Int size, Int got, UInt start) {
  ++LoadProfiler::m_read_count;
  LoadProfiler::m_read_ms += getTimeMs() - start;
  LoadProfiler::m_read_bytes += static_cast<std::uint64_t>(size > 0 ? size : 0);
  return got;
}

Int cZipFile::write(const void*, Int) { return 0; }

std::uint64_t cZipFile::unpackedBytes() { return entryBytesUnpacked(); }

void cZipFile::close() {
  m_bytes = std::vector<std::uint8_t>();
  m_stream.reset();
  m_open = false;
}

}  // namespace Engine
