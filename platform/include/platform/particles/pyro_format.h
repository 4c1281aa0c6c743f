#pragma once
// The effect file (.pyro) as data: what the reader makes of a file and what the
// writer turns back into one. Fields come in file order; values the format
// stores without a fixed meaning are kept as raw 32-bit words, and
// pyro_semantics.h says what our runtime makes of them.
//
// File: u32 id "PYRO", i32 version (kOldestVersion .. kNewestVersion), the mesh
// library, i32 shape count + shapes, i32 emitter count + emitters, and a
// trailer of 13 raw words. Strings are a length byte (255: a u16 length
// follows; 0xFFFE or 0xFFFF there: a u32 length follows) and the bytes.
// Older versions lack some fields; the reader derives them so that every
// emitter holds 20 curves and every layer 42:
//   below 0x25000: E13 doubled, E14 = E13, emitter value I = value H;
//   below 0x26000: L17 = L2, L18 = L9, L19 = L13;
//   below 0x27000: L27 = 0;
//   below 0x28000: shapes start with their frame count and never use an atlas.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PyroParticles {

constexpr std::uint32_t kPyroFileId = 0x4F525950;  // "PYRO"
constexpr std::int32_t kOldestVersion = 0x24000;
constexpr std::int32_t kNewestVersion = 0x28000;

constexpr int kEmitterCurveCount = 20;
constexpr int kLayerCurveCount = 42;
constexpr int kMaxMapChannels = 128;
// Emitters may nest inside layers this deep (a top-level emitter is depth 0).
constexpr int kMaxEmitterNesting = 8;
// Embedded pictures (frames of shapes) a file may have, and the textures of
// embedded pictures a library holds: as many frames as one atlas picture may
// have. Each becomes a texture of its own, and a texture costs the game
// about as much whatever its size: 100,000 frames of 1 x 1 pixel took 360 MB.
constexpr std::size_t kMaxEmbeddedFrames = 4096;
// What the kit keeps of the effect files a library holds, all together: their
// records, the bytes of their embedded pictures and what the runtime makes of
// them, each counted before it is allocated.
constexpr std::size_t kMaxEffectMemory = std::size_t{64} << 20;

struct CurveKey {
  float time = 0;
  float value = 0;
  std::array<std::uint32_t, 5> extra{};  // stored, no part in the value
};

// A value over time: clamped to the first and last keys, linear or smoothstep
// between neighbours.
struct Curve {
  std::vector<CurveKey> keys;
  bool smooth = false;

  static Curve constant(float value);
  // For reading a record: keys out of order are indexed at each call, where
  // the runtime indexes them once.
  float valueAt(float x) const;
  bool isConstant() const { return keys.size() <= 1; }
};

struct MeshBitmap {
  std::int32_t id = 0;
  std::string name;
  std::vector<std::uint8_t> image;
};

struct MaterialMap {
  std::array<std::uint32_t, 5> values{};
  std::int32_t bitmapId = 0;  // names a MeshBitmap
};

struct Material {
  std::array<std::uint32_t, 14> values{};  // values[0] is the material id
  std::optional<MaterialMap> map1;
  std::optional<MaterialMap> map2;
  std::int32_t id() const { return static_cast<std::int32_t>(values[0]); }
};

struct MapChannel {
  std::vector<std::array<float, 2>> textureVertices;
  std::vector<std::array<std::int32_t, 3>> textureFaces;
};

struct GeometryObject {
  static constexpr std::int32_t kType = 1;
  std::int32_t id = 0;
  std::string name;
  std::array<float, 12> transform{};
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<std::int32_t, 3>> faces;
  std::vector<MapChannel> channels;
  std::int32_t materialId = 0;  // 0: none
};

struct Mesh {
  std::int32_t id = 0;
  std::int32_t objectId = 0;
  std::array<std::uint32_t, 3> values{};
};

struct MeshLibrary {
  std::vector<MeshBitmap> bitmaps;
  std::vector<Material> materials;
  std::vector<GeometryObject> objects;
  std::vector<Mesh> meshes;
};

struct EmbeddedFrame {
  std::vector<std::uint8_t> image;  // a TGA, PNG, JNG or MNG file
  float width = 0;
  float height = 0;
};

// Shape flag bits.
constexpr std::int32_t kShapeFromAtlas = 1;

