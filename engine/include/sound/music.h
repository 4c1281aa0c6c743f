#pragma once
// The music player: one looping background track at a time, read whole from
// a WAV file, on a voice of its own. Its volume is the voice's gain, kept
// across tracks and independent of the sound effects' master volume. Without
// an audio device every function does nothing (musicGetVolume gives 0).
#include "core/types.h"

// The largest track file read: six minutes of CD-quality stereo, 190 times
// the shipped music. One track is held at a time.
constexpr Int kMaxMusicFileBytes = 64 << 20;

// Makes the music voice and buffer; the device must be open.
void musicInit();
// Stops the current track and starts `name` looping; a file that does not
// load or play leaves the music silent.
void musicPlay(const String& name);
void musicStop();
// Pauses a playing track, or resumes a paused one.
void musicPause(Bool pause);
// 0..1 (asserted).
void musicSetVolume(Float volume);
Float musicGetVolume();
// Deletes voice and buffer; called before the device closes.
void musicShutdown();
