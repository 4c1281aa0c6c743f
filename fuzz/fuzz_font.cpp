// A bitmap font file from untrusted bytes, loaded as the resource manager
// loads it: refused with its text, or every glyph lookup stays inside the
// glyphs read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
  } catch (const String&) {
  }
  return 0;
}
