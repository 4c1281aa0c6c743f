/*
 * Serialises float samples into WAVE bytes in memory: a fixed 44-byte header, then clipped 8-bit
 * or 16-bit PCM.
 */
#include "wave_writer.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

namespace {

// Numbers are written little-endian, low byte first.
void put16(std::string& out, unsigned value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::string encodeWave(const std::vector<float>& samples, const PcmFormat& format) {
  const unsigned bytes_per_sample = format.bits / 8;
  const std::uint32_t data_size = std::uint32_t(samples.size() * bytes_per_sample);
  std::string out;
  out.reserve(44 + data_size);
  out += "RIFF";
  // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 plus the data.
  put32(out, 36 + data_size);
  out += "WAVE";
  out += "fmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, format.channels);
  put32(out, format.rate);
  put32(out, format.rate * format.channels * bytes_per_sample);
  put16(out, format.channels * bytes_per_sample);
  put16(out, format.bits);
  out += "data";
  put32(out, data_size);
  for (float sample : samples) {
    const float s = std::clamp(sample, -1.0f, 1.0f);
    if (format.bits == 8) {
      // 8-bit samples are unsigned, so -1 maps to 1, 0 to 128 and 1 to 255.
      out += char(std::lround(s * 127.0f) + 128);
    } else {
      // Masking keeps the two's-complement low 16 bits of negative values.
      put16(out, unsigned(std::lround(s * 32767.0f)) & 0xFFFF);
    }
  }
  return out;
}

}  // namespace SoundGen
