/*
 * Turns the emitter records of a loaded file into prototypes a simulation can run, and keeps the
 * file's share of the library's counts. Each layer gets its shape, blend modes and flags, and
 * views of its curves that find the constant case once. Its motion kind is picked, along with the
 * most area and room one birth may take. Nested emitters become prototypes of their own, built the
 * same way, so a layer's birth cost covers all of them. FileData enters itself in the library's
 * file list when made, and on destruction leaves the list and gives back its pictures, memory and
 * atlases.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "budget.h"
#include "file_data.h"

namespace PyroParticles {
namespace {

// The curves birthValuesAt reads.
constexpr std::array<int, 11> kLayerBirthCurves = {kLayerLife,  kLayerLifeRandom,  kLayerSize,      kLayerSizeRandom,
                                                   kLayerSpeed, kLayerSpeedRandom, kLayerCone,      kLayerSpin,
                                                   kLayerSpinRandom, kLayerStartAngle, kLayerStartAngleRandom};
constexpr std::array<int, 7> kEmitterBirthCurves = {kEmitterLife,  kEmitterSize,      kEmitterSpeed,     kEmitterAngle,
                                                    kEmitterSpin, kEmitterAreaWidth, kEmitterAreaHeight};

// The largest value a curve takes: its values stay within its keys. Keys
// that are not numbers are left out, as a birth counts them as 0.
float largestMagnitude(const Curve& curve) {
  // Starting at 0 makes a curve with no keys give 0. A NaN key also leaves the value as it was,
  // since std::max keeps its first argument when the comparison is false.
  float largest = 0.0f;
  for (const CurveKey& key : curve.keys) largest = std::max(largest, std::fabs(key.value));
  return largest;
}

// The largest side the layer's particles may be drawn with: (L4 +- L18) x E3
// at birth, times L5 over life.
float largestSize(const LayerRecord& layer, const EmitterRecord& emitter) {
  const float factors[] = {
      largestMagnitude(layer.curves[kLayerSize]) + largestMagnitude(layer.curves[kLayerSizeRandom]),
      largestMagnitude(emitter.curves[kEmitterSize]), largestMagnitude(layer.curves[kLayerSizeOverLife])};
  float size = 1.0f;
  // For example, size 2 with random 1, emitter size 4 and a largest over-life value of 0.5 gives 3
  // × 4 × 0.5 = 6.
  for (const float factor : factors) {
    // A factor of 0 draws nothing, however large the others.
    if (factor == 0.0f) return 0.0f;
    size *= factor;
  }
  return size;
}

// The pixels a particle of that largest side covers, held at one past what
// a library's particles may cover together: such a particle is never born.
std::int64_t areaOfSide(float side) {
  // The square is taken in double so that a huge side cannot overflow before the cap. A side of
  // 2.5 gives ceil(6.25) = 7 pixels.
  const double area = std::ceil(double{side} * side);
  return area > static_cast<double>(kMaxLibraryArea) ? kMaxLibraryArea + 1 : static_cast<std::int64_t>(area);
}

}  // namespace

ShapeIndex::ShapeIndex(const std::vector<ShapeRuntime>& shapes) {
  m_byId.reserve(shapes.size());
  for (const ShapeRuntime& shape : shapes) m_byId.emplace_back(shape.record->id, shape.drawnAs);
  const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
  // A stable sort keeps shapes of equal id in file order, so std::unique below keeps the first of
  // each.
  std::stable_sort(m_byId.begin(), m_byId.end(), byId);
  const auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
  m_byId.erase(std::unique(m_byId.begin(), m_byId.end(), sameId), m_byId.end());
}

const ShapeRuntime* ShapeIndex::find(std::int32_t id) const {
  // The search needs m_byId sorted and free of duplicate ids, as the constructor leaves it. The
  // pointer found is the drawing shape, not always the shape with that id.
  const auto found = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                                      [](const auto& entry, std::int32_t key) { return entry.first < key; });
  return found != m_byId.end() && found->first == id ? found->second : nullptr;
}

EmitterPrototype::EmitterPrototype(const EmitterRecord& record, const ShapeIndex& shapes) : m_record(record) {
  for (const Curve& curve : record.curves) m_curves.emplace_back(curve);
  const float runTime = rawToFloat(record.values[kEmitterRunTime]);
  // A run time that is not finite becomes 0, which runsAt reads as a run with no end.
  m_runTime = std::isfinite(runTime) ? runTime : 0.0f;
  m_layers.resize(record.layers.size());
  for (std::size_t i = 0; i < record.layers.size(); ++i) {
    const LayerRecord& layerRecord = record.layers[i];
    LayerPrototype& layer = m_layers[i];
    layer.record = &layerRecord;
    layer.shape = layerRecord.hasShape ? shapes.find(layerRecord.shapeId) : nullptr;
    layer.source = layerRecord.sourceAlpha ? PyroGraphics::kBlendSrcAlpha : PyroGraphics::kBlendOne;
    layer.destination = layerRecord.additive ? PyroGraphics::kBlendOne : PyroGraphics::kBlendInvSrcAlpha;
    layer.burst = layerRecord.values[kLayerBurst];
    layer.framesOverLife = layerRecord.values[kLayerFrameMode] == kFrameOverLife;
    layer.followsEmitter = (layerRecord.flags & kLayerFollowsEmitter) != 0;
    layer.alignToMotion = (layerRecord.flags & kLayerAlignToMotion) != 0;
    for (const Curve& curve : layerRecord.curves) layer.curves.emplace_back(curve);
    const Curve& speedOverLife = layerRecord.curves[kLayerSpeedOverLife];
    // With steady forces and exactly two speed keys, the motion is kSpeedOverLife. Changing forces
    // or a changing speed give kOverLife. Anything else keeps the default kSteady.
    const bool steadyForces = layer.curves[kLayerWind].isConstant() && layer.curves[kLayerGravity].isConstant();
    if (steadyForces && speedOverLife.keys.size() == 2) {
      layer.motion = LayerMotion::kSpeedOverLife;
      layer.speedKeys = TwoKeys::of(speedOverLife.keys.data(), speedOverLife.smooth);
    } else if (!steadyForces || !speedOverLife.isConstant()) {
      layer.motion = LayerMotion::kOverLife;
    }
    // These are read at 0, which for a constant curve is its only value.
    layer.steadySpeed = layer.at(kLayerSpeedOverLife, 0.0f);
    layer.steadyWind = layer.at(kLayerWind, 0.0f);
    layer.steadyGravity = layer.at(kLayerGravity, 0.0f);
    layer.birthArea = areaOfSide(largestSize(layerRecord, record));
    for (const EmitterRecord& nested : layerRecord.nested) {
      layer.nested.push_back(std::make_unique<EmitterPrototype>(nested, shapes));
      // A layer whose particles carry two nested prototypes of 1 and 2 layers costs 1 + (1+1) +
      // (1+2) = 6 per birth.
      layer.birthCost += layer.nested.back()->instanceCost();
    }
    // Birth values are cached only when every curve a birth reads, the layer's and the emitter's,
    // is constant.
    layer.steadyBirth = std::all_of(kLayerBirthCurves.begin(), kLayerBirthCurves.end(),
                                    [&](int curve) { return layer.curves[curve].isConstant(); }) &&
                        std::all_of(kEmitterBirthCurves.begin(), kEmitterBirthCurves.end(),
                                    [&](int curve) { return m_curves[curve].isConstant(); });
    if (layer.steadyBirth) layer.steadyBirthValues = birthValuesAt(layer, 0.0f);
  }
}

BirthValues EmitterPrototype::birthValuesAt(const LayerPrototype& layer, float x) const {
  return BirthValues{layer.at(kLayerLife, x),        layer.at(kLayerLifeRandom, x),  at(kEmitterLife, x),
                     layer.at(kLayerSize, x),        layer.at(kLayerSizeRandom, x),  at(kEmitterSize, x),
                     layer.at(kLayerSpeed, x),       layer.at(kLayerSpeedRandom, x), at(kEmitterSpeed, x),
                     at(kEmitterAngle, x),           layer.at(kLayerCone, x),        layer.at(kLayerSpin, x),
                     layer.at(kLayerSpinRandom, x),  at(kEmitterSpin, x),            layer.at(kLayerStartAngle, x),
                     layer.at(kLayerStartAngleRandom, x), at(kEmitterAreaWidth, x),  at(kEmitterAreaHeight, x)};
}

void FileData::hold(std::size_t bytes) {
  // The limit is tested as a difference so that effectMemory + bytes cannot wrap. The call is told
  // whether this file's own total would still fit.
  if (bytes > kMaxEffectMemory - core->effectMemory) refuseEffectMemory(memory + bytes <= kMaxEffectMemory);
  core->effectMemory += bytes;
  memory += bytes;
}

FileData::FileData(std::shared_ptr<LibraryCore> libraryCore) : core(std::move(libraryCore)) {
  core->files.push_back(this);
}

FileData::~FileData() {
  // The file leaves the library's list before its counts are taken back.
  core->files.erase(std::find(core->files.begin(), core->files.end(), this));
  giveBackEmbeddedPictures();
  core->effectMemory -= memory;
  for (ShapeRuntime& shape : shapes) {
    // Atlases are handed back only when the library still has a loader.
    if (shape.atlas && core->loader) core->loader->Release(shape.atlas);
  }
}

}  // namespace PyroParticles
