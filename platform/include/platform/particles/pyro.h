#pragma once
// Pyro, our particle kit: a library that loads effect files, makes live
// emitters from their emitter prototypes, simulates them and draws their
// particles in batches through the program's graphics device.
//
// Use: createLibrary, Init with the device and the atlas loader, LoadEffectFile
// per effect, CreateTextures on each file, CreateEmitter by name; each frame
// advance and draw the emitters, and FlushBatch when the quads collected must
// reach the screen. The game owns every object it is handed (unique_ptr).
// Files and emitters keep what they need of the library and of their file
// alive themselves, but their device objects (textures, the vertex batch)
// must be released before the device goes: ReleaseTextures on every file,
// then ReleaseDeviceObjects.
//
// The file format is in pyro_format.h, what the runtime makes of it in
// pyro_semantics.h, the device in pyro_graphics.h, atlases in pyro_bitmaps.h.
// Errors are CPyroException (pyro_exception.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/particles/pyro_bitmaps.h"
#include "platform/particles/pyro_exception.h"
#include "platform/particles/pyro_format.h"
#include "platform/particles/pyro_graphics.h"
#include "platform/particles/pyro_io.h"
#include "platform/particles/pyro_semantics.h"

namespace PyroParticles {

constexpr std::uint32_t kPyroSdkVersion = 0x0001010F;

// Library flags.
constexpr std::uint32_t kLibraryNoPictureDecoding = 1u << 0;    // embedded frames get no texture
constexpr std::uint32_t kLibraryUntransformedVertices = 1u << 1;  // the only vertex layout we batch
constexpr std::uint32_t kLibraryKeepUnusedShapes = 1u << 2;     // shapes no layer uses keep their frames

constexpr int kBatchQuadCapacity = 2048;

// One vertex of the kit's batch: untransformed position, packed colour (see
// IDevice::GetColorOrder), one texture coordinate pair; format flags
// VF_POSITION | VF_DIFFUSE | VF_TEX1.
struct BatchVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(BatchVertex) == 24, "the batch's vertices are 24 bytes");

// A decoded picture; pixels are width x height x 4 bytes, rows from the top.
struct DecodedImage {
  enum class Order { Rgba, Bgra };
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Order order = Order::Rgba;
  std::vector<std::uint8_t> pixels;
};

// Decodes a PNG, JNG or MNG picture; false (or a throw) when it cannot. The
// kit reads TGA pictures itself.
using ImageDecoder = std::function<bool(const std::uint8_t* data, std::size_t size, DecodedImage& out)>;

class IPyroParticleEmitterPrototype {
 public:
  virtual ~IPyroParticleEmitterPrototype() = default;
  virtual const char* GetName() const = 0;
  virtual const EmitterRecord& GetRecord() const = 0;
};

class IPyroParticleEmitter {
 public:
  virtual ~IPyroParticleEmitter() = default;
  // Removes every particle (nested ones too); the next step begins a new run.
  virtual void Restart() = 0;
  // Simulates up to time with the origin moved to (x, y, z); new particles are
  // born only when emit is set.
  virtual void AdvanceTo(float time, float dt, float x, float y, float z, bool emit) = 0;
  // The same at the current origin with the last emit flag.
  virtual void Advance(float time, float dt) = 0;
  virtual void BeginStep(float time, float dt) = 0;
  virtual bool HasParticles() const = 0;
  virtual int GetParticleCount() const = 0;
  // Adds every particle to the library's batch.
  virtual void DrawAll() = 0;
  // Adds about budget particles; with random set they are drawn at random,
  // each part of the emitter getting its share by its particle count.
  virtual void DrawSome(int budget, int random) = 0;
  // Rows of rotation with the translation in the fourth column.
  virtual void SetTransform(const float matrix[3][4]) = 0;
  virtual void SetOffset(float x, float y, float z) = 0;
  // An angle in radians added to the direction of emission.
  virtual void SetAngle(float radians) = 0;
  // Factors 0..1 the particles' colours are multiplied by when drawn.
  virtual void SetColorFactor(float r, float g, float b, float a) = 0;
};

