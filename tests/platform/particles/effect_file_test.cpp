// The effect file format: header and versions, strings, cut and damaged
// files, older layouts, nesting, and the writer read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "effect_builder.h"

namespace {

using namespace PyroTest;

// Runs the reader on the bytes and returns the text of the CPyroException it throws, or an empty
// string when the read succeeds; any other exception type passes through to the test.
std::string errorOf(const std::vector<std::uint8_t>& bytes) {
  try {
    readEffectFile(bytes.data(), bytes.size());
  } catch (const CPyroException& error) {
    return error.what();
  }
  return "";
}

// Writes the value over four bytes already present at `at`, lowest byte first, so -1 becomes FF FF
// FF FF; it never grows the vector.
void putI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(raw >> (8 * k));
}

// Reads back what putI32 writes: four bytes from `at`, lowest first, joined into an unsigned word
// and then taken as signed.
std::int32_t i32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t raw = 0;
  for (int k = 0; k < 4; ++k) raw |= std::uint32_t{bytes[at + static_cast<std::size_t>(k)]} << (8 * k);
  return static_cast<std::int32_t>(raw);
}

// Returns the offset of the first occurrence of the text's bytes, or npos when they are absent, so
// that tests can patch fields next to a known string.
std::size_t find(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  const std::vector<std::uint8_t> wanted(text.begin(), text.end());
  const auto it = std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end());
  return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

// One shape with one embedded frame whose picture is imageBytes bytes, each 0xAB, so tests can
// find the picture by searching for that run.
EffectFileContent withEmbeddedShape(std::size_t imageBytes) {
  EffectFileContent content = effectOf(plainLayer(10));
  ShapeRecord shape;
  shape.name = "blob";
  shape.id = 3;
  shape.frames.push_back(EmbeddedFrame{std::vector<std::uint8_t>(imageBytes, 0xAB), 32, 16});
  content.shapes.push_back(shape);
  return content;
}

// Header: the magic number, then the version.
constexpr std::size_t kVersionAt = 4;
// Shapes start after the header and the four counts of an empty mesh library.
constexpr std::size_t kShapesAt = 8 + 16;

// Each of the first four bytes gets one bit flipped in turn, so every damaged copy differs from
// the good file in exactly one byte.
TEST(EffectFile, AFileWhoseIdDiffersInAnyByteIsRefused) {
  const std::vector<std::uint8_t> good = writeEffectFile(effectOf(plainLayer()));
  ASSERT_EQ(errorOf(good), "");
  for (std::size_t i = 0; i < 4; ++i) {
    std::vector<std::uint8_t> bytes = good;
    bytes[i] ^= 0x20;
    EXPECT_EQ(errorOf(bytes), "Invalid .pyro file ID") << "byte " << i;
  }
}

TEST(EffectFile, VersionsOutsideTheAcceptedRangeAreRefusedWithTheEditorTexts) {
  const struct {
    std::int32_t version;
    const char* error;
  } cases[] = {
      {0x23FFF, "File was saved using old Pyro editor. Please, update this .pyro file."},
      {0x28001,
       "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution."},
      {0x24000, ""},
      {0x28000, ""},
  };
  for (const auto& c : cases) {
    EffectFileContent content = effectOf(plainLayer());
    // The writer refuses versions outside the range, so the content is written at the nearest
    // accepted version; the raw version word is then patched in to test the reader alone.
    content.version = std::clamp(c.version, kOldestVersion, kNewestVersion);
    std::vector<std::uint8_t> bytes = writeEffectFile(content);
    putI32(bytes, kVersionAt, c.version);
    // 0x23FFF and 0x28001 sit one below and one above the bounds 0x24000 and 0x28000, and both
    // bounds must read without error.
    EXPECT_EQ(errorOf(bytes), c.error) << std::hex << c.version;
  }
}

