#pragma once
// OpenAL Soft on an output whose samples the test mixes itself: a voice
// advances only by the frames the test plays, so whether a sound has ended
// depends on what the test did, never on how busy the machine is.
#include "sound/audio_openal.h"

namespace SoundTest {

// While it exists, the device that the next sound manager (or
// createAudioDevice) opens is such an output, at the tone waves' rate.
class cLoopbackAudio {
 public:
  static constexpr int kRate = 22050;

  cLoopbackAudio();
  ~cLoopbackAudio();
  cLoopbackAudio(const cLoopbackAudio&) = delete;
  cLoopbackAudio& operator=(const cLoopbackAudio&) = delete;

  // Mixes `frames` frames of the open output (kRate a second).
  void play(int frames);
};

}  // namespace SoundTest
