// PNG files through libpng: the stored values as they are, including the
// colour of fully transparent pixels (libmng composites onto its canvas and
// would leave them black, which darkens a scaled sprite's edges).
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image_chunks.h"
#include "image_content.h"
#include "log/loadprofiler.h"
#include "resource/image.h"

namespace Engine {

namespace {

// Inflates the image data, as libpng is handed them, into nothing, counting
// the bytes: libpng itself inflates to the end of the stream whatever the
// rows need (past the last row, a kilobyte at a time), so a few megabytes of
// compressed zeros after the rows held a load for minutes. Data that inflate
// to more than the picture's rows are refused before libpng gets them.
class cImageDataBound {
 public:
  cImageDataBound() = default;
  cImageDataBound(const cImageDataBound&) = delete;
  cImageDataBound& operator=(const cImageDataBound&) = delete;
  ~cImageDataBound() {
    if (m_counting) inflateEnd(&m_stream);
  }

  // From here on, the data may inflate to `limit` bytes.
  Bool start(std::uint64_t limit) {
    m_left = limit;
    m_counting = inflateInit(&m_stream) == Z_OK;
    return m_counting;
  }

  // False once the data taken so far inflate to more than the limit. After
  // the stream's end or a fault in it nothing more is counted: libpng stops
  // inflating there too, refusing the fault with its own reason.
  Bool take(const std::uint8_t* data, std::size_t size) {
    if (!m_counting || m_ended) return true;
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    while (m_stream.avail_in > 0) {
      m_stream.next_out = m_sink;
      m_stream.avail_out = sizeof m_sink;
      const int result = inflate(&m_stream, Z_NO_FLUSH);
      const std::size_t produced = sizeof m_sink - m_stream.avail_out;
      if (produced > m_left) return false;
      m_left -= produced;
      if (result != Z_OK) {
        m_ended = true;
        break;
      }
    }
    return true;
  }

 private:
  z_stream m_stream{};
  Bool m_counting = false;
  Bool m_ended = false;
  std::uint64_t m_left = 0;
  std::uint8_t m_sink[16384];
};

struct PngSource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  cImageDataBound image_data;
};

constexpr png_uint_32 kIdat = 0x49444154u;

// The largest chunk libpng may allocate for; the pixel data is streamed and
// not bound by it.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;

// The reason of the last refusal: libpng's texts may be built on its stack,
// which the long jump leaves.
thread_local char g_png_error[160];

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->position) png_error(png, "the file ends early");
  if ((png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_DATA && png_get_io_chunk_type(png) == kIdat &&
      !source->image_data.take(source->data + source->position, count))
    png_error(png, "the image data inflate to more than the picture's sides need");
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
}

void ignoreWarning(png_structp, png_const_charp) {}

// The bytes the rows of the file's picture take inflated.
std::uint64_t filteredBytes(png_structp png, png_infop info) {
  return pngFilteredBytes(png_get_image_width(png, info), png_get_image_height(png, info),
                          std::uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info),
                          png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7);
}

[[noreturn]] void keepError(png_structp png, png_const_charp text) {
  std::snprintf(g_png_error, sizeof g_png_error, "PNG refused: %s.", text ? text : "unknown error");
  png_longjmp(png, 1);
}

// Everything libpng allocates and everything the reading changes: the
// session lives on the heap, so the long jump of a libpng error leaves no
// local object of the decoding function changed.
struct PngSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource source{};
  std::unique_ptr<std::uint8_t[]> canvas;
  std::vector<png_bytep> rows;
  ~PngSession() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Reads the whole image into the session's canvas; libpng errors jump out.
void readPng(PngSession& s, UInt& w, UInt& h) {
  png_set_user_limits(s.png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(s.png, kMaxPngChunkBytes);
  // Only IHDR, PLTE, tRNS, IDAT and IEND are read: text and colour profile
  // chunks, which the pixels do not need, were each inflated up to the
  // chunk limit, and a file may hold thousands.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(s.png, &s.source, readFromMemory);
  png_read_info(s.png, s.info);
  if (!s.source.image_data.start(filteredBytes(s.png, s.info))) png_error(s.png, "out of memory");
  w = png_get_image_width(s.png, s.info);
  h = png_get_image_height(s.png, s.info);
  const int depth = png_get_bit_depth(s.png, s.info);
  const int type = png_get_color_type(s.png, s.info);
  // Every kind of PNG becomes 8-bit B, G, R, A; no gamma is applied.
  if (depth == 16) png_set_strip_16(s.png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
  if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(s.png);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != static_cast<png_size_t>(w) * 4) png_error(s.png, "layout");
  s.canvas.reset(new std::uint8_t[static_cast<std::size_t>(w) * h * 4]);
  s.rows.resize(h);
  for (UInt y = 0; y < h; ++y) s.rows[y] = s.canvas.get() + static_cast<std::size_t>(y) * w * 4;
  ++LoadProfiler::m_image_decode_count;
  png_read_image(s.png, s.rows.data());
  png_read_end(s.png, nullptr);
}

}  // namespace

Bool isPngImage(const void* data, UInt size) {
  return data && size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0;
}

void decodePngImage(const void* data, UInt size, UInt& width, UInt& height, std::unique_ptr<std::uint8_t[]>& pixels) {
  cPlainPng plain;
  if (plain.read(data, size)) {
    const std::size_t pitch = static_cast<std::size_t>(plain.getWidth()) * 4;
    pixels.reset(new std::uint8_t[pitch * plain.getHeight()]);
    plain.writeBgra(pixels.get(), pitch);
    width = plain.getWidth();
    height = plain.getHeight();
    return;
  }
  const std::unique_ptr<PngSession> session = std::make_unique<PngSession>();
  session->source.data = static_cast<const std::uint8_t*>(data);
  session->source.size = size;
  session->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, keepError, ignoreWarning);
  if (!session->png) throw "Can't initialize libpng.";
  session->info = png_create_info_struct(session->png);
  if (!session->info) throw "Can't initialize libpng.";
  UInt w = 0, h = 0;
  if (setjmp(png_jmpbuf(session->png))) throw static_cast<const char*>(g_png_error);
  readPng(*session, w, h);
  width = w;
  height = h;
  pixels = std::move(session->canvas);
}

}  // namespace Engine
