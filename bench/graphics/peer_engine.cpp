// The engine's two ways to draw sprites. The device peer is what the game's
// renderer does: indexed triangle lists from memory (0, 1, 2, 1, 2, 3 per
// quad), corners shifted by half a pixel for Direct3D's pixel centres. The
// batcher peer is the graphics service's own drawing: drawQuad per quad,
// endFrame and present.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "graphics/cgraphics.h"
#include "platform/gfx/device.h"
#include "platform/gfx/helpers.h"
#include "platform/window.h"
#include "resource/texture.h"
#include "scene.h"
#include "settings/settings.h"

namespace Bench {

namespace {

using namespace Platform::Gfx;

struct Vertex {
  Float x, y, z;
  UInt color;
  Float u, v;
};

// Creates a kQuadSize-square A8R8G8B8 texture in the managed pool and fills it from texels(which);
// returns nullptr when the device cannot create it.
cDeviceTexture* makeTexture(cDevice* device, int which) {
  cDeviceTexture* texture = nullptr;
  if (failed(device->createTexture(kQuadSize, kQuadSize, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture)))
    return nullptr;
  const std::vector<std::uint32_t> pixels = texels(which);
  LockedRect locked;
  texture->lockRect(0, &locked, nullptr, 0);
  // Copies row by row because the locked surface's pitch can be wider than kQuadSize * 4 bytes;
  // row y starts y * pitch bytes into locked.bits.
  for (int y = 0; y < kQuadSize; ++y)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, &pixels[static_cast<std::size_t>(y) * kQuadSize],
                kQuadSize * 4);
  texture->unlockRect(0);
  return texture;
}

// Drives cDevice directly: the constructor sets all fixed state once, draw issues one frame's
// indexed draws, and frame or frameReadBack finish and present it. m_device stays null if setup
// fails, which ready() reports; the other methods assume it is set.
class cEngineDevicePeer : public iPeer {
 public:
  cEngineDevicePeer() : m_window("engine device", kScreenWidth, kScreenHeight) {
    SDL_ShowWindow(m_window.getSdlWindow());
    m_system = createSystem();
    PresentParameters pp;
    pp.backBufferWidth = kScreenWidth;
    pp.backBufferHeight = kScreenHeight;
    pp.backBufferFormat = Format::X8R8G8B8;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = Format::D24S8;
    // Any failure here returns with m_device null, before textures and state are made, so ready()
    // is false and the benchmark skips this peer.
    if (!m_system || failed(m_system->createDevice(m_window.getSdlWindow(), pp, &m_device))) return;
    for (int t = 0; t < 2; ++t) m_textures[t] = makeTexture(m_device, t);
    Matrix ortho;
    // Maps x from 0 to kScreenWidth left to right and y from 0 at the top to kScreenHeight at the
    // bottom, so vertices are given in screen pixels.
    matrixOrthoOffCenterLH(&ortho, 0, kScreenWidth, kScreenHeight, 0, -8000, 8000);
    m_device->setTransform(TransformState::Projection, &ortho);
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, Cull::None);
    // No depth test: quads overlap purely in draw order through blending.
    m_device->setRenderState(RenderState::ZEnable, 0);
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Stage 0 multiplies vertex colour by texel for colour and alpha alike; with white vertices
    // the texel passes through unchanged.
    for (UInt type : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
      m_device->setTextureStageState(0, type, TextureOp::Modulate);
    for (UInt type : {TextureStageState::ColorArg1, TextureStageState::AlphaArg1})
      m_device->setTextureStageState(0, type, TextureArg::Diffuse);
    for (UInt type : {TextureStageState::ColorArg2, TextureStageState::AlphaArg2})
      m_device->setTextureStageState(0, type, TextureArg::Texture);
    m_device->setTextureStageState(0, TextureStageState::MagFilter, TexFilter::Linear);
    m_device->setTextureStageState(0, TextureStageState::MinFilter, TexFilter::Linear);
    // Clamping keeps linear filtering at a quad's edge from pulling in texels from the opposite
    // edge.
    m_device->setTextureStageState(0, TextureStageState::AddressU, TexAddress::Clamp);
    m_device->setTextureStageState(0, TextureStageState::AddressV, TexAddress::Clamp);
    m_device->setVertexShader(Fvf::Sprite);
  }

  // Unbinds stage 0 before releasing the textures, then releases the device before the system that
  // created it; when device creation failed only the system is released.
  ~cEngineDevicePeer() override {
    if (m_device) {
      m_device->setTexture(0, nullptr);
      for (cDeviceTexture* t : m_textures)
        if (t) t->release();
      m_device->release();
    }
    if (m_system) m_system->release();
  }

  bool ready() const override { return m_device != nullptr; }

