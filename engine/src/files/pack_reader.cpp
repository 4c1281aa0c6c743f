#include "pack_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "log/log.h"
#include "pack_directory.h"
#include "pack_handles.h"

namespace Engine {

namespace {

// What one system read brings in for the small reads after it: minizip
// reads a record's fields a few bytes at a time, each of which would
// otherwise be a call of its own.
constexpr std::size_t kReadAhead = 4096;

// One zip reader's view of a pack: its descriptor, where it reads next and
// the bytes read ahead of it.
struct PackStream {
  Int descriptor;
  std::uint64_t offset = 0;
  Bool failed = false;
  std::uint64_t ahead_at = 0;
  std::size_t ahead_bytes = 0;
  std::uint8_t ahead[kReadAhead] = {};
};

Int descriptorOf(voidpf opaque) { return static_cast<Int>(reinterpret_cast<std::intptr_t>(opaque)); }

voidpf ZCALLBACK openStream(voidpf opaque, const char*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || descriptorOf(opaque) < 0)
    return nullptr;
  return new PackStream{descriptorOf(opaque)};
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong size) {
  PackStream& pack = *static_cast<PackStream*>(stream);
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    if (pack.offset >= pack.ahead_at && pack.offset - pack.ahead_at < pack.ahead_bytes) {
      const std::size_t from = static_cast<std::size_t>(pack.offset - pack.ahead_at);
      const std::size_t count = std::min<std::size_t>(size - done, pack.ahead_bytes - from);
      std::memcpy(out + done, pack.ahead + from, count);
      done += count;
      pack.offset += count;
      continue;
    }
    const std::size_t left = size - done;
    if (left >= kReadAhead) {
      const std::size_t got = readUpTo(pack.descriptor, pack.offset, out + done, left);
      done += got;
      pack.offset += got;
      break;
    }
    pack.ahead_at = pack.offset;
    pack.ahead_bytes = readUpTo(pack.descriptor, pack.offset, pack.ahead, kReadAhead);
    if (pack.ahead_bytes == 0) break;
  }
  return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

long ZCALLBACK tellStream(voidpf, voidpf stream) { return static_cast<long>(static_cast<PackStream*>(stream)->offset); }

long ZCALLBACK seekStream(voidpf, voidpf stream, uLong offset, int origin) {
  PackStream& pack = *static_cast<PackStream*>(stream);
  std::uint64_t from = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    from = pack.offset;
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    struct stat status {};
    if (::fstat(pack.descriptor, &status) != 0) {
      pack.failed = true;
      return -1;
    }
    from = static_cast<std::uint64_t>(status.st_size);
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  pack.offset = from + offset;
  return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf stream) {
  delete static_cast<PackStream*>(stream);
  return 0;
}

int ZCALLBACK streamError(voidpf, voidpf stream) { return static_cast<PackStream*>(stream)->failed ? 1 : 0; }

}  // namespace

zlib_filefunc_def packFileFunctions(Int descriptor) {
  zlib_filefunc_def functions;
  functions.zopen_file = openStream;
  functions.zread_file = readStream;
  functions.zwrite_file = writeStream;
  functions.ztell_file = tellStream;
  functions.zseek_file = seekStream;
  functions.zclose_file = closeStream;
  functions.zerror_file = streamError;
  functions.opaque = reinterpret_cast<voidpf>(static_cast<std::intptr_t>(descriptor));
  return functions;
}

