#include "image_work.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <new>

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
  Bool arithmetic = false;
  Bool pastTheEnd = false;
  std::uint64_t used = 0;
  std::uint64_t limit = 0;
  std::size_t jpegBytes = 0;
  // libmng's own, which returns into libmng.
  void (*errorExit)(j_common_ptr) = nullptr;
};

thread_local DecodeWork g_work;

// What a JPEG's scans cost, in the bound's units: a coefficient of a block
// visited in a scan costs one, as a pixel touched does elsewhere. Measured
// with libjpeg-turbo 2.1 on pictures of 2048 and 4096 pixels a side, a
// visit to a block costs about what 24 of its coefficients do, whatever the
// scan holds (empty scans and scans of one DC bit a block alike), a restart
// about as much, and a scan's setting up about 500. The costliest shapes so
// counted take 0.6 to 0.9 ns a unit, where a block counted once cost up to
// 20 ns in a DC scan.
constexpr std::uint64_t kBlockWork = 24;
constexpr std::uint64_t kRestartWork = 24;
constexpr std::uint64_t kScanWork = 512;
// The scans of a JPEG may visit each block of its picture, all coefficients
// of it, this many times: a common progressive JPEG does it about 3.5
// times, one of 34 scans of successive approximation down to the last bit
// about 9, one of 44 down from the tenth bit about 14. At 4096 x 4096 in
// colour the bound is well under a second of scans.
constexpr std::uint64_t kJpegPasses = 16;
// Room for the scans of small pictures, whose setting up outweighs their
// blocks.
constexpr std::uint64_t kJpegSlack = 256 * kScanWork;
// libmng hands libjpeg each chunk of JPEG data as it reads it; when the data
// end inside a block or a marker, libjpeg stops there and reads that part
// again from its start with the next chunk. JPEG data cut in chunks of a
// byte or two were read again for each of their bytes and held a load for
// tens of seconds: a decompressor may read in vain twice the bytes it was
// given, and some. (Chunks of 100 bytes cost a picture of 4096 x 4096 of
// noise a third more than chunks of 64 KiB, and stay within.)
constexpr std::uint64_t kReadInVainTimes = 2;
constexpr std::uint64_t kReadInVainSlack = 64u << 10;
// libmng copies each chunk of JPEG data into a buffer of 65,500 bytes of its
// own, from which libjpeg reads, and two of its ways with that buffer fail
// on legal data. Asked to pass over more bytes than the buffer holds (a
// comment or an EXIF block running past it), its skip leaves the buffer
// null and the rest of a longer chunk was copied to address 0; and it
// cannot hold a stretch that libjpeg must see whole (a marker segment of up
// to 64 KiB) beside the rest of a chunk. So each decompressor of a bounded
// decode reads from a buffer of its own instead: at each call it takes all
// that libmng's holds (readHeldBytes), and it has room for a whole marker
// segment beside all of libmng's; its skip passes over what it holds and
// the rest as it comes.
constexpr std::size_t kHeldBytes = 128u << 10;

// One JPEG decompressor's monitor and the part of the bound its scans have.
struct JpegWork {
  // First: libjpeg hands its address back as the decompressor's monitor.
  jpeg_progress_mgr progress;
  Bool started;
  int scan;
  JDIMENSION row;
  std::uint64_t used;
  std::uint64_t limit;
  JDIMENSION outputRows;
  // The decompressor's own buffer (kHeldBytes): the bytes taken from
  // libmng's and not yet read, from `heldAt`; and the bytes still to pass
  // over as they come.
  JOCTET* held;
  std::size_t heldAt;
  std::size_t heldCount;
  std::uint64_t toSkip;
  // Bytes given to libjpeg, and read in vain.
  std::uint64_t given;
  std::uint64_t readInVain;
  // libjpeg read the JPEG to its end.
  Bool finished;
};

template <class Function>
Function nextDefinition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using HasMultipleScans = boolean (*)(j_decompress_ptr);

// The blocks of the picture as its scans visit them: whole MCUs of every
// component, rows of MCUs to the bottom.
std::uint64_t jpegBlocks(j_decompress_ptr jpeg) {
  const std::uint64_t mcuWidth = std::uint64_t{DCTSIZE} * jpeg->max_h_samp_factor;
  const std::uint64_t mcusPerRow = (jpeg->image_width + mcuWidth - 1) / mcuWidth;
  std::uint64_t blocksInMcu = 0;
  for (int i = 0; i < jpeg->num_components; ++i)
    blocksInMcu += std::uint64_t{static_cast<unsigned>(jpeg->comp_info[i].h_samp_factor)} *
                   static_cast<unsigned>(jpeg->comp_info[i].v_samp_factor);
  return mcusPerRow * jpeg->total_iMCU_rows * blocksInMcu;
}

