// Image decoding: RAW images, PNG through libpng and JNG through libmng,
// pixel-exact.
#include "resource/image.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graphics_fixture.h"
#include "log/loadprofiler.h"
#include "test_images.h"

namespace GraphicsTest {
namespace {

using namespace Platform::Gfx;
using TestSupport::appendChunk;
using TestSupport::be32;
using TestSupport::filteredPng;
using TestSupport::pngOf;

// Deflates into `out` what is pending and `input`, up to the flush given.
void deflateInto(z_stream& stream, const std::string& input, int flush, std::string& out) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  std::string block(deflateBound(&stream, static_cast<uLong>(input.size())) + 64, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(&block[0]);
  stream.avail_out = static_cast<uInt>(block.size());
  deflate(&stream, flush);
  out += block.substr(0, block.size() - stream.avail_out);
}

// The zlib stream of `more` bytes of 0 and `mebibytes` more, made of a piece
// of one mebibyte deflated once and repeated: a gigabyte takes a megabyte.
std::string zlibOfZeros(UInt mebibytes, std::size_t more) {
  z_stream stream{};
  deflateInit(&stream, 9);
  const std::string head_bytes(more, '\0'), mebibyte(1u << 20, '\0');
  std::string head, piece, tail;
  deflateInto(stream, head_bytes, Z_FULL_FLUSH, head);
  deflateInto(stream, mebibyte, Z_FULL_FLUSH, piece);
  deflateInto(stream, "", Z_FINISH, tail);
  deflateEnd(&stream);
  const auto* zeros = reinterpret_cast<const Bytef*>(mebibyte.data());
  uLong check = adler32(1, zeros, static_cast<uInt>(more));
  const uLong piece_check = adler32(1, zeros, static_cast<uInt>(mebibyte.size()));
  std::string out = head;
  for (UInt i = 0; i < mebibytes; ++i) {
    out += piece;
    check = adler32_combine(check, piece_check, static_cast<z_off_t>(mebibyte.size()));
  }
  return out + tail.substr(0, tail.size() - 4) + be32(static_cast<std::uint32_t>(check));
}

// A 4 x 4 PNG of 8-bit pixels of the colour type (6 RGBA, 3 palette) and
// interlace given, every byte of its rows 0, whose image data go on after
// the rows with `mebibytes` of zeros; `before` are chunks (type, data) after
// the header.
std::string pngOfZeros(std::uint8_t colour, std::uint8_t interlace, UInt mebibytes,
                       const std::vector<std::pair<const char*, std::string>>& before = {}) {
  // Interlaced, the passes of a 4 x 4 picture take rows of 1, 1, 2, 2, 2,
  // 4 and 4 pixels.
  const std::size_t pixel_bytes = colour == 6 ? 4 : 1;
  const std::size_t rows = (interlace ? 7 : 4) + 16 * pixel_bytes;
  std::string png("\x89PNG\r\n\x1A\n", 8);
  appendChunk(png, "IHDR",
              be32(4) + be32(4) + std::string{8, static_cast<char>(colour), 0, 0, static_cast<char>(interlace)});
  for (const auto& chunk : before) appendChunk(png, chunk.first, chunk.second);
  if (colour == 3) appendChunk(png, "PLTE", std::string{10, 20, 30});
  appendChunk(png, "IDAT", zlibOfZeros(mebibytes, rows));
  appendChunk(png, "IEND", "");
  return png;
}

// Text and colour profile chunks, `count` of each, whose data inflate to
// 4 MiB of zeros each.
std::vector<std::pair<const char*, std::string>> inflatingChunks(UInt count) {
  const std::string zeros = zlibOfZeros(4, 0);
  std::vector<std::pair<const char*, std::string>> chunks;
  for (UInt i = 0; i < count; ++i) {
    chunks.emplace_back("iCCP", std::string("ICC", 4) + std::string(1, '\0') + zeros);
    chunks.emplace_back("zTXt", std::string("Comment", 8) + std::string(1, '\0') + zeros);
  }
  return chunks;
}

// A colour JNG without alpha: one solid colour (JPEG keeps flat areas exact
// within a step).
std::string jngOf(UInt width, UInt height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::string jpeg = TestSupport::jpegOf(width, height, {r, g, b});
  std::string out("\x8BJNG\r\n\x1A\n", 8);
  std::string header;
  for (UInt v : {width, height})
    for (Int s = 24; s >= 0; s -= 8) header.push_back(static_cast<char>((v >> s) & 0xFF));
  header += std::string("\x0A\x08\x08\x00\x00\x00\x00\x00", 8);
  appendChunk(out, "JHDR", header);
  appendChunk(out, "JDAT", jpeg);
  appendChunk(out, "IEND", "");
  return out;
}

class ImageTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    display(1280, 1024, 1280, 984);
    settings(64, 48, false);
    start();
  }

