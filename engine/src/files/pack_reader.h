#pragma once
// Walking the entries of a zip pack while the file manager builds its index,
// and the file functions the zip reader opens packs with.
#include <minizip/unzip.h>

#include "core/types.h"
#include "files/file.h"

namespace Engine {

// Largest entry a pack may hold (uncompressed): larger ones are skipped.
constexpr ULong kMaxPackEntrySize = 512u * 1024u * 1024u;
// minizip's name buffer: longer names are skipped.
constexpr std::size_t kMaxPackEntryName = 255;

// The zip reader's standard stdio functions with our own open function.
zlib_filefunc_def packFileFunctions();
voidpf packFileOpenCallback(voidpf opaque, const char* filename, int mode);

// Opens a pack for its listing; null for a pack without entries. Shows a
// warning box and throws cString<WString> "<path> is cannot be opened." when
// the pack cannot be opened.
unzFile openPackForListing(const WString& pack_path);
// The same with the path as the system's bytes.
unzFile openPackForListing(const String& path);

// One entry found by the walk. `name` is empty when the entry must not be
// indexed (a folder, or an entry rejected by checkPackEntry).
struct PackEntry {
  String name;
  PackEntryPosition position;
};

// Go to the first or next entry and describe it. False at the end of the
// list; the first entry's failure is logged and ends the walk, a later one
// throws (const char*).
Bool packFindFirst(unzFile zip, PackEntry& entry);
Bool packFindNext(unzFile zip, PackEntry& entry);
// unzClose; a failure throws cString<String>.
void packFindClose(unzFile zip);

// The name an entry is indexed under ('\' becomes '/'), or the empty text
// with `reason` set when the entry is unsafe: an empty, absolute or over-long
// name, a ".." part, a zero byte, an encrypted or oversized entry.
String checkPackEntry(const char* raw_name, std::size_t raw_size, const unz_file_info& info, String& reason);

}  // namespace Engine
