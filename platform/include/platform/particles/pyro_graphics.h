#pragma once
// The graphics device the particle kit draws through. The program implements
// it (on its own renderer); the kit creates its vertex batch and the shapes'
// textures through it and draws batches of quads with it.
//
// Results are 0 on success and a negative device code on failure.
#include <cstdint>
#include <memory>

namespace PyroParticles::PyroGraphics {

// Render states the kit sets.
enum RenderState : int { kRenderStateAlphaBlend = 0 };

// Blend factor codes of SetBlendMode.
enum BlendCode : int {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendDestColor = 2,
  kBlendInvDestColor = 3,
  kBlendSrcAlpha = 4,
  kBlendInvSrcAlpha = 5,
  kBlendDestAlpha = 6,
  kBlendInvDestAlpha = 7,
  kBlendSrcAlphaSat = 8,
};

// Vertex-format flags of CreateVertexBuffer2; combined by OR.
enum VertexFormat : std::uint32_t {
  VF_POSITION = 1u << 0,
  VF_TRANSFORMED = 1u << 2,  // position already in screen space
  VF_DIFFUSE = 1u << 3,
  VF_TEX1 = 1u << 16,
  VF_TEX2 = 1u << 17,
  VF_TEX3 = 1u << 18,
  VF_TEX4 = 1u << 19,
};

// Colour orders of GetColorOrder: how a vertex colour is packed into 32 bits.
enum ColorOrder : int {
  kColorOrderArgb = 0,  // 0xAARRGGBB
  kColorOrderAbgr = 1,  // 0xAABBGGRR
};

// Pixel formats of CBitmap.
enum BitmapFormat : int { kBitmapRgba = 0 };  // bytes R, G, B, A; rows from the top

class IDeviceObject {
 public:
  virtual ~IDeviceObject() = default;
};

class ITexture : public IDeviceObject {};

class IVertexBuffer2 : public IDeviceObject {
 public:
  // Copies size bytes to byte offset in the buffer.
  virtual int SetData(const void* data, std::uint32_t offset, std::uint32_t size) = 0;
};

class IIndexBuffer : public IDeviceObject {
 public:
  virtual int Lock() = 0;
  virtual int Unlock() = 0;
  // The locked indices (16-bit), null while unlocked.
  virtual void* GetData() = 0;
};

// A picture in memory, described for CreateTexture; it refers to the pixels
// and owns nothing.
class CBitmap {
 public:
  CBitmap(void* pixels, int width, int height, int format)
      : m_pixels(pixels), m_width(width), m_height(height), m_format(format) {}
  virtual ~CBitmap() = default;
  void* GetPixels() const { return m_pixels; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetFormat() const { return m_format; }

 private:
  void* m_pixels;
  int m_width;
  int m_height;
  int m_format;
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual int SetRenderState(int state, int value) = 0;
  // Codes above kBlendSrcAlphaSat leave the blend pair as it is.
  virtual int SetBlendMode(int source, int destination) = 0;
  virtual int CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, std::uint32_t vertexCount,
                                  std::uint32_t vertexSize, std::uint32_t format, std::uint32_t flags) = 0;
  virtual int CreateIndexBuffer(std::unique_ptr<IIndexBuffer>& out, std::uint32_t flags, std::uint32_t indexCount,
                                std::uint32_t format) = 0;
  // A texture of the bitmap's size from its pixels (format kBitmapRgba).
  virtual int CreateTexture(std::unique_ptr<ITexture>& out, CBitmap* bitmap, std::uint32_t flags) = 0;
  virtual int CreateBitmap(std::unique_ptr<CBitmap>& out, void* pixels, int width, int height, int format) = 0;
  virtual int SetTransform(const float matrix[3][4]) = 0;
  virtual int SetTexture(int stage, ITexture* texture) = 0;
  // Draws quads first .. first + count - 1 of the buffer; the four vertices of
  // a quad run around it (top left, top right, bottom right, bottom left).
  virtual int RenderQuads2(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount) = 0;
  virtual int GetColorOrder() = 0;
};

}  // namespace PyroParticles::PyroGraphics
