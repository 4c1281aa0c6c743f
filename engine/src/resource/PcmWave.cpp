// RIFF WAVE decoding into a block of PCM samples.
#include "resource/pcmwave.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "files/file.h"
#include "files/file_manager.h"
#include "log/log.h"

namespace Engine {

namespace {

constexpr UInt kMinFmtSize = 16;
constexpr UInt kFmtBufferSize = 1024;
constexpr Int kRiffHeaderSize = 12;
constexpr Int kChunkHeaderSize = 8;

UInt readU32(const std::uint8_t* p) {
  return UInt(p[0]) | (UInt(p[1]) << 8) | (UInt(p[2]) << 16) | (UInt(p[3]) << 24);
}

UInt readU16(const std::uint8_t* p) { return UInt(p[0]) | (UInt(p[1]) << 8); }

Bool readExactly(iFile& file, void* buffer, Int size) { return file.read(buffer, size) == size; }

// Reads an 8-byte chunk header; true when its tag is `tag`.
Bool readChunkHeader(iFile& file, const char* tag, UInt& size) {
  std::uint8_t header[kChunkHeaderSize];
  if (!readExactly(file, header, kChunkHeaderSize)) return false;
  if (std::memcmp(header, tag, 4) != 0) return false;
  size = readU32(header + 4);
  return true;
}

}  // namespace

void cPcmWave::clear() {
  free();
  m_bits = 0;
  m_frequency = 0;
  m_channels = 0;
}

void cPcmWave::free() {
  delete[] m_data;
  m_data = nullptr;
  m_size = 0;
}

Bool cPcmWave::read(iFile& file, const String& name) {
  free();
  // Every refusal names the file: a broken sound is otherwise just silence.
  const auto refuse = [&name](const char* why) {
    logMessage("(EE) Wave file '%s': %s", name.c_str(), why);
    return false;
  };

  std::uint8_t riff[kRiffHeaderSize];
  if (!readExactly(file, riff, kRiffHeaderSize)) return refuse("shorter than a RIFF header.");
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return refuse("not a RIFF WAVE file.");

  UInt fmt_size = 0;
  if (!readChunkHeader(file, "fmt ", fmt_size)) return refuse("no \"fmt \" chunk after the header.");
  // The fields used lie within the first 16 bytes of the body.
  if (fmt_size < kMinFmtSize) return refuse("\"fmt \" chunk too short.");
  if (fmt_size >= kFmtBufferSize) {
    logMessage("(EE) Wave file '%s': fmt chunk of %u bytes refused.", name.c_str(), fmt_size);
    return false;
  }
  std::uint8_t fmt[kFmtBufferSize];
  if (!readExactly(file, fmt, Int(fmt_size))) return refuse("\"fmt \" chunk cut short.");
  m_channels = Int(readU16(fmt + 2));
  m_frequency = Int(readU32(fmt + 4));
  m_bits = Int(readU16(fmt + 14));

  UInt data_size = 0;
  if (!readChunkHeader(file, "data", data_size)) return refuse("no \"data\" chunk after \"fmt \".");

  // The header's size is not trusted: take at most what the file still
  // holds, in whole sample frames (a file cut at an odd byte of 16-bit
  // samples must still play).
  const Int position = kRiffHeaderSize + kChunkHeaderSize + Int(fmt_size) + kChunkHeaderSize;
  const LongLong left = std::max<LongLong>(0, file.getSize() - position);
  // No more than one read takes.
  Int size = Int(std::min<LongLong>({data_size, left, std::numeric_limits<Int>::max()}));
  const Int frame_bytes = std::max(1, m_channels) * std::max(1, (m_bits + 7) / 8);
  size -= size % frame_bytes;
  if (size > 0) {
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    if (file.read(data.get(), size) != size) return refuse("the samples could not be read whole.");
    m_data = data.release();
    m_size = size;
  }
  return true;
}

Bool cPcmWave::load(const String& name) {
  free();
  iFileManager* files = iFileManager::instance();
  if (!files) return false;
  std::unique_ptr<iFile> file(files->openFile(name));
  if (!file) return false;
  const Bool ok = read(*file, name);
  file->close();
  return ok;
}

}  // namespace Engine
