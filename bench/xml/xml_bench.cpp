// Loading a 3 MB game-shaped XML document from memory (warm: the text and
// the heap are hot): the engine's tree against bare expat with no-op
// handlers and against expat building a minimal UTF-8 tree (tag, attribute
// pairs, text, children). Also the heap each tree takes and the time to
// delete it. Every peer uses the same expat (UTF-16 build) and malloc
// settings. Then the documents that cost the engine the most within a
// document's bounds and past them: the time to read each and the heap its
// tree keeps.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/ratio_reporter.h"
#include "bound_shapes.h"
#include "game_document.h"
#include "log/log.h"
#include "platform/memory.h"
#include "xml/xml.h"

namespace {

// Built once on first call and shared by every benchmark; 3u << 20 asks for 3,145,728 bytes, which
// the generator exceeds by up to one round.
const std::string& document() {
  static const std::string text = Bench::makeGameDocument(3u << 20);
  return text;
}

// In glibc, uordblks counts bytes in use in the arenas and hblkhd counts bytes in mmapped blocks,
// so large allocations are included.
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// --- bare expat -----------------------------------------------------------

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
// Empty handlers: expat still calls them for every element and text run, but nothing is built.
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

// A null encoding lets the document's declaration decide; the whole text goes in one final call,
// and the parser is freed whether or not parsing succeeded.
bool parseBare(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetElementHandler(parser, noStart, noEnd);
  XML_SetCharacterDataHandler(parser, noText);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// --- a minimal UTF-8 tree -------------------------------------------------

struct MinimalNode {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;
  // All character data inside this element, including whitespace between children, appended piece
  // by piece.
  std::string text;
  std::vector<std::unique_ptr<MinimalNode>> children;
};

// Encodes each XML_Char unit as one, two or three UTF-8 bytes; for example 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, const XML_Char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned u = text[i];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | u >> 6);
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | u >> 12);
      out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
}

// Counts units up to the terminating zero, then converts them.
std::string utf8(const XML_Char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  std::string out;
  appendUtf8(out, text, length);
  return out;
}

struct MinimalBuild {
  std::unique_ptr<MinimalNode> root;
  // Raw pointers to the open elements, innermost at the back; they stay valid because each node
  // lives on the heap and only its owning pointer moves.
  std::vector<MinimalNode*> stack;
};

void XMLCALL minimalStart(void* data, const XML_Char* tag, const XML_Char** attributes) {
  MinimalBuild& build = *static_cast<MinimalBuild*>(data);
  auto node = std::make_unique<MinimalNode>();
  node->tag = utf8(tag);
  // expat passes name and value pairs ending with a null name.
  for (const XML_Char** a = attributes; a[0]; a += 2) node->attributes.emplace_back(utf8(a[0]), utf8(a[1]));
  // Taken before the move, which empties node.
  MinimalNode* raw = node.get();
  // The first element becomes the root; later ones join the innermost open element.
  if (build.stack.empty())
    build.root = std::move(node);
  else
    build.stack.back()->children.push_back(std::move(node));
  build.stack.push_back(raw);
}

// Every end matches an earlier start, so the stack is not empty here.
void XMLCALL minimalEnd(void* data, const XML_Char*) { static_cast<MinimalBuild*>(data)->stack.pop_back(); }

void XMLCALL minimalText(void* data, const XML_Char* text, int length) {
  MinimalBuild& build = *static_cast<MinimalBuild*>(data);
  // Text that arrives while no element is open is dropped.
  if (!build.stack.empty()) appendUtf8(build.stack.back()->text, text, static_cast<std::size_t>(length));
}

std::unique_ptr<MinimalNode> parseMinimal(const std::string& text) {
  MinimalBuild build;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &build);
  XML_SetElementHandler(parser, minimalStart, minimalEnd);
  XML_SetCharacterDataHandler(parser, minimalText);
  // The parse result is ignored: after an error this returns whatever tree was built, or null if
  // no element started.
  XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  XML_ParserFree(parser);
  return std::move(build.root);
}

// Deleting a deep tree node by node, so it never recurses.
void deleteMinimal(std::unique_ptr<MinimalNode> root) {
  std::vector<std::unique_ptr<MinimalNode>> pending;
  pending.push_back(std::move(root));
  while (!pending.empty()) {
    std::unique_ptr<MinimalNode> node = std::move(pending.back());
    pending.pop_back();
    // Children move into the heap vector before node is destroyed at the end of this pass, so each
    // destructor finds only empty pointers.
    for (auto& child : node->children) pending.push_back(std::move(child));
  }
}

// --- the engine ---------------------------------------------------------

std::unique_ptr<Engine::cXML> parseEngine(const std::string& text) {
  // The cXML constructor builds the tree from the bytes and their count.
  return std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
}

void BM_LoadBareExpat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseBare(document()));
}

void BM_LoadMinimalTree(benchmark::State& state) {
  for (auto _ : state) {
    auto tree = parseMinimal(document());
    benchmark::DoNotOptimize(tree.get());
    // Deletion runs outside the timed region, so only parsing and building are counted.
    state.PauseTiming();
    deleteMinimal(std::move(tree));
    state.ResumeTiming();
  }
}

