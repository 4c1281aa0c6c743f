#pragma once
// A loaded effect file as the runtime uses it: the file's content, its shapes
// with their frames and textures, and its emitter prototypes ready to
// simulate. Live emitters share it with the file object, so it lives as long
// as either.
#include <memory>
#include <utility>
#include <vector>

#include "curve_keys.h"
#include "library_core.h"

namespace PyroParticles {

struct ShapeFrame {
  std::unique_ptr<PyroGraphics::ITexture> owned;  // embedded frames
  PyroGraphics::ITexture* texture = nullptr;      // null until CreateTextures
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float width = 1, height = 1;  // proportions the picture is drawn in
};

struct ShapeRuntime {
  const ShapeRecord* record = nullptr;
  IPyroBitmapsFile* atlas = nullptr;  // counted at the loader
  std::vector<ShapeFrame> frames;
  // The shape whose frames draw this one: the first that names the same
  // atlas picture, or itself. Only it lists the picture's frames, so that a
  // file of many shapes naming one picture lists them once.
  const ShapeRuntime* drawnAs = nullptr;
  bool used = false;
};

// The first shape of each id, for the layers that name shapes (as the shape
// that draws it): a file may hold many shapes and many layers.
class ShapeIndex {
 public:
  explicit ShapeIndex(const std::vector<ShapeRuntime>& shapes);
  // Null when no shape has the id.
  const ShapeRuntime* find(std::int32_t id) const;

 private:
  std::vector<std::pair<std::int32_t, const ShapeRuntime*>> m_byId;  // by id, each once
};

// A curve with its constant case found once, for the particle loops.
class CurveView {
 public:
  explicit CurveView(const Curve& curve)
      : m_keys(curve), m_constant(curve.isConstant()), m_value(m_keys.at(0.0f)) {}
  float at(float x) const { return m_constant ? m_value : m_keys.at(x); }
  bool isConstant() const { return m_constant; }

 private:
  CurveKeys m_keys;
  bool m_constant;
  float m_value;
};

class EmitterPrototype;

// The curves a birth reads, the layer's and its emitter's, at one time.
struct BirthValues {
  float life, lifeRandom, emitterLife;
  float size, sizeRandom, emitterSize;
  float speed, speedRandom, emitterSpeed;
  float emitterAngle, cone;
  float spin, spinRandom, emitterSpin;
  float startAngle, startAngleRandom;
  float areaWidth, areaHeight;
};

// How a layer's particles move: speed over life, wind and gravity all
// constant (most layers), only the speed over life changing between two keys
// (most of the rest), or any of them changing.
enum class LayerMotion : std::uint8_t { kSteady, kSpeedOverLife, kOverLife };

struct LayerPrototype {
  const LayerRecord* record = nullptr;
  const ShapeRuntime* shape = nullptr;  // null: plain quads
  int source = PyroGraphics::kBlendSrcAlpha;
  int destination = PyroGraphics::kBlendInvSrcAlpha;
  std::uint32_t burst = 0;
  bool framesOverLife = false;
  bool followsEmitter = false;
  bool alignToMotion = false;
  // The values of speed over life, wind and gravity where constant, beside
  // the other fields a step reads, so that moving a layer's particles reads
  // no curve that does not change.
  LayerMotion motion = LayerMotion::kSteady;
  float steadySpeed = 1.0f, steadyWind = 0.0f, steadyGravity = 0.0f;
  TwoKeys speedKeys;  // the speed over life's, for kSpeedOverLife
  // Every curve a birth reads constant (as in most layers): their values,
  // found once.
  bool steadyBirth = false;
  BirthValues steadyBirthValues{};
  // The room a birth takes: the particle and the nested emitters it carries.
  int birthCost = 1;
  // The pixels one particle may cover at most: the square of the largest
  // size it may be drawn with (pyro_semantics.h).
  std::int64_t birthArea = 0;
  std::vector<CurveView> curves;  // kLayerCurveCount
  std::vector<std::unique_ptr<EmitterPrototype>> nested;

  float at(int curve, float x) const { return curves[static_cast<std::size_t>(curve)].at(x); }
};

class EmitterPrototype : public IPyroParticleEmitterPrototype {
 public:
  EmitterPrototype(const EmitterRecord& record, const ShapeIndex& shapes);
  const char* GetName() const override { return m_record.name.c_str(); }
  const EmitterRecord& GetRecord() const override { return m_record; }

  float at(int curve, float x) const { return m_curves[static_cast<std::size_t>(curve)].at(x); }
  // The values a birth of the layer reads at time x.
  BirthValues birthValuesAt(const LayerPrototype& layer, float x) const;
  float runTime() const { return m_runTime; }
  std::uint32_t seedSalt() const { return m_record.values[kEmitterSeedSalt]; }
  const std::vector<LayerPrototype>& layers() const { return m_layers; }
  // The room one live instance takes, apart from its particles: itself and
  // its layers.
  int instanceCost() const { return 1 + static_cast<int>(m_layers.size()); }

 private:
  const EmitterRecord& m_record;
  std::vector<CurveView> m_curves;
  float m_runTime;
  std::vector<LayerPrototype> m_layers;
};

struct FileData {
  explicit FileData(std::shared_ptr<LibraryCore> libraryCore);
  // Gives every atlas back to the loader and the file's memory to the library.
  ~FileData();
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  std::shared_ptr<LibraryCore> core;
  EffectFileContent content;
  std::vector<ShapeRuntime> shapes;
  std::vector<std::unique_ptr<EmitterPrototype>> prototypes;
  // What this file counts in the library's embedded pixels and textures,
  // from its CreateTextures to its ReleaseTextures.
  std::uint64_t embeddedPixels = 0;
  std::uint64_t embeddedTextures = 0;
  // What this file takes of the library's kMaxEffectMemory.
  std::size_t memory = 0;

  // The weight and area the file's live emitters hold of the library's.
  int liveWeight = 0;
  std::int64_t liveArea = 0;
  // Whether the file was found taking the room a birth was dropped for, and
  // whether TakeLimited has told it.
  bool limited = false;
  bool limitedTold = false;

  // Counts memory the file will take, before it is allocated; refuses the
  // file past kMaxEffectMemory with what the other files take.
  void hold(std::size_t bytes);

  void holdMore(int weight, std::int64_t area) {
    liveWeight += weight;
    liveArea += area;
    core->liveWeight += weight;
    core->liveArea += area;
  }

  void noteLimited() {
    if (limited) return;
    limited = true;
    core->limitedSinceAsked = true;
  }

  // Leaves this file's counts in the library's for the library's life.
  void keepEmbeddedPicturesCounted() {
    embeddedPixels = 0;
    embeddedTextures = 0;
  }
  // Takes this file's counts out of the library's.
  void giveBackEmbeddedPictures() {
    core->embeddedPixels -= embeddedPixels;
    core->embeddedTextures -= embeddedTextures;
    embeddedPixels = 0;
    embeddedTextures = 0;
  }
};

// After births were dropped for the room the live emitters hold: the files
// holding it, each of at least kRoomTakerShare of the particles or the area
// the library may hold, or the one holding the most when none does.
constexpr double kRoomTakerShare = 1.0 / 16;
void noteRoomTakers(LibraryCore& core);

}  // namespace PyroParticles
