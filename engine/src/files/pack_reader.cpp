#include "pack_reader.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "log/log.h"

namespace Engine {

voidpf packFileOpenCallback(voidpf, const char* filename, int mode) {
  if (!filename || !mode) return nullptr;
  const char* how = nullptr;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) how = "rb";
  else if (mode & ZLIB_FILEFUNC_MODE_EXISTING) how = "r+b";
  else if (mode & ZLIB_FILEFUNC_MODE_CREATE) how = "wb";
  if (!how) return nullptr;
  return std::fopen(filename, how);
}

zlib_filefunc_def packFileFunctions() {
  zlib_filefunc_def functions;
  fill_fopen_filefunc(&functions);
  functions.zopen_file = packFileOpenCallback;
  return functions;
}

namespace {

// A zip of no entries is its end-of-directory record alone, then the zip
// comment the record announces; minizip refuses to open it because that
// record starts at offset 0.
Bool isEmptyZip(const String& path) {
  constexpr std::size_t kRecordSize = 22;
  constexpr std::size_t kMaxComment = 0xFFFF;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // One byte more than the largest such file, to see a longer one.
  std::vector<unsigned char> bytes(kRecordSize + kMaxComment + 1);
  const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (size < kRecordSize) return false;
  const unsigned char* record = bytes.data();
  const std::size_t comment = record[20] | static_cast<std::size_t>(record[21]) << 8;
  return size == kRecordSize + comment && record[0] == 'P' && record[1] == 'K' && record[2] == 5 &&
         record[3] == 6 && record[8] == 0 && record[9] == 0 && record[10] == 0 && record[11] == 0;
}

}  // namespace

String checkPackEntry(const char* raw_name, std::size_t raw_size, const unz_file_info& info, String& reason) {
  if (raw_size == 0) {
    reason = "empty name";
    return String();
  }
  if (raw_size > kMaxPackEntryName) {
    reason = "name too long";
    return String();
  }
  String name(raw_name, raw_size);
  if (name.find('\0') != String::npos) {
    reason = "zero byte in the name";
    return String();
  }
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name[0] == '/' || (name.size() >= 2 && name[1] == ':')) {
    reason = "absolute name";
    return String();
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == String::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) {
      reason = "\"..\" in the name";
      return String();
    }
    start = end + 1;
  }
  if (info.flag & 1) {
    reason = "encrypted";
    return String();
  }
  if (info.uncompressed_size > kMaxPackEntrySize) {
    reason = "too large";
    return String();
  }
  return name;
}

// A position in a pack keeps the zip reader's width: none is cut.
static_assert(sizeof(uLong) == sizeof(std::uint64_t), "pack positions are 64-bit");

namespace {

// Describes the current entry; false when its record cannot be read.
Bool describeEntry(unzFile zip, PackEntry& entry) {
  unz_file_info info;
  // One byte more than minizip's own limit, so a longer name shows as too
  // long instead of being cut; the buffer is always terminated here.
  char name[kMaxPackEntryName + 2] = {};
  if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  const std::size_t stored = info.size_filename < sizeof(name) - 1 ? info.size_filename : sizeof(name) - 1;
  String reason;
  entry.name = checkPackEntry(name, info.size_filename > kMaxPackEntryName ? info.size_filename : stored, info, reason);
  if (entry.name.empty())
    logMessage("(WW) Pack entry skipped (%s): '%s'.", reason.c_str(), String(name, stored).c_str());
  unz_file_pos position;
  if (unzGetFilePos(zip, &position) != UNZ_OK) return false;
  entry.position.m_directory_offset = position.pos_in_zip_directory;
  entry.position.m_file_number = position.num_of_file;
  return true;
}

struct ZipCloser {
  void operator()(unzFile zip) const { unzClose(zip); }
};

}  // namespace

PackState listPack(const String& path, std::vector<PackEntry>& entries, String& error) {
  entries.clear();
  zlib_filefunc_def functions = packFileFunctions();
  // Closed on every way out: a damaged pack must not keep its reader.
  const std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser> zip(unzOpen2(path.c_str(), &functions));
  if (!zip) {
    if (isEmptyZip(path)) return PackState::whole;
    error = path + " is cannot be opened.";
    return PackState::unopened;
  }
  for (int result = unzGoToFirstFile(zip.get()); result != UNZ_END_OF_LIST_OF_FILE;
       result = unzGoToNextFile(zip.get())) {
    const char* const stage = entries.empty() ? "begin of search" : "search";
    PackEntry entry;
    const Bool described = result == UNZ_OK && describeEntry(zip.get(), entry);
    if (!described) {
      error = String("Pack finder raise error during ") + stage + "." +
              (result == UNZ_OK ? " (File name can't be obtained.)" : "");
      const PackState state = entries.empty() ? PackState::unlisted : PackState::broken;
      entries.clear();
      return state;
    }
    entries.push_back(std::move(entry));
  }
  return PackState::whole;
}

}  // namespace Engine
