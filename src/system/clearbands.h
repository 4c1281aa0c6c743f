#pragma once
// The transparent middle of a picture's frames, as the data tools found it
// (layout attribute clear: "frame x y w h" for each band, the bands of a
// frame stacked from its top, in the frame's pixels). A sprite drawn upright
// covers only the pieces around them: a ring or a vignette then costs the
// pixels it changes, not its whole rectangle.
#include <vector>

#include "core/types.h"
#include "math/rect.h"

struct gfxClearBand {
  Int frame = 0;
  Rect area;  // left, top, right, bottom in the frame's pixels
};

// The bands of the text; none when it is empty or malformed (a wrong count
// of numbers, a band outside a frame of w x h, bands not stacked).
std::vector<gfxClearBand> parseClearBands(const WString& text, Float w, Float h);

// A rectangular hole less squares of `corner` at its corners (where a
// panel with rounded corners, drawn over it, lets through what lies
// beneath): up to three bands of frame 0, stacked; none when nothing is
// left of it.
std::vector<gfxClearBand> notchedHole(const Rect& area, Float corner);

// The pieces of a w x h frame that cover everything but its clear bands
// (left, top, right, bottom in the frame's pixels); empty when the frame
// has no bands.
std::vector<Rect> framePieces(const std::vector<gfxClearBand>& bands, Int frame, Float w, Float h);
