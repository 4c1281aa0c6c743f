#pragma once
// The music in play: the name of the track last asked for, so that asking
// for the track that plays does not restart it. The output is the engine's
// music player; tests give their own.
#include "core/types.h"

class cMusicTrack {
 public:
  virtual ~cMusicTrack() = default;

  // null stops the music and forgets the track; the name of the current
  // track changes nothing; an empty name is remembered but leaves the music
  // that plays alone; any other name starts that track.
  void request(const char* name);
  const String& getName() const { return m_name; }

 protected:
  virtual void start(const String& name);
  virtual void stop();

 private:
  String m_name;
};
