// The game's drawing path against a bare batched OpenGL loop, in one program
// and one GL context at 1024 x 768: N textured, blended 32 x 32 sprites a
// frame from four textures in runs of 256 (so batches split as a screen's
// sprite sheets split them).
//
// - Renderer: gfxSprite::draw for every sprite between gfxRenderer's
//   beginFrame and endFrame (reserve 1024, as the shipped settings), then
//   the graphics service's present.
// - BareGL: one client vertex array of the same quads, one glDrawElements a
//   texture run, straight into the window's framebuffer, then the swap.
// Both finish the frame (glFinish) before the clock stops. The setup checks
// that both paths draw the same pixels (counter pixel_mismatch).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/private_folder.h"
#include "files/file_manager.h"
#include "graphics/cgraphics.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/platformdevice.h"
#include "xml/xml.h"

namespace {

constexpr Int kWidth = 1024;
constexpr Int kHeight = 768;
constexpr Int kSide = 32;
constexpr Int kTextures = 4;
constexpr Int kRun = 256;
constexpr Int kReserve = 1024;

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 32 x 32 picture in the engine's RAW form (A8R8G8B8), alpha varying.
std::string rawTexture(Int seed) {
  std::string bytes = "RAW";
  bytes += static_cast<char>(0);
  for (Int side : {kSide, kSide}) {
    bytes += static_cast<char>(side & 0xFF);
    bytes += static_cast<char>(side >> 8);
  }
  for (Int i = 0; i < kSide * kSide; ++i) {
    const UInt argb = static_cast<UInt>((i * 37 + seed * 61) & 0xFF) << 24 | (0x00FF8040u >> seed);
    for (Int b = 0; b < 4; ++b) bytes += static_cast<char>((argb >> (8 * b)) & 0xFF);
  }
  return bytes;
}

Vector2 spritePosition(Int q) {
  return Vector2(static_cast<Float>((q * 53) % (kWidth - kSide)), static_cast<Float>((q * 97) % (kHeight - kSide)));
}

// The engine services, the game's renderer and the sprites, made once and
// shared by both benchmarks so they run in one GL context.
class cScene {
 public:
  cScene() : m_root(BenchSupport::makePrivateFolder("renderer")) {
    setenv("XDG_DATA_HOME", (m_root / "home").c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    writeFile(m_root / "data/sys/constants.xml", R"(<constants><game app_directory="rbench"/></constants>)");
    writeFile(m_root / "data/sys/settings.xml", R"(<main><graphics width="1024" height="768" fullscreen="0"/></main>)");
    for (Int t = 0; t < kTextures; ++t)
      writeFile(m_root / ("data/bench/tex" + std::to_string(t) + ".raw"), rawTexture(t));
    const std::string root_text = m_root.string() + "/";
    m_files = std::make_unique<Engine::cFileManager>(WString(root_text.begin(), root_text.end()), "pack", nullptr);
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_window = std::make_unique<Platform::cWindow>("renderer bench", kWidth, kHeight);
    Engine::EngineDesc desc;
    desc.m_hwnd = m_window.get();
    m_graphics = std::make_unique<Engine::cGraphics>(desc);
    gfxRenderer::instance()->init(kReserve, m_graphics->getWidth(), m_graphics->getHeight());
    for (Int t = 0; t < kTextures; ++t) {
      const std::string text = "<s texture=\"bench/tex" + std::to_string(t) + ".raw\" rect=\"0 0 32 32\"/>";
      m_elements.push_back(std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size())));
      m_textures.push_back(m_resources->getTexture("bench/tex" + std::to_string(t) + ".raw"));
    }
  }