void BM_LoadEngine(benchmark::State& state) {
  for (auto _ : state) {
    auto tree = parseEngine(document());
    benchmark::DoNotOptimize(tree.get());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}

void BM_DeleteMinimalTree(benchmark::State& state) {
  for (auto _ : state) {
    // Here the build is untimed and only the deletion is measured.
    state.PauseTiming();
    auto tree = parseMinimal(document());
    state.ResumeTiming();
    deleteMinimal(std::move(tree));
  }
}

void BM_DeleteEngine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = parseEngine(document());
    state.ResumeTiming();
    tree.reset();
  }
}

// Built once; makeBoundShapes gives 11 shapes, matching DenseRange(0, 10).
const std::vector<Bench::BoundShape>& boundShapes() {
  static const std::vector<Bench::BoundShape> shapes = Bench::makeBoundShapes();
  return shapes;
}

// The shape read as a file is: text, or compact when its first byte is '>'.
std::unique_ptr<Engine::cXML> parseShape(const std::string& bytes, String& error) {
  // On an empty string this reads the terminating '\0', so an empty string takes the text path.
  if (bytes[0] != '>') {
    auto tree = parseEngine(bytes);
    // Read right after this parse, so it reports on this parse.
    error = lastErrorText();
    return tree;
  }
  auto tree = std::make_unique<Engine::cXML>();
  tree->readCompact(bytes.data(), bytes.size(), true, error);
  return tree;
}

void BM_LoadShape(benchmark::State& state) {
  // The benchmark argument is the shape's index.
  const Bench::BoundShape& shape = boundShapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  // Shared across iterations; each parse overwrites it.
  String error;
  for (auto _ : state) {
    auto tree = parseShape(shape.bytes, error);
    benchmark::DoNotOptimize(tree.get());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_LoadBareExpat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMinimalTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEngine)->Unit(benchmark::kMillisecond);
// With a fixed iteration count, the library names these runs with an "/iterations:20" suffix,
// which the lookups in main use.
BENCHMARK(BM_DeleteMinimalTree)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DeleteEngine)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadShape)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// Measures heap growth while the tree is still held; the tree is freed on return. document() must
// already exist, or its text would be counted too.
template <class Parse>
std::size_t treeBytes(Parse parse) {
  const std::size_t before = heapInUse();
  auto tree = parse(document());
  const std::size_t after = heapInUse();
  benchmark::DoNotOptimize(tree.get());
  return after - before;
}

}  // namespace

int main(int argc, char** argv) {
  // Called first, before the document is built and before any measured allocation.
  Platform::fixMallocThresholds();
  // This first call builds the document before any heap measurement.
  std::printf("document: %zu bytes\n", document().size());
  // Benchmarks run only on a document that bare expat accepts; otherwise the program exits with
  // code 1.
  if (!parseBare(document())) {
    std::printf("the document does not parse\n");
    return 1;
  }
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);

  // Measured after the benchmarks, one tree at a time.
  const double engine_bytes = static_cast<double>(treeBytes(parseEngine));
  const double minimal_bytes = static_cast<double>(treeBytes(parseMinimal));
  std::printf("\ntree memory: engine %.1f MB, minimal UTF-8 tree %.1f MB\n", engine_bytes / 1e6, minimal_bytes / 1e6);
  std::printf("%-58s %6.2f\n", "tree memory, engine / minimal tree (goal <= 1.5)", engine_bytes / minimal_bytes);
  reporter.printSpeedRatio("load speed, engine / bare expat (goal >= 0.7)", "BM_LoadEngine", "BM_LoadBareExpat");
  reporter.printSpeedRatio("load speed, engine / expat + minimal tree", "BM_LoadEngine", "BM_LoadMinimalTree");
  const double load = reporter.time("BM_LoadEngine"), erase = reporter.time("BM_DeleteEngine/iterations:20");
  // The ratio prints only when both times are positive.
  if (load > 0.0 && erase > 0.0)
    std::printf("%-58s %6.2f\n", "engine deletion / engine load (goal <= 0.25)", erase / load);
  const double minimal_erase = reporter.time("BM_DeleteMinimalTree/iterations:20"), minimal_load = reporter.time("BM_LoadMinimalTree");
  if (minimal_load > 0.0 && minimal_erase > 0.0)
    std::printf("%-58s %6.2f\n", "minimal tree deletion / its load", minimal_erase / minimal_load);
  std::printf("\n%-40s %10s %12s  %s\n", "document", "load ms", "tree bytes", "error");
  // Each shape is parsed once more, outside timing, to report the heap its tree holds and any
  // error text; the load time comes from the benchmark run with the same index.
  for (std::size_t i = 0; i < boundShapes().size(); ++i) {
    const Bench::BoundShape& shape = boundShapes()[i];
    String error;
    const auto tree = parseShape(shape.bytes, error);
    std::printf("%-40s %10.1f %12zu  %s\n", shape.name, reporter.time("BM_LoadShape/" + std::to_string(i)),
                tree->heldBytes(), error.c_str());
  }
  return 0;
}
