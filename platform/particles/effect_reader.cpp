// The effect file reader: the layout of pyro_format.h, the older versions'
// fields derived, and every reference checked so that the runtime only ever
// sees a consistent file.
#include <set>

#include "budget.h"
#include "byte_reader.h"
#include "platform/particles/pyro_exception.h"
#include "platform/particles/pyro_format.h"

namespace PyroParticles {
namespace {

// Smallest encodings, for the room made for a count's records.
constexpr std::size_t kMinKey = 28;
constexpr std::size_t kMinCurve = 8;
constexpr std::size_t kMinEmitter = kEmitterCurveCount * kMinCurve;
constexpr std::size_t kMinLayer = 38 * kMinCurve;
constexpr std::size_t kMinShape = 19;
constexpr std::size_t kMinFrame = 12;
constexpr std::size_t kMinBitmap = 9;
constexpr std::size_t kMinMaterial = 64;
constexpr std::size_t kMinObject = 73;
constexpr std::size_t kMinMesh = 20;
constexpr std::size_t kMinChannel = 8;

// Reads one file from the start of the data it was made with, field by field through m_in. read()
// sets m_version first, and every later reader branches on it for the fields that older versions
// lack or lay out differently. m_embeddedFrames totals the embedded frames of all shapes read so
// far, so the frame cap holds across the whole file rather than per shape.
class EffectReader {
 public:
  // memoryElsewhere goes to m_in with the data; memory() later reports what m_in holds.
  EffectReader(const std::uint8_t* data, std::size_t size, std::size_t memoryElsewhere)
      : m_in(data, size, memoryElsewhere) {}

  // Sections come in a fixed order: header, mesh library, shapes, emitters, trailer. References
  // are checked only after everything is read, because layers name meshes by id. Any failure
  // throws, so a caller either gets whole, checked content or none.
  EffectFileContent read() {
    EffectFileContent content;
    if (m_in.u32() != kPyroFileId) throw CPyroException("Invalid .pyro file ID");
    m_version = m_in.i32();
    // The version is bounded before any field whose layout depends on it is read.
    if (m_version < kOldestVersion) {
      throw CPyroException("File was saved using old Pyro editor. Please, update this .pyro file.");
    }
    if (m_version > kNewestVersion) {
      throw CPyroException(
          "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution.");
    }
    // Kept so that writeEffectFile writes the content back in the same version's layout.
    content.version = m_version;
    readMeshLibrary(content.meshLibrary);
    readCounted(content.shapes, kMinShape, "shapes", [this](ShapeRecord& shape) { readShape(shape); });
    // Top-level emitters start at depth 0; each nested level adds one, up to the check in
    // readEmitter.
    readCounted(content.emitters, kMinEmitter, "emitters", [this](EmitterRecord& emitter) { readEmitter(emitter, 0); });
    // The trailer is as many raw words as the array holds, with no count in the file.
    for (std::uint32_t& word : content.trailer) word = m_in.u32();
    checkMeshReferences(content);
    return content;
  }

  // Bytes consumed so far, which readEffectFile reports as reading->used.
  std::size_t position() const { return m_in.position(); }
  std::size_t memory() const { return m_in.held(); }

 private:
  // Fills the list one record of at least minBytes at a time, in the room
  // the count held the memory of: a file that ends before its records do
  // fails at the read that finds its end.
  template <typename T, typename ReadOne>
  void readList(std::vector<T>& list, std::size_t count, std::size_t minBytes, ReadOne readOne) {
    // The reserve is whatever m_in.room allows for count records of minBytes, not count itself, so
    // a large count does not reserve memory up front; emplace_back still grows the list if more
    // records follow.
    list.clear();
    list.reserve(m_in.room(count, minBytes));
    for (std::size_t i = 0; i < count; ++i) readOne(list.emplace_back());
  }

  // The same for a count read first.
  template <typename T, typename ReadOne>
  void readCounted(std::vector<T>& list, std::size_t minBytes, const char* what, ReadOne readOne) {
    // The count is read with the record's smallest size and its in-memory size, and then that many
    // records are read.
    readList(list, m_in.count(minBytes, what, sizeof(T)), minBytes, readOne);
  }

