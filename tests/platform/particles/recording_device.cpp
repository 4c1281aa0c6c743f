/*
 * Records what the particle code asks of a graphics device and serves bitmap atlases from memory.
 * RecordingDevice logs each call as a text line in `calls` and keeps the blend mode, alpha-blend
 * flag and stage-0 texture. Each RenderQuads2 copies its quads, together with that state, out of a
 * RecordingVertexBuffer into a Draw, so SetData must fill the buffer first. MemoryAtlasLoader
 * hands out atlases added by name and counts loads and releases. squareAtlas builds such an atlas
 * as a grid of equal cells.
 */
#include "recording_device.h"

#include <algorithm>
#include <cstring>

namespace PyroTest {

// A write reaching past the buffer's size is refused with -1 and copies nothing.
int RecordingVertexBuffer::SetData(const void* data, std::uint32_t offset, std::uint32_t size) {
  if (offset + size > bytes.size()) return -1;
  std::memcpy(bytes.data() + offset, data, size);
  return 0;
}

// Every call is logged, but only the alpha-blend state is kept, with any nonzero value meaning on.
int RecordingDevice::SetRenderState(int state, int value) {
  calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
  if (state == kRenderStateAlphaBlend) m_alphaBlend = value != 0;
  return 0;
}

int RecordingDevice::SetBlendMode(int source, int destination) {
  calls.push_back("SetBlendMode " + std::to_string(source) + " " + std::to_string(destination));
  m_source = source;
  m_destination = destination;
  return 0;
}

// The call is logged and `out` cleared before the result is chosen, so a failing request still
// shows in `calls` and leaves no buffer. The size is computed in size_t, e.g. 8192 vertices of 24
// bytes give 196608 bytes.
int RecordingDevice::CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, std::uint32_t vertexCount,
                                         std::uint32_t vertexSize, std::uint32_t format, std::uint32_t) {
  calls.push_back("CreateVertexBuffer2 " + std::to_string(vertexCount) + " " + std::to_string(vertexSize) + " " +
                  std::to_string(format));
  out.reset();
  if (vertexBufferResult < 0) return vertexBufferResult;
  auto buffer = std::make_unique<RecordingVertexBuffer>();
  buffer->bytes.resize(std::size_t{vertexCount} * vertexSize);
  out = std::move(buffer);
  return 0;
}

// Index buffers are never made: this returns -1 with `out` empty, and the call is not logged.
int RecordingDevice::CreateIndexBuffer(std::unique_ptr<IIndexBuffer>& out, std::uint32_t, std::uint32_t,
                                       std::uint32_t) {
  out.reset();
  return -1;
}

// The call is logged even when textureResult makes it fail. The pixels are copied as 4 bytes a
// pixel, and texturesMade counts only textures actually made.
int RecordingDevice::CreateTexture(std::unique_ptr<ITexture>& out, CBitmap* bitmap, std::uint32_t) {
  calls.push_back("CreateTexture " + std::to_string(bitmap->GetWidth()) + " " + std::to_string(bitmap->GetHeight()));
  if (textureResult < 0) return textureResult;
  auto texture = std::make_unique<RecordingTexture>();
  texture->width = bitmap->GetWidth();
  texture->height = bitmap->GetHeight();
  const auto* pixels = static_cast<const std::uint8_t*>(bitmap->GetPixels());
  texture->pixels.assign(pixels, pixels + std::size_t(texture->width) * texture->height * 4);
  out = std::move(texture);
  ++texturesMade;
  return 0;
}

int RecordingDevice::CreateBitmap(std::unique_ptr<CBitmap>& out, void* pixels, int width, int height, int format) {
  out = std::make_unique<CBitmap>(pixels, width, height, format);
  return 0;
}

int RecordingDevice::SetTransform(const float[3][4]) { return 0; }

// Only stage 0 is remembered for later draws; other stages appear in the log alone.
int RecordingDevice::SetTexture(int stage, ITexture* texture) {
  calls.push_back("SetTexture " + std::to_string(stage) + (texture ? " texture" : " null"));
  if (stage == 0) m_texture = texture;
  return 0;
}

// Each Draw is a snapshot of the state at this call. Quad q holds vertices 4q to 4q+3, so
// firstQuad 2 with quadCount 1 copies vertices 8 to 11. The buffer must be a
// RecordingVertexBuffer.
int RecordingDevice::RenderQuads2(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount) {
  calls.push_back("RenderQuads2 " + std::to_string(firstQuad) + " " + std::to_string(quadCount));
  Draw draw;
  draw.texture = m_texture;
  draw.source = m_source;
  draw.destination = m_destination;
  draw.alphaBlend = m_alphaBlend;
  const auto& bytes = static_cast<RecordingVertexBuffer*>(buffer)->bytes;
  draw.vertices.resize(std::size_t{quadCount} * 4);
  std::memcpy(draw.vertices.data(), bytes.data() + std::size_t{firstQuad} * 4 * sizeof(BatchVertex),
              draw.vertices.size() * sizeof(BatchVertex));
  draws.push_back(std::move(draw));
  return 0;
}