  // Decodes into a texture and hands back its level as 32- or 16-bit values.
  std::vector<std::uint8_t> decode(const std::string& bytes, UInt& w, UInt& h, UInt& format) {
    cDeviceTexture* t = nullptr;
    UInt size[2] = {0, 0};
    EXPECT_EQ(m_graphics->decodeImageToTexture(bytes.data(), static_cast<UInt>(bytes.size()), &t, size), Err::Ok);
    w = size[0];
    h = size[1];
    SurfaceDesc desc;
    t->getLevelDesc(0, &desc);
    format = desc.format;
    LockedRect locked;
    t->lockRect(0, &locked, nullptr, Lock::ReadOnly);
    std::vector<std::uint8_t> out(static_cast<const std::uint8_t*>(locked.bits),
                                  static_cast<const std::uint8_t*>(locked.bits) + desc.size);
    t->unlockRect(0);
    t->release();
    return out;
  }

  String decodeError(const std::string& bytes) {
    cDeviceTexture* t = nullptr;
    UInt size[2] = {0, 0};
    try {
      m_graphics->decodeImageToTexture(bytes.data(), static_cast<UInt>(bytes.size()), &t, size);
    } catch (const char* error) {
      return error;
    }
    if (t) t->release();
    return "";
  }
};

std::string rawHeader(std::uint8_t format, UInt16 w, UInt16 h) {
  return std::string("RAW") + static_cast<char>(format) + static_cast<char>(w & 0xFF) + static_cast<char>(w >> 8) +
         static_cast<char>(h & 0xFF) + static_cast<char>(h >> 8);
}

TEST_F(ImageTest, RawFormatsKeepTheirPixelsUnconverted) {
  struct Case {
    std::uint8_t code;
    UInt format;
    UInt bpp;
  };
  const Case cases[] = {{0, Format::A8R8G8B8, 4}, {1, Format::R5G6B5, 2},   {2, Format::A4R4G4B4, 2},
                        {3, Format::A1R5G5B5, 2}, {4, Format::A8R8G8B8, 4}, {255, Format::A8R8G8B8, 4}};
  for (const Case& c : cases) {
    std::string pixels;
    for (UInt i = 0; i < 3 * 2 * c.bpp; ++i) pixels.push_back(static_cast<char>(i * 7 + 1));
    UInt w = 0, h = 0, format = 0;
    const auto out = decode(rawHeader(c.code, 3, 2) + pixels, w, h, format);
    EXPECT_EQ(format, c.format) << int(c.code);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(std::string(out.begin(), out.end()), pixels) << int(c.code);
  }
}

TEST_F(ImageTest, ShortOrEmptyRawImagesAreRefused) {
  EXPECT_NE(decodeError(rawHeader(1, 3, 2) + std::string(11, 'x')), "");
  EXPECT_NE(decodeError(rawHeader(1, 0, 2)), "");
  EXPECT_NE(decodeError("RAW"), "");
  EXPECT_NE(decodeError(rawHeader(0, 0xFFFF, 0xFFFF)), "");
}

