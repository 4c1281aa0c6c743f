// State read-back, device loss and reset, objects and helpers of the layer.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "gfx_fixture.h"
#include "test_images.h"

namespace GfxTest {
namespace {

// Each state is read before and after it is set, so the test checks both the default (SrcBlend
// One, stage 1 ColorOp Disable) and the stored value. RenderState::Count and stage 2 are out of
// range, and the test expects both setters to refuse them with InvalidCall.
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

  // Reset with the device's own present parameters changes nothing but the states, so the reads
  // that follow show that reset alone brings back the defaults.
  ASSERT_EQ(m_device->reset(m_device->getPresentParameters()), Err::Ok);
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::One);
  m_device->getTextureStageState(1, TextureStageState::ColorOp, &value);
  EXPECT_EQ(value, TextureOp::Disable);
}

// In order: a Lost device refuses present, testCooperativeLevel and reset alike. NotReset only
// reports that a reset is due. failNextResets(1) arms exactly one failing reset, so the second
// attempt succeeds and present works again.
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
  // failed() accepts any failure code, because the test does not fix which code an injected reset
  // failure returns.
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
  // Zero rects and a null list clear the whole target to opaque green.
  m_device->clear(0, nullptr, ClearFlag::Target, 0xFF00FF00, 1.0f, 0);
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  m_device->readBackBuffer(argb, w, h);
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 10u);
  // back() is the bottom-right pixel of the 40x10 buffer, so green there shows that the clear
  // covered the new size. Masking drops the alpha byte.
  EXPECT_EQ(argb.back() & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(m_device->present(), Err::Ok);
}