class IPyroFile {
 public:
  virtual ~IPyroFile() = default;
  // Textures for every shape some emitter uses (embedded frames decoded,
  // atlas frames looked up). Throws CPyroGraphicsException ("Unable to load
  // bitmap", "Can't create shape texture"), or CPyroException before any
  // frame is decoded when the embedded pictures' headers give more pixels
  // than one 4096 x 4096 picture or they are more than kMaxEmbeddedFrames,
  // alone or with those of the library's other files that hold their
  // textures.
  virtual void CreateTextures() = 0;
  // Deletes the embedded frames' textures and gives the atlases back to the
  // loader (CreateTextures asks for them again).
  virtual void ReleaseTextures() = 0;
  virtual int GetNumEmitters() const = 0;
  // Null when index is out of range (a file may have no emitter).
  virtual const IPyroParticleEmitterPrototype* GetEmitterPrototype(int index) const = 0;
  // A live emitter of the top-level emitter of that name; throws
  // CPyroException "Unable to find Pyro emitter '<name>'".
  virtual std::unique_ptr<IPyroParticleEmitter> CreateEmitter(const char* name) = 0;
  virtual const EffectFileContent& GetContent() const = 0;
  // True once, the first time the file's emitters were found taking the room
  // a birth was dropped for (pyro_semantics.h, what a screen draws).
  virtual bool TakeLimited() = 0;
};

class IPyroParticleLibrary {
 public:
  virtual ~IPyroParticleLibrary() = default;
  virtual int GetBatchQuadCapacity() const = 0;
  // Keeps the interfaces (not owned) and creates the vertex batch; a null
  // device means nothing is ever drawn. Throws CPyroGraphicsException "Can't
  // particles vertex buffer" when the device cannot make the batch.
  virtual void Init(PyroGraphics::IDevice* device, IPyroBitmapsFileLoader* loader, ImageDecoder decoder = {}) = 0;
  // Reads a whole effect file. Throws CPyroException with the reader's texts
  // (readEffectFile), or when the effect files the library read, with this
  // one, hold more than 64 MiB, or the library's files would take more than
  // kMaxEffectMemory with what the runtime makes of this one.
  virtual std::unique_ptr<IPyroFile> LoadEffectFile(IPyroFileIO* file) = 0;
  // The same from a path of the local file system; the whole file must be the
  // effect ("Unable to open .pyro file '%s'", "Invalid or corrupted .pyro file '%s'").
  virtual std::unique_ptr<IPyroFile> LoadEffectFileFromPath(const char* path) = 0;
  // Draws the quads collected since the last flush and empties the batch.
  virtual void FlushBatch() = 0;
  // Drops the vertex batch and forgets the device and the atlas loader:
  // nothing is drawn after it, and files and emitters still alive no longer
  // call either.
  virtual void ReleaseDeviceObjects() = 0;
  // Seeds the emitters made from now on.
  virtual void SetRandomSeed(std::uint32_t seed) = 0;
  // The largest scale the particles are drawn at (a view zoomed in draws
  // them larger): the pixels they may cover count at it. Below 1, or not a
  // number, counts as 1, the default.
  virtual void SetDrawScale(float scale) = 0;
  // Whether a file was limited for the first time since the last call: its
  // TakeLimited then answers true. Looks for the files taking the room
  // births were dropped for since the last call.
  virtual bool TakeLimited() = 0;
  // The births all its emitters have tried so far, those that did not live
  // too: the work their steps did (pyro_semantics.h, limits).
  virtual std::uint64_t GetBirthsTried() const = 0;
};

// Throws CPyroException when version is not kPyroSdkVersion.
std::unique_ptr<IPyroParticleLibrary> createLibrary(std::uint32_t version, std::uint32_t flags);

}  // namespace PyroParticles
