/*
 * Extends the null graphics service so that each drawMesh or drawQuad call appends a Draw entry to
 * m_draws in call order. Each entry keeps a copy of the quad, the texture or mesh pointer, and the
 * flags, and the service reports a fixed 800 by 600 screen.
 */
#pragma once
// A graphics service that records what it is asked to draw.
#include <vector>

#include "graphics/mesh_draw.h"
#include "null_graphics.h"

namespace ControlTest {

class RecordingGraphics : public TestSupport::NullGraphics {
 public:
  struct Draw {
    Engine::QuadDesc quad;
    Engine::cTexture* texture = nullptr;
    Engine::MeshDrawItem* mesh = nullptr;
    UInt flags = 0;
  };
  std::vector<Draw> m_draws;

  void drawMesh(Engine::MeshDrawItem* item, UInt flags) override {
    Draw draw;
    draw.mesh = item;
    draw.flags = flags;
    m_draws.push_back(draw);
  }
  void drawQuad(const Engine::QuadDesc* quad, Engine::cTexture* texture, UInt flags) override {
    Draw draw;
    draw.quad = *quad;
    draw.texture = texture;
    draw.flags = flags;
    m_draws.push_back(draw);
  }

  Int getHeight() override { return 600; }
  Int getWidth() override { return 800; }
};

}  // namespace ControlTest
