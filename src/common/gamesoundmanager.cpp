/*
 * Loads every sound of the list into a name-keyed map and forwards play, update and kill to the
 * sounds by name or by copy. Construction shares one file budget across the whole list, handing
 * each sound what is left and subtracting what that sound may take.
 */
#include "common/gamesoundmanager.h"

#include <algorithm>

#include "common/gamesound.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

cGameSoundManager* g_game_sounds = nullptr;

cGameSoundManager::cGameSoundManager() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/soundmanager.xml") : nullptr;
  if (!document) return;
  Engine::iXML* sounds = nullptr;
  if (document->getChild("sounds", sounds) && sounds) {
    std::size_t files_left = kMaxListedFiles;
    Bool told = false;
    const UInt count = sounds->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      if (!sounds->getChildAt(i, element, nullptr) || !element) continue;
      const String name = wideToUtf8(element->getAttribute(L"name"));
      // Duplicates are skipped before the budget is charged, so they cost no files.
      if (m_sounds.count(name)) {
        Engine::logMessage("(WW) Sound name '%s' already loaded.", name.c_str());
        continue;
      }
      // The budget is charged at the sound's own cap, not at what actually loads. E.g. with
      // files_left 3 and a sound naming 5, the warning is logged once, that sound gets 3,
      // files_left drops to 0 and every later sound is made with no variants.
      const std::size_t wanted = std::min(cGameSound::filesNamed(*element), cGameSound::kMaxVariants);
      if (wanted > files_left && !told) {
        told = true;
        Engine::logMessage("(WW) The sound list names more than the %zu files it may load: those past it, from sound "
                           "'%s' on, are not loaded.",
                           kMaxListedFiles, name.c_str());
      }
      m_sounds.emplace(name, std::make_unique<cGameSound>(*element, files_left));
      files_left -= std::min(wanted, files_left);
    }
  }
  document->release();
}

cGameSoundManager::~cGameSoundManager() = default;

cGameSoundManager* cGameSoundManager::instance() { return g_game_sounds; }

Engine::cSound* cGameSoundManager::play(const char* name, Bool loop) {
  const auto found = m_sounds.find(name ? name : "");
  if (found == m_sounds.end()) {
    Engine::logMessage("(WW) Sound name '%s' not found.", name ? name : "");
    return nullptr;
  }
  return found->second->play(loop);
}

void cGameSoundManager::update(Float dt) {
  for (auto& entry : m_sounds) entry.second->update(dt);
}

void cGameSoundManager::killSound(Engine::cSound* copy) {
  // Stops at the first sound that holds the copy.
  for (auto& entry : m_sounds)
    if (entry.second->kill(copy)) return;
  Engine::logMessage("(WW) Kill sound failed: sound not found.");
}

const cGameSound* cGameSoundManager::find(const String& name) const {
  const auto found = m_sounds.find(name);
  return found == m_sounds.end() ? nullptr : found->second.get();
}
