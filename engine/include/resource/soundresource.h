#pragma once
// The sound kind of resource: a WAV file decoded into one audio buffer of
// the open device when the resource is made. Without a device, or when the
// file does not decode (an "ogg" name never does), or when its samples
// would pass what the game may hold from its files, the resource has no
// buffer and plays nothing. Its samples are charged to that budget for as
// long as the buffer holds them.
#include "resource/hold_budget.h"
#include "resource/resource.h"

namespace Engine {

class iAudioBuffer;

class cSoundResource : public cResource {
 public:
  // The largest sound file read: 23 s of CD-quality stereo, 47 times the
  // largest shipped sound. Sounds stay loaded for the run, a mission's all
  // at once, so their bound is far below the music's.
  static constexpr Int kMaxFileBytes = 4 << 20;

  // Loads at once; never throws for a bad file.
  explicit cSoundResource(const String& name);
  ~cSoundResource() override;

  eResourceType getType() const override { return RT_SOUND; }

  Bool load(const String& name);
  void releaseBuffer();

  iAudioBuffer* getAudioBuffer() const { return m_audio_buffer; }

 private:
  iAudioBuffer* m_audio_buffer = nullptr;
  cHoldCharge m_charge;
};

}  // namespace Engine
