/*
 * Exercises the resource manager's cache through a subclass whose loaders make fake resources,
 * while real XML documents come from files in the fixture's writable folder. The tests cover
 * several behaviours: names fold to lower case so different spellings share one entry, and a kind
 * clash throws a C string. Reference counts decide what removal and freeUnreferenced delete. The
 * resource log is written as UTF-16 XML that preload reads back. g_deleted counts destructor runs,
 * so each test can check how many resources the manager deleted; the fixture zeroes it before
 * building the managers.
 */
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "resource/resourcemanager.h"
#include "test_support.h"
#include "xml/xml.h"

using namespace Engine;

namespace {

// Incremented only by ~cFakeResource; zeroed in SetUp and again per loop case, so each expectation
// counts deletions of the current test or case alone.
Int g_deleted = 0;

// A resource of any kind, standing in for the kinds loaded elsewhere.
class cFakeResource : public cResource {
 public:
  cFakeResource(const String& name, eResourceType type) : cResource(name), m_type(type) {}
  ~cFakeResource() override { ++g_deleted; }
  eResourceType getType() const override { return m_type; }

 private:
  eResourceType m_type;
};

class cTestResourceManager : public cResourceManager {
 public:
  // One factory per kind, fixed at compile time, so each make<K> decays to the plain function
  // pointer getOrLoad takes.
  template <eResourceType K>
  static iResource* make(const String& name) {
    return new cFakeResource(name, K);
  }
  cFakeResource* getFakeTexture(const String& name) {
    iResource* resource = getOrLoad(name, RT_TEXTURE, make<RT_TEXTURE>);
    // Registering the same resource again does not add a second device entry: three calls on two
    // distinct resources give a count of 2 in NamesAreSharedCaseBlind.
    addDeviceResource(resource);
    return static_cast<cFakeResource*>(resource);
  }
  // Fonts are never passed to addDeviceResource, so only textures show up in
  // getDeviceResourceCount.
  cFakeResource* getFakeFont(const String& name) {
    return static_cast<cFakeResource*>(getOrLoad(name, RT_FONT, make<RT_FONT>));
  }
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_deleted = 0;
    m_folders = FilesTest::makeFolders("restest");
    m_files = FilesTest::makeFileManager(m_folders);
    m_resources = std::make_unique<cTestResourceManager>();
  }
  // Tears down in the reverse of SetUp's order, the resource manager (and the resources it still
  // caches) before the file manager.
  void TearDown() override {
    m_resources.reset();
    m_files.reset();
  }
  FilesTest::Folders m_folders;
  std::unique_ptr<cFileManager> m_files;
  std::unique_ptr<cTestResourceManager> m_resources;
};

// A resource outside any manager: the count starts at 1, each release returns true and never
// deletes (1 to 0 to -1), and addRef returns the same pointer while taking -1 back to 0.
TEST(Resource, CountingNeverDeletes) {
  cFakeResource resource("r", RT_SOUND);
  EXPECT_TRUE(resource.isReferenced());
  EXPECT_TRUE(resource.release());
  EXPECT_FALSE(resource.isReferenced());
  EXPECT_TRUE(resource.release());
  EXPECT_EQ(resource.getRefCount(), -1);
  EXPECT_EQ(resource.addRef(), &resource);
  EXPECT_EQ(resource.getRefCount(), 0);
  EXPECT_FALSE(resource.isReferenced());
  EXPECT_EQ(resource.getName(), "r");
}

// Both spellings resolve to one object with count 2, and the name it keeps is the lower-cased one.
TEST_F(ResourceManagerTest, NamesAreSharedCaseBlind) {
  cFakeResource* first = m_resources->getFakeTexture("Gfx/Button.PNG");
  cFakeResource* second = m_resources->getFakeTexture("gfx/button.png");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(first->getName(), "gfx/button.png");
  EXPECT_EQ(m_resources->getResourceName(first), "gfx/button.png");
  // Only case is folded: a backslash is a different name, so this makes a second resource.
  EXPECT_NE(m_resources->getFakeTexture("gfx\\button.png"), first);
  EXPECT_EQ(m_resources->getDeviceResourceCount(), 2u);
}

