#include "png_writer.h"

#include <libdeflate.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace DataKit {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kFilterSub = 1;
// None, Sub, Up and Average. Paeth's predictor packs the data set's
// pictures no smaller, and the engine unfilters it about six times slower
// than the others.
constexpr std::uint8_t kFiltersTried = 4;
// Which filtering packs best is told by deflating both at a fast level; the
// file is then deflated at a level that takes a quarter second for a noisy
// 1024 x 768 map (levels above 9 take three times as long).
constexpr int kTrialLevel = 6;
constexpr int kLevel = 8;

struct Compressor {
  explicit Compressor(int level) : handle(libdeflate_alloc_compressor(level)) {
    if (!handle) throw std::runtime_error("encodePng: libdeflate did not start");
  }
  ~Compressor() { libdeflate_free_compressor(handle); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  std::string deflate(const std::string& data) const {
    std::string out(libdeflate_zlib_compress_bound(handle, data.size()), '\0');
    out.resize(libdeflate_zlib_compress(handle, data.data(), data.size(), &out[0], out.size()));
    return out;
  }

  libdeflate_compressor* handle;
};

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  appendBigEndian(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// Appends `row` filtered with `filter`, one of the filters tried (`above`
// is null for the first row).
void appendFiltered(std::string& out, std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* above,
                    std::size_t length, std::size_t bpp) {
  out.push_back(static_cast<char>(filter));
  for (std::size_t i = 0; i < length; ++i) {
    const int left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
    const int predicted = filter == 1 ? left : filter == 2 ? up : filter == 3 ? (left + up) / 2 : 0;
    out.push_back(static_cast<char>(row[i] - predicted));
  }
}

// Every row with the filter tried whose bytes, read as signed, sum smallest.
std::string filterEachRow(const std::vector<std::uint8_t>& pixels, std::size_t stride, int height, std::size_t bpp) {
  std::string out, trial;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    std::uint8_t best = 0;
    long best_sum = -1;
    for (std::uint8_t filter = 0; filter < kFiltersTried; ++filter) {
      trial.clear();
      appendFiltered(trial, filter, row, above, stride, bpp);
      long sum = 0;
      for (std::size_t i = 1; i < trial.size(); ++i)
        sum += std::abs(static_cast<int>(static_cast<signed char>(trial[i])));
      if (best_sum < 0 || sum < best_sum) {
        best_sum = sum;
        best = filter;
      }
    }
    appendFiltered(out, best, row, above, stride, bpp);
  }
  return out;
}

// Every row with the left neighbour's difference: smooth ground, the maps'
// most, repeats there in runs deflate finds.
std::string filterBySub(const std::vector<std::uint8_t>& pixels, std::size_t stride, int height, std::size_t bpp) {
  std::string out;
  for (int y = 0; y < height; ++y)
    appendFiltered(out, kFilterSub, pixels.data() + static_cast<std::size_t>(y) * stride, nullptr, stride, bpp);
  return out;
}

}  // namespace

std::string encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::invalid_argument("encodePng: pixel count does not match the size");
  bool opaque = true;
  for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 0xFF;
  const std::size_t bpp = opaque ? 3 : 4;
  std::vector<std::uint8_t> pixels;
  if (opaque) {
    pixels.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) pixels.insert(pixels.end(), &rgba[i], &rgba[i + 3]);
  }
  const std::vector<std::uint8_t>& rows = opaque ? pixels : rgba;
  const std::size_t stride = static_cast<std::size_t>(width) * bpp;

  const std::string each_row = filterEachRow(rows, stride, height, bpp),
                    by_sub = filterBySub(rows, stride, height, bpp);
  const Compressor trial(kTrialLevel);
  const std::string& chosen = trial.deflate(by_sub).size() < trial.deflate(each_row).size() ? by_sub : each_row;

  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(width));
  appendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string{8, static_cast<char>(opaque ? kColourRgb : kColourRgba), 0, 0, 0};
  std::string out(kSignature, 8);
  appendChunk(out, "IHDR", header);
  appendChunk(out, "IDAT", Compressor(kLevel).deflate(chosen));
  appendChunk(out, "IEND", "");
  return out;
}

}  // namespace DataKit
