/*
 * Helpers for the file tests: an in-memory file that counts what is read from it, writers that
 * build zip packs either through minizip or byte by byte, patchers that rewrite single header
 * fields of a built pack, and setup for folders and a file manager. Byte-built packs are assembled
 * as local headers, then central records, then end records, with each field appended
 * little-endian, so tests can make shapes such as zip64 sizes or many empty entries. The patchers
 * find records by searching for their signatures, so they expect a pack that starts with a local
 * header. writePack shares a file-scope stream with its open callback, so only one pack can be
 * written at a time.
 */
#include "files_fixture.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "math/encoding.h"
#include "test_support.h"

namespace FilesTest {

// Origin 1 counts from the current position, 2 from the end and any other value from the start.
// The result is clamped to [0, size] and returned, so seek(-5, 0) lands on 0 and seek(10, 2) lands
// on the end.
LongLong cCountedFile::seek(LongLong offset, Int origin) {
  const LongLong base = origin == 1 ? m_position : origin == 2 ? getSize() : 0;
  m_position = static_cast<Int>(std::clamp<LongLong>(base + offset, 0, getSize()));
  return m_position;
}

// Reads at most what remains after the position, and nothing for a negative size. m_read totals
// every byte handed out and m_largest keeps the biggest single read; reading 100 at position 90 of
// a 120-byte file returns 30.
Int cCountedFile::read(void* buffer, Int size) {
  const Int got = std::clamp(size, 0, static_cast<Int>(getSize()) - m_position);
  std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(got));
  m_position += got;
  m_read += got;
  m_largest = std::max(m_largest, got);
  return got;
}

namespace {

// The stream of the pack being written, so that a hole can be left in it.
std::FILE* g_pack_stream = nullptr;

// Opens the named path for binary writing, ignoring the mode minizip passes, and keeps the stream
// so writePack can move it later.
voidpf openPackStream(voidpf, const void* name, int) {
  g_pack_stream = std::fopen(static_cast<const char*>(name), "wb");
  return g_pack_stream;
}

}  // namespace

// Each item is stored (method 0) or deflated at the default level, and any failed step throws
// naming the pack or item. A nonzero hole moves the stream that many bytes past the last entry, so
// the central directory is written that much later.
void writePack(const std::string& path, const std::vector<PackItem>& items, std::uint64_t hole) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zlib_filefunc64_def functions;
  fill_fopen64_filefunc(&functions);
  // Only the open callback is replaced; the stdio reads, writes and seeks set by
  // fill_fopen64_filefunc still act on the stream kept in g_pack_stream.
  functions.zopen64_file = openPackStream;
  zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const PackItem& item : items) {
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            item.stored ? 0 : Z_DEFLATED, item.stored ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK ||
        zipWriteInFileInZip(zip, item.bytes.data(), static_cast<unsigned>(item.bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK)
      throw std::runtime_error("cannot write " + item.name + " into " + path);
  }
  // The writer asks the stream where it is when it writes the directory.
  if (hole > 0 && ::fseeko(g_pack_stream, static_cast<off_t>(hole), SEEK_CUR) != 0)
    throw std::runtime_error("cannot leave a hole in " + path);
  zipClose(zip, nullptr);
  // Cleared so a later writePack never sees this closed stream.
  g_pack_stream = nullptr;
}

