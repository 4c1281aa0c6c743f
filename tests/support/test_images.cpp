/*
 * Builds PNG, JPEG, JNG and MNG files as byte strings for the image tests. Some PNGs come from
 * libpng's simplified writer; others are put together chunk by chunk from zlib output, with
 * appendChunk adding each chunk's length, type and CRC, and chunk wrapping it for the MNG pieces.
 * JPEGs come from libjpeg writing to memory, and can then be padded with copies of one scan that
 * findScan locates. rgbaOfPng decodes a PNG back into RGBA so a test can compare pixels.
 */
#include "test_images.h"

// jpeglib.h needs FILE.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace TestSupport {

std::string pngOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the byte count needed; the second writes into a
  // buffer of that size. rgba must hold width × height × 4 bytes.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  // The second call leaves the count it actually wrote in size, and the string is trimmed to it.
  bytes.resize(size);
  return bytes;
}

std::string storedPng(unsigned side) {
  std::string rows;
  for (unsigned y = 0; y < side; ++y) {
    // Each row starts with filter byte 0, so its pixels are stored as they are; R is x, G is y and
    // B is x ^ y, each kept to its low 8 bits.
    rows += '\0';
    for (unsigned x = 0; x < side; ++x) rows += std::string{char(x), char(y), char(x ^ y), '\xff'};
  }
  // Level 0 makes deflate store the rows uncompressed, so the IDAT is at least as large as the raw
  // rows: a side of 2 gives 2 × (1 + 8) = 18 bytes plus the stored-block framing.
  std::string stored(compressBound(static_cast<uLong>(rows.size())), '\0');
  uLongf length = static_cast<uLongf>(stored.size());
  if (compress2(reinterpret_cast<Bytef*>(&stored[0]), &length, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), 0) != Z_OK)
    std::abort();
  stored.resize(length);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The IHDR holds width, height, bit depth 8 and colour type 6 (RGBA), followed by the
  // compression, filter and interlace methods, each 0.
  appendChunk(png, "IHDR", be32(side) + be32(side) + std::string("\x08\x06\0\0\0", 5));
  appendChunk(png, "IDAT", stored);
  appendChunk(png, "IEND", "");
  return png;
}

std::string solidPng(unsigned width, unsigned height, std::uint32_t argb) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (unsigned i = 0; i < width * height; ++i) {
    // Reorders 0xAARRGGBB into RGBA bytes: 0x80FF0000 becomes FF 00 00 80 for each pixel.
    rgba.push_back(static_cast<std::uint8_t>(argb >> 16));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 8));
    rgba.push_back(static_cast<std::uint8_t>(argb));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 24));
  }
  return pngOf(width, height, rgba);
}

std::vector<std::uint8_t> rgbaOfPng(const std::string& png, unsigned& width, unsigned& height) {
  width = height = 0;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  // With the format set to RGBA at 8 bits, PNG_IMAGE_SIZE comes to width × height × 4 bytes.
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    // libpng keeps its read state after a failed finish, so that state is released here before the
    // empty result is returned.
    png_image_free(&image);
    return {};
  }
  width = image.width;
  height = image.height;
  return rgba;
}

std::string be32(std::uint32_t value) {
  std::string out;
  // Most significant byte first: 0x01020304 gives the bytes 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  return out;
}