TEST(EffectFile, EveryAcceptedVersionReadsBackWhatWasWritten) {
  for (std::int32_t version : {0x24000, 0x25000, 0x26000, 0x27000, 0x28000}) {
    // An embedded shape of 5 picture bytes lets each version's shape layout be checked, including
    // the frame-count-first form used before 0x28000.
    EffectFileContent content = withEmbeddedShape(5);
    content.version = version;
    const std::vector<std::uint8_t> bytes = writeEffectFile(content);
    const EffectFileContent read = readEffectFile(bytes.data(), bytes.size());
    EXPECT_EQ(read.version, version);
    ASSERT_EQ(read.shapes.size(), 1u);
    EXPECT_EQ(read.shapes[0].name, "blob");
    EXPECT_EQ(read.shapes[0].frames.at(0).image.size(), 5u);
    ASSERT_EQ(read.emitters.size(), 1u);
    EXPECT_EQ(read.emitters[0].name, "fx");
  }
}

TEST(EffectFile, AStringWithTheLongestEscapeHoldsItsThirtyTwoBitLength) {
  EffectFileContent content = effectOf(plainLayer());
  content.shapes.push_back(atlasShape("abc", 1));
  std::vector<std::uint8_t> bytes = writeEffectFile(content);
  // The name is written as its one length byte followed by its text, so searching for "\x03abc"
  // lands on the length byte.
  const std::size_t at = find(bytes, "\x03" "abc");
  ASSERT_NE(at, std::string::npos);
  const std::uint8_t escaped[] = {255, 0xFE, 0xFF, 3, 0, 0, 0};
  // The one length byte is swapped for seven bytes: 255, a 16-bit word, then the length 3 as four
  // bytes, lowest first; the file grows by six bytes and must still read as "abc".
  bytes.erase(bytes.begin() + static_cast<long>(at));
  bytes.insert(bytes.begin() + static_cast<long>(at), std::begin(escaped), std::end(escaped));
  const EffectFileContent read = readEffectFile(bytes.data(), bytes.size());
  EXPECT_EQ(read.shapes.at(0).name, "abc");
}

TEST(EffectFile, LongStringsUseTheSixteenAndThirtyTwoBitForms) {
  // The lengths sit on each side of 255 and 0xFFFE, where the writer changes length form; 70000
  // does not fit in 16 bits.
  for (std::size_t length : {254u, 255u, 0xFFFDu, 0xFFFEu, 70000u}) {
    EffectFileContent content = effectOf(plainLayer());
    content.emitters[0].name = std::string(length, 'n');
    const std::vector<std::uint8_t> bytes = writeEffectFile(content);
    EXPECT_EQ(readEffectFile(bytes.data(), bytes.size()).emitters[0].name.size(), length);
  }
}

TEST(EffectFile, ShapesBeforeVersion28000StartWithTheirFrameCount) {
  EffectFileContent content = withEmbeddedShape(4);
  content.version = 0x27000;
  // The four bytes at kShapesAt hold the shape count, so the first shape begins at kShapesAt + 4;
  // before 0x28000 its first int32 is the frame count 1.
  EXPECT_EQ(i32At(writeEffectFile(content), kShapesAt + 4), 1) << "frame count first";
  content.version = 0x28000;
  // From 0x28000 the name comes first, and the byte there is its length, 4 for "blob".
  EXPECT_EQ(writeEffectFile(content)[kShapesAt + 4], 4) << "name first";
}

TEST(EffectFile, Version24000DoublesE13AndCopiesItIntoE14) {
  EffectFileContent content = effectOf(plainLayer());
  content.version = 0x24000;
  // Index 12 is E13; written as values 1 and 2, it must read back doubled to 2 and 4, both in E13
  // and in E14 at index 13.
  content.emitters[0].curves[12] = keys({{0, 1}, {1, 2}});
  content.emitters[0].values[kEmitterValueH] = 77;
  const std::vector<std::uint8_t> bytes = writeEffectFile(content);
  const EmitterRecord read = readEffectFile(bytes.data(), bytes.size()).emitters.at(0);
  for (int curve : {12, 13}) {
    ASSERT_EQ(read.curves[curve].keys.size(), 2u);
    EXPECT_EQ(read.curves[curve].keys[0].value, 2.0f);
    EXPECT_EQ(read.curves[curve].keys[1].value, 4.0f);
  }
  // The H value 77 written at 0x24000 must come back in I.
  EXPECT_EQ(read.values[kEmitterValueI], 77u);
}

