/*
 * Reads whole files into byte vectors, opening them by name through the file manager singleton.
 * readFileBytesWithin first asks the caller's content callback how many bytes the content needs,
 * reading headers through cFileReader. It refuses a file larger than that plus slack, and
 * otherwise rewinds and reads the whole file. readWhole is shared and leaves the vector empty on
 * failure.
 */
#include "files/file_bytes.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "files/file.h"
#include "files/file_manager.h"
#include "files/file_reader.h"

namespace Engine {

namespace {

// A whole file comes in one read: one larger than a read can take is not
// allocated for.
Bool readWhole(iFile& file, std::vector<std::uint8_t>& bytes) {
  // A negative size counts as 0, giving an empty successful read.
  const LongLong size = std::max<LongLong>(file.getSize(), 0);
  bytes.clear();
  // read takes an Int count, so larger sizes are refused before any allocation.
  if (size > std::numeric_limits<Int>::max()) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && file.read(bytes.data(), static_cast<Int>(size)) != size) {
    bytes.clear();
    return false;
  }
  return true;
}

std::unique_ptr<iFile> openNamed(const String& name) {
  iFileManager* files = iFileManager::instance();
  return std::unique_ptr<iFile>(files ? files->openFile(name) : nullptr);
}

}  // namespace

Bool readFileBytes(const String& name, std::vector<std::uint8_t>& bytes) {
  const std::unique_ptr<iFile> file = openNamed(name);
  return file && readWhole(*file, bytes);
}

FileBytes readFileBytesWithin(const String& name, std::vector<std::uint8_t>& bytes, const ContentBytes& content) {
  const std::unique_ptr<iFile> file = openNamed(name);
  if (!file) return FileBytes::unreadable;
  return readFileBytesWithin(*file, bytes, content, kFileSlackBytes);
}

FileBytes readFileBytesWithin(iFile& file, std::vector<std::uint8_t>& bytes, const ContentBytes& content,
                              std::uint64_t slack) {
  bytes.clear();
  const LongLong size = file.getSize();
  // For example, size 1000, slack 100 and needed 800 give 900 > 800, so the result is larger. The
  // check runs only when size exceeds slack.
  if (size > 0 && static_cast<std::uint64_t>(size) > slack) {
    cFileReader reader(file, eFileReading::headers);
    const std::uint64_t needed = content(reader);
    if (static_cast<std::uint64_t>(size) - slack > needed) return FileBytes::larger;
  }
  // The header read moved the position, so the file is rewound before reading it whole.
  if (file.seek(0, 0) != 0) return FileBytes::unreadable;
  return readWhole(file, bytes) ? FileBytes::read : FileBytes::unreadable;
}

}  // namespace Engine