void appendChunk(std::string& file, const char* type, const std::string& data) {
  // The CRC covers the type and the data while the length counts the data alone; exactly four
  // bytes of type are copied, so type must have at least four characters. An empty IEND gives
  // length 0, "IEND" and the CRC of those four letters.
  const std::string body = std::string(type, 4) + data;
  file += be32(static_cast<std::uint32_t>(data.size())) + body;
  file += be32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string filteredPng(unsigned width, unsigned height, unsigned channels, const std::vector<std::uint8_t>& pixels,
                        const std::vector<std::uint8_t>& filters, unsigned parts,
                        const std::vector<std::pair<const char*, std::string>>& extra) {
  // pixels must hold height × stride bytes, and filters must not be empty, since each row's filter
  // is chosen by y modulo its size. For example, {0, 1} alternates None and Sub from row to row.
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  std::string raw;
  for (unsigned y = 0; y < height; ++y) {
    const std::uint8_t filter = filters[y % filters.size()];
    raw.push_back(static_cast<char>(filter));
    const std::uint8_t* row = pixels.data() + y * stride;
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // Neighbours to the left of or above the image count as 0. On the first row up and corner
      // are 0, so Up gives the raw bytes.
      const int left = i >= channels ? row[i - channels] : 0;
      const int up = above ? above[i] : 0;
      const int corner = above && i >= channels ? above[i - channels] : 0;
      int predicted = 0;
      if (filter == 1) predicted = left;
      if (filter == 2) predicted = up;
      // Average takes the floor: left 5 and up 8 predict 6.
      if (filter == 3) predicted = (left + up) / 2;
      if (filter == 4) {
        const int p = left + up - corner, pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - corner);
        // Paeth picks the neighbour nearest to left + up − corner and breaks ties in the order
        // left, up, corner.
        predicted = pa <= pb && pa <= pc ? left : (pb <= pc ? up : corner);
      }
      // The difference is kept modulo 256: a byte of 10 with a prediction of 20 is stored as 0xF6.
      // A filter above 4 predicts 0, so its bytes go out raw.
      raw.push_back(static_cast<char>((row[i] - predicted) & 0xFF));
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);
  std::string header;
  for (unsigned v : {width, height})
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<char>((v >> s) & 0xFF));
  // Colour type 6 (RGBA) is used for 4 channels and 2 (RGB) for any other count, but the stride
  // still uses channels as given.
  header += std::string{8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", header);
  // The extra chunks come between the IHDR and the first IDAT.
  for (const auto& chunk : extra) appendChunk(png, chunk.first, chunk.second);
  // Each piece holds size / parts + 1 bytes, so there are never more than parts chunks. With 10
  // bytes and 3 parts the pieces are 4, 4 and 2; parts must be nonzero.
  const std::size_t part = packed.size() / parts + 1;
  for (std::size_t at = 0; at < packed.size(); at += part) appendChunk(png, "IDAT", packed.substr(at, part));
  appendChunk(png, "IEND", "");
  return png;
}

namespace {

// Where the scan of the given index lies: its header and its coded data, up
// to the next marker that is not a restart.
bool findScan(const std::string& jpeg, int index, std::size_t& begin, std::size_t& header, std::size_t& end) {
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(jpeg[at]); };
  // Counts the SOS segments met so far; the first one found becomes 0.
  int scan = -1;
  // Starts after the 2-byte SOI and walks segment by segment. The walk stops at EOI (0xFFD9), at
  // the end of the file, or where a segment does not begin with 0xFF.
  for (std::size_t at = 2; at + 4 <= jpeg.size() && byte(at) == 0xFF && byte(at + 1) != 0xD9;) {
    // A segment's big-endian length includes its own two bytes, so the next marker lies 2 + length
    // past the segment's 0xFF.
    const std::size_t next = at + 2 + (std::size_t{byte(at + 2)} << 8 | byte(at + 3));
    if (byte(at + 1) != 0xDA) {
      at = next;
      continue;
    }
    std::size_t data = next;
    // Coded data runs until a 0xFF that is followed by a nonzero byte outside RST0–RST7. A stuffed
    // 0xFF00 and the restart markers are stepped over in pairs.
    while (data + 1 < jpeg.size() &&
           !(byte(data) == 0xFF && byte(data + 1) != 0 && (byte(data + 1) < 0xD0 || byte(data + 1) > 0xD7)))
      data += byte(data) == 0xFF ? 2 : 1;
    // An index of -1 chooses the scan whose data ends at EOI, which is the last scan.
    if (++scan == index || (index < 0 && byte(data + 1) == 0xD9)) {
      begin = at;
      header = next;
      end = data;
      return true;
    }
    at = data;
  }
  return false;
}

}  // namespace

