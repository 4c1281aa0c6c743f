// State read-back, device loss and reset, objects and helpers of the layer.
#include <cmath>

#include "gfx_fixture.h"
#include "test_images.h"

namespace GfxTest {
namespace {

TEST_F(DeviceTest, StatesReadBackWhatWasSetAndResetRestoresTheDefaults) {
  UInt value = 0;
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::One);
  m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::SrcAlpha);
  m_device->getTextureStageState(1, TextureStageState::ColorOp, &value);
  EXPECT_EQ(value, TextureOp::Disable);
  m_device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Add);
  m_device->getTextureStageState(1, TextureStageState::ColorOp, &value);
  EXPECT_EQ(value, TextureOp::Add);
  EXPECT_EQ(m_device->setRenderState(RenderState::Count, 0), Err::InvalidCall);
  EXPECT_EQ(m_device->setTextureStageState(2, TextureStageState::ColorOp, 0), Err::InvalidCall);

  ASSERT_EQ(m_device->reset(m_device->getPresentParameters()), Err::Ok);
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::One);
  m_device->getTextureStageState(1, TextureStageState::ColorOp, &value);
  EXPECT_EQ(value, TextureOp::Disable);
}

TEST_F(DeviceTest, InjectedLossFollowsTheCooperativeLevelRules) {
  EXPECT_EQ(m_device->testCooperativeLevel(), Err::Ok);
  EXPECT_EQ(m_device->present(), Err::Ok);
  m_device->setLossState(LossState::Lost);
  EXPECT_EQ(m_device->present(), Err::DeviceLost);
  EXPECT_EQ(m_device->testCooperativeLevel(), Err::DeviceLost);
  EXPECT_EQ(m_device->reset(m_device->getPresentParameters()), Err::DeviceLost);
  m_device->setLossState(LossState::NotReset);
  EXPECT_EQ(m_device->testCooperativeLevel(), Err::DeviceNotReset);
  m_device->failNextResets(1);
  EXPECT_TRUE(failed(m_device->reset(m_device->getPresentParameters())));
  EXPECT_EQ(m_device->reset(m_device->getPresentParameters()), Err::Ok);
  EXPECT_EQ(m_device->testCooperativeLevel(), Err::Ok);
  EXPECT_EQ(m_device->present(), Err::Ok);
}

TEST_F(DeviceTest, ResetResizesTheBackBuffer) {
  PresentParameters pp = m_device->getPresentParameters();
  pp.backBufferWidth = 40;
  pp.backBufferHeight = 10;
  ASSERT_EQ(m_device->reset(pp), Err::Ok);
  m_device->clear(0, nullptr, ClearFlag::Target, 0xFF00FF00, 1.0f, 0);
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  m_device->readBackBuffer(argb, w, h);
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 10u);
  EXPECT_EQ(argb.back() & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(m_device->present(), Err::Ok);
}

TEST_F(DeviceTest, InjectedOutOfVideoMemoryHitsOnlyThatPool) {
  m_device->failNextCreations(Pool::Default, 1);
  cVertexBuffer* vb = nullptr;
  EXPECT_EQ(m_device->createVertexBuffer(96, Usage::WriteOnly, Fvf::Sprite, Pool::Default, &vb), Err::OutOfVideoMemory);
  EXPECT_EQ(vb, nullptr);
  EXPECT_EQ(m_device->createVertexBuffer(96, Usage::WriteOnly, Fvf::Sprite, Pool::Default, &vb), Err::Ok);
  BufferDesc desc;
  vb->getDesc(&desc);
  EXPECT_EQ(desc.size, 96u);
  EXPECT_EQ(desc.fvf, UInt(Fvf::Sprite));
  vb->release();
}

TEST_F(DeviceTest, BufferLocksStayInsideTheBuffer) {
  cIndexBuffer* ib = nullptr;
  ASSERT_EQ(m_device->createIndexBuffer(12, Usage::WriteOnly, Format::Index16, Pool::Managed, &ib), Err::Ok);
  void* p = nullptr;
  EXPECT_EQ(ib->lock(8, 8, &p, 0), Err::InvalidCall);
  EXPECT_EQ(ib->lock(4, 8, &p, 0), Err::Ok);
  EXPECT_EQ(ib->unlock(), Err::Ok);
  EXPECT_EQ(ib->unlock(), Err::InvalidCall);
  ib->release();
  EXPECT_EQ(m_device->createIndexBuffer(12, 0, Format::A8R8G8B8, Pool::Managed, &ib), Err::InvalidCall);
}