TEST_F(ResourceManagerTest, AnotherKindUnderTheSameNameIsRefused) {
  m_resources->getFakeTexture("a.png");
  try {
    m_resources->getXML("a.png");
    FAIL() << "no exception";
  } catch (const char* error) {
    EXPECT_STREQ(error, "Wrong resource type.");
  }
  try {
    // The type check also follows the case-blind lookup: "A.PNG" finds the texture entry and the
    // font request is refused.
    m_resources->getFakeFont("A.PNG");
    FAIL() << "no exception";
  } catch (const char* error) {
    EXPECT_STREQ(error, "Wrong resource type.");
  }
  cFakeResource stranger("s", RT_SOUND);
  try {
    m_resources->getResourceName(&stranger);
    FAIL() << "no exception";
  } catch (const char* error) {
    EXPECT_STREQ(error, "Unknown resource.");
  }
}

TEST_F(ResourceManagerTest, GetResourceGoesByExtension) {
  TestSupport::writeFile(m_folders.writable + "a.xml", "<r v='1'/>");
  // Both managers are rebuilt after the file is written straight to disk, so the new file manager
  // starts from a folder that already holds a.xml.
  m_files = nullptr;
  m_resources.reset();
  m_files = FilesTest::makeFileManager(m_folders);
  m_resources = std::make_unique<cTestResourceManager>();
  // "txt" maps to RT_UNKNOWN, so getResource returns null and caches nothing.
  EXPECT_EQ(m_resources->getResource("readme.txt"), nullptr);
  std::set<String> names;
  m_resources->listResources(names);
  EXPECT_TRUE(names.empty());
  // getTypeByExtension is case-sensitive ("PNG" is unknown), yet "A.XML" loads as XML, so
  // getResource lowers the name before taking its extension.
  iResource* document = m_resources->getResource("A.XML");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getType(), RT_XML);
  EXPECT_EQ(static_cast<cXML*>(document)->getAttribute(L"v"), L"1");
  EXPECT_EQ(static_cast<cXML*>(document), m_resources->getXML("a.xml"));
}

// releaseResource finds names case-blind and stops at zero: the third call leaves the count at 0.
TEST_F(ResourceManagerTest, ReleaseByNameAndFreeUnreferenced) {
  cFakeResource* texture = m_resources->getFakeTexture("gfx/button.png");
  m_resources->releaseResource("Gfx/Button.PNG");
  EXPECT_EQ(texture->getRefCount(), 1);
  m_resources->releaseResource("gfx/button.png");
  EXPECT_EQ(texture->getRefCount(), 0);
  m_resources->releaseResource("gfx/button.png");
  EXPECT_EQ(texture->getRefCount(), 0);
  m_resources->getFakeTexture("kept.png");
  // Only the texture at count 0 is deleted; kept.png still holds the reference its getter handed
  // out. The deleted one also leaves the device list.
  m_resources->freeUnreferenced();
  EXPECT_EQ(g_deleted, 1);
  std::set<String> names;
  m_resources->listResources(names);
  EXPECT_EQ(names, std::set<String>{"kept.png"});
  EXPECT_EQ(m_resources->getDeviceResourceCount(), 1u);
}

TEST_F(ResourceManagerTest, RemovedDocumentIsReadAgain) {
  // 10 is the byte length of the document text.
  m_files->saveFile("x.xml", "<r v='1'/>", 10);
  cXML* first = m_resources->getXML("x.xml");
  m_files->saveFile("x.xml", "<r v='2'/>", 10);
  // A cached document is not read again when its file changes.
  EXPECT_EQ(m_resources->getXML("x.xml"), first);
  // Removal drops the cache entry without deleting the held document, so the next get reads the
  // file anew.
  m_resources->removeResource("x.xml");
  cXML* second = m_resources->getXML("x.xml");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->getAttribute(L"v"), L"2");
  delete first;  // no longer cached: its holder deletes it
  EXPECT_EQ(m_resources->getResourceName(second), "x.xml");
}

