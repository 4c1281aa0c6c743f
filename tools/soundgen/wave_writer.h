#pragma once
// Writes PCM samples as a canonical RIFF WAVE file: a 16-byte "fmt " chunk
// followed directly by the "data" chunk, nothing else, which is the layout
// the engine's wave reader takes.
#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen {

struct PcmFormat {
  unsigned channels = 1;
  std::uint32_t rate = 22050;
  unsigned bits = 16;  // 8 (unsigned samples) or 16 (signed)
};

// Samples in -1..1 (clipped), interleaved when there are several channels.
std::string encodeWave(const std::vector<float>& samples, const PcmFormat& format);

}  // namespace SoundGen
