/*
 * Packs and unpacks DXColor's float channels as bytes of 32-bit ARGB, ABGR and 24-bit RGB values,
 * and builds its compound operators from the binary ones.
 */
#include "math/color.h"

namespace {

constexpr Float kByteToChannel = 1.0f / 255.0f;

}  // namespace

// Clamps to 0..255 and rounds half up: 0.5 gives 127.5 + 0.5, so 128. A NaN fails c > 0 and packs
// as 0.
UInt DXColor::packChannel(Float c) {
  if (c >= 1.0f) return 255;
  if (!(c > 0.0f)) return 0;
  return static_cast<UInt>(static_cast<Double>(c) * 255.0 + 0.5);
}

Float DXColor::unpackChannel(UInt byte) { return static_cast<Float>(byte & 0xFF) * kByteToChannel; }

UInt DXColor::toARGB() const {
  return (packChannel(a) << 24) | (packChannel(r) << 16) | (packChannel(g) << 8) | packChannel(b);
}

UInt DXColor::toABGR() const {
  return (packChannel(a) << 24) | (packChannel(b) << 16) | (packChannel(g) << 8) | packChannel(r);
}

DXColor& DXColor::fromARGB(UInt value) {
  a = unpackChannel(value >> 24);
  fromRGB(static_cast<Int>(value & 0xFFFFFF));
  return *this;
}

// unpackChannel cuts each shift to its low byte, so bits above 24 are ignored and alpha is left as
// it was.
DXColor& DXColor::fromRGB(Int value) {
  const UInt v = static_cast<UInt>(value);
  r = unpackChannel(v >> 16);
  g = unpackChannel(v >> 8);
  b = unpackChannel(v);
  return *this;
}

DXColor DXColor::operator/(Float s) const {
  const Float inverse = 1.0f / s;
  return *this * inverse;
}

DXColor& DXColor::operator+=(const DXColor& o) {
  *this = *this + o;
  return *this;
}

DXColor& DXColor::operator-=(const DXColor& o) {
  *this = *this - o;
  return *this;
}

DXColor& DXColor::operator*=(Float s) {
  *this = *this * s;
  return *this;
}

DXColor& DXColor::operator/=(Float s) {
  *this = *this / s;
  return *this;
}
