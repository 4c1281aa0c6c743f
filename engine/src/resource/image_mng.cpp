// JNG and MNG decoding through libmng onto a zeroed B, G, R, A canvas; PNG
// files go to libpng.
#include <cstdio>

#include <libmng.h>

#include <cstdlib>
#include <cstring>

#include "core/platform.h"
#include "image_chunks.h"
#include "resource/image.h"

namespace Engine {

namespace {

// The one reader record libmng's callbacks reach through the handle.
struct MngReader {
  const std::uint8_t* data = nullptr;
  UInt size = 0;
  UInt position = 0;
  UInt width = 0;
  UInt height = 0;
  std::uint8_t* canvas = nullptr;
};

MngReader g_reader;

mng_ptr MNG_DECL mngAlloc(mng_size_t size) { return std::calloc(1, size); }
void MNG_DECL mngFree(mng_ptr block, mng_size_t) { std::free(block); }

mng_bool MNG_DECL mngReadData(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p read) {
  auto* reader = static_cast<MngReader*>(mng_get_userdata(handle));
  const UInt left = reader->size - reader->position;
  const UInt count = wanted < left ? wanted : left;
  if (count > 0) std::memcpy(buffer, reader->data + reader->position, count);
  reader->position += count;
  *read = count;
  return MNG_TRUE;
}

mng_ptr MNG_DECL mngGetCanvasLine(mng_handle handle, mng_uint32 line) {
  auto* reader = static_cast<MngReader*>(mng_get_userdata(handle));
  return reader->canvas + static_cast<std::size_t>(line) * reader->width * 4;
}

mng_bool MNG_DECL mngStream(mng_handle) { return MNG_TRUE; }

mng_bool MNG_DECL mngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }
mng_bool MNG_DECL mngSetTimer(mng_handle, mng_uint32) { return MNG_TRUE; }
mng_uint32 MNG_DECL mngTickCount(mng_handle) { return getTimeMs(); }

// Ends the libmng session on every path.
struct MngSession {
  mng_handle handle;
  ~MngSession() {
    if (handle) mng_cleanup(&handle);
  }
};

}  // namespace

void decodeMngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels) {
  // libmng's own word for it, and what the file is not.
  if (!isChunkedImage(data, size)) throw "Error mng_read. Not a picture the game reads (PNG, JNG, MNG or RAW).";
  checkImageSides(data, size);
  if (isPngImage(data, size)) {
    decodePngImage(data, size, width, height, pixels);
    return;
  }
  g_reader = MngReader();
  g_reader.data = static_cast<const std::uint8_t*>(data);
  g_reader.size = data ? size : 0;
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
  // libmng's own limit is below the 2048 x 2048 textures of the data set;
  // the chunk walk above already refused larger image objects.
  mng_set_maxcanvassize(h, kMaxImageSide, kMaxImageSide);
  if (mng_read(h) != MNG_NOERROR) throw "Error mng_read.";
  const UInt w = mng_get_imagewidth(h), hgt = mng_get_imageheight(h);
  if (w == 0 || hgt == 0 || w > kMaxImageSide || hgt > kMaxImageSide) throw "Image too large.";
  const std::size_t bytes = static_cast<std::size_t>(w) * hgt * 4;
  // Zeroed: libmng composites onto what the canvas holds.
  std::unique_ptr<std::uint8_t[]> canvas(new std::uint8_t[bytes]());
  g_reader.width = w;
  g_reader.height = hgt;
  g_reader.canvas = canvas.get();
  mng_set_canvasstyle(h, MNG_CANVAS_BGRA8);
  mng_display(h);
  g_reader.canvas = nullptr;
  width = w;
  height = hgt;
  pixels = std::move(canvas);
}

}  // namespace Engine