struct ShapeRecord {
  std::string name;  // also the picture name in an atlas
  std::int32_t id = 0;
  std::int32_t flags = 0;
  std::string atlasName;  // when flags has kShapeFromAtlas
  std::vector<EmbeddedFrame> frames;  // when it has not
  std::uint32_t valueA = 0;
  std::uint32_t valueB = 0;
  bool flagC = false;
  bool flagD = false;
  bool flagE = false;
  bool fromAtlas() const { return (flags & kShapeFromAtlas) != 0; }
};

struct MeshReference {
  std::int32_t meshId = 0;
  std::int32_t weight = 0;
  std::uint32_t value = 0;
  bool flag = false;
};

struct EmitterRecord;

// Raw words of a layer, in file order.
enum LayerValue : int {
  kLayerValueA,
  kLayerValueB,
  kLayerValueE,
  kLayerValueG,
  kLayerValueH,
  kLayerValueI,
  kLayerValueJ,
  kLayerValueK,
  kLayerValueL,
  kLayerValueM,
  kLayerValueCount
};

struct LayerRecord {
  bool hasShape = false;
  std::int32_t shapeId = 0;
  std::string name;
  bool additive = false;     // destination factor ONE, else INVSRCALPHA
  bool sourceAlpha = true;   // source factor SRCALPHA, else ONE
  std::array<std::uint32_t, kLayerValueCount> values{};
  bool flagC = false;
  bool flagD = false;
  bool flagF = false;
  std::int32_t flags = 0;
  std::vector<std::array<std::uint32_t, 5>> block;
  std::uint32_t blockValue = 0;
  bool blockFlag = false;
  std::array<Curve, kLayerCurveCount> curves;
  std::vector<EmitterRecord> nested;
  std::vector<MeshReference> meshes;
};

// Raw words of an emitter, in file order.
enum EmitterValue : int {
  kEmitterValueA,
  kEmitterValueB,
  kEmitterValueC,
  kEmitterValueD,
  kEmitterValueE,
  kEmitterValueF,
  kEmitterValueH,
  kEmitterValueI,
  kEmitterValueL,
  kEmitterValueM,
  kEmitterValueN,
  kEmitterValueCount
};

struct EmitterRecord {
  std::string name;
  std::array<Curve, kEmitterCurveCount> curves;
  std::array<std::uint32_t, kEmitterValueCount> values{};
  bool flagG = false;
  bool flagJ = false;
  bool flagK = false;
  std::int32_t flags = 0;
  std::vector<LayerRecord> layers;
};

struct EffectFileContent {
  std::int32_t version = kNewestVersion;
  MeshLibrary meshLibrary;
  std::vector<ShapeRecord> shapes;
  std::vector<EmitterRecord> emitters;
  std::array<std::uint32_t, 13> trailer{};
};

// What reading a file may take, and what it took.
struct EffectReading {
  // In: the memory other files take, which the file shares kMaxEffectMemory with.
  std::size_t memoryElsewhere = 0;
  // Out: the bytes read (those after the trailer are not) and the memory the
  // content takes, as counted.
  std::size_t used = 0;
  std::size_t memory = 0;
};

// Reads a whole effect file from memory. Throws CPyroException with the
// format's own texts ("Invalid .pyro file ID", the two editor-version texts,
// "Archive serialization error: Cannot read %d bytes, %d readed" wherever the
// file ends, after a count of more records than it holds too) or, for damage
// the format cannot express, a text starting "Corrupted .pyro file:"
// (negative counts, emitters nested deeper than kMaxEmitterNesting, an object
// that is not a geometry object, too many map channels, faces naming missing
// vertices, ids that name nothing). A file of more than kMaxEmbeddedFrames
// embedded frames, or whose content would take more than kMaxEffectMemory
// with memoryElsewhere, is refused as soon as its counts say so, before the
// records are allocated; a count makes room only for the records the bytes
// left can hold.
EffectFileContent readEffectFile(const std::uint8_t* data, std::size_t size, EffectReading* reading = nullptr);
// The bytes of a file of content.version, laid out as that version lays them
// out. Throws CPyroException for content that version cannot hold (a version
// out of range, an atlas shape before 0x28000).
std::vector<std::uint8_t> writeEffectFile(const EffectFileContent& content);

}  // namespace PyroParticles
