#pragma once
// A graphics device for the kit's tests: it keeps the textures it makes, the
// calls it gets and every quad drawn, with the state it was drawn in.
#include <string>
#include <vector>

#include "platform/particles/pyro.h"

namespace PyroTest {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

class RecordingTexture : public ITexture {
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // as the bitmap held them
};

class RecordingVertexBuffer : public IVertexBuffer2 {
 public:
  int SetData(const void* data, std::uint32_t offset, std::uint32_t size) override;
  std::vector<std::uint8_t> bytes;
};

struct Draw {
  ITexture* texture = nullptr;
  int source = -1;
  int destination = -1;
  bool alphaBlend = false;
  std::vector<BatchVertex> vertices;  // four a quad
  std::size_t quads() const { return vertices.size() / 4; }
};

class RecordingDevice : public IDevice {
 public:
  int SetRenderState(int state, int value) override;
  int SetBlendMode(int source, int destination) override;
  int CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, std::uint32_t vertexCount, std::uint32_t vertexSize,
                          std::uint32_t format, std::uint32_t flags) override;
  int CreateIndexBuffer(std::unique_ptr<IIndexBuffer>& out, std::uint32_t flags, std::uint32_t indexCount,
                        std::uint32_t format) override;
  int CreateTexture(std::unique_ptr<ITexture>& out, CBitmap* bitmap, std::uint32_t flags) override;
  int CreateBitmap(std::unique_ptr<CBitmap>& out, void* pixels, int width, int height, int format) override;
  int SetTransform(const float matrix[3][4]) override;
  int SetTexture(int stage, ITexture* texture) override;
  int RenderQuads2(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount) override;
  int GetColorOrder() override { return colorOrder; }

  // Every quad drawn, in order, whatever draw it came in.
  std::vector<BatchVertex> allVertices() const;

  std::vector<std::string> calls;
  std::vector<Draw> draws;
  int colorOrder = kColorOrderArgb;
  int vertexBufferResult = 0;  // a negative value fails CreateVertexBuffer2
  int textureResult = 0;       // a negative value fails CreateTexture
  int texturesMade = 0;

 private:
  bool m_alphaBlend = false;
  int m_source = -1;
  int m_destination = -1;
  ITexture* m_texture = nullptr;
};

// Atlases in memory, by file name, each with a texture of its own.
class MemoryAtlasLoader : public IPyroBitmapsFileLoader {
 public:
  MemoryAtlasLoader();
  ~MemoryAtlasLoader() override;
  void add(const std::string& fileName, BitmapsAtlas atlas);
  IPyroBitmapsFile* Load(const char* fileName, const char* pictureName) override;
  void Release(IPyroBitmapsFile* file) override;

  int loads = 0;
  int releases = 0;

 private:
  class File;
  std::vector<std::unique_ptr<File>> m_files;
};

// A one-picture-per-name atlas of size x size pixels whose pictures are
// consecutive squares of side cell (frames of a picture side by side).
BitmapsAtlas squareAtlas(const std::vector<std::pair<std::string, int>>& pictures, int size, int cell);

}  // namespace PyroTest
