// The library and its files: creation, loading, shapes and their textures,
// emitter lookup, and the lifetime of what the library hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "effect_builder.h"
#include "test_support.h"

namespace {

using namespace PyroTest;

template <typename Call>
std::string errorOf(Call call) {
  try {
    call();
  } catch (const CPyroException& error) {
    return error.what();
  }
  return "";
}

EffectFileContent atlasEffect(const std::string& picture, float runTime = 0.0f) {
  LayerRecord layer = plainLayer(0, 1);
  layer.hasShape = true;
  layer.shapeId = 2;
  layer.curves[kLayerSize] = Curve::constant(64.0f);
  EffectFileContent content = effectOf(layer, runTime);
  content.shapes.push_back(atlasShape("unused", 1));
  content.shapes.push_back(atlasShape(picture, 2));
  return content;
}

TEST(PyroLibrary, OnlyItsOwnVersionMakesALibrary) {
  EXPECT_NE(errorOf([] { createLibrary(0x0001010E, 2); }), "");
  EXPECT_EQ(createLibrary(kPyroSdkVersion, 2)->GetBatchQuadCapacity(), 2048);
}

TEST(PyroLibrary, InitMakesTheVertexBatchThroughTheDevice) {
  Kit kit;
  EXPECT_EQ(kit.device.calls.at(0), "CreateVertexBuffer2 8192 24 65545");
  RecordingDevice failing;
  failing.vertexBufferResult = -7;
  auto library = createLibrary(kPyroSdkVersion, 2);
  try {
    library->Init(&failing, nullptr);
    FAIL() << "no exception";
  } catch (const CPyroGraphicsException& error) {
    EXPECT_STREQ(error.what(), "Can't particles vertex buffer");
    EXPECT_EQ(error.GetErrorCode(), -7);
  }
}

// The game logs them in its own line, which keeps them as they are; the file
// goes on a line of its own.
TEST(PyroLibrary, LoadErrorsAreTheFormatsOwnTexts) {
  Kit kit;
  CMemoryFileIO io(std::vector<std::uint8_t>{'X', 'Y', 'R', 'O', 0, 0x80, 2, 0});
  EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFile(&io); }), "Invalid .pyro file ID");
  CMemoryFileIO empty(std::vector<std::uint8_t>{});
  EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFile(&empty); }),
            "Archive serialization error: Cannot read 4 bytes, 0 readed");
}

// The library reads every file its format holds, whatever sizes and bursts
// its layers give their particles (what a screen draws is bounded when they
// are born), and every check of the format is made on such a file too.
EffectFileContent largeAndBursting(std::int32_t version) {
  LayerRecord large = plainLayer(10);
  large.curves[kLayerSize] = Curve::constant(204);
  large.curves[kLayerSizeRandom] = Curve::constant(218);
  large.curves[kLayerSizeOverLife] = keys({{0, 1}, {1, 205}});
  EmitterRecord nested = makeEmitterRecord("nested");
  nested.layers.push_back(plainLayer(0, 16384));
  nested.layers[0].curves[kLayerSize] = Curve::constant(64);
  nested.layers[0].curves[kLayerSizeOverLife] = Curve::constant(INFINITY);
  large.nested.push_back(std::move(nested));
  EffectFileContent content = effectOf(large);
  LayerRecord burst = plainLayer(0, 16384);
  burst.curves[kLayerSize] = Curve::constant(64);
  content.emitters[0].layers.push_back(std::move(burst));
  content.emitters[0].curves[kEmitterSize] = Curve::constant(103);
  content.emitters[0].curves[12] = Curve::constant(100000);  // E13, doubled below 0x25000
  content.emitters[0].name = std::string(300, 'n');
  content.version = version;
  return content;
}

