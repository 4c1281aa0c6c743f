#pragma once
// The bytes libmng reads of a JNG or MNG file, made from the file's own as
// they are read, so that nothing is copied.
#include <cstdint>

#include "core/types.h"

namespace Engine {

// Data chunks longer than this are handed to libmng in chunks of at most
// this many bytes. libmng holds each chunk whole while it reads it and
// refuses one over 16 MiB, and a JPEG's data may be longer than that.
constexpr UInt kMngPieceBytes = 1u << 20;

// The file's chunks as libmng is to read them:
// - an MNG's LOOP and ENDL chunks are left out: libmng reads a LOOP only
//   while it keeps chunks to play again, which frees some of its buffers
//   twice, and a first frame is the same without them;
// - an IDAT, JDAT, JDAA or JdAA chunk longer than kMngPieceBytes becomes
//   chunks of the same type of at most that many bytes, the data one after
//   the other as before (these chunks' data run on from one chunk to the
//   next), each with its check sum, the last one's wrong when the chunk's
//   own was. libmng checks no chunk's check sum (a JDAT chunk whose sum is
//   wrong is read and drawn like any other), so what it draws is the same;
//   what it reads says of the data what the file says;
// - an ancillary chunk longer than kMngPieceBytes (its type's first letter
//   is lower case: a decoder may pass over it), other than a colour
//   profile, is left out: text and private data say nothing of the pixels.
// Every other byte is handed over as it is, bytes after the last whole
// chunk too.
class cMngStream {
 public:
  cMngStream() = default;
  cMngStream(const void* data, UInt size);

  // Copies the next bytes into `out`, at most `wanted`; returns the count,
  // 0 at the end.
  UInt read(std::uint8_t* out, UInt wanted);

 private:
  // Sets up what comes next; false at the end.
  Bool next();
  Bool leftOut(const std::uint8_t* type, UInt length) const;

  const std::uint8_t* m_file = nullptr;
  UInt m_size = 0;
  Bool m_isMng = false;
  // Position in the file of the next byte not yet handed over or passed.
  UInt m_pos = 0;
  // File bytes from m_pos to hand over as they are.
  UInt m_raw = 0;
  // Bytes made here (a piece's length and type, or its check sum).
  std::uint8_t m_made[8] = {};
  UInt m_madeSize = 0;
  UInt m_madeAt = 0;
  // The chunk being cut in pieces: its type, the data not yet in a piece,
  // the check sum of its type and data so far and the one it stores.
  std::uint8_t m_type[4] = {};
  UInt m_dataLeft = 0;
  Bool m_cutting = false;
  std::uint32_t m_chunkCrc = 0;
  std::uint32_t m_storedCrc = 0;
  // The current piece's check sum, handed over after its data.
  std::uint32_t m_pieceCrc = 0;
  Bool m_pieceCrcDue = false;
};

}  // namespace Engine
