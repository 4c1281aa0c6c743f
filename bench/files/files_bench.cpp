// Loading XML through cXML against a bare expat parse, reading a pack (a
// made one and the shipped data set's) through the file manager against
// bare minizip, decoding the shipped pictures against libpng, a start whose
// packs list all that a start may list, and name lookup against the number
// of indexed names. The
// *Ratio benchmarks time both sides in one run and report bare time / our time (1.0 = as fast as the bare library).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "math/encoding.h"
#include "resource/image.h"
#include "xml/xml.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// A private home for the writable folder and the data root.
const fs::path& benchHome() {
  static const fs::path home = [] {
    char folder[] = "/tmp/orv-bench-files-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    ::setenv("XDG_DATA_HOME", (std::string(folder) + "/xdg").c_str(), 1);
    return fs::path(folder);
  }();
  return home;
}

struct HomeCleaner {
  ~HomeCleaner() {
    std::error_code ignored;
    fs::remove_all(benchHome(), ignored);
  }
} g_cleaner;

std::string largeDocument() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table version=\"3\">\n";
  for (int i = 0; i < 20000; ++i) {
    const std::string n = std::to_string(i);
    text += "  <item id=\"" + n + "\" name=\"unit_" + n + "\" speed=\"1.5\" colour=\"ff00ff00\">\n    <cost>" + n +
            "</cost>\n    <text>A tower of kind " + n + " &amp; its upgrades</text>\n  </item>\n";
  }
  return text + "</table>\n";
}

const std::string& document() {
  static const std::string text = largeDocument();
  return text;
}

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

void bareExpat(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetElementHandler(parser, noStart, noEnd);
  XML_SetCharacterDataHandler(parser, noText);
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK) std::abort();
  XML_ParserFree(parser);
}

// The loaded document lives on in the resource cache: its deletion is not
// part of loading and is left to the caller.
std::unique_ptr<cXML> throughXML(const std::string& text) {
  auto xml = std::make_unique<cXML>(text.data(), static_cast<UInt>(text.size()));
  benchmark::DoNotOptimize(xml->getChildCount());
  return xml;
}

// Deletes a document outside the timed part.
void dropDocument(std::unique_ptr<cXML> xml) { xml.reset(); }

template <class F>
double seconds(F f, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_XmlBareExpat(benchmark::State& state) {
  for (auto _ : state) bareExpat(document());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_XmlBareExpat)->Unit(benchmark::kMillisecond);

void BM_XmlThroughCXML(benchmark::State& state) {
  for (auto _ : state) {
    auto xml = throughXML(document());
    state.PauseTiming();
    dropDocument(std::move(xml));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_XmlThroughCXML)->Unit(benchmark::kMillisecond);

// The fastest of several runs on each side: the least disturbed by other
// work on the machine.
void BM_XmlRatio(benchmark::State& state) {
  double bare = 1e9, ours = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, seconds([] { bareExpat(document()); }, 1));
    std::unique_ptr<cXML> loaded;
    ours = std::min(ours, seconds([&] { loaded = throughXML(document()); }, 1));
    dropDocument(std::move(loaded));
  }
  state.counters["ratio"] = bare / ours;
}
BENCHMARK(BM_XmlRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

// A data root with one pack of `count` files of a few KiB each.
struct PackFixture {
  fs::path root;
  std::string pack;
  std::vector<std::string> names;
};

PackFixture makePack(const std::string& app, int count, int bytes_per_file) {
  PackFixture fixture;
  fixture.root = benchHome() / ("root_" + app);
  fs::create_directories(fixture.root / "data" / "sys");
  std::ofstream(fixture.root / "data" / "sys" / "constants.xml")
      << "<c><game app_directory=\"" << app << "\"/></c>";
  fixture.pack = (fixture.root / "data" / "bench.pack").string();
  zipFile zip = zipOpen(fixture.pack.c_str(), APPEND_STATUS_CREATE);
  std::string content;
  for (int i = 0; i < bytes_per_file; ++i) content += static_cast<char>('a' + (i * 31 + i / 7) % 26);
  for (int i = 0; i < count; ++i) {
    const std::string name = "gfx/set" + std::to_string(i % 16) + "/file" + std::to_string(i) + ".png";
    zip_fileinfo info = {};
    zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
    zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(zip);
    fixture.names.push_back(name);
  }
  zipClose(zip, nullptr);
  return fixture;
}

std::unique_ptr<cFileManager> openFiles(const PackFixture& fixture) {
  const std::string root = fixture.root.string() + "/";
  return std::make_unique<cFileManager>(utf8ToUtf16(root.data(), root.size()), "pack", nullptr);
}

const PackFixture& readingPack() {
  static const PackFixture fixture = makePack("bench_read", 500, 8192);
  return fixture;
}

// The block both readers read into: sized once for the largest entry, so
// that neither pays for growing and zeroing it (fresh pages cost more here
// than the reading).
std::vector<char>& readBuffer(std::size_t size) {
  static std::vector<char> buffer;
  if (buffer.size() < size) buffer.resize(size);
  return buffer;
}

size_t readAllThroughManager(cFileManager& files, const std::vector<std::string>& names) {
  size_t total = 0;
  for (const std::string& name : names) {
    std::unique_ptr<iFile> file(files.openFile(name));
    const size_t size = static_cast<size_t>(file->getSize());
    total += static_cast<size_t>(file->read(readBuffer(size).data(), static_cast<Int>(size)));
  }
  return total;
}

// Bare minizip: one open pack, walked entry by entry.
size_t readAllBare(const std::string& pack) {
  size_t total = 0;
  unzFile zip = unzOpen(pack.c_str());
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    unz_file_info info;
    unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    unzOpenCurrentFile(zip);
    total += static_cast<size_t>(unzReadCurrentFile(zip, readBuffer(info.uncompressed_size).data(),
                                                    static_cast<unsigned>(info.uncompressed_size)));
    unzCloseCurrentFile(zip);
  }
  unzClose(zip);
  return total;
}

