#include "image_work.h"

#include <dlfcn.h>

// jpeglib.h needs FILE, and jerror.h what jpeglib.h declares.
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

namespace Engine {

namespace {

struct DecodeWork {
  Bool active = false;
  Bool over = false;
  Bool overMemory = false;
  std::uint64_t used = 0;
  std::uint64_t limit = 0;
  std::size_t jpegBytes = 0;
  jpeg_progress_mgr progress{};
  // libmng's own, which returns into libmng.
  void (*errorExit)(j_common_ptr) = nullptr;
};

thread_local DecodeWork g_work;

template <class Function>
Function nextDefinition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using HasMultipleScans = boolean (*)(j_decompress_ptr);

// libjpeg calls it for each output row, and for each row of blocks it reads
// of a JPEG of several scans, counted as the coefficients of the scan it
// touches; past the bound its error exit returns into libmng, which gives
// up.
void countJpegRow(j_common_ptr common) {
  static const auto hasMultipleScans = nextDefinition<HasMultipleScans>("jpeg_has_multiple_scans");
  const auto jpeg = reinterpret_cast<j_decompress_ptr>(common);
  std::uint64_t work = jpeg->output_width;
  if (hasMultipleScans(jpeg) && !jpeg_input_complete(jpeg)) {
    work = 0;
    for (int i = 0; i < jpeg->comps_in_scan; ++i)
      work += std::uint64_t{jpeg->cur_comp_info[i]->width_in_blocks} * jpeg->cur_comp_info[i]->v_samp_factor;
    work *= static_cast<std::uint64_t>(jpeg->Se - jpeg->Ss + 1);
  }
  if (!countDecodeWork(work)) (*common->err->error_exit)(common);
}

// libjpeg asks for a backing store only when its memory would pass what it
// may hold.
void exitOnError(j_common_ptr common) {
  if (common->err->msg_code == JERR_NO_BACKING_STORE) g_work.overMemory = true;
  (*g_work.errorExit)(common);
}

}  // namespace

cDecodeWork::cDecodeWork(std::uint64_t pixels, std::size_t jpegBytes) {
  g_work = DecodeWork();
  g_work.active = true;
  g_work.limit = pixels;
  g_work.jpegBytes = jpegBytes;
  g_work.progress.progress_monitor = countJpegRow;
}

cDecodeWork::~cDecodeWork() { g_work = DecodeWork(); }

Bool cDecodeWork::isOver() const { return g_work.over; }

Bool cDecodeWork::isOverMemory() const { return g_work.overMemory; }

Bool countDecodeWork(std::uint64_t pixels) {
  if (!g_work.active) return true;
  g_work.used += pixels;
  if (g_work.used > g_work.limit) g_work.over = true;
  return !g_work.over;
}

}  // namespace Engine

// libmng makes its JPEG decompressors itself, with no hook of its own: these
// definitions come before libjpeg's, so that a decompressor made during a
// bounded decode counts its rows and keeps its memory within the bound.
extern "C" {

void jpeg_CreateDecompress(j_decompress_ptr cinfo, int version, std::size_t structsize) {
  using Create = void (*)(j_decompress_ptr, int, std::size_t);
  static const auto create = Engine::nextDefinition<Create>("jpeg_CreateDecompress");
  create(cinfo, version, structsize);
  if (!Engine::g_work.active) return;
  cinfo->progress = &Engine::g_work.progress;
  Engine::g_work.errorExit = cinfo->err->error_exit;
  cinfo->err->error_exit = Engine::exitOnError;
  // Above it libjpeg would need a backing store, which it has not: it fails.
  cinfo->mem->max_memory_to_use = static_cast<long>(Engine::g_work.jpegBytes);
}

// libmng runs a whole output pass after each scan of a progressive JPEG, so
// a few bytes a scan cost a pass of the whole picture each; told there is
// one scan, it decodes all of them into libjpeg's coefficients and then
// makes one pass.
boolean jpeg_has_multiple_scans(j_decompress_ptr cinfo) {
  static const auto hasMultipleScans = Engine::nextDefinition<Engine::HasMultipleScans>("jpeg_has_multiple_scans");
  return Engine::g_work.active ? FALSE : hasMultipleScans(cinfo);
}
}
