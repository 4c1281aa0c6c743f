#include "png_unfilter.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

// A pixel is one 32-bit value, its bytes B, G, R, A in memory. The filters
// work byte by byte, so every filter but Paeth's is a few word operations
// that keep each byte's carry to itself; the order of the bytes does not
// matter to them as long as every operand has the same.
using Pixel = std::uint32_t;

enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

Pixel load(const std::uint8_t* at) {
  Pixel p;
  std::memcpy(&p, at, sizeof p);
  return p;
}

void store(std::uint8_t* at, Pixel p) { std::memcpy(at, &p, sizeof p); }

// The file's R, G, B (, A) bytes as B, G, R, A; the byte after an RGB
// pixel lands in alpha, which the caller then sets.
template <unsigned Channels>
Pixel loadSource(const std::uint8_t* at) {
  const Pixel file = __builtin_bswap32(load(at));
  return Channels == 4 ? (file >> 8 | file << 24) : file >> 8;
}

Pixel addBytes(Pixel x, Pixel y) { return ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u); }

Pixel averageBytes(Pixel a, Pixel b) { return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu); }

template <Filter F>
Pixel predict(Pixel left, Pixel up) {
  switch (F) {
    case kSub: return left;
    case kUp: return up;
    case kAverage: return averageBytes(left, up);
    default: return 0;
  }
}

template <unsigned Channels>
constexpr Pixel kOpaque = Channels == 4 ? 0u : 0xFF000000u;

// Without a row above, up and corner read as zero, as the format says.
template <unsigned Channels, Filter F, bool HasAbove>
void unfilterRow(const std::uint8_t* in, std::size_t width, const std::uint8_t* above, std::uint8_t* out) {
  Pixel left = 0;
  for (std::size_t x = 0; x < width; ++x) {
    const Pixel up = HasAbove ? load(above + 4 * x) : 0;
    left = addBytes(loadSource<Channels>(in + Channels * x), predict<F>(left, up)) | kOpaque<Channels>;
    store(out + 4 * x, left);
  }
}

#ifdef __SSE2__
// Paeth's predictor compares nine-bit distances: each byte becomes a 16-bit
// lane, and the left pixel stays widened from one pixel to the next.
template <unsigned Channels, bool HasAbove>
void paethRow(const std::uint8_t* in, std::size_t width, const std::uint8_t* above, std::uint8_t* out) {
  const __m128i zero = _mm_setzero_si128(), low_byte = _mm_set1_epi16(0xFF);
  const auto widen = [zero](Pixel p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero); };
  const auto absolute = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  const auto choose = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  __m128i left = zero, corner = zero;
  for (std::size_t x = 0; x < width; ++x) {
    const __m128i up = HasAbove ? widen(load(above + 4 * x)) : zero;
    const __m128i up_step = _mm_sub_epi16(up, corner), left_step = _mm_sub_epi16(left, corner);
    const __m128i to_left = absolute(up_step), to_up = absolute(left_step),
                  to_corner = absolute(_mm_add_epi16(up_step, left_step));
    const __m128i nearest = _mm_min_epi16(to_corner, _mm_min_epi16(to_left, to_up));
    const __m128i chosen =
        choose(_mm_cmpeq_epi16(to_left, nearest), left, choose(_mm_cmpeq_epi16(to_up, nearest), up, corner));
    left = _mm_and_si128(_mm_add_epi16(widen(loadSource<Channels>(in + Channels * x)), chosen), low_byte);
    store(out + 4 * x, static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left))) | kOpaque<Channels>);
    corner = up;
  }
}
#else
std::uint8_t paethByte(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

template <unsigned Channels, bool HasAbove>
void paethRow(const std::uint8_t* in, std::size_t width, const std::uint8_t* above, std::uint8_t* out) {
  Pixel left = 0, corner = 0;
  for (std::size_t x = 0; x < width; ++x) {
    const Pixel up = HasAbove ? load(above + 4 * x) : 0;
    Pixel chosen = 0;
    for (unsigned shift = 0; shift < 32; shift += 8)
      chosen |= Pixel{paethByte(left >> shift & 0xFF, up >> shift & 0xFF, corner >> shift & 0xFF)} << shift;
    left = addBytes(loadSource<Channels>(in + Channels * x), chosen) | kOpaque<Channels>;
    store(out + 4 * x, left);
    corner = up;
  }
}
#endif

template <unsigned Channels, bool HasAbove>
void unfilterRow(std::uint8_t filter, const std::uint8_t* in, std::size_t width, const std::uint8_t* above,
                 std::uint8_t* out) {
  switch (filter) {
    case kNone: return unfilterRow<Channels, kNone, HasAbove>(in, width, above, out);
    case kSub: return unfilterRow<Channels, kSub, HasAbove>(in, width, above, out);
    case kUp: return unfilterRow<Channels, kUp, HasAbove>(in, width, above, out);
    case kAverage: return unfilterRow<Channels, kAverage, HasAbove>(in, width, above, out);
    default: return paethRow<Channels, HasAbove>(in, width, above, out);
  }
}

}  // namespace

void unfilterToBgra(std::uint8_t filter, const std::uint8_t* filtered, std::size_t width, unsigned channels,
                    const std::uint8_t* above, std::uint8_t* out) {
  if (channels == 4) {
    if (above) return unfilterRow<4, true>(filter, filtered, width, above, out);
    return unfilterRow<4, false>(filter, filtered, width, above, out);
  }
  if (above) return unfilterRow<3, true>(filter, filtered, width, above, out);
  unfilterRow<3, false>(filter, filtered, width, above, out);
}

}  // namespace Engine
