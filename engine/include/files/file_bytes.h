#pragma once
// Whole files through the file manager, for the loaders of binary resources.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/types.h"

namespace Engine {

class cFileReader;
class iFile;

// The whole named file; false (no bytes) when there is no file manager, the
// file cannot be opened, or its read stops short of its size (a damaged pack
// entry: the pack reader has logged it).
Bool readFileBytes(const String& name, std::vector<std::uint8_t>& bytes);

// What a file may hold beyond what its content can need and still be read
// whole: room for what the formats allow besides their data (colour
// profiles, text, trailing bytes). A file of at most this size is always
// read whole.
constexpr std::uint64_t kFileSlackBytes = std::uint64_t{16} << 20;

// The most bytes the content of a file can need, told by its headers, which
// it reads through `reader` from the file's start.
using ContentBytes = std::function<std::uint64_t(cFileReader& reader)>;

enum class FileBytes {
  read,        // the whole file is in the bytes
  unreadable,  // as readFileBytes' false
  larger,      // larger than its content can need: not read, no bytes
};

// The whole named file as readFileBytes reads it, unless it is larger than
// kFileSlackBytes beyond what `content` says it can need: such a file is
// not read, so memory follows what a file holds for its reader, never its
// size. `content` is asked only of files larger than kFileSlackBytes.
FileBytes readFileBytesWithin(const String& name, std::vector<std::uint8_t>& bytes, const ContentBytes& content);
// The same for an open file, read from its start, with the slack given.
FileBytes readFileBytesWithin(iFile& file, std::vector<std::uint8_t>& bytes, const ContentBytes& content,
                              std::uint64_t slack);

}  // namespace Engine