  void readMeshLibrary(MeshLibrary& library) {
    readCounted(library.bitmaps, kMinBitmap, "bitmaps", [this](MeshBitmap& bitmap) {
      bitmap.id = m_in.i32();
      bitmap.name = m_in.str();
      // The image's byte count takes a minimum of 0 bytes per record; picture then takes that many
      // bytes.
      bitmap.image = m_in.picture(m_in.count(0, "bitmap bytes"));
    });
    readCounted(library.materials, kMinMaterial, "materials", [this](Material& material) {
      for (std::uint32_t& word : material.values) word = m_in.u32();
      // Each map is present only when its 32-bit flag is set, which is the flag the writer sets
      // from has_value.
      if (m_in.b32()) material.map1 = readMap();
      if (m_in.b32()) material.map2 = readMap();
    });
    readCounted(library.objects, kMinObject, "objects", [this](GeometryObject& object) { readObject(object); });
    readCounted(library.meshes, kMinMesh, "meshes", [this](Mesh& mesh) {
      mesh.id = m_in.i32();
      mesh.objectId = m_in.i32();
      for (std::uint32_t& word : mesh.values) word = m_in.u32();
    });
  }

  MaterialMap readMap() {
    MaterialMap map;
    for (std::uint32_t& word : map.values) word = m_in.u32();
    map.bitmapId = m_in.i32();
    return map;
  }

  void readObject(GeometryObject& object) {
    const std::int32_t type = m_in.i32();
    // Only geometry objects are accepted; any other type throws before the rest of the record is
    // read.
    if (type != GeometryObject::kType) throwCorrupted("object type " + std::to_string(type) + " is not geometry");
    object.id = m_in.i32();
    object.name = m_in.str();
    for (float& value : object.transform) value = m_in.f32();
    readCounted(object.vertices, 12, "vertices", [this](auto& vertex) {
      for (float& value : vertex) value = m_in.f32();
    });
    // Faces come after vertices, so each index is checked against the vertices already read.
    readCounted(object.faces, 12, "faces",
                [&](auto& face) { readIndices(face, object.vertices.size(), "vertex"); });
    const std::size_t channels = m_in.count(kMinChannel, "map channels");
    // The channel count is capped before any channel is read or any memory is held for them.
    if (channels > static_cast<std::size_t>(kMaxMapChannels)) {
      throwCorrupted("object " + std::to_string(object.id) + " has " + std::to_string(channels) +
                     " map channels, more than " + std::to_string(kMaxMapChannels));
    }
    // This count was read without a record size, so the channels' memory is held here, once the
    // cap has bounded it.
    m_in.hold(channels * sizeof(MapChannel));
    readList(object.channels, channels, kMinChannel, [this](MapChannel& channel) {
      readCounted(channel.textureVertices, 8, "texture vertices", [this](auto& vertex) {
        for (float& value : vertex) value = m_in.f32();
      });
      readCounted(channel.textureFaces, 12, "texture faces",
                  [&](auto& face) { readIndices(face, channel.textureVertices.size(), "texture vertex"); });
    });
    object.materialId = m_in.i32();
  }

  // Each of the three indices must lie in [0, limit). With 4 vertices, index 4 or -1 throws, and
  // with no vertices every face throws.
  void readIndices(std::array<std::int32_t, 3>& face, std::size_t limit, const char* what) {
    for (std::int32_t& index : face) {
      index = m_in.i32();
      if (index < 0 || static_cast<std::size_t>(index) >= limit) {
        throwCorrupted(std::string("a face names ") + what + " " + std::to_string(index) + " of " +
                       std::to_string(limit));
      }
    }
  }

  void readShape(ShapeRecord& shape) {
    std::size_t frames = 0;
    // Before 0x28000 the frame count comes first, ahead of the name. From 0x28000 on it follows
    // the flags and is present only for shapes not taken from an atlas. An atlas shape keeps
    // frames at 0, so readList reads no frames for it.
    if (m_version < 0x28000) frames = frameCount();
    shape.name = m_in.str();
    shape.id = m_in.i32();
    if (m_version >= 0x28000) {
      shape.flags = m_in.i32();
      if (shape.fromAtlas()) {
        shape.atlasName = m_in.str();
      } else {
        frames = frameCount();
      }
    }
    // Frames are read at this point for either layout.
    readList(shape.frames, frames, kMinFrame, [this](EmbeddedFrame& frame) {
      frame.image = m_in.picture(m_in.count(0, "image bytes"));
      frame.width = m_in.f32();
      frame.height = m_in.f32();
    });
    shape.valueA = m_in.u32();
    shape.valueB = m_in.u32();
    shape.flagC = m_in.b8();
    shape.flagD = m_in.b8();
    // Older files carry no flagE, so it keeps its default.
    if (m_version >= 0x25000) shape.flagE = m_in.b8();
  }