  void frame(const Scene& scene) override {
    draw(scene);
    // The one-pixel read waits for the frame to be drawn, so the timed frame includes the drawing,
    // not only its submission.
    finishGlFrame();
    m_device->present();
  }

  std::vector<std::uint32_t> frameReadBack(const Scene& scene) override {
    draw(scene);
    std::vector<UInt> argb;
    UInt w = 0, h = 0;
    // Read before present so the frame just drawn is captured; alpha is masked off so only RGB is
    // compared, as readGlBackBuffer does.
    m_device->readBackBuffer(argb, w, h);
    for (UInt& p : argb) p &= 0xFFFFFFu;
    m_device->present();
    return std::vector<std::uint32_t>(argb.begin(), argb.end());
  }

  UInt quadPathCount() const { return m_device->getQuadPathCount(); }

 private:
  void draw(const Scene& scene) {
    // Vertices are rebuilt only when the quad count changes, so steady frames reuse them;
    // positions and texture coordinates do not depend on switching.
    if (m_vertices.size() != static_cast<std::size_t>(scene.quads) * 4) build(scene.quads);
    // Resets the count so it covers this frame's draws only.
    m_device->resetDrawCallCount();
    // Clears colour alone to opaque black; depth is neither tested nor cleared.
    m_device->clear(0, nullptr, ClearFlag::Target, 0xFF000000, 1.0f, 0);
    m_device->beginScene();
    // Each quad becomes its own draw of 4 vertices and 2 triangles, textures alternating by q % 2;
    // the vertex pointer moves to the quad, so the first six indices serve every quad.
    if (scene.switching) {
      for (int q = 0; q < scene.quads; ++q) {
        m_device->setTexture(0, m_textures[q % 2]);
        m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, m_indices.data(), Format::Index16,
                                         &m_vertices[static_cast<std::size_t>(q) * 4], sizeof(Vertex));
      }
    } else {
      m_device->setTexture(0, m_textures[0]);
      // 16-bit indices reach 16,383 quads a draw.
      const int per_draw = 16383;
      // Batches of up to 16,383 quads, each draw's vertex pointer at its own first quad so indices
      // stay relative: 16,383 quads take one draw, 20,000 would take two, 16,383 then 3,617.
      for (int first = 0; first < scene.quads; first += per_draw) {
        const UInt n = static_cast<UInt>(std::min(per_draw, scene.quads - first));
        m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, n * 4, n * 2, m_indices.data(),
                                         Format::Index16, &m_vertices[static_cast<std::size_t>(first) * 4],
                                         sizeof(Vertex));
      }
    }
    m_device->endScene();
  }

  void build(int quads) {
    m_vertices.resize(static_cast<std::size_t>(quads) * 4);
    // Indices cover at most one draw's quads, since every draw indexes from its own vertex
    // pointer: 1,000 quads take 6,000 indices, anything above 16,383 takes 98,298.
    m_indices.resize(static_cast<std::size_t>(std::min(quads, 16383)) * 6);
    for (int q = 0; q < quads; ++q) {
      // Corners move half a pixel up and left: quad 20 sits at left 68, top 468, so its corners
      // run from (67.5, 467.5) to (99.5, 499.5).
      const Float l = quadLeft(q) - 0.5f, t = quadTop(q) - 0.5f, r = l + kQuadSize, b = t + kQuadSize;
      Vertex* v = &m_vertices[static_cast<std::size_t>(q) * 4];
      v[0] = {l, t, 0, 0xFFFFFFFFu, 0, 0};
      v[1] = {r, t, 0, 0xFFFFFFFFu, 1, 0};
      v[2] = {l, b, 0, 0xFFFFFFFFu, 0, 1};
      v[3] = {r, b, 0, 0xFFFFFFFFu, 1, 1};
    }
    // Quad q's triangles are (k, k+1, k+2) and (k+1, k+2, k+3) with k = 4q; the last quad, 16,382,
    // starts at k = 65,528, still within 16 bits.
    for (std::size_t q = 0; q * 6 < m_indices.size(); ++q) {
      const UInt16 k = static_cast<UInt16>(q * 4);
      const UInt16 six[6] = {k, UInt16(k + 1), UInt16(k + 2), UInt16(k + 1), UInt16(k + 2), UInt16(k + 3)};
      std::copy(six, six + 6, &m_indices[q * 6]);
    }
  }

  Platform::cWindow m_window;
  cSystem* m_system = nullptr;
  cDevice* m_device = nullptr;
  cDeviceTexture* m_textures[2] = {nullptr, nullptr};
  std::vector<Vertex> m_vertices;
  std::vector<UInt16> m_indices;
};