// A file of another kind keeps libmng's text, and a line of its own says
// what it is not; a broken MNG is libmng's to refuse.
TEST_F(ImageTest, LowerCaseRawAndOtherFormatsAreNotPictures) {
  const std::string not_a_picture = "Error mng_read.";
  const std::string what_it_is_not = "(EE) Not a picture the game reads (PNG, JNG, MNG or RAW).\n";
  std::string broken_mng("\x8AMNG\r\n\x1A\n", 8);
  appendChunk(broken_mng, "MHDR", be32(1) + be32(1) + std::string(20, '\0'));
  // A bit depth of 3.
  appendChunk(broken_mng, "IHDR", be32(1) + be32(1) + std::string{3, 6, 0, 0, 0});
  const struct {
    std::string file;
    std::string error;
  } cases[] = {{"raw\x01\x01\x00\x01\x00xx", not_a_picture},
               {"BM this is not a bitmap", not_a_picture},
               {std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), not_a_picture},
               {"DDS |\x00\x00\x00", not_a_picture},
               {"", not_a_picture},
               {broken_mng, "Error mng_read."}};
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(decodeError(c.file), c.error) << c.file;
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const bool broken_mng = &c == &cases[std::size(cases) - 1];
    EXPECT_EQ(logged.find(what_it_is_not) == std::string::npos, broken_mng) << c.file << ": " << logged;
  }
}

TEST_F(ImageTest, PngKeepsHalfAndFullyTransparentPixelsExactly) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 1};
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(pngOf(2, 2, rgba), w, h, format);
  ASSERT_EQ(format, UInt(Format::A8R8G8B8));
  const UInt* p = reinterpret_cast<const UInt*>(out.data());
  EXPECT_EQ(p[0], 0xFFFF0000u);
  EXPECT_EQ(p[1], 0x8000FF00u);
  // Fully transparent pixels keep their stored colour: a scaled sprite's
  // filtered edge must not darken towards black.
  EXPECT_EQ(p[2], 0x000000FFu);
  EXPECT_EQ(p[3], 0x010A141Eu);
}

TEST_F(ImageTest, PngColourChunksDoNotChangeThePixels) {
  // As image editors write them: gamma 1/2.2 and the sRGB chromaticities, in
  // place of the sRGB chunk our writer puts in.
  const std::string plain = pngOf(2, 1, {200, 100, 50, 127, 10, 20, 30, 255});
  const UInt chroma_values[] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
  std::string chroma;
  for (UInt v : chroma_values)
    for (Int s = 24; s >= 0; s -= 8) chroma.push_back(static_cast<char>((v >> s) & 0xFF));
  std::string tagged = plain.substr(0, 8);
  for (std::size_t pos = 8; pos + 12 <= plain.size();) {
    const std::size_t length =
        (static_cast<std::uint8_t>(plain[pos]) << 24) | (static_cast<std::uint8_t>(plain[pos + 1]) << 16) |
        (static_cast<std::uint8_t>(plain[pos + 2]) << 8) | static_cast<std::uint8_t>(plain[pos + 3]);
    const std::string type = plain.substr(pos + 4, 4);
    if (type != "sRGB") tagged += plain.substr(pos, 12 + length);
    if (type == "IHDR") {
      appendChunk(tagged, "gAMA", std::string("\x00\x00\xB1\x8F", 4));
      appendChunk(tagged, "cHRM", chroma);
    }
    pos += 12 + length;
  }
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(tagged, w, h, format);
  const UInt* p = reinterpret_cast<const UInt*>(out.data());
  EXPECT_EQ(p[0], 0x7FC86432u);
  EXPECT_EQ(p[1], 0xFF0A141Eu);
}

TEST_F(ImageTest, Png2048SquareLoads) {
  std::vector<std::uint8_t> rgba(2048u * 2048u * 4u, 0);
  rgba[(2047u * 2048u + 2047u) * 4 + 0] = 200;
  rgba[(2047u * 2048u + 2047u) * 4 + 3] = 255;
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(pngOf(2048, 2048, rgba), w, h, format);
  EXPECT_EQ(w, 2048u);
  EXPECT_EQ(h, 2048u);
  const UInt* p = reinterpret_cast<const UInt*>(out.data());
  EXPECT_EQ(p[2048u * 2048u - 1], 0xFFC80000u);
  EXPECT_EQ(p[0], 0u);
}

std::string pngHeader(UInt w, UInt h, std::uint8_t depth) {
  std::string out("\x89PNG\r\n\x1A\n", 8);
  appendChunk(out, "IHDR", be32(w) + be32(h) + std::string{static_cast<char>(depth), 6, 0, 0, 0});
  return out;
}

