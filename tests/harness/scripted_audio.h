#pragma once
// An audio device that plays nothing and keeps every voice playing until
// the test ends it, so tests decide when a sound falls silent. Installing
// it replaces the device that the next sound manager opens.
#include <memory>
#include <string>
#include <vector>

#include "sound/audiosystem.h"

namespace Harness {

class cScriptedAudio {
 public:
  cScriptedAudio();
  ~cScriptedAudio();
  cScriptedAudio(const cScriptedAudio&) = delete;
  cScriptedAudio& operator=(const cScriptedAudio&) = delete;

  // Voices that are playing now.
  int playingCount() const;
  // The bytes of samples the device's buffers were made to hold, all alive.
  long long bufferedBytes() const;
  // Ends every playing voice as if it had played to its end.
  void endAll();
};

// A short 16-bit mono wave file.
std::string toneWave(unsigned frames = 64);

}  // namespace Harness
