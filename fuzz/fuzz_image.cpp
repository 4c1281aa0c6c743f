// An image file from untrusted bytes, as a texture gets it: a RAW image or
// anything the libmng and PNG decoders take. Each is refused with its text or
// gives pixels of a size within the limits, every byte of them written.
//
// Byte mutations seldom keep a file's chunk lengths whole, so they rarely
// reach the chunk handling of libmng (which checks no chunk's CRC) or of the
// PNG readers: the mutator below splits a PNG, JNG or MNG into its chunks,
// changes, copies, drops, inserts or splits whole chunks or one field of a
// chunk, and writes every CRC again.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/file_bytes.h"
#include "image_chunks.h"
#include "memory_files.h"
#include "resource/hold_budget.h"
#include "resource/image.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

struct Chunk {
  std::string type;
  std::string data;
};

struct ChunkedFile {
  std::string signature;
  std::vector<Chunk> chunks;
};

void appendBe32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The chunks of a PNG, JNG or MNG; bytes after the last whole chunk are
// dropped. False when the bytes do not start with such a signature.
bool split(const std::uint8_t* data, std::size_t size, ChunkedFile& file) {
  if (!Engine::isChunkedImage(data, static_cast<UInt>(size))) return false;
  file.signature.assign(reinterpret_cast<const char*>(data), 8);
  std::size_t pos = 8;
  while (size - pos >= 12) {
    const std::size_t length = Engine::readBe32(data + pos);
    if (length > size - pos - 12) break;
    file.chunks.push_back({std::string(reinterpret_cast<const char*>(data) + pos + 4, 4),
                           std::string(reinterpret_cast<const char*>(data) + pos + 8, length)});
    pos += 12 + length;
  }
  return true;
}