// What one row of the current scan costs: its blocks with the coefficients
// of the scan's band, and its restarts.
std::uint64_t scanRowWork(j_decompress_ptr jpeg) {
  // A scan of one component goes block by block, a row of them as many
  // rows of blocks as the component's vertical sampling.
  const std::uint64_t mcuRows = jpeg->comps_in_scan == 1 ? jpeg->cur_comp_info[0]->v_samp_factor : 1;
  const std::uint64_t mcus = std::uint64_t{jpeg->MCUs_per_row} * mcuRows;
  const std::uint64_t blocks = mcus * static_cast<unsigned>(jpeg->blocks_in_MCU);
  // libjpeg checked a progressive scan's band before the scan began; a
  // sequential scan decodes whole blocks whatever its band says.
  const std::uint64_t band = jpeg->progressive_mode ? static_cast<unsigned>(jpeg->Se - jpeg->Ss + 1) : DCTSIZE2;
  std::uint64_t work = blocks * (kBlockWork + band);
  if (jpeg->restart_interval > 0) work += (mcus + jpeg->restart_interval - 1) / jpeg->restart_interval * kRestartWork;
  return work;
}

// While libjpeg reads the scans of a JPEG of several, it calls the monitor
// before each row of a scan and before the markers of each scan: the rows
// done since the last call are counted then, against the decompressor's
// own part of the bound, set from its picture's sides at the first call.
Bool countJpegScans(j_decompress_ptr jpeg, JpegWork& work) {
  if (!work.started) {
    work.started = true;
    work.limit = kJpegPasses * (kBlockWork + DCTSIZE2) * jpegBlocks(jpeg) + kJpegSlack;
  }
  if (jpeg->input_scan_number != work.scan) {
    work.scan = jpeg->input_scan_number;
    work.row = 0;
    work.used += kScanWork;
  }
  // Rows are read only in a scan whose header libjpeg read whole. While it
  // waits for the rest of a header that came cut between two of libmng's
  // chunks, the scan's fields are half set (its components null).
  const JDIMENSION rows = jpeg->input_iMCU_row - work.row;
  if (rows > 0) work.used += std::uint64_t{rows} * scanRowWork(jpeg);
  work.row = jpeg->input_iMCU_row;
  if (work.used > work.limit) g_work.over = true;
  return !g_work.over;
}

// Before each output row libjpeg is asked for: the picture's own part of
// the bound pays for each row once, though libjpeg is asked for a row again
// while it waits for its data.
Bool countJpegRows(j_decompress_ptr jpeg, JpegWork& work) {
  if (jpeg->output_scanline < work.outputRows) return countDecodeWork(0);
  const std::uint64_t rows = jpeg->output_scanline + 1 - work.outputRows;
  work.outputRows = jpeg->output_scanline + 1;
  return countDecodeWork(rows * jpeg->output_width);
}

// libjpeg calls it before each row it reads of a JPEG of several scans, and
// before each output row; past the bound its error exit returns into
// libmng, which gives up. Arithmetic coding is refused: a JNG's JPEG data are
// Huffman-coded (its header's compression method 8, libmng's
// MNG_COMPRESSION_BASELINEJPEG), and an arithmetic decoder spends a small
// part of a bit on a likely decision, so no count of blocks or bytes bounds
// its work.
void countJpegProgress(j_common_ptr common) {
  static const auto hasMultipleScans = nextDefinition<HasMultipleScans>("jpeg_has_multiple_scans");
  const auto jpeg = reinterpret_cast<j_decompress_ptr>(common);
  if (jpeg->arith_code) {
    g_work.arithmetic = true;
    (*common->err->error_exit)(common);
  }
  auto& work = *reinterpret_cast<JpegWork*>(jpeg->progress);
  const Bool within =
      hasMultipleScans(jpeg) && !jpeg_input_complete(jpeg) ? countJpegScans(jpeg, work) : countJpegRows(jpeg, work);
  if (!within) (*common->err->error_exit)(common);
}

// The decompressor's part of the bound, when a bounded decode made it.
JpegWork* jpegWorkOf(j_decompress_ptr jpeg) {
  if (!g_work.active || !jpeg->progress || jpeg->progress->progress_monitor != countJpegProgress) return nullptr;
  return reinterpret_cast<JpegWork*>(jpeg->progress);
}

