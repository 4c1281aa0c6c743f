/*
 * Writes text to iFile objects as a four-byte little-endian count followed by the contents, with
 * wide text as two-byte little-endian units, and reads it back. Whole-file writers hand bytes to
 * the file manager, the UTF-16 one after a FF FE byte-order mark. Readers refuse counts larger
 * than the bytes left after the count. They return the bytes consumed, count included.
 */
#include "files/text_file.h"

#include <limits>
#include <vector>

#include "files/file_manager.h"

namespace Engine {

namespace {

// Caps a wide read at 65536 units, 131072 bytes.
constexpr UInt kMaxWideUnits = 65536;

// Only the low 16 bits of each unit are kept; e.g. 0x20AC becomes AC 20.
void appendUtf16(String& bytes, const WString& text) {
  for (wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
}

// Low byte first; e.g. 300 becomes 2C 01 00 00.
Int writeCount(iFile* file, UInt count) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                  static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
  return file->write(bytes, 4);
}

// The count, or 0 when the file does not deliver four bytes.
UInt readCount(iFile* file, Int& delivered) {
  unsigned char bytes[4] = {};
  // Set even on a short read, so callers still report the bytes consumed.
  delivered = file->read(bytes, 4);
  if (delivered != 4) return 0;
  return static_cast<UInt>(bytes[0]) | static_cast<UInt>(bytes[1]) << 8 | static_cast<UInt>(bytes[2]) << 16 |
         static_cast<UInt>(bytes[3]) << 24;
}

// Whether the file still holds `bytes` bytes after its position, as many as
// one read takes.
Bool holds(iFile* file, UInt bytes) {
  const LongLong here = file->seek(0, 1);
  return bytes <= static_cast<UInt>(std::numeric_limits<Int>::max()) && file->getSize() - here >= bytes;
}

}  // namespace

Int writeTextFile(const String& name, const String& text) {
  return iFileManager::instance()->saveFile(name, text.data(), static_cast<UInt>(text.size()));
}

Int writeUtf16File(const String& name, const WString& text) {
  String bytes("\xFF\xFE", 2);
  appendUtf16(bytes, text);
  return iFileManager::instance()->saveFile(name, bytes.data(), static_cast<UInt>(bytes.size()));
}

// The count is in bytes, so success returns 4 plus the text's length.
Int writeString(iFile* file, const String& text) {
  const Int count = writeCount(file, static_cast<UInt>(text.size()));
  return count + file->write(text.data(), static_cast<Int>(text.size()));
}

Int writeWString(iFile* file, const WString& text) {
  String bytes;
  appendUtf16(bytes, text);
  // Here the count is in units, while twice as many bytes follow.
  const Int count = writeCount(file, static_cast<UInt>(text.size()));
  return count + file->write(bytes.data(), static_cast<Int>(bytes.size()));
}

Int readString(iFile* file, String& target) {
  Int delivered = 0;
  const UInt count = readCount(file, delivered);
  target.clear();
  // A zero or oversized count leaves the target empty with only the count's bytes consumed.
  if (count == 0 || !holds(file, count)) return delivered;
  target.resize(count);
  const Int got = file->read(&target[0], static_cast<Int>(count));
  // Trimmed to what arrived when the read comes up short.
  target.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return delivered + got;
}

Int readWString(iFile* file, WString& target) {
  Int delivered = 0;
  const UInt count = readCount(file, delivered);
  target.clear();
  if (count == 0 || count > kMaxWideUnits || !holds(file, count * 2)) return delivered;
  std::vector<unsigned char> bytes(count * 2);
  const Int got = file->read(bytes.data(), static_cast<Int>(bytes.size()));
  // Stops at the first zero unit yet returns every byte read; e.g. count 3 with 41 00 00 00 42 00
  // yields "A" and returns 10.
  for (Int i = 0; i + 1 < got; i += 2) {
    const wchar_t unit = static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) break;
    target += unit;
  }
  return delivered + got;
}

// Raw bytes with no count, as are the two functions below.
Int writeChars(iFile* file, const char* buffer, Int count) { return file->write(buffer, count); }

Int writeCharsA(iFile* file, const char* buffer, Int count) { return file->write(buffer, count); }

Int readChars(iFile* file, char* buffer, Int count) { return file->read(buffer, count); }

Int writeWChars(iFile* file, const wchar_t* buffer, Int count) {
  String bytes;
  // Writes no count, and a negative count writes nothing.
  appendUtf16(bytes, WString(buffer, static_cast<std::size_t>(count > 0 ? count : 0)));
  return file->write(bytes.data(), static_cast<Int>(bytes.size()));
}

Int readWChars(iFile* file, wchar_t* buffer, Int count) {
  if (count <= 0) return 0;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 2);
  const Int got = file->read(bytes.data(), static_cast<Int>(bytes.size()));
  // Returns bytes, not units, and drops an odd trailing byte; e.g. 5 bytes fill two units and
  // return 5.
  for (Int i = 0; i + 1 < got; i += 2) buffer[i / 2] = static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
  return got;
}

}  // namespace Engine
