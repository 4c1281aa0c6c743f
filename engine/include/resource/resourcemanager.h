#pragma once
// The cache of named resources: each is loaded on first use by its
// lower-cased name, shared by everyone who asks for that name and counted by
// reference. Texture atlases resolve sub-texture names to their atlas.
#include <map>
#include <set>
#include <vector>

#include "core/singleton.h"
#include "core/types.h"
#include "math/vector2.h"
#include "resource/hold_budget.h"
#include "resource/resource.h"

namespace Engine {

class cTexture;
class cFont;
class cShader;
class cSoundResource;
class iMesh;
class cAnimation;
class cXML;
class iXML;

// A sub-texture's atlas (index into the atlas names) and its rectangle.
struct SubTextureInfo {
  Int atlasIndex = 0;
  Vector2 position;
  Vector2 size;
};

// Each kind's own source file defines the conversion of its pointer (the
// classes are incomplete here); null stays null.
iResource* asResource(cTexture* texture);
iResource* asResource(cFont* font);
iResource* asResource(cShader* shader);
iResource* asResource(cSoundResource* sound);
iResource* asResource(iMesh* mesh);
iResource* asResource(cAnimation* animation);

class iResourceManager : public cSingleton<iResourceManager> {
 public:
  ~iResourceManager() override = default;

  virtual cTexture* getTexture(const String& name) = 0;
  virtual cFont* getFont(const String& name) = 0;
  virtual cSoundResource* getSound(const String& name) = 0;
  virtual iMesh* getMesh(const String& name) = 0;
  virtual cAnimation* getAnimation(const String& name) = 0;
  virtual cXML* getXML(const String& name) = 0;
  // Drops the name (exactly as passed) from the cache, so the next request
  // loads it anew. An unreferenced resource is deleted; a referenced one is
  // left to its holder, and the manager deletes it at its own end if the
  // holder never does.
  virtual void removeResource(const String& name) = 0;
  // Drops every entry of the resource; called by its destructor.
  virtual void forgetResource(iResource* resource) = 0;
  virtual void deleteSoundResources() = 0;
  virtual void unloadAll() = 0;
  virtual void reloadAll() = 0;
  virtual void reloadTextures() = 0;
  // Throws "Unknown resource." (const char*) for a resource not cached.
  virtual const String& getResourceName(iResource* resource) = 0;
  virtual void writeResourceLog(const String& file_name) = 0;
  virtual void preload(iXML* list, UInt first, UInt last) = 0;
  virtual void deleteUnreferenced() = 0;
  virtual void freeUnreferenced() = 0;
  virtual void listResources(std::set<String>& out) = 0;
  // Loads by the name's extension; null for an extension of no kind.
  virtual iResource* getResource(const String& name) = 0;
  // release() on the name (exactly as passed) when cached and referenced.
  virtual void releaseResource(const String& name) = 0;
  virtual Bool isAtlasTexture(cTexture* texture) = 0;
  virtual Bool isAtlasName(const String& name) = 0;
  virtual Bool isSubTextureResource(iResource* resource) = 0;
  virtual Bool isSubTexture(const String& name) = 0;
  virtual const SubTextureInfo& getSubTextureInfo(const String& name) = 0;
  // Files that failed to decode in this run (pictures, fonts, sounds), or
  // pictures the budget of what the game holds refused, by file name: a
  // resource of such a name stays empty instead of reading the file again
  // at each use. A decode that failed keeps what it was charged for the
  // run (`kept`), so the work of decodes that fail adds up within the
  // budget as that of those held does; a refused picture was never decoded
  // and keeps nothing. A name remembered already keeps its first charge.
  virtual void rememberBrokenFile(const String& name, cHoldCharge kept) = 0;
  virtual Bool isBrokenFile(const String& name) const = 0;
};

class cResourceManager : public iResourceManager {
 public:
  // Loads the atlas description when the file manager knows "atlases.xml".
  cResourceManager();
  // Deletes every cached resource, referenced or not.
  ~cResourceManager() override;

  // Get-or-load: a cached name of another kind throws "Wrong resource
  // type." (const char*). Defined by each kind's file.
  cTexture* getTexture(const String& name) override;
  cFont* getFont(const String& name) override;
  cSoundResource* getSound(const String& name) override;
  iMesh* getMesh(const String& name) override;
  cAnimation* getAnimation(const String& name) override;
  cXML* getXML(const String& name) override;
  cShader* getVertexShader(const String& name);

  void removeResource(const String& name) override;
  void forgetResource(iResource* resource) override;
  void deleteSoundResources() override;
  void unloadAll() override;
  void reloadAll() override;
  void reloadTextures() override;
  const String& getResourceName(iResource* resource) override;
  void writeResourceLog(const String& file_name) override;
  void preload(iXML* list, UInt first, UInt last) override;
  void deleteUnreferenced() override;
  void freeUnreferenced() override;
  void listResources(std::set<String>& out) override;
  iResource* getResource(const String& name) override;
  void releaseResource(const String& name) override;
  Bool isAtlasTexture(cTexture* texture) override;
  Bool isAtlasName(const String& name) override;
  Bool isSubTextureResource(iResource* resource) override;
  Bool isSubTexture(const String& name) override;
  const SubTextureInfo& getSubTextureInfo(const String& name) override;
  void rememberBrokenFile(const String& name, cHoldCharge kept) override;
  Bool isBrokenFile(const String& name) const override;

  static eResourceType getTypeByExtension(const String& extension);
  // Sizes of the name map, the reverse map and the device-resource set.
  std::size_t getNameCount() const { return m_by_name.size(); }
  std::size_t getReverseCount() const { return m_by_resource.size(); }
  std::size_t getDeviceResourceCount() const { return m_device_resources.size(); }

 protected:
  // Makes a resource of one kind from its lower-cased name (loading it).
  using Factory = iResource* (*)(const String& lower_name);

  // Lower-cases the name; returns the cached resource with one more
  // reference, or constructs, caches and returns a new one.
  iResource* getOrLoad(const String& name, eResourceType kind, Factory make);
  void addDeviceResource(iResource* resource);
  // Fills the atlas tables (atlas kind's file).
  void loadAtlases();

 private:
  std::map<String, iResource*> m_by_name;
  std::map<iResource*, String> m_by_resource;
  std::set<iResource*> m_device_resources;
  // Removed from the cache while referenced: not found by name any more,
  // still owned here until deleted.
  std::set<iResource*> m_detached;
  std::vector<String> m_atlas_names;
  std::map<String, SubTextureInfo> m_sub_textures;
  // By lower-cased name, with what each keeps charged.
  std::map<String, cHoldCharge> m_broken_files;
};

}  // namespace Engine
