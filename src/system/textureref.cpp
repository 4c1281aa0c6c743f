#include "system/textureref.h"

#include <exception>

#include "log/log.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"

cTextureRef::~cTextureRef() { reset(); }

cTextureRef::cTextureRef(const cTextureRef& other) : m_texture(other.m_texture) {
  if (m_texture) m_texture->addRef();
}

cTextureRef& cTextureRef::operator=(const cTextureRef& other) {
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
  // A game reader never throws: the engine reports broken pictures and names
  // held as another kind by throwing texts.
  try {
    return cTextureRef(resources->getTexture(name));
  } catch (const char* text) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), text);
  } catch (const String& text) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), text.c_str());
  } catch (const std::exception& e) {
    Engine::logMessage("(EE) Can't load texture '%s': %s", name.c_str(), e.what());
  }
  return cTextureRef();
}

Platform::Gfx::cDeviceTexture* cTextureRef::device() const { return m_texture ? m_texture->getTexture() : nullptr; }

void cTextureRef::reset() {
  Engine::cTexture* texture = m_texture;
  m_texture = nullptr;
  if (texture && texture->isReferenced() && texture->release()) delete texture;
}
