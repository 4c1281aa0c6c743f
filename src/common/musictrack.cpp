/*
 * Starts or stops the engine's music only when the requested name changes, so repeating the
 * current request does nothing.
 */
#include "common/musictrack.h"

#include "sound/music.h"
#include "sound/soundmanager.h"

void cMusicTrack::request(const char* name) {
  if (!name) {
    m_name.clear();
    stop();
    return;
  }
  if (m_name == name) return;
  m_name = name;
  if (!m_name.empty()) start(m_name);
}

void cMusicTrack::start(const String& name) {
  // Without a sound manager the name is still kept but nothing plays.
  if (Engine::cSoundManager* sound = Engine::cSoundManager::instance()) sound->playMusic(name);
}

void cMusicTrack::stop() { musicStop(); }