TEST(PyroLibrary, ReadsEveryFileItsFormatHoldsWhateverItsNumbers) {
  const std::string oldEditor = "File was saved using old Pyro editor. Please, update this .pyro file.";
  const std::string newEditor =
      "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution.";
  const struct {
    const char* name;
    std::int32_t version;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::string error;
  } cases[] = {
      {"version 0x24000", 0x24000, nullptr, ""},
      {"version 0x25000", 0x25000, nullptr, ""},
      {"version 0x26000", 0x26000, nullptr, ""},
      {"version 0x27000", 0x27000, nullptr, ""},
      {"version 0x28000", 0x28000, nullptr, ""},
      {"another ID", 0x28000, [](auto& bytes) { bytes[3] = 'Q'; }, "Invalid .pyro file ID"},
      {"version 0x23FFF", 0x24000, [](auto& bytes) { bytes[4] = 0xFF, bytes[5] = 0x3F; }, oldEditor},
      {"version 0x28001", 0x28000, [](auto& bytes) { bytes[4] = 1; }, newEditor},
      {"cut in the emitter's name", 0x28000, [](auto& bytes) { bytes.resize(bytes.size() - 400); },
       "Archive serialization error: Cannot read 300 bytes, 112 readed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit;
    std::vector<std::uint8_t> bytes = writeEffectFile(largeAndBursting(c.version));
    if (c.damage) c.damage(bytes);
    CMemoryFileIO io(bytes);
    std::unique_ptr<IPyroFile> file;
    EXPECT_EQ(errorOf([&] { file = kit.library->LoadEffectFile(&io); }), c.error);
    if (!c.error.empty()) continue;
    ASSERT_TRUE(file);
    const EffectFileContent& read = file->GetContent();
    EXPECT_EQ(read.version, c.version);
    const EmitterRecord& top = read.emitters.at(0);
    EXPECT_EQ(top.name, std::string(300, 'n'));
    EXPECT_EQ(top.curves[13].valueAt(0), c.version < 0x25000 ? 200000.0f : 0.0f) << "E14";
    EXPECT_EQ(top.layers.at(0).nested.at(0).name, "nested");
    EXPECT_EQ(top.layers.at(1).values[kLayerBurst], 16384u);
    EXPECT_NE(file->CreateEmitter(top.name.c_str()), nullptr);
  }
}

// A file of zero bytes, none of them held; it seeks only when told it may.
class ZeroFile : public IPyroFileIO {
 public:
  ZeroFile(std::size_t size, bool seeks) : m_size(size), m_seeks(seeks) {}
  int Read(void* buffer, int size) override {
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(size, 0)), m_size - m_position);
    std::memset(buffer, 0, count);
    m_position += count;
    read += count;
    return static_cast<int>(count);
  }
  int Write(const void*, int) override { return 0; }
  std::int64_t Seek(std::int64_t offset, int origin) override {
    if (!m_seeks) return -1;
    const std::size_t base = origin == kSeekEnd ? m_size : origin == kSeekCurrent ? m_position : 0;
    m_position = std::min(m_size, base + static_cast<std::size_t>(offset));
    return Tell();
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(m_position); }

  std::size_t read = 0;

 private:
  std::size_t m_size;
  std::size_t m_position = 0;
  bool m_seeks;
};

// Effects are read once at the start, whatever the writable folder holds: the
// files a library reads hold at most 64 MiB together, and a file whose size
// says it passes that is refused before it is read. What a refused file read
// counts for good, up to the 64 MiB and never past them: the next file is
// then read, or refused for the files read, as the count says.
TEST(PyroLibrary, TheEffectFilesALibraryReadsHoldAtMost64MiB) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kGiB = kMiB << 10;
  const char* const together = "With the effects read, the effect files are larger than 64 MiB together";
  const std::vector<std::uint8_t> first = writeEffectFile(effectOf(plainLayer()));
  const struct {
    const char* name;
    bool afterAnother;
    std::size_t size;
    bool seeks;
    const char* error;
    std::size_t mostRead;
    const char* next;  // what the first file gives when it is read next
  } cases[] = {
      {"a file of 65 MiB", false, 65 * kMiB, true, "The effect file is larger than 64 MiB", 0, ""},
      {"a file of 4 GiB and a byte", false, 4 * kGiB + 1, true, "The effect file is larger than 64 MiB", 0, ""},
      {"a file of 4 GiB and 64 MiB", false, 4 * kGiB + 64 * kMiB, true, "The effect file is larger than 64 MiB", 0,
       ""},
      {"a file without end that cannot seek", false, SIZE_MAX / 2, false, "The effect file is larger than 64 MiB",
       64 * kMiB + 1, together},
      {"a byte more than the other left", true, 64 * kMiB - first.size() + 1, true, together, 0, ""},
      {"what the other left", true, 64 * kMiB - first.size(), true, "Invalid .pyro file ID", 64 * kMiB, together},
  };
  for (const auto& c : cases) {
    Kit kit;
    if (c.afterAnother) {
      CMemoryFileIO io(first);
      kit.library->LoadEffectFile(&io);
    }
    ZeroFile file(c.size, c.seeks);
    EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFile(&file); }), c.error) << c.name;
    EXPECT_LE(file.read, c.mostRead) << c.name;
    CMemoryFileIO next(first);
    EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFile(&next); }), c.next) << c.name;
  }
}