  ~cScene() {
    m_sprites.clear();
    gfxRenderer::destroyInstance();
    for (Engine::cTexture* t : m_textures) t->release();
    m_elements.clear();
    m_graphics.reset();
    m_window.reset();
    m_resources.reset();
    m_settings.reset();
    m_constants.reset();
    m_files.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

  // The first `count` sprites, made on demand.
  void prepare(Int count) {
    while (static_cast<Int>(m_sprites.size()) < count) {
      const Int q = static_cast<Int>(m_sprites.size());
      auto sprite = std::make_unique<gfxSprite>(m_elements[static_cast<std::size_t>((q / kRun) % kTextures)].get());
      sprite->setPosition(spritePosition(q));
      m_sprites.push_back(std::move(sprite));
    }
  }

  void drawRenderer(Int count) {
    gfxRenderer* renderer = gfxRenderer::instance();
    renderer->beginFrame();
    for (Int q = 0; q < count; ++q) m_sprites[static_cast<std::size_t>(q)]->draw();
    renderer->endFrame();
  }

  Engine::cGraphics& graphics() { return *m_graphics; }
  SDL_Window* window() { return m_window->getSdlWindow(); }
  Platform::Gfx::cDeviceTexture* deviceTexture(Int t) const {
    return m_textures[static_cast<std::size_t>(t)]->getTexture();
  }
  GLuint glTexture(Int t) const { return deviceTexture(t)->glName(); }

 private:
  std::filesystem::path m_root;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cSettings> m_settings;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<Platform::cWindow> m_window;
  std::unique_ptr<Engine::cGraphics> m_graphics;
  std::vector<std::unique_ptr<Engine::cXML>> m_elements;
  std::vector<Engine::cTexture*> m_textures;
  std::vector<std::unique_ptr<gfxSprite>> m_sprites;
};

cScene& scene() {
  static cScene s;
  return s;
}

// The bare loop's quads: one interleaved array, indices for all of them.
struct BareVertex {
  Float x, y, u, v;
  UInt colour;  // RGBA bytes
};

class cBareLoop {
 public:
  explicit cBareLoop(Int count) : m_count(count) {
    for (Int q = 0; q < count; ++q) {
      const Vector2 p = spritePosition(q);
      const Float x0 = p.x, y0 = p.y, x1 = p.x + kSide, y1 = p.y + kSide;
      const BareVertex corners[4] = {{x0, y0, 0, 0, 0xFFFFFFFFu}, {x1, y0, 1, 0, 0xFFFFFFFFu},
                                     {x0, y1, 0, 1, 0xFFFFFFFFu}, {x1, y1, 1, 1, 0xFFFFFFFFu}};
      m_vertices.insert(m_vertices.end(), corners, corners + 4);
      const UInt b = static_cast<UInt>(4 * q);
      for (UInt i : {b, b + 1, b + 2, b + 1, b + 2, b + 3}) m_indices.push_back(i);
    }
  }

  // Sets the fixed-function state, keeping the device's to put back.
  void begin() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, kWidth, kHeight);
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
      glActiveTexture(unit);
      glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (Int t = 0; t < kTextures; ++t) {
      glBindTexture(GL_TEXTURE_2D, scene().glTexture(t));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(BareVertex), &m_vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BareVertex), &m_vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BareVertex), &m_vertices[0].colour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (Int first = 0; first < m_count; first += kRun) {
      glBindTexture(GL_TEXTURE_2D, scene().glTexture((first / kRun) % kTextures));
      const Int n = std::min(kRun, m_count - first);
      glDrawElements(GL_TRIANGLES, 6 * n, GL_UNSIGNED_INT, &m_indices[static_cast<std::size_t>(6 * first)]);
    }
  }

  void end() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
  }

 private:
  Int m_count;
  std::vector<BareVertex> m_vertices;
  std::vector<UInt> m_indices;
};

// The device alone: the same quads in the sprite vertex format, one
// indexed draw from memory a texture run, then the present.
class cDeviceLoop {
 public:
  explicit cDeviceLoop(Int count) : m_count(count) {
    for (Int q = 0; q < count; ++q) {
      const Vector2 p = spritePosition(q);
      const Float x0 = p.x - 0.5f, y0 = p.y - 0.5f, x1 = x0 + kSide, y1 = y0 + kSide;
      const gfxVertex corners[4] = {{x0, y0, 0, 0xFFFFFFFFu, 0, 0}, {x1, y0, 0, 0xFFFFFFFFu, 1, 0},
                                    {x0, y1, 0, 0xFFFFFFFFu, 0, 1}, {x1, y1, 0, 0xFFFFFFFFu, 1, 1}};
      m_vertices.insert(m_vertices.end(), corners, corners + 4);
    }
    for (Int q = 0; q < kRun; ++q) {
      const UInt16 b = static_cast<UInt16>(4 * q);
      for (UInt16 i : {b, UInt16(b + 1), UInt16(b + 2), UInt16(b + 1), UInt16(b + 2), UInt16(b + 3)})
        m_indices.push_back(i);
    }
  }