// libjpeg's skip, in the decompressor's own buffer.
void skipJpegBytes(j_decompress_ptr jpeg, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *jpeg->src;
  const auto wanted = static_cast<std::size_t>(count);
  const std::size_t now = std::min(wanted, source.bytes_in_buffer);
  source.next_input_byte += now;
  source.bytes_in_buffer -= now;
  reinterpret_cast<JpegWork*>(jpeg->progress)->toSkip += wanted - now;
}

// What libmng's buffer held at a call, and how much of it was taken.
struct LibmngBytes {
  const JOCTET* bytes;
  std::size_t count;
  std::size_t taken;
};

// The bytes of libmng's buffer not yet taken go to the decompressor's own
// (less those to pass over), as many as it has room for, and libjpeg then
// reads from it.
void takeJpegBytes(j_decompress_ptr jpeg, JpegWork& work, LibmngBytes& theirs) {
  const std::size_t left = theirs.count - theirs.taken;
  const std::size_t passed = static_cast<std::size_t>(std::min<std::uint64_t>(work.toSkip, left));
  work.toSkip -= passed;
  theirs.taken += passed;
  if (work.heldAt + work.heldCount + (left - passed) > kHeldBytes) {
    std::memmove(work.held, work.held + work.heldAt, work.heldCount);
    work.heldAt = 0;
  }
  const std::size_t moved = std::min(left - passed, kHeldBytes - work.heldAt - work.heldCount);
  if (moved > 0) std::memcpy(work.held + work.heldAt + work.heldCount, theirs.bytes + theirs.taken, moved);
  theirs.taken += moved;
  work.heldCount += moved;
  work.given += moved;
  jpeg->src->next_input_byte = work.held + work.heldAt;
  jpeg->src->bytes_in_buffer = work.heldCount;
}

// After a call: what libjpeg left stays held, read in vain when the call
// stopped for want of data.
void keepJpegBytes(j_decompress_ptr jpeg, JpegWork& work, Bool stopped) {
  work.heldAt = static_cast<std::size_t>(jpeg->src->next_input_byte - work.held);
  work.heldCount = jpeg->src->bytes_in_buffer;
  if (stopped) {
    work.readInVain += work.heldCount;
    if (work.readInVain > kReadInVainTimes * work.given + kReadInVainSlack) g_work.over = true;
  }
}

// libmng's buffer as libmng left it, less what was taken.
void giveBackJpegBytes(j_decompress_ptr jpeg, const LibmngBytes& theirs) {
  jpeg->src->next_input_byte = theirs.bytes + theirs.taken;
  jpeg->src->bytes_in_buffer = theirs.count - theirs.taken;
}

// A call of libjpeg's made on the decompressor's own buffer, when a bounded
// decode made the decompressor; `stopped` tells from the call's answer
// whether it stopped for want of data. libmng moves what its buffer still
// holds when the next chunk comes to the buffer's start with memcpy, over
// itself when that is more than what was taken before it, so its buffer is
// left empty. A call that stopped while some of its bytes found no room is
// made again with them as long as libjpeg reads on. When libjpeg stopped
// having read nothing of a full buffer (only a run of fill bytes needs more
// at once), or went past the bound, or did not stop though its bytes found
// no room (it has its rows and reads nothing more before the end), no later
// call takes them, and the picture is refused before libmng moves them.
template <class Call, class Stopped>
auto readHeldBytes(j_decompress_ptr jpeg, Call call, Stopped stopped) {
  JpegWork* work = jpegWorkOf(jpeg);
  if (!work) return call();
  jpeg->src->skip_input_data = skipJpegBytes;
  LibmngBytes theirs{jpeg->src->next_input_byte, jpeg->src->bytes_in_buffer, 0};
  for (;;) {
    takeJpegBytes(jpeg, *work, theirs);
    const auto result = call();
    const Bool wanting = stopped(result);
    keepJpegBytes(jpeg, *work, wanting);
    const Bool readsOn = wanting && work->heldCount < kHeldBytes && !g_work.over;
    if (!readsOn || theirs.taken == theirs.count) {
      giveBackJpegBytes(jpeg, theirs);
      if (theirs.taken < theirs.count) (*jpeg->err->error_exit)(reinterpret_cast<j_common_ptr>(jpeg));
      return result;
    }
  }
}

