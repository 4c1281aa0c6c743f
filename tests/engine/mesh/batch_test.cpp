// The engine's quad batcher: vertices, indices and batches written per frame,
// pixels drawn with and without textures and blending, and the statistics
// overlay.
#include "graphics/mesh_draw.h"
#include "mesh_fixture.h"

namespace MeshTest {
namespace {

using Engine::QuadFlag::NoBlend;

// Each test calls open() to start the graphics service on the fixture's 128 x 96 setting with a
// fresh resource cache and constants.
class BatchTest : public MeshFixture {};

TEST_F(BatchTest, FirstUntexturedQuadIsOneBatchOfFourVerticesAndSixIndices) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 10.0f, 20.0f, 0xFF102030u);
  g.drawQuad(&q, nullptr, 0);
  EXPECT_EQ(g.getFrameVertexCount(), 4u);
  ASSERT_EQ(g.getFrameIndexCount(), 6u);
  // quad() orders the corners top-left, top-right, bottom-left, bottom-right, so these indices
  // form the triangles (top-left, bottom-left, top-right) and (top-right, bottom-left,
  // bottom-right).
  const UInt16 expected[6] = {0, 2, 1, 1, 2, 3};
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(g.getFrameIndices()[i], expected[i]) << i;
  const Engine::SpriteVertex* v = g.getFrameVertices();
  // Direct3D's pixel centres: a window corner at (0, 0) lands on (-0.5, -0.5).
  EXPECT_FLOAT_EQ(v[0].x, -0.5f);
  EXPECT_FLOAT_EQ(v[0].y, -0.5f);
  // v[3] is the bottom-right corner: 10 - 0.5 = 9.5 and 20 - 0.5 = 19.5.
  EXPECT_FLOAT_EQ(v[3].x, 9.5f);
  EXPECT_FLOAT_EQ(v[3].y, 19.5f);
  EXPECT_EQ(v[2].diffuse, 0xFF102030u);
  // With no texture range set, u runs 0..1 across and v 0..1 down, so top-right has u 1 and
  // bottom-left has v 1.
  EXPECT_FLOAT_EQ(v[1].u, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 1.0f);
  g.endFrame();
  // Batches are only read after endFrame.
  ASSERT_EQ(g.getBatches().size(), 1u);
  const Engine::RenderBatch& b = g.getBatches()[0];
  EXPECT_EQ(b.firstVertex, 0u);
  EXPECT_EQ(b.firstIndex, 0u);
  EXPECT_EQ(b.vertexCount, 4u);
  // Six indices make two triangles.
  EXPECT_EQ(b.triangleCount, 2u);
  EXPECT_EQ(b.texture, nullptr);
}

TEST_F(BatchTest, OneCellOfOneColourWritesWhatTheGridsWeightingGives) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  // Each quad sits one unit right of the last. k * 0x01010101 repeats k in every byte, and the XOR
  // flips bits in the red and green bytes, so every k gives a different colour: k = 1 gives
  // 0x01FE7E01.
  for (UInt k = 0; k < 256; ++k) {
    const UInt argb = (k * 0x01010101u) ^ 0x00FF7F00u;
    const Engine::QuadDesc q = quad(0.3f + k, 1.7f, 10.1f + k, 20.9f, argb);
    g.drawQuad(&q, nullptr, 0);
    // Each corner's weights are one 1 and three 0.
    const DXColor c = DXColor().fromARGB(argb);
    // The expected value takes the same float round trip through DXColor, so it matches whatever
    // that conversion yields rather than argb itself.
    const UInt weighted = (c * 1.0f + c * 0.0f + c * 0.0f + c * 0.0f).toARGB();
    for (UInt v = 0; v < 4; ++v) EXPECT_EQ(g.getFrameVertices()[4 * k + v].diffuse, weighted) << k;
  }
  // The last vertex is corner 3 of quad 255. Its x is 10.1 + 255 - 0.5 and its y is 20.9 - 0.5 =
  // 20.4, so positions are only shifted by half a pixel and never snapped.
  const Engine::SpriteVertex& last = g.getFrameVertices()[4 * 255 + 3];
  EXPECT_FLOAT_EQ(last.x, 10.1f + 255 - 0.5f);
  EXPECT_FLOAT_EQ(last.y, 20.4f);
  // Quad 255's last index names vertex 4 * 255 + 3 = 1023. Indices keep counting through the
  // frame's shared vertex stream.
  EXPECT_EQ(g.getFrameIndices()[6 * 255 + 5], 4 * 255 + 3);
  g.endFrame();
}

