// A pack from untrusted bytes: its listing, the entry-name checks and the
// reading of every accepted entry must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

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
