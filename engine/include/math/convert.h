#pragma once
// Typed values from text, and the bounded UTF-8 <-> UTF-16 conversions.
//
// fromString never reports an error: a text without a usable value leaves
// the target as the caller set it, which is how readers express defaults.
// Numbers always use '.', whatever the user's locale. Composite values
// (Point, Vector2, Vector3, Rect) take exactly one separator character of
// any kind between their numbers; a component that fails leaves itself and
// every later one unchanged.
#include "core/types.h"
#include "math/color.h"
#include "math/point.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector3.h"

// Forms: Int (= Long), UInt (= ULong: "0x" at the very start reads
// hexadecimal), LongLong, UInt16, Float, Double, Bool (0 or 1 only), DXColor
// (hexadecimal; alpha when the text is longer than six characters), String
// and WString (the first white-space-delimited word), Point, Vector2,
// Vector3, Rect.
template <class T>
T& fromString(T& out, const WString& text);

// The same rules on narrow text, for the numeric and composite types.
template <class T>
T& fromString(T& out, const String& text);

template <> Int& fromString<Int>(Int&, const WString&);
template <> UInt& fromString<UInt>(UInt&, const WString&);
template <> LongLong& fromString<LongLong>(LongLong&, const WString&);
template <> UInt16& fromString<UInt16>(UInt16&, const WString&);
template <> Float& fromString<Float>(Float&, const WString&);
template <> Double& fromString<Double>(Double&, const WString&);
template <> Bool& fromString<Bool>(Bool&, const WString&);
template <> DXColor& fromString<DXColor>(DXColor&, const WString&);
template <> String& fromString<String>(String&, const WString&);
template <> WString& fromString<WString>(WString&, const WString&);
template <> Point& fromString<Point>(Point&, const WString&);
template <> Vector2& fromString<Vector2>(Vector2&, const WString&);
template <> Vector3& fromString<Vector3>(Vector3&, const WString&);
template <> Rect& fromString<Rect>(Rect&, const WString&);

template <> Int& fromString<Int>(Int&, const String&);
template <> UInt& fromString<UInt>(UInt&, const String&);
template <> LongLong& fromString<LongLong>(LongLong&, const String&);
template <> UInt16& fromString<UInt16>(UInt16&, const String&);
template <> Float& fromString<Float>(Float&, const String&);
template <> Double& fromString<Double>(Double&, const String&);
template <> Bool& fromString<Bool>(Bool&, const String&);
template <> Point& fromString<Point>(Point&, const String&);
template <> Vector2& fromString<Vector2>(Vector2&, const String&);
template <> Vector3& fromString<Vector3>(Vector3&, const String&);
template <> Rect& fromString<Rect>(Rect&, const String&);

// One hexadecimal number of 32 bits at most, "0x" or "0X" in front allowed,
// as the colour reader takes it. False, `out` untouched, when there is none
// or it does not fit.
Bool readHexNumber(const WString& text, UInt& out);

// UTF-8 (up to the first zero byte) to UTF-16: at most 254 units, cut
// before a character that would not fit whole. Malformed input gives U+FFFD.
WString utf8ToWide(const String& text);
WString utf8ToWide(const char* text);
// UTF-16 (up to the first zero unit) to UTF-8: at most 255 bytes, cut before
// a character that would not fit whole. Unpaired surrogates give U+FFFD.
String wideToUtf8(const WString& text);
