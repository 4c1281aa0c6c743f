// The graphics kinds of the resource cache (textures, bitmap fonts, vertex
// shaders) and the texture atlases.
#include <cwctype>

#include "core/assert.h"
#include "files/file_manager.h"
#include "math/convert.h"
#include "resource/font.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "resource/texture.h"
#include "xml/xml.h"

namespace Engine {

namespace {

// Lower-cased UTF-16 units with "/" separators, as UTF-8.
String normalisedName(WString text) {
  // Each UTF-16 unit is lowered with std::towlower and each backslash becomes a slash, so
  // L"Atlas\\Main.DDS" comes out as "atlas/main.dds".
  for (wchar_t& c : text) {
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (c == L'\\') c = L'/';
  }
  return wideToUtf8(text);
}

// A present element sets the value (an empty one to (0, 0)); a missing one
// leaves it.
void readVector(const iXML& element, const String& tag, Vector2& value) {
  WString text;
  if (!element.getChildValue(tag, text)) return;
  value = Vector2();
  fromString(value, text);
}

}  // namespace

cTexture* cResourceManager::getTexture(const String& name) {
  // Lookup names only get ASCII lowering, not normalisedName, so a name written with backslashes
  // never matches a sub-texture key.
  const String key = toLowerAscii(name);
  const auto sub = m_sub_textures.find(key);
  if (sub != m_sub_textures.end()) {
    // Named as the check's report names it.
    const SubTextureInfo& sti = sub->second;
    // atlasIndex is always the index just pushed in loadAtlases, so it stays in range while
    // m_atlas_names only grows.
    ENGINE_ASSERT(sti.atlasIndex < (Int)m_atlas_names.size());
    // The atlas itself loads as a plain texture, so a chain of names never
    // resolves again (and never loops).
    const String& atlas = m_atlas_names[sti.atlasIndex];
    // A sub-texture name yields the whole atlas texture, cached under the atlas name. Callers take
    // its rectangle from getSubTextureInfo.
    auto* texture = static_cast<cTexture*>(
        getOrLoad(atlas, RT_TEXTURE, [](const String& lower) -> iResource* { return new cTexture(lower); }));
    // This runs on every lookup, whether the cache hit or the texture was just made.
    addDeviceResource(texture);
    ENGINE_ASSERT(texture);
    texture->setAtlas();
    return texture;
  }
  // A name with no sub-texture entry is cached and loaded as a plain texture under its lowered
  // key.
  auto* texture = static_cast<cTexture*>(
      getOrLoad(key, RT_TEXTURE, [](const String& lower) -> iResource* { return new cTexture(lower); }));
  addDeviceResource(texture);
  return texture;
}

cFont* cResourceManager::getFont(const String& name) {
  // Unlike textures and vertex shaders, a font is not passed to addDeviceResource.
  return static_cast<cFont*>(getOrLoad(name, RT_FONT, [](const String& lower) -> iResource* { return new cFont(lower); }));
}

cShader* cResourceManager::getVertexShader(const String& name) {
  auto* shader = static_cast<cShader*>(
      getOrLoad(name, RT_VERTEX_SHADER, [](const String& lower) -> iResource* { return new cShader(lower); }));
  addDeviceResource(shader);
  return shader;
}

void cResourceManager::loadAtlases() {
  iFileManager* files = iFileManager::instance();
  // With no file manager, or no atlases.xml, both tables stay empty and every texture name loads
  // as a plain file.
  if (!files || !files->fileExists("atlases.xml")) return;
  cXML* list = getXML("atlases.xml");
  if (!list) return;
  for (UInt i = 0; i < list->getChildCount(); ++i) {
    iXML* atlas = nullptr;
    // A skipped child pushes no atlas name, so each index names an atlas that was read.
    if (!list->getChildAt(i, atlas, nullptr) || !atlas) continue;
    WString path;
    atlas->getChildValue("Path", path);
    // The name is pushed before its map is read, so an atlas whose map fails still counts for
    // isAtlasName but has no sub-textures.
    m_atlas_names.push_back(normalisedName(path));
    const Int index = static_cast<Int>(m_atlas_names.size()) - 1;
    // These are declared outside the entry loop. An entry that lacks Pos or Size keeps the
    // previous entry's value, which carries across atlases as well.
    Vector2 position, size;
    WString map_name;
    atlas->getChildValue("Map", map_name);
    cXML* map = getXML(wideToUtf8(map_name));
    if (!map) continue;
    for (UInt j = 0; j < map->getChildCount(); ++j) {
      iXML* entry = nullptr;
      if (!map->getChildAt(j, entry, nullptr) || !entry) continue;
      WString sub_name;
      entry->getChildValue("Name", sub_name);
      // The key is lowered twice so it matches the toLowerAscii key that getTexture builds.
      const String key = toLowerAscii(normalisedName(sub_name));
      readVector(*entry, "Pos", position);
      readVector(*entry, "Size", size);
      // emplace keeps the first entry for a duplicate key, even when the duplicate comes from a
      // later atlas.
      m_sub_textures.emplace(key, SubTextureInfo{index, position, size});
    }
  }
}

// The flag is set by getTexture when a sub-texture name resolves to its atlas.
Bool cResourceManager::isAtlasTexture(cTexture* texture) { return texture && texture->isAtlas(); }

Bool cResourceManager::isAtlasName(const String& name) {
  // This is an exact compare against the normalised names, so the caller must pass the lower-case,
  // forward-slash form.
  for (const String& atlas : m_atlas_names)
    if (atlas == name) return true;
  return false;
}

Bool cResourceManager::isSubTextureResource(iResource* resource) {
  return resource && isSubTexture(resource->getName());
}

Bool cResourceManager::isSubTexture(const String& name) { return m_sub_textures.count(toLowerAscii(name)) != 0; }

const SubTextureInfo& cResourceManager::getSubTextureInfo(const String& name) {
  // A name with no entry asserts, then gets this shared default.
  static const SubTextureInfo none;
  const auto it = m_sub_textures.find(toLowerAscii(name));
  if (it != m_sub_textures.end()) return it->second;
  ENGINE_ASSERT(false);
  return none;
}


}  // namespace Engine