// A few bytes that claim a huge image are refused from their headers, before
// any decoder allocates for them: a PNG, a 16-bit PNG, and a small MNG frame
// whose embedded image object claims a huge side.
TEST_F(ImageTest, FilesClaimingSidesAbove4096AreRefusedBeforeDecoding) {
  std::string mng("\x8AMNG\r\n\x1A\n", 8);
  appendChunk(mng, "MHDR", be32(8) + be32(8) + be32(1) + be32(0) + be32(0) + be32(0) + be32(1));
  appendChunk(mng, "IHDR", be32(117440520) + be32(8) + std::string{8, 6, 0, 0, 0});
  appendChunk(mng, "IEND", "");
  appendChunk(mng, "MEND", "");
  std::string jng("\x8BJNG\r\n\x1A\n", 8);
  appendChunk(jng, "JHDR", be32(16) + be32(9000) + std::string("\x0A\x08\x08\x00\x00\x00\x00\x00", 8));
  const struct {
    std::string file;
    const char* what;
  } cases[] = {{pngHeader(8192, 8192, 8), "PNG"},
               {pngHeader(4097, 1, 8), "PNG one pixel too wide"},
               {pngHeader(6000, 6000, 16), "16-bit PNG"},
               {mng, "MNG"},
               {jng, "JNG"}};
  for (const auto& c : cases) EXPECT_EQ(decodeError(c.file), "Image too large.") << c.what;
}

// A JNG whose JPEG data libjpeg refuses, or whose data end before the
// JPEG's end marker (which libjpeg would decode to grey or black without a
// word), is refused, so that its texture stays empty and says so.
TEST_F(ImageTest, AJngWhoseJpegDataAreRefusedOrCutShortIsRefused) {
  const std::string whole = jngOf(16, 8, 200, 100, 50);
  // The JDAT chunk's data start after the signature and the JHDR chunk.
  const std::size_t jdat = 8 + 12 + 16;
  const std::size_t jpegSize = (std::size_t{std::uint8_t(whole[jdat])} << 24) |
                               (std::size_t{std::uint8_t(whole[jdat + 1])} << 16) |
                               (std::size_t{std::uint8_t(whole[jdat + 2])} << 8) | std::uint8_t(whole[jdat + 3]);
  const std::string jpeg = whole.substr(jdat + 8, jpegSize);
  auto withJpeg = [&](const std::string& data) {
    std::string out = whole.substr(0, jdat);
    appendChunk(out, "JDAT", data);
    appendChunk(out, "IEND", "");
    return out;
  };
  const struct {
    std::string file;
    std::string error;
    const char* what;
  } cases[] = {
      {whole, "", "whole"},
      {withJpeg(jpeg.substr(0, jpeg.size() / 2)), "JNG image's JPEG data cut short.", "cut in half"},
      {withJpeg(jpeg.substr(0, jpeg.size() - 2)), "JNG image's JPEG data cut short.", "without its end marker"},
      {withJpeg("\xFF\xD9"), "Error mng_read.", "only the end marker"},
      {withJpeg(std::string(2, '\0') + jpeg.substr(2)), "Error mng_read.", "no start marker"}};
  for (const auto& c : cases) EXPECT_EQ(decodeError(c.file), c.error) << c.what;
}

TEST_F(ImageTest, A4096PixelSideLoads) {
  std::vector<std::uint8_t> rgba(4096u * 4u, 0);
  rgba[4095u * 4u + 2] = 9;
  rgba[4095u * 4u + 3] = 255;
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(pngOf(4096, 1, rgba), w, h, format);
  EXPECT_EQ(w, 4096u);
  EXPECT_EQ(reinterpret_cast<const UInt*>(out.data())[4095], 0xFF000009u);
}

// A PNG that libpng refuses says why, not in libmng's words.
TEST_F(ImageTest, ABrokenPngIsRefusedWithLibpngsReason) {
  const std::string png = pngOf(2, 1, {200, 100, 50, 127, 10, 20, 30, 255});
  std::string bad_crc = png;
  bad_crc[29] = static_cast<char>(bad_crc[29] ^ 0x01);  // the header chunk's check sum
  const struct {
    std::string file;
    const char* error;
  } cases[] = {{png.substr(0, 19), "PNG refused: the file ends early."}, {bad_crc, "PNG refused: IHDR: CRC error."}};
  for (const auto& c : cases) EXPECT_EQ(decodeError(c.file), c.error);
}