TEST_F(BatchTest, QuadsShareABatchOnlyWhileTextureFlagsAndShaderAgree) {
  Engine::cGraphics& g = open();
  Engine::cTexture* red = solidTexture(0xFFFF0000u);
  Engine::cTexture* green = solidTexture(0xFF00FF00u);
  g.beginFrame();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 8.0f, 8.0f);
  g.drawQuad(&q, red, 0);
  g.drawQuad(&q, red, 0);
  EXPECT_EQ(g.getFrameIndices()[6], 4u);  // the second quad's indices start at 4
  // A new texture opens batch 1. The same texture with other flags then opens batch 2.
  g.drawQuad(&q, green, 0);
  g.drawQuad(&q, green, NoBlend);
  g.endFrame();
  const auto& batches = g.getBatches();
  ASSERT_EQ(batches.size(), 3u);
  // Batch 0 holds both red quads: 8 vertices and 4 triangles. Its texture is the device texture
  // under the cTexture.
  EXPECT_EQ(batches[0].vertexCount, 8u);
  EXPECT_EQ(batches[0].triangleCount, 4u);
  EXPECT_EQ(batches[0].texture, red->getTexture());
  // Batch 1 starts after 8 vertices and 12 indices, and batch 2 starts at index 12 + 6 = 18.
  EXPECT_EQ(batches[1].firstVertex, 8u);
  EXPECT_EQ(batches[1].firstIndex, 12u);
  EXPECT_EQ(batches[2].flags, static_cast<UInt>(NoBlend));
  EXPECT_EQ(batches[2].firstIndex, 18u);
}

TEST_F(BatchTest, AQuadAfterAMeshEntryStartsABatchOfItsOwn) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 8.0f, 8.0f);
  g.drawQuad(&q, nullptr, 0);
  Engine::MeshDrawItem item;
  // The mesh entry takes a batch slot of its own that holds the item pointer.
  g.drawMesh(&item, 0);
  // Same key as the mesh entry (untextured, flags 0, no shader): still a new batch.
  g.drawQuad(&q, nullptr, 0);
  // getCurrentBatch is the batch still open before endFrame. Index 6 follows the first quad's six.
  EXPECT_EQ(g.getCurrentBatch().firstIndex, 6u);
  EXPECT_EQ(g.getCurrentBatch().mesh, nullptr);
  g.endFrame();
  const auto& batches = g.getBatches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[1].mesh, &item);
  // The mesh batch adds no quad triangles or vertices, so it and the quad batch after it both
  // start at vertex 4.
  EXPECT_EQ(batches[1].triangleCount, 0u);
  EXPECT_EQ(batches[1].firstVertex, 4u);
  EXPECT_EQ(batches[2].firstVertex, 4u);
  EXPECT_EQ(batches[2].triangleCount, 2u);
}

TEST_F(BatchTest, SubdividedParallelogramGetsAnEvenGridWithBlendedColours) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  Engine::QuadDesc q;
  q.corners[0] = {10.0f, 10.0f, 0xFF000000u};
  q.corners[1] = {30.0f, 10.0f, 0xFFFF0000u};
  q.corners[2] = {20.0f, 30.0f, 0xFF0000FFu};
  // With corner 3 at c1 + c2 - c0 = (30 + 20 - 10, 10 + 30 - 10), the corners form a
  // parallelogram, so the grid points are evenly spaced.
  q.corners[3] = {40.0f, 30.0f, 0xFFFF00FFu};  // c1 + c2 - c0
  // Two subdivisions give a 3 x 3 vertex grid (9 vertices) and 2 x 2 cells. That is 4 * 6 = 24
  // indices and 8 triangles.
  q.subdivisions = 2;
  q.u0 = 0.0f;
  // u spans 0..2, so the centre has u 1, while v keeps its 0..1 span and reads 0.5.
  q.u1 = 2.0f;
  g.drawQuad(&q, nullptr, 0);
  EXPECT_EQ(g.getFrameVertexCount(), 9u);
  EXPECT_EQ(g.getFrameIndexCount(), 24u);
  const Engine::SpriteVertex* v = g.getFrameVertices();
  // The centre vertex (row 1, column 1).
  EXPECT_FLOAT_EQ(v[4].x, 25.0f - 0.5f);
  EXPECT_FLOAT_EQ(v[4].y, 20.0f - 0.5f);
  EXPECT_FLOAT_EQ(v[4].u, 1.0f);
  EXPECT_FLOAT_EQ(v[4].v, 0.5f);
  // Halfway between 0x00 and 0xFF is expected as 0x80. The centre averages all four corners (red
  // and blue), and v[1] averages c0 and c1 (red only).
  EXPECT_EQ(v[4].diffuse, 0xFF800080u);
  EXPECT_EQ(v[1].diffuse, 0xFF800000u);
  // Cell (1, 1): a = 4, b = 7.
  const UInt16 cell[6] = {4, 7, 5, 5, 7, 8};
  // Vertex (row r, column c) is 3r + c, so cell (1, 1) uses a, b, a+1, a+1, b, b+1. As the fourth
  // cell, its indices start at 3 * 6 = 18.
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(g.getFrameIndices()[18 + i], cell[i]);
  g.endFrame();
  EXPECT_EQ(g.getBatches().at(0).triangleCount, 8u);
}