namespace {

// Appends the low size bytes of value, least significant first: 0x0201 with size 2 appends 0x01
// then 0x02, and bytes above size are dropped.
void appendLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

// Builds a pack of shape.count empty stored entries whose names total name_bytes and whose central
// records share extra_bytes of extra fields. With one_local_header only the first entry gets a
// local header and every central record points at offset 0.
std::string emptyEntriesPack(const EmptyEntries& shape) {
  constexpr std::size_t kFirst = 7, kShortest = 6, kLongest = 255, kLargestExtra = 65532;
  const std::size_t others = shape.count - 1;
  // Zero name_bytes means the shortest layout: 7 bytes for "one.txt" plus 6 for each other name.
  const std::size_t name_bytes = shape.name_bytes ? shape.name_bytes : kFirst + kShortest * others;
  // Rejects zero entries, extra sizes that are not whole 4-byte units, and name totals that 6 to
  // 255 bytes per other name cannot reach.
  if (shape.count == 0 || shape.extra_bytes % 4 != 0 || name_bytes < kFirst + kShortest * others ||
      name_bytes > kFirst + kLongest * others)
    throw std::runtime_error("no such pack of empty entries");
  std::vector<std::string> names{"one.txt"};
  for (std::size_t i = 0; i < others; ++i) {
    // Spreads the name bytes evenly, giving one byte of the remainder to each of the first names:
    // with 3 entries and name_bytes 20, two names share 13 bytes as 7 then 6, making "nnnnnn0" and
    // "nnnnn1".
    const std::size_t length = (name_bytes - kFirst) / others + (i < (name_bytes - kFirst) % others ? 1 : 0);
    const std::string number = std::to_string(i);
    names.push_back(std::string(length - number.size(), 'n') + number);
  }
  std::string locals, records;
  std::size_t extra_left = shape.extra_bytes;
  for (std::size_t i = 0; i < shape.count; ++i) {
    // Taken before this entry's local header is appended, so it points at that header.
    const std::uint32_t offset = static_cast<std::uint32_t>(shape.one_local_header ? 0 : locals.size());
    // Each record takes the per-entry share rounded up to a multiple of 4, or what is left:
    // extra_bytes 12 over 2 entries gives 8 then 4.
    const std::size_t extra = std::min(extra_left, (shape.extra_bytes / shape.count + 3) / 4 * 4);
    // 65532 is the largest multiple of 4 a 16-bit length holds; bytes cut here stay in extra_left
    // and make the build throw below.
    const std::size_t kept = std::min(extra, kLargestExtra);
    extra_left -= kept;
    const auto fields = [&](std::string& out, bool central) {
      appendLittleEndian(out, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) appendLittleEndian(out, 20, 2);         // made by
      appendLittleEndian(out, 20, 2);                      // needed
      appendLittleEndian(out, 0, 2);                       // flags
      appendLittleEndian(out, 0, 2);                       // stored
      appendLittleEndian(out, 0, 4);                       // date
      appendLittleEndian(out, 0, 4);                       // crc of nothing
      appendLittleEndian(out, 0, 4);                       // packed
      appendLittleEndian(out, 0, 4);                       // size
      appendLittleEndian(out, static_cast<std::uint32_t>(names[i].size()), 2);
      // Local headers get no extra field; only central records carry it.
      appendLittleEndian(out, central ? static_cast<std::uint32_t>(kept) : 0, 2);
      if (central) {
        appendLittleEndian(out, 0, 2);  // comment
        appendLittleEndian(out, 0, 2);  // disk
        appendLittleEndian(out, 0, 2);  // internal attributes
        appendLittleEndian(out, 0, 4);  // external attributes
        appendLittleEndian(out, offset, 4);
      }
      out += names[i];
      if (central)
        for (std::size_t at = 0; at < kept; at += 4) appendLittleEndian(out, 0x9999, 4);
    };
    if (!shape.one_local_header || i == 0) fields(locals, false);
    fields(records, true);
  }
  if (extra_left != 0) throw std::runtime_error("more extra bytes than the records hold");
  std::string end;
  appendLittleEndian(end, 0x06054b50, 4);
  appendLittleEndian(end, 0, 4);  // disks
  appendLittleEndian(end, static_cast<std::uint32_t>(shape.count), 2);
  appendLittleEndian(end, static_cast<std::uint32_t>(shape.count), 2);
  appendLittleEndian(end, static_cast<std::uint32_t>(records.size()), 4);
  // The directory follows the last local header directly, so its offset is the local headers'
  // total size.
  appendLittleEndian(end, static_cast<std::uint32_t>(locals.size()), 4);
  appendLittleEndian(end, 0, 2);  // comment
  return locals + records + end;
}

namespace {

// Raw deflate, as a zip stores it.
std::string deflated(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("no deflate");
  // deflateBound gives room for the whole output, so one deflate call with Z_FINISH has to end the
  // stream; the negative window bits leave out the zlib header and trailer.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate did not end");
  return out;
}

}  // namespace

// Every local header sets both 32-bit sizes to 0xFFFFFFFF and carries a zip64 extra field (id 1,
// 16 bytes) with the real uncompressed and packed sizes. Each central record keeps the real packed
// size but marks the uncompressed one for zip64 and gives it in an extra field of size_bytes
// bytes; only the first entry may claim shape.first_size in shape.first_size_bytes bytes.
std::string zip64Pack(const std::vector<PackItem>& items, const Zip64Shape& shape) {
  constexpr std::uint32_t kInZip64 = 0xFFFFFFFF;
  std::string locals, records;
  for (const PackItem& item : items) {
    const std::string data = item.stored ? item.bytes : deflated(item.bytes);
    // The CRC covers the uncompressed bytes, not the packed data.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(item.bytes.data()), static_cast<uInt>(item.bytes.size()));
    const bool first = records.empty();
    // A zero first_size keeps the real size.
    const std::uint64_t claimed = first && shape.first_size ? shape.first_size : item.bytes.size();
    const std::uint16_t size_bytes = first ? shape.first_size_bytes : 8;
    const auto common = [&](std::string& out, std::uint32_t packed, std::size_t extra) {
      appendLittleEndian(out, 45, 2);  // needed: zip64
      appendLittleEndian(out, 0, 2);   // flags
      appendLittleEndian(out, item.stored ? 0 : 8, 2);
      appendLittleEndian(out, 0, 4);  // date
      appendLittleEndian(out, crc, 4);
      appendLittleEndian(out, packed, 4);
      appendLittleEndian(out, kInZip64, 4);
      appendLittleEndian(out, item.name.size(), 2);
      appendLittleEndian(out, extra, 2);
    };
    // Taken before the header is appended, so the central record points at this entry's local
    // header.
    const std::size_t offset = locals.size();
    appendLittleEndian(locals, 0x04034b50, 4);
    common(locals, kInZip64, 20);
    locals += item.name;
    appendLittleEndian(locals, 1, 2);
    appendLittleEndian(locals, 16, 2);
    appendLittleEndian(locals, item.bytes.size(), 8);
    appendLittleEndian(locals, data.size(), 8);
    locals += data;
    appendLittleEndian(records, 0x02014b50, 4);
    appendLittleEndian(records, 0x031e, 2);  // made by: Unix, 3.0
    // The extra length counts the 4-byte id and length prefix plus the size bytes.
    common(records, static_cast<std::uint32_t>(data.size()), 4u + size_bytes);
    appendLittleEndian(records, 0, 2);  // comment
    appendLittleEndian(records, 0, 2);  // disk
    appendLittleEndian(records, 0, 2);  // internal attributes
    appendLittleEndian(records, 0, 4);  // external attributes
    appendLittleEndian(records, offset, 4);
    records += item.name;
    appendLittleEndian(records, 1, 2);
    appendLittleEndian(records, size_bytes, 2);
    appendLittleEndian(records, claimed, size_bytes);
  }
  std::string end;
  // The zip64 end record starts right after the directory, at locals.size() + records.size(), the
  // offset the locator below gives.
  appendLittleEndian(end, 0x06064b50, 4);
  appendLittleEndian(end, 44, 8);  // the record's bytes after this field
  appendLittleEndian(end, 0x031e, 2);
  appendLittleEndian(end, 45, 2);
  appendLittleEndian(end, 0, 4);  // this disk
  appendLittleEndian(end, 0, 4);  // the directory's disk
  appendLittleEndian(end, items.size(), 8);
  appendLittleEndian(end, items.size(), 8);
  appendLittleEndian(end, records.size(), 8);
  appendLittleEndian(end, locals.size(), 8);
  appendLittleEndian(end, 0x07064b50, 4);
  appendLittleEndian(end, 0, 4);  // the zip64 end record's disk
  appendLittleEndian(end, locals.size() + records.size(), 8);
  appendLittleEndian(end, 1, 4);  // disks
  appendLittleEndian(end, 0x06054b50, 4);
  appendLittleEndian(end, 0, 4);  // disks
  appendLittleEndian(end, items.size(), 2);
  appendLittleEndian(end, items.size(), 2);
  appendLittleEndian(end, records.size(), 4);
  // The classic end record marks its directory offset for zip64, sending readers to the records
  // above.
  appendLittleEndian(end, kInZip64, 4);
  appendLittleEndian(end, 0, 2);  // comment
  return locals + records + end;
}

namespace {


// Throws before writing anything if the field would run past the end of the pack.
void setLittleEndian(std::string& pack, std::size_t at, std::uint32_t value, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > pack.size()) throw std::runtime_error("field beyond the pack");
  for (int i = 0; i < bytes; ++i) pack[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The first entry's records: the local header at the start, the central
// record after the data.
std::size_t firstCentral(const std::string& pack) {
  // Returns the first central signature found anywhere in the pack, so entry data holding those
  // four bytes would be taken for it.
  if (pack.compare(0, 4, std::string("PK\x03\x04", 4)) != 0) throw std::runtime_error("no local header first");
  const std::size_t at = pack.find(std::string("PK\x01\x02", 4));
  if (at == std::string::npos) throw std::runtime_error("no central record");
  return at;
}

}  // namespace

// local_offset counts from the start of the pack, which is the first local header, and
// central_offset from the first central record. The central copy is written first, so a local
// offset past the end throws after the central field has changed.
void setEntryField(std::string& pack, std::size_t local_offset, std::size_t central_offset, std::uint32_t value) {
  setLittleEndian(pack, firstCentral(pack) + central_offset, value, 4);
  setLittleEndian(pack, local_offset, value, 4);
}

void setCentralField(std::string& pack, std::size_t central_offset, std::uint32_t value) {
  setLittleEndian(pack, firstCentral(pack) + central_offset, value, 4);
}

void setNameLength(std::string& pack, bool last, std::uint16_t length) {
  // The signature and six 2-byte fields take 16 bytes, then the CRC and two sizes add 12.
  constexpr std::size_t kCentralNameLength = 28;
  // last picks the final central record by searching backwards; firstCentral throws on its own, so
  // the npos test only matters for that search.
  const std::size_t at = last ? pack.rfind(std::string("PK\x01\x02", 4)) : firstCentral(pack);
  if (at == std::string::npos) throw std::runtime_error("no central record");
  setLittleEndian(pack, at + kCentralNameLength, length, 2);
}

void setEntryCount(std::string& pack, std::uint16_t count) {
  const std::size_t end = pack.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) throw std::runtime_error("no end record");
  // Both counts of the end record found last are set: entries on this disk at 8 and all entries at
  // 10.
  setLittleEndian(pack, end + 8, count, 2);
  setLittleEndian(pack, end + 10, count, 2);
}

// Takes ownership of file and deletes it on return; null yields an empty string. The reported size
// is read in one call and only the bytes actually read are kept, none for a negative result.
std::string readWhole(Engine::iFile* file) {
  if (!file) return std::string();
  std::unique_ptr<Engine::iFile> owner(file);
  std::string bytes(static_cast<std::size_t>(file->getSize()), '\0');
  const Int got = file->read(&bytes[0], static_cast<Int>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return bytes;
}

// Makes fresh root and writable folders for app and writes a constants file under the root's data
// folder naming app as the app directory.
Folders makeFolders(const std::string& app) {
  Folders folders;
  folders.root = TestSupport::freshDir("roots/" + app);
  folders.data = folders.root + "data/";
  folders.writable = TestSupport::freshDir("data/" + app);
  TestSupport::writeFile(folders.data + "sys/constants.xml",
                         "<constants><game app_directory=\"" + app + "\" window_title=\"T\"/></constants>");
  return folders;
}

std::unique_ptr<Engine::cFileManager> makeFileManager(const Folders& folders, Engine::PackFilter filter) {
  // The root path is converted from UTF-8 to UTF-16; "pack" and the filter are passed through as
  // given.
  return std::make_unique<Engine::cFileManager>(utf8ToUtf16(folders.root.data(), folders.root.size()), "pack", filter);
}

}  // namespace FilesTest
