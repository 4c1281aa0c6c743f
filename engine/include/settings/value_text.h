#pragma once
// The text forms in which the constants, the settings and the profile store
// keep numbers, Bools and colours. Numbers always use '.' as decimal point.
#include "core/types.h"

class DXColor;
class Vector2;
class Vector3;

namespace Engine {

// Six significant digits, the shorter of plain and exponent notation.
WString formatFloat(Double value);
WString formatInt(LongLong value);
WString formatUInt(std::uint64_t value);
// "1" or "0".
WString formatBool(Bool value);
// "0x" and the packed 0xAARRGGBB value in lower-case hex without leading zeros.
WString formatColor(const DXColor& value);
// "x y" and "x y z", each a Float as formatFloat writes it.
WString formatVector2(const Vector2& value);
WString formatVector3(const Vector3& value);

// Reads one value as a wide text stream does: leading blanks are skipped and
// the number ends at the first character that cannot continue it. When no
// value can be read, or an integer lies outside its type's range, `out` keeps
// its value and false is returned. Integers are decimal only; Bool accepts
// only the numbers 0 and 1.
Bool readStreamValue(const WString& text, Float& out);
Bool readStreamValue(const WString& text, Double& out);
Bool readStreamValue(const WString& text, Int& out);
Bool readStreamValue(const WString& text, UInt& out);
Bool readStreamValue(const WString& text, LongLong& out);
Bool readStreamValue(const WString& text, UInt16& out);
Bool readStreamValue(const WString& text, Bool& out);

}  // namespace Engine
