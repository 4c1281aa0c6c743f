// The effect file writer: the reader's layout, for any version the reader
// takes, so that files of older versions can be made for tests too.
#include <cstring>

#include "platform/particles/pyro_exception.h"
#include "platform/particles/pyro_format.h"

namespace PyroParticles {
namespace {

// Appends each field little-endian to m_out, in the same order the reader reads them. Fields that
// the chosen version lacks are left out, and the reader derives them again when it reads the file.
class EffectWriter {
 public:
  explicit EffectWriter(std::int32_t version) : m_version(version) {}

  std::vector<std::uint8_t> write(const EffectFileContent& content) {
    // Header first: the file id, then the version, which decides every later branch.
    u32(kPyroFileId);
    i32(m_version);
    writeMeshLibrary(content.meshLibrary);
    // Shape and emitter counts go out as 32-bit integers ahead of their records, as readCounted
    // expects.
    i32(static_cast<std::int32_t>(content.shapes.size()));
    for (const ShapeRecord& shape : content.shapes) writeShape(shape);
    i32(static_cast<std::int32_t>(content.emitters.size()));
    for (const EmitterRecord& emitter : content.emitters) writeEmitter(emitter);
    for (std::uint32_t word : content.trailer) u32(word);
    // m_out is moved out, so each writer makes one file.
    return std::move(m_out);
  }

 private:
  void u32(std::uint32_t value) {
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) m_out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  void count(std::size_t value) { i32(static_cast<std::int32_t>(value)); }
  void f32(float value) {
    std::uint32_t raw;
    // Copies the float's bit pattern, so NaN payloads and negative zero are written as they are.
    std::memcpy(&raw, &value, sizeof raw);
    u32(raw);
  }
  void b32(bool value) { i32(value ? 1 : 0); }
  void b8(bool value) { m_out.push_back(value ? 1 : 0); }
  void bytes(const std::vector<std::uint8_t>& data) { m_out.insert(m_out.end(), data.begin(), data.end()); }
  // A length below 255 takes one byte. From 255 on, a 255 marker comes first, then either two
  // bytes low first (up to 0xFFFD) or FF FF followed by a 32-bit length. For example, 300 is
  // written as FF 2C 01. Lengths 0xFFFE and 0xFFFF take the long form, so FF FF after the marker
  // always means a 32-bit length follows.
  void str(const std::string& text) {
    const std::size_t length = text.size();
    if (length < 255) {
      m_out.push_back(static_cast<std::uint8_t>(length));
    } else {
      m_out.push_back(255);
      if (length <= 0xFFFD) {
        m_out.push_back(static_cast<std::uint8_t>(length));
        m_out.push_back(static_cast<std::uint8_t>(length >> 8));
      } else {
        m_out.push_back(0xFF);
        m_out.push_back(0xFF);
        u32(static_cast<std::uint32_t>(length));
      }
    }
    m_out.insert(m_out.end(), text.begin(), text.end());
  }

  void writeMeshLibrary(const MeshLibrary& library) {
    count(library.bitmaps.size());
    for (const MeshBitmap& bitmap : library.bitmaps) {
      i32(bitmap.id);
      str(bitmap.name);
      count(bitmap.image.size());
      bytes(bitmap.image);
    }
    count(library.materials.size());
    for (const Material& material : library.materials) {
      for (std::uint32_t word : material.values) u32(word);
      // For each map, a presence flag, then its words and its bitmap id only when present,
      // matching readMap.
      for (const auto* map : {&material.map1, &material.map2}) {
        b32(map->has_value());
        if (*map) {
          for (std::uint32_t word : (*map)->values) u32(word);
          i32((*map)->bitmapId);
        }
      }
    }
    count(library.objects.size());
    for (const GeometryObject& object : library.objects) writeObject(object);
    count(library.meshes.size());
    for (const Mesh& mesh : library.meshes) {
      i32(mesh.id);
      i32(mesh.objectId);
      for (std::uint32_t word : mesh.values) u32(word);
    }
  }

  void writeObject(const GeometryObject& object) {
    // Always the geometry type, the only type the reader accepts.
    i32(GeometryObject::kType);
    i32(object.id);
    str(object.name);
    for (float value : object.transform) f32(value);
    count(object.vertices.size());
    for (const auto& vertex : object.vertices) {
      for (float value : vertex) f32(value);
    }
    count(object.faces.size());
    for (const auto& face : object.faces) {
      for (std::int32_t index : face) i32(index);
    }
    count(object.channels.size());
    for (const MapChannel& channel : object.channels) {
      count(channel.textureVertices.size());
      for (const auto& vertex : channel.textureVertices) {
        for (float value : vertex) f32(value);
      }
      count(channel.textureFaces.size());
      for (const auto& face : channel.textureFaces) {
        for (std::int32_t index : face) i32(index);
      }
    }
    i32(object.materialId);
  }