TEST_F(BatchTest, FullScreenQuadsAreFittedIntoTheLetterbox) {
  display(1920, 1080, 1920, 1040);
  settings(960, 640, true);
  Engine::cGraphics& g = open();
  g.beginFrame();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 960.0f, 640.0f);
  g.drawQuad(&q, nullptr, 0);
  // The quad covering the whole 960 x 640 view lands at x 240..1680 and y 0..1080, without the
  // half-pixel shift. 240 = (1920 - 1440) / 2 centres the 1440-wide area.
  EXPECT_FLOAT_EQ(g.getFrameVertices()[0].x, 240.0f);
  EXPECT_FLOAT_EQ(g.getFrameVertices()[0].y, 0.0f);
  EXPECT_FLOAT_EQ(g.getFrameVertices()[3].x, 240.0f + 1440.0f);
  EXPECT_FLOAT_EQ(g.getFrameVertices()[3].y, 1080.0f);
  g.endFrame();
}

TEST_F(BatchTest, QuadsBeyondTheReservedSpritesAndEmptyGridsAreDropped) {
  Engine::cGraphics& g = open();
  // Two sprites allow 8 vertices per frame.
  g.reserveSprites(2);
  g.beginFrame();
  const Engine::QuadDesc plain = quad(0.0f, 0.0f, 8.0f, 8.0f);
  Engine::QuadDesc grid = plain;
  grid.subdivisions = 2;  // 9 vertices: more than two sprites hold
  g.drawQuad(&grid, nullptr, 0);
  grid.subdivisions = 0;
  // Zero subdivisions give no grid, and this quad is dropped like the too-large one.
  g.drawQuad(&grid, nullptr, 0);
  EXPECT_EQ(g.getFrameVertexCount(), 0u);
  g.drawQuad(&plain, nullptr, 0);
  g.drawQuad(&plain, nullptr, 0);
  // The third plain quad would need vertices 8..11 and is dropped, leaving two quads and 4
  // triangles.
  g.drawQuad(&plain, nullptr, 0);
  EXPECT_EQ(g.getFrameVertexCount(), 8u);
  g.endFrame();
  EXPECT_EQ(g.getBatches().at(0).triangleCount, 4u);
}

TEST_F(BatchTest, QuadsOutsideAFrameAreIgnored) {
  Engine::cGraphics& g = open();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 8.0f, 8.0f);
  // This quad is drawn before beginFrame, and nothing of it reaches the frame.
  g.drawQuad(&q, nullptr, 0);
  g.beginFrame();
  EXPECT_EQ(g.getFrameVertexCount(), 0u);
  g.endFrame();
  EXPECT_TRUE(g.getBatches().empty());
}

TEST_F(BatchTest, QuadWithATextureNameBorrowsTheCachedTexture) {
  // A 2 x 2 RAW image of opaque green pixels.
  Bytes raw;
  // The header is 'R' 'A' 'W' 0, then width and height as 16-bit values, followed by four 32-bit
  // ARGB pixels.
  raw.u8('R').u8('A').u8('W').u8(0).u16(2).u16(2);
  for (Int i = 0; i < 4; ++i) raw.u32(0xFF00FF00u);
  write("gfx/green.raw", raw.str());
  Engine::cGraphics& g = open();
  g.beginFrame();
  const Engine::QuadDesc q = quad(0.0f, 0.0f, 20.0f, 20.0f), plain = quad(30.0f, 0.0f, 50.0f, 20.0f);
  // The name differs from the written file only by case. The cache returns the same texture for
  // the lower-case name, and the batch used that texture.
  g.drawQuadWithTexture(&q, "Gfx/Green.raw", 0);
  // An empty name draws untextured, so its batch texture is null.
  g.drawQuadWithTexture(&plain, "", 0);
  g.endFrame();
  Engine::cTexture* texture = m_resources->getTexture("gfx/green.raw");
  // The batcher gave its reference back at once.
  EXPECT_EQ(texture->getRefCount(), 1);
  ASSERT_EQ(g.getBatches().size(), 2u);
  EXPECT_EQ(g.getBatches()[0].texture, texture->getTexture());
  EXPECT_EQ(g.getBatches()[1].texture, nullptr);
  readBack();
  EXPECT_EQ(pixel(10, 10), 0x00FF00u);
  // pixel() masks off alpha. The untextured default quad is white.
  EXPECT_EQ(pixel(40, 10), 0xFFFFFFu);
}