TEST_F(DeviceTest, TexturesDescribeAndLockTheirLevel) {
  cDeviceTexture* t = nullptr;
  ASSERT_EQ(m_device->createTexture(5, 3, 1, 0, Format::R5G6B5, Pool::Managed, &t), Err::Ok);
  SurfaceDesc desc;
  ASSERT_EQ(t->getLevelDesc(0, &desc), Err::Ok);
  EXPECT_EQ(desc.width, 5u);
  EXPECT_EQ(desc.height, 3u);
  EXPECT_EQ(desc.format, UInt(Format::R5G6B5));
  EXPECT_EQ(t->getLevelDesc(1, &desc), Err::InvalidCall);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, &locked, nullptr, Lock::ReadOnly), Err::Ok);
  EXPECT_EQ(locked.pitch, 10);
  EXPECT_EQ(t->lockRect(0, &locked, nullptr, 0), Err::InvalidCall);
  EXPECT_EQ(t->unlockRect(0), Err::Ok);
  t->release();
  EXPECT_EQ(m_device->createTexture(0, 3, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Err::InvalidCall);
  EXPECT_EQ(m_device->createTexture(1 << 20, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Err::OutOfVideoMemory);
}

TEST_F(DeviceTest, VertexShadersGetHandlesAndDrawByFixedFunction) {
  const UInt declaration[] = {VertexDecl::Stream0, VertexDecl::reg(0, VertexDecl::Float3),
                              VertexDecl::reg(5, VertexDecl::Color), VertexDecl::reg(7, VertexDecl::Float2),
                              VertexDecl::End};
  const UInt code[] = {0xFFFE0101u, 0x0000FFFFu};
  UInt a = 0, b = 0;
  ASSERT_EQ(m_device->createVertexShader(declaration, code, &a, 0), Err::Ok);
  ASSERT_EQ(m_device->createVertexShader(declaration, code, &b, 0), Err::Ok);
  EXPECT_NE(a, b);
  EXPECT_EQ(a & 1u, 1u);
  m_device->setVertexShader(a);
  clear(0xFF000000);
  draw(quad(0, 0, 2, 2, 0xFF00FF00));
  EXPECT_EQ(pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(m_device->deleteVertexShader(a), Err::Ok);
  EXPECT_EQ(m_device->deleteVertexShader(a), Err::InvalidCall);
}

TEST(GfxMatrix, OrthoOffCenterMapsTheScreenOntoTheUnitCube) {
  Matrix m;
  matrixOrthoOffCenterLH(&m, 0.0f, 800.0f, 600.0f, 0.0f, -8000.0f, 8000.0f);
  auto apply = [&](Float x, Float y, Float z, Int axis) {
    return x * m.m[0][axis] + y * m.m[1][axis] + z * m.m[2][axis] + m.m[3][axis];
  };
  EXPECT_FLOAT_EQ(apply(0, 0, 0, 0), -1.0f);
  EXPECT_FLOAT_EQ(apply(800, 0, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(apply(0, 0, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(apply(0, 600, 0, 1), -1.0f);
  EXPECT_FLOAT_EQ(apply(0, 0, -8000, 2), 0.0f);
  EXPECT_FLOAT_EQ(apply(0, 0, 8000, 2), 1.0f);
}

TEST(GfxMatrix, MultiplyAppliesTheLeftOperandFirstAndTransposeSwaps) {
  Matrix scale, move, out, t;
  matrixIdentity(&scale);
  matrixIdentity(&move);
  scale.m[0][0] = 2.0f;
  move.m[3][0] = 3.0f;
  matrixMultiply(&out, &scale, &move);
  EXPECT_FLOAT_EQ(out.m[0][0], 2.0f);
  EXPECT_FLOAT_EQ(out.m[3][0], 3.0f);
  matrixMultiply(&out, &move, &scale);
  EXPECT_FLOAT_EQ(out.m[3][0], 6.0f);
  matrixTranspose(&t, &out);
  EXPECT_FLOAT_EQ(t.m[0][3], 6.0f);
  EXPECT_FLOAT_EQ(t.m[3][0], 0.0f);
}

TEST(GfxErrors, NamesComeFromOurTable) {
  EXPECT_STREQ(getErrorName(Err::Ok), "D3D_OK");
  EXPECT_STREQ(getErrorName(Err::DeviceLost), "D3DERR_DEVICELOST");
  EXPECT_STREQ(getErrorName(Err::OutOfVideoMemory), "D3DERR_OUTOFVIDEOMEMORY");
  EXPECT_STREQ(getErrorName(-1000), "Unknown error");
}

TEST_F(DeviceTest, TextureFromAPngInMemoryKeepsItsPixels) {
  const std::string png = TestSupport::pngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  ImageInfo info;
  cDeviceTexture* t = nullptr;
  ASSERT_EQ(createTextureFromFileInMemory(m_device, png.data(), static_cast<UInt>(png.size()), Format::A8R8G8B8,
                                          Pool::SystemMem, &info, &t),
            Err::Ok);
  EXPECT_EQ(info.width, 2u);
  EXPECT_EQ(info.height, 1u);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, &locked, nullptr, Lock::ReadOnly), Err::Ok);
  const UInt* p = static_cast<const UInt*>(locked.bits);
  EXPECT_EQ(p[0], 0xFFFF0000u);
  EXPECT_EQ(p[1], 0x800000FFu);
  t->unlockRect(0);
  t->release();
  const char junk[] = "not an image at all";
  EXPECT_EQ(createTextureFromFileInMemory(m_device, junk, sizeof(junk), Format::A8R8G8B8, Pool::SystemMem, &info, &t),
            Err::InvalidCall);
}

TEST_F(DeviceTest, StatsFontDrawsTextAndLeavesTheStateAlone) {
  cStatsFont* font = nullptr;
  ASSERT_EQ(cStatsFont::create(m_device, 16, true, &font), Err::Ok);
  m_device->setRenderState(RenderState::SrcBlend, Blend::DestColor);
  clear(0xFF000000);
  const PixelRect rect{0, 0, 32, 24};
  EXPECT_EQ(font->drawText(L"W", -1, &rect, 0, 0xFFFFFFFF), 16);
  UInt value = 0;
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::DestColor);
  if (font->hasGlyphs()) {
    UInt lit = 0;
    for (UInt y = 0; y < 16; ++y)
      for (UInt x = 0; x < 16; ++x) lit += pixel(x, y) != 0;
    EXPECT_GT(lit, 10u);
  }
  font->release();
}

}  // namespace
}  // namespace GfxTest
