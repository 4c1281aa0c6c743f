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

// Smallest encodings, for checking counts against the bytes left.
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

// Fills the list one record at a time; the count read held the memory the
// records take, so they are allocated at once.
template <typename T, typename ReadOne>
void readList(std::vector<T>& list, std::size_t count, ReadOne readOne) {
  list.clear();
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) readOne(list.emplace_back());
}

class EffectReader {
 public:
  EffectReader(const std::uint8_t* data, std::size_t size, std::size_t memoryElsewhere)
      : m_in(data, size, memoryElsewhere) {}

  EffectFileContent read() {
    EffectFileContent content;
    if (m_in.u32() != kPyroFileId) throw CPyroException("Invalid .pyro file ID");
    m_version = m_in.i32();
    if (m_version < kOldestVersion) {
      throw CPyroException("File was saved using old Pyro editor. Please, update this .pyro file.");
    }
    if (m_version > kNewestVersion) {
      throw CPyroException(
          "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution.");
    }
    content.version = m_version;
    readMeshLibrary(content.meshLibrary);
    readList(content.shapes, m_in.count(kMinShape, "shapes", sizeof(ShapeRecord)),
             [this](ShapeRecord& shape) { readShape(shape); });
    readList(content.emitters, m_in.count(kMinEmitter, "emitters", sizeof(EmitterRecord)),
             [this](EmitterRecord& emitter) { readEmitter(emitter, 0); });
    for (std::uint32_t& word : content.trailer) word = m_in.u32();
    checkMeshReferences(content);
    return content;
  }

  std::size_t position() const { return m_in.position(); }
  std::size_t memory() const { return m_in.held(); }

