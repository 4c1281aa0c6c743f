/*
 * Moves values through an iArch with one function per type: the same call saves or loads,
 * depending on the archive, through its serialize, position and size. Numbers travel as their
 * in-memory bytes. Strings carry a count before their data, and when loading, that count is capped
 * by the bytes the archive still holds.
 */
#include "net/archive.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace Engine {

// The base archive moves nothing and ignores positioning.
void iArch::serialize(void*, UInt) {}
void iArch::setPosition(UInt) {}

Bool iArch::isEnd() {
  const Int position = getPosition();
  // An unknown position (-1) never reads as the end.
  return !(position == -1 || position < getSize());
}

namespace {

template <class T>
void archiveBytes(iArch& archive, T& value) {
  archive.serialize(&value, sizeof(T));
}

// What a loading archive still holds; 0 when it cannot tell.
UInt bytesLeft(iArch& archive) {
  const Int size = archive.getSize();
  const Int position = archive.getPosition();
  if (size < 0 || position < 0 || position >= size) return 0;
  return static_cast<UInt>(size - position);
}

// A count read from the archive, bounded by the items of unit bytes the
// archive still holds, so a peer's count never sizes an allocation.
UInt loadCount(iArch& archive, UInt unit) {
  UInt count = 0;
  // The count is read first, so the room measured next covers only what follows it. With count
  // 1000, 10 bytes left and unit 2, the room is 5, so 5 is returned.
  archive.serialize(&count, sizeof count);
  const UInt room = bytesLeft(archive) / unit;
  return count < room ? count : room;
}

void saveUnits(iArch& archive, const wchar_t* units, std::size_t count) {
  std::vector<std::uint8_t> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // Each unit is written as two bytes, low byte first, whatever the width of wchar_t; bits above
    // 16 are dropped.
    bytes[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((units[i] >> 8) & 0xFF);
  }
  if (!bytes.empty()) archive.serialize(bytes.data(), static_cast<UInt>(bytes.size()));
}

}  // namespace

void archiveValue(iArch& archive, char& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::uint8_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::int16_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::uint16_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::int32_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::uint32_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, float& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::int64_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, std::uint64_t& value) { archiveBytes(archive, value); }
void archiveValue(iArch& archive, double& value) { archiveBytes(archive, value); }

void archiveValue(iArch& archive, Point& value) {
  // Written field by field, x then y.
  archiveBytes(archive, value.x);
  archiveBytes(archive, value.y);
}

void archiveValue(iArch& archive, Vector2& value) {
  archiveBytes(archive, value.x);
  archiveBytes(archive, value.y);
}

void archiveValue(iArch& archive, String& value) {
  if (archive.isLoading()) {
    // The string is resized before the read so that serialize fills its own storage.
    value.resize(loadCount(archive, 1));
  } else {
    UInt count = static_cast<UInt>(value.size());
    archive.serialize(&count, sizeof count);
  }
  if (!value.empty()) archive.serialize(value.data(), static_cast<UInt>(value.size()));
}

void archiveValue(iArch& archive, WString& value) {
  if (archive.isLoading()) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(loadCount(archive, 2)) * 2);
    if (!bytes.empty()) archive.serialize(bytes.data(), static_cast<UInt>(bytes.size()));
    value.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < value.size(); ++i)
      value[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return;
  }
  UInt count = static_cast<UInt>(value.size());
  archive.serialize(&count, sizeof count);
  saveUnits(archive, value.data(), value.size());
}

void archiveValue(iArch& archive, const char* text) {
  const std::size_t length = std::strlen(text);
  // Writes only the text bytes, with no count and no terminator.
  if (length > 0) archive.serialize(const_cast<char*>(text), static_cast<UInt>(length));
}

// As with the char overload, no count comes before the units.
void archiveValue(iArch& archive, const wchar_t* text) { saveUnits(archive, text, std::wcslen(text)); }

}  // namespace Engine