using JpegStep = boolean (*)(j_decompress_ptr);
boolean heldJpegStep(JpegStep step, j_decompress_ptr jpeg) {
  return readHeldBytes(
      jpeg, [&] { return step(jpeg); }, [](boolean done) { return !done; });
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
}

cDecodeWork::~cDecodeWork() { g_work = DecodeWork(); }

Bool cDecodeWork::isOver() const { return g_work.over; }

Bool cDecodeWork::isOverMemory() const { return g_work.overMemory; }

Bool cDecodeWork::isArithmeticCoded() const { return g_work.arithmetic; }

Bool cDecodeWork::isPastTheEnd() const { return g_work.pastTheEnd; }

Bool countDecodeWork(std::uint64_t pixels) {
  if (!g_work.active) return true;
  g_work.used += pixels;
  if (g_work.used > g_work.limit) g_work.over = true;
  return !g_work.over;
}

}  // namespace Engine

// libmng makes its JPEG decompressors itself, with no hook of its own: these
// definitions come before libjpeg's, so that a decompressor made during a
// bounded decode reports its progress and what it reads in vain, and keeps
// its memory within the bound.
extern "C" {

void jpeg_CreateDecompress(j_decompress_ptr cinfo, int version, std::size_t structsize) {
  using Create = void (*)(j_decompress_ptr, int, std::size_t);
  static const auto create = Engine::nextDefinition<Create>("jpeg_CreateDecompress");
  create(cinfo, version, structsize);
  if (!Engine::g_work.active) return;
  Engine::g_work.errorExit = cinfo->err->error_exit;
  cinfo->err->error_exit = Engine::exitOnError;
  // Freed with the decompressor.
  void* block =
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Engine::JpegWork));
  auto* work = new (block) Engine::JpegWork{};
  work->progress.progress_monitor = Engine::countJpegProgress;
  work->held = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, Engine::kHeldBytes));
  cinfo->progress = &work->progress;
  // Above it libjpeg would need a backing store, which it has not: it fails.
  cinfo->mem->max_memory_to_use = static_cast<long>(Engine::g_work.jpegBytes);
}

// The calls libmng makes with each chunk of JPEG data, made on the
// decompressor's own buffer; each returns what libjpeg says (a call that
// stopped for want of data says so as its own answer).
int jpeg_read_header(j_decompress_ptr cinfo, boolean requireImage) {
  using ReadHeader = int (*)(j_decompress_ptr, boolean);
  static const auto readHeader = Engine::nextDefinition<ReadHeader>("jpeg_read_header");
  // Once a JPEG was read to its end, libmng reads the header of another
  // from the data of the next JDAT chunk, and stores its rows after the
  // picture's last; a JNG image holds one JPEG.
  const Engine::JpegWork* work = Engine::jpegWorkOf(cinfo);
  if (work && work->finished) {
    Engine::g_work.pastTheEnd = true;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  }
  return Engine::readHeldBytes(
      cinfo, [&] { return readHeader(cinfo, requireImage); }, [](int result) { return result == JPEG_SUSPENDED; });
}

boolean jpeg_start_decompress(j_decompress_ptr cinfo) {
  static const auto start = Engine::nextDefinition<Engine::JpegStep>("jpeg_start_decompress");
  return Engine::heldJpegStep(start, cinfo);
}

JDIMENSION jpeg_read_scanlines(j_decompress_ptr cinfo, JSAMPARRAY rows, JDIMENSION count) {
  using Read = JDIMENSION (*)(j_decompress_ptr, JSAMPARRAY, JDIMENSION);
  static const auto read = Engine::nextDefinition<Read>("jpeg_read_scanlines");
  return Engine::readHeldBytes(
      cinfo, [&] { return read(cinfo, rows, count); },
      [&](JDIMENSION done) { return done == 0 && cinfo->output_scanline < cinfo->output_height; });
}

boolean jpeg_finish_decompress(j_decompress_ptr cinfo) {
  static const auto finish = Engine::nextDefinition<Engine::JpegStep>("jpeg_finish_decompress");
  const boolean finished = Engine::heldJpegStep(finish, cinfo);
  Engine::JpegWork* work = Engine::jpegWorkOf(cinfo);
  if (!work) return finished;
  work->finished = finished;
  // Bytes after the JPEG's end in the chunks read so far: a JNG image
  // holds one JPEG (libmng refused them when they were still in its own
  // buffer).
  if (finished && work->heldCount > 0) Engine::g_work.pastTheEnd = true;
  return finished;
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
