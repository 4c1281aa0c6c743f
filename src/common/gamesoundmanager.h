#pragma once
// The game's effect sounds by name, as listed in "game/soundmanager.xml":
// every battlefield event plays a fixed name; a name the list lacks only
// logs a warning. Music and the widgets' click sounds go to the engine
// directly.
#include <cstddef>
#include <map>
#include <memory>

#include "core/types.h"

namespace Engine {
class cSound;
}
class cGameSound;

class cGameSoundManager {
 public:
  // The variants the whole list may load (the shipped list names 57 files
  // in 53 sounds): the sounds past it are known, and silent. One line.
  static constexpr std::size_t kMaxListedFiles = 1024;

  // Reads the list; a missing list or a missing "sounds" element leaves it
  // empty. A name listed twice keeps its first definition.
  cGameSoundManager();
  virtual ~cGameSoundManager();
  cGameSoundManager(const cGameSoundManager&) = delete;
  cGameSoundManager& operator=(const cGameSoundManager&) = delete;

  // The game-wide manager; null before the application creates it.
  static cGameSoundManager* instance();

  // The copy when the sound tracks its copies, else null.
  Engine::cSound* play(const char* name, Bool loop = false);
  void update(Float dt);
  // Stops a tracked copy; a copy no sound holds (already silent and
  // dropped, or killed before) is only logged.
  void killSound(Engine::cSound* copy);

  const cGameSound* find(const String& name) const;

 private:
  std::map<String, std::unique_ptr<cGameSound>> m_sounds;
};

// The application assigns it when it creates the manager and clears it
// when it deletes it.
extern cGameSoundManager* g_game_sounds;
