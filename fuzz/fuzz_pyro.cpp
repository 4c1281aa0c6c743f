// An effect file from untrusted bytes, loaded three times into one library as
// the game loads many effects: the particle kit either refuses it with its
// own exception or loads it, makes its textures, and simulates and draws
// every emitter for a while within its particle limit. The device counts the
// textures alive and aborts past the kit's bound, so a kit that let one more
// through is a find (a 64 KiB input holds about 2,000 frames of one pixel,
// three of them pass the bound). A frame the decoder takes must have been
// counted, by the kit's reading of its headers, as what it decodes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "image_chunks.h"
#include "image_decoder.h"
#include "platform/particles/pyro.h"
#include "resource/image.h"

namespace {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

// Textures alive, all devices together.
int g_textures = 0;

class CountedTexture : public ITexture {
 public:
  CountedTexture() {
    if (++g_textures > static_cast<int>(kMaxEmbeddedFrames)) std::abort();
  }
  ~CountedTexture() override { --g_textures; }
};

class NullTexture : public ITexture {};

class NullBuffer : public IVertexBuffer2 {
 public:
  int SetData(const void*, std::uint32_t offset, std::uint32_t size) override {
    if (std::uint64_t{offset} + size > std::uint64_t{kBatchQuadCapacity} * 4 * sizeof(BatchVertex)) std::abort();
    return 0;
  }
};

class NullDevice : public IDevice {
 public:
  int SetRenderState(int, int) override { return 0; }
  int SetBlendMode(int, int) override { return 0; }
  int CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t) override {
    out = std::make_unique<NullBuffer>();
    return 0;
  }
  int CreateIndexBuffer(std::unique_ptr<IIndexBuffer>&, std::uint32_t, std::uint32_t, std::uint32_t) override {
    return -1;
  }
  int CreateTexture(std::unique_ptr<ITexture>& out, CBitmap* bitmap, std::uint32_t) override {
    if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) std::abort();
    out = std::make_unique<CountedTexture>();
    return 0;
  }
  int CreateBitmap(std::unique_ptr<CBitmap>& out, void* pixels, int width, int height, int format) override {
    out = std::make_unique<CBitmap>(pixels, width, height, format);
    return 0;
  }
  int SetTransform(const float[3][4]) override { return 0; }
  int SetTexture(int, ITexture*) override { return 0; }
  int RenderQuads2(IVertexBuffer2*, std::uint32_t first, std::uint32_t count) override {
    if (std::uint64_t{first} + count > kBatchQuadCapacity) std::abort();
    return 0;
  }
  int GetColorOrder() override { return kColorOrderArgb; }
};

// Every atlas has two pictures: "dot" of three frames and "many" of 4096,
// as many as one atlas picture may have.
class OneAtlas : public IPyroBitmapsFile, public IPyroBitmapsFileLoader {
 public:
  const char* GetName() const override { return "atlas"; }
  int GetFrameCount(const char* picture) const override {
    const std::string name(picture);
    return name == "dot" ? 3 : name == "many" ? 4096 : 0;
  }
  ITexture* GetFrame(const char* picture, std::uint32_t frame, int* width, int* height, float* u0, float* v0,
                     float* u1, float* v1) override {
    if (frame >= static_cast<std::uint32_t>(GetFrameCount(picture))) return nullptr;
    *width = 16;
    *height = 8;
    *u0 = *v0 = 0;
    *u1 = *v1 = 0.5f;
    return &m_texture;
  }
  IPyroBitmapsFile* Load(const char*, const char*) override {
    ++m_count;
    return this;
  }
  void Release(IPyroBitmapsFile*) override {
    if (--m_count < 0) std::abort();
  }
  int count() const { return m_count; }

 private:
  NullTexture m_texture;
  int m_count = 0;
};

bool engineDecoder(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  try {
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data, static_cast<UInt>(size), width, height, pixels);
    // The kit counted the frame, and checks what decodes, by its own walk
    // over the headers: it must read them as the decoder did.
    const PictureSides counted = pictureSides(data, size);
    if (counted.width != width || counted.height != height ||
        counted.pixels * 4 != Engine::chargedBytes(Engine::promisedSides(data, static_cast<UInt>(size))))
      std::abort();
    out.width = width;
    out.height = height;
    out.order = DecodedImage::Order::Bgra;
    out.pixels.assign(pixels.get(), pixels.get() + std::size_t{width} * height * 4);
    return true;
  } catch (const char*) {
    return false;
  }
}

// Simulates and draws the file's first emitters for a while.
void play(IPyroParticleLibrary& library, IPyroFile& file) {
  for (int i = 0; i < file.GetNumEmitters() && i < 4; ++i) {
    auto emitter = file.CreateEmitter(file.GetEmitterPrototype(i)->GetName());
    float time = 0;
    for (int step = 0; step < 20; ++step) {
      time += 0.05f;
      emitter->AdvanceTo(time, 0.05f, 10.0f * static_cast<float>(step), 5, 0, step < 15);
      if (emitter->GetParticleCount() > kMaxLiveParticles) std::abort();
      if (step % 5 == 0) emitter->DrawSome(100, step % 2);
    }
    emitter->DrawAll();
    library.FlushBatch();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NullDevice device;
  OneAtlas atlas;
  {
    auto library = createLibrary(kPyroSdkVersion, kLibraryUntransformedVertices);
    library->Init(&device, &atlas, engineDecoder);
    std::vector<std::unique_ptr<IPyroFile>> files;
    for (int copy = 0; copy < 3; ++copy) {
      CMemoryFileIO io(data, size);
      std::unique_ptr<IPyroFile> file;
      try {
        file = library->LoadEffectFile(&io);
        file->CreateTextures();
      } catch (const CPyroException&) {
        continue;
      }
      if (copy == 0) play(*library, *file);
      files.push_back(std::move(file));
    }
    for (auto& file : files) file->ReleaseTextures();
    if (g_textures != 0) std::abort();
    library->ReleaseDeviceObjects();
  }
  if (atlas.count() != 0) std::abort();
  return 0;
}
