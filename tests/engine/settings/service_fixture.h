#pragma once
// A data folder and a private writable folder with the file manager and the
// resource manager running on them, as the engine creates them at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/file_manager.h"
#include "resource/resourcemanager.h"
#include "test_support.h"

class ServiceFixture : public ::testing::Test {
 protected:
  static constexpr const char* kApp = "orvtest";

  // Writes the shipped "sys/constants.xml" (and wipes both folders).
  void startWith(const std::string& constants_xml) {
    stopServices();
    m_root = TestSupport::freshDir("root");
    TestSupport::freshDir("data");
    m_writable = TestSupport::freshDir("data/" + std::string(kApp));
    TestSupport::writeFile(dataPath("sys/constants.xml"), constants_xml);
    startServices();
  }

  // A new run on the same folders: every index is built again from disk.
  void restart() {
    stopServices();
    startServices();
  }

  void startServices() {
    m_files = std::make_unique<Engine::cFileManager>(
        std::wstring(m_root.begin(), m_root.end()), "pack", nullptr);
    m_resources = std::make_unique<Engine::cResourceManager>();
  }

  void stopServices() {
    m_resources.reset();
    m_files.reset();
  }

  void TearDown() override { stopServices(); }

  std::string dataPath(const std::string& name) const { return m_root + "data/" + name; }
  std::string writablePath(const std::string& name) const { return m_writable + name; }

  std::string m_root;
  std::string m_writable;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
};

inline std::string constantsXml(const std::string& groups) {
  return "<constants><game app_directory=\"orvtest\"/>" + groups + "</constants>";
}
