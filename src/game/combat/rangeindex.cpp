#include "game/combat/rangeindex.h"

#include <algorithm>
#include <cmath>

namespace {

// Two towers' cells a side: a tower's reach then spans three or four
// cells, whose short lists cost less than walking many more cells of one
// or two units each. A field wider than 128 cells gets larger ones.
constexpr Float kCellSize = 128.0f;
constexpr Int kMaxCellsPerSide = 128;

}  // namespace

void cRangeIndex::build() {
  // The box of the finite places; the others lie in the edge cells, where
  // no distance test ever takes them.
  Float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  Bool any = false;
  m_max_radius = 0.0f;
  for (const RangeDisc& disc : m_discs) {
    m_max_radius = std::max(m_max_radius, disc.radius);
    if (!std::isfinite(disc.x) || !std::isfinite(disc.y)) continue;
    left = any ? std::min(left, disc.x) : disc.x;
    right = any ? std::max(right, disc.x) : disc.x;
    top = any ? std::min(top, disc.y) : disc.y;
    bottom = any ? std::max(bottom, disc.y) : disc.y;
    any = true;
  }
  const Float cell = std::max({kCellSize, (right - left) / static_cast<Float>(kMaxCellsPerSide),
                               (bottom - top) / static_cast<Float>(kMaxCellsPerSide)});
  m_left = left;
  m_top = top;
  m_cell = cell;
  m_inverse_cell = 1.0f / cell;
  m_columns = std::min(kMaxCellsPerSide, static_cast<Int>((right - left) * m_inverse_cell) + 1);
  m_rows = std::min(kMaxCellsPerSide, static_cast<Int>((bottom - top) * m_inverse_cell) + 1);

  // Counted, then filled in index order, so every cell lists its discs
  // in ascending order.
  const std::size_t cells = static_cast<std::size_t>(m_columns * m_rows);
  m_starts.assign(cells + 1, 0);
  m_cell_of.resize(m_discs.size());
  for (std::size_t i = 0; i < m_discs.size(); ++i) {
    m_cell_of[i] = static_cast<UInt>(row(m_discs[i].y) * m_columns + column(m_discs[i].x));
    ++m_starts[m_cell_of[i] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) m_starts[c + 1] += m_starts[c];
  m_entries.resize(m_discs.size());
  // Each disc goes to its cell's next free slot; the cells' starts move on
  // while filling and are moved back after.
  for (std::size_t i = 0; i < m_discs.size(); ++i) m_entries[m_starts[m_cell_of[i]]++] = static_cast<UInt>(i);
  for (std::size_t c = cells; c > 0; --c) m_starts[c] = m_starts[c - 1];
  m_starts[0] = 0;
  m_ordered.assign(m_discs, m_discs.size());
}
