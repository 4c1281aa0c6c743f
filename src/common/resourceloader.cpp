#include "common/resourceloader.h"

#include <algorithm>

#include "common/loadingbar.h"
#include "files/file_manager.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/textureref.h"
#include "xml/xml.h"

cResourceLoader::cResourceLoader() : m_progress_bar(getProgressBar()) {}

iLoadingBar* cResourceLoader::getProgressBar() { return g_loading_bar; }

void cResourceLoader::requestResources(const char* const files[], UInt count) {
  m_pending.clear();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  for (UInt i = 0; i < count && resources; ++i) {
    Engine::cXML* document = resources->getXML(files[i]);
    if (!document) continue;
    collectTextures(*document);
    m_total = static_cast<UInt>(m_pending.size());
    document->release();
  }
  if (m_progress_bar) {
    m_progress_bar->setVisible(m_show_progress);
    m_progress_bar->showRandomTip();
  }
}

void cResourceLoader::collectTextures(const Engine::iXML& node) {
  String texture;
  String file_name;
  fromString(texture, node.getAttribute(L"texture"));
  fromString(file_name, node.getAttribute(L"filename"));
  if (!texture.empty() && !isPending(texture) && !isPending(file_name)) {
    m_pending.push_back(texture);
    if (!file_name.empty()) m_pending.push_back(file_name);
  }
  // The engine's elements keep their children by tag, so "document order"
  // is child order here: the same names are queued, possibly in another order.
  const UInt children = node.getChildCount();
  for (UInt i = 0; i < children; ++i) {
    Engine::iXML* child = nullptr;
    if (node.getChildAt(i, child, nullptr) && child) collectTextures(*child);
  }
}

Bool cResourceLoader::isPending(const String& name) const {
  return std::find(m_pending.begin(), m_pending.end(), name) != m_pending.end();
}

Bool cResourceLoader::load() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  while (!m_pending.empty()) {
    const String name = m_pending.back();
    // A name that does not load is logged and skipped as a sprite skips
    // it: the screen opens without it instead of ending the game.
    if (resources) loadTextureOrLog(name, [&] { resources->getResource(name); });
    m_loaded.push_back(name);
    m_pending.pop_back();
    if (m_show_progress) {
      if (m_progress_bar && m_total > 0)
        m_progress_bar->setProgress(1.0f - static_cast<Float>(m_pending.size()) / static_cast<Float>(m_total));
      break;
    }
  }
  return m_pending.empty();
}

void cResourceLoader::purge() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  while (!m_loaded.empty()) {
    // The cache keys names in lower case and release looks a name up as
    // given: a layout's "Gfx/Button.png" must still lose its reference.
    if (resources) resources->releaseResource(Engine::toLowerAscii(m_loaded.back()));
    m_loaded.pop_back();
  }
}
