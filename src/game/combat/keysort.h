#pragma once
// A stable sort by an unsigned key, a byte of the key at a time (least
// significant first): items of equal key keep their order, as with
// std::stable_sort, in a few linear passes and without the merge's buffer
// asked for on every call. A byte that is the same in every key (the high
// bytes of small keys) costs one counting pass and no move.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/types.h"

template <typename Item, typename Key>
void stableSortByKey(std::vector<Item>& items, std::vector<Item>& scratch, Key&& key) {
  if (items.empty()) return;
  scratch.resize(items.size());
  for (UInt shift = 0; shift < 32; shift += 8) {
    const auto digit = [&](const Item& item) { return (static_cast<UInt>(key(item)) >> shift) & 0xFFu; };
    std::array<std::size_t, 257> starts{};
    for (const Item& item : items) ++starts[digit(item) + 1];
    if (starts[digit(items.front()) + 1] == items.size()) continue;
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    for (Item& item : items) scratch[starts[digit(item)]++] = std::move(item);
    items.swap(scratch);
  }
}
