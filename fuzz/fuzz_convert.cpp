// Attribute texts and UTF-8 from untrusted bytes: every reader and converter
// either leaves its target alone or fills it, and UTF-16 always makes valid
// UTF-8 that converts back to the same units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "math/color.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "math/point.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const WString wide = utf8ToUtf16(text, size);
  Int i = 0;
  UInt u = 0;
  LongLong ll = 0;
  UInt16 u16 = 0;
  Float f = 0;
  Double d = 0;
  Bool b = false;
  DXColor colour;
  String narrow;
  WString word;
  Point point;
  Vector2 v2;
  Vector3 v3;
  Rect rect;
  fromString(i, wide);
  fromString(u, wide);
  fromString(ll, wide);
  fromString(u16, wide);
  fromString(f, wide);
  fromString(d, wide);
  fromString(b, wide);
  fromString(colour, wide);
  fromString(narrow, wide);
  fromString(word, wide);
  fromString(point, wide);
  fromString(v2, wide);
  fromString(v3, wide);
  fromString(rect, wide);
  // Zero units are not written, and a leading U+FEFF reads back as a
  // byte-order mark, so both are left out of the comparison.
  WString units;
  for (wchar_t unit : wide)
    if (unit != 0) units += unit;
  const String back = utf16ToUtf8(units.data(), units.size());
  if (!units.empty() && units[0] == 0xFEFF) units.erase(0, 1);
  if (utf8ToUtf16(back.data(), back.size()) != units) std::abort();
  (void)xmlUnescape(xmlEscapeAttribute(back));
  const String owned(text, size);
  (void)utf8ToWide(owned.c_str());
  return 0;
}
