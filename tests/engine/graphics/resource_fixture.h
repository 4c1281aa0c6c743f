#pragma once
// The graphics service with a file manager on a fresh data folder and a
// resource manager, for the tests that load resources from files.
#include <memory>
#include <string>

#include "files_fixture.h"
#include "graphics_fixture.h"
#include "resource/resourcemanager.h"
#include "test_support.h"

namespace GraphicsTest {

class ResourceFixture : public GraphicsFixture {
 protected:
  // A fresh data folder of the given name; a 1280x1024 display and a 64x48
  // window.
  void prepare(const std::string& folder) {
    m_folders = FilesTest::makeFolders(folder);
    display(1280, 1024, 1280, 984);
    settings(64, 48, false);
  }
  void TearDown() override {
    m_resources.reset();
    GraphicsFixture::TearDown();
    m_files.reset();
  }
  void write(const std::string& name, const std::string& bytes) { TestSupport::writeFile(m_folders.data + name, bytes); }
  // The file manager, the graphics service and the resource manager, once
  // the files are written.
  void open() {
    m_files = FilesTest::makeFileManager(m_folders);
    start();
    m_resources = std::make_unique<Engine::cResourceManager>();
  }

  FilesTest::Folders m_folders;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
};

}  // namespace GraphicsTest
