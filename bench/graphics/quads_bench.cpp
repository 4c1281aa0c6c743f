// N textured, blended 32x32 quads from one texture per frame through the
// device layer at 1024x768, one indexed draw per frame as the game's renderer
// batches them; frame time includes the clear and the present.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/helpers.h"
#include "platform/window.h"

namespace {

using namespace Platform::Gfx;

// A sprite vertex: position with z always 0, a packed 32-bit colour and texture coordinates.
struct Vertex {
  Float x, y, z;
  UInt color;
  Float u, v;
};

// Sets up the device and one texture outside the timed loop, builds all vertices and one draw's
// worth of indices, then times frames of clear, draws and present; window and device live for one
// argument's run.
void BM_BlendedQuads(benchmark::State& state) {
  const UInt count = static_cast<UInt>(state.range(0));
  Platform::cWindow window("bench", 1024, 768);
  cSystem* system = createSystem();
  PresentParameters pp;
  pp.backBufferWidth = 1024;
  pp.backBufferHeight = 768;
  pp.backBufferFormat = Format::X8R8G8B8;
  pp.windowed = true;
  pp.enableAutoDepthStencil = true;
  pp.autoDepthStencilFormat = Format::D24S8;
  cDevice* device = nullptr;
  // Without a device the run is skipped with an error.
  if (failed(system->createDevice(window.getSdlWindow(), pp, &device))) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<UInt> texels(32 * 32);
  // Alpha varies with the texel index as (i * 37) & 0xFF, so texel 7 has alpha 3; the colour bits
  // are the same for every texel.
  for (UInt i = 0; i < texels.size(); ++i) texels[i] = ((i * 37) & 0xFF) << 24 | 0x00FF8040u;
  cDeviceTexture* texture = nullptr;
  device->createTexture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture);
  LockedRect locked;
  texture->lockRect(0, &locked, nullptr, 0);
  std::memcpy(locked.bits, texels.data(), texels.size() * 4);
  texture->unlockRect(0);

  Matrix ortho;
  // Maps x 0..1024 left to right and y 0 at the top to 768 at the bottom, so vertices are in
  // screen pixels.
  matrixOrthoOffCenterLH(&ortho, 0, 1024, 768, 0, -8000, 8000);
  device->setTransform(TransformState::Projection, &ortho);
  device->setRenderState(RenderState::Lighting, 0);
  device->setRenderState(RenderState::CullMode, Cull::None);
  device->setRenderState(RenderState::ZEnable, 0);
  device->setRenderState(RenderState::AlphaBlendEnable, 1);
  device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  device->setTextureStageState(0, TextureStageState::MagFilter, TexFilter::Linear);
  device->setTextureStageState(0, TextureStageState::MinFilter, TexFilter::Linear);
  device->setTexture(0, texture);
  device->setVertexShader(Fvf::Sprite);

  std::vector<Vertex> vertices(count * 4);
  std::vector<UInt16> indices(count * 6);
  for (UInt q = 0; q < count; ++q) {
    // Positions wrap at 992 and 736, so each 32-pixel quad ends inside 1024x768; quad 20 sits at
    // (68, 468).
    const Float x = static_cast<Float>((q * 53) % 992), y = static_cast<Float>((q * 97) % 736);
    vertices[q * 4 + 0] = {x, y, 0, 0xFFFFFFFF, 0, 0};
    vertices[q * 4 + 1] = {x + 32, y, 0, 0xFFFFFFFF, 1, 0};
    vertices[q * 4 + 2] = {x, y + 32, 0, 0xFFFFFFFF, 0, 1};
    vertices[q * 4 + 3] = {x + 32, y + 32, 0, 0xFFFFFFFF, 1, 1};
  }
  // Quads beyond 16,383 continue in the next draw (16-bit indices).
  const UInt per_draw = 16383;
  // Indices only for one draw's quads, relative to that draw's first vertex.
  for (UInt q = 0; q < std::min(count, per_draw); ++q) {
    const UInt16 b = static_cast<UInt16>(q * 4);
    const UInt16 six[6] = {b, UInt16(b + 1), UInt16(b + 2), UInt16(b + 1), UInt16(b + 2), UInt16(b + 3)};
    std::copy(six, six + 6, &indices[q * 6]);
  }
  UInt draws = 0;
  for (auto _ : state) {
    device->resetDrawCallCount();
    device->clear(0, nullptr, ClearFlag::Target, 0xFF000000, 1.0f, 0);
    device->beginScene();
    // 20,000 quads take two draws, 16,383 then 3,617, each pointing at its own first vertex and
    // reusing the same indices.
    for (UInt first = 0; first < count; first += per_draw) {
      const UInt n = std::min(per_draw, count - first);
      device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, n * 4, n * 2, indices.data(), Format::Index16,
                                     &vertices[first * 4], sizeof(Vertex));
    }
    device->endScene();
    device->present();
    // Overwritten every frame, so the counter reports the last frame's draws.
    draws = device->getDrawCallCount();
  }
  state.counters["draw_calls"] = draws;
  // Unbinds the texture before releasing it, then the device, then the system.
  device->setTexture(0, nullptr);
  texture->release();
  device->release();
  system->release();
}

// 20,000 quads is the only argument needing two draws; real time is used because the GPU work is
// not CPU time of this thread.
BENCHMARK(BM_BlendedQuads)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
