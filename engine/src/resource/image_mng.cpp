// JNG and MNG decoding through libmng onto a zeroed B, G, R, A canvas; PNG
// files go to libpng.
#include <cstdio>

#include <libmng.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/platform.h"
#include "image_chunks.h"
#include "image_work.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "mng_stream.h"
#include "resource/image.h"

namespace Engine {

namespace {

// The one reader record libmng's callbacks reach through the handle.
struct MngReader {
  cMngStream stream;
  UInt width = 0;
  UInt height = 0;
  std::uint8_t* canvas = nullptr;
};

MngReader g_reader;

// What libmng may allocate for one picture beyond the canvas: one more copy
// of the picture at four bytes a pixel (its image object) and room for
// zlib, rows and chunks. A damaged file that asks for more is refused.
constexpr std::size_t kDecodeSlack = 16u << 20;
constexpr std::size_t kObjectBytesPerPixel = 4;

// The bytes libmng holds in the decode running on this thread and the
// most it may hold. Each block carries its size in front, since libmng's
// frees of zlib's blocks do not give it.
struct MngMemory {
  std::size_t used = 0;
  std::size_t limit = 0;
  Bool refused = false;
};

thread_local MngMemory g_memory;
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

mng_ptr MNG_DECL mngAlloc(mng_size_t size) {
  if (size > g_memory.limit - g_memory.used) {
    g_memory.refused = true;
    return nullptr;
  }
  auto* block = static_cast<std::uint8_t*>(std::calloc(1, size + kBlockHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  g_memory.used += size;
  return block + kBlockHeader;
}

void MNG_DECL mngFree(mng_ptr pointer, mng_size_t) {
  if (!pointer) return;
  auto* block = static_cast<std::uint8_t*>(pointer) - kBlockHeader;
  mng_size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  g_memory.used -= size;
  std::free(block);
}

// What a decode may touch: a few times the canvas and the images the walk
// counted (a background repaint, the images drawn, libjpeg's output rows),
// and room for small files; the scans of each JPEG have their own part
// (image_work.cpp). libmng's canvas lines are counted whole, what it draws
// or repaints on them unknown; the refresh, timer and tick calls count a
// little each, for the work between them.
constexpr std::uint64_t kWorkPerPixel = 3;
constexpr std::uint64_t kWorkSlack = 1u << 20;
constexpr std::uint64_t kWorkPerCall = 256;
// libjpeg's coefficients of a progressive colour JPEG: two bytes for each
// of three components a pixel, and room for its rows and tables.
constexpr std::size_t kJpegBytesPerPixel = 6;
constexpr std::size_t kJpegSlack = 16u << 20;

// Past the bound libmng is stopped at its next call that can say no; the
// canvas-line call cannot, libmng writes through what it returns.
mng_bool MNG_DECL mngReadData(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p read) {
  // What it reads is bounded by the file's size: it counts nothing.
  if (!countDecodeWork(0)) return MNG_FALSE;
  auto* reader = static_cast<MngReader*>(mng_get_userdata(handle));
  *read = reader->stream.read(static_cast<std::uint8_t*>(buffer), wanted);
  return MNG_TRUE;
}

mng_ptr MNG_DECL mngGetCanvasLine(mng_handle handle, mng_uint32 line) {
  auto* reader = static_cast<MngReader*>(mng_get_userdata(handle));
  countDecodeWork(reader->width);
  return reader->canvas + static_cast<std::size_t>(line) * reader->width * 4;
}

mng_bool MNG_DECL mngStream(mng_handle) { return MNG_TRUE; }

// libmng draws while it reads, onto the canvas made for the first header's
// sides: a header of other sides would draw past it.
mng_bool MNG_DECL mngProcessHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
  const auto* reader = static_cast<const MngReader*>(mng_get_userdata(handle));
  return width == reader->width && height == reader->height ? MNG_TRUE : MNG_FALSE;
}

mng_bool MNG_DECL mngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
  return countDecodeWork(kWorkPerCall) ? MNG_TRUE : MNG_FALSE;
}
mng_bool MNG_DECL mngSetTimer(mng_handle, mng_uint32) { return countDecodeWork(kWorkPerCall) ? MNG_TRUE : MNG_FALSE; }
mng_uint32 MNG_DECL mngTickCount(mng_handle) {
  countDecodeWork(kWorkPerCall);
  return getTimeMs();
}

constexpr const char* kOverBudget = "Image needs more memory to decode than its size allows.";
constexpr const char* kOverWork = "Image needs more work to decode than its size allows.";
constexpr const char* kArithmeticCoded = "JNG image's JPEG data are arithmetic-coded; a JNG's are Huffman-coded.";
constexpr const char* kPastTheEnd = "JNG image's JPEG data go on past their end marker.";

// Ends the libmng session on every path.
struct MngSession {
  mng_handle handle;
  ~MngSession() {
    if (handle) mng_cleanup(&handle);
  }
};

}  // namespace

void decodeMngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels) {
  // libmng's own word for it, and on a line of its own what the file is not.
  if (!isChunkedImage(data, size)) {
    logMessage("(EE) Not a picture the game reads (PNG, JNG, MNG or RAW).");
    throw "Error mng_read.";
  }
  const ImageSides picture = checkImageSides(data, size);
  if (isPngImage(data, size)) {
    decodePngImage(data, size, width, height, pixels);
    return;
  }
  // The walk found the sides and refused 0 and anything above the limit.
  if (picture.width == 0 || picture.height == 0) throw "Error mng_read.";
  // Zeroed: libmng composites onto what the canvas holds.
  std::unique_ptr<std::uint8_t[]> canvas(
      new std::uint8_t[static_cast<std::size_t>(picture.width) * picture.height * 4]());
  g_reader = MngReader();
  g_reader.stream = cMngStream(data, size);
  g_reader.width = picture.width;
  g_reader.height = picture.height;
  g_reader.canvas = canvas.get();
  g_memory = MngMemory();
  g_memory.limit = kDecodeSlack + kObjectBytesPerPixel * picture.width * picture.height;
  const cDecodeWork work(kWorkSlack + kWorkPerPixel * (std::uint64_t{picture.width} * picture.height + picture.pixels),
                         kJpegSlack + kJpegBytesPerPixel * picture.jpegPixels);
  MngSession session{mng_initialize(&g_reader, mngAlloc, mngFree, MNG_NULL)};
  if (!session.handle) throw "Can't initialize LIBMNG.";
  mng_handle h = session.handle;
  if (mng_setcb_readdata(h, mngReadData) != MNG_NOERROR) throw "Error mng_setcb_readdata.";
  if (mng_setcb_gettickcount(h, mngTickCount) != MNG_NOERROR) throw "Error mng_setcb_gettickcount.";
  if (mng_setcb_settimer(h, mngSetTimer) != MNG_NOERROR) throw "Error mng_setcb_settimer.";
  if (mng_setcb_getcanvasline(h, mngGetCanvasLine) != MNG_NOERROR) throw "Error mng_setcb_getcanvasline.";
  if (mng_setcb_refresh(h, mngRefresh) != MNG_NOERROR) throw "Error mng_setcb_refresh.";
  // The library insists on stream callbacks; the bytes are already in memory.
  mng_setcb_openstream(h, mngStream);
  mng_setcb_closestream(h, mngStream);
  mng_setcb_processheader(h, mngProcessHeader);
  // libmng's own limit is below the 2048 x 2048 textures of the data set;
  // the chunk walk above already refused larger image objects.
  mng_set_maxcanvassize(h, kMaxImageSide, kMaxImageSide);
  mng_set_canvasstyle(h, MNG_CANVAS_BGRA8);
  // Drawn while read, keeping nothing for a replay: the reading stops at
  // the first frame that asks to wait (the timer is never resumed), so no
  // later part of an animation is read, and libmng's replay of its cached
  // objects (which frees some buffers twice) is never run.
  mng_set_storechunks(h, MNG_FALSE);
  mng_set_cacheplayback(h, MNG_FALSE);
  // Otherwise libmng asks to wait after the first chunks of a large image,
  // to show it while it comes, and the picture would end there.
  mng_set_doprogressive(h, MNG_FALSE);
  ++LoadProfiler::m_image_decode_count;
  const mng_retcode shown = mng_readdisplay(h);
  g_reader.canvas = nullptr;
  if (work.isArithmeticCoded()) throw kArithmeticCoded;
  if (work.isPastTheEnd()) throw kPastTheEnd;
  if (g_memory.refused || work.isOverMemory()) throw kOverBudget;
  if (work.isOver()) throw kOverWork;
  if (shown != MNG_NOERROR && shown != MNG_NEEDTIMERWAIT) throw "Error mng_read.";
  width = picture.width;
  height = picture.height;
  pixels = std::move(canvas);
}

}  // namespace Engine
