/*
 * Gives each test a fresh device on a hidden 32 by 24 window with a depth-stencil buffer,
 * lighting, culling and depth testing off, and a pixel-for-pixel projection. Tests draw with quad
 * and draw or with their own calls, then check results with pixel, which reads the back buffer.
 * TearDown releases the device, then the system, then the window.
 */
#pragma once
// A real device on a hidden window (SDL's offscreen driver in tests) with a
// small back buffer and a pixel-for-pixel projection.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/helpers.h"
#include "platform/window.h"

namespace GfxTest {

using namespace Platform::Gfx;

// Drawn in the Fvf::Sprite format that SetUp selects; draw passes sizeof(Vertex) as the stride, so
// the field order is what the device reads.
struct Vertex {
  Float x, y, z;
  UInt color;
  Float u, v;
};

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr UInt kWidth = 32;
  static constexpr UInt kHeight = 24;

  void SetUp() override {
    m_window = std::make_unique<Platform::cWindow>("gfx test", kWidth, kHeight);
    m_system = createSystem();
    ASSERT_NE(m_system, nullptr);
    PresentParameters pp;
    pp.backBufferWidth = kWidth;
    pp.backBufferHeight = kHeight;
    pp.backBufferFormat = Format::X8R8G8B8;
    pp.backBufferCount = 1;
    pp.swapEffect = SwapEffect::Discard;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = Format::D24S8;
    ASSERT_EQ(m_system->createDevice(m_window->getSdlWindow(), pp, &m_device), Err::Ok);
    usePixelProjection();
    // Vertex colours pass unlit, either winding draws, and later draws cover earlier ones.
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, Cull::None);
    m_device->setRenderState(RenderState::ZEnable, 0);
    m_device->setVertexShader(Fvf::Sprite);
  }

  void TearDown() override {
    if (m_device) m_device->release();
    if (m_system) m_system->release();
    m_window.reset();
  }

  void usePixelProjection() {
    Matrix ortho;
    // Top 0 and bottom kHeight make y grow downward, one unit per pixel.
    matrixOrthoOffCenterLH(&ortho, 0.0f, static_cast<Float>(kWidth), static_cast<Float>(kHeight), 0.0f, 0.0f, 1.0f);
    m_device->setTransform(TransformState::Projection, &ortho);
  }

  // A quad covering pixels [x0, x1) x [y0, y1) under Direct3D's pixel centres.
  static std::vector<Vertex> quad(Int x0, Int y0, Int x1, Int y1, UInt color, Float z = 0.0f) {
    // quad(2, 1, 5, 3) gives l 1.5, t 0.5, r 4.5, b 2.5, which fills columns 2 to 4 of rows 1 and
    // 2.
    const Float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
    return {{l, t, z, color, 0, 0}, {r, t, z, color, 1, 0}, {l, b, z, color, 0, 1},
            {r, t, z, color, 1, 0}, {r, b, z, color, 1, 1}, {l, b, z, color, 0, 1}};
  }

  void draw(const std::vector<Vertex>& v) {
    // Three vertices make one triangle; one or two left over are not drawn.
    ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleList, static_cast<UInt>(v.size() / 3), v.data(),
                                        sizeof(Vertex)),
              Err::Ok);
  }

  void clear(UInt argb) { m_device->clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil, argb, 1.0f, 0); }

  UInt pixel(UInt x, UInt y) {
    std::vector<UInt> argb;
    UInt w = 0, h = 0;
    m_device->readBackBuffer(argb, w, h);
    // Reads the whole buffer on each call; at() throws outside it, and the mask drops alpha so
    // that only colour is compared.
    return argb.at(static_cast<std::size_t>(y) * w + x) & 0xFFFFFFu;
  }

  cDeviceTexture* makeTexture(UInt w, UInt h, UInt format, const void* pixels, UInt bytes_per_pixel) {
    cDeviceTexture* t = nullptr;
    EXPECT_EQ(m_device->createTexture(w, h, 1, 0, format, Pool::Managed, &t), Err::Ok);
    LockedRect locked;
    EXPECT_EQ(t->lockRect(0, &locked, nullptr, 0), Err::Ok);
    // Copied row by row because the locked pitch may exceed a row of pixels; the caller releases
    // the texture.
    for (UInt y = 0; y < h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch,
                  static_cast<const std::uint8_t*>(pixels) + y * w * bytes_per_pixel, w * bytes_per_pixel);
    EXPECT_EQ(t->unlockRect(0), Err::Ok);
    return t;
  }

  std::unique_ptr<Platform::cWindow> m_window;
  cSystem* m_system = nullptr;
  cDevice* m_device = nullptr;
};

}  // namespace GfxTest