// Every row filter, in RGB and RGBA, over several IDAT chunks and beside
// ancillary chunks, gives back the stored pixels as B, G, R, A; also from
// the row above across the bands of rows a texture is filled in (64 rows of
// 1024 pixels, 109 of 600).
TEST_F(ImageTest, PngRowFiltersGiveBackTheStoredPixels) {
  std::srand(31);
  const struct {
    UInt width, height, channels;
    std::vector<std::uint8_t> filters;
    UInt parts;
  } cases[] = {{7, 5, 4, {0, 1, 2, 3, 4}, 1}, {9, 6, 3, {4, 3, 2, 1, 0}, 3}, {1, 4, 4, {3, 4}, 2},
               {33, 17, 4, {4}, 5},           {16, 3, 3, {2, 0, 4}, 1},      {5, 1, 4, {2}, 1},
               {1024, 67, 4, {2, 3, 4}, 2},   {600, 112, 3, {4, 2, 3}, 1}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * c.channels);
    for (std::uint8_t& v : pixels) v = static_cast<std::uint8_t>(std::rand() & 0xFF);
    const std::string text = "Software";
    const std::string png = filteredPng(c.width, c.height, c.channels, pixels, c.filters, c.parts,
                                        {{"tEXt", text + std::string(1, '\0') + "tools"}});
    UInt w = 0, h = 0, format = 0;
    const auto out = decode(png, w, h, format);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    for (UInt y = 0; y < c.height; ++y)
      for (UInt x = 0; x < c.width; ++x) {
        const std::uint8_t* in = pixels.data() + (static_cast<std::size_t>(y) * c.width + x) * c.channels;
        const std::uint8_t* got = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        ASSERT_EQ(got[0], in[2]) << c.width << " x " << c.height << " at " << x << ", " << y;
        ASSERT_EQ(got[1], in[1]);
        ASSERT_EQ(got[2], in[0]);
        ASSERT_EQ(got[3], c.channels == 4 ? in[3] : 0xFF);
      }
  }
}

// Rows further apart than the picture is wide (a texture's pitch) are
// written at their own place, each filter reading the row above there, and
// the bytes between rows are left alone.
TEST_F(ImageTest, APlainPngIsWrittenAtThePitchGiven) {
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 40, 50, 60, 7, 8, 9, 100, 110, 120, 13, 14, 15, 16, 17, 18};
  const std::string png = filteredPng(3, 2, 3, rgb, {1, 4});
  Engine::cPlainPng plain;
  ASSERT_TRUE(plain.read(png.data(), static_cast<UInt>(png.size())));
  const std::size_t pitch = 3 * 4 + 5;
  std::vector<std::uint8_t> rows(pitch * 2, 0xAB);
  plain.writeBgra(rows.data(), pitch);
  const std::vector<std::uint8_t> expected = {3,    2,    1,    255,  60,   50,   40,   255,  9,    8,   7,  255,
                                              0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 120,  110,  100,  255,  15,  14, 13,
                                              255,  18,   17,   16,   255,  0xAB, 0xAB, 0xAB, 0xAB, 0xAB};
  EXPECT_EQ(rows, expected);
}

