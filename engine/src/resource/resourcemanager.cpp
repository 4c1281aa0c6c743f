/*
 * Caches resources under lower-case names, with a reverse map from resource to key so that one
 * call drops both entries. Device resources sit in a further set for unload and reload passes, and
 * resources removed while still referenced wait in m_detached until they are deleted. Getters go
 * through getOrLoad, which builds a resource on its first request and adds a reference on later
 * ones. Deletion relies on each destructor calling forgetResource; where the manager deletes in
 * bulk, it calls forgetResource again itself. The cache can also be written out as a UTF-16 XML
 * list and preloaded from one.
 */
#include "resource/resourcemanager.h"

#include <utility>
#include <vector>

#include "core/cstring.h"
#include "core/platform.h"
#include "files/file_manager.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "xml/xml.h"

namespace Engine {

cResourceManager::cResourceManager() { loadAtlases(); }

cResourceManager::~cResourceManager() {
  // Everything goes, referenced or not; each destructor forgets itself.
  while (!m_by_name.empty()) {
    iResource* first = m_by_name.begin()->second;
    delete first;
    // A resource whose destructor did not reach forgetResource.
    forgetResource(first);
  }
  // Dropped from the cache but never deleted by their holders.
  while (!m_detached.empty()) {
    iResource* first = *m_detached.begin();
    m_detached.erase(m_detached.begin());
    delete first;
  }
  m_by_resource.clear();
  m_device_resources.clear();
  m_atlas_names.clear();
  m_sub_textures.clear();
}

// A miss builds the resource with the lower-case key and records it both ways; if make throws,
// nothing is recorded. A hit of another kind throws, and otherwise the hit gains a reference.
iResource* cResourceManager::getOrLoad(const String& name, eResourceType kind, Factory make) {
  const String key = toLowerAscii(name);
  const auto found = m_by_name.find(key);
  if (found == m_by_name.end()) {
    iResource* resource = make(key);
    m_by_name[key] = resource;
    m_by_resource[resource] = key;
    return resource;
  }
  if (found->second->getType() != kind) throw "Wrong resource type.";
  return found->second->addRef();
}

void cResourceManager::addDeviceResource(iResource* resource) {
  if (resource) m_device_resources.insert(resource);
}

cXML* cResourceManager::getXML(const String& name) {
  const String key = toLowerAscii(name);
  // Checked before loading, so only real loads add to the profiler's time and count.
  const Bool cached = m_by_name.count(key) != 0;
  const UInt start = getTimeMs();
  iResource* resource = getOrLoad(key, RT_XML, [](const String& lower) -> iResource* { return new cXML(lower); });
  if (!cached) {
    LoadProfiler::m_xml_ms += getTimeMs() - start;
    ++LoadProfiler::m_xml_count;
  }
  return static_cast<cXML*>(resource);
}

// The name is looked up exactly as given, so it must match the lower-case key.
void cResourceManager::removeResource(const String& name) {
  const auto found = m_by_name.find(name);
  if (found == m_by_name.end()) return;
  iResource* resource = found->second;
  // Dropped from the maps first, so the destructor's own forgetResource later finds nothing there.
  forgetResource(resource);
  // Unreferenced, nobody could ever delete it: it goes now. A holder's
  // resource stays the manager's until that holder deletes it.
  if (resource->isReferenced())
    m_detached.insert(resource);
  else
    delete resource;
}

void cResourceManager::forgetResource(iResource* resource) {
  // Erased unconditionally, because a detached resource is no longer in m_by_resource.
  m_detached.erase(resource);
  const auto found = m_by_resource.find(resource);
  if (found == m_by_resource.end()) return;
  m_by_name.erase(found->second);
  m_by_resource.erase(found);
  m_device_resources.erase(resource);
}

void cResourceManager::deleteSoundResources() {
  // Collected first, because each delete reaches forgetResource, which erases from
  // m_device_resources while it would be iterated.
  std::vector<iResource*> sounds;
  for (iResource* resource : m_device_resources)
    if (resource->getType() == RT_SOUND) sounds.push_back(resource);
  for (iResource* sound : sounds) delete sound;
}

void cResourceManager::unloadAll() {
  for (iResource* resource : m_device_resources) resource->unload();
}

void cResourceManager::reloadAll() {
  for (iResource* resource : m_device_resources) resource->reload();
}

// This covers every cached texture, whether or not it was added as a device resource.
void cResourceManager::reloadTextures() {
  for (const auto& entry : m_by_name) {
    if (entry.second->getType() != RT_TEXTURE) continue;
    entry.second->unload();
    entry.second->reload();
  }
}

const String& cResourceManager::getResourceName(iResource* resource) {
  const auto found = m_by_resource.find(resource);
  // Throws a const char* for a resource the manager does not hold.
  if (found == m_by_resource.end()) throw "Unknown resource.";
  return found->second;
}

void cResourceManager::writeResourceLog(const String& file_name) {
  WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
  for (const auto& entry : m_by_name) {
    // Names are converted and escaped, so any name reads back unchanged.
    const String escaped = xmlEscapeAttribute(entry.first);
    text += L"<Tag Path=\"" + utf8ToUtf16(escaped.data(), escaped.size()) + L"\" Type=\"" +
            std::to_wstring(static_cast<Int>(entry.second->getType())) + L"\" />\n";
  }
  text += L"</ResourceLog>";
  String bytes;
  bytes.reserve(text.size() * 2);
  // Each UTF-16 unit is written low byte first to match the declared encoding; '<' (0x003C)
  // becomes 3C 00. No byte-order mark is written.
  for (wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  iFileManager* files = iFileManager::instance();
  // Without a file manager, nothing is written.
  if (!files) return;
  // A diagnostic file: failing to write it is logged, never thrown.
  try {
    // Only cString<String> errors are caught here; any other exception passes on to the caller.
    files->saveFile(file_name, bytes.data(), static_cast<UInt>(bytes.size()));
  } catch (const cString<String>& error) {
    logMessage("(EE) The resource log was not written: %s", error.c_str());
  }
}

namespace {

// The getter of a kind through the interface; null for other values.
iResource* getByType(iResourceManager& manager, Int type, const String& name) {
  switch (type) {
    case RT_TEXTURE: return asResource(manager.getTexture(name));
    case RT_XML: return manager.getXML(name);
    case RT_FONT: return asResource(manager.getFont(name));
    // Vertex shaders are reached only through the concrete manager; any other implementation gets
    // null.
    case RT_VERTEX_SHADER: {
      cResourceManager* concrete = dynamic_cast<cResourceManager*>(&manager);
      return concrete ? asResource(concrete->getVertexShader(name)) : nullptr;
    }
    case RT_SOUND: return asResource(manager.getSound(name));
    case RT_MESH: return asResource(manager.getMesh(name));
    case RT_ANIMATION: return asResource(manager.getAnimation(name));
    default: return nullptr;
  }
}

}  // namespace

void cResourceManager::preload(iXML* list, UInt first, UInt last) {
  if (!list) return;
  // Visits children first to last - 1, and an index with no child is skipped.
  for (UInt index = first; index < last; ++index) {
    iXML* entry = nullptr;
    if (!list->getChildAt(index, entry, nullptr)) continue;
    const WString type_text = entry->getAttribute(WString(L"Type"));
    // Without a readable Type the kind is unknown: skip the entry.
    Int type = -1;
    fromString(type, type_text);
    // Only values from RT_TEXTURE through RT_ANIMATION name a kind that getByType can load.
    if (type < RT_TEXTURE || type > RT_ANIMATION) continue;
    const WString path = entry->getAttribute(WString(L"Path"));
    // The reference the getter hands out is given back at once, so the resource stays cached
    // without this call holding it.
    if (iResource* resource = getByType(*this, type, utf16ToUtf8(path.data(), path.size()))) resource->release();
  }
}

void cResourceManager::deleteUnreferenced() {
  // Collected first, because each delete changes the maps being walked. In the cache, only
  // cResource-derived entries have a count to test, and the others are kept.
  std::vector<iResource*> unreferenced;
  for (const auto& entry : m_by_name) {
    const cResource* counted = dynamic_cast<const cResource*>(entry.second);
    if (counted && counted->getRefCount() <= 0) unreferenced.push_back(entry.second);
  }
  for (iResource* resource : m_detached)
    if (!resource->isReferenced()) unreferenced.push_back(resource);
  for (iResource* resource : unreferenced) {
    delete resource;
    // Called for a resource whose destructor did not reach forgetResource.
    forgetResource(resource);
  }
}

void cResourceManager::freeUnreferenced() { deleteUnreferenced(); }

void cResourceManager::rememberBrokenFile(const String& name, cHoldCharge kept) {
  // Keyed by lower-case name, so isBrokenFile matches names regardless of ASCII case.
  m_broken_files.emplace(toLowerAscii(name), std::move(kept));
}

Bool cResourceManager::isBrokenFile(const String& name) const { return m_broken_files.count(toLowerAscii(name)) != 0; }

void cResourceManager::listResources(std::set<String>& out) {
  // Cleared first, so `out` holds only the current lower-case keys.
  out.clear();
  for (const auto& entry : m_by_name) out.insert(entry.first);
}

iResource* cResourceManager::getResource(const String& name) {
  // The type comes from the extension alone. Any resource returned carries a reference that the
  // caller must release.
  const eResourceType type = getTypeByExtension(getExtension(name));
  if (type == RT_UNKNOWN) return nullptr;
  return getByType(*this, type, name);
}

void cResourceManager::releaseResource(const String& name) {
  const auto found = m_by_name.find(name);
  // The name is matched as given. A count already at zero is left alone, and nothing is deleted
  // here.
  if (found != m_by_name.end() && found->second->isReferenced()) found->second->release();
}

eResourceType cResourceManager::getTypeByExtension(const String& extension) {
  static const struct {
    const char* extension;
    eResourceType type;
  } kTable[] = {{"dds", RT_TEXTURE}, {"jng", RT_TEXTURE}, {"png", RT_TEXTURE}, {"jpg", RT_TEXTURE},
                {"tga", RT_TEXTURE}, {"bmp", RT_TEXTURE}, {"xml", RT_XML},     {"fnt", RT_FONT},
                {"vsh", RT_VERTEX_SHADER}, {"ogg", RT_SOUND}, {"wav", RT_SOUND}, {"mesh", RT_MESH},
                {"anim", RT_ANIMATION}};
  // The comparison is exact and case-sensitive against these lower-case extensions, so "PNG" gives
  // RT_UNKNOWN.
  for (const auto& row : kTable)
    if (extension == row.extension) return row.type;
  return RT_UNKNOWN;
}

}  // namespace Engine
