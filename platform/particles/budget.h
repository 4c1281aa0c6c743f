#pragma once
// What a library lets the effect files it holds take, all files together,
// and the refusals past it. Each figure is counted before what it counts is
// read, allocated or decoded, so a refused file has cost no more than the
// figure allows. A refusal says whether the file alone passes the figure or
// only together with what the library's other files take.
#include <cstddef>
#include <cstdint>

namespace PyroParticles {

// The pixels of all embedded pictures whose textures the library holds: one
// picture of the program's largest, 4096 x 4096 (64 MiB decoded). Each
// frame's texture is made at load: eight such frames in one file held the
// menu for minutes and took 820 MB, and one in each of the game's 53 effects
// took 1.8 GB. The effects shipped embed none.
constexpr std::uint64_t kMaxEmbeddedPixels = std::uint64_t{4096} * 4096;

// The bytes of effect files a library reads, refused files included: each
// is read once at the start, and 53 files of 63 MiB each would have been
// read in full.
constexpr std::size_t kMaxEffectFileBytes = std::size_t{64} << 20;

[[noreturn]] void refuseEmbeddedPixels(bool withOthers);
// Past kMaxEmbeddedFrames.
[[noreturn]] void refuseEmbeddedFrames(bool withOthers);
// Past kMaxEffectMemory.
[[noreturn]] void refuseEffectMemory(bool withOthers);
[[noreturn]] void refuseEffectFileBytes(bool withOthers);

// The atlases the shapes of one effect file may name: each new name costs
// the program a file to look for and read, and a line when it is missing
// (300,000 shapes naming atlases that are not there held the menu away for
// more than 30 s). The effects shipped name one.
constexpr std::size_t kMaxEffectAtlases = 16;
[[noreturn]] void refuseEffectAtlases();

}  // namespace PyroParticles
