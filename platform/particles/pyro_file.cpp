/*
 * Builds a loaded effect file's runtime and manages its textures and emitters. The constructor
 * holds memory for the content, walks the emitter records for the shapes they use and the memory
 * their prototypes take, builds shape runtimes and their frames, then makes the prototypes.
 * CreateTextures counts the embedded pictures against the library's bounds, then makes each
 * missing texture from an atlas or by decoding. ReleaseTextures flushes the shared batch and gives
 * back textures, atlases and that count. CreateEmitter seeds each emitter from the library and
 * gives it the file's shared data.
 */
#include "pyro_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "budget.h"
#include "image_decoder.h"
#include "particle_emitter.h"

namespace PyroParticles {
namespace {

using PyroGraphics::CPyroGraphicsException;

// The longer side of an atlas frame as the kit draws it.
constexpr float kAtlasFrameSide = 64.0f;
// Frames one atlas picture may have.
constexpr int kMaxAtlasFrames = 4096;
// What the runtime makes of an emitter record and of a layer record.
constexpr std::size_t kEmitterRuntime =
    sizeof(std::unique_ptr<EmitterPrototype>) + sizeof(EmitterPrototype) + kEmitterCurveCount * sizeof(CurveView);
// Added once per layer record; the curves' key indexes are counted on top of it.
constexpr std::size_t kLayerRuntime = sizeof(LayerPrototype) + kLayerCurveCount * sizeof(CurveView);

// The shapes the emitters' layers name, and the memory their prototypes take
// with their curves' indexes.
struct EmitterWalk {
  std::set<std::int32_t> usedShapes;
  std::size_t prototypeMemory = 0;

  // Recurses through each layer's nested emitters, so a record at any depth adds its runtime size
  // and index bytes. Shape ids go into a set, so a shape named by many layers is listed once.
  void walk(const EmitterRecord& emitter) {
    prototypeMemory += kEmitterRuntime;
    countIndexes(emitter.curves);
    for (const LayerRecord& layer : emitter.layers) {
      prototypeMemory += kLayerRuntime;
      countIndexes(layer.curves);
      if (layer.hasShape) usedShapes.insert(layer.shapeId);
      for (const EmitterRecord& nested : layer.nested) walk(nested);
    }
  }

