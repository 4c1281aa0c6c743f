#pragma once
// Undoing a PNG row's filter and turning its R, G, B (, A) bytes into
// B, G, R, A pixels in one pass, so the row is read once while it is in the
// cache.
#include <cstddef>
#include <cstdint>

namespace Engine {

constexpr std::uint8_t kPngFilterCount = 5;

// `filtered` holds one row's `width` pixels of `channels` bytes (3 or 4),
// after its filter byte; with 3 channels one byte past the row is read (and
// ignored). `above` is the row above as written here (null for the first
// row). Writes `width` pixels to `out`; without alpha a pixel is opaque.
// `filter` is below kPngFilterCount.
void unfilterToBgra(std::uint8_t filter, const std::uint8_t* filtered, std::size_t width, unsigned channels,
                    const std::uint8_t* above, std::uint8_t* out);

}  // namespace Engine