// The buffers of a small picture are kept for the next one; those of a
// picture beyond 2048 x 2048 are given back once it is written, where they
// stayed beside its texture (64 MiB for a 4096 x 4096 frame of an effect).
TEST_F(ImageTest, APlainPngKeepsItsBuffersOnlyWhenTheyAreSmall) {
  const struct {
    unsigned side;
    Bool kept;
  } cases[] = {{64, true}, {2200, false}, {16, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const std::string png = TestSupport::solidPng(c.side, c.side, 0xFF336699u);
    {
      Engine::cPlainPng plain;
      ASSERT_TRUE(plain.read(png.data(), static_cast<UInt>(png.size())));
      std::vector<std::uint8_t> rows(std::size_t{c.side} * c.side * 4);
      plain.writeBgra(rows.data(), std::size_t{c.side} * 4);
      EXPECT_EQ(rows[0], 0x99);
      EXPECT_GT(Engine::cPlainPng::keptBytes(), std::size_t{c.side} * c.side * 4);
    }
    EXPECT_EQ(Engine::cPlainPng::keptBytes() >= std::size_t{c.side} * c.side * 4, c.kept);
  }
}

// A 4 x 4 RGBA PNG whose image data are the zlib stream of `rows` bytes of
// 0 (the picture's rows take 68).
std::string pngOfRowBytes(std::size_t rows) {
  const std::string zeros(rows, '\0');
  std::string compressed(compressBound(static_cast<uLong>(rows)), '\0');
  uLongf length = static_cast<uLongf>(compressed.size());
  compress(reinterpret_cast<Bytef*>(&compressed[0]), &length, reinterpret_cast<const Bytef*>(zeros.data()),
           static_cast<uLong>(rows));
  std::string png("\x89PNG\r\n\x1A\n", 8);
  appendChunk(png, "IHDR", be32(4) + be32(4) + std::string{8, 6, 0, 0, 0});
  appendChunk(png, "IDAT", compressed.substr(0, length));
  appendChunk(png, "IEND", "");
  return png;
}

// Files that only libpng reads as they mean, or refuses with its reason: a
// transparent colour, an unknown filter, interlaced or paletted pictures.
// A plain PNG (the direct path's kind) found broken there is refused there
// in libpng's words, and decoded no more: libpng would refuse it too, after
// decoding it whole again (each decoding counted). Image data that inflate
// to more than the rows, through either path, are refused before libpng
// inflates them (it inflated a gigabyte of zeros after the rows for each
// megabyte of file, for minutes, then showed the picture); text and colour
// profile chunks, which it inflated up to 8 MiB each, are passed over.
TEST_F(ImageTest, UnusualPngsAreReadOrRefusedAsLibpngDoes) {
  const std::vector<std::uint8_t> rgb = {10, 20, 30, 40, 50, 60};
  const std::string transparent = filteredPng(2, 1, 3, rgb, {0}, 1, {{"tRNS", std::string{0, 40, 0, 50, 0, 60}}});
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(transparent, w, h, format);
  const UInt* p = reinterpret_cast<const UInt*>(out.data());
  EXPECT_EQ(p[0], 0xFF0A141Eu);
  EXPECT_EQ(p[1], 0x0028323Cu) << "the transparent colour gets alpha 0";

  const char* const kTooMuchData = "PNG refused: the image data inflate to more than the picture's sides need.";
  // Before the closing chunk (12 bytes): the pixel data's check sum, and
  // before it the end of the compressed data's own check; the zlib
  // header's check bits. Each but the first with the chunk's check sum
  // made right.
  const std::string good = filteredPng(2, 1, 3, rgb, {0});
  const std::size_t idat = good.find("IDAT");
  std::uint32_t idat_length = 0;
  for (std::size_t i = idat - 4; i < idat; ++i) idat_length = (idat_length << 8) | std::uint8_t(good[i]);
  const auto flipped = [&](std::size_t at, bool resum) {
    std::string file = good;
    file[at] = static_cast<char>(file[at] ^ 0x01);
    if (resum)
      file.replace(idat + 4 + idat_length, 4,
                   be32(static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(file.data() + idat), idat_length + 4))));
    return file;
  };
  const std::string bad_sum = flipped(good.size() - 13, false);
  const std::string bad_check = flipped(good.size() - 17, true);
  const std::string bad_zlib = flipped(idat + 5, true);
  std::string odd_type = good;
  odd_type.insert(good.size() - 12, TestSupport::chunk("tE1t", "x"));
  const std::vector<std::uint8_t> last_row_broken = {0, 0, 0, 0, 5};
  const struct {
    std::string file;
    const char* error;
    UInt decodes;
  } cases[] = {{bad_sum, "PNG refused: IDAT: CRC error.", 0},
               {bad_check, "PNG refused: IDAT: incorrect data check.", 1},
               {bad_zlib, "PNG refused: IDAT: incorrect header check.", 1},
               {filteredPng(2, 1, 3, rgb, {5}), "PNG refused: bad adaptive filter value.", 1},
               {filteredPng(64, 5, 4, std::vector<std::uint8_t>(64 * 5 * 4, 7), last_row_broken, 2),
                "PNG refused: bad adaptive filter value.", 1},
               {good.substr(0, good.size() - 6), "PNG refused: the file ends early.", 0},
               {odd_type, "PNG refused: tE[31]t: invalid chunk type.", 0},
               {pngOfRowBytes(67), "PNG refused: Not enough image data.", 1},
               {pngOfRowBytes(69), kTooMuchData, 1},
               {pngOfZeros(6, 0, 0), "", 1},
               {pngOfZeros(6, 1, 0), "", 1},
               {pngOfZeros(6, 0, 1000), kTooMuchData, 1},
               {pngOfZeros(6, 0, 4000), kTooMuchData, 1},
               {pngOfZeros(6, 1, 1000), kTooMuchData, 1},
               {pngOfZeros(3, 0, 1000), kTooMuchData, 1},
               {pngOfZeros(3, 0, 0, inflatingChunks(1000)), "", 1},
               // Not the direct path's kind: libpng decides alone.
               {filteredPng(2, 1, 3, rgb, {5}, 1, {{"tRNS", std::string{0, 40, 0, 50, 0, 60}}}),
                "PNG refused: bad adaptive filter value.", 1}};
  for (const auto& c : cases) {
    const UInt before = Engine::LoadProfiler::m_image_decode_count;
    EXPECT_EQ(decodeError(c.file), c.error) << c.file.size() << " bytes";
    EXPECT_EQ(Engine::LoadProfiler::m_image_decode_count - before, c.decodes) << c.file.size() << " bytes, " << c.error;
  }
}