  template <std::size_t kCount>
  void countIndexes(const std::array<Curve, kCount>& curves) {
    for (const Curve& curve : curves) prototypeMemory += CurveKeys::indexBytes(curve);
  }
};

}  // namespace

CPyroFile::CPyroFile(std::shared_ptr<LibraryCore> core, EffectFileContent content, std::size_t contentMemory)
    : m_data(std::make_shared<FileData>(std::move(core))) {
  m_data->hold(contentMemory);
  m_data->content = std::move(content);
  EmitterWalk emitters;
  for (const EmitterRecord& emitter : m_data->content.emitters) emitters.walk(emitter);
  // Shapes are made before their index, and loadShapes reads the used ids through that index. The
  // prototypes are made last and take the same index.
  makeShapes();
  const ShapeIndex shapes(m_data->shapes);
  loadShapes(emitters.usedShapes, shapes);
  m_data->hold(emitters.prototypeMemory);
  for (const EmitterRecord& emitter : m_data->content.emitters) {
    m_data->prototypes.push_back(std::make_unique<EmitterPrototype>(emitter, shapes));
  }
}

// Each runtime points at its record. An atlas shape's drawnAs is the first shape naming the same
// atlas and picture, because emplace keeps the existing entry. If shapes 0 and 3 both name picture
// p of atlas A, shape 3 draws as shape 0.
void CPyroFile::makeShapes() {
  FileData& data = *m_data;
  data.hold(data.content.shapes.size() * sizeof(ShapeRuntime));
  data.shapes.resize(data.content.shapes.size());
  // By atlas and picture name, the first shape that names the picture.
  using Picture = std::pair<std::string_view, std::string_view>;
  std::map<Picture, const ShapeRuntime*> pictures;
  for (std::size_t i = 0; i < data.shapes.size(); ++i) {
    ShapeRuntime& shape = data.shapes[i];
    const ShapeRecord& record = data.content.shapes[i];
    shape.record = &record;
    shape.drawnAs =
        record.fromAtlas() ? pictures.emplace(Picture(record.atlasName, record.name), &shape).first->second : &shape;
  }
}

// Frames are made only for shapes that draw as themselves, and of those only for used ones unless
// kLibraryKeepUnusedShapes is set.
void CPyroFile::loadShapes(const std::set<std::int32_t>& usedIds, const ShapeIndex& index) {
  FileData& data = *m_data;
  const bool keepUnused = (data.core->flags & kLibraryKeepUnusedShapes) != 0;
  std::set<const ShapeRuntime*> drawn;
  for (const std::int32_t id : usedIds) {
    // An id with no shape in the index is passed over.
    if (const ShapeRuntime* shape = index.find(id)) drawn.insert(shape);
  }
  std::set<std::string> atlases;
  for (ShapeRuntime& shape : data.shapes) {
    const ShapeRecord& record = *shape.record;
    shape.used = drawn.count(&shape) > 0;
    if (shape.drawnAs != &shape || (!shape.used && !keepUnused)) continue;
    if (record.fromAtlas()) {
      // Each distinct atlas name counts once, and the bound is checked as a new name is added.
      if (atlases.insert(record.atlasName).second && atlases.size() > kMaxEffectAtlases) refuseEffectAtlases();
      if (data.core->loader) shape.atlas = data.core->loader->Load(record.atlasName.c_str(), record.name.c_str());
      const int frames = shape.atlas ? shape.atlas->GetFrameCount(record.name.c_str()) : 0;
      // A negative count gives no frames, and a count above kMaxAtlasFrames is cut to it. With no
      // loader or no atlas, the shape has no frames.
      const std::size_t count = static_cast<std::size_t>(std::clamp(frames, 0, kMaxAtlasFrames));
      data.hold(count * sizeof(ShapeFrame));
      shape.frames.resize(count);
    } else {
      data.hold(record.frames.size() * sizeof(ShapeFrame));
      shape.frames.resize(record.frames.size());
      for (std::size_t k = 0; k < record.frames.size(); ++k) {
        shape.frames[k].width = record.frames[k].width;
        shape.frames[k].height = record.frames[k].height;
      }
    }
  }
}

// A file whose embedded frames were counted skips this until giveBackEmbeddedPictures; a file with
// none recounts zero.
void CPyroFile::countEmbeddedPictures() {
  FileData& data = *m_data;
  if (data.embeddedTextures != 0) return;
  std::uint64_t pixels = 0, textures = 0;
  for (const ShapeRuntime& shape : m_data->shapes) {
    if (shape.record->fromAtlas()) continue;
    for (std::size_t k = 0; k < shape.frames.size(); ++k) {
      const std::vector<std::uint8_t>& bytes = shape.record->frames[k].image;
      // Held at one past the bound, so no sum of absurd headers wraps below it.
      pixels = std::min(pixels + std::min(pictureSides(bytes.data(), bytes.size()).pixels, kMaxEmbeddedPixels + 1),
                        kMaxEmbeddedPixels + 1);
      ++textures;
    }
  }
  LibraryCore& core = *data.core;
  // The totals are compared with what is left of the bound, so nothing wraps. The flag tells
  // whether this file alone would fit.
  if (pixels > kMaxEmbeddedPixels - core.embeddedPixels) refuseEmbeddedPixels(pixels <= kMaxEmbeddedPixels);
  if (textures > kMaxEmbeddedFrames - core.embeddedTextures) refuseEmbeddedFrames(textures <= kMaxEmbeddedFrames);
  core.embeddedPixels += pixels;
  core.embeddedTextures += textures;
  data.embeddedPixels = pixels;
  data.embeddedTextures = textures;
}

void CPyroFile::CreateTextures() {
  LibraryCore& core = *m_data->core;
  // Pictures are counted only when they will be decoded.
  if (core.device && !(core.flags & kLibraryNoPictureDecoding)) countEmbeddedPictures();
  for (ShapeRuntime& shape : m_data->shapes) {
    // An atlas given back by ReleaseTextures is asked for again.
    if (shape.record->fromAtlas() && !shape.atlas && !shape.frames.empty() && core.loader) {
      shape.atlas = core.loader->Load(shape.record->atlasName.c_str(), shape.record->name.c_str());
    }
    for (std::size_t k = 0; k < shape.frames.size(); ++k) {
      // Only frames without a texture are made, so a later call after a failed one carries on from
      // there.
      if (!shape.frames[k].texture) createTexture(shape, k);
    }
  }
}

void CPyroFile::createTexture(ShapeRuntime& shape, std::size_t index) {
  ShapeFrame& frame = shape.frames[index];
  LibraryCore& core = *m_data->core;
  if (shape.atlas) {
    int w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    PyroGraphics::ITexture* texture = shape.atlas->GetFrame(
        shape.record->name.c_str(), static_cast<std::uint32_t>(index), &w, &h, &u0, &v0, &u1, &v1);
    if (!texture) return;
    frame.texture = texture;
    frame.u0 = u0;
    frame.v0 = v0;
    frame.u1 = u1;
    frame.v1 = v1;
    // The longer side becomes 64: w 128 and h 32 give 64 x 16. Sizes not above 0 give 64 x 64.
    if (w <= 0 || h <= 0) {
      frame.width = frame.height = kAtlasFrameSide;
    } else if (h < w) {
      frame.width = kAtlasFrameSide;
      frame.height = kAtlasFrameSide * static_cast<float>(h) / static_cast<float>(w);
    } else {
      frame.width = kAtlasFrameSide * static_cast<float>(w) / static_cast<float>(h);
      frame.height = kAtlasFrameSide;
    }
    return;
  }
  // A frame gets no texture when its atlas is missing, there is no device, or decoding is turned
  // off.
  if (shape.record->fromAtlas() || !core.device || (core.flags & kLibraryNoPictureDecoding)) return;
  const std::vector<std::uint8_t>& bytes = shape.record->frames[index].image;
  DecodedImage image;
  try {
    image = decodePicture(bytes.data(), bytes.size(), core.decoder);
  } catch (const CPyroGraphicsException&) {
    throw;
  } catch (const CPyroException&) {
    // Its decoding was paid for: the library keeps the file's pictures
    // counted, so that frames found broken cost no more decoding together
    // than its bound lets good ones.
    m_data->keepEmbeddedPicturesCounted();
    throw;
  }
  std::unique_ptr<PyroGraphics::CBitmap> bitmap;
  int result = core.device->CreateBitmap(bitmap, image.pixels.data(), static_cast<int>(image.width),
                                         static_cast<int>(image.height), PyroGraphics::kBitmapRgba);
  // The bitmap is needed only to make the texture and is freed when this method returns.
  if (result < 0 || !bitmap) throw CPyroGraphicsException("Can't create shape texture", result);
  result = core.device->CreateTexture(frame.owned, bitmap.get(), 0);
  if (result < 0 || !frame.owned) {
    frame.owned.reset();
    throw CPyroGraphicsException("Can't create shape texture", result);
  }
  frame.texture = frame.owned.get();
}

void CPyroFile::ReleaseTextures() {
  // Quads waiting in the batch may name these textures.
  m_data->core->batch.flush();
  LibraryCore& core = *m_data->core;
  for (ShapeRuntime& shape : m_data->shapes) {
    for (ShapeFrame& frame : shape.frames) {
      frame.texture = nullptr;
      frame.owned.reset();
    }
    // The atlas owns the texture its frames named; it goes back too, so that
    // nothing of the device stays held by this file.
    if (shape.atlas && core.loader) core.loader->Release(shape.atlas);
    shape.atlas = nullptr;
  }
  // The file's embedded pictures stop counting against the library, so the next CreateTextures
  // counts them again.
  m_data->giveBackEmbeddedPictures();
}

int CPyroFile::GetNumEmitters() const { return static_cast<int>(m_data->prototypes.size()); }

const IPyroParticleEmitterPrototype* CPyroFile::GetEmitterPrototype(int index) const {
  // An index out of range gives nullptr rather than throwing.
  if (index < 0 || index >= GetNumEmitters()) return nullptr;
  return m_data->prototypes[static_cast<std::size_t>(index)].get();
}

// Returns true once per file, on the first call after it was limited.
bool CPyroFile::TakeLimited() {
  if (!m_data->limited || m_data->limitedTold) return false;
  m_data->limitedTold = true;
  return true;
}

// A null name is read as empty. The first prototype with that name is used, and each emitter takes
// the library's next seed. The emitter shares the file's data, which keeps that data alive as long
// as the emitter lives.
std::unique_ptr<IPyroParticleEmitter> CPyroFile::CreateEmitter(const char* name) {
  if (!name) name = "";
  for (const auto& prototype : m_data->prototypes) {
    if (std::strcmp(prototype->GetName(), name) == 0) {
      const std::uint64_t seed = m_data->core->nextEmitterSeed(prototype->seedSalt());
      return std::make_unique<CPyroParticleEmitter>(m_data, *prototype, seed);
    }
  }
  throw CPyroException(std::string("Unable to find Pyro emitter '") + name + "'");
}

}  // namespace PyroParticles
