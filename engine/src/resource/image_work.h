#pragma once
// The bound on the work of one JNG or MNG decode, counted where libmng and
// the libjpeg inside it call back, so that no file makes a decode run for
// longer than the picture it yields needs.
#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace Engine {

// While one lives, the decode on this thread may touch `pixels` pixels, and
// each JPEG decompressor libmng makes there may hold `jpegBytes` bytes and
// read scans that visit each block of its picture a few times. libmng's
// JPEG decompressors report their progress to the count, a progressive JPEG
// is decoded in one output pass rather than one a scan, and JPEG data
// coded arithmetically, or going on after their JPEG's end, are refused.
class cDecodeWork {
 public:
  cDecodeWork(std::uint64_t pixels, std::size_t jpegBytes);
  ~cDecodeWork();
  cDecodeWork(const cDecodeWork&) = delete;
  cDecodeWork& operator=(const cDecodeWork&) = delete;

  // True once the decode went past its bound.
  Bool isOver() const;
  // True once a JPEG decompressor needed more memory than it may hold.
  Bool isOverMemory() const;
  // True once a JPEG decompressor met arithmetic-coded data.
  Bool isArithmeticCoded() const;
  // True once a JPEG decompressor was given data after its JPEG's end.
  Bool isPastTheEnd() const;
};

// Counts `pixels` more for the decode on this thread; false once it is over.
Bool countDecodeWork(std::uint64_t pixels);

}  // namespace Engine