void BM_PackBareMinizip(benchmark::State& state) {
  const PackFixture& fixture = readingPack();
  for (auto _ : state) benchmark::DoNotOptimize(readAllBare(fixture.pack));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 500 * 8192));
}
BENCHMARK(BM_PackBareMinizip)->Unit(benchmark::kMillisecond);

void BM_PackThroughFileManager(benchmark::State& state) {
  const PackFixture& fixture = readingPack();
  auto files = openFiles(fixture);
  for (auto _ : state) benchmark::DoNotOptimize(readAllThroughManager(*files, fixture.names));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 500 * 8192));
}
BENCHMARK(BM_PackThroughFileManager)->Unit(benchmark::kMillisecond);

void BM_PackRatio(benchmark::State& state) {
  const PackFixture& fixture = readingPack();
  auto files = openFiles(fixture);
  double bare = 1e9, ours = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, seconds([&] { benchmark::DoNotOptimize(readAllBare(fixture.pack)); }, 1));
    ours = std::min(ours, seconds([&] { benchmark::DoNotOptimize(readAllThroughManager(*files, fixture.names)); }, 1));
  }
  state.counters["ratio"] = bare / ours;
}
BENCHMARK(BM_PackRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

// The shipped data set's pack, every entry of it read through a file manager
// whose program folder is the build's bin/ against minizip's walk of it.
struct ShippedPack {
  std::string pack = ORV_BIN_DIR "/data/default.pack";
  std::vector<std::string> names;
};

// The file manager is one of a kind: each benchmark opens its own and closes
// it before the next one opens another.
std::unique_ptr<cFileManager> shippedFiles() {
  const std::string root = ORV_BIN_DIR "/";
  return std::make_unique<cFileManager>(utf8ToUtf16(root.data(), root.size()), "pack", nullptr);
}

const ShippedPack& shippedPack() {
  static const ShippedPack shipped = [] {
    ShippedPack s;
    unzFile zip = unzOpen(s.pack.c_str());
    if (!zip) std::abort();
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
      char name[512] = {};
      unz_file_info info;
      unzGetCurrentFileInfo(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0);
      if (info.uncompressed_size > 0) s.names.emplace_back(name);
    }
    unzClose(zip);
    return s;
  }();
  return shipped;
}

void BM_ShippedPackBareMinizip(benchmark::State& state) {
  const ShippedPack& shipped = shippedPack();
  for (auto _ : state) benchmark::DoNotOptimize(readAllBare(shipped.pack));
}
BENCHMARK(BM_ShippedPackBareMinizip)->Unit(benchmark::kMillisecond);

void BM_ShippedPackThroughFileManager(benchmark::State& state) {
  const ShippedPack& shipped = shippedPack();
  const std::unique_ptr<cFileManager> files = shippedFiles();
  for (auto _ : state) benchmark::DoNotOptimize(readAllThroughManager(*files, shipped.names));
}
BENCHMARK(BM_ShippedPackThroughFileManager)->Unit(benchmark::kMillisecond);

void BM_ShippedPackRatio(benchmark::State& state) {
  const ShippedPack& shipped = shippedPack();
  const std::unique_ptr<cFileManager> files = shippedFiles();
  double bare = 1e9, ours = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, seconds([&] { benchmark::DoNotOptimize(readAllBare(shipped.pack)); }, 1));
    ours = std::min(ours, seconds([&] { benchmark::DoNotOptimize(readAllThroughManager(*files, shipped.names)); }, 1));
  }
  state.counters["ratio"] = bare / ours;
}
BENCHMARK(BM_ShippedPackRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

// The shipped pack's pictures, each file's bytes read once.
const std::vector<std::string>& shippedPictures() {
  static const std::vector<std::string> pictures = [] {
    const std::unique_ptr<cFileManager> reader = shippedFiles();
    std::vector<std::string> files;
    for (const std::string& name : shippedPack().names) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
      std::unique_ptr<iFile> file(reader->openFile(name));
      std::string bytes(static_cast<std::size_t>(file->getSize()), '\0');
      file->read(&bytes[0], static_cast<Int>(bytes.size()));
      files.push_back(std::move(bytes));
    }
    return files;
  }();
  return pictures;
}