TEST(PyroLibrary, BytesAfterTheTrailerAreIgnoredExceptWhenLoadingFromAPath) {
  Kit kit;
  std::vector<std::uint8_t> bytes = writeEffectFile(effectOf(plainLayer()));
  bytes.push_back(0);
  CMemoryFileIO io(bytes);
  EXPECT_EQ(kit.library->LoadEffectFile(&io)->GetNumEmitters(), 1);

  const std::string folder = TestSupport::freshDir("pyro_path");
  const std::string path = folder + "/long.pyro";
  TestSupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFileFromPath(path.c_str()); }),
            "Invalid or corrupted .pyro file '" + path + "'");
  bytes.pop_back();
  TestSupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(kit.library->LoadEffectFileFromPath(path.c_str())->GetNumEmitters(), 1);
  const std::string missing = folder + "/missing.pyro";
  EXPECT_EQ(errorOf([&] { kit.library->LoadEffectFileFromPath(missing.c_str()); }),
            "Unable to open .pyro file '" + missing + "'");
}

TEST(PyroFile, EmittersAreFoundByNameAndAFileMayHaveNone) {
  Kit kit;
  auto file = kit.load(effectOf(plainLayer()));
  ASSERT_NE(file->GetEmitterPrototype(0), nullptr);
  EXPECT_STREQ(file->GetEmitterPrototype(0)->GetName(), "fx");
  EXPECT_EQ(file->GetEmitterPrototype(1), nullptr);
  EXPECT_NE(file->CreateEmitter("fx"), nullptr);
  EXPECT_EQ(errorOf([&] { file->CreateEmitter("nope"); }), "Unable to find Pyro emitter 'nope'");
  auto none = kit.load(EffectFileContent());
  EXPECT_EQ(none->GetNumEmitters(), 0);
  EXPECT_EQ(none->GetEmitterPrototype(0), nullptr);
}

TEST(PyroFile, AtlasFramesAreDrawnWithTheirLongerSideAt64) {
  Kit kit;
  BitmapsAtlas atlas = squareAtlas({{"wide", 1}}, 128, 32);
  atlas.rects[0].v1 = atlas.rects[0].v0 + 16.0f / 128.0f;  // 32 x 16 pixels
  kit.loader.add("fx.pba", atlas);
  auto file = kit.load(atlasEffect("wide"));
  auto emitter = file->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  emitter->DrawAll();
  kit.library->FlushBatch();
  const std::vector<BatchVertex> quad = kit.device.allVertices();
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_NEAR(quad[1].x - quad[0].x, 64.0f, 1e-3);
  EXPECT_NEAR(quad[3].y - quad[0].y, 32.0f, 1e-3);
  EXPECT_FLOAT_EQ(quad[2].u, atlas.rects[0].u1);
  EXPECT_FLOAT_EQ(quad[2].v, atlas.rects[0].v1);
  EXPECT_NE(kit.device.draws.at(0).texture, nullptr);
}

TEST(PyroFile, ShapesNoLayerUsesGetNoFramesAndNoAtlas) {
  Kit kit;
  kit.loader.add("fx.pba", squareAtlas({{"used", 2}, {"unused", 3}}, 64, 16));
  {
    auto file = kit.load(atlasEffect("used"));
    EXPECT_EQ(kit.loader.loads, 1) << "only the used shape asked for its atlas";
  }
  EXPECT_EQ(kit.loader.releases, 1) << "deleting the file gives the atlas back";

  Kit keeping(kLibraryUntransformedVertices | kLibraryKeepUnusedShapes);
  keeping.loader.add("fx.pba", squareAtlas({{"used", 2}, {"unused", 3}}, 64, 16));
  auto file = keeping.load(atlasEffect("used"));
  EXPECT_EQ(keeping.loader.loads, 2);
}

