// RIFF WAVE headers, and their samples sent to an audio buffer in pieces.
#include "resource/pcmwave.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "files/file.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "sound/audiosystem.h"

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

// The header only: a sound refused for what it would hold costs no more;
// its samples are read, checked, when they are sent.
Bool readExactly(iFile& file, void* buffer, Int size) { return file.readHead(buffer, size) == size; }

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
  m_file = nullptr;
  m_opened.reset();
  m_name.clear();
  m_size = 0;
}

Bool cPcmWave::read(iFile& file, const String& name, Int max_bytes) {
  free();
  // Every refusal names the file: a broken sound is otherwise just silence.
  const auto refuse = [&name](const char* why) {
    logMessage("(EE) Wave file '%s': %s", name.c_str(), why);
    return false;
  };

  // Known before anything is read, so that a file no sound needs costs
  // nothing (a pack entry is otherwise inflated through to be checked).
  const LongLong file_size = file.getSize();
  if (file_size < 0 || file_size > max_bytes) {
    logMessage("(EE) Wave file '%s': larger than the %d bytes it may take.", name.c_str(), max_bytes);
    return false;
  }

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
  const LongLong position = kRiffHeaderSize + kChunkHeaderSize + LongLong(fmt_size) + kChunkHeaderSize;
  const LongLong left = std::max<LongLong>(0, file_size - position);
  Int size = Int(std::min<LongLong>(data_size, left));
  const Int frame_bytes = std::max(1, m_channels) * std::max(1, (m_bits + 7) / 8);
  size -= size % frame_bytes;
  m_file = &file;
  m_name = name;
  m_size = size;
  return true;
}

Bool cPcmWave::load(const String& name, Int max_bytes) {
  free();
  iFileManager* files = iFileManager::instance();
  if (!files) return false;
  std::unique_ptr<iFile> file(files->openFile(name));
  if (!file || !read(*file, name, max_bytes)) return false;
  m_opened = std::move(file);
  return true;
}

Bool cPcmWave::upload(iAudioBuffer& buffer) {
  if (!m_file) return false;
  if (!buffer.create(m_frequency, m_bits, m_channels, m_size) || !buffer.upload(nullptr, m_size)) return false;
  std::vector<std::uint8_t> piece(std::size_t(std::min(m_size, kPieceBytes)));
  for (Int offset = 0; offset < m_size;) {
    const Int count = std::min(m_size - offset, kPieceBytes);
    if (m_file->read(piece.data(), count) != count) {
      logMessage("(EE) Wave file '%s': the samples could not be read whole.", m_name.c_str());
      return false;
    }
    if (!buffer.uploadPiece(offset, piece.data(), count)) return false;
    offset += count;
  }
  return true;
}

}  // namespace Engine