 private:
  void readMeshLibrary(MeshLibrary& library) {
    readList(library.bitmaps, m_in.count(kMinBitmap, "bitmaps", sizeof(MeshBitmap)), [this](MeshBitmap& bitmap) {
      bitmap.id = m_in.i32();
      bitmap.name = m_in.str();
      bitmap.image = m_in.picture(m_in.count(0, "bitmap bytes"));
    });
    readList(library.materials, m_in.count(kMinMaterial, "materials", sizeof(Material)), [this](Material& material) {
      for (std::uint32_t& word : material.values) word = m_in.u32();
      if (m_in.b32()) material.map1 = readMap();
      if (m_in.b32()) material.map2 = readMap();
    });
    readList(library.objects, m_in.count(kMinObject, "objects", sizeof(GeometryObject)),
             [this](GeometryObject& object) { readObject(object); });
    readList(library.meshes, m_in.count(kMinMesh, "meshes", sizeof(Mesh)), [this](Mesh& mesh) {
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
    if (type != GeometryObject::kType) throwCorrupted("object type " + std::to_string(type) + " is not geometry");
    object.id = m_in.i32();
    object.name = m_in.str();
    for (float& value : object.transform) value = m_in.f32();
    object.vertices.resize(m_in.count(12, "vertices", sizeof(object.vertices[0])));
    for (auto& vertex : object.vertices) {
      for (float& value : vertex) value = m_in.f32();
    }
    object.faces.resize(m_in.count(12, "faces", sizeof(object.faces[0])));
    for (auto& face : object.faces) readIndices(face, object.vertices.size(), "vertex");
    const std::size_t channels = m_in.count(8, "map channels");
    if (channels > static_cast<std::size_t>(kMaxMapChannels)) {
      throwCorrupted("object " + std::to_string(object.id) + " has " + std::to_string(channels) +
                     " map channels, more than " + std::to_string(kMaxMapChannels));
    }
    m_in.hold(channels * sizeof(MapChannel));
    readList(object.channels, channels, [this](MapChannel& channel) {
      channel.textureVertices.resize(m_in.count(8, "texture vertices", sizeof(channel.textureVertices[0])));
      for (auto& vertex : channel.textureVertices) {
        for (float& value : vertex) value = m_in.f32();
      }
      channel.textureFaces.resize(m_in.count(12, "texture faces", sizeof(channel.textureFaces[0])));
      for (auto& face : channel.textureFaces) readIndices(face, channel.textureVertices.size(), "texture vertex");
    });
    object.materialId = m_in.i32();
  }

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
    readList(shape.frames, frames, [this](EmbeddedFrame& frame) {
      frame.image = m_in.picture(m_in.count(0, "image bytes"));
      frame.width = m_in.f32();
      frame.height = m_in.f32();
    });
    shape.valueA = m_in.u32();
    shape.valueB = m_in.u32();
    shape.flagC = m_in.b8();
    shape.flagD = m_in.b8();
    if (m_version >= 0x25000) shape.flagE = m_in.b8();
  }

  // The frame count of a shape with embedded frames, which the frames of the
  // file's other shapes share kMaxEmbeddedFrames with.
  std::size_t frameCount() {
    const std::size_t frames = m_in.count(kMinFrame, "frames", sizeof(EmbeddedFrame));
    if (frames > kMaxEmbeddedFrames - m_embeddedFrames) refuseEmbeddedFrames(false);
    m_embeddedFrames += frames;
    return frames;
  }

  // A curve the older versions derive from one read: its keys take memory too.
  Curve copyOf(const Curve& curve) {
    m_in.hold(curve.keys.size() * sizeof(CurveKey));
    return curve;
  }

  Curve readCurve() {
    Curve curve;
    curve.keys.resize(m_in.count(kMinKey, "curve keys", sizeof(CurveKey)));
    for (CurveKey& key : curve.keys) {
      key.time = m_in.f32();
      key.value = m_in.f32();
      for (std::uint32_t& word : key.extra) word = m_in.u32();
    }
    curve.smooth = m_in.b32();
    return curve;
  }

  void readCurves(std::array<Curve, kEmitterCurveCount>& curves, int from, int to) {
    for (int i = from; i <= to; ++i) curves[i - 1] = readCurve();
  }

  void readCurves(std::array<Curve, kLayerCurveCount>& curves, int from, int to) {
    for (int i = from; i <= to; ++i) curves[i - 1] = readCurve();
  }

  void readEmitter(EmitterRecord& emitter, int depth) {
    if (depth > kMaxEmitterNesting) {
      throwCorrupted("emitters nested deeper than " + std::to_string(kMaxEmitterNesting) + " levels");
    }
    readCurves(emitter.curves, 1, 13);
    if (m_version >= 0x25000) {
      readCurves(emitter.curves, 14, 14);
    } else {
      for (CurveKey& key : emitter.curves[12].keys) key.value *= 2;
      emitter.curves[13] = copyOf(emitter.curves[12]);
    }
    readCurves(emitter.curves, 15, 16);
    emitter.values[kEmitterValueA] = m_in.u32();
    emitter.values[kEmitterValueB] = m_in.u32();
    readCurves(emitter.curves, 17, 17);
    readList(emitter.layers, m_in.count(kMinLayer, "layers", sizeof(LayerRecord)),
             [&](LayerRecord& layer) { readLayer(layer, depth); });
    emitter.name = m_in.str();
    for (int value = kEmitterValueC; value <= kEmitterValueF; ++value) emitter.values[value] = m_in.u32();
    emitter.flagG = m_in.b32();
    emitter.values[kEmitterValueH] = m_in.u32();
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
    if (layer.hasShape) layer.shapeId = m_in.i32();
    layer.name = m_in.str();
    layer.additive = m_in.b32();
    layer.values[kLayerValueA] = m_in.u32();
    layer.values[kLayerValueB] = m_in.u32();
    layer.flagC = m_in.b32();
    layer.flagD = m_in.b32();
    layer.flags = m_in.i32();
    layer.block.resize(m_in.count(20, "block entries", sizeof(layer.block[0])));
    for (auto& entry : layer.block) {
      for (std::uint32_t& word : entry) word = m_in.u32();
    }
    layer.blockValue = m_in.u32();
    layer.blockFlag = m_in.b32();
    readCurves(layer.curves, 1, 16);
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
      layer.curves[26] = Curve::constant(0);
    }
    layer.values[kLayerValueE] = m_in.u32();
    layer.flagF = m_in.b32();
    readCurves(layer.curves, 28, 30);
    readList(layer.nested, m_in.count(kMinEmitter, "nested emitters", sizeof(EmitterRecord)),
             [&](EmitterRecord& nested) { readEmitter(nested, depth + 1); });
    for (int value = kLayerValueG; value <= kLayerValueJ; ++value) layer.values[value] = m_in.u32();
    readCurves(layer.curves, 31, 39);
    layer.meshes.resize(m_in.count(16, "mesh references", sizeof(MeshReference)));
    for (MeshReference& mesh : layer.meshes) {
      mesh.meshId = m_in.i32();
      mesh.weight = m_in.i32();
      mesh.value = m_in.u32();
      mesh.flag = m_in.b32();
    }
    layer.sourceAlpha = m_in.b32();
    layer.values[kLayerValueK] = m_in.u32();
    readCurves(layer.curves, 40, 42);
    layer.values[kLayerValueL] = m_in.u32();
    layer.values[kLayerValueM] = m_in.u32();
  }

  void checkMeshReferences(const EffectFileContent& content) {
    const MeshLibrary& library = content.meshLibrary;
    std::set<std::int32_t> bitmaps, materials, objects, meshes;
    for (const MeshBitmap& bitmap : library.bitmaps) bitmaps.insert(bitmap.id);
    for (const Material& material : library.materials) {
      materials.insert(material.id());
      for (const auto* map : {&material.map1, &material.map2}) {
        if (*map && !bitmaps.count((*map)->bitmapId)) {
          throwCorrupted("material " + std::to_string(material.id()) + " names missing bitmap " +
                         std::to_string((*map)->bitmapId));
        }
      }
    }
    for (const GeometryObject& object : library.objects) {
      objects.insert(object.id);
      if (object.materialId != 0 && !materials.count(object.materialId)) {
        throwCorrupted("object " + std::to_string(object.id) + " names missing material " +
                       std::to_string(object.materialId));
      }
    }
    for (const Mesh& mesh : library.meshes) {
      meshes.insert(mesh.id);
      if (!objects.count(mesh.objectId)) {
        throwCorrupted("mesh " + std::to_string(mesh.id) + " names missing object " + std::to_string(mesh.objectId));
      }
    }
    for (const EmitterRecord& emitter : content.emitters) checkLayerMeshes(emitter, meshes);
  }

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
  std::size_t m_embeddedFrames = 0;
};

}  // namespace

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