  // The frame count of a shape with embedded frames, which the frames of the
  // file's other shapes share kMaxEmbeddedFrames with.
  std::size_t frameCount() {
    // The frame count takes sizeof(EmbeddedFrame) per frame for memory.
    const std::size_t frames = m_in.count(kMinFrame, "frames", sizeof(EmbeddedFrame));
    // Compared against what the cap leaves rather than adding to the total first. For example,
    // with a cap of 100 and 60 frames already taken, 41 is refused and 40 is accepted.
    if (frames > kMaxEmbeddedFrames - m_embeddedFrames) refuseEmbeddedFrames(false);
    m_embeddedFrames += frames;
    return frames;
  }

  // A curve the older versions derive from one read: its keys take memory too.
  Curve copyOf(const Curve& curve) {
    // A copy's keys were not counted by any read, so their memory is held here.
    m_in.hold(curve.keys.size() * sizeof(CurveKey));
    return curve;
  }

  Curve readCurve() {
    Curve curve;
    // Each key is its time, its value and its extra words, in that order; the smooth flag follows
    // all the keys.
    readCounted(curve.keys, kMinKey, "curve keys", [this](CurveKey& key) {
      key.time = m_in.f32();
      key.value = m_in.f32();
      for (std::uint32_t& word : key.extra) word = m_in.u32();
    });
    curve.smooth = m_in.b32();
    return curve;
  }

  void readCurves(std::array<Curve, kEmitterCurveCount>& curves, int from, int to) {
    // Curves are numbered from 1, as the layout lists them, and both ends are included: (1, 13)
    // fills curves[0] through curves[12].
    for (int i = from; i <= to; ++i) curves[i - 1] = readCurve();
  }

  void readCurves(std::array<Curve, kLayerCurveCount>& curves, int from, int to) {
    for (int i = from; i <= to; ++i) curves[i - 1] = readCurve();
  }

  void readEmitter(EmitterRecord& emitter, int depth) {
    // Bounds the recursion through layers' nested emitters: depth counts levels below the
    // top-level emitters.
    if (depth > kMaxEmitterNesting) {
      throwCorrupted("emitters nested deeper than " + std::to_string(kMaxEmitterNesting) + " levels");
    }
    readCurves(emitter.curves, 1, 13);
    if (m_version >= 0x25000) {
      readCurves(emitter.curves, 14, 14);
    } else {
      // Before 0x25000 curve 14 is absent. Curve 13's values are doubled first, and curve 14 is
      // then copied from it, so both end up with the doubled values.
      for (CurveKey& key : emitter.curves[12].keys) key.value *= 2;
      emitter.curves[13] = copyOf(emitter.curves[12]);
    }
    readCurves(emitter.curves, 15, 16);
    emitter.values[kEmitterValueA] = m_in.u32();
    emitter.values[kEmitterValueB] = m_in.u32();
    readCurves(emitter.curves, 17, 17);
    readCounted(emitter.layers, kMinLayer, "layers", [&](LayerRecord& layer) { readLayer(layer, depth); });
    emitter.name = m_in.str();
    for (int value = kEmitterValueC; value <= kEmitterValueF; ++value) emitter.values[value] = m_in.u32();
    emitter.flagG = m_in.b32();
    emitter.values[kEmitterValueH] = m_in.u32();
    // Files before 0x25000 have no value I, so it takes value H.
    emitter.values[kEmitterValueI] = m_version >= 0x25000 ? m_in.u32() : emitter.values[kEmitterValueH];
    emitter.flagJ = m_in.b32();
    emitter.flagK = m_in.b32();
    emitter.values[kEmitterValueL] = m_in.u32();
    emitter.flags = m_in.i32();
    readCurves(emitter.curves, 18, 20);
    emitter.values[kEmitterValueM] = m_in.u32();
    emitter.values[kEmitterValueN] = m_in.u32();
  }

