// A pack from untrusted bytes: its listing, the entry-name checks and the
// reading of every accepted entry must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "core/cstring.h"
#include "pack_reader.h"

namespace {

// The pack lives in an anonymous memory file that the readers open by its
// /proc path: no disk write per input.
const int g_pack = ::memfd_create("input.pack", 0);

const std::string& packPath() {
  static const std::string path = "/proc/self/fd/" + std::to_string(g_pack);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = packPath();
  if (g_pack < 0 || ::ftruncate(g_pack, 0) != 0 ||
      ::pwrite(g_pack, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();

  std::vector<Engine::PackEntry> entries;
  String error;
  Engine::PackUse use;
  Engine::listPack(path, entries, error, use);
  for (const Engine::PackEntry& entry : entries) {
    if (entry.name.empty()) continue;
    try {
      Engine::cZipFile packed(path, entry.name, entry.position);
      char buffer[4096];
      while (packed.read(buffer, sizeof(buffer)) > 0) {
      }
    } catch (const Engine::cString<String>&) {
    }
  }
  return 0;
}
