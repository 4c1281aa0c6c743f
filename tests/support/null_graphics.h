/*
 * Gives every call it overrides a fixed answer: queries return false, zero, one, true or null, and
 * the frame, draw, mode and option calls return at once without touching their arguments.
 * Out-parameters are left as the caller set them, except that the two conversions copy their
 * input.
 */
#pragma once
// A graphics service that draws nothing: a window of scale 1 with no size,
// whose window and virtual units are the same. Tests derive from it and
// answer only what they look at.
#include <vector>

#include "graphics/graphics.h"

namespace TestSupport {

class NullGraphics : public Engine::iGraphics {
 public:
  void beginFrame() override {}
  void endFrame() override {}
  void present() override {}
  Float getScale() override { return 1.0f; }
  Bool isFullscreen() override { return false; }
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
  // The rectangle is not written, so a test that reads it must set it first or override this call.
  void getClientRect(Rect&) override {}
  void setWireframe(Bool) override {}
  void setReservedOption(Int) override {}
  Bool isReservedStateSet() override { return false; }
  void buildAlphaMask(const String&, std::vector<std::vector<Bool>>&) override {}
  // Neither the pixel vector nor the two sizes change, so the caller's prior values come back as
  // the answer.
  void readImagePixels(const String&, std::vector<DXColor>&, UInt&, UInt&) override {}
  // Callers of the three matrix getters get null and must check for it before they dereference.
  const Matrix4* getViewMatrix() override { return nullptr; }
  Bool canFitWindow() override { return true; }
  void windowToVirtual(const Vector2& in, Vector2& out) override { out = in; }
  void virtualToWindow(const Vector2& in, Vector2& out) override { out = in; }
  const Matrix4* getScreenTransform() override { return nullptr; }
  const Matrix4* getProjectionMatrix() override { return nullptr; }
};

}  // namespace TestSupport