TEST_F(DeviceTest, InjectedOutOfVideoMemoryHitsOnlyThatPool) {
  // One failure is armed for Pool::Default only. The first create fails and leaves vb null; the
  // second succeeds because that single failure is used up.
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
  // The buffer holds 12 bytes. Offset 8 plus 8 bytes ends at 16, past the end, so the lock is
  // refused; offset 4 plus 8 ends at exactly 12 and is allowed.
  EXPECT_EQ(ib->lock(8, 8, &p, 0), Err::InvalidCall);
  EXPECT_EQ(ib->lock(4, 8, &p, 0), Err::Ok);
  EXPECT_EQ(ib->unlock(), Err::Ok);
  // A second unlock with no lock outstanding is refused.
  EXPECT_EQ(ib->unlock(), Err::InvalidCall);
  ib->release();
  // A colour format is refused for an index buffer.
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
  // Only one level was requested, so level 1 does not exist.
  EXPECT_EQ(t->getLevelDesc(1, &desc), Err::InvalidCall);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, &locked, nullptr, Lock::ReadOnly), Err::Ok);
  // 5 texels at 2 bytes each for R5G6B5 gives 10, so the rows carry no padding.
  EXPECT_EQ(locked.pitch, 10);
  // The level is still locked read-only, so a second lock is refused.
  EXPECT_EQ(t->lockRect(0, &locked, nullptr, 0), Err::InvalidCall);
  EXPECT_EQ(t->unlockRect(0), Err::Ok);
  t->release();
  EXPECT_EQ(m_device->createTexture(0, 3, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Err::InvalidCall);
  EXPECT_EQ(m_device->createTexture(1 << 20, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Err::OutOfVideoMemory);
}

// Locks hand out what the texture holds and write back only their rect,
// whichever way the texels are kept: in GL alone (32-bit, swizzled or not),
// a rect's rows read back alone or, where GL cannot, with the whole level;
// or in a copy (the other formats).
TEST_F(DeviceTest, LocksGiveBackWhatWasWrittenAndWriteOnlyTheirRect) {
  // Odd sizes keep rows and rects off any power-of-two alignment. The formats cover both 4-byte
  // and 2-byte texels.
  constexpr UInt kW = 7, kH = 9;
  const UInt formats[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5, Format::A4R4G4B4};
  // Each pass keeps what the one before turned off.
  const std::pair<const char*, std::function<void()>> passes[] = {
      {"as made", [] {}},
      {"not swizzled", [this] { m_device->disableTextureSwizzle(); }},
      {"not swizzled, whole levels read", [this] { m_device->disableTextureRowReads(); }}};
  // Passes run in order on one device, and turn_off runs before that pass's formats are made.
  for (const auto& [pass, turn_off] : passes) {
    turn_off();
    for (const UInt format : formats) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", " << pass);
      cDeviceTexture* t = nullptr;
      ASSERT_EQ(m_device->createTexture(kW, kH, 1, 0, format, Pool::Managed, &t), Err::Ok);
      const UInt bpp = format == Format::A8R8G8B8 || format == Format::X8R8G8B8 ? 4 : 2;
      const std::size_t pitch = std::size_t{kW} * bpp;
      // The level as a lock of `rect` (null: whole) gives it.
      const auto read = [&](const PixelRect* rect) {
        LockedRect locked;
        EXPECT_EQ(t->lockRect(0, &locked, rect, Lock::ReadOnly), Err::Ok);
        EXPECT_EQ(locked.pitch, static_cast<Int>(pitch));
        const PixelRect area = rect ? *rect : PixelRect{0, 0, Int{kW}, Int{kH}};
        std::vector<std::uint8_t> bytes;
        for (Int y = 0; y < area.bottom - area.top; ++y) {
          // locked.bits points at the rect's first texel, and rows step by the full level pitch,
          // as checked above. For inner {2,3,5,7} at 4 bytes per texel, each of the 4 rows copies
          // 12 bytes.
          const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * pitch;
          bytes.insert(bytes.end(), row, row + static_cast<std::size_t>(area.right - area.left) * bpp);
        }
        t->unlockRect(0);
        return bytes;
      };
      // Writes `value(x byte, y)` over `rect` through a lock with `flags`.
      const auto write = [&](const PixelRect& rect, UInt flags, const std::function<std::uint8_t(Int, Int)>& value) {
        LockedRect locked;
        ASSERT_EQ(t->lockRect(0, &locked, &rect, flags), Err::Ok);
        for (Int y = 0; y < rect.bottom - rect.top; ++y)
          for (Int x = 0; x < (rect.right - rect.left) * static_cast<Int>(bpp); ++x)
            static_cast<std::uint8_t*>(locked.bits)[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)] =
                value(rect.left * static_cast<Int>(bpp) + x, rect.top + y);
        EXPECT_EQ(t->unlockRect(0), Err::Ok);
      };
      // A fresh texture is expected to be all zero bytes.
      std::vector<std::uint8_t> expected(pitch * kH, 0);
      EXPECT_EQ(read(nullptr), expected) << "a new texture is clear";
      const auto pattern = [](Int x, Int y) { return static_cast<std::uint8_t>(x * 7 + y * 31 + 1); };
      write({0, 0, Int{kW}, Int{kH}}, 0, pattern);
      // Rows 4 and 5 written whole without being read; a rect in row 1
      // changed from what it holds.
      write({0, 4, Int{kW}, 6}, Lock::Discard, [](Int, Int) { return std::uint8_t{0xAB}; });
      // The rect covers texels 1 and 2 of row 1. At 4 bytes per texel that is level bytes 4..11,
      // which get 0x44..0x4B; the bytes around them must keep the pattern.
      write({1, 1, 3, 2}, 0, [](Int x, Int) { return static_cast<std::uint8_t>(0x40 + x); });
      for (Int y = 0; y < Int{kH}; ++y)
        for (Int x = 0; x < static_cast<Int>(pitch); ++x) {
          std::uint8_t& byte = expected[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
          byte = pattern(x, y);
          if (y == 4 || y == 5) byte = 0xAB;
          if (y == 1 && x >= static_cast<Int>(bpp) && x < 3 * static_cast<Int>(bpp))
            byte = static_cast<std::uint8_t>(0x40 + x);
        }
      // The whole-level read shows that the row write and the small rect changed only their own
      // bytes.
      EXPECT_EQ(read(nullptr), expected);
      const PixelRect inner{2, 3, 5, 7};
      std::vector<std::uint8_t> inner_expected;
      for (Int y = inner.top; y < inner.bottom; ++y)
        inner_expected.insert(inner_expected.end(),
                              expected.begin() + y * static_cast<Int>(pitch) + inner.left * static_cast<Int>(bpp),
                              expected.begin() + y * static_cast<Int>(pitch) + inner.right * static_cast<Int>(bpp));
      // Reading a sub-rect checks that a lock with a rect starts at that rect and still steps by
      // the level pitch.
      EXPECT_EQ(read(&inner), inner_expected);
      t->release();
    }
  }
}