// A shape record of some 30 bytes may name an atlas picture of 4096 frames:
// the frames a file lists follow its bytes only when each picture is listed
// once and a repeated shape id (which no layer draws) lists none. Each atlas
// load is one frame list made.
TEST(PyroFile, FrameListsFollowTheBytesReadNotTheShapesRepeatingAPicture) {
  const auto repeating = [](int shapes, bool distinctIds) {
    EffectFileContent content = atlasEffect("many");
    for (int i = 0; i < shapes; ++i) content.shapes.push_back(atlasShape("many", distinctIds ? 3 + i : 2));
    return content;
  };
  const struct {
    const char* name;
    std::uint32_t flags;
    EffectFileContent content;
    int frameLists;
  } cases[] = {
      {"1,300 shapes of the drawn id", kLibraryUntransformedVertices, repeating(1300, false), 1},
      {"1,300 unused shapes kept", kLibraryUntransformedVertices | kLibraryKeepUnusedShapes, repeating(1300, true), 2},
      {"the drawn shape alone", kLibraryUntransformedVertices, repeating(0, false), 1},
  };
  for (const auto& c : cases) {
    Kit kit(c.flags);
    kit.loader.add("fx.pba", squareAtlas({{"many", 4096}, {"unused", 1}}, 64, 1));
    const std::size_t bytes = writeEffectFile(c.content).size();
    std::string error;
    try {
      kit.load(c.content);
    } catch (const CPyroException& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "") << c.name;
    EXPECT_EQ(kit.loader.loads, c.frameLists)
        << c.name << ": " << kit.loader.loads << " frame lists (up to 4096 frames each) from " << bytes << " bytes";
  }
}

// Every frame a shape takes from an atlas is a record of the runtime: a file
// of shapes naming many pictures of 4096 frames would take memory without
// end. The files of a library share one memory budget with what their
// records take; a file's share comes back when it is deleted.
TEST(PyroFile, AtlasFramesCountInTheMemoryTheFilesOfALibraryShare) {
  Kit kit(kLibraryUntransformedVertices | kLibraryKeepUnusedShapes);
  std::vector<std::pair<std::string, int>> pictures = {{"many", 4096}, {"unused", 1}};
  for (int i = 0; i < 220; ++i) pictures.emplace_back("many" + std::to_string(i), 4096);
  kit.loader.add("fx.pba", squareAtlas(pictures, 64, 1));
  EffectFileContent content = atlasEffect("many");
  // About 36 MB each: two pass 64 MiB.
  for (int i = 0; i < 219; ++i) content.shapes.push_back(atlasShape("many" + std::to_string(i), 3 + i));
  auto first = kit.load(content);
  EXPECT_EQ(kit.loader.loads - kit.loader.releases, 221);
  EXPECT_EQ(errorOf([&] { kit.load(content); }),
            "With the effects loaded, the effects take more than 64 MiB of memory");
  EXPECT_EQ(kit.loader.loads - kit.loader.releases, 221) << "the refused file gave its atlases back";
  first.reset();
  EXPECT_NE(kit.load(content), nullptr);
}

// A curve whose keys are out of order is searched through an index of 4
// bytes a key, made with the file's prototypes and counted with them: two
// files of 1.1 million keys fit the memory the files of a library share in
// order (28 bytes a key), and the second does not with its index.
TEST(PyroFile, ACurvesIndexCountsInTheMemoryTheFilesOfALibraryShare) {
  constexpr std::size_t kKeys = 1100000;
  for (const bool inOrder : {true, false}) {
    SCOPED_TRACE(inOrder ? "in order" : "pairs swapped");
    LayerRecord layer = plainLayer();
    Curve& red = layer.curves[kLayerRed];
    red.keys.resize(kKeys);
    for (std::size_t k = 0; k < kKeys; ++k) red.keys[k].time = static_cast<float>(k);
    if (!inOrder) {
      for (std::size_t k = 1; k + 1 < kKeys; k += 2) std::swap(red.keys[k].time, red.keys[k + 1].time);
    }
    Kit kit;
    const EffectFileContent content = effectOf(layer);
    auto first = kit.load(content);
    EXPECT_EQ(errorOf([&] { kit.load(content); }),
              inOrder ? "" : "With the effects loaded, the effects take more than 64 MiB of memory");
  }
}

