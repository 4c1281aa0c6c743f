/*
 * Keeps one counted reference on an engine texture: fetch adopts the reference the resource
 * manager hands out, copies add one, and reset gives one back, deleting the texture on the last.
 * Loads run through loadTextureOrLog, which turns a thrown text or exception into one log line and
 * a false result, so fetch then returns an empty reference.
 */
#include "system/textureref.h"

#include <exception>

#include "log/log.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"

// A game reader never throws: the picture is skipped and its user draws
// nothing in its place.
Bool loadTextureOrLog(const String& name, const std::function<void()>& load) {
  try {
    load();
    return true;
  } catch (const char* text) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), text);
  } catch (const String& text) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), text.c_str());
  } catch (const std::exception& e) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), e.what());
  }
  return false;
}

cTextureRef::~cTextureRef() { reset(); }

cTextureRef::cTextureRef(const cTextureRef& other) : m_texture(other.m_texture) {
  if (m_texture) m_texture->addRef();
}

cTextureRef& cTextureRef::operator=(const cTextureRef& other) {
  // The new reference is taken before the old one is given back, so assigning a reference to
  // itself never releases the last count and then copies a deleted pointer.
  if (other.m_texture) other.m_texture->addRef();
  reset();
  m_texture = other.m_texture;
  return *this;
}

cTextureRef cTextureRef::fetch(const String& name) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  if (!resources) {
    Engine::logMessage("(EE) Can't load texture '%s': no resource manager.", name.c_str());
    return cTextureRef();
  }
  Engine::cTexture* texture = nullptr;
  loadTextureOrLog(name, [&] { texture = resources->getTexture(name); });
  return cTextureRef(texture);
}

Platform::Gfx::cDeviceTexture* cTextureRef::device() const { return m_texture ? m_texture->getTexture() : nullptr; }

void cTextureRef::reset() {
  Engine::cTexture* texture = m_texture;
  m_texture = nullptr;
  if (texture && texture->isReferenced() && texture->release()) delete texture;
}