std::size_t join(const ChunkedFile& file, std::uint8_t* out, std::size_t maxSize) {
  std::string bytes = file.signature;
  for (const Chunk& chunk : file.chunks) {
    appendBe32(bytes, static_cast<std::uint32_t>(chunk.data.size()));
    const std::string body = chunk.type + chunk.data;
    bytes += body;
    appendBe32(bytes, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  }
  if (bytes.size() > maxSize) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

// Every chunk type libmng knows, so that an inserted chunk reaches its
// handler.
const char* const kTypes[] = {"IHDR", "IDAT", "IEND", "PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "bKGD",
                              "pHYs", "sBIT", "sPLT", "hIST", "tIME", "tEXt", "zTXt", "iTXt", "oFFs", "pCAL",
                              "sCAL", "JHDR", "JDAT", "JDAA", "JdAA", "JSEP", "MHDR", "MEND", "LOOP", "ENDL",
                              "DEFI", "BASI", "CLON", "PAST", "DISC", "BACK", "FRAM", "MOVE", "CLIP", "SHOW",
                              "TERM", "SAVE", "SEEK", "eXPI", "fPRI", "nEED", "pHYg", "DHDR", "PROM", "IPNG",
                              "PPLT", "IJNG", "DROP", "DBYK", "ORDR", "MAGN", "mpNG", "ahDR", "adAT", "evNT"};

// Values that sit on the edges of what a field may hold.
const std::uint32_t kEdges[] = {0,   1,    2,    3,     7,     8,     16,         255,
                                256, 4096, 4097, 21846, 65535, 65536, 0x7FFFFFFF, 0xFFFFFFFF};

void mutateChunks(ChunkedFile& file, std::size_t maxSize, std::mt19937& random) {
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  if (file.chunks.empty()) {
    file.chunks.push_back({kTypes[pick(std::size(kTypes))], std::string(pick(32), '\0')});
    return;
  }
  const std::size_t at = pick(file.chunks.size());
  Chunk& chunk = file.chunks[at];
  switch (pick(7)) {
    case 0: {  // the chunk's data, mutated by libFuzzer
      std::string data = chunk.data;
      const std::size_t room = data.size() + 64 < maxSize ? data.size() + 64 : maxSize;
      data.resize(room);
      data.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(&data[0]), chunk.data.size(), room));
      chunk.data = data;
      break;
    }
    case 1: {  // one 1-, 2- or 4-byte field set to an edge value
      if (chunk.data.empty()) break;
      const std::uint32_t value = kEdges[pick(std::size(kEdges))];
      const std::size_t width = std::size_t{1} << pick(3);
      if (chunk.data.size() < width) break;
      const std::size_t offset = pick(chunk.data.size() - width + 1);
      for (std::size_t i = 0; i < width; ++i)
        chunk.data[offset + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
      break;
    }
    case 2:  // the chunk repeated
      file.chunks.insert(file.chunks.begin() + static_cast<std::ptrdiff_t>(at), chunk);
      break;
    case 3:  // the chunk dropped
      file.chunks.erase(file.chunks.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    case 4: {  // a new chunk of a known type and a few random bytes
      std::string data(pick(40), '\0');
      for (char& byte : data) byte = static_cast<char>(random());
      file.chunks.insert(file.chunks.begin() + static_cast<std::ptrdiff_t>(at),
                         Chunk{kTypes[pick(std::size(kTypes))], data});
      break;
    }
    case 5:  // two chunks swapped
      std::swap(chunk, file.chunks[pick(file.chunks.size())]);
      break;
    default: {  // the chunk's data split in two chunks of its type, as JDAT and IDAT data may be
      if (chunk.data.size() < 2) break;
      Chunk second{chunk.type, chunk.data.substr(1 + pick(chunk.data.size() - 1))};
      chunk.data.resize(chunk.data.size() - second.data.size());
      file.chunks.insert(file.chunks.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(second));
      break;
    }
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::mt19937 random(seed);
  ChunkedFile file;
  // One time in eight the bytes change freely, so that signatures, lengths
  // and check sums are tried too.
  if (random() % 8 == 0 || !split(data, size, file)) return LLVMFuzzerMutate(data, size, maxSize);
  const unsigned rounds = 1 + random() % 3;
  for (unsigned i = 0; i < rounds; ++i) mutateChunks(file, maxSize, random);
  const std::size_t written = join(file, data, maxSize);
  return written ? written : LLVMFuzzerMutate(data, size, maxSize);
}

// The first chunks of one file followed by the last chunks of another.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* first, std::size_t firstSize,
                                                 const std::uint8_t* second, std::size_t secondSize, std::uint8_t* out,
                                                 std::size_t maxSize, unsigned int seed) {
  std::mt19937 random(seed);
  ChunkedFile a, b;
  if (!split(first, firstSize, a) || !split(second, secondSize, b)) return 0;
  const std::size_t keep = a.chunks.empty() ? 0 : random() % (a.chunks.size() + 1);
  const std::size_t from = b.chunks.empty() ? 0 : random() % (b.chunks.size() + 1);
  a.chunks.resize(keep);
  a.chunks.insert(a.chunks.end(), b.chunks.begin() + static_cast<std::ptrdiff_t>(from), b.chunks.end());
  return join(a, out, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const UInt length = static_cast<UInt>(size);
  // As a file of the writable folder, with room for a kilobyte beyond what
  // its headers say its picture can need: read whole, or refused unread.
  {
    FuzzSupport::cMemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::uint8_t> bytes;
    constexpr std::uint64_t kSlack = 1024;
    const Engine::FileBytes read = Engine::readFileBytesWithin(file, bytes, Engine::pictureContentBytes, kSlack);
    if (read == Engine::FileBytes::unreadable) std::abort();
    if (read == Engine::FileBytes::read &&
        (bytes.size() != size || (size > 0 && std::memcmp(bytes.data(), data, size) != 0)))
      std::abort();
    if (read == Engine::FileBytes::larger && (!bytes.empty() || size <= kSlack)) std::abort();
  }
  // What a texture charges before it decodes: the sides the picture gets,
  // and at least what its texture holds.
  const Engine::ImageSides promised = Engine::promisedSides(data, length);
  try {
    if (Engine::isRawImage(data, length)) {
      const Engine::RawImage raw = Engine::readRawImage(data, length);
      if (promised.width != raw.width || promised.height != raw.height) std::abort();
      const std::size_t bytes = static_cast<std::size_t>(raw.width) * raw.height * raw.bytesPerPixel;
      if (raw.pixels < data || raw.pixels + bytes > data + size) std::abort();
      return 0;
    }
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data, length, width, height, pixels);
    if (width == 0 || height == 0 || width > Engine::kMaxImageSide || height > Engine::kMaxImageSide) std::abort();
    if (promised.width != width || promised.height != height) std::abort();
    if (Engine::chargedBytes(promised) < Engine::textureBytes(width, height)) std::abort();
    // Reading the last pixel finds a block smaller than the image says.
    volatile std::uint8_t last = pixels[static_cast<std::size_t>(width) * height * 4 - 1];
    (void)last;
  } catch (const char*) {
  }
  return 0;
}
