/*
 * Throws the library's limit refusals as CPyroException. Each message is worded by whether the
 * file passes the limit alone or only together with the library's other files. The static
 * assertions tie the figures written in the texts to the constants, so changing a constant without
 * its text fails to compile.
 */
#include "budget.h"

#include "platform/particles/pyro_exception.h"
#include "platform/particles/pyro_format.h"
#include "platform/particles/pyro_semantics.h"

namespace PyroParticles {
namespace {

// The texts below give the figures.
static_assert(kMaxEmbeddedPixels == 4096u * 4096u, "the pixels of one 4096 x 4096 picture");
static_assert(kMaxEmbeddedFrames == 4096, "4096 frames");
static_assert(kMaxEffectMemory == 64u << 20 && kMaxEffectFileBytes == 64u << 20, "64 MiB");
static_assert(kMaxEffectAtlases == 16, "16 atlases");

// withOthers picks the text that blames the files together; otherwise the file alone is named.
[[noreturn]] void refuse(bool withOthers, const char* alone, const char* together) {
  throw CPyroException(withOthers ? together : alone);
}

}  // namespace

void refuseEmbeddedPixels(bool withOthers) {
  refuse(withOthers, "The embedded pictures hold more pixels than one 4096 x 4096 picture",
         "With the effects loaded, the embedded pictures hold more pixels than one 4096 x 4096 picture");
}

void refuseEmbeddedFrames(bool withOthers) {
  refuse(withOthers, "The embedded pictures are more than 4096 frames",
         "With the effects loaded, the embedded pictures are more than 4096 frames");
}

void refuseEffectMemory(bool withOthers) {
  refuse(withOthers, "The effect takes more than 64 MiB of memory",
         "With the effects loaded, the effects take more than 64 MiB of memory");
}

// The atlas limit counts one file's names only, so it has a single text.
void refuseEffectAtlases() { throw CPyroException("The effect names more than 16 bitmaps atlases"); }

void refuseEffectFileBytes(bool withOthers) {
  refuse(withOthers, "The effect file is larger than 64 MiB",
         "With the effects read, the effect files are larger than 64 MiB together");
}

}  // namespace PyroParticles
