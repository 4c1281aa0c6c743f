#pragma once
// An audio buffer that keeps what it is sent, piece by piece, and the
// samples of a wave as the wave reader sends them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "resource/pcmwave.h"
#include "sound/audiosystem.h"

namespace TestSupport {

struct cRecordingBuffer : Engine::iAudioBuffer {
  Int frequency = 0, bits = 0, channels = 0;
  Int size = -1;            // the block's length given by upload; -1 before
  std::string samples;      // the block's bytes
  std::vector<Int> pieces;  // the byte count of each piece, in the order sent
  Bool in_order = true;     // every piece began where the one before ended

  Bool create(Int f, Int b, Int c, Int) override {
    frequency = f;
    bits = b;
    channels = c;
    return true;
  }
  Bool upload(const void* data, Int s) override {
    size = s;
    samples = data ? std::string(static_cast<const char*>(data), std::size_t(s)) : std::string(std::size_t(s), '\0');
    pieces.clear();
    m_end = 0;
    return true;
  }
  Bool uploadPiece(Int offset, const void* data, Int s) override {
    if (offset < 0 || s < 0 || offset > size - s) return false;
    in_order = in_order && offset == m_end;
    std::memcpy(&samples[std::size_t(offset)], data, std::size_t(s));
    pieces.push_back(s);
    m_end = offset + s;
    return true;
  }
  Int largestPiece() const {
    Int largest = 0;
    for (Int piece : pieces) largest = std::max(largest, piece);
    return largest;
  }

 private:
  Int m_end = 0;
};

// The samples `wave` sends once its header was read; "" when it sends none.
inline std::string sentSamples(Engine::cPcmWave& wave) {
  cRecordingBuffer buffer;
  return wave.upload(buffer) ? buffer.samples : std::string();
}

}  // namespace TestSupport