namespace {

// A zip of no entries is its end-of-directory record alone, then the zip
// comment the record announces; minizip refuses to open it because that
// record starts at offset 0.
Bool isEmptyZip(Int descriptor) {
  constexpr std::size_t kRecordSize = 22;
  constexpr std::size_t kMaxComment = 0xFFFF;
  if (descriptor < 0) return false;
  // One byte more than the largest such file, to see a longer one.
  std::vector<std::uint8_t> bytes(kRecordSize + kMaxComment + 1);
  const std::size_t size = readUpTo(descriptor, 0, bytes.data(), bytes.size());
  if (size < kRecordSize) return false;
  const std::uint8_t* record = bytes.data();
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

// The current entry's record as the zip reader parsed it, with its name
// (one byte more than minizip's own limit, so a longer name shows as too
// long instead of being cut; always terminated here), and its position;
// false when they cannot be read.
struct ParsedEntry {
  unz_file_info info;
  char name[kMaxPackEntryName + 2] = {};
  unz_file_pos position;
};
Bool parseEntry(unzFile zip, ParsedEntry& parsed) {
  return unzGetCurrentFileInfo(zip, &parsed.info, parsed.name, sizeof(parsed.name) - 1, nullptr, 0, nullptr, 0) ==
             UNZ_OK &&
         unzGetFilePos(zip, &parsed.position) == UNZ_OK;
}

// The entry as the index keeps it, its sizes those of the record weighed;
// its name is empty, and a line logged, when it is skipped.
PackEntry describeEntry(ParsedEntry parsed, const PackRecord& record) {
  unz_file_info& info = parsed.info;
  info.compressed_size = record.sizes.packed;
  info.uncompressed_size = record.sizes.size;
  const std::size_t stored = info.size_filename < kMaxPackEntryName + 1 ? info.size_filename : kMaxPackEntryName + 1;
  PackEntry entry;
  String reason;
  entry.name =
      checkPackEntry(parsed.name, info.size_filename > kMaxPackEntryName ? info.size_filename : stored, info, reason);
  if (entry.name.empty())
    logMessage("(WW) Pack entry skipped (%s): '%s'.", reason.c_str(), String(parsed.name, stored).c_str());
  entry.position.m_directory_offset = parsed.position.pos_in_zip_directory;
  entry.position.m_file_number = parsed.position.num_of_file;
  return entry;
}

struct ZipCloser {
  void operator()(unzFile zip) const { unzClose(zip); }
};

// Where the zip reader finds the pack's directory; false when it would not
// open the pack.
Bool findDirectory(Int descriptor, PackDirectory& directory) {
  struct stat status {};
  return descriptor >= 0 && ::fstat(descriptor, &status) == 0 &&
         findPackDirectory(descriptor, static_cast<std::uint64_t>(status.st_size), directory);
}

// Why the record may not be walked after what the start's packs have
// walked; empty when it may.
String passedBound(const String& path, const PackRecord& record, const PackUse& use) {
  const auto passed = [&path](const char* what, std::size_t bound) {
    return "Pack '" + path + "' lists more " + what + " than the " + std::to_string(bound) +
           " that the packs of a start may list.";
  };
  if (use.entries >= kMaxPackEntries) return passed("entries", kMaxPackEntries);
  if (record.name > kMaxPackNameBytes - use.name_bytes) return passed("bytes of entry names", kMaxPackNameBytes);
  if (record.extra > kMaxPackExtraBytes - use.extra_bytes) return passed("bytes of extra fields", kMaxPackExtraBytes);
  return String();
}

void walked(const PackRecord& record, PackUse& use) {
  ++use.entries;
  use.name_bytes += record.name;
  use.extra_bytes += record.extra;
}

// The record the zip reader parsed is the one weighed; its sizes are the
// fixed part's (this platform's minizip never reads zip64's) or zip64's.
Bool sameRecord(const PackRecord& record, const unz_file_info& info) {
  const auto same = [](uLong parsed, std::uint32_t fixed, std::uint64_t sized) {
    return parsed == fixed || parsed == sized;
  };
  return info.crc == record.crc && same(info.compressed_size, record.packed, record.sizes.packed) &&
         same(info.uncompressed_size, record.size, record.sizes.size) && info.size_filename == record.name &&
         info.size_file_extra == record.extra && info.size_file_comment == record.comment;
}

// A legal zip never lays two entries' local headers and data over each
// other; several records of one local header are how a small pack would
// list a great many entries.
Bool overlap(std::vector<std::pair<std::uint64_t, std::uint64_t>>& spans) {
  std::sort(spans.begin(), spans.end());
  std::uint64_t end = 0;
  for (const auto& span : spans) {
    if (span.first < end) return true;
    end = std::max(end, span.second);
  }
  return false;
}

}  // namespace

PackState listPack(Int descriptor, const String& path, std::vector<PackEntry>& entries, String& error, PackUse& use) {
  entries.clear();
  const auto refuse = [&entries, &error](String why) {
    entries.clear();
    error = std::move(why);
    return PackState::refused;
  };
  PackDirectory directory;
  const Bool found = findDirectory(descriptor, directory);
  std::uint64_t offset = directory.first_record;
  PackRecord record;
  Bool weighed = false;
  // Reads the record at `offset`, when one lies there, and tells why it may
  // not be walked: an empty text when it may.
  const auto weigh = [&]() {
    weighed = readPackRecord(descriptor, directory, offset, record);
    return weighed ? passedBound(path, record, use) : String();
  };
  // The reader parses the first record as it opens the pack.
  const String first_passes = found ? weigh() : String();
  if (!first_passes.empty()) return refuse(first_passes);
  zlib_filefunc_def functions = packFileFunctions(descriptor);
  // Closed on every way out: a damaged pack must not keep its reader.
  const std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser> zip(found ? unzOpen2(path.c_str(), &functions)
                                                                              : nullptr);
  unz_global_info64 global{};
  if (!zip || unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
    if (isEmptyZip(descriptor)) return PackState::whole;
    error = path + " is cannot be opened.";
    return PackState::unopened;
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (std::uint64_t number = 0;; ++number) {
    if (number > 0) {
      // The reader stops where the end record's count says, but for a count
      // of 65,535: it then reads on until a record fails.
      if (global.number_entry != 0xFFFF && number == global.number_entry) break;
      offset += record.bytes();
      const String passes = weigh();
      if (!passes.empty()) return refuse(passes);
    }
    const int result = number == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get());
    if (result == UNZ_END_OF_LIST_OF_FILE) break;
    ParsedEntry parsed;
    if (result != UNZ_OK || !parseEntry(zip.get(), parsed)) {
      error = String("Pack finder raise error during ") + (number == 0 ? "begin of search" : "search") + "." +
              (result == UNZ_OK ? " (File name can't be obtained.)" : "");
      entries.clear();
      return number == 0 ? PackState::unlisted : PackState::broken;
    }
    if (!weighed || !sameRecord(record, parsed.info) || parsed.position.pos_in_zip_directory != offset)
      return refuse("Pack '" + path + "' changed while its directory was read.");
    walked(record, use);
    spans.emplace_back(record.sizes.local_header, record.entryEnd());
    entries.push_back(describeEntry(parsed, record));
  }
  if (overlap(spans)) return refuse("Pack '" + path + "' lists entries whose data overlap.");
  return PackState::whole;
}

}  // namespace Engine