TEST(EffectFile, OlderLayersGetTheirMissingCurvesDerived) {
  LayerRecord layer = plainLayer();
  // Indices are one below the names in the trailing comments: curves[1] is L2.
  layer.curves[1] = Curve::constant(2.5f);   // L2
  layer.curves[8] = Curve::constant(0.75f);  // L9
  layer.curves[12] = Curve::constant(0.5f);  // L13
  layer.curves[26] = Curve::constant(9.0f);  // L27
  const struct {
    std::int32_t version;
    float l17, l18, l19, l27;
  } cases[] = {
      {0x25000, 2.5f, 0.75f, 0.5f, 0.0f},
      {0x26000, 0.0f, 0.0f, 0.0f, 0.0f},
      {0x27000, 0.0f, 0.0f, 0.0f, 9.0f},
  };
  for (const auto& c : cases) {
    EffectFileContent content = effectOf(layer);
    content.version = c.version;
    const std::vector<std::uint8_t> bytes = writeEffectFile(content);
    const LayerRecord read = readEffectFile(bytes.data(), bytes.size()).emitters.at(0).layers.at(0);
    EXPECT_EQ(read.curves[16].valueAt(0), c.l17) << std::hex << c.version;
    EXPECT_EQ(read.curves[17].valueAt(0), c.l18) << std::hex << c.version;
    EXPECT_EQ(read.curves[18].valueAt(0), c.l19) << std::hex << c.version;
    EXPECT_EQ(read.curves[26].valueAt(0), c.l27) << std::hex << c.version;
  }
}

TEST(EffectFile, NestedEmittersAreReadDepthFirstRightAfterTheirLayersCurves) {
  // top's layer nests A and B; B's layer nests C. An emitter's name follows
  // its layers, so depth-first order puts the names as A, C, B, top.
  EmitterRecord c = makeEmitterRecord("emitter-C");
  EmitterRecord b = makeEmitterRecord("emitter-B");
  b.layers.push_back(plainLayer());
  b.layers[0].nested.push_back(c);
  LayerRecord layer = plainLayer();
  layer.nested.push_back(makeEmitterRecord("emitter-A"));
  layer.nested.push_back(b);
  EffectFileContent content = effectOf(layer);
  content.emitters[0].name = "emitter-top";
  const std::vector<std::uint8_t> bytes = writeEffectFile(content);
  EXPECT_LT(find(bytes, "emitter-A"), find(bytes, "emitter-C"));
  EXPECT_LT(find(bytes, "emitter-C"), find(bytes, "emitter-B"));
  EXPECT_LT(find(bytes, "emitter-B"), find(bytes, "emitter-top"));
  // Reading rebuilds the tree: top holds A and B, and C sits under B's first layer.
  const EffectFileContent read = readEffectFile(bytes.data(), bytes.size());
  const LayerRecord& top = read.emitters.at(0).layers.at(0);
  ASSERT_EQ(top.nested.size(), 2u);
  EXPECT_EQ(top.nested[0].name, "emitter-A");
  EXPECT_EQ(top.nested[1].layers.at(0).nested.at(0).name, "emitter-C");
}

// Wraps "inner" in `depth` emitters named "outer", each with one layer nesting the one before;
// depth 0 leaves "inner" alone, and depth d makes a chain of d + 1 emitters.
EffectFileContent nestedDeep(int depth) {
  EmitterRecord inner = makeEmitterRecord("inner");
  for (int i = 0; i < depth; ++i) {
    EmitterRecord outer = makeEmitterRecord("outer");
    outer.layers.push_back(plainLayer());
    outer.layers[0].nested.push_back(std::move(inner));
    inner = std::move(outer);
  }
  EffectFileContent content;
  content.emitters.push_back(std::move(inner));
  return content;
}

