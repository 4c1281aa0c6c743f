// A pack from untrusted bytes: its listing, the entry-name checks and the
// reading of every accepted entry must neither crash nor read out of bounds.
// The listing finds the directory where the zip reader does, and weighs
// exactly the records the reader parses; what it walks stays within what a
// start may list, and a start with little left refuses what passes it.
#include <minizip/unzip.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "pack_reader.h"

namespace {

// The pack lives in an anonymous memory file, read through its descriptor
// by the listing and by its /proc path by the entries: no disk write per
// input.
const int g_pack = ::memfd_create("input.pack", 0);

const std::string& packPath() {
  static const std::string path = "/proc/self/fd/" + std::to_string(g_pack);
  return path;
}

void check(bool holds) {
  if (!holds) std::abort();
}

Bool readerOpens(const std::string& path) {
  zlib_filefunc_def functions = Engine::packFileFunctions(g_pack);
  const unzFile zip = unzOpen2(path.c_str(), &functions);
  if (zip) unzClose(zip);
  return zip != nullptr;
}

Bool within(const Engine::PackUse& use, const Engine::PackUse& bound) {
  return use.entries <= bound.entries && use.name_bytes <= bound.name_bytes && use.extra_bytes <= bound.extra_bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = packPath();
  if (g_pack < 0 || ::ftruncate(g_pack, 0) != 0 || ::pwrite(g_pack, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();

  std::vector<Engine::PackEntry> entries;
  String error;
  Engine::PackUse use;
  const Engine::PackState state = Engine::listPack(g_pack, path, entries, error, use);
  check(error.find("changed while") == String::npos);
  check(within(use, {0, Engine::kMaxPackEntries, Engine::kMaxPackNameBytes, Engine::kMaxPackExtraBytes}));
  // The reader opens what the listing finds, and nothing else but a zip of
  // no entries, which it cannot open.
  if (readerOpens(path))
    check(state != Engine::PackState::unopened);
  else
    check(state == Engine::PackState::unopened || (state == Engine::PackState::whole && entries.empty()));
  if (state == Engine::PackState::whole) check(entries.size() == use.entries);

  // A start that has little left: the same pack is listed alike when it
  // fits, and refused when it does not.
  const Engine::PackUse left{0, 2, 64, 16};
  Engine::PackUse spent{0, Engine::kMaxPackEntries - left.entries, Engine::kMaxPackNameBytes - left.name_bytes,
                        Engine::kMaxPackExtraBytes - left.extra_bytes};
  const Engine::PackUse before = spent;
  std::vector<Engine::PackEntry> few;
  String refusal;
  const Engine::PackState second = Engine::listPack(g_pack, path, few, refusal, spent);
  const Engine::PackUse walked{0, spent.entries - before.entries, spent.name_bytes - before.name_bytes,
                               spent.extra_bytes - before.extra_bytes};
  check(within(walked, left));
  if (state == Engine::PackState::whole && within(use, left)) check(second == state && few.size() == entries.size());
  if (second == Engine::PackState::whole) check(state == second && few.size() == entries.size());

  for (const Engine::PackEntry& entry : entries) {
    if (entry.name.empty()) continue;
    try {
      Engine::cZipFile packed(path, entry.name, entry.position);
      char buffer[4096];
      // A reader's headers first, unchecked and as far as asked, then the
      // entry from its start, checked.
      const Int head = packed.readHead(buffer, 64);
      check(head >= 0 && head <= 64);
      packed.seek(0, 0);
      while (packed.read(buffer, sizeof(buffer)) > 0) {
      }
    } catch (const Engine::cString<String>&) {
    }
  }
  return 0;
}