// A text chunk of a small file that claims 2 GB is refused from the chunk
// walk instead of sending the decoder to allocate them; bytes after the
// last chunk do not count.
TEST_F(ImageTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  const std::string png = pngOf(1, 1, {1, 2, 3, 255});
  const std::size_t after_header = 8 + 12 + 13;
  const std::string claim = be32(0x7FFFFFF0u) + "tEXt" + std::string("Comment\0a few bytes", 19);
  std::string mng("\x8AMNG\r\n\x1A\n", 8);
  appendChunk(mng, "MHDR", be32(8) + be32(8) + be32(1) + be32(0) + be32(0) + be32(0) + be32(1));
  mng += be32(0x7FFFFFF0u) + "tEXt";
  const struct {
    std::string file;
    const char* error;
  } cases[] = {{png.substr(0, after_header) + claim + png.substr(after_header), "Image chunk longer than the file."},
               {mng + std::string(8, 'x'), "Image chunk longer than the file."},
               {png + be32(0x7FFFFFF0u) + "junk after the end", ""}};
  for (const auto& c : cases) EXPECT_EQ(decodeError(c.file), c.error);
}

TEST_F(ImageTest, JngDecodesToAnOpaqueImage) {
  UInt w = 0, h = 0, format = 0;
  const auto out = decode(jngOf(16, 8, 200, 100, 50), w, h, format);
  EXPECT_EQ(w, 16u);
  EXPECT_EQ(h, 8u);
  const UInt pixel = reinterpret_cast<const UInt*>(out.data())[5];
  EXPECT_EQ(pixel >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<Int>((pixel >> 16) & 0xFF), 200, 2);
  EXPECT_NEAR(static_cast<Int>((pixel >> 8) & 0xFF), 100, 2);
  EXPECT_NEAR(static_cast<Int>(pixel & 0xFF), 50, 2);
}

TEST_F(ImageTest, DecodeMngImageHandsOutTheCanvas) {
  UInt w = 0, h = 0;
  std::unique_ptr<std::uint8_t[]> pixels;
  const std::string png = pngOf(1, 1, {1, 2, 3, 4});
  Engine::decodeMngImage(png.data(), static_cast<UInt>(png.size()), w, h, pixels);
  EXPECT_EQ(w, 1u);
  EXPECT_EQ(pixels[0], 3);
  EXPECT_EQ(pixels[1], 2);
  EXPECT_EQ(pixels[2], 1);
  EXPECT_EQ(pixels[3], 4);
}

}  // namespace
}  // namespace GraphicsTest
