#include "settings/value_text.h"

#include <limits>
#include <locale>
#include <sstream>

#include "math/color.h"
#include "math/vector2.h"
#include "math/vector3.h"

namespace Engine {
namespace {

std::wostringstream classicWriter() {
  std::wostringstream stream;
  stream.imbue(std::locale::classic());
  return stream;
}

// Reads into a temporary so that a failed read leaves `out` as it was (a
// failed stream read itself would write 0 or the type's limit).
template <class T>
Bool readThroughStream(const WString& text, T& out) {
  std::wistringstream stream(text);
  stream.imbue(std::locale::classic());
  T value{};
  stream >> value;
  if (stream.fail()) return false;
  out = value;
  return true;
}

// Unsigned values are read through a wider signed type, so that a negative
// text is refused instead of wrapping around.
template <class T>
Bool readUnsigned(const WString& text, T& out) {
  LongLong value = 0;
  if (!readThroughStream(text, value)) return false;
  if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(value);
  return true;
}

}  // namespace

WString formatFloat(Double value) {
  auto stream = classicWriter();
  stream << value;
  return stream.str();
}

WString formatInt(LongLong value) {
  auto stream = classicWriter();
  stream << value;
  return stream.str();
}

WString formatUInt(std::uint64_t value) {
  auto stream = classicWriter();
  stream << value;
  return stream.str();
}

WString formatBool(Bool value) { return value ? L"1" : L"0"; }

WString formatColor(const DXColor& value) {
  auto stream = classicWriter();
  stream << L"0x" << std::hex << value.toARGB();
  return stream.str();
}

WString formatVector2(const Vector2& value) {
  return formatFloat(value.x) + L" " + formatFloat(value.y);
}

WString formatVector3(const Vector3& value) {
  return formatFloat(value.x) + L" " + formatFloat(value.y) + L" " + formatFloat(value.z);
}

Bool readStreamValue(const WString& text, Float& out) { return readThroughStream(text, out); }
Bool readStreamValue(const WString& text, Double& out) { return readThroughStream(text, out); }
Bool readStreamValue(const WString& text, Int& out) { return readThroughStream(text, out); }
Bool readStreamValue(const WString& text, UInt& out) { return readUnsigned(text, out); }
Bool readStreamValue(const WString& text, LongLong& out) { return readThroughStream(text, out); }
Bool readStreamValue(const WString& text, UInt16& out) { return readUnsigned(text, out); }
Bool readStreamValue(const WString& text, Bool& out) { return readThroughStream(text, out); }

}  // namespace Engine
