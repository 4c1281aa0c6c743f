#include <algorithm>
#include <utility>
#include <vector>

#include "core/cstring.h"
#include "core/platform.h"
#include "files/file.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "pack_handles.h"
#include "pack_reader.h"
#include "path_text.h"

namespace Engine {

namespace {

[[noreturn]] void fail(const String& message) {
  lastErrorText() = message;
  throw cString<String>(message);
}

}  // namespace

cZipFile::cZipFile(const WString& pack_path, const String& entry_name, const PackEntryPosition& position) {
  open(pathToUtf8(pack_path), entry_name, position);
}

cZipFile::cZipFile(const String& pack_path, const String& entry_name, const PackEntryPosition& position) {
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
  if (m_handles) {
    m_zip = m_handles->take(pack_path);
  } else {
    zlib_filefunc_def functions = packFileFunctions();
    m_zip = unzOpen2(pack_path.c_str(), &functions);
  }
  if (!m_zip) fail("Cant't open pack file '" + pack_path + "'");
  unz_file_pos where;
  where.pos_in_zip_directory = position.m_directory_offset;
  where.num_of_file = position.m_file_number;
  unz_file_info info;
  if (unzGoToFilePos(m_zip, &where) != UNZ_OK ||
      unzGetCurrentFileInfo(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kMaxPackEntrySize) {
    unzClose(m_zip);
    m_zip = nullptr;
    fail("Cant't find file '" + entry_name + "' in the '" + pack_path + "' pack.");
  }
  if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
    unzClose(m_zip);
    m_zip = nullptr;
    fail("Cant't open file '" + entry_name + "' in the '" + pack_path + "' pack.");
  }
  m_entry_open = true;
  m_size = static_cast<Int>(info.uncompressed_size);
}

cZipFile::~cZipFile() { close(); }

Int cZipFile::getSize() { return m_size; }

Bool cZipFile::reopenEntry() {
  if (m_entry_open) unzCloseCurrentFile(m_zip);
  m_entry_open = unzOpenCurrentFile(m_zip) == UNZ_OK;
  m_position = 0;
  return m_entry_open;
}

Int cZipFile::seek(Int offset, Int origin) {
  if (!m_zip) return 0;
  LongLong target = m_position;
  if (origin == 0) target = offset;
  else if (origin == 1) target = static_cast<LongLong>(m_position) + offset;
  else if (origin == 2) target = static_cast<LongLong>(m_size) + offset;
  target = std::clamp<LongLong>(target, 0, m_size);
  if (target == m_position) return m_position;
  // The inflater only moves forward: going back means starting again.
  if (target < m_position || !m_entry_open) {
    if (!reopenEntry()) return m_position;
  }
  std::vector<char> scratch(static_cast<std::size_t>(std::min<LongLong>(target - m_position, 65536)));
  while (m_position < target) {
    const Int step = static_cast<Int>(std::min<LongLong>(target - m_position, static_cast<LongLong>(scratch.size())));
    const int got = unzReadCurrentFile(m_zip, scratch.data(), static_cast<unsigned>(step));
    if (got <= 0) break;
    m_position += got;
  }
  return m_position;
}

Int cZipFile::read(void* buffer, Int size) {
  if (!m_zip) return 0;
  const UInt start = getTimeMs();
  Int got = 0;
  if (m_entry_open && size > 0) {
    const int result = unzReadCurrentFile(m_zip, buffer, static_cast<unsigned>(size));
    got = result > 0 ? result : 0;
    m_position += got;
    if (result < 0) {
      // Damaged compressed data: the caller gets a short read, never a
      // silent one.
      lastErrorText() = "Can't read file '" + m_entry_name + "' in the '" + m_pack_path + "' pack.";
      logMessage("(EE) %s", lastErrorText().c_str());
    }
    if (result >= 0 && m_position >= m_size) {
      // The whole entry has passed the inflater: now its checksum is known.
      m_entry_open = false;
      if (unzCloseCurrentFile(m_zip) == UNZ_CRCERROR) {
        lastErrorText() = "CRC error in file '" + m_entry_name + "' of the '" + m_pack_path + "' pack.";
        logMessage("(EE) %s", lastErrorText().c_str());
        got = 0;
      }
    }
  }
  ++LoadProfiler::m_read_count;
  LoadProfiler::m_read_ms += getTimeMs() - start;
  LoadProfiler::m_read_bytes += static_cast<UInt>(size > 0 ? size : 0);
  return got;
}

Int cZipFile::write(const void*, Int) { return 0; }

void cZipFile::close() {
  if (!m_zip) return;
  if (m_entry_open) unzCloseCurrentFile(m_zip);
  if (m_handles) m_handles->give(m_pack_path, m_zip);
  else unzClose(m_zip);
  m_zip = nullptr;
  m_entry_open = false;
}

}  // namespace Engine
