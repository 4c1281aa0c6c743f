// Drawing particles through the kit's batch, the device adapter and the
// renderer's device against drawing the same number of 16 x 16 sprites
// through the renderer: 10,000 quads a frame either way, textured, alpha
// blended, on a 1024 x 768 frame including its clear and end. The goal is
// particles at most 1.2 times the sprites. Run with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/cgraphics.h"
#include "platform/particles/pyro.h"
#include "platform/window.h"
#include "resource/texture.h"
#include "system/gfxparticle_d3d8.h"
#include "system/gfxrenderer.h"

namespace {

using namespace PyroParticles;

// The sprite run draws this many quads. The particle run gets the same number from its emitters:
// 20 emitters × 500 particles = 10,000.
constexpr int kQuads = 10000;
constexpr int kEmitters = 20;

// The graphics service on a 1024 x 768 window with the renderer on it.
struct Screen {
  // Declared before `graphics`, so the window is built first and destroyed last; `desc.m_hwnd`
  // points at it for the service's whole life.
  Platform::cWindow window{"bench", 1024, 768};
  std::unique_ptr<Engine::cGraphics> graphics;

  Screen() {
    Engine::EngineDesc desc;
    desc.m_hwnd = &window;
    graphics = std::make_unique<Engine::cGraphics>(desc);
    gfxRenderer::instance()->init(gfxRenderer::kMaxReserve, 1024, 768);
  }
  ~Screen() {
    // The hook is cleared before the renderer goes, so tearing the renderer down cannot call
    // `flushParticles`.
    gfxRenderer::setParticleFlushHook(nullptr);
    gfxRenderer::destroyInstance();
  }
};

// Every atlas of this loader holds one white 16 x 16 picture, "dot".
class WhiteAtlas : public IPyroBitmapsFile, public IPyroBitmapsFileLoader {
 public:
  explicit WhiteAtlas(PyroGraphics::IDevice& device) {
    // 16 × 16 RGBA bytes, all 255. The texture is made once, and every name and frame index below
    // returns that same texture.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 255);
    PyroGraphics::CBitmap bitmap(pixels.data(), 16, 16, PyroGraphics::kBitmapRgba);
    device.CreateTexture(m_texture, &bitmap, 0);
  }
  const char* GetName() const override { return "white"; }
  int GetFrameCount(const char*) const override { return 1; }
  PyroGraphics::ITexture* GetFrame(const char*, std::uint32_t, int* w, int* h, float* u0, float* v0, float* u1,
                                   float* v1) override {
    *w = *h = 16;
    *u0 = *v0 = 0;
    *u1 = *v1 = 1;
    return m_texture.get();
  }
  // Loading answers the loader itself and releasing does nothing, so the atlas keeps the texture
  // until it is destroyed. In `BM_ParticlesDrawn` it is declared before the library, so it
  // outlives it.
  IPyroBitmapsFile* Load(const char*, const char*) override { return this; }
  void Release(IPyroBitmapsFile*) override {}

