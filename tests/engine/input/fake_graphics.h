#pragma once
// A graphics service that only answers its scale.
#include "null_graphics.h"

class FakeGraphics : public TestSupport::NullGraphics {
 public:
  explicit FakeGraphics(Float scale) : m_scale(scale) {}

  Float getScale() override { return m_scale; }
  Bool isFullscreen() override { return m_scale != 1.0f; }

 private:
  Float m_scale;
};
