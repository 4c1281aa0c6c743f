/*
 * Parses text, wide or UTF-8, into numbers, flags, points, vectors, rectangles, colours and single
 * words, and converts between UTF-8 and UTF-16 within fixed lengths. Each fromString writes its
 * output only when the text reads, so a caller's default survives empty or bad text. The composite
 * types are the exception: they keep every field read before the first failure. Numbers come from
 * the Reader, which is given the target type's range, while words and conversions are done here.
 */
#include "math/convert.h"

#include <cstring>
#include <limits>

#include "number_reader.h"
#include "utf.h"

namespace {

using Engine::numbers::Reader;

template <class C>
Reader<C> readerOf(const std::basic_string<C>& text) {
  return Reader<C>(text.data(), text.size());
}

// Signed types are read into a 64-bit value with their own minimum and maximum as bounds, and
// unsigned ones in base 10 up to their maximum. The cast below therefore gets a value read within
// T's limits.
template <class T, class C>
bool readInteger(Reader<C>& reader, T& out) {
  if constexpr (std::is_signed_v<T>) {
    std::int64_t value = 0;
    if (!reader.readSigned(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value)) return false;
    out = static_cast<T>(value);
  } else {
    std::uint64_t value = 0;
    if (!reader.readUnsigned(10, std::numeric_limits<T>::max(), value)) return false;
    out = static_cast<T>(value);
  }
  return true;
}

template <class T, class C>
bool readComponent(Reader<C>& reader, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return reader.template readFloat<T>(out);
  } else {
    return readInteger(reader, out);
  }
}

// Reads the fields in order, one separator character between them; stops at
// the first failure, keeping what was read so far.
template <class C, class First, class... Rest>
void readComposite(Reader<C>& reader, First& first, Rest&... rest) {
  // For a Point from '3,x', x becomes 3, the comma is skipped, and y fails to read and keeps its
  // earlier value.
  if (!readComponent(reader, first)) return;
  if constexpr (sizeof...(Rest) > 0) {
    if (!reader.skipOne()) return;
    readComposite(reader, rest...);
  }
}

template <class T, class C>
T& readSingle(T& out, const std::basic_string<C>& text) {
  if (text.empty()) return out;
  auto reader = readerOf(text);
  // Reading into a temporary leaves out unchanged when the text does not hold a value of T.
  T value{};
  if (readComponent(reader, value)) out = value;
  return out;
}

template <class C>
UInt& readULong(UInt& out, const std::basic_string<C>& text) {
  if (text.empty()) return out;
  std::uint64_t value = 0;
  bool ok = false;
  // Only a lower-case '0x' switches to base 16: '0x1F' gives 31, while '0X1F' goes to the decimal
  // reading.
  if (text.size() >= 2 && text[0] == C('0') && text[1] == C('x')) {
    Reader<C> reader(text.data() + 2, text.size() - 2);
    ok = reader.readUnsigned(16, std::numeric_limits<UInt>::max(), value);
  } else {
    auto reader = readerOf(text);
    ok = reader.readUnsigned(10, std::numeric_limits<UInt>::max(), value);
  }
  if (ok) out = static_cast<UInt>(value);
  return out;
}

template <class C>
Bool& readBool(Bool& out, const std::basic_string<C>& text) {
  if (text.empty()) return out;
  auto reader = readerOf(text);
  Int value = 0;
  // Only 0 and 1 are accepted; '2' leaves out as it was.
  if (readInteger(reader, value) && (value == 0 || value == 1)) out = value == 1;
  return out;
}

template <class C>
Point& readPoint(Point& out, const std::basic_string<C>& text) {
  auto reader = readerOf(text);
  readComposite(reader, out.x, out.y);
  return out;
}

template <class C>
Vector2& readVector2(Vector2& out, const std::basic_string<C>& text) {
  auto reader = readerOf(text);
  readComposite(reader, out.x, out.y);
  return out;
}

template <class C>
Vector3& readVector3(Vector3& out, const std::basic_string<C>& text) {
  auto reader = readerOf(text);
  readComposite(reader, out.x, out.y, out.z);
  return out;
}

template <class C>
Rect& readRect(Rect& out, const std::basic_string<C>& text) {
  auto reader = readerOf(text);
  readComposite(reader, out.left, out.top, out.right, out.bottom);
  return out;
}

bool isSpaceUnit(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// The first white-space-delimited word, or false when there is none.
template <class S>
bool firstWord(const S& text, S& word) {
  // '  ab cd' gives 'ab'. Text of only spaces, or empty text, gives false and no word.
  std::size_t start = 0;
  while (start < text.size() && isSpaceUnit(static_cast<wchar_t>(text[start]))) ++start;
  if (start == text.size()) return false;
  std::size_t end = start;
  while (end < text.size() && !isSpaceUnit(static_cast<wchar_t>(text[end]))) ++end;
  word = text.substr(start, end - start);
  return true;
}

// Room for 255 units including the terminating zero.
constexpr std::size_t kWideLimit = 254;
// A conversion stops before the first character that would pass its limit, so no character is
// split across the cut. A surrogate pair or a multibyte UTF-8 sequence goes in whole or not at
// all.
constexpr std::size_t kNarrowLimit = 255;

}  // namespace