// Each atlas name costs the program a file to look for (and a line when it
// is missing): an effect names at most 16, and one that names more is
// refused before the loader is asked for the 17th.
TEST(PyroFile, AnEffectNamesAtMostSixteenAtlases) {
  for (const int atlases : {16, 17}) {
    SCOPED_TRACE(atlases);
    Kit kit(kLibraryUntransformedVertices | kLibraryKeepUnusedShapes);
    kit.loader.add("fx.pba", squareAtlas({{"dot", 1}}, 4, 4));
    for (int i = 0; i < 16; ++i) kit.loader.add("fx" + std::to_string(i) + ".pba", squareAtlas({{"dot", 1}}, 4, 4));
    EffectFileContent content = atlasEffect("dot");
    // fx.pba and atlases - 1 others, each picture listed once.
    for (int i = 0; i < 300; ++i) {
      content.shapes.push_back(atlasShape("dot", 3 + i, "fx" + std::to_string(i % (atlases - 1)) + ".pba"));
    }
    if (atlases <= 16) {
      EXPECT_NE(kit.load(content), nullptr);
      EXPECT_EQ(kit.loader.loads, 17) << "fx.pba's two pictures and one of each other atlas";
    } else {
      EXPECT_EQ(errorOf([&] { kit.load(content); }), "The effect names more than 16 bitmaps atlases");
      EXPECT_EQ(kit.loader.loads, 17) << "the pictures of the first 16 atlases";
      EXPECT_EQ(kit.loader.releases, kit.loader.loads);
    }
  }
}

TEST(PyroFile, AMissingAtlasLeavesItsShapeWithoutFramesAndDrawsNothing) {
  Kit kit;
  auto file = kit.load(atlasEffect("dot"));
  auto emitter = file->CreateEmitter("fx");
  Clock().run(*emitter, 2);
  EXPECT_TRUE(emitter->HasParticles());
  emitter->DrawAll();
  kit.library->FlushBatch();
  EXPECT_TRUE(kit.device.draws.empty());
}

TEST(PyroFile, ReleasedTexturesDrawNothingAndPendingQuadsAreDrawnFirst) {
  Kit kit;
  kit.loader.add("fx.pba", squareAtlas({{"dot", 1}}, 64, 32));
  auto file = kit.load(atlasEffect("dot"));
  auto emitter = file->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  emitter->DrawAll();
  file->ReleaseTextures();
  EXPECT_EQ(kit.device.draws.size(), 1u) << "flushed before the textures went";
  emitter->DrawAll();
  kit.library->FlushBatch();
  EXPECT_EQ(kit.device.draws.size(), 1u);
  file->CreateTextures();
  emitter->DrawAll();
  kit.library->FlushBatch();
  EXPECT_EQ(kit.device.draws.size(), 2u);
}

TEST(PyroFile, ReleasedTexturesGiveTheAtlasBackAndNewTexturesTakeItAgain) {
  Kit kit;
  kit.loader.add("fx.pba", squareAtlas({{"dot", 1}}, 64, 32));
  auto file = kit.load(atlasEffect("dot"));
  file->ReleaseTextures();
  EXPECT_EQ(kit.loader.releases, 1);
  file->CreateTextures();
  EXPECT_EQ(kit.loader.loads, 2);
  file->ReleaseTextures();
  kit.library->ReleaseDeviceObjects();
  file.reset();
  EXPECT_EQ(kit.loader.releases, 2) << "nothing given back twice";
}

TEST(PyroFile, AfterTheDeviceObjectsWentAFileCallsNeitherDeviceNorLoader) {
  Kit kit;
  kit.loader.add("fx.pba", squareAtlas({{"dot", 1}}, 64, 32));
  auto file = kit.load(atlasEffect("dot"));
  kit.library->ReleaseDeviceObjects();
  const std::size_t calls = kit.device.calls.size();
  file->CreateTextures();
  file.reset();
  EXPECT_EQ(kit.loader.releases, 0);
  EXPECT_EQ(kit.device.calls.size(), calls);
}

TEST(PyroFile, EmittersOutliveTheirFileAndLibrary) {
  Kit kit;
  auto file = kit.load(effectOf(plainLayer(30)));
  auto emitter = file->CreateEmitter("fx");
  kit.library->ReleaseDeviceObjects();
  file.reset();
  kit.library.reset();
  Clock().run(*emitter, 10);
  EXPECT_TRUE(emitter->HasParticles());
  emitter->DrawAll();
  EXPECT_TRUE(kit.device.draws.empty());
}

}  // namespace