TEST_F(DeviceTest, VertexShadersGetHandlesAndDrawByFixedFunction) {
  // Stream 0 supplies position in register 0, colour in register 5 and texture coordinates in
  // register 7.
  const UInt declaration[] = {VertexDecl::Stream0, VertexDecl::reg(0, VertexDecl::Float3),
                              VertexDecl::reg(5, VertexDecl::Color), VertexDecl::reg(7, VertexDecl::Float2),
                              VertexDecl::End};
  const UInt code[] = {0xFFFE0101u, 0x0000FFFFu};
  UInt a = 0, b = 0;
  ASSERT_EQ(m_device->createVertexShader(declaration, code, &a, 0), Err::Ok);
  ASSERT_EQ(m_device->createVertexShader(declaration, code, &b, 0), Err::Ok);
  EXPECT_NE(a, b);
  // The two handles must differ, and the test expects each to have its low bit set.
  EXPECT_EQ(a & 1u, 1u);
  m_device->setVertexShader(a);
  clear(0xFF000000);
  // A green quad in the output shows that drawing with the shader handle falls back to
  // fixed-function output.
  draw(quad(0, 0, 2, 2, 0xFF00FF00));
  EXPECT_EQ(pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(m_device->deleteVertexShader(a), Err::Ok);
  // A handle that has already been deleted is refused.
  EXPECT_EQ(m_device->deleteVertexShader(a), Err::InvalidCall);
}

TEST(GfxMatrix, OrthoOffCenterMapsTheScreenOntoTheUnitCube) {
  Matrix m;
  // x maps 0..800 onto -1..1. y is flipped, with top 0 going to 1 and 600 to -1. z maps
  // -8000..8000 onto 0..1. apply multiplies a row vector by column `axis` of the matrix.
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
  // With row vectors, scale*move scales first and then moves, so the translation stays 3.
  matrixMultiply(&out, &scale, &move);
  EXPECT_FLOAT_EQ(out.m[0][0], 2.0f);
  EXPECT_FLOAT_EQ(out.m[3][0], 3.0f);
  // move*scale scales the translation too: 3 * 2 = 6.
  matrixMultiply(&out, &move, &scale);
  EXPECT_FLOAT_EQ(out.m[3][0], 6.0f);
  matrixTranspose(&t, &out);
  EXPECT_FLOAT_EQ(t.m[0][3], 6.0f);
  // The transpose moves 6 to [0][3]. t.m[3][0] takes out.m[0][3], which is 0.
  EXPECT_FLOAT_EQ(t.m[3][0], 0.0f);
}

TEST(GfxErrors, NamesComeFromOurTable) {
  EXPECT_STREQ(getErrorName(Err::Ok), "D3D_OK");
  EXPECT_STREQ(getErrorName(Err::DeviceLost), "D3DERR_DEVICELOST");
  EXPECT_STREQ(getErrorName(Err::OutOfVideoMemory), "D3DERR_OUTOFVIDEOMEMORY");
  // -1000 is not in the table, so the fallback name is returned.
  EXPECT_STREQ(getErrorName(-1000), "Unknown error");
}

TEST_F(DeviceTest, TextureFromAPngInMemoryKeepsItsPixels) {
  // The bytes are RGBA per pixel: opaque red, then blue at alpha 128. Read back as A8R8G8B8 words
  // these become 0xFFFF0000 and 0x800000FF.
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
  // sizeof includes the terminating zero. Input that does not decode as an image is reported as
  // InvalidCall.
  EXPECT_EQ(createTextureFromFileInMemory(m_device, junk, sizeof(junk), Format::A8R8G8B8, Pool::SystemMem, &info, &t),
            Err::InvalidCall);
}

TEST_F(DeviceTest, StatsFontDrawsTextAndLeavesTheStateAlone) {
  cStatsFont* font = nullptr;
  ASSERT_EQ(cStatsFont::create(m_device, 16, true, &font), Err::Ok);
  // SrcBlend is set to a non-default value first, so the read after drawText shows the font
  // restored the caller's state rather than a default.
  m_device->setRenderState(RenderState::SrcBlend, Blend::DestColor);
  clear(0xFF000000);
  const PixelRect rect{0, 0, 32, 24};
  EXPECT_EQ(font->drawText(L"W", -1, &rect, 0, 0xFFFFFFFF), 16);
  UInt value = 0;
  m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::DestColor);
  // Pixels are counted only when the font has glyphs. More than 10 lit pixels in the top-left
  // 16x16 area shows that the W was drawn.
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
