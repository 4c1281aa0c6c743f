#pragma once
// The profile store's services on a private writable folder, with the
// profile folder "profiles/".
#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>

#include "../settings/service_fixture.h"
#include "failing_file_manager.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "settings/constants.h"

// The log goes to stderr from the start, so a test can read it.
inline const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

// The Int value, or -1 when there is none: a row of a table that misses it
// fails and lets the rows after it run.
inline Int intValue(const String& name) {
  const auto found = Engine::properties<Engine::ePropertyType::Int>().find(name);
  return found == Engine::properties<Engine::ePropertyType::Int>().end() ? -1 : found->second;
}

// A player's property file naming her, with the given value lines.
inline std::string propsFile(const char* name, const char* values) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"") + name + "\">\n" + values +
         "</props>";
}

// How many whole lines of the text are exactly `line`.
inline int countLines(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    n += text.compare(start, end - start, line) == 0 && end - start == line.size();
    start = end + 1;
  }
  return n;
}

inline std::list<String> namesOf(const Engine::cProfile& profile) {
  std::list<String> names;
  profile.getProfileNames(names);
  return names;
}

class ProfileFixture : public ServiceFixture {
 protected:
  void SetUp() override {
    Engine::clearAllProperties();
    Engine::cProfile::resetRun();
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  }

  void TearDown() override {
    m_constants.reset();
    ServiceFixture::TearDown();
    Engine::clearAllProperties();
  }

  // A new run: services re-created, so every index comes from the disk, and
  // nothing the last run held beside the files.
  void rerun() {
    m_constants.reset();
    Engine::cProfile::resetRun();
    restart();
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  }

  // A new run whose saves fail from the given call on, as when the program
  // dies there.
  cFailingFileManager& rerunFailingAt(Int call, UInt bytes = 0) {
    m_constants.reset();
    Engine::cProfile::resetRun();
    stopServices();
    auto* failing = new cFailingFileManager(std::wstring(m_root.begin(), m_root.end()), "pack", nullptr);
    failing->m_fail_call = call;
    failing->m_bytes = bytes;
    m_files.reset(failing);
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    return *failing;
  }

  // The next run finds the player as the list's current user, with her file.
  void expectCurrentUser(const char* name) {
    rerun();
    String user;
    Bool has_file = false;
    Engine::cProfile::getCurrentUser(user, &has_file);
    EXPECT_EQ(user, name);
    EXPECT_TRUE(has_file);
  }

  std::string profileFile(const std::string& name) { return writablePath("profiles/" + name); }
  std::string readProfileFile(const std::string& name) { return TestSupport::readFile(profileFile(name)); }
  bool hasProfileFile(const std::string& name) { return TestSupport::fileExists(profileFile(name)); }

  std::unique_ptr<Engine::cConstants> m_constants;
};
