/*
 * Parses the layout's clear bands, checking each band against the frame size and against stacking.
 * It also turns one frame's bands into the rectangles around them, and builds the bands of a hole
 * notched at its corners. framePieces relies on bands being stacked: it fills only the strip above
 * the first band, the gaps left and right of each band, and the strip below the last.
 */
#include "system/clearbands.h"

#include <sstream>

#include "math/mathutil.h"

std::vector<gfxClearBand> parseClearBands(const WString& text, Float w, Float h) {
  std::wistringstream in(text);
  std::vector<gfxClearBand> bands;
  Float n[5] = {};
  // Numbers come five to a band. A band that is cut short rejects the whole list.
  while (in >> n[0]) {
    for (Int i = 1; i < 5; ++i)
      if (!(in >> n[i])) return {};
    gfxClearBand band;
    band.frame = saturateToInt(n[0]);
    band.area = Rect(n[1], n[2], n[1] + n[3], n[2] + n[4]);
    const Bool inside = n[0] >= 0.0f && n[1] >= 0.0f && n[2] >= 0.0f && n[3] > 0.0f && n[4] > 0.0f &&
                        band.area.right <= w && band.area.bottom <= h;
    // Consecutive bands of one frame must touch: a band ending at y 9 must be followed by one
    // starting at y 9.
    const Bool stacked = bands.empty() || bands.back().frame != band.frame || bands.back().area.bottom == band.area.top;
    if (!inside || !stacked) return {};
    bands.push_back(band);
  }
  // A read that stopped on a non-number leaves eof unset and rejects the list. Only text consumed
  // to its end is accepted.
  if (!in.eof()) return {};
  return bands;
}

std::vector<Rect> framePieces(const std::vector<gfxClearBand>& bands, Int frame, Float w, Float h) {
  std::vector<Rect> pieces;
  Bool any = false;
  Float y = 0.0f;
  const auto add = [&pieces](Float l, Float t, Float r, Float b) {
    if (r > l && b > t) pieces.emplace_back(l, t, r, b);
  };
  for (const gfxClearBand& band : bands) {
    if (band.frame != frame) continue;
    // Example with w 100: the band (10, 5, 30, 9) yields (0, 0, 100, 5) above it, (0, 5, 10, 9)
    // and (30, 5, 100, 9) beside it, and (0, 9, 100, h) below.
    if (!any) add(0.0f, 0.0f, w, band.area.top);
    any = true;
    add(0.0f, band.area.top, band.area.left, band.area.bottom);
    add(band.area.right, band.area.top, w, band.area.bottom);
    y = band.area.bottom;
  }
  if (!any) return {};
  add(0.0f, y, w, h);
  return pieces;
}

std::vector<gfxClearBand> notchedHole(const Rect& area, Float corner) {
  std::vector<gfxClearBand> bands;
  const auto add = [&bands](Float l, Float t, Float r, Float b) {
    if (r > l && b > t) bands.push_back(gfxClearBand{0, Rect(l, t, r, b)});
  };
  // Example with area (0, 0, 100, 50) and corner 8: the bands are (8, 0, 92, 8), (0, 8, 100, 42)
  // and (8, 42, 92, 50). With corner 0 the top and bottom bands are empty and add drops them,
  // leaving one band.
  if (area.right - area.left <= 2.0f * corner || area.bottom - area.top <= 2.0f * corner) return bands;
  add(area.left + corner, area.top, area.right - corner, area.top + corner);
  add(area.left, area.top + corner, area.right, area.bottom - corner);
  add(area.left + corner, area.bottom - corner, area.right - corner, area.bottom);
  return bands;
}
