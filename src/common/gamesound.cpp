/*
 * Builds one named sound from its list element and plays it. The constructor picks file names up
 * to the allowed count (the element's own first, then its children's) and turns each into a
 * resource. play chooses a variant and checks the cooldown and the copy limit, update runs the
 * cooldown down and prunes silent copies, and kill removes one copy by pointer. Variants and
 * tracked copies are owned here and go with the destructor.
 */
#include "common/gamesound.h"

#include <algorithm>

#include "log/log.h"
#include "math/convert.h"
#include "math/random.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/sound.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

cGameSound::cGameSound(const Engine::iXML& element, std::size_t files_left) {
  fromString(m_random, element.getAttribute(L"random"));
  fromString(m_timeout, element.getAttribute(L"timeout"));
  fromString(m_max_count, element.getAttribute(L"max_count"));

  const std::size_t named = filesNamed(element);
  // The warning fires only when the sound's own cap cuts the list; when files_left is smaller, the
  // list-wide budget is the limit and the manager logs that. E.g. 70 named with 1024 left warns
  // and loads 64, while 70 named with 10 left loads 10 without a line here.
  if (named > kMaxVariants && files_left >= kMaxVariants)
    Engine::logMessage("(WW) Sound '%s' lists more than the %zu variants a sound may have: the rest are not loaded.",
                       wideToUtf8(element.getAttribute(L"name")).c_str(), kMaxVariants);
  const std::size_t wanted = std::min({named, kMaxVariants, files_left});
  std::vector<String> files;
  if (wanted > 0) files.push_back(wideToUtf8(element.getAttribute(L"filename")));
  const UInt children = element.getChildCount();
  for (UInt i = 0; i < children && files.size() < wanted; ++i) {
    Engine::iXML* child = nullptr;
    if (element.getChildAt(i, child, nullptr) && child) files.push_back(wideToUtf8(child->getAttribute(L"filename")));
  }
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // A file that fails to load is skipped, so the variant count can end below wanted.
  for (const String& file : files) {
    Engine::cSoundResource* variant = resources ? resources->getSound(file) : nullptr;
    if (variant) {
      m_variants.push_back(variant);
    } else {
      Engine::logMessage("(WW) Sound '%s' can't be loaded.", file.c_str());
    }
  }
}

std::size_t cGameSound::filesNamed(const Engine::iXML& element) { return 1 + element.getChildCount(); }

cGameSound::~cGameSound() {
  m_playing.clear();
  for (Engine::cSoundResource* variant : m_variants) variant->release();
}

Engine::cSound* cGameSound::play(Bool loop) {
  const UInt count = static_cast<UInt>(m_variants.size());
  UInt index = 0;
  if (m_random) {
    index = static_cast<UInt>(randomInt(0, static_cast<Int>(count)));
  } else if (count > 0) {
    // The turn is taken and advanced before the refusal checks below, so a refused start still
    // skips that variant: with 3 variants and m_next 2, a refused play leaves m_next at 0.
    index = m_next;
    m_next = (m_next + 1) % count;
  }
  if (m_cooldown > 0.0f) return nullptr;
  if (m_max_count > 0 && m_playing.size() >= m_max_count) return nullptr;
  m_cooldown = m_timeout;
  Engine::cSoundManager* sound = Engine::cSoundManager::instance();
  if (count == 0 || !sound) return nullptr;
  if (m_max_count == 0) {
    sound->play(m_variants[index]);
    return nullptr;
  }
  // A copy the engine could not make (no audio data, no device) is not
  // tracked: it would hold a place of max_count that never frees.
  Engine::cSound* copy = sound->startSound(m_variants[index], loop, true);
  if (copy) m_playing.emplace_back(copy);
  return copy;
}

void cGameSound::update(Float dt) {
  if (m_cooldown > 0.0f) m_cooldown -= dt;
  Engine::cSoundManager* sound = Engine::cSoundManager::instance();
  m_playing.remove_if(
      [sound](const std::unique_ptr<Engine::cSound>& copy) { return !sound || !sound->isSoundPlaying(copy.get()); });
}

Bool cGameSound::kill(Engine::cSound* copy) {
  for (auto it = m_playing.begin(); it != m_playing.end(); ++it) {
    if (it->get() != copy) continue;
    m_playing.erase(it);
    return true;
  }
  return false;
}
