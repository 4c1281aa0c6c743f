#pragma once
// Effects made in code for the kit's tests, and a kit wired to a recording
// device and an atlas in memory.
#include <memory>
#include <string>

#include "recording_device.h"

namespace PyroTest {

inline Curve keys(std::initializer_list<std::pair<float, float>> pairs, bool smooth = false) {
  Curve curve;
  for (const auto& [time, value] : pairs) curve.keys.push_back(CurveKey{time, value, {}});
  curve.smooth = smooth;
  return curve;
}

// A layer without a shape: plain quads, life 1 s, size 10, at rest.
inline LayerRecord plainLayer(float rate = 0.0f, std::uint32_t burst = 0) {
  LayerRecord layer = makeLayerRecord("layer");
  layer.curves[kLayerRate] = Curve::constant(rate);
  layer.curves[kLayerSize] = Curve::constant(10.0f);
  layer.values[kLayerBurst] = burst;
  return layer;
}

// One emitter "fx" holding the layer, emitting for runTime seconds (0: for ever).
inline EffectFileContent effectOf(LayerRecord layer, float runTime = 0.0f) {
  EffectFileContent content;
  EmitterRecord emitter = makeEmitterRecord("fx");
  emitter.values[kEmitterRunTime] = floatToRaw(runTime);
  emitter.layers.push_back(std::move(layer));
  content.emitters.push_back(std::move(emitter));
  return content;
}

// An atlas shape record named after its picture.
inline ShapeRecord atlasShape(const std::string& name, std::int32_t id, const std::string& atlas = "fx.pba") {
  ShapeRecord shape;
  shape.name = name;
  shape.id = id;
  shape.flags = kShapeFromAtlas;
  shape.atlasName = atlas;
  return shape;
}

struct Kit {
  RecordingDevice device;
  MemoryAtlasLoader loader;
  std::unique_ptr<IPyroParticleLibrary> library;

  explicit Kit(std::uint32_t flags = kLibraryUntransformedVertices, ImageDecoder decoder = {}) {
    library = createLibrary(kPyroSdkVersion, flags);
    library->Init(&device, &loader, std::move(decoder));
    library->SetRandomSeed(7);
  }

  std::unique_ptr<IPyroFile> load(const EffectFileContent& content) {
    CMemoryFileIO io(writeEffectFile(content));
    auto file = library->LoadEffectFile(&io);
    file->CreateTextures();
    return file;
  }
};

// Advances one emitter through time as the game does, step after step.
struct Clock {
  float time = 0.0f;
  void run(IPyroParticleEmitter& emitter, int steps, float dt = 1.0f / 60.0f, float x = 0.0f, float y = 0.0f,
           bool emit = true) {
    for (int i = 0; i < steps; ++i) {
      time += dt;
      emitter.AdvanceTo(time, dt, x, y, 0.0f, emit);
    }
  }
};

}  // namespace PyroTest
