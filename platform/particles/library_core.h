#pragma once
// What the library shares with the files and emitters it made: the device,
// the atlas loader, the picture decoder, the vertex batch and the seeds. Files
// and emitters hold it, so deleting the library first leaves them working
// (drawing nothing once the batch is released).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/particles/pyro.h"
#include "platform/particles/pyro_semantics.h"
#include "random.h"
#include "vertex_batch.h"

namespace PyroParticles {

struct FileData;

struct LibraryCore {
  std::uint32_t flags = 0;
  PyroGraphics::IDevice* device = nullptr;
  IPyroBitmapsFileLoader* loader = nullptr;
  ImageDecoder decoder;
  VertexBatch batch;
  std::uint32_t seed = 1;
  std::uint64_t emittersMade = 0;
  // The pixels and the textures of the embedded pictures the files hold.
  std::uint64_t embeddedPixels = 0;
  std::uint64_t embeddedTextures = 0;
  // What the files take of kMaxEffectMemory, and the bytes of effect files
  // read so far (budget.h).
  std::size_t effectMemory = 0;
  std::size_t effectFileBytes = 0;
  // The weights and areas of all live emitters as their last steps left
  // them (kMaxLibraryParticles, kMaxLibraryArea), and the area they may
  // take: kMaxLibraryArea at the largest scale they are drawn at.
  int liveWeight = 0;
  std::int64_t liveArea = 0;
  std::int64_t areaBound = kMaxLibraryArea;
  // The births all the emitters have tried, born or not.
  std::uint64_t birthsTried = 0;
  // Whether a file was first limited since TakeLimited last asked, and
  // whether a birth was dropped for the room the live emitters hold, whose
  // files are then looked for.
  bool limitedSinceAsked = false;
  bool roomShort = false;
  // The files alive.
  std::vector<FileData*> files;

  std::uint64_t nextEmitterSeed(std::uint32_t salt) { return mixSeed(mixSeed(seed, ++emittersMade), salt); }
};

}  // namespace PyroParticles
