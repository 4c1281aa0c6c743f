#pragma once
// Image files made in memory for the tests that load pictures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// The PNG file of an RGBA image: four bytes a pixel, rows from the top.
std::string pngOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba);
// The PNG file of an image of one colour (0xAARRGGBB).
std::string solidPng(unsigned width, unsigned height, std::uint32_t argb = 0xFFFFFFFFu);
// A square RGBA PNG whose image data are stored, not compressed: as large
// as its header says it can need (2100 px a side: more than 16 MiB).
std::string storedPng(unsigned side);
// A PNG of 8-bit RGB (3 channels) or RGBA (4) pixels whose rows use the
// given filters in turn (a filter past 4 is written as given, for a broken
// row), its pixel data split over `parts` IDAT chunks, and `extra` chunks
// (type, data) after the header.
std::string filteredPng(unsigned width, unsigned height, unsigned channels, const std::vector<std::uint8_t>& pixels,
                        const std::vector<std::uint8_t>& filters, unsigned parts = 1,
                        const std::vector<std::pair<const char*, std::string>>& extra = {});
// A PNG file's pixels read by libpng as RGBA, four bytes a pixel, rows from
// the top; empty (the sizes 0) when libpng refuses the file.
std::vector<std::uint8_t> rgbaOfPng(const std::string& png, unsigned& width, unsigned& height);

// One scan of a JPEG, as `jpegtran -scans` writes it ("0,1,2: 0-0, 0, 1;"):
// the components it codes, the first and last coefficient of its band, and
// the bit its values were cut at before (0 for a first scan) and are now.
struct JpegScan {
  std::vector<int> components;
  int first = 0;
  int last = 0;
  int bitBefore = 0;
  int bit = 0;
};

// A JPEG file at quality 100, coded as a test of its decoding needs.
struct JpegShape {
  unsigned width = 8;
  unsigned height = 8;
  // Horizontal bands of equal height from the top, each of one colour: one
  // byte for a grey picture, three (R, G, B) for a colour one.
  std::vector<std::vector<std::uint8_t>> bands = {{0x80}};
  // Every sample another random value in place of the bands' colours.
  bool noise = false;
  // Sampling factors (horizontal, vertical) of each component; libjpeg's
  // own (the colours halved both ways) when empty.
  std::vector<std::pair<int, int>> sampling;
  // The scans; libjpeg's own progression when `progressive` and none are
  // given, one baseline scan when neither.
  std::vector<JpegScan> scans;
  bool progressive = false;
  bool arithmetic = false;
  unsigned restartInterval = 0;  // in MCUs, 0 for none
  // The scan of this index (the last when -1) copied after itself until
  // there are `scanCount` scans, each copy with its coded data or, when
  // `emptyCopies`, its header alone (libjpeg warns of each copy and goes
  // on).
  int repeatedScan = -1;
  unsigned scanCount = 0;
  bool emptyCopies = false;
  // Marker segments written after the file's start (and JFIF's), as an
  // encoder writes comments and EXIF blocks: each its code (0xFE for a
  // comment, 0xE1 for EXIF) and data (at most 65,533 bytes).
  std::vector<std::pair<int, std::string>> markers;
};
std::string jpegOf(const JpegShape& shape);
// An EXIF block (an APP1 marker segment's data) of the largest size a
// marker segment holds, 65,533 bytes, as a camera writes one: the TIFF
// header and one entry, the picture's description.
std::string fullExifBlock();
// A JNG of a JPEG of the shape (grey or colour, no alpha), in one JDAT chunk.
std::string jngInOneChunk(const JpegShape& shape);

// The JPEG file of an image of one colour, at quality 100: `colour` holds
// one byte for a grey image, three (R, G, B) for a colour one. Progressive
// when `scans` is above 1, its last scan then repeated until there are that
// many.
std::string jpegOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& colour, unsigned scans = 1);

// A number as PNG, JNG and MNG files store it: four bytes, the highest first.
std::string be32(std::uint32_t value);
// Appends one chunk of a PNG, JNG or MNG file: its length, the four letters
// of its type, the data and the check sum of type and data.
void appendChunk(std::string& file, const char* type, const std::string& data);

// Pieces of MNG files for the tests of damaged pictures.
// A number of two bytes, the highest first.
std::string be16(std::uint16_t value);
// One chunk, as appendChunk writes it.
std::string chunk(const char* type, const std::string& data = "");
// The MNG signature, the chunks and MEND.
std::string mngOf(const std::string& chunks);
// The MHDR of a frame of the given sides, 1000 ticks a second, whose
// simplicity (0) promises nothing of the features the file uses.
std::string mngHeader(std::uint32_t width, std::uint32_t height);
// A whole embedded 8-bit RGBA image (IHDR, IDAT, IEND) of one colour, every
// byte of its pixels `value`.
std::string embeddedImage(std::uint32_t width, std::uint32_t height, std::uint8_t value = 0x55);
// Framing mode 1 with no delay between frames: nothing makes libmng wait.
std::string mngNoDelay();
// A 1 x 1 MNG whose frame of no delay lies in two nested LOOPs of 2^31 - 1
// iterations: libmng played it for hours.
std::string mngOfNestedLoops();
// A side x side MNG of `frames` empty FRAMs, then a 2 x 2 image: libmng
// repaints the whole frame at each FRAM and none asks to wait, far more work
// than the picture needs.
std::string mngOfEmptyFrames(std::uint32_t side, std::uint32_t frames);
// A 3 x 1 MNG whose first embedded image has a height of 0, then a whole
// one: libmng read out of bounds.
std::string mngWithImageOfHeight0();
// What fuzz_image found: a JNG signature, an IHDR of one byte, an IHDR of
// 12 bytes giving 512 x 520, IDAT, IEND, two ENDLs and MEND (121 bytes).
// Read past its chunk's length, the first header promised 3,309,479 x
// 1,023,410,176; libmng decodes it to 512 x 520.
std::string jngOfAOneByteHeader();

}  // namespace TestSupport
