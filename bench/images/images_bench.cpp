// Decoding JNG pictures through libmng with the work bound (decodeMngImage)
// against a bare libjpeg decode of the same JPEG data. BM_JngPictureRatio
// times both sides in one run and reports bare time / our time.
#include <benchmark/benchmark.h>
#include <zlib.h>

// jpeglib.h needs FILE.
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "resource/image.h"

namespace {

// Writes value as four bytes, most significant first: 32,768 becomes 00 00 80 00.
std::string be32(std::uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  return out;
}

// Frames data as length of data alone, the 4-byte type, data, then the CRC-32 of type plus data;
// type must point to at least 4 characters.
std::string chunk(const char* type, const std::string& data) {
  const std::string body = std::string(type, 4) + data;
  return be32(static_cast<std::uint32_t>(data.size())) + body +
         be32(static_cast<std::uint32_t>(
             crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A photograph's stand-in: smooth gradients and some grain, 1024 x 768.
constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;

struct Coding {
  int components;
  bool progressive;
  // 34 scans of successive approximation, colours sampled as finely as grey.
  bool successive;
};

// Encodes a kWidth x kHeight synthetic image at quality 90 into memory; coding.successive assumes
// three components, since it touches comp_info 0 to 2.
std::string jpegOf(const Coding& coding) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = coding.components;
  cinfo.in_color_space = coding.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  if (coding.progressive) jpeg_simple_progression(&cinfo);
  // cinfo.scan_info points into scans, so the vector must live until compression finishes.
  std::vector<jpeg_scan_info> scans;
  if (coding.successive) {
    for (int i = 0; i < 3; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    // The script: one DC scan of all three components, then per component a first AC scan (1 to
    // 63) at bit 10 and ten refinements down to bit 0, giving 1 + 3 * 11 = 34 scans.
    scans.push_back({3, {0, 1, 2}, 0, 0, 0, 0});
    for (int component = 0; component < 3; ++component) {
      scans.push_back({1, {component}, 1, 63, 0, 10});
      for (int bit = 10; bit > 0; --bit) scans.push_back({1, {component}, 1, 63, bit, bit - 1});
    }
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(std::size_t{kWidth} * coding.components);
  std::uint32_t random = 1;
  while (cinfo.next_scanline < kHeight) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The same seed every call, so each picture's pixels repeat from run to run; random >> 28
      // adds grain of 0 to 15.
      random = random * 1103515245u + 12345u;
      const unsigned x = static_cast<unsigned>(i) / coding.components, y = cinfo.next_scanline;
      // Sample = x/5 + y/4 + 60 * channel + grain, low byte: x = 100, y = 40, channel 1, grain 0
      // gives 20 + 10 + 60 = 90.
      row[i] = static_cast<JSAMPLE>((x / 5 + y / 4 + 60 * (i % coding.components) + (random >> 28)) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied out before the buffer libjpeg allocated is freed.
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return jpeg;
}

// The JPEG in a JNG, its data in JDAT chunks of 32 KiB as writers cut them.
std::string jngOf(const std::string& jpeg, int components) {
  std::string data;
  // A 70,000-byte JPEG becomes three JDAT chunks of 32,768, 32,768 and 4,464 bytes.
  for (std::size_t at = 0; at < jpeg.size(); at += 32768) data += chunk("JDAT", jpeg.substr(at, 32768));
  // Colour type 8 for one component, 10 otherwise.
  const char colourType = components == 1 ? 8 : 10;
  return std::string("\x8BJNG\r\n\x1A\n", 8) +
         chunk("JHDR", be32(kWidth) + be32(kHeight) + std::string{colourType, 8, 8, 0, 0, 0, 0, 0}) + data +
         chunk("IEND", "");
}

struct Picture {
  std::string jpeg;
  std::string jng;
  int components;
};

const std::vector<Picture>& pictures() {
  // Built once on first call; the order here fixes each picture's index.
  static const std::vector<Picture> made = [] {
    std::vector<Picture> out;
    for (const Coding& coding :
         {Coding{1, false, false}, Coding{3, false, false}, Coding{3, true, false}, Coding{3, false, true}}) {
      const std::string jpeg = jpegOf(coding);
      out.push_back({jpeg, jngOf(jpeg, coding.components), coding.components});
    }
    return out;
  }();
  return made;
}

// libjpeg alone, a row at a time as libmng asks for them.
std::size_t decodeBare(const Picture& picture, std::vector<JSAMPLE>& row) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(picture.jpeg.data()), picture.jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  // Output stays grey for one component and RGB otherwise, matching the encoded data.
  cinfo.out_color_space = picture.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // One row buffer is reused; each scanline overwrites the last, so only decoding is timed, not
  // keeping the image.
  row.resize(std::size_t{cinfo.output_width} * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  const std::size_t pixels = std::size_t{cinfo.output_width} * cinfo.output_height;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

// Decodes the whole JNG and returns its pixel count; decoder failures arrive as a thrown const
// char*, caught by the benchmark.
std::size_t decodeOurs(const Picture& picture) {
  UInt width = 0, height = 0;
  std::unique_ptr<std::uint8_t[]> pixels;
  Engine::decodeMngImage(picture.jng.data(), static_cast<UInt>(picture.jng.size()), width, height, pixels);
  // Keeps the decoded pixels from being optimised away.
  benchmark::DoNotOptimize(pixels.get());
  return std::size_t{width} * height;
}

template <class F>
double seconds(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each picture by its index: 0 grey, 1 colour, 2 colour progressive, 3
// colour in 34 scans of successive approximation.
void BM_JngPictureRatio(benchmark::State& state) {
  const Picture& picture = pictures()[static_cast<std::size_t>(state.range(0))];
  std::vector<JSAMPLE> row;
  // Best of all rounds for each side, starting from 1e9 seconds so the first round always wins.
  double bare = 1e9, ours = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, seconds([&] { benchmark::DoNotOptimize(decodeBare(picture, row)); }));
    try {
      ours = std::min(ours, seconds([&] { benchmark::DoNotOptimize(decodeOurs(picture)); }));
    } catch (const char* error) {
      // A decoder error skips the picture with the decoder's message.
      state.SkipWithError(error);
      return;
    }
  }
  // Above 1 means ours is faster: bare 20 ms and ours 16 ms give 1.25.
  state.counters["ratio"] = bare / ours;
  state.counters["ours_ms"] = ours * 1e3;
}
// Pictures 0 to 3, each run a fixed 15 rounds.
BENCHMARK(BM_JngPictureRatio)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