  void writeShape(const ShapeRecord& shape) {
    if (m_version < 0x28000) {
      // Before 0x28000 there is no flags field to mark an atlas shape, so one cannot be written;
      // the frame count goes ahead of the name.
      if (shape.fromAtlas()) throw CPyroException("Atlas shapes need version 0x28000");
      count(shape.frames.size());
    }
    str(shape.name);
    i32(shape.id);
    if (m_version >= 0x28000) {
      i32(shape.flags);
      if (shape.fromAtlas()) {
        str(shape.atlasName);
      } else {
        count(shape.frames.size());
      }
    }
    // Atlas shapes write no frames even when frames is not empty, and no count was written for
    // them.
    if (!shape.fromAtlas()) {
      for (const EmbeddedFrame& frame : shape.frames) {
        count(frame.image.size());
        bytes(frame.image);
        f32(frame.width);
        f32(frame.height);
      }
    }
    u32(shape.valueA);
    u32(shape.valueB);
    b8(shape.flagC);
    b8(shape.flagD);
    // flagE is left out before 0x25000, matching the reader.
    if (m_version >= 0x25000) b8(shape.flagE);
  }

  void curve(const Curve& c) {
    count(c.keys.size());
    for (const CurveKey& key : c.keys) {
      f32(key.time);
      f32(key.value);
      for (std::uint32_t word : key.extra) u32(word);
    }
    b32(c.smooth);
  }

  template <std::size_t N>
  void curves(const std::array<Curve, N>& list, int from, int to) {
    // Curves are numbered from 1 and both ends are included, the same convention readCurves uses.
    for (int i = from; i <= to; ++i) curve(list[static_cast<std::size_t>(i - 1)]);
  }

  void writeEmitter(const EmitterRecord& emitter) {
    curves(emitter.curves, 1, 13);
    // Before 0x25000 curve 14 is not written. Reading such a file back doubles curve 13's values
    // and copies them into curve 14.
    if (m_version >= 0x25000) curves(emitter.curves, 14, 14);
    curves(emitter.curves, 15, 16);
    u32(emitter.values[kEmitterValueA]);
    u32(emitter.values[kEmitterValueB]);
    curves(emitter.curves, 17, 17);
    count(emitter.layers.size());
    for (const LayerRecord& layer : emitter.layers) writeLayer(layer);
    str(emitter.name);
    for (int value = kEmitterValueC; value <= kEmitterValueF; ++value) u32(emitter.values[value]);
    b32(emitter.flagG);
    u32(emitter.values[kEmitterValueH]);
    if (m_version >= 0x25000) u32(emitter.values[kEmitterValueI]);
    b32(emitter.flagJ);
    b32(emitter.flagK);
    u32(emitter.values[kEmitterValueL]);
    i32(emitter.flags);
    curves(emitter.curves, 18, 20);
    u32(emitter.values[kEmitterValueM]);
    u32(emitter.values[kEmitterValueN]);
  }

  void writeLayer(const LayerRecord& layer) {
    b32(layer.hasShape);
    if (layer.hasShape) i32(layer.shapeId);
    str(layer.name);
    b32(layer.additive);
    u32(layer.values[kLayerValueA]);
    u32(layer.values[kLayerValueB]);
    b32(layer.flagC);
    b32(layer.flagD);
    i32(layer.flags);
    count(layer.block.size());
    for (const auto& entry : layer.block) {
      for (std::uint32_t word : entry) u32(word);
    }
    u32(layer.blockValue);
    b32(layer.blockFlag);
    curves(layer.curves, 1, 16);
    // Curves 17 to 19 are left out before 0x26000, and the reader copies curves 2, 9 and 13 in
    // their place.
    if (m_version >= 0x26000) curves(layer.curves, 17, 19);
    curves(layer.curves, 20, 26);
    // Curve 27 is left out before 0x27000, and the reader makes it with Curve::constant(0).
    if (m_version >= 0x27000) curves(layer.curves, 27, 27);
    u32(layer.values[kLayerValueE]);
    b32(layer.flagF);
    curves(layer.curves, 28, 30);
    count(layer.nested.size());
    // Nested emitters recurse with no depth check here; the reader refuses nesting deeper than
    // kMaxEmitterNesting.
    for (const EmitterRecord& nested : layer.nested) writeEmitter(nested);
    for (int value = kLayerValueG; value <= kLayerValueJ; ++value) u32(layer.values[value]);
    curves(layer.curves, 31, 39);
    count(layer.meshes.size());
    for (const MeshReference& mesh : layer.meshes) {
      i32(mesh.meshId);
      i32(mesh.weight);
      u32(mesh.value);
      b32(mesh.flag);
    }
    b32(layer.sourceAlpha);
    u32(layer.values[kLayerValueK]);
    curves(layer.curves, 40, 42);
    u32(layer.values[kLayerValueL]);
    u32(layer.values[kLayerValueM]);
  }

  std::int32_t m_version;
  std::vector<std::uint8_t> m_out;
};

}  // namespace

std::vector<std::uint8_t> writeEffectFile(const EffectFileContent& content) {
  // The same version bounds that the reader accepts.
  if (content.version < kOldestVersion || content.version > kNewestVersion) {
    throw CPyroException("Cannot write .pyro version " + std::to_string(content.version));
  }
  return EffectWriter(content.version).write(content);
}

}  // namespace PyroParticles