// Only what the graphics service reads: the screen size.
class cScreenSettings : public Engine::iSettings {
 public:
  // Answers only graphics/width and graphics/height with the screen size; any other key or getter
  // reports not found, and every setter drops its value.
  Bool getInt(const String& group, const String& key, Int& out) override {
    if (group != "graphics") return false;
    if (key == "width") out = kScreenWidth;
    else if (key == "height") out = kScreenHeight;
    else return false;
    return true;
  }
  Bool getBool(const String&, const String&, Bool&) override { return false; }
  Bool getUInt(const String&, const String&, UInt&) override { return false; }
  Bool getColor(const String&, const String&, DXColor&) override { return false; }
  Bool getWString(const String&, const String&, WString&) override { return false; }
  Bool getString(const String&, const String&, String&) override { return false; }
  Bool getVector3(const String&, const String&, Vector3&) override { return false; }
  Bool getFloat(const String&, const String&, Float&) override { return false; }
  Bool getULong(const String&, const String&, ULong&) override { return false; }
  Bool getLong(const String&, const String&, Long&) override { return false; }
  void setColor(const String&, const String&, const DXColor&) override {}
  void setWString(const String&, const String&, const WString&) override {}
  void setString(const String&, const String&, const String&) override {}
  void setVector3(const String&, const String&, const Vector3&) override {}
  void setFloat(const String&, const String&, Float) override {}
  void setULong(const String&, const String&, ULong) override {}
  void setLong(const String&, const String&, Long) override {}
  void setUInt(const String&, const String&, UInt) override {}
  void setInt(const String&, const String&, Int) override {}
  void setBool(const String&, const String&, Bool) override {}
};

class cEngineBatcherPeer : public iPeer {
 public:
  // Owns a cGraphics and two textures; every frame goes through beginFrame, drawQuad per quad and
  // endFrame, so this measures the service's own batching.
  cEngineBatcherPeer() : m_window("engine batcher", kScreenWidth, kScreenHeight) {
    Engine::EngineDesc desc;
    // The description is given the window object's address.
    desc.m_hwnd = &m_window;
    try {
      m_graphics = std::make_unique<Engine::cGraphics>(desc);
    } catch (const char*) {
      return;
    }
    m_graphics->reserveSprites(Engine::cGraphics::kMaxReservedSprites);
    // Both textures are made on the device of m_graphics and each is wrapped in a cTexture.
    for (int t = 0; t < 2; ++t) m_textures[t] = std::make_unique<Engine::cTexture>(makeTexture(m_graphics->m_device, t));
  }

  // Releases the textures first, then the graphics service.
  ~cEngineBatcherPeer() override {
    for (auto& t : m_textures) t.reset();
    m_graphics.reset();
  }

  bool ready() const override { return m_graphics != nullptr; }

  void frame(const Scene& scene) override {
    draw(scene);
    finishGlFrame();
    m_graphics->present();
  }

  std::vector<std::uint32_t> frameReadBack(const Scene& scene) override {
    draw(scene);
    std::vector<UInt> argb;
    UInt w = 0, h = 0;
    // Read before present; alpha masked as in the device peer so only RGB is compared.
    m_graphics->m_device->readBackBuffer(argb, w, h);
    for (UInt& p : argb) p &= 0xFFFFFFu;
    m_graphics->present();
    return std::vector<std::uint32_t>(argb.begin(), argb.end());
  }

 private:
  void draw(const Scene& scene) {
    m_graphics->beginFrame();
    // One QuadDesc serves every quad; all four corners are overwritten each time.
    Engine::QuadDesc quad;
    for (int q = 0; q < scene.quads; ++q) {
      const Float l = static_cast<Float>(quadLeft(q)), t = static_cast<Float>(quadTop(q));
      // Corners are whole pixels, not shifted, in the device peer's order: top-left, top-right,
      // bottom-left, bottom-right.
      const Float xy[4][2] = {{l, t}, {l + kQuadSize, t}, {l, t + kQuadSize}, {l + kQuadSize, t + kQuadSize}};
      for (int i = 0; i < 4; ++i) quad.corners[i] = {xy[i][0], xy[i][1], 0xFFFFFFFFu};
      // Without switching every quad uses texture 0; with it the textures alternate by q % 2.
      m_graphics->drawQuad(&quad, m_textures[scene.switching ? q % 2 : 0].get(), Engine::QuadFlag::Linear);
    }
    m_graphics->endFrame();
  }

  Platform::cWindow m_window;
  cScreenSettings m_settings;
  std::unique_ptr<Engine::cGraphics> m_graphics;
  std::unique_ptr<Engine::cTexture> m_textures[2];
};

}  // namespace

std::unique_ptr<iPeer> makeEngineDevicePeer() { return std::make_unique<cEngineDevicePeer>(); }
std::unique_ptr<iPeer> makeEngineBatcherPeer() { return std::make_unique<cEngineBatcherPeer>(); }

}  // namespace Bench