 private:
  std::unique_ptr<PyroGraphics::ITexture> m_texture;
};

// 500 particles of size 16 at rest per emitter (250 births a second, life 2 s).
EffectFileContent dotEffect() {
  LayerRecord layer = makeLayerRecord("dots");
  layer.hasShape = true;
  layer.shapeId = 1;
  layer.curves[kLayerRate] = Curve::constant(250);
  layer.curves[kLayerLife] = Curve::constant(2);
  layer.curves[kLayerSize] = Curve::constant(16);
  Curve alpha;
  // Alpha rises from 0 to 0.8 and falls back to 0. The peak matches the sprites' 0xCC alpha (204 /
  // 255 = 0.8).
  alpha.keys = {{0, 0, {}}, {0.2f, 0.8f, {}}, {1, 0, {}}};
  layer.curves[kLayerAlpha] = alpha;
  ShapeRecord shape;
  shape.name = "dot";
  shape.id = 1;
  shape.flags = kShapeFromAtlas;
  shape.atlasName = "white";
  EmitterRecord emitter = makeEmitterRecord("dots");
  // 20 emitters side by side cover the frame as evenly as the sprites do.
  emitter.curves[kEmitterAreaWidth] = Curve::constant(200);
  // Five columns of 200 and four rows of 187 cover 1000 × 748. That is about the 1000 × 750 range
  // the sprite positions take.
  emitter.curves[kEmitterAreaHeight] = Curve::constant(187);
  emitter.layers.push_back(layer);
  EffectFileContent content;
  content.shapes.push_back(shape);
  content.emitters.push_back(emitter);
  return content;
}

// Global because the flush hook is a bare function pointer with no context to carry the library.
IPyroParticleLibrary* s_library = nullptr;
void flushParticles() {
  if (s_library) s_library->FlushBatch();
}

void BM_ParticlesDrawn(benchmark::State& state) {
  Screen screen;
  gfxRenderer* renderer = gfxRenderer::instance();
  CGraphicsDevice_D3D8 adapter(renderer, kBatchQuadCapacity);
  WhiteAtlas atlas(adapter);
  auto library = createLibrary(kPyroSdkVersion, kLibraryUntransformedVertices);
  library->Init(&adapter, &atlas);
  s_library = library.get();
  gfxRenderer::setParticleFlushHook(&flushParticles);
  // The effect is written out in the file format and read back through the library's own loader.
  CMemoryFileIO io(writeEffectFile(dotEffect()));
  auto file = library->LoadEffectFile(&io);
  file->CreateTextures();
  std::vector<std::unique_ptr<IPyroParticleEmitter>> emitters;
  for (int i = 0; i < kEmitters; ++i) emitters.push_back(file->CreateEmitter("dots"));
  float time = 0;
  // 120 steps of 1/60 s make 2 s of simulated time, one full particle life. By then births and
  // deaths balance, and the count is steady before timing starts.
  for (int step = 0; step < 120; ++step) {
    time += 1.0f / 60;
    for (int i = 0; i < kEmitters; ++i) {
      // Column `i % 5`, row `i / 5`. For example, i = 7 gives a centre at x = 100 + 400 = 500, y =
      // 94 + 187 = 281.
      emitters[static_cast<std::size_t>(i)]->AdvanceTo(time, 1.0f / 60, 100.0f + 200.0f * (i % 5), 94.0f + 187.0f * (i / 5),
                                                     0, true);
    }
  }
  // The counter reports the particles actually alive, not `kQuads`.
  int particles = 0;
  for (const auto& emitter : emitters) particles += emitter->GetParticleCount();
  // Emitters are not advanced inside the loop, so every timed frame draws the same particles and
  // only drawing is measured.
  for (auto _ : state) {
    renderer->beginFrame();
    for (const auto& emitter : emitters) emitter->DrawAll();
    renderer->endFrame();
    screen.graphics->m_device->present();
  }
  state.counters["quads"] = particles;
  // Emitters, then textures, then the library's device objects are released. This happens while
  // the adapter and renderer still exist; `screen` is destroyed last.
  emitters.clear();
  file->ReleaseTextures();
  library->ReleaseDeviceObjects();
  gfxRenderer::setParticleFlushHook(nullptr);
  s_library = nullptr;
}
BENCHMARK(BM_ParticlesDrawn)->Unit(benchmark::kMillisecond);

void BM_SpritesDrawn(benchmark::State& state) {
  Screen screen;
  gfxRenderer* renderer = gfxRenderer::instance();
  Platform::Gfx::cDeviceTexture* device = nullptr;
  // The texture is made straight on the graphics device and wrapped in an engine texture for the
  // quad.
  screen.graphics->m_device->createTexture(16, 16, 1, 0, Platform::Gfx::Format::A8R8G8B8,
                                           Platform::Gfx::Pool::Managed, &device);
  Engine::cTexture texture(device);
  gfxQuad quad;
  quad.texture = &texture;
  for (auto _ : state) {
    renderer->beginFrame();
    for (int i = 0; i < kQuads; ++i) {
      // The multipliers 37 and 53 spread quads over 1000 × 750, which keeps each 16-pixel quad
      // inside 1024 × 768. For example, i = 3 gives x = 111, y = 159.
      const Float x = static_cast<Float>((i * 37) % 1000), y = static_cast<Float>((i * 53) % 750);
      const Float corners[4][2] = {{x, y}, {x + 16, y}, {x, y + 16}, {x + 16, y + 16}};
      for (int k = 0; k < 4; ++k) {
        quad.vertices[k].x = corners[k][0];
        quad.vertices[k].y = corners[k][1];
        quad.vertices[k].colour = 0xCCFFFFFFu;
        // `k % 2` selects the right edge and `k / 2` the bottom edge. This matches the corner
        // order top-left, top-right, bottom-left, bottom-right.
        quad.vertices[k].u = k % 2 ? 1.0f : 0.0f;
        quad.vertices[k].v = k / 2 ? 1.0f : 0.0f;
      }
      renderer->addQuad(quad);
    }
    renderer->endFrame();
    screen.graphics->m_device->present();
  }
  state.counters["quads"] = kQuads;
}
BENCHMARK(BM_SpritesDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