// A library whose ids link up one by one: the layer names mesh 10, mesh 10 names object 8, object
// 8 names material 6 (its values[0]), and material 6 names bitmap 4. Each damaged case below
// breaks one of these links. The bitmap's picture bytes 1, 2, 3 are searched for later.
EffectFileContent withMeshes() {
  EffectFileContent content = effectOf(plainLayer());
  MeshLibrary& library = content.meshLibrary;
  library.bitmaps.push_back(MeshBitmap{4, "skin", {1, 2, 3}});
  Material material;
  material.values[0] = 6;
  material.map1 = MaterialMap{{}, 4};
  library.materials.push_back(material);
  GeometryObject object;
  object.id = 8;
  object.name = "rock";
  object.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  object.faces = {{0, 1, 2}};
  object.channels.resize(1);
  object.channels[0].textureVertices = {{0, 0}, {1, 1}, {0, 1}};
  object.channels[0].textureFaces = {{0, 1, 2}};
  object.materialId = 6;
  library.objects.push_back(object);
  library.meshes.push_back(Mesh{10, 8, {}});
  content.emitters[0].layers[0].meshes.push_back(MeshReference{10, 3, 0, false});
  return content;
}

TEST(EffectFile, DamagedFilesAreRefusedWithATextSayingWhy) {
  const struct {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    const char* error;
  } cases[] = {
      {"negative count",
       [] {
         auto bytes = writeEffectFile(effectOf(plainLayer()));
         // A count of -1 written over the shape count.
         putI32(bytes, kShapesAt, -1);
         return bytes;
       },
       "Corrupted .pyro file: negative shapes count -1"},
      // Room is made for one shape, whose first read finds the end.
      {"count beyond the bytes",
       [] {
         auto bytes = writeEffectFile(effectOf(plainLayer()));
         putI32(bytes, kShapesAt, 0x7FFFFFFF);
         bytes.resize(kShapesAt + 4);
         return bytes;
       },
       "Archive serialization error: Cannot read 1 bytes, 0 readed"},
      {"nesting too deep", [] { return writeEffectFile(nestedDeep(kMaxEmitterNesting + 1)); },
       "Corrupted .pyro file: emitters nested deeper than 8 levels"},
      {"object type",
       [] {
         auto bytes = writeEffectFile(withMeshes());
         // The object's type is the int32 eight bytes before its name's length byte; 2 is written
         // there.
         putI32(bytes, find(bytes, "\x04rock") - 8, 2);
         return bytes;
       },
       "Corrupted .pyro file: object type 2 is not geometry"},
      {"too many channels",
       [] {
         EffectFileContent content = withMeshes();
         // kMaxMapChannels + 1 channels, which the text gives as 129 against 128.
         content.meshLibrary.objects[0].channels.resize(kMaxMapChannels + 1);
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: object 8 has 129 map channels, more than 128"},
      {"face beyond the vertices",
       [] {
         EffectFileContent content = withMeshes();
         // Indices run 0 to 2 for the three vertices, so 3 is one past the end.
         content.meshLibrary.objects[0].faces[0][2] = 3;
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: a face names vertex 3 of 3"},
      {"material's bitmap",
       [] {
         EffectFileContent content = withMeshes();
         // No bitmap 5 exists; the only one is 4.
         content.meshLibrary.materials[0].map1->bitmapId = 5;
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: material 6 names missing bitmap 5"},
      {"object's material",
       [] {
         EffectFileContent content = withMeshes();
         content.meshLibrary.objects[0].materialId = 7;
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: object 8 names missing material 7"},
      {"mesh's object",
       [] {
         EffectFileContent content = withMeshes();
         content.meshLibrary.meshes[0].objectId = 9;
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: mesh 10 names missing object 9"},
      {"layer's mesh",
       [] {
         EffectFileContent content = withMeshes();
         content.emitters[0].layers[0].meshes[0].meshId = 11;
         return writeEffectFile(content);
       },
       "Corrupted .pyro file: layer 'layer' names missing mesh 11"},
      {"string longer than the file",
       [] {
         auto bytes = writeEffectFile(effectOf(plainLayer()));
         const std::size_t at = find(bytes, "\x02" "fx");
         // 255 and then all-FF bytes make a 32-bit length of 4294967295. The count of bytes
         // actually read depends on how much of the file is left, so the case fixes only the start
         // of the text.
         const std::uint8_t escaped[] = {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         bytes.erase(bytes.begin() + static_cast<long>(at));
         bytes.insert(bytes.begin() + static_cast<long>(at), std::begin(escaped), std::end(escaped));
         return bytes;
       },
       "Archive serialization error: Cannot read 4294967295 bytes, "},
  };
  for (const auto& c : cases) {
    const std::string error = errorOf(c.make());
    // rfind(c.error, 0) == 0 holds only when the error begins with c.error, so each case fixes a
    // prefix, and a case whose read succeeds fails the check.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
}

// A file cut anywhere, inside an embedded picture too, names the bytes the
// archive wanted and the bytes it got.
TEST(EffectFile, AFileCutInsideAPictureOrAFrameIsRefusedWithTheArchivesText) {
  const std::vector<std::uint8_t> frame = writeEffectFile(withEmbeddedShape(100));
  // The pictures are found by their contents: a run of 0xAB for embedded frames, and the bitmap's
  // bytes 1, 2, 3 in the mesh file.
  const std::size_t frameImageAt = find(frame, std::string(100, '\xAB'));
  const std::vector<std::uint8_t> small = writeEffectFile(withEmbeddedShape(16));
  const std::size_t smallImageAt = find(small, std::string(16, '\xAB'));
  const std::vector<std::uint8_t> meshes = writeEffectFile(withMeshes());
  const std::size_t bitmapImageAt = find(meshes, "\x01\x02\x03");
  ASSERT_NE(frameImageAt, std::string::npos);
  ASSERT_NE(smallImageAt, std::string::npos);
  ASSERT_NE(bitmapImageAt, std::string::npos);
  const struct {
    const char* name;
    // A reference to the vectors above, which outlive the loop, so no file is copied for each
    // case.
    const std::vector<std::uint8_t>& whole;
    std::size_t cutAt;
    const char* error;
  } cases[] = {
      {"inside a frame's picture", frame, frameImageAt + 40,
       "Archive serialization error: Cannot read 100 bytes, 40 readed"},
      {"after 9 bytes of a picture of 16", small, smallImageAt + 9,
       "Archive serialization error: Cannot read 16 bytes, 9 readed"},
      {"before a picture's first byte", small, smallImageAt,
       "Archive serialization error: Cannot read 16 bytes, 0 readed"},
      {"inside a mesh bitmap's picture", meshes, bitmapImageAt + 1,
       "Archive serialization error: Cannot read 3 bytes, 1 readed"},
      {"inside a frame's sides", frame, frameImageAt + 100 + 6,
       "Archive serialization error: Cannot read 4 bytes, 2 readed"},
  };
  for (const auto& c : cases) {
    // The cut file is the first cutAt bytes of the whole one.
    const std::vector<std::uint8_t> cut(c.whole.begin(), c.whole.begin() + static_cast<long>(c.cutAt));
    EXPECT_EQ(errorOf(cut), c.error) << c.name;
  }
}

TEST(EffectFile, NestingUpToTheLimitAndAWholeMeshLibraryLoad) {
  // Exactly kMaxEmitterNesting levels read, while one more is refused in the damaged cases.
  EXPECT_EQ(errorOf(writeEffectFile(nestedDeep(kMaxEmitterNesting))), "");
  EXPECT_EQ(errorOf(writeEffectFile(withMeshes())), "");
}

// Fills every field with values of its own, so that a field the writer and
// reader handled differently would show.
EffectFileContent everyFieldSet() {
  std::uint32_t next = 1;
  // Each call gives next times 2654435761, wrapping at 2^32: the first gives 2654435761 and the
  // second 1013904226. The factor is odd, so no two of the first 2^32 calls repeat a value.
  const auto word = [&next] { return next++ * 2654435761u; };
  const auto curve = [&](int count) {
    Curve c;
    for (int k = 0; k < count; ++k) {
      // Keys sit at times 0, 1, 2 and so on; each key's value and its five words come from fresh
      // calls, and a braced list evaluates them left to right.
      c.keys.push_back(CurveKey{static_cast<float>(k), static_cast<float>(word() % 1000), {word(), word(), word(), word(), word()}});
    }
    c.smooth = (word() & 1) != 0;
    return c;
  };
  EffectFileContent content = withMeshes();
  content.meshLibrary.materials[0].map2 = MaterialMap{{word(), word(), word(), word(), word()}, 4};
  // Only zero entries are replaced, so the material id 6, which object 8 names, keeps the link
  // valid.
  for (std::uint32_t& value : content.meshLibrary.materials[0].values) value = value ? value : word();
  for (float& value : content.meshLibrary.objects[0].transform) value = static_cast<float>(word() % 97);
  content.meshLibrary.meshes[0].values = {word(), word(), word()};
  ShapeRecord embedded;
  embedded.name = "embedded";
  embedded.id = 4;
  embedded.frames.push_back(EmbeddedFrame{{9, 8, 7}, 12.5f, 3.25f});
  embedded.valueA = word();
  embedded.valueB = word();
  embedded.flagC = embedded.flagE = true;
  content.shapes.push_back(embedded);
  content.shapes.push_back(atlasShape("spark", 5, "particles/shapes.pba"));
  EmitterRecord& emitter = content.emitters[0];
  // Emitter curves get 1 to 3 keys; layer curves below get 0 to 3, so empty curves are written
  // too.
  for (int i = 0; i < kEmitterCurveCount; ++i) emitter.curves[i] = curve(i % 3 + 1);
  for (std::uint32_t& value : emitter.values) value = word();
  emitter.flagG = emitter.flagK = true;
  emitter.flags = 3;
  LayerRecord& layer = emitter.layers[0];
  layer.hasShape = true;
  // 5 is the id of the atlas shape "spark" added above.
  layer.shapeId = 5;
  layer.additive = true;
  layer.sourceAlpha = false;
  layer.flagD = layer.flagF = true;
  layer.flags = 0x35;
  layer.block = {{word(), word(), word(), word(), word()}};
  layer.blockValue = word();
  layer.blockFlag = true;
  for (int i = 0; i < kLayerCurveCount; ++i) layer.curves[i] = curve(i % 4);
  for (std::uint32_t& value : layer.values) value = word();
  layer.meshes[0].value = word();
  layer.meshes[0].flag = true;
  layer.nested.push_back(makeEmitterRecord("nested"));
  for (std::uint32_t& value : content.trailer) value = word();
  return content;
}

TEST(EffectFile, TheWriterReadsBackByteForByte) {
  const std::vector<std::uint8_t> bytes = writeEffectFile(everyFieldSet());
  EffectReading reading;
  const EffectFileContent read = readEffectFile(bytes.data(), bytes.size(), &reading);
  // used equal to the size means the reader consumed every byte, and writing what was read must
  // then give the same bytes back.
  EXPECT_EQ(reading.used, bytes.size());
  EXPECT_EQ(writeEffectFile(read), bytes);
  EXPECT_EQ(read.shapes.at(1).atlasName, "particles/shapes.pba");
  EXPECT_EQ(read.emitters.at(0).layers.at(0).flags, 0x35);
  EXPECT_FALSE(read.emitters.at(0).layers.at(0).sourceAlpha);
}

// The reader counts the memory its records will take before it makes them,
// and the embedded frames, each of which becomes a texture: a file of a
// million frames of one pixel (31 MB) took past 1 GB. Past what a library's
// effects may hold together, a file is refused as soon as its counts say so.
TEST(EffectFile, RecordsPastWhatALibraryMayHoldAreRefusedBeforeTheyAreMade) {
  // Builds one shape for each entry, with that many embedded frames of one pixel each and no
  // picture bytes.
  const auto framesOf = [](std::vector<std::size_t> shapes) {
    EffectFileContent content = effectOf(plainLayer());
    for (std::size_t frames : shapes) {
      ShapeRecord shape;
      shape.frames.assign(frames, EmbeddedFrame{{}, 1, 1});
      content.shapes.push_back(shape);
    }
    return writeEffectFile(content);
  };
  // The header and a count of empty mesh bitmaps (9 bytes each), each of
  // which would take a record of 64 bytes or more: a 9 MB file of 64 MiB
  // of records.
  const auto bitmaps = [](std::size_t count) {
    std::vector<std::uint8_t> bytes = writeEffectFile(EffectFileContent());
    bytes.resize(kShapesAt);
    // The int32 at 8 is the first of the four mesh-library counts, that of the bitmaps; each
    // bitmap then gets 9 zero bytes.
    putI32(bytes, 8, static_cast<std::int32_t>(count));
    bytes.resize(bytes.size() + 9 * count);
    return bytes;
  };
  const std::vector<std::uint8_t> whole = writeEffectFile(everyFieldSet());
  EffectReading reading;
  // Measures the memory the full file's records take when nothing else is loaded; the last two
  // cases set memoryElsewhere against it.
  readEffectFile(whole.data(), whole.size(), &reading);
  const std::size_t memory = reading.memory;
  ASSERT_GT(memory, sizeof(EmitterRecord) + sizeof(LayerRecord));
  const char* const overFrames = "The embedded pictures are more than 4096 frames";
  const char* const overMemory = "The effect takes more than 64 MiB of memory";
  const char* const overShared = "With the effects loaded, the effects take more than 64 MiB of memory";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t elsewhere;
    const char* error;
  } cases[] = {
      {"4096 embedded frames", framesOf({4096}), 0, ""},
      {"4097 embedded frames", framesOf({4097}), 0, overFrames},
      {"4097 embedded frames in two shapes", framesOf({2048, 2049}), 0, overFrames},
      {"a million empty mesh bitmaps", bitmaps(kMaxEffectMemory / sizeof(MeshBitmap) + 1), 0, overMemory},
      {"a file with what the others leave", whole, kMaxEffectMemory - memory, ""},
      {"a file with a byte less", whole, kMaxEffectMemory - memory + 1, overShared},
  };
  for (const auto& c : cases) {
    // A fresh EffectReading for each case, so no count from an earlier case carries over.
    EffectReading limits;
    limits.memoryElsewhere = c.elsewhere;
    std::string error;
    try {
      readEffectFile(c.bytes.data(), c.bytes.size(), &limits);
    } catch (const CPyroException& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(EffectFile, TheWriterRefusesWhatTheVersionCannotHold) {
  EffectFileContent content = effectOf(plainLayer());
  content.shapes.push_back(atlasShape("dot", 1));
  // The file holds an atlas shape, which the writer refuses at 0x27000; 0x28001 is past the newest
  // version.
  content.version = 0x27000;
  EXPECT_THROW(writeEffectFile(content), CPyroException);
  content.version = 0x28001;
  EXPECT_THROW(writeEffectFile(content), CPyroException);
}

TEST(Curve, ValuesFollowTheKeys) {
  const Curve linear = keys({{0, 0}, {1, 10}});
  const Curve smooth = keys({{0, 0}, {1, 10}}, true);
  const Curve single = keys({{0.7f, 3}});
  const Curve steps = keys({{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}});
  const struct {
    const Curve* curve;
    float x;
    float value;
  } cases[] = {
      {&linear, 0.25f, 2.5f}, {&linear, -1.0f, 0.0f}, {&linear, 2.0f, 10.0f}, {&linear, 1.0f, 10.0f},
      {&smooth, 0.25f, 1.5625f}, {&smooth, 0.5f, 5.0f},
      {&single, -5.0f, 3.0f}, {&single, 0.7f, 3.0f}, {&single, 99.0f, 3.0f},
      {&steps, 0.5f, 0.0f}, {&steps, 0.6f, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.curve->valueAt(c.x), c.value) << "at " << c.x;
  // A curve with no keys gives 0 everywhere.
  EXPECT_EQ(Curve().valueAt(0.5f), 0.0f);
}

}  // namespace
