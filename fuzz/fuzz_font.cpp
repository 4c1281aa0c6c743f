// A bitmap font file from untrusted bytes, loaded as the resource manager
// loads it: refused with its text, or every glyph lookup stays inside the
// glyphs read; cut to what its counts say it can need, it loads the same
// (when its counts are within what a font can use); the counts it is
// charged for cover every range and glyph it holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content_cut.h"
#include "files/file.h"
#include "files/file_reader.h"
#include "memory_files.h"
#include "resource/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSupport::cMemoryFileManager files;
  files.files["fuzz.fnt"].assign(reinterpret_cast<const char*>(data), size);
  try {
    Engine::cFont font("fuzz.fnt");
    // Every code up to U+03FF, then a growing step through the rest.
    for (UInt code = 0; code < 0x10000; code = code < 0x400 ? code + 1 : code * 3 / 2) {
      Engine::FontGlyph glyph;
      const UInt16 unit = static_cast<UInt16>(code);
      if (font.getGlyph(unit, &glyph) && !font.hasGlyph(unit)) std::abort();
    }
    const auto u32 = [data](std::size_t at) {
      return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t{data[at + 3]} << 24);
    };
    const std::uint64_t ranges = u32(4);
    const std::unique_ptr<Engine::iFile> file(files.openFile("fuzz.fnt"));
    Engine::cFileReader reader(*file);
    const Engine::FontCounts counts = Engine::fontCounts(reader);
    if (counts.ranges < std::min<std::uint64_t>(ranges, 0x10000) || counts.glyphs < u32(8 + 6 * ranges))
      std::abort();
    if (ranges <= 0x10000 && u32(8 + 6 * ranges) <= 0x20000 &&
        !font.parse(data, FuzzSupport::contentCut(data, size, Engine::fontContentBytes)))
      std::abort();
  } catch (const String&) {
  }
  return 0;
}
