#pragma once
// The engine's colour: four Float channels, nominally 0..1. Only packing clamps.
#include "core/types.h"

class DXColor {
 public:
  Float r = 0.0f;
  Float g = 0.0f;
  Float b = 0.0f;
  Float a = 0.0f;

  DXColor() = default;
  DXColor(Float pr, Float pg, Float pb, Float pa) : r(pr), g(pg), b(pb), a(pa) {}

  // 0xAARRGGBB.
  UInt toARGB() const;
  // 0xAABBGGRR.
  UInt toABGR() const;
  UInt toD3DColor() const { return toARGB(); }
  DXColor& fromARGB(UInt value);
  // Sets r, g, b from 0xRRGGBB and keeps alpha.
  DXColor& fromRGB(Int value);

  DXColor operator+(const DXColor& o) const { return DXColor(r + o.r, g + o.g, b + o.b, a + o.a); }
  DXColor operator-(const DXColor& o) const { return DXColor(r - o.r, g - o.g, b - o.b, a - o.a); }
  DXColor operator*(Float s) const { return DXColor(r * s, g * s, b * s, a * s); }
  DXColor operator/(Float s) const;
  DXColor& operator+=(const DXColor& o);
  DXColor& operator-=(const DXColor& o);
  DXColor& operator*=(Float s);
  DXColor& operator/=(Float s);
  Bool operator==(const DXColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  Bool operator!=(const DXColor& o) const { return !(*this == o); }

  // The factor on the left: every channel of c times s.
  static DXColor scaledBy(Float s, const DXColor& c) { return c * s; }

  // One packed byte from a channel: >= 1 gives 255, <= 0 (and NaN) gives 0.
  static UInt packChannel(Float c);
  // One channel from a packed byte: the byte times the Float 1/255.
  static Float unpackChannel(UInt byte);
};

inline DXColor operator*(Float s, const DXColor& c) { return c * s; }
