#pragma once
// A graphics service that only answers its scale.
#include "graphics/graphics.h"

class FakeGraphics : public Engine::iGraphics {
 public:
  explicit FakeGraphics(Float scale) : m_scale(scale) {}

  Float getScale() override { return m_scale; }

  void beginFrame() override {}
  void endFrame() override {}
  void present() override {}
  Bool isFullscreen() override { return m_scale != 1.0f; }
  Bool getReservedFlag() override { return false; }
  Int getHeight() override { return 0; }
  Int getWidth() override { return 0; }
  void requestModeChange(Bool) override {}
  Bool isModeChangeRequested() override { return false; }
  UInt getReservedSpriteCount() override { return 0; }
  void reserveSprites(UInt) override {}
  void saveScreenshot(const WString&, Rect) override {}
  void drawMesh(Engine::MeshDrawItem*, UInt) override {}
  void drawQuad(const Engine::QuadDesc*, Engine::cTexture*, UInt) override {}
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

 private:
  Float m_scale;
};
