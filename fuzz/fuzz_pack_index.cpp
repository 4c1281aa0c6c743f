// A pack from untrusted bytes: its listing, the entry-name checks and the
// reading of every accepted entry must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/cstring.h"
#include "pack_reader.h"

namespace {

std::string g_folder;

void removeFolder() {
  std::remove((g_folder + "/input.pack").c_str());
  ::rmdir(g_folder.c_str());
}

const std::string& packPath() {
  static const std::string path = [] {
    char folder[] = "/tmp/orv-fuzz-pack-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    g_folder = folder;
    std::atexit(removeFolder);
    return g_folder + "/input.pack";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = packPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  zlib_filefunc_def functions = Engine::packFileFunctions();
  unzFile zip = unzOpen2(path.c_str(), &functions);
  if (!zip) return 0;
  try {
    Engine::PackEntry entry;
    for (Bool more = Engine::packFindFirst(zip, entry); more; more = Engine::packFindNext(zip, entry)) {
      if (entry.name.empty()) continue;
      try {
        Engine::cZipFile packed(path, entry.name, entry.position);
        char buffer[4096];
        while (packed.read(buffer, sizeof(buffer)) > 0) {
        }
      } catch (const Engine::cString<String>&) {
      }
    }
  } catch (const char*) {
  }
  unzClose(zip);
  return 0;
}
