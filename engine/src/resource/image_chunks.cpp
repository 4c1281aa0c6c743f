#include "image_chunks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "resource/hold_budget.h"
#include "resource/image.h"

namespace Engine {

namespace {

// The headers that give a picture's or an image object's sides.
Bool claimsASide(const std::uint8_t* type) { return isOneOf(type, {"IHDR", "JHDR", "MHDR", "BASI"}); }

// The MNG chunks that show, move, clip, magnify, copy, promote, paste,
// change, discard, reorder or save image objects, and those of libmng's own
// extensions: none is needed for a first frame, and with them a few bytes
// make libmng write past its buffers or allocate what no bound holds, so a
// JNG or MNG holding one is refused. Loops and frames of no delay are left
// to the bound on the decode's work.
Bool isRefusedMngChunk(const std::uint8_t* type) {
  return isOneOf(type, {"SHOW", "MOVE", "CLIP", "MAGN", "CLON", "PROM", "PAST", "DHDR", "IPNG", "IJNG", "PPLT",
                        "DROP", "DBYK", "ORDR", "DISC", "SAVE", "SEEK", "mpNG", "ahDR", "adAT", "evNT"});
}

// The JPEG data of a JNG image's JDAT chunks, or of its JDAA chunks (which
// libmng also reads as JdAA), must end with the JPEG's end marker: libjpeg
// decodes data cut short to grey or black and libmng says nothing of it.
// Data that go on past an end marker are refused with their own text.
struct JpegTail {
  const char* type;
  const char* alias = nullptr;
  Bool seen = false;
  Bool endSeen = false;
  std::uint8_t last[2] = {0, 0};

  void take(const std::uint8_t* chunkType, const std::uint8_t* data, std::size_t length) {
    if (std::memcmp(chunkType, type, 4) != 0 && !(alias && std::memcmp(chunkType, alias, 4) == 0)) return;
    seen = true;
    for (std::size_t i = 0; i < length; ++i) {
      last[0] = last[1];
      last[1] = data[i];
      if (last[0] == 0xFF && last[1] == 0xD9 && i + 1 < length) endSeen = true;
    }
  }
  // At an image's IEND, and at the end of the file.
  void end() {
    if (seen && (last[0] != 0xFF || last[1] != 0xD9))
      throw endSeen ? "JNG image's JPEG data go on past their end marker." : "JNG image's JPEG data cut short.";
    *this = JpegTail{type, alias};
  }
};

// The text of the last refused chunk; it names the chunk.
thread_local char g_refused_chunk[80];

}  // namespace

Bool isChunkedImage(const void* data, UInt size) {
  static const std::uint8_t kTail[4] = {0x0D, 0x0A, 0x1A, 0x0A};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!bytes || size < 8 || std::memcmp(bytes + 4, kTail, 4) != 0) return false;
  return std::memcmp(bytes, "\x89PNG", 4) == 0 || std::memcmp(bytes, "\x8AMNG", 4) == 0 ||
         std::memcmp(bytes, "\x8BJNG", 4) == 0;
}

ImageSides promisedSides(const void* data, UInt size) {
  try {
    if (isRawImage(data, size)) {
      const RawImage raw = readRawImage(data, size);
      ImageSides sides;
      sides.width = raw.width;
      sides.height = raw.height;
      return sides;
    }
    return checkImageSides(data, size);
  } catch (const char*) {
    // The decoder refuses it with the same text.
    return ImageSides();
  }
}

std::uint64_t chargedBytes(const ImageSides& sides) {
  // The walk holds the images' pixels to those of one picture at the side
  // bound, so four bytes each cannot wrap.
  return std::max(textureBytes(sides.width, sides.height), sides.pixels * 4);
}

ImageSides checkImageSides(const void* data, UInt size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  ImageSides picture;
  if (!isChunkedImage(data, size)) return picture;
  const Bool isPng = std::memcmp(bytes, "\x89PNG", 4) == 0;
  // An MNG holds many images, each closed by its own IEND; only MEND ends
  // what libmng reads.
  const char* const last = std::memcmp(bytes, "\x8AMNG", 4) == 0 ? "MEND" : "IEND";
  JpegTail colour{"JDAT"}, alpha{"JDAA", "JdAA"};
  UInt images = 0;
  std::size_t pos = 8;
  while (size - pos >= 12) {
    const std::size_t length = readBe32(bytes + pos);
    if (length > size - pos - 12) throw "Image chunk longer than the file.";
    const std::uint8_t* type = bytes + pos + 4;
    // A JNG inside an MNG may end at the MEND without its own IEND.
    if (!isPng && (std::memcmp(type, "IEND", 4) == 0 || std::memcmp(type, last, 4) == 0)) {
      colour.end();
      alpha.end();
    }
    // What follows the last chunk is no decoder's concern.
    if (std::memcmp(type, last, 4) == 0) return picture;
    if (!isPng && isRefusedMngChunk(type)) {
      std::snprintf(g_refused_chunk, sizeof g_refused_chunk,
                    "Not a picture the game reads: it holds an MNG %.4s chunk.", reinterpret_cast<const char*>(type));
      throw static_cast<const char*>(g_refused_chunk);
    }
    colour.take(type, type + 4, length);
    alpha.take(type, type + 4, length);
    if (claimsASide(type) && length >= 8) {
      const UInt width = readBe32(type + 4), height = readBe32(type + 8);
      if (width > kMaxImageSide || height > kMaxImageSide) throw "Image too large.";
      if (!isPng && (width == 0 || height == 0)) throw "Image has a side of 0.";
      if (picture.width == 0) {
        picture.width = width;
        picture.height = height;
      }
      if (!isPng && std::memcmp(type, "MHDR", 4) != 0) {
        ++images;
        picture.pixels += std::uint64_t{width} * height;
        if (std::memcmp(type, "JHDR", 4) == 0) picture.jpegPixels += std::uint64_t{width} * height;
        if (images > kMaxImageObjects || picture.pixels > std::uint64_t{kMaxImageSide} * kMaxImageSide)
          throw "Image holds too many or too large images.";
      }
    }
    pos += 12 + length;
  }
  if (!isPng) {
    colour.end();
    alpha.end();
  }
  return picture;
}

}  // namespace Engine
