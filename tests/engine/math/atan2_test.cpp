// mathAtan2 must give the very float the library's double atan2 rounds to,
// for every input: the battle's aims and headings depend on it bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "math/mathutil.h"

namespace {

std::uint32_t atan2Bits(Float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

Float atan2FloatOf(std::uint32_t bits) {
  Float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t libraryAtan2Bits(Float y, Float x) {
  return atan2Bits(static_cast<Float>(std::atan2(static_cast<Double>(y), static_cast<Double>(x))));
}

// Draws pairs of every kind: any bit pattern (NaNs, infinities, subnormals
// included), pairs of nearby magnitude across the whole exponent range, and
// the battlefield's coordinates.
class cAtan2Inputs {
 public:
  explicit cAtan2Inputs(std::uint64_t seed) : m_random(seed) {}

  std::pair<Float, Float> next() {
    const std::uint64_t bits = m_random();
    const std::uint32_t a = static_cast<std::uint32_t>(bits), b = static_cast<std::uint32_t>(bits >> 32);
    switch (m_count++ % 3) {
      case 0:
        return {atan2FloatOf(a), atan2FloatOf(b)};
      case 1: {
        // b's exponent within 31 of a's, clamped to the finite range.
        const int exponent = static_cast<int>((a >> 23) & 0xFF) % 0xFF;
        const int offset = static_cast<int>(b >> 27) - 15;
        const int other = std::min(std::max(exponent + offset, 0), 0xFE);
        return {atan2FloatOf((a & 0x807FFFFFu) | (static_cast<std::uint32_t>(exponent) << 23)),
                atan2FloatOf((b & 0x807FFFFFu) | (static_cast<std::uint32_t>(other) << 23))};
      }
      default:
        return {static_cast<Float>(static_cast<std::int32_t>(a % 4000001u) - 2000000) / 1000.0f,
                static_cast<Float>(static_cast<std::int32_t>(b % 4000001u) - 2000000) / 1000.0f};
    }
  }

 private:
  std::mt19937_64 m_random;
  std::uint64_t m_count = 0;
};

// Counts the inputs of `count` draws whose bits differ from the library's,
// reporting the first few.
std::uint64_t atan2Mismatches(std::uint64_t seed, std::uint64_t count) {
  cAtan2Inputs inputs(seed);
  std::uint64_t mismatches = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto [y, x] = inputs.next();
    if (atan2Bits(mathAtan2(y, x)) == libraryAtan2Bits(y, x)) continue;
    if (++mismatches <= 10) ADD_FAILURE() << std::hexfloat << "mathAtan2(" << y << ", " << x << ")";
  }
  return mismatches;
}

TEST(Atan2, EdgeInputsMatchTheLibraryBitForBit) {
  const Float inf = std::numeric_limits<Float>::infinity();
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  const Float tiny = std::numeric_limits<Float>::denorm_min();
  const Float smallest = std::numeric_limits<Float>::min();
  const Float largest = std::numeric_limits<Float>::max();
  const Float values[] = {0.0f, 1.0f, inf, nan, tiny, 3 * tiny, smallest, 0.75f * smallest, largest, 1e-30f, 1e30f,
                          0.5f, 2.0f, 3.0f, 1e-8f, 1e8f, 1.0f / 128, 1.0f / 64, 1.0f / 127, 0.9999999f, 1.0000001f};
  for (Float a : values)
    for (Float b : values)
      for (Float sy : {1.0f, -1.0f})
        for (Float sx : {1.0f, -1.0f}) {
          const Float y = std::copysign(a, sy), x = std::copysign(b, sx);
          EXPECT_EQ(atan2Bits(mathAtan2(y, x)), libraryAtan2Bits(y, x)) << std::hexfloat << y << ", " << x;
        }
}

TEST(Atan2, AxesAndDiagonals) {
  EXPECT_EQ(mathAtan2(0, 5), 0.0f);
  EXPECT_EQ(mathAtan2(0, -5), mathPi);
  EXPECT_EQ(mathAtan2(-0.0f, -5), -mathPi);
  EXPECT_EQ(mathAtan2(5, 0), mathHalfPi);
  EXPECT_EQ(mathAtan2(-5, -0.0f), -mathHalfPi);
  EXPECT_TRUE(std::signbit(mathAtan2(-0.0f, 5)));
  EXPECT_EQ(mathAtan2(7, 7), mathPi / 4);
  EXPECT_EQ(mathAtan2(-7, -7), static_cast<Float>(-3 * 0.78539816339744830962));
}

TEST(Atan2, InputsNearARoundingBoundaryMatchTheLibrary) {
  // Battlefield offsets whose angle lies so near halfway between two floats
  // that only the library can round it for sure. For the first the library's
  // double is exactly halfway and rounds down to even, though the true angle
  // lies above.
  const std::pair<Float, Float> cases[] = {
      {0x1.09947ap+8f, 0x1.65d852p+9f},   {0x1.0fe3d6p+8f, 0x1.86ep+9f},     {0x1.6ad70ap+7f, 0x1.088p+8f},
      {-0x1.5435c2p+9f, 0x1.a4a3d6p+9f},  {0x1.1c6666p+5f, -0x1.319d7p+9f},  {-0x1.ffe666p+8f, -0x1.1b851ep+9f},
      {-0x1.02b1ecp+9f, 0x1.58570ap+7f},  {-0x1.c24a3cp+9f, -0x1.e1228ep+9f}, {0x1.7e851ep+9f, -0x1.8bf47ap+9f},
      {-0x1.fe8p+7f, 0x1.c26666p+7f}};
  for (const auto& [y, x] : cases)
    EXPECT_EQ(atan2Bits(mathAtan2(y, x)), libraryAtan2Bits(y, x)) << std::hexfloat << y << ", " << x;
}

TEST(Atan2, RandomInputsMatchTheLibraryBitForBit) { EXPECT_EQ(atan2Mismatches(31, 3000000), 0u); }

// The long sweep, run by hand: --gtest_also_run_disabled_tests, with the
// number of inputs in ORV_ATAN2_SWEEP (10^9 when unset).
TEST(Atan2, DISABLED_LongSweepMatchesTheLibraryBitForBit) {
  const char* given = std::getenv("ORV_ATAN2_SWEEP");
  const std::uint64_t count = given ? std::strtoull(given, nullptr, 10) : 1000000000u;
  EXPECT_EQ(atan2Mismatches(2026, count), 0u);
}

}  // namespace