template <> Int& fromString<Int>(Int& out, const WString& text) { return readSingle(out, text); }
// UInt goes through readULong, so unlike the other integers it also takes a '0x' hexadecimal form.
template <> UInt& fromString<UInt>(UInt& out, const WString& text) { return readULong(out, text); }
template <> LongLong& fromString<LongLong>(LongLong& out, const WString& text) { return readSingle(out, text); }
template <> UInt16& fromString<UInt16>(UInt16& out, const WString& text) { return readSingle(out, text); }
template <> Float& fromString<Float>(Float& out, const WString& text) { return readSingle(out, text); }
template <> Double& fromString<Double>(Double& out, const WString& text) { return readSingle(out, text); }
template <> Bool& fromString<Bool>(Bool& out, const WString& text) { return readBool(out, text); }
template <> Point& fromString<Point>(Point& out, const WString& text) { return readPoint(out, text); }
template <> Vector2& fromString<Vector2>(Vector2& out, const WString& text) { return readVector2(out, text); }
template <> Vector3& fromString<Vector3>(Vector3& out, const WString& text) { return readVector3(out, text); }
template <> Rect& fromString<Rect>(Rect& out, const WString& text) { return readRect(out, text); }

Bool readHexNumber(const WString& text, UInt& out) {
  if (text.empty()) return false;
  auto reader = readerOf(text);
  std::uint64_t value = 0;
  if (!reader.readHex(0xFFFFFFFFu, value)) return false;
  out = static_cast<UInt>(value);
  return true;
}

template <> DXColor& fromString<DXColor>(DXColor& out, const WString& text) {
  UInt value = 0;
  if (!readHexNumber(text, value)) return out;
  // The text's length, not its value, chooses the layout. 'FF0000' sets only red, green and blue
  // and keeps alpha, while '80FF0000' also sets alpha to 128/255.
  if (text.size() > 6) {
    out.fromARGB(value);
  } else {
    out.fromRGB(static_cast<Int>(value));
  }
  return out;
}

template <> String& fromString<String>(String& out, const WString& text) {
  String word;
  // The text is converted to UTF-8 first, so the 255-byte limit applies before the word is taken.
  if (firstWord(wideToUtf8(text), word)) out = word;
  return out;
}

template <> WString& fromString<WString>(WString& out, const WString& text) {
  WString word;
  if (firstWord(text, word)) out = word;
  return out;
}

// The narrow overloads read the same way as the wide ones above.
template <> Int& fromString<Int>(Int& out, const String& text) { return readSingle(out, text); }
template <> UInt& fromString<UInt>(UInt& out, const String& text) { return readULong(out, text); }
template <> LongLong& fromString<LongLong>(LongLong& out, const String& text) { return readSingle(out, text); }
template <> UInt16& fromString<UInt16>(UInt16& out, const String& text) { return readSingle(out, text); }
template <> Float& fromString<Float>(Float& out, const String& text) { return readSingle(out, text); }
template <> Double& fromString<Double>(Double& out, const String& text) { return readSingle(out, text); }
template <> Bool& fromString<Bool>(Bool& out, const String& text) { return readBool(out, text); }
template <> Point& fromString<Point>(Point& out, const String& text) { return readPoint(out, text); }
template <> Vector2& fromString<Vector2>(Vector2& out, const String& text) { return readVector2(out, text); }
template <> Vector3& fromString<Vector3>(Vector3& out, const String& text) { return readVector3(out, text); }
template <> Rect& fromString<Rect>(Rect& out, const String& text) { return readRect(out, text); }

WString utf8ToWide(const char* text) {
  WString out;
  if (!text) return out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t size = std::strlen(text);
  std::size_t i = 0;
  while (i < size) {
    wchar_t units[2];
    // Each character decoded from the UTF-8 input becomes one or two UTF-16 units. The input ends
    // at its first zero byte, where strlen stops.
    const std::size_t n = Engine::utf::encodeUtf16(Engine::utf::decodeUtf8(bytes, size, i), units);
    if (out.size() + n > kWideLimit) break;
    out.append(units, n);
  }
  return out;
}

WString utf8ToWide(const String& text) { return utf8ToWide(text.c_str()); }

String wideToUtf8(const WString& text) {
  String out;
  // A zero unit ends the text even when the string holds more after it.
  std::size_t count = 0;
  while (count < text.size() && text[count] != 0) ++count;
  std::size_t i = 0;
  while (i < count) {
    char bytes[4];
    // Each UTF-16 character becomes up to four UTF-8 bytes, appended only while the total stays
    // within 255.
    const std::size_t n = Engine::utf::encodeUtf8(Engine::utf::decodeUtf16(text.data(), count, i), bytes);
    if (out.size() + n > kNarrowLimit) break;
    out.append(bytes, n);
  }
  return out;
}