// Both decoders write rows of B, G, R, A into the same block, as a texture's
// locked rows take them.
std::uint8_t* pixelBlock() {
  static std::vector<std::uint8_t> block(static_cast<std::size_t>(kMaxImageSide) * kMaxImageSide * 4);
  return block.data();
}

size_t decodeAllDirect(const std::vector<std::string>& pictures) {
  size_t pixels = 0;
  for (const std::string& bytes : pictures) {
    cPlainPng png;
    if (!png.read(bytes.data(), static_cast<UInt>(bytes.size()))) std::abort();
    png.writeBgra(pixelBlock(), static_cast<std::size_t>(png.getWidth()) * 4);
    pixels += static_cast<size_t>(png.getWidth()) * png.getHeight();
  }
  return pixels;
}

size_t decodeAllLibpng(const std::vector<std::string>& pictures) {
  size_t pixels = 0;
  for (const std::string& bytes : pictures) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) std::abort();
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, pixelBlock(), 0, nullptr)) std::abort();
    pixels += static_cast<size_t>(image.width) * image.height;
  }
  return pixels;
}

void BM_ShippedPicturesRatio(benchmark::State& state) {
  const std::vector<std::string>& pictures = shippedPictures();
  double bare = 1e9, ours = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, seconds([&] { benchmark::DoNotOptimize(decodeAllLibpng(pictures)); }, 1));
    ours = std::min(ours, seconds([&] { benchmark::DoNotOptimize(decodeAllDirect(pictures)); }, 1));
  }
  state.counters["ratio"] = bare / ours;
}
BENCHMARK(BM_ShippedPicturesRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

// The writable folder of a start that lists all that the packs of a start
// may list: all packs but one of one entry, each with a zip comment of
// 65,000 bytes (the end record is searched for through most of a pack's
// last 64 KiB), and one pack of the other entries, whose names fill the
// rest of the names' bytes and whose records carry all the bytes of extra
// fields as empty fields of 4 bytes, the most work the zip reader does per
// byte.
const fs::path& packsAtTheBounds() {
  static const fs::path root = [] {
    const fs::path data_root = benchHome() / "root_bench_bounds";
    fs::create_directories(data_root / "data" / "sys");
    std::ofstream(data_root / "data" / "sys" / "constants.xml") << "<c><game app_directory=\"bench_bounds\"/></c>";
    const fs::path writable = benchHome() / "xdg" / "bench_bounds";
    fs::create_directories(writable / "tiny");
    const std::string comment(65000, 'c');
    const std::size_t tiny = kMaxPacks - 1;
    for (std::size_t i = 0; i < tiny; ++i) {
      zipFile zip = zipOpen((writable / "tiny" / ("p" + std::to_string(10000 + i) + ".pack")).c_str(), APPEND_STATUS_CREATE);
      zip_fileinfo info = {};
      zipOpenNewFileInZip(zip, "t.txt", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0);
      zipCloseFileInZip(zip);
      zipClose(zip, comment.c_str());
    }
    const std::size_t entries = kMaxPackEntries - tiny;
    const std::size_t name_bytes = kMaxPackNameBytes - tiny * 5;
    std::string fields;
    for (std::size_t at = 0; at < 65532; at += 4) fields += std::string("\x99\x99\0\0", 4);
    std::size_t extra_left = kMaxPackExtraBytes;
    zipFile zip = zipOpen((writable / "worst.pack").c_str(), APPEND_STATUS_CREATE);
    for (std::size_t i = 0; i < entries; ++i) {
      const std::string number = std::to_string(i);
      const std::size_t length = name_bytes / entries + (i < name_bytes % entries ? 1 : 0);
      const std::string name = std::string(length - number.size(), 'n') + number;
      const std::size_t extra = std::min(extra_left, fields.size());
      extra_left -= extra;
      zip_fileinfo info = {};
      zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, fields.data(), static_cast<uInt>(extra), nullptr, 0, 0);
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return data_root;
  }();
  return root;
}

long residentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The start at the worst the packs' bounds let through: every pack opened
// and listed, every entry indexed, and what the index holds after it.
void BM_StartWithPacksAtTheBounds(benchmark::State& state) {
  const std::string root = packsAtTheBounds().string() + "/";
  long held = 0;
  for (auto _ : state) {
    const long before = residentKiB();
    cFileManager files(utf8ToUtf16(root.data(), root.size()), "pack", nullptr);
    held = std::max(held, residentKiB() - before);
    if (!files.fileExists("t.txt")) std::abort();
  }
  state.counters["held_MiB"] = static_cast<double>(held) / 1024;
}
BENCHMARK(BM_StartWithPacksAtTheBounds)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NameLookup(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const PackFixture fixture = makePack("bench_lookup_" + std::to_string(count), count, 16);
  auto files = openFiles(fixture);
  // Mixed case, as callers write names.
  std::vector<String> asked;
  for (const std::string& name : fixture.names) asked.push_back("GFX/" + name.substr(4));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(files->fileExists(asked[i]));
    i = (i + 7919) % asked.size();
  }
}
BENCHMARK(BM_NameLookup)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
