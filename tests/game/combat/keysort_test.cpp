// The key sort orders as std::stable_sort does, equal keys in their first
// order, for keys that differ only in the low byte, in every byte, in the
// bytes between two that never differ, or not at all, and for the empty,
// single and odd lists.
#include "game/combat/keysort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace CombatTest {
namespace {

struct Keyed {
  UInt key;
  Int order;
  bool operator==(const Keyed& other) const { return key == other.key && order == other.order; }
};

TEST(KeySort, OrdersAsTheStableSortOnKeysOfEveryWidth) {
  struct Case {
    const char* name;
    Int count;
    UInt max_key;
  };
  std::mt19937 random(15122026);
  for (const Case& c : {Case{"empty", 0, 10}, Case{"one", 1, 10}, Case{"all equal", 300, 0},
                        Case{"path lengths", 500, 2000}, Case{"the low byte", 400, 255},
                        Case{"every byte", 500, 0xFFFFFFFFu}, Case{"few keys, many ties", 500, 3},
                        Case{"an odd count", 333, 70000}, Case{"two", 2, 1}}) {
    std::uniform_int_distribution<UInt> key(0, c.max_key);
    std::vector<Keyed> items;
    for (Int i = 0; i < c.count; ++i) items.push_back(Keyed{key(random), i});
    std::vector<Keyed> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Keyed> scratch;
    stableSortByKey(items, scratch, [](const Keyed& item) { return item.key; });
    EXPECT_EQ(items, expected) << c.name;
  }
}

// Keys whose low or middle bytes are the same in every key, so that only
// the bytes between are sorted on.
TEST(KeySort, BytesTheSameInEveryKeyAreSkippedWithoutLosingTheOrder) {
  std::mt19937 random(15122027);
  std::uniform_int_distribution<UInt> key(0, 255);
  for (const UInt shape : {0x00000100u, 0x00010000u, 0x01000000u, 0x00010001u}) {
    std::vector<Keyed> items;
    for (Int i = 0; i < 301; ++i) items.push_back(Keyed{key(random) * shape + 0x2A, i});
    std::vector<Keyed> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Keyed> scratch;
    stableSortByKey(items, scratch, [](const Keyed& item) { return item.key; });
    EXPECT_EQ(items, expected) << std::hex << shape;
  }
}

}  // namespace
}  // namespace CombatTest
