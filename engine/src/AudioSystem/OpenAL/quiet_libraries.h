#pragma once
// Silences the sound libraries' own reports before the device is opened.

namespace Engine {

// OpenAL Soft's log level (unless the user set one) and ALSA's error handler.
void quietAudioLibraries();

}  // namespace Engine
