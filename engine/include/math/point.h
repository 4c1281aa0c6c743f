#pragma once
// An integer position on the screen.
#include "core/types.h"

struct Point {
  Int x = 0;
  Int y = 0;

  Point() = default;
  Point(Int px, Int py) : x(px), y(py) {}
};
