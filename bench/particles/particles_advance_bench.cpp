// The particle kit's simulation: 10,000 live particles across 20 emitters
// advanced one 1/60 s step (the goal is at most 1 ms on one core), against a
// bare loop that moves 10,000 points by Euler steps, the least such a step
// can cost; the same for a battle's shape, many small emitters of a few
// particles each, against a bare loop over as many small blocks of points;
// and the kit filling its vertex batch with the same particles on a device
// that draws nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/particles/pyro.h"

namespace {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

constexpr int kEmitters = 20;
constexpr float kStep = 1.0f / 60.0f;

class NullBuffer : public IVertexBuffer2 {
 public:
  int SetData(const void*, std::uint32_t, std::uint32_t) override { return 0; }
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
  int CreateTexture(std::unique_ptr<ITexture>&, CBitmap*, std::uint32_t) override { return -1; }
  int CreateBitmap(std::unique_ptr<CBitmap>&, void*, int, int, int) override { return -1; }
  int SetTransform(const float[3][4]) override { return 0; }
  int SetTexture(int, ITexture*) override { return 0; }
  int RenderQuads2(IVertexBuffer2*, std::uint32_t, std::uint32_t) override { return 0; }
  int GetColorOrder() override { return kColorOrderArgb; }
};

Curve keys(std::initializer_list<std::pair<float, float>> pairs) {
  Curve curve;
  for (const auto& [time, value] : pairs) curve.keys.push_back(CurveKey{time, value, {}});
  return curve;
}

// A smoke-like layer: 250 births a second living 2 s, so 500 live particles,
// with curves over life for size, speed, colour and alpha.
EffectFileContent benchEffect() {
  LayerRecord layer = makeLayerRecord("smoke");
  layer.curves[kLayerRate] = Curve::constant(250);
  layer.curves[kLayerLife] = Curve::constant(2);
  layer.curves[kLayerSize] = Curve::constant(16);
  layer.curves[kLayerSizeOverLife] = keys({{0, 0.6f}, {1, 2.0f}});
  layer.curves[kLayerSpeed] = Curve::constant(60);
  layer.curves[kLayerSpeedRandom] = Curve::constant(20);
  layer.curves[kLayerSpeedOverLife] = keys({{0, 1}, {1, 0.3f}});
  layer.curves[kLayerCone] = Curve::constant(1.0f);
  layer.curves[kLayerGravity] = Curve::constant(-20);
  layer.curves[kLayerSpin] = Curve::constant(1);
  layer.curves[kLayerGreen] = keys({{0, 1}, {1, 0.4f}});
  layer.curves[kLayerAlpha] = keys({{0, 0}, {0.2f, 0.6f}, {1, 0}});
  EffectFileContent content;
  EmitterRecord emitter = makeEmitterRecord("smoke");
  emitter.curves[kEmitterAngle] = Curve::constant(-1.5708f);
  emitter.layers.push_back(layer);
  content.emitters.push_back(emitter);
  return content;
}

// A hit's sparks: 6 births a second living 1 s, so about 6 live particles,
// all of its curves constant.
EffectFileContent sparkEffect() {
  LayerRecord layer = makeLayerRecord("spark");
  layer.curves[kLayerRate] = Curve::constant(6);
  layer.curves[kLayerLife] = Curve::constant(1);
  layer.curves[kLayerSize] = Curve::constant(6);
  layer.curves[kLayerSpeed] = Curve::constant(40);
  layer.curves[kLayerCone] = Curve::constant(6.0f);
  layer.curves[kLayerGravity] = Curve::constant(30);
  layer.curves[kLayerSpin] = Curve::constant(2);
  EffectFileContent content;
  EmitterRecord emitter = makeEmitterRecord("spark");
  emitter.layers.push_back(layer);
  content.emitters.push_back(emitter);
  return content;
}

// A unit's hit: 6 sparks born at the start of each 0.4 s run, slowing over
// their 0.3 s life (a speed over life of two keys, as most of the data set's
// hits and debris have), gravity constant.
EffectFileContent hitEffect() {
  LayerRecord layer = makeLayerRecord("hit");
  layer.values[kLayerBurst] = 6;
  layer.curves[kLayerLife] = Curve::constant(0.3f);
  layer.curves[kLayerSize] = Curve::constant(10);
  layer.curves[kLayerSpeed] = Curve::constant(150);
  layer.curves[kLayerSpeedRandom] = Curve::constant(50);
  layer.curves[kLayerSpeedOverLife] = keys({{0, 1}, {1, 0.3f}});
  layer.curves[kLayerCone] = Curve::constant(6.2832f);
  layer.curves[kLayerGravity] = Curve::constant(200);
  EffectFileContent content;
  EmitterRecord emitter = makeEmitterRecord("hit");
  emitter.values[kEmitterRunTime] = floatToRaw(0.05f);
  emitter.layers.push_back(layer);
  content.emitters.push_back(emitter);
  return content;
}

struct Scene {
  NullDevice device;
  std::unique_ptr<IPyroParticleLibrary> library;
  std::unique_ptr<IPyroFile> file;
  std::vector<std::unique_ptr<IPyroParticleEmitter>> emitters;
  float time = 0;

