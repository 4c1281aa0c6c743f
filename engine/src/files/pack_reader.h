#pragma once
// Walking the entries of a zip pack while the file manager builds its index,
// and the file functions the zip reader opens packs with.
#include <minizip/unzip.h>

#include <vector>

#include "core/types.h"
#include "files/file.h"
#include "files/file_manager.h"

namespace Engine {

// Largest entry a pack may hold (uncompressed): larger ones are skipped.
constexpr ULong kMaxPackEntrySize = 512u * 1024u * 1024u;
// minizip's name buffer: longer names are skipped.
constexpr std::size_t kMaxPackEntryName = 255;

// File functions that let the zip reader read a pack through an open
// descriptor, by position, each reader at its own offset: the name it is
// handed only names the pack in texts, and is never opened. The descriptor
// stays the caller's.
zlib_filefunc_def packFileFunctions(Int descriptor);

// One entry found by the walk. `name` is empty when the entry must not be
// indexed (a folder, or an entry rejected by checkPackEntry).
struct PackEntry {
  String name;
  PackEntryPosition position;
};

// What a pack's walk came to.
enum class PackState {
  whole,     // every entry listed (none for a pack of no entries)
  unopened,  // not a zip that can be opened: "<path> is cannot be opened."
  unlisted,  // its first entry cannot be read: "Pack finder raise error during begin of search."
  broken,    // its directory breaks off later: "Pack finder raise error during search."
  refused,   // it passes what the packs of a start may list, or its entries overlap
};

// Walks the pack's directory into `entries`, each record weighed against
// what `use` leaves before the zip reader parses it, and adds what was
// walked to `use`. Anything but `whole` leaves the entries empty and `error`
// holding the reader's own text, which names the pack only for `unopened`
// (either search text may end with " (File name can't be obtained.)" when
// the entry's record was found but not read), or for `refused` the reason,
// naming the pack. The pack is read through `descriptor` (-1: it could not
// be opened), `path` naming it. The zip reader is closed in every case.
PackState listPack(Int descriptor, const String& path, std::vector<PackEntry>& entries, String& error, PackUse& use);

// The name an entry is indexed under ('\' becomes '/'), or the empty text
// with `reason` set when the entry is unsafe: an empty, absolute or over-long
// name, a ".." part, a zero byte, an encrypted or oversized entry.
String checkPackEntry(const char* raw_name, std::size_t raw_size, const unz_file_info& info, String& reason);

}  // namespace Engine
