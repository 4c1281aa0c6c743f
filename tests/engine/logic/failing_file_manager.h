#pragma once
// A file manager whose atomic save fails part-way through one chosen call,
// as a crash would: `m_bytes` bytes of the new data stay in the temporary
// file, and from then on nothing more reaches the disk.
#include <algorithm>

#include "files/file_manager.h"
#include "test_support.h"

class cFailingFileManager : public Engine::cFileManager {
 public:
  using Engine::cFileManager::cFileManager;

  Int saveFile(const String& name, const void* data, UInt size) override {
    if (m_failed) throw "disk gone";
    if (m_calls++ != m_fail_call) return Engine::cFileManager::saveFile(name, data, size);
    m_failed = true;
    m_size = size;
    const String path = getWritablePath() + name;
    const std::size_t slash = path.rfind('/');
    const String temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".tmp";
    TestSupport::writeFile(temporary, String(static_cast<const char*>(data), std::min(m_bytes, size)));
    throw "disk failure";
  }

  Int m_calls = 0;
  Int m_fail_call = -1;
  UInt m_bytes = 0;
  UInt m_size = 0;
  Bool m_failed = false;
};
