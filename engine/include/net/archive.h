#pragma once
// A byte archive: values are written into it (saving) or read out of it
// (loading) in the machine's byte order with nothing between them. Network
// packets are the archives; the value functions below give the layout.
#include <cstdint>

#include "core/types.h"
#include "math/point.h"
#include "math/vector2.h"

namespace Engine {

class iArch {
 public:
  static constexpr Int kLoading = 1;
  static constexpr Int kSaving = 2;
  static constexpr Int kFlag4 = 4;

  iArch() = default;
  iArch(const iArch&) = default;
  iArch& operator=(const iArch&) = default;
  virtual ~iArch() = default;

  // Copies size bytes into the archive (saving) or out of it (loading).
  virtual void serialize(void* data, UInt size);
  virtual Int getPosition() { return -1; }
  virtual Int getSize() { return -1; }
  virtual Bool isEnd();
  virtual void setPosition(UInt position);
  virtual Bool isFlag4() const { return (m_flags & kFlag4) != 0; }

  Bool isLoading() const { return (m_flags & kLoading) != 0; }
  Bool isSaving() const { return (m_flags & kSaving) != 0; }

 protected:
  Int m_flags = 0;
};

void archiveValue(iArch& archive, char& value);
void archiveValue(iArch& archive, std::uint8_t& value);
void archiveValue(iArch& archive, std::int16_t& value);
void archiveValue(iArch& archive, std::uint16_t& value);
void archiveValue(iArch& archive, std::int32_t& value);
void archiveValue(iArch& archive, std::uint32_t& value);
void archiveValue(iArch& archive, float& value);
void archiveValue(iArch& archive, std::int64_t& value);
void archiveValue(iArch& archive, std::uint64_t& value);
void archiveValue(iArch& archive, double& value);
// Pairs of 4-byte values: x then y.
void archiveValue(iArch& archive, Point& value);
void archiveValue(iArch& archive, Vector2& value);
// A UInt byte count, then the bytes. Loading never takes more bytes than the
// archive still holds.
void archiveValue(iArch& archive, String& value);
// A UInt count of UTF-16 units, then two bytes per unit, little-endian.
void archiveValue(iArch& archive, WString& value);
// Write only: the text's bytes (units) without count or terminator.
void archiveValue(iArch& archive, const char* text);
void archiveValue(iArch& archive, const wchar_t* text);

}  // namespace Engine
