#pragma once
// A file manager whose atomic save fails part-way through one chosen call,
// as a crash would: `m_bytes` bytes of the new data stay in the temporary
// file, and from then on nothing more reaches the disk. It also fails reads
// and saves as an ordinary user meets them, which root (who runs the tests)
// never does: files it may not open, a folder it may write but not list, a
// folder it may not search, and files whose save fails for a given cause (a
// full disk, a folder of another owner). It counts the bytes read.
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>

#include "files/file_manager.h"
#include "files/save_error.h"
#include "log/log.h"
#include "test_support.h"

// Adds what is read of a file to a count.
class cCountedFile : public Engine::iFile {
 public:
  cCountedFile(Engine::iFile* file, Int& count) : m_file(file), m_count(count) {}
  LongLong getSize() override { return m_file->getSize(); }
  LongLong seek(LongLong offset, Int origin) override { return m_file->seek(offset, origin); }
  Int read(void* buffer, Int size) override {
    const Int got = m_file->read(buffer, size);
    m_count += got;
    return got;
  }
  Int write(const void* buffer, Int size) override { return m_file->write(buffer, size); }
  void close() override { m_file->close(); }

 private:
  std::unique_ptr<Engine::iFile> m_file;
  Int& m_count;
};

class cFailingFileManager : public Engine::cFileManager {
 public:
  using Engine::cFileManager::cFileManager;

  Int saveFile(const String& name, const void* data, UInt size) override {
    if (m_failed) throw "disk gone";
    const auto fault = m_save_faults.find(Engine::toLowerAscii(name));
    if (fault != m_save_faults.end())
      throw Engine::cSaveError("Can't write file \"" + getWritablePath() + name + "\".", fault->second);
    if (m_calls++ != m_fail_call) return Engine::cFileManager::saveFile(name, data, size);
    m_failed = true;
    m_size = size;
    const String path = getWritablePath() + name;
    const std::size_t slash = path.rfind('/');
    const String temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".tmp";
    TestSupport::writeFile(temporary, String(static_cast<const char*>(data), std::min(m_bytes, size)));
    throw "disk failure";
  }

  // As for a folder the game may no longer write in: no file is renamed.
  Bool renameFile(const String& name, const String& new_name) override {
    if (!m_unrenamable) return Engine::cFileManager::renameFile(name, new_name);
    errno = EACCES;
    return false;
  }

  // As for a file of mode 000 or of another owner: listed, never opened.
  Engine::iFile* openFile(const String& name) override {
    ++m_opens;
    if (!m_unopenable.count(Engine::toLowerAscii(name)) && !hidden(name)) {
      Engine::iFile* file = Engine::cFileManager::openFile(name);
      return file ? new cCountedFile(file, m_bytes_read) : nullptr;
    }
    lastErrorText() = "Can't open file \"" + getWritablePath() + name + "\".";
    return nullptr;
  }
  // As for a folder of mode 0300: the index never held its files, and a
  // listing fails.
  Bool fileExists(const String& name) override { return !hidden(name) && Engine::cFileManager::fileExists(name); }
  void listWritableFiles(const String& folder, Engine::FileList& out) override {
    if (within(folder, m_unlistable)) throw "Permission denied";
    // Its names are read, but none can be looked up.
    if (within(folder, m_unsearchable)) return;
    Engine::cFileManager::listWritableFiles(folder, out);
  }
  // As for a folder of mode 0600 or 0000, or another owner's at 0700: no
  // look-up of a name in it can tell whether it is there.
  Engine::eDiskEntry writableEntry(const String& name) override {
    if (within(name, m_unsearchable)) return Engine::eDiskEntry::Unknown;
    return Engine::cFileManager::writableEntry(name);
  }

  static Bool within(const String& name, const String& folder) {
    return !folder.empty() && Engine::toLowerAscii(name).compare(0, folder.size(), folder) == 0;
  }
  Bool hidden(const String& name) const { return within(name, m_unlistable) || within(name, m_unsearchable); }

  Int m_opens = 0;
  Int m_bytes_read = 0;
  std::map<String, Engine::eSaveFault> m_save_faults;
  std::set<String> m_unopenable;
  String m_unlistable;
  String m_unsearchable;
  Int m_calls = 0;
  Int m_fail_call = -1;
  UInt m_bytes = 0;
  UInt m_size = 0;
  Bool m_failed = false;
  Bool m_unrenamable = false;
};