std::string jpegOf(const JpegShape& shape) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // libjpeg's standard error manager handles errors, so a bad shape makes it report and exit
  // instead of returning here.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and fills in buffer and size when compression finishes;
  // the buffer is released with free further down.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  // Every band is read with this many components, so each band must be the size of the first.
  const std::size_t components = shape.bands.front().size();
  cinfo.image_width = shape.width;
  cinfo.image_height = shape.height;
  cinfo.input_components = static_cast<int>(components);
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults resets sampling and scan settings, so it comes after the colour space and
  // before quality, sampling and progression are set.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  for (std::size_t i = 0; i < shape.sampling.size(); ++i) {
    cinfo.comp_info[i].h_samp_factor = shape.sampling[i].first;
    cinfo.comp_info[i].v_samp_factor = shape.sampling[i].second;
  }
  if (shape.progressive) jpeg_simple_progression(&cinfo);
  std::vector<jpeg_scan_info> scans;
  for (const JpegScan& scan : shape.scans) {
    jpeg_scan_info info{};
    info.comps_in_scan = static_cast<int>(scan.components.size());
    for (std::size_t i = 0; i < scan.components.size(); ++i) info.component_index[i] = scan.components[i];
    info.Ss = scan.first;
    info.Se = scan.last;
    info.Ah = scan.bitBefore;
    info.Al = scan.bit;
    scans.push_back(info);
  }
  if (!scans.empty()) {
    // A given scan list replaces the one jpeg_simple_progression set up; scans must outlive
    // jpeg_finish_compress, which holds when both sit in this function.
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  }
  cinfo.arith_code = shape.arithmetic ? TRUE : FALSE;
  cinfo.restart_interval = shape.restartInterval;
  jpeg_start_compress(&cinfo, TRUE);
  // Markers can be written only between jpeg_start_compress, which emits SOI and the JFIF header,
  // and the first scanline.
  for (const auto& marker : shape.markers)
    jpeg_write_marker(&cinfo, marker.first, reinterpret_cast<const JOCTET*>(marker.second.data()),
                      static_cast<unsigned>(marker.second.size()));
  std::vector<JSAMPLE> row(std::size_t{shape.width} * components);
  // A fixed seed makes the noise the same on every run. The generator advances even without noise,
  // and its top byte becomes the sample.
  std::uint32_t random = 12345;
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::vector<std::uint8_t>& colour =
        shape.bands[std::size_t{cinfo.next_scanline} * shape.bands.size() / shape.height];
    for (std::size_t i = 0; i < row.size(); ++i) {
      random = random * 1103515245u + 12345u;
      row[i] = shape.noise ? static_cast<JSAMPLE>(random >> 24) : colour[i % components];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // A scan count below 2 counts as one scan.
  const unsigned written = cinfo.num_scans > 1 ? static_cast<unsigned>(cinfo.num_scans) : 1;
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  std::size_t begin = 0, header = 0, end = 0;
  // The file comes back unchanged when it already has scanCount scans or more, or when findScan
  // does not find the chosen scan.
  if (shape.scanCount <= written || !findScan(jpeg, shape.repeatedScan, begin, header, end)) return jpeg;
  // A copy spans from the scan's SOS marker to the end of either its header or its coded data.
  const std::string scan = jpeg.substr(begin, (shape.emptyCopies ? header : end) - begin);
  std::string copies;
  // The copies go just after the chosen scan: 10 scans written and a scanCount of 12 give 2
  // copies.
  for (unsigned i = written; i < shape.scanCount; ++i) copies += scan;
  return jpeg.insert(end, copies);
}

std::string fullExifBlock() {
  constexpr std::size_t kSize = 65533;
  // "Exif", the TIFF header (little-endian, its directory at 8), the
  // directory's one entry (0x010E, text) and the text's length and place.
  std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x0E\x01\x02\0", 20);
  // The 12 bytes are the entry's count and offset and the 4-byte link to the next directory, so
  // the text gets 65,533 − 32 = 65,501 bytes.
  const std::size_t text = kSize - exif.size() - 12;
  // The text's offset, 26, is counted from the TIFF header: the directory at 8, its 2-byte entry
  // count, one 12-byte entry and the 4-byte next link, which is 0.
  exif += {static_cast<char>(text & 0xFF), static_cast<char>(text >> 8), 0, 0, 26, 0, 0, 0, 0, 0, 0, 0};
  // text − 1 filler bytes and a closing NUL give exactly text bytes, so the block is 65,533 bytes
  // long.
  return exif + std::string(text - 1, 'x') + '\0';
}