  void readLayer(LayerRecord& layer, int depth) {
    layer.hasShape = m_in.b32();
    // Without a shape, shapeId is not in the file and keeps its default.
    if (layer.hasShape) layer.shapeId = m_in.i32();
    layer.name = m_in.str();
    layer.additive = m_in.b32();
    layer.values[kLayerValueA] = m_in.u32();
    layer.values[kLayerValueB] = m_in.u32();
    layer.flagC = m_in.b32();
    layer.flagD = m_in.b32();
    layer.flags = m_in.i32();
    readCounted(layer.block, 20, "block entries", [this](auto& entry) {
      for (std::uint32_t& word : entry) word = m_in.u32();
    });
    layer.blockValue = m_in.u32();
    layer.blockFlag = m_in.b32();
    readCurves(layer.curves, 1, 16);
    // Before 0x26000, curves 17, 18 and 19 are copies of curves 2, 9 and 13.
    if (m_version >= 0x26000) {
      readCurves(layer.curves, 17, 19);
    } else {
      layer.curves[16] = copyOf(layer.curves[1]);
      layer.curves[17] = copyOf(layer.curves[8]);
      layer.curves[18] = copyOf(layer.curves[12]);
    }
    readCurves(layer.curves, 20, 26);
    if (m_version >= 0x27000) {
      readCurves(layer.curves, 27, 27);
    } else {
      // Before 0x27000, curve 27 is made with Curve::constant(0).
      layer.curves[26] = Curve::constant(0);
    }
    layer.values[kLayerValueE] = m_in.u32();
    layer.flagF = m_in.b32();
    readCurves(layer.curves, 28, 30);
    readCounted(layer.nested, kMinEmitter, "nested emitters",
                [&](EmitterRecord& nested) { readEmitter(nested, depth + 1); });
    for (int value = kLayerValueG; value <= kLayerValueJ; ++value) layer.values[value] = m_in.u32();
    readCurves(layer.curves, 31, 39);
    // Mesh ids are not checked here; checkMeshReferences checks them after the whole file is read.
    readCounted(layer.meshes, 16, "mesh references", [this](MeshReference& mesh) {
      mesh.meshId = m_in.i32();
      mesh.weight = m_in.i32();
      mesh.value = m_in.u32();
      mesh.flag = m_in.b32();
    });
    layer.sourceAlpha = m_in.b32();
    layer.values[kLayerValueK] = m_in.u32();
    readCurves(layer.curves, 40, 42);
    layer.values[kLayerValueL] = m_in.u32();
    layer.values[kLayerValueM] = m_in.u32();
  }

  // Each id set is filled before the next section is checked against it: materials against
  // bitmaps, objects against materials, meshes against objects, and layers against meshes.
  // Duplicate ids are not refused; a set simply keeps one copy.
  void checkMeshReferences(const EffectFileContent& content) {
    const MeshLibrary& library = content.meshLibrary;
    std::set<std::int32_t> bitmaps, materials, objects, meshes;
    for (const MeshBitmap& bitmap : library.bitmaps) bitmaps.insert(bitmap.id);
    for (const Material& material : library.materials) {
      materials.insert(material.id());
      for (const auto* map : {&material.map1, &material.map2}) {
        // Only maps that are present are checked.
        if (*map && !bitmaps.count((*map)->bitmapId)) {
          throwCorrupted("material " + std::to_string(material.id()) + " names missing bitmap " +
                         std::to_string((*map)->bitmapId));
        }
      }
    }
    for (const GeometryObject& object : library.objects) {
      objects.insert(object.id);
      // A materialId of 0 is never checked against the materials.
      if (object.materialId != 0 && !materials.count(object.materialId)) {
        throwCorrupted("object " + std::to_string(object.id) + " names missing material " +
                       std::to_string(object.materialId));
      }
    }
    for (const Mesh& mesh : library.meshes) {
      meshes.insert(mesh.id);
      // Every mesh must name an object read earlier in the library.
      if (!objects.count(mesh.objectId)) {
        throwCorrupted("mesh " + std::to_string(mesh.id) + " names missing object " + std::to_string(mesh.objectId));
      }
    }
    for (const EmitterRecord& emitter : content.emitters) checkLayerMeshes(emitter, meshes);
  }

  // Walks the emitters in each layer's nested list recursively, checking every layer's mesh
  // references against the same set.
  void checkLayerMeshes(const EmitterRecord& emitter, const std::set<std::int32_t>& meshes) {
    for (const LayerRecord& layer : emitter.layers) {
      for (const MeshReference& mesh : layer.meshes) {
        if (!meshes.count(mesh.meshId)) {
          throwCorrupted("layer '" + layer.name + "' names missing mesh " + std::to_string(mesh.meshId));
        }
      }
      for (const EmitterRecord& nested : layer.nested) checkLayerMeshes(nested, meshes);
    }
  }

  ByteReader m_in;
  std::int32_t m_version = 0;
  // The embedded frames taken by all shapes so far, bounded by kMaxEmbeddedFrames.
  std::size_t m_embeddedFrames = 0;
};

}  // namespace

// reading is optional: when it is null, no memory elsewhere is passed on and nothing is reported.
// It is filled only after a read that did not throw.
EffectFileContent readEffectFile(const std::uint8_t* data, std::size_t size, EffectReading* reading) {
  EffectReader reader(data, size, reading ? reading->memoryElsewhere : 0);
  EffectFileContent content = reader.read();
  if (reading) {
    reading->used = reader.position();
    reading->memory = reader.memory();
  }
  return content;
}

}  // namespace PyroParticles