// A removed resource is never lost: nobody holds an unreferenced one, so it
// goes at once; a held one is its holder's to delete, and whatever a holder
// only released goes when unreferenced resources are freed or the manager
// ends.
TEST_F(ResourceManagerTest, RemovedResourcesAreDeletedOnceAndNeverLost) {
  enum class eThen { Nothing, HolderDeletes, FreeUnreferenced, ManagerEnds };
  const struct {
    const char* what;
    Int releases;  // of the one reference the getter handed out
    eThen then;
    Int deleted_at_removal;
    Int deleted_after;
  } cases[] = {
      {"unreferenced", 1, eThen::Nothing, 1, 1},
      {"held and deleted by its holder", 0, eThen::HolderDeletes, 0, 1},
      {"released after the removal, then freed", 0, eThen::FreeUnreferenced, 0, 1},
      {"released after the removal, then the manager ends", 0, eThen::ManagerEnds, 0, 1},
  };
  // Each case starts from a fresh manager and a zeroed counter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_resources.reset();
    m_resources = std::make_unique<cTestResourceManager>();
    g_deleted = 0;
    cFakeResource* texture = m_resources->getFakeTexture("gfx/a.png");
    // One release takes the getter's reference to 0 before removal, so removal deletes the
    // resource at once.
    for (Int i = 0; i < c.releases; ++i) texture->release();
    m_resources->removeResource("gfx/a.png");
    EXPECT_EQ(g_deleted, c.deleted_at_removal);
    // Whether or not the resource was deleted, removal leaves it in neither the name table nor the
    // device list.
    EXPECT_EQ(m_resources->getNameCount(), 0u);
    EXPECT_EQ(m_resources->getDeviceResourceCount(), 0u);
    switch (c.then) {
      case eThen::Nothing: break;
      case eThen::HolderDeletes: delete texture; break;
      case eThen::FreeUnreferenced:
        texture->release();
        m_resources->freeUnreferenced();
        break;
      case eThen::ManagerEnds:
        texture->release();
        m_resources.reset();
        break;
    }
    EXPECT_EQ(g_deleted, c.deleted_after);
    // Ending the manager again after the case must not delete the removed resource a second time.
    if (m_resources) m_resources.reset();
    EXPECT_EQ(g_deleted, c.deleted_after) << "deleted twice";
  }
}

// A document cached while its file is moved in is read again afterwards,
// and the one cached before is not left without an owner.
TEST_F(ResourceManagerTest, MovingAFileInDeletesItsUnreferencedCachedDocument) {
  m_files->saveFile("x.xml", "<r v='1'/>", 10);
  // Released at once, so the cached document is unreferenced when the move replaces its file.
  m_resources->getXML("x.xml")->release();
  m_files->saveFile("staged.xml", "<r v='2'/>", 10);
  m_files->moveFile(m_folders.writable + "staged.xml", m_folders.writable + "x.xml");
  // The move drops the cache entry, so the next get reads the moved-in text ("2").
  EXPECT_EQ(m_resources->getNameCount(), 0u);
  cXML* again = m_resources->getXML("x.xml");
  EXPECT_EQ(again->getAttribute(L"v"), L"2");
}

TEST_F(ResourceManagerTest, BrokenDocumentIsCachedEmpty) {
  // A file that cannot be read still yields a document, empty and cached: the second get returns
  // the same pointer.
  cXML* broken = m_resources->getXML("missing.xml");
  EXPECT_EQ(broken->getChildCount(), 0u);
  EXPECT_EQ(m_resources->getXML("missing.xml"), broken);
}