std::string jngInOneChunk(const JpegShape& shape) {
  const char colourType = shape.bands.front().size() == 1 ? 8 : 10;
  const std::string header =
      be32(shape.width) + be32(shape.height) + std::string{colourType, 8, 8, 0, 0, 0, 0, 0};
  return std::string("\x8BJNG\r\n\x1A\n", 8) + chunk("JHDR", header) + chunk("JDAT", jpegOf(shape)) + chunk("IEND");
}

std::string jpegOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& colour, unsigned scans) {
  JpegShape shape;
  shape.width = width;
  shape.height = height;
  shape.bands = {colour};
  // repeatedScan keeps its default of -1, so the last scan is the one copied; with scans at 1,
  // nothing is added.
  shape.progressive = scans > 1;
  shape.scanCount = scans;
  return jpegOf(shape);
}

std::string be16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

std::string chunk(const char* type, const std::string& data) {
  std::string out;
  appendChunk(out, type, data);
  return out;
}

std::string mngOf(const std::string& chunks) { return std::string("\x8AMNG\r\n\x1A\n", 8) + chunks + chunk("MEND"); }

std::string mngHeader(std::uint32_t width, std::uint32_t height) {
  // Width, height and 1000 ticks a second, then four zero fields, the last of them the simplicity.
  return chunk("MHDR", be32(width) + be32(height) + be32(1000) + be32(0) + be32(0) + be32(0) + be32(0));
}

std::string embeddedImage(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
  std::string rows;
  for (std::uint32_t row = 0; row < height; ++row)
    rows += '\0' + std::string(std::size_t{width} * 4, static_cast<char>(value));
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), 9);
  packed.resize(size);
  return chunk("IHDR", be32(width) + be32(height) + std::string{8, 6, 0, 0, 0}) + chunk("IDAT", packed) + chunk("IEND");
}

// A braced list keeps the embedded zero bytes that a string literal would cut short.
std::string mngNoDelay() { return chunk("FRAM", std::string{1, 0, 2, 0, 0, 0} + be32(0)); }

std::string mngOfNestedLoops() {
  // The outer LOOP is at nest level 0 and the inner at level 1; the ENDLs close them innermost
  // first, each naming its level.
  return mngOf(mngHeader(1, 1) + mngNoDelay() + chunk("LOOP", std::string(1, '\0') + be32(0x7FFFFFFF)) +
               chunk("LOOP", "\x01" + be32(0x7FFFFFFF)) + embeddedImage(1, 1) + chunk("ENDL", "\x01") +
               chunk("ENDL", std::string(1, '\0')));
}

std::string mngOfEmptyFrames(std::uint32_t side, std::uint32_t frames) {
  std::string chunks = mngHeader(side, side);
  // Each FRAM here has empty data.
  for (std::uint32_t i = 0; i < frames; ++i) chunks += chunk("FRAM");
  return mngOf(chunks + embeddedImage(2, 2));
}

std::string mngWithImageOfHeight0() {
  const std::string cut = chunk("IHDR", be32(3) + be32(0) + std::string{8, 6, 0, 0, 0});
  const std::string image = embeddedImage(3, 1);
  // The whole image's IDAT and IEND after the header of height 0.
  return mngOf(mngHeader(3, 1) + cut + image.substr(25) + image);
}

std::string jngOfAOneByteHeader() {
  return std::string(
      "\x8B\x4A\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x01\x49\x48\x44\x52\x00\x32\x7F\xA7\x3D\x00\x00\x00"
      "\x0C\x49\x48\x44\x52\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00\x00\x77\x29\x9B\x70\x00\x00\x00"
      "\x0E\x49\x44\x41\x54\x78\xDA\x63\x08\x85\x69\x54\x00\x00\x00\x02\xE2\x05\x51\x60\x5A\xD4\xAB\x00"
      "\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82\x00\x00\x00\x01\x45\x4E\x44\x4C\x00\x06\xA5\x2A\x3F"
      "\x00\x00\x00\x01\x45\x4E\x44\x4C\x00\x06\xA5\x2A\x3F\x00\x00\x00\x00\x4D\x45\x4E\x44\x21\x20\xF7"
      "\xD5",
      121);
}

}  // namespace TestSupport
