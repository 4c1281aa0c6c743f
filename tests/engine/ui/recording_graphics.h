#pragma once
// A graphics service that records what it is asked to draw.
#include <vector>

#include "graphics/graphics.h"
#include "graphics/mesh_draw.h"

namespace ControlTest {

class RecordingGraphics : public Engine::iGraphics {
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

  void beginFrame() override {}
  void endFrame() override {}
  void present() override {}
  Float getScale() override { return 1.0f; }
  Bool isFullscreen() override { return false; }
  Bool getReservedFlag() override { return false; }
  Int getHeight() override { return 600; }
  Int getWidth() override { return 800; }
  void requestModeChange(Bool) override {}
  Bool isModeChangeRequested() override { return false; }
  UInt getReservedSpriteCount() override { return 0; }
  void reserveSprites(UInt) override {}
  void saveScreenshot(const WString&, Rect) override {}
  void drawQuadWithTexture(const Engine::QuadDesc*, const String&, UInt) override {}
  void addDebugText(const WString&) override {}
  void getClientRect(Rect&) override {}
  void setWireframe(Bool) override {}
  void setReservedOption(Int) override {}
  Bool isReservedStateSet() override { return false; }
  void buildAlphaMask(const String&, std::vector<std::vector<Bool>>&) override {}
  void readImagePixels(const String&, std::vector<DXColor>&, UInt&, UInt&) override {}
  const Matrix4* getViewMatrix() override { return nullptr; }
  Bool canFitWindow() override { return true; }
  void windowToVirtual(const Vector2& in, Vector2& out) override { out = in; }
  void virtualToWindow(const Vector2& in, Vector2& out) override { out = in; }
  const Matrix4* getScreenTransform() override { return nullptr; }
  const Matrix4* getProjectionMatrix() override { return nullptr; }
};

}  // namespace ControlTest
