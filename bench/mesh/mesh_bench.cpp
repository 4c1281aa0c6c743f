// The engine's own drawing: N quads per frame through the batcher (runs of
// 16 quads share a texture) including the flush and overlay, the upload of a
// 4-megapixel picture into its texture, and the pose of a skeleton of B
// bones in one chain evaluated at a new time per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/cgraphics.h"
#include "platform/window.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"

namespace {

// Makes an 8 × 8 texture with all 64 pixels set to argb and wraps it in a new cTexture, which the
// caller owns.
Engine::cTexture* solidTexture(Platform::Gfx::cDevice* device, UInt argb) {
  Platform::Gfx::cDeviceTexture* texture = nullptr;
  device->createTexture(8, 8, 1, 0, Platform::Gfx::Format::A8R8G8B8, Platform::Gfx::Pool::Managed, &texture);
  Platform::Gfx::LockedRect locked;
  texture->lockRect(0, &locked, nullptr, 0);
  for (UInt i = 0; i < 64; ++i) static_cast<UInt*>(locked.bits)[i] = argb;
  texture->unlockRect(0);
  return new Engine::cTexture(texture);
}

void BM_QuadBatcher(benchmark::State& state) {
  const UInt count = static_cast<UInt>(state.range(0));
  Platform::cWindow window("bench", 64, 64);
  Engine::EngineDesc desc;
  desc.m_hwnd = &window;
  auto graphics = std::make_unique<Engine::cGraphics>(desc);
  // Called with the quad count before the loop, so whatever it sets up stays out of the timing.
  graphics->reserveSprites(count);
  // One half-transparent and one opaque colour give two distinct textures to alternate between.
  std::unique_ptr<Engine::cTexture> textures[2] = {std::unique_ptr<Engine::cTexture>(solidTexture(graphics->m_device, 0x80FF8040u)),
                                                   std::unique_ptr<Engine::cTexture>(solidTexture(graphics->m_device, 0xFF4080FFu))};
  Engine::QuadDesc quad;
  for (auto _ : state) {
    graphics->beginFrame();
    for (UInt i = 0; i < count; ++i) {
      // Multiplying by 37 and 53 scatters the quads. For example, i = 20 lands at (740, 500), and
      // a 32-pixel square follows from each corner below.
      const Float x = static_cast<Float>((i * 37) % 760), y = static_cast<Float>((i * 53) % 560);
      const Float xy[4][2] = {{x, y}, {x + 32, y}, {x, y + 32}, {x + 32, y + 32}};
      for (Int c = 0; c < 4; ++c) quad.corners[c] = {xy[c][0], xy[c][1], 0xFFFFFFFFu};
      // The texture switches every 16 quads: 0–15 use the first, 16–31 the second. So 256 quads
      // make 16 runs.
      graphics->drawQuad(&quad, textures[(i / 16) % 2].get(), 0);
    }
    // Ending the frame and presenting it are inside the timed loop, so each frame's flush counts.
    graphics->endFrame();
    graphics->present();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // The textures are released here while graphics is still alive.
  for (auto& t : textures) t.reset();
}
BENCHMARK(BM_QuadBatcher)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A 2048 x 2048 A8R8G8B8 texture locked whole and unlocked, which uploads
// it as a loaded picture goes in: stored as the device chooses (0), and as
// on a context that cannot swizzle a texture's channels (1).
void BM_TextureUpload(benchmark::State& state) {
  // 2048 × 2048 is 4,194,304 pixels, or 16,777,216 bytes per upload.
  constexpr UInt kSide = 2048;
  Platform::cWindow window("bench", 64, 64);
  Engine::EngineDesc desc;
  desc.m_hwnd = &window;
  auto graphics = std::make_unique<Engine::cGraphics>(desc);
  // Argument 1 runs with swizzling disabled on the device.
  if (state.range(0) == 1) graphics->m_device->disableTextureSwizzle();
  Platform::Gfx::cDeviceTexture* texture = nullptr;
  if (Platform::Gfx::failed(graphics->m_device->createTexture(kSide, kSide, 1, 0, Platform::Gfx::Format::A8R8G8B8,
                                                              Platform::Gfx::Pool::Managed, &texture))) {
    state.SkipWithError("no texture");
    return;
  }
  Platform::Gfx::LockedRect locked;
  texture->lockRect(0, &locked, nullptr, 0);
  // Each pixel gets its alpha's top bit set and the rest from its index multiplied and shifted, so
  // neighbouring pixels differ.
  for (UInt i = 0; i < kSide * kSide; ++i) static_cast<UInt*>(locked.bits)[i] = 0x80000000u | (i * 2654435761u >> 8);
  texture->unlockRect(0);
  // Only the lock and unlock are timed; the fill above happens once, outside.
  for (auto _ : state) {
    texture->lockRect(0, &locked, nullptr, 0);
    texture->unlockRect(0);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
  texture->release();
}
BENCHMARK(BM_TextureUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Writes, in host byte order, the magic, the bone count and a float 2.0. Then for each bone it
// writes a 3, its parent index, three keys (each matrix's elements followed by a time) and the
// magic again.
std::string chainAnimation(UInt bones) {
  std::string b;
  auto u32 = [&b](UInt v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto f32 = [&b](Float v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  u32(Engine::kMeshMagic);
  u32(bones);
  f32(2.0f);
  for (UInt i = 0; i < bones; ++i) {
    u32(3);
    // Bone 0 gets 0xFFFFFFFF, the cast of -1. Every other bone gets the bone before it, so all
    // bones form one chain.
    u32(static_cast<UInt>(static_cast<Int>(i) - 1));
    for (Int k = 0; k < 3; ++k) {
      Matrix4 m;
      m.makeRotation(Vector3(0, 0, 1), 0.1f * k);
      m.setTranslation(Vector3(1.0f, 0.5f * k, 0.0f));
      for (const Float e : m.m) f32(e);
      // The three keys sit at times 0, 0.5 and 1.0.
      f32(0.5f * k);
    }
    u32(Engine::kMeshMagic);
  }
  return b;
}

void BM_AnimationPose(benchmark::State& state) {
  const UInt bones = static_cast<UInt>(state.range(0));
  const std::string bytes = chainAnimation(bones);
  Engine::cAnimation animation("bench.anim", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // The bind matrices are default-constructed, one per bone.
  const std::vector<Matrix4> bind(bones);
  Float t = 0.0f;
  for (auto _ : state) {
    // t grows by 0.013 per iteration, so every pose is taken at a new time. It passes the last
    // key's time, 1.0, after 77 iterations.
    t += 0.013f;
    animation.setTime(t, &bind);
    benchmark::DoNotOptimize(animation.getCurrentFrame().data());
  }
  // Items count bones, so the rate reads as bones posed per second.
  state.SetItemsProcessed(state.iterations() * bones);
}
BENCHMARK(BM_AnimationPose)->Arg(16)->Arg(256);

}  // namespace

// Supplies main for this program.
BENCHMARK_MAIN();
