// A screen's loader on real layout files: what it queues, how the steps
// move the loading bar, and that a purge gives every reference back.
#include "common/resourceloader.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/loadingbar.h"
#include "game_services.h"
#include "resource/resource.h"
#include "resource/resourcemanager.h"

namespace {

// Records every call in order, so a test can compare the whole sequence the loader produced.
class cRecordingBar : public iLoadingBar {
 public:
  void setVisible(Bool visible) override { m_visible.push_back(visible); }
  void showRandomTip() override { ++m_tips; }
  void setProgress(Float fraction) override { m_progress.push_back(fraction); }

  std::vector<Bool> m_visible;
  int m_tips = 0;
  std::vector<Float> m_progress;
};

// A screen whose layout is the files it is given.
class cTestScreen : public cResourceLoader {
 public:
  explicit cTestScreen(std::vector<const char*> files) : m_files(std::move(files)) {}
  // Hands the screen's file list to the loader; m_files belongs to the screen, so the pointers it
  // passes stay valid for as long as the screen does.
  void precache() override { requestResources(m_files.data(), static_cast<UInt>(m_files.size())); }

 private:
  std::vector<const char*> m_files;
};

class ResourceLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // In a.xml, the label has a filename but no texture, so only.fnt is never queued. The image
    // queues both its texture and its filename.
    m_services.writeData("screen/a.xml",
                         "<root><sprite texture=\"a.png\"/><box><image texture=\"b.png\" filename=\"b.wav\"/>"
                         "</box><label filename=\"only.fnt\"/></root>");
    m_services.writeData("screen/b.xml", "<root><image texture=\"c.png\"/></root>");
    m_services.writeData("screen/plain.xml", "<root><label text=\"x\"/></root>");
    // In repeat.xml, only "a" queues anything (a.png). Elements b, c and d each name a.png, which
    // is already pending, so none of their names is added.
    m_services.writeData(
        "screen/repeat.xml",
        "<root><a texture=\"a.png\"/><b texture=\"new.png\" filename=\"a.png\"/>"
        "<c texture=\"b.png\" filename=\"a.png\"/><d texture=\"a.png\" filename=\"other.png\"/></root>");
    m_services.start();
    // The loader reports to the global bar. TearDown clears it so no pointer to this fixture's
    // m_bar is left behind.
    g_loading_bar = &m_bar;
  }
  void TearDown() override { g_loading_bar = nullptr; }

  // References the resource manager holds for a name (0 when not cached).
  static int references(const char* name) {
    Engine::iResource* resource = Engine::iResourceManager::instance()->getResource(name);
    auto* counted = dynamic_cast<Engine::cResource*>(resource);
    if (!counted) return 0;
    // getResource adds a reference of its own, which is released below, so one is subtracted. For
    // example, after two loads the count reads 3 and this returns 2.
    const int count = counted->getRefCount() - 1;
    resource->release();
    return count;
  }

  Harness::cGameServices m_services;
  cRecordingBar m_bar;
};

TEST_F(ResourceLoader, QueuesEveryTexturedElementWithItsFileWhateverTheElementIsCalled) {
  cTestScreen screen({"screen/a.xml", "screen/b.xml"});
  screen.precache();
  // Children in child order: "box" before "label" before "sprite".
  EXPECT_EQ(screen.getPending(), (std::vector<String>{"b.png", "b.wav", "a.png", "c.png"}));
  // precache shows the bar once and asks for exactly one tip.
  EXPECT_EQ(m_bar.m_visible, (std::vector<Bool>{true}));
  EXPECT_EQ(m_bar.m_tips, 1);
}

TEST_F(ResourceLoader, LayoutsWithoutTexturesLoadAtOnceWithoutMovingTheBar) {
  // A missing layout queues nothing either, so the first load reports done at once.
  cTestScreen screen({"screen/plain.xml", "screen/missing.xml"});
  screen.precache();
  EXPECT_TRUE(screen.getPending().empty());
  EXPECT_TRUE(screen.load());
  EXPECT_TRUE(m_bar.m_progress.empty());
}

TEST_F(ResourceLoader, AnElementWhoseNamesArePendingAddsNeitherName) {
  cTestScreen screen({"screen/repeat.xml"});
  screen.precache();
  EXPECT_EQ(screen.getPending(), (std::vector<String>{"a.png"}));
}

TEST_F(ResourceLoader, WithProgressEachStepLoadsOneNameNewestFirstAndMovesTheBar) {
  cTestScreen screen({"screen/a.xml"});
  screen.precache();
  // There are three pending names and so three steps. The newest name (a.png) loads first, and the
  // bar moves to 1/3, then 2/3, then 1.
  EXPECT_FALSE(screen.load());
  EXPECT_FALSE(screen.load());
  EXPECT_TRUE(screen.load());
  EXPECT_EQ(screen.getLoaded(), (std::vector<String>{"a.png", "b.wav", "b.png"}));
  ASSERT_EQ(m_bar.m_progress.size(), 3u);
  EXPECT_FLOAT_EQ(m_bar.m_progress[0], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(m_bar.m_progress[1], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(m_bar.m_progress[2], 1.0f);
}

TEST_F(ResourceLoader, WithoutProgressOneStepLoadsEverything) {
  cTestScreen screen({"screen/a.xml"});
  // This must come before precache, which hides the bar instead of showing it.
  screen.setShowProgress(false);
  screen.precache();
  EXPECT_EQ(m_bar.m_visible, (std::vector<Bool>{false}));
  EXPECT_TRUE(screen.load());
  EXPECT_EQ(screen.getLoaded().size(), 3u);
  EXPECT_TRUE(m_bar.m_progress.empty());
}

TEST_F(ResourceLoader, PurgeGivesBackOneReferencePerLoadAndASecondPurgeNothing) {
  cTestScreen screen({"screen/b.xml"});
  screen.setShowProgress(false);
  screen.precache();
  screen.load();
  // A second round queues and loads c.png again, so the manager holds two references, and purge
  // must give back both.
  screen.precache();
  screen.load();
  EXPECT_EQ(screen.getLoaded(), (std::vector<String>{"c.png", "c.png"}));
  EXPECT_EQ(references("c.png"), 2);
  screen.purge();
  EXPECT_EQ(references("c.png"), 0);
  EXPECT_TRUE(screen.getLoaded().empty());
  // The loaded list is now empty, so a second purge releases nothing more.
  screen.purge();
  EXPECT_EQ(references("c.png"), 0);
}

TEST_F(ResourceLoader, NamesWrittenInCapitalsAreReleasedToo) {
  m_services.writeData("screen/caps.xml", "<root><image texture=\"Gfx/Button.PNG\"/></root>");
  // The file is written after SetUp started the services, so they are restarted before the screen
  // reads it.
  m_services.restart();
  cTestScreen screen({"screen/caps.xml"});
  screen.setShowProgress(false);
  screen.precache();
  screen.load();
  // The cached name is the lower-case form of "Gfx/Button.PNG".
  EXPECT_EQ(references("gfx/button.png"), 1);
  screen.purge();
  EXPECT_EQ(references("gfx/button.png"), 0);
}

TEST_F(ResourceLoader, ALoaderWithoutALoadingBarStillLoads) {
  // With no bar at all, loading still takes one step per pending name.
  g_loading_bar = nullptr;
  cTestScreen screen({"screen/a.xml"});
  screen.precache();
  EXPECT_FALSE(screen.load());
  EXPECT_FALSE(screen.load());
  EXPECT_TRUE(screen.load());
}

}  // namespace
