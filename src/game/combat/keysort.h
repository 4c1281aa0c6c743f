#pragma once
// A stable sort by an unsigned key, a byte of the key at a time (least
// significant first): items of equal key keep their order, as with
// std::stable_sort, in a few linear passes and without the merge's buffer
// asked for on every call. A byte that is the same in every key (the high
// bytes of small keys), found in one pass over the keys for all bytes,
// costs no pass of its own.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/types.h"

template <typename Item, typename Key>
void stableSortByKey(std::vector<Item>& items, std::vector<Item>& scratch, Key&& key) {
  if (items.size() < 2) return;
  UInt any = 0, every = ~0u;
  for (const Item& item : items) {
    const UInt k = static_cast<UInt>(key(item));
    any |= k;
    every &= k;
  }
  const UInt varying = any ^ every;
  scratch.resize(items.size());
  for (UInt shift = 0; shift < 32; shift += 8) {
    if (((varying >> shift) & 0xFFu) == 0) continue;
    const auto digit = [&](const Item& item) { return (static_cast<UInt>(key(item)) >> shift) & 0xFFu; };
    // Counted into two tables by turns, so that a run of equal digits does
    // not wait on one counter after another.
    std::array<std::size_t, 257> starts{};
    std::array<std::size_t, 256> odd{};
    std::size_t i = 0;
    for (; i + 1 < items.size(); i += 2) {
      ++starts[digit(items[i]) + 1];
      ++odd[digit(items[i + 1])];
    }
    if (i < items.size()) ++starts[digit(items[i]) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1] + odd[b - 1];
    for (Item& item : items) scratch[starts[digit(item)]++] = std::move(item);
    items.swap(scratch);
  }
}