TEST_F(BatchTest, TexturedBatchesDrawTheirTexturesOnePerDrawCall) {
  // back_color makes the cleared background blue.
  constants("<graphics back_color=\"FF0000FF\"/>");
  Engine::cGraphics& g = open();
  Engine::cTexture* red = solidTexture(0xFFFF0000u);
  Engine::cTexture* green = solidTexture(0xFF00FF00u);
  g.beginFrame();
  const Engine::QuadDesc a = quad(0.0f, 0.0f, 20.0f, 20.0f), b = quad(30.0f, 0.0f, 50.0f, 20.0f),
                         c = quad(60.0f, 0.0f, 80.0f, 20.0f);
  g.drawQuad(&a, red, 0);
  g.drawQuad(&b, red, 0);
  g.drawQuad(&c, green, 0);
  // Resetting just before endFrame counts only the draws endFrame issues: one per texture batch.
  g.m_device->resetDrawCallCount();
  g.endFrame();
  EXPECT_EQ(g.m_device->getDrawCallCount(), 2u);
  readBack();
  EXPECT_EQ(pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(pixel(40, 10), 0xFF0000u);
  EXPECT_EQ(pixel(70, 10), 0x00FF00u);
  // Between quads and below them the blue background shows.
  EXPECT_EQ(pixel(25, 10), 0x0000FFu);
  EXPECT_EQ(pixel(10, 50), 0x0000FFu);
  // Edges land on whole pixels: 0..19 covered, 20 not.
  EXPECT_EQ(pixel(19, 19), 0xFF0000u);
  EXPECT_EQ(pixel(20, 10), 0x0000FFu);
}

TEST_F(BatchTest, AlphaBlendsUnlessTheBatchTurnsBlendingOff) {
  Engine::cGraphics& g = open();
  Engine::cTexture* white = solidTexture(0xFFFFFFFFu);
  g.beginFrame();
  const Engine::QuadDesc half = quad(0.0f, 0.0f, 20.0f, 20.0f, 0x80FFFFFFu);
  const Engine::QuadDesc half_opaque = quad(30.0f, 0.0f, 50.0f, 20.0f, 0x80FFFFFFu);
  const Engine::QuadDesc clear = quad(60.0f, 0.0f, 80.0f, 20.0f, 0x00FFFFFFu);
  g.drawQuad(&half, white, 0);
  g.drawQuad(&half_opaque, white, NoBlend);
  g.drawQuad(&clear, white, 0);
  g.endFrame();
  readBack();
  const UInt blended = pixel(10, 10);
  // White at alpha 0x80 over the black background leaves the blue byte near 128, with 2 allowed
  // for rounding.
  EXPECT_NEAR(static_cast<Int>(blended & 0xFF), 128, 2);
  // With NoBlend the same half-alpha colour writes full white.
  EXPECT_EQ(pixel(40, 10), 0xFFFFFFu);
  // Alpha 0 fails the alpha test (reference 0, greater).
  EXPECT_EQ(pixel(70, 10), 0x000000u);
}

TEST_F(BatchTest, StencilMaskLimitsTheNextBatchToThePixelsItMarked) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  // The mask writes only the stencil (its colour stays unchanged).
  const Engine::QuadDesc mask = quad(10.0f, 10.0f, 30.0f, 30.0f, 0xFFFF0000u);
  g.drawQuad(&mask, nullptr, Engine::QuadFlag::StencilWrite);
  const Engine::QuadDesc cover = quad(0.0f, 0.0f, 60.0f, 60.0f, 0xFF00FF00u);
  g.drawQuad(&cover, nullptr, Engine::QuadFlag::StencilTest);
  g.endFrame();
  readBack();
  // (20, 20) lies inside the 10..30 mask. (5, 5) and (45, 45) are under the cover but outside the
  // mask, so they stay black.
  EXPECT_EQ(pixel(20, 20), 0x00FF00u);
  EXPECT_EQ(pixel(5, 5), 0x000000u);
  EXPECT_EQ(pixel(45, 45), 0x000000u);
}

