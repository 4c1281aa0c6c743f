/*
 * Hands libmng a JNG or MNG file through read, copying straight from the caller's buffer and
 * making only the 8-byte length-and-type heads and the 4-byte check sums of cut pieces. read
 * empties the made bytes first, then the raw stretch at m_pos, and then asks next for the
 * following stretch. next sends a piece's pending check sum, or else cuts the next piece of a
 * chunk being cut, or else walks whole chunks and skips the ones left out.
 */
#include "mng_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "image_chunks.h"

namespace Engine {

namespace {

void writeBe32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

cMngStream::cMngStream(const void* data, UInt size) : m_file(static_cast<const std::uint8_t*>(data)), m_size(size) {
  m_isMng = size >= 4 && std::memcmp(m_file, "\x8AMNG", 4) == 0;
  // The signature.
  m_raw = std::min<UInt>(size, 8);
}

Bool cMngStream::leftOut(const std::uint8_t* type, UInt length) const {
  if (m_isMng && isOneOf(type, {"LOOP", "ENDL"})) return true;
  const Bool ancillary = type[0] >= 'a' && type[0] <= 'z';
  // iCCP is the one long ancillary chunk that is kept.
  return ancillary && length > kMngPieceBytes && std::memcmp(type, "iCCP", 4) != 0;
}

Bool cMngStream::next() {
  if (m_pieceCrcDue) {
    m_pieceCrcDue = false;
    std::uint32_t crc = m_pieceCrc;
    if (!m_cutting) {
      // The last piece: the chunk's own check sum is passed over.
      if (m_chunkCrc != m_storedCrc) crc = ~crc;
      m_pos += 4;
    }
    writeBe32(m_made, crc);
    m_madeSize = 4;
    m_madeAt = 0;
    return true;
  }
  if (m_cutting) {
    const UInt piece = std::min(m_dataLeft, kMngPieceBytes);
    const auto dataCrc = static_cast<std::uint32_t>(crc32(0, m_file + m_pos, piece));
    const auto typeCrc = static_cast<std::uint32_t>(crc32(0, m_type, 4));
    // A piece's sum covers its type and its own data. m_chunkCrc keeps running over the whole
    // chunk for the comparison at its last piece. A 2.5 MiB chunk gives pieces of 1, 1 and 0.5
    // MiB.
    m_pieceCrc = static_cast<std::uint32_t>(crc32_combine(typeCrc, dataCrc, piece));
    m_chunkCrc = static_cast<std::uint32_t>(crc32_combine(m_chunkCrc, dataCrc, piece));
    m_dataLeft -= piece;
    m_cutting = m_dataLeft > 0;
    m_pieceCrcDue = true;
    writeBe32(m_made, piece);
    std::memcpy(m_made + 4, m_type, 4);
    m_madeSize = 8;
    m_madeAt = 0;
    // The piece's data is then copied straight from the file after the eight made bytes.
    m_raw = piece;
    return true;
  }
  while (m_size - m_pos >= 12) {
    const UInt length = readBe32(m_file + m_pos);
    const std::uint8_t* type = m_file + m_pos + 4;
    // A chunk that claims more than follows is handed over as it is: the
    // walk over the chunks refused it before.
    if (length > m_size - m_pos - 12) break;
    if (leftOut(type, length)) {
      m_pos += 12 + length;
      continue;
    }
    if (length > kMngPieceBytes && isOneOf(type, {"IDAT", "JDAT", "JDAA", "JdAA"})) {
      std::memcpy(m_type, type, 4);
      m_dataLeft = length;
      m_cutting = true;
      m_chunkCrc = static_cast<std::uint32_t>(crc32(0, type, 4));
      m_storedCrc = readBe32(type + 4 + length);
      // Moves past the length and type, onto the data.
      m_pos += 8;
      return next();
    }
    m_raw = 12 + length;
    return true;
  }
  // With fewer than 12 bytes left, or a chunk too long for the file, the rest goes over as it is.
  m_raw = m_size - m_pos;
  return m_raw > 0;
}

UInt cMngStream::read(std::uint8_t* out, UInt wanted) {
  UInt done = 0;
  while (done < wanted) {
    if (m_madeAt < m_madeSize) {
      const UInt count = std::min(wanted - done, m_madeSize - m_madeAt);
      std::memcpy(out + done, m_made + m_madeAt, count);
      m_madeAt += count;
      done += count;
    } else if (m_raw > 0) {
      const UInt count = std::min(wanted - done, m_raw);
      std::memcpy(out + done, m_file + m_pos, count);
      m_pos += count;
      m_raw -= count;
      done += count;
    } else if (!next()) {
      break;
    }
  }
  return done;
}

}  // namespace Engine