  explicit Scene(const EffectFileContent& effect = benchEffect(), int count = kEmitters) {
    library = createLibrary(kPyroSdkVersion, kLibraryUntransformedVertices);
    library->Init(&device, nullptr);
    CMemoryFileIO io(writeEffectFile(effect));
    file = library->LoadEffectFile(&io);
    for (int i = 0; i < count; ++i) emitters.push_back(file->CreateEmitter(effect.emitters[0].name.c_str()));
    // Two seconds, so that births and deaths balance.
    for (int i = 0; i < 120; ++i) step();
  }

  void step() {
    time += kStep;
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      emitters[i]->AdvanceTo(time, kStep, 50.0f * static_cast<float>(i % 20), 400, 0, true);
    }
  }

  int particles() const {
    int count = 0;
    for (const auto& emitter : emitters) count += emitter->GetParticleCount();
    return count;
  }
};

void BM_ParticleAdvance(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.step();
  state.counters["particles"] = scene.particles();
}
BENCHMARK(BM_ParticleAdvance)->Unit(benchmark::kMicrosecond);

void BM_PointStepBaseline(benchmark::State& state) {
  struct Point {
    float x, y, vx, vy, age;
  };
  std::vector<Point> points(10000);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {0, 0, static_cast<float>(i % 7), -60, 0};
  for (auto _ : state) {
    for (Point& p : points) {
      p.age += kStep;
      p.vy += -20 * kStep;
      p.x += p.vx * kStep;
      p.y += p.vy * kStep;
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["particles"] = static_cast<double>(points.size());
}
BENCHMARK(BM_PointStepBaseline)->Unit(benchmark::kMicrosecond);

// The battle's shape: as many emitters as a busy fight has, a few particles
// each, where the work around each emitter weighs more than its particles.
constexpr int kSmallEmitters = 720;

void BM_SmallEmittersAdvance(benchmark::State& state) {
  Scene scene(sparkEffect(), kSmallEmitters);
  for (auto _ : state) scene.step();
  state.counters["emitters"] = kSmallEmitters;
  state.counters["particles"] = scene.particles();
}
BENCHMARK(BM_SmallEmittersAdvance)->Unit(benchmark::kMicrosecond);

// The same number of hits, each started again every 0.4 s (each at its own
// point of its run), so that most have sparks to move and some bear theirs.
void BM_SmallHitsAdvance(benchmark::State& state) {
  Scene scene(hitEffect(), kSmallEmitters);
  std::vector<float> runTimes(kSmallEmitters);
  for (int i = 0; i < kSmallEmitters; ++i) runTimes[static_cast<std::size_t>(i)] = 0.4f * static_cast<float>(i % 24) / 24;
  for (auto _ : state) {
    for (std::size_t i = 0; i < scene.emitters.size(); ++i) {
      float& time = runTimes[i];
      time += kStep;
      if (time > 0.4f) {
        time = kStep;
        scene.emitters[i]->Restart();
      }
      scene.emitters[i]->AdvanceTo(time, kStep, 50.0f * static_cast<float>(i % 20), 400, 0, true);
    }
  }
  state.counters["emitters"] = kSmallEmitters;
  state.counters["particles"] = scene.particles();
}
BENCHMARK(BM_SmallHitsAdvance)->Unit(benchmark::kMicrosecond);

// Its floor: as many blocks of 6 points, each its own allocation, moved.
void BM_SmallBlocksBaseline(benchmark::State& state) {
  struct Point {
    float x, y, vx, vy, age;
  };
  std::vector<std::unique_ptr<Point[]>> blocks;
  for (int i = 0; i < kSmallEmitters; ++i) {
    blocks.push_back(std::make_unique<Point[]>(6));
    for (int k = 0; k < 6; ++k) blocks.back()[k] = {0, 0, static_cast<float>(k), -40, 0};
  }
  for (auto _ : state) {
    for (auto& block : blocks) {
      for (int k = 0; k < 6; ++k) {
        Point& p = block[k];
        p.age += kStep;
        p.vy += 30 * kStep;
        p.x += p.vx * kStep;
        p.y += p.vy * kStep;
      }
    }
    benchmark::DoNotOptimize(blocks.data());
  }
  state.counters["emitters"] = kSmallEmitters;
}
BENCHMARK(BM_SmallBlocksBaseline)->Unit(benchmark::kMicrosecond);

void BM_ParticleBatchFill(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (const auto& emitter : scene.emitters) emitter->DrawAll();
    scene.library->FlushBatch();
  }
  state.counters["particles"] = scene.particles();
}
BENCHMARK(BM_ParticleBatchFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
