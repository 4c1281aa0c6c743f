#pragma once
// What the game may skip when it draws a picture: whether all of it is
// opaque (a full-screen one then hides what lies beneath), and the bands of
// a frame's transparent middle (a ring or a vignette is drawn as a frame of
// quads around them). Both are read from the pixels, so a changed recipe
// can never leave them stale.
#include <cstdint>
#include <vector>

#include "sprite_list.h"

namespace ArtGen {

// `rgba`: straight RGBA bytes, rows from the top.
bool isOpaque(const std::vector<std::uint8_t>& rgba);

// The clear middle of one w x h frame as bands stacked from the top: the
// pixels around the centre that are transparent and whose neighbours are
// too (a filtered draw samples two by two), in rows grouped to a few bands.
// None when the middle is not clear or the bands would save little.
std::vector<DataKit::ClearBand> findClearBands(const std::vector<std::uint8_t>& rgba, int w, int h, int frame);

}  // namespace ArtGen
