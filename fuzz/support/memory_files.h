/*
 * Serves fuzz targets a file system held in memory. cMemoryFile reads from its own string with a
 * position clamped to the data. cMemoryFileManager keeps writable files and shipped files in two
 * maps keyed by lower-cased name. Opening a file hands out a new cMemoryFile over a copy of the
 * entry, so a later save leaves an open file unchanged. Saves replace a whole entry, renames move
 * one without overwriting, and folder queries, real-file checks and creation report nothing.
 */
#pragma once
// A file manager over files held in memory, for fuzz targets: reads and
// atomic saves by name, no disk.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "files/file.h"
#include "files/file_manager.h"

namespace FuzzSupport {

class cMemoryFile : public Engine::iFile {
 public:
  explicit cMemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}
  LongLong getSize() override { return static_cast<LongLong>(m_bytes.size()); }
  // Origin 0 counts from the start, 1 from the position, any other value from the end, and the
  // result is clamped to [0, size]: in a 10-byte file, seek(-3, 2) gives 7, then seek(5, 1) gives
  // 10, not 12.
  LongLong seek(LongLong offset, Int origin) override {
    const LongLong base = origin == 0 ? 0 : origin == 1 ? m_position : getSize();
    m_position = static_cast<Int>(std::clamp<LongLong>(base + offset, 0, getSize()));
    return m_position;
  }
  // A negative size reads nothing, and a read past the end is cut short: at position 8 of a
  // 10-byte file, read(5) copies 2 bytes.
  Int read(void* buffer, Int size) override {
    const Int count = std::clamp(size, 0, static_cast<Int>(getSize()) - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
  }
  Int write(const void*, Int) override { return 0; }
  void close() override {}

 private:
  std::string m_bytes;
  Int m_position = 0;
};

class cMemoryFileManager : public Engine::iFileManager {
 public:
  // Lower-cased names, as the file manager keys them.
  std::map<String, std::string> files;
  // The data folder's files, which those of `files` hide.
  std::map<String, std::string> shipped;

  const WString& getDataFolder() const override { return m_folder; }
  const WString& getWritableFolder() const override { return m_folder; }
  Bool realFileExists(const WString&) override { return false; }
  void findFiles(const WString&, Engine::WFileList&, Bool) override {}
  void moveFile(const WString&, const WString&) override {}
  // Only `files` is searched here; shipped files are reached through openShippedFile alone. An
  // absent name gives nullptr.
  Engine::iFile* openFile(const String& name) override {
    const auto found = files.find(Engine::toLowerAscii(name));
    return found == files.end() ? nullptr : new cMemoryFile(found->second);
  }
  Engine::iFile* openShippedFile(const String& name) override {
    const auto found = shipped.find(Engine::toLowerAscii(name));
    return found == shipped.end() ? nullptr : new cMemoryFile(found->second);
  }
  Engine::iFile* createFile(const String&, Bool) override { return nullptr; }
  Bool deleteFile(const String& name) override { return files.erase(Engine::toLowerAscii(name)) != 0; }
  Bool renameFile(const String& name, const String& new_name) override {
    const auto found = files.find(Engine::toLowerAscii(name));
    // errno is set before the outcome is known and stays set on success: ENOENT for a missing
    // source, EEXIST otherwise.
    errno = found == files.end() ? ENOENT : EEXIST;
    // emplace refuses an existing target, renaming a file to its own name included, and both
    // entries stay as they were.
    if (found == files.end() || !files.emplace(Engine::toLowerAscii(new_name), found->second).second) return false;
    files.erase(found);
    return true;
  }
  Bool fileExists(const String& name) override { return files.count(Engine::toLowerAscii(name)) != 0; }
  Bool realFileExists(const String&) override { return false; }
  Bool isWritableFile(const String& name) override { return fileExists(name); }
  void listFiles(const String&, Engine::FileList&, Bool) override {}
  // The folder is matched as given, not lower-cased, and only direct children are listed: for
  // "sys/", "sys/a.xml" gives "a.xml" and "sys/b/c.xml" is skipped. `out` is appended to, not
  // cleared.
  void listWritableFiles(const String& folder, Engine::FileList& out) override {
    for (const auto& [name, bytes] : files)
      if (name.compare(0, folder.size(), folder) == 0 && name.find('/', folder.size()) == String::npos)
        out.push_back(name.substr(folder.size()));
  }
  void moveFile(const String&, const String&) override {}
  Int saveFile(const String& name, const void* data, UInt size) override {
    files[Engine::toLowerAscii(name)].assign(static_cast<const char*>(data), size);
    return static_cast<Int>(size);
  }

 private:
  WString m_folder;
};

}  // namespace FuzzSupport