// Vertices of all draws joined in draw order.
std::vector<BatchVertex> RecordingDevice::allVertices() const {
  std::vector<BatchVertex> all;
  for (const Draw& draw : draws) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
  return all;
}

// One RecordingTexture of the atlas's size, holding no pixels, is returned for every frame of
// every picture.
class MemoryAtlasLoader::File : public IPyroBitmapsFile {
 public:
  File(std::string name, BitmapsAtlas atlas) : m_name(std::move(name)), m_atlas(std::move(atlas)) {
    m_texture.width = static_cast<int>(m_atlas.width);
    m_texture.height = static_cast<int>(m_atlas.height);
  }
  const char* GetName() const override { return m_name.c_str(); }
  int GetFrameCount(const char* picture) const override {
    const BitmapsAtlasEntry* entry = m_atlas.find(picture);
    return entry ? static_cast<int>(entry->frames) : 0;
  }
  // An unknown picture or a frame past its count returns null and leaves the outputs untouched.
  // Sizes come from the uv span times the atlas size, truncated: u 0 to 0.25 on a 128-wide atlas
  // gives 32.
  ITexture* GetFrame(const char* picture, std::uint32_t frame, int* width, int* height, float* u0, float* v0,
                     float* u1, float* v1) override {
    const BitmapsAtlasEntry* entry = m_atlas.find(picture);
    if (!entry || frame >= entry->frames) return nullptr;
    const BitmapsAtlasRect& rect = m_atlas.rects[entry->first + frame];
    *width = static_cast<int>((rect.u1 - rect.u0) * static_cast<float>(m_atlas.width));
    *height = static_cast<int>((rect.v1 - rect.v0) * static_cast<float>(m_atlas.height));
    *u0 = rect.u0;
    *v0 = rect.v0;
    *u1 = rect.u1;
    *v1 = rect.v1;
    return &m_texture;
  }

 private:
  std::string m_name;
  BitmapsAtlas m_atlas;
  RecordingTexture m_texture;
};

MemoryAtlasLoader::MemoryAtlasLoader() = default;
MemoryAtlasLoader::~MemoryAtlasLoader() = default;

void MemoryAtlasLoader::add(const std::string& fileName, BitmapsAtlas atlas) {
  m_files.push_back(std::make_unique<File>(fileName, std::move(atlas)));
}

// The first file with a matching name is returned and counted; a miss returns null without
// counting. The loader keeps ownership, so Release only counts.
IPyroBitmapsFile* MemoryAtlasLoader::Load(const char* fileName, const char*) {
  for (const auto& file : m_files) {
    if (std::strcmp(file->GetName(), fileName) == 0) {
      ++loads;
      return file.get();
    }
  }
  return nullptr;
}

void MemoryAtlasLoader::Release(IPyroBitmapsFile*) { ++releases; }

// Frames are laid out row by row across size/cell columns, and the cell index runs on across
// pictures. With size 64 and cell 16 there are 4 columns, so rect 5 starts at u 0.25, v 0.25.
// Entries are then sorted by name hash.
BitmapsAtlas squareAtlas(const std::vector<std::pair<std::string, int>>& pictures, int size, int cell) {
  BitmapsAtlas atlas;
  atlas.width = atlas.height = static_cast<std::uint32_t>(size);
  atlas.pixels.assign(std::size_t(size) * size * 4, 255);
  const float step = static_cast<float>(cell) / static_cast<float>(size);
  for (const auto& [name, frames] : pictures) {
    BitmapsAtlasEntry entry{hashName(name.c_str()), static_cast<std::uint32_t>(atlas.rects.size()),
                            static_cast<std::uint32_t>(frames)};
    for (int k = 0; k < frames; ++k) {
      const std::size_t index = atlas.rects.size();
      const float u = static_cast<float>(index % static_cast<std::size_t>(size / cell)) * step;
      const float v = static_cast<float>(index / static_cast<std::size_t>(size / cell)) * step;
      atlas.rects.push_back(BitmapsAtlasRect{u, v, u + step, v + step});
    }
    atlas.entries.push_back(entry);
  }
  std::sort(atlas.entries.begin(), atlas.entries.end(),
            [](const BitmapsAtlasEntry& a, const BitmapsAtlasEntry& b) { return a.hash < b.hash; });
  return atlas;
}

}  // namespace PyroTest
