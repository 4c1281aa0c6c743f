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
  // Angles that fall so close to halfway between two floats that the quick
  // path hands them to the library.
  const std::pair<Float, Float> cases[] = {
      {0x1.cba58p+8f, -0x1.6a072p+5f},      {-0x1.8cecp+9f, 0x1.5bc494p+9f},   {-0x1.330014p+30f, 0x1.024738p+69f},
      {-0x1.7e753cp-67f, -0x1.8c234ap-59f}, {0x1.677ec4p-47f, 0x1.28db3ap-40f}, {-0x1.7c79cp+4f, 0x1.0e7a9p+9f},
      {0x1.65a84p+7f, -0x1.fbd39p+7f},      {0x1.548bap+9f, 0x1.12e5ep+6f}};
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