// The log lists resources by path, not load order (a.png before b.png), with texture written as 0
// and font as 2. Quote and ampersand become entities, and the UTF-8 bytes C3 A9 become the single
// unit U+00E9.
TEST_F(ResourceManagerTest, ResourceLogHasOneLinePerResource) {
  m_resources->getFakeTexture("b.png");
  m_resources->getFakeTexture("a.png");
  m_resources->getFakeFont("q\"&\xC3\xA9.fnt");
  m_resources->writeResourceLog("log.xml");
  const WString expected =
      L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n"
      L"<Tag Path=\"a.png\" Type=\"0\" />\n<Tag Path=\"b.png\" Type=\"0\" />\n"
      L"<Tag Path=\"q&quot;&amp;\x00e9.fnt\" Type=\"2\" />\n</ResourceLog>";
  std::string bytes;
  // Each UTF-16 unit becomes two bytes, low byte first, with no byte order mark before them.
  for (wchar_t unit : expected) bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "log.xml"), bytes);
  // The log reads back as a document whose Tag children name the resources.
  cXML* log = m_resources->getXML("log.xml");
  XMLList tags;
  ASSERT_EQ(log->getChildren("Tag", tags), 3u);
  EXPECT_EQ(tags[2]->getAttribute(L"Path"), L"q\"&\x00e9.fnt");
}

// Writing the log over a folder neither throws nor touches the folder's contents, and leaves no
// ".taken.tmp" beside it.
TEST_F(ResourceManagerTest, ResourceLogThatCannotBeCreatedWritesNothing) {
  m_resources->getFakeTexture("a.png");
  // A folder where the file should go: the file cannot be created.
  TestSupport::writeFile(m_folders.writable + "taken/keep.txt", "old");
  EXPECT_NO_THROW(m_resources->writeResourceLog("taken"));
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "taken/keep.txt"), "old");
  EXPECT_FALSE(TestSupport::fileExists(m_folders.writable + ".taken.tmp"));
}

// preload(list, first, count) walks a slice of the Tag entries. (2,2) covers seven and minus,
// (3,1) covers minus alone; types 7 and -1 are skipped, so nothing loads. (0,100) runs past the
// end, loads the two Type 1 (XML) entries, and skips none.xml, which has no Type.
TEST_F(ResourceManagerTest, PreloadLoadsSlicesAndSkipsUnknownTypes) {
  m_files->saveFile("one.xml", "<r/>", 4);
  m_files->saveFile("two.xml", "<r/>", 4);
  const std::string list =
      "<ResourceLog><Tag Path='one.xml' Type='1'/><Tag Path='two.xml' Type='1'/>"
      "<Tag Path='seven.xml' Type='7'/><Tag Path='minus.xml' Type='-1'/><Tag Path='none.xml'/></ResourceLog>";
  // preload takes a non-const document, hence the const_cast on this read-only one.
  const cXML entries(list.data(), static_cast<UInt>(list.size()));
  std::set<String> names;
  m_resources->preload(const_cast<cXML*>(&entries), 2, 2);
  m_resources->preload(const_cast<cXML*>(&entries), 3, 1);
  m_resources->listResources(names);
  EXPECT_TRUE(names.empty());
  m_resources->preload(const_cast<cXML*>(&entries), 0, 100);
  m_resources->listResources(names);
  EXPECT_EQ(names, (std::set<String>{"one.xml", "two.xml"}));
}

// Ending the manager deletes every cached resource whatever its count: a.png still held twice and
// the released font, two deletions.
TEST_F(ResourceManagerTest, ShutdownDeletesEverything) {
  m_resources->getFakeTexture("a.png");
  m_resources->getFakeTexture("a.png");
  m_resources->getFakeFont("f.fnt")->release();
  m_resources.reset();
  EXPECT_EQ(g_deleted, 2);
}

TEST(ResourceManagerKinds, ExtensionTable) {
  const struct {
    const char* extension;
    eResourceType type;
  } rows[] = {{"dds", RT_TEXTURE}, {"png", RT_TEXTURE}, {"bmp", RT_TEXTURE}, {"xml", RT_XML},
              {"fnt", RT_FONT},    {"vsh", RT_VERTEX_SHADER}, {"ogg", RT_SOUND}, {"wav", RT_SOUND},
              {"mesh", RT_MESH},   {"anim", RT_ANIMATION}, {"txt", RT_UNKNOWN}, {"", RT_UNKNOWN},
              {"PNG", RT_UNKNOWN}};
  // The lookup is exact: "PNG" and the empty extension both give RT_UNKNOWN.
  for (const auto& row : rows) EXPECT_EQ(cResourceManager::getTypeByExtension(row.extension), row.type) << row.extension;
}

}  // namespace
