#pragma once
// Test packs made with minizip's zip writer, and a file manager over fresh
// data and writable folders.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/file_manager.h"

namespace FilesTest {

struct PackItem {
  std::string name;
  std::string bytes;
  bool stored = false;  // no compression, so the bytes can be found in the file
};

void writePack(const std::string& path, const std::vector<PackItem>& items);

// The whole content of a file object (deleted afterwards); "" for null.
std::string readWhole(Engine::iFile* file);

// A program folder with data/sys/constants.xml naming `app`, and that
// application's writable folder, both fresh.
struct Folders {
  std::string root;      // the program folder (with '/')
  std::string data;      // root + "data/"
  std::string writable;  // $XDG_DATA_HOME/<app>/
};
Folders makeFolders(const std::string& app);

std::unique_ptr<Engine::cFileManager> makeFileManager(const Folders& folders,
                                                      Engine::PackFilter filter = nullptr);

}  // namespace FilesTest