  void draw() {
    using namespace Platform::Gfx;
    cDevice* device = scene().graphics().getDevice();
    device->clear(0, nullptr, ClearFlag::Target, 0xFF000000u, 1.0f, 0);
    device->beginScene();
    for (Int first = 0; first < m_count; first += kRun) {
      device->setTexture(0, scene().deviceTexture((first / kRun) % kTextures));
      const UInt n = static_cast<UInt>(std::min(kRun, m_count - first));
      device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4 * n, 2 * n, m_indices.data(), Format::Index16,
                                     &m_vertices[static_cast<std::size_t>(4 * first)], sizeof(gfxVertex));
    }
    device->setTexture(0, nullptr);
    device->endScene();
    scene().graphics().present();
  }

 private:
  Int m_count;
  std::vector<gfxVertex> m_vertices;
  std::vector<UInt16> m_indices;
};

// Pixels in which the two paths' frames differ by more than one step.
Int countMismatches(Int count) {
  cScene& s = scene();
  s.drawRenderer(count);
  std::vector<UInt> ours;
  UInt w = 0, h = 0;
  s.graphics().getDevice()->readBackBuffer(ours, w, h);
  cBareLoop bare(count);
  bare.begin();
  bare.draw();
  std::vector<UInt> theirs(static_cast<std::size_t>(kWidth) * kHeight);
  glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, theirs.data());
  bare.end();
  Int mismatches = 0;
  for (Int y = 0; y < kHeight; ++y)
    for (Int x = 0; x < kWidth; ++x) {
      const UInt a = ours[static_cast<std::size_t>(y) * w + x];
      const UInt b = theirs[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x];
      for (Int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<Int>((a >> shift) & 0xFF) - static_cast<Int>((b >> shift) & 0xFF)) > 1) {
          ++mismatches;
          break;
        }
    }
  return mismatches;
}

using Clock = std::chrono::steady_clock;

Double secondsSince(Clock::time_point start) { return std::chrono::duration<Double>(Clock::now() - start).count(); }

// One frame of each path per iteration, timed apart, so a busy machine
// slows all alike. ratio: the game's frame rate over the bare loop's;
// device_ratio: the game's over the device's alone.
void BM_RendererAgainstBareGL(benchmark::State& state) {
  const Int count = static_cast<Int>(state.range(0));
  cScene& s = scene();
  s.prepare(count);
  state.counters["pixel_mismatch"] = countMismatches(count);
  cBareLoop bare(count);
  cDeviceLoop device(count);
  Double game = 0.0, direct = 0.0, theirs = 0.0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    s.drawRenderer(count);
    s.graphics().present();
    glFinish();
    game += secondsSince(start);
    start = Clock::now();
    device.draw();
    glFinish();
    direct += secondsSince(start);
    bare.begin();
    start = Clock::now();
    bare.draw();
    SDL_GL_SwapWindow(s.window());
    glFinish();
    theirs += secondsSince(start);
    bare.end();
  }
  const Double frames = static_cast<Double>(state.iterations());
  state.counters["game_ms"] = 1000.0 * game / frames;
  state.counters["device_ms"] = 1000.0 * direct / frames;
  state.counters["bare_ms"] = 1000.0 * theirs / frames;
  state.counters["ratio"] = theirs / game;
  state.counters["device_ratio"] = direct / game;
  state.counters["draw_calls"] = gfxRenderer::instance()->getDrawCalls();
}

// The game's side alone: sprites placed and batched, no device behind the
// renderer (what a frame costs before GL sees it).
void BM_SpriteSubmission(benchmark::State& state) {
  const Int count = static_cast<Int>(state.range(0));
  cScene& s = scene();
  s.prepare(count);
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->setDevice(nullptr);
  for (auto _ : state) s.drawRenderer(count);
  state.counters["ns_per_sprite"] = benchmark::Counter(static_cast<Double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  renderer->setDevice(std::make_unique<cPlatformDevice>(s.graphics().getDevice()));
}

BENCHMARK(BM_RendererAgainstBareGL)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteSubmission)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