TEST_F(BatchTest, TextureMemoryLinePicksTheLargestFittingUnit) {
  Engine::cGraphics& g = open();
  // Only the fourth switch is on, giving the texture-memory line alone.
  g.setOverlay(false, false, false, true);
  const struct {
    UInt bytes;
    const wchar_t* text;
  } cases[] = {{1023, L"Tex mem: 1023 Bytes\n"},       {1024, L"Tex mem: 1 KBytes\n"},
               {1048576, L"Tex mem: 1 MBytes\n"},      {0x40000000u, L"Tex mem: 1024 MBytes\n"},
               {0x40000001u, L"Tex mem: 1 GBytes\n"}};
  UInt previous = g.getTextureMemory();
  for (const auto& c : cases) {
    // Subtracting the previous amount first leaves the counter at exactly c.bytes, starting from
    // whatever open() had already counted.
    g.subTextureMemory(previous);
    g.addTextureMemory(c.bytes);
    previous = c.bytes;
    EXPECT_EQ(g.buildStatistics(), c.text) << c.bytes;
  }
}

TEST_F(BatchTest, RateLinesReadZeroWithoutLogicOrClock) {
  Engine::cGraphics& g = open();
  g.setOverlay(true, false, true, false);
  // No frames have run, so every rate reads 0.
  EXPECT_EQ(g.buildStatistics(), L"FPS: 0\nPPS: 0\nTPS: 0\n");
}

TEST_F(BatchTest, WireframeDrawsEdgesWithoutTextures) {
  Engine::cGraphics& g = open();
  Engine::cTexture* red = solidTexture(0xFFFF0000u);
  g.setWireframe(true);
  g.beginFrame();
  const Engine::QuadDesc q = quad(10.0f, 10.0f, 50.0f, 50.0f);
  g.drawQuad(&q, red, 0);
  g.endFrame();
  readBack();
  // In wireframe the interior stays black.
  EXPECT_EQ(pixel(30, 20), 0x000000u);
  UInt white = 0;
  // At least 30 of the 50 pixels along the top edge must be white, so the edges ignore the red
  // texture.
  for (Int x = 5; x < 55; ++x) white += pixel(x, 10) == 0xFFFFFFu;
  EXPECT_GT(white, 30u);
  g.setWireframe(false);
}

TEST_F(BatchTest, TriangleLineCountsTheFlushedTrianglesAndClearsToOpaqueBlack) {
  constants("<graphics back_color=\"FF0000FF\" show_triangles=\"1\"/>");
  Engine::cGraphics& g = open();
  // Before any frame the count is 0.
  EXPECT_EQ(g.buildStatistics(), L"Triangles: 0\n");
  g.beginFrame();
  const Engine::QuadDesc q = quad(100.0f, 60.0f, 120.0f, 80.0f, 0xFF00FF00u);
  g.drawQuad(&q, nullptr, 0);
  // NoBlend puts the second quad in a batch of its own.
  g.drawQuad(&q, nullptr, NoBlend);
  g.endFrame();
  readBack();
  // The back colour gives way to black, and the overlay prints white text
  // in the top-left corner.
  EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), 0x000000u);
  UInt lit = 0;
  for (Int y = 0; y < 16; ++y)
    for (Int x = 0; x < 100; ++x) lit += pixel(x, y) != 0;
  EXPECT_GT(lit, 20u);
  EXPECT_EQ(pixel(110, 70), 0x00FF00u);
}

TEST_F(BatchTest, EmptyFrameWithoutOverlayLeavesTheCornerClear) {
  constants("<graphics back_color=\"FF0000FF\"/>");
  Engine::cGraphics& g = open();
  // Empty debug text with no overlay switch on draws nothing.
  g.addDebugText(L"");
  g.beginFrame();
  g.endFrame();
  readBack();
  for (Int y = 0; y < 16; ++y)
    for (Int x = 0; x < 100; ++x) ASSERT_EQ(pixel(x, y), 0x0000FFu) << x << "," << y;
}

TEST_F(BatchTest, DebugTextIsPrinted) {
  Engine::cGraphics& g = open();
  g.beginFrame();
  // Text added inside the frame is printed at its end.
  g.addDebugText(L"HELLO");
  g.endFrame();
  readBack();
  UInt lit = 0;
  for (Int y = 0; y < 16; ++y)
    for (Int x = 0; x < 60; ++x) lit += pixel(x, y) != 0;
  EXPECT_GT(lit, 20u);
}

}  // namespace
}  // namespace MeshTest
