#include "files_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <minizip/zip.h>
#include <stdexcept>

#include "math/encoding.h"
#include "test_support.h"

namespace FilesTest {

void writePack(const std::string& path, const std::vector<PackItem>& items) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("cannot create " + path);
  for (const PackItem& item : items) {
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            item.stored ? 0 : Z_DEFLATED, item.stored ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK ||
        zipWriteInFileInZip(zip, item.bytes.data(), static_cast<unsigned>(item.bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK)
      throw std::runtime_error("cannot write " + item.name + " into " + path);
  }
  zipClose(zip, nullptr);
}

std::string readWhole(Engine::iFile* file) {
  if (!file) return std::string();
  std::unique_ptr<Engine::iFile> owner(file);
  std::string bytes(static_cast<std::size_t>(file->getSize()), '\0');
  const Int got = file->read(&bytes[0], static_cast<Int>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return bytes;
}

Folders makeFolders(const std::string& app) {
  Folders folders;
  folders.root = TestSupport::freshDir("roots/" + app);
  folders.data = folders.root + "data/";
  folders.writable = TestSupport::freshDir("data/" + app);
  TestSupport::writeFile(folders.data + "sys/constants.xml",
                         "<constants><game app_directory=\"" + app + "\" window_title=\"T\"/></constants>");
  return folders;
}

std::unique_ptr<Engine::cFileManager> makeFileManager(const Folders& folders, Engine::PackFilter filter) {
  return std::make_unique<Engine::cFileManager>(utf8ToUtf16(folders.root.data(), folders.root.size()), "pack",
                                                filter);
}

}  // namespace FilesTest
