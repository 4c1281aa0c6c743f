// The mesh pass: lit and unlit meshes between the sprite batches, the light
// sets of the constants, culling, and skinned meshes posed by animations.
#include "graphics/mesh_draw.h"
#include "mesh_fixture.h"
#include "resource/animation.h"

namespace MeshTest {
namespace {

using namespace Platform::Gfx;

// A square of the normal-only format facing the viewer (normal -z).
std::string square(Float left, Float top, Float right, Float bottom, Bool clockwise = true) {
  Bytes v;
  const Float xy[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (const auto& p : xy) v.f32(p[0]).f32(p[1]).f32(0.0f).f32(0.0f).f32(0.0f).f32(-1.0f);
  // Clockwise uses the fixture's quad order, and counter-clockwise swaps corners 1 and 2.
  const std::vector<UInt16> cw = quadIndices(0), ccw = {0, 2, 1, 1, 2, 3};
  return meshFile(Engine::MeshFormat::Normal, 4, v.str(), clockwise ? cw : ccw, 6);
}

// Two squares of the skinned format: one on bone 0 at (10..30, 10..30), one
// on bone 1 at (10..30, 40..60).
std::string twoBoneSquares(const std::vector<Matrix4>& bind) {
  Bytes v;
  const Float xy[4][2] = {{10, 10}, {30, 10}, {10, 30}, {30, 30}};
  for (const auto& p : xy) skinnedVertex(v, p[0], p[1], 0.0f, 0);
  // The second square is the first moved 30 down, with its four vertices on bone 1.
  for (const auto& p : xy) skinnedVertex(v, p[0], p[1] + 30.0f, 0.0f, 1);
  std::vector<UInt16> indices = quadIndices(0);
  for (const UInt16 i : quadIndices(4)) indices.push_back(i);
  return meshFile(Engine::MeshFormat::Skinned, 8, v.str(), indices, 12, bind);
}

Material redMaterial() {
  Material m;
  // Only the diffuse colour is set, and the other material fields keep their defaults.
  m.diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
  return m;
}

const char* const kOneLight =
    "<lightConfig count=\"1\"/>"
    "<lights0 count=\"1\" ambient=\"FF000000\" light_0_type=\"3\" light_0_diffuse=\"FFFFFFFF\" "
    "light_0_direction=\"0 0 1\"/>";

class MeshPassTest : public MeshFixture {
 protected:
  // drawFrame draws the one item alone in a frame and reads the pixels back.
  void drawFrame(Engine::MeshDrawItem& item, UInt flags = 0) {
    m_graphics->beginFrame();
    m_graphics->drawMesh(&item, flags);
    m_graphics->endFrame();
    readBack();
  }
};

TEST_F(MeshPassTest, LitMeshTakesItsMaterialUnderTheConfiguredLight) {
  constants(kOneLight);
  write("m/square.mesh", square(20, 20, 60, 60));
  Engine::cGraphics& g = open();
  Engine::MeshDrawItem item;
  item.mesh = m_resources->getMesh("m/square.mesh");
  item.material = redMaterial();
  item.lighting = true;
  drawFrame(item);
  // The centre of the 20..60 square is red, and outside it is black.
  EXPECT_EQ(pixel(40, 40), 0xFF0000u);
  EXPECT_EQ(pixel(10, 10), 0x000000u);
  // The pass leaves the sprite state behind.
  UInt value = 0;
  g.m_device->getRenderState(RenderState::Lighting, &value);
  EXPECT_EQ(value, 0u);
  g.m_device->getRenderState(RenderState::ZEnable, &value);
  EXPECT_EQ(value, 0u);
  g.m_device->getRenderState(RenderState::CullMode, &value);
  EXPECT_EQ(value, static_cast<UInt>(Cull::None));
  // Unlit, the same mesh shows its (white) vertex colour.
  item.lighting = false;
  drawFrame(item);
  EXPECT_EQ(pixel(40, 40), 0xFFFFFFu);
}

TEST_F(MeshPassTest, LightFacingAwayLeavesOnlyTheAmbient) {
  constants(
      "<lightConfig count=\"1\"/><lights0 count=\"1\" ambient=\"FF404040\" light_0_type=\"3\" "
      "light_0_diffuse=\"FFFFFFFF\" light_0_direction=\"0 0 -1\"/>");
  write("m/square.mesh", square(20, 20, 60, 60));
  open();
  Engine::MeshDrawItem item;
  item.mesh = m_resources->getMesh("m/square.mesh");
  item.material = redMaterial();
  item.material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  item.lighting = true;
  drawFrame(item);
  // The light points along the normal, away from the viewer, so only the 0x40 ambient times the
  // material's ambient of 1 remains.
  EXPECT_EQ(pixel(40, 40), 0x404040u);
}

TEST_F(MeshPassTest, CounterClockwiseFacesAreCulled) {
  write("m/back.mesh", square(20, 20, 60, 60, false));
  open();
  Engine::MeshDrawItem item;
  item.mesh = m_resources->getMesh("m/back.mesh");
  drawFrame(item);
  // The counter-clockwise square is culled, leaving the background.
  EXPECT_EQ(pixel(40, 40), 0x000000u);
}

TEST_F(MeshPassTest, MeshesDrawInTheirPlaceBetweenSpriteBatches) {
  write("m/square.mesh", square(20, 20, 60, 60));
  Engine::cGraphics& g = open();
  Engine::MeshDrawItem item;
  item.mesh = m_resources->getMesh("m/square.mesh");
  // The world matrix moves the square 10 right, to x 30..70.
  item.world = translation(10, 0);
  g.beginFrame();
  const Engine::QuadDesc under = quad(0, 0, 100, 80, 0xFF0000FFu), over = quad(50, 50, 90, 90, 0xFF00FF00u);
  g.drawQuad(&under, nullptr, 0);
  g.drawMesh(&item, 0);
  g.drawQuad(&over, nullptr, 0);
  g.endFrame();
  readBack();
  EXPECT_EQ(pixel(5, 5), 0x0000FFu);
  // (40, 40) now lies inside the moved square, over the blue quad.
  EXPECT_EQ(pixel(40, 40), 0xFFFFFFu);  // the mesh, moved by its world matrix
  EXPECT_EQ(pixel(25, 40), 0x0000FFu);
  // The green quad, drawn after the mesh, covers it at (60, 60).
  EXPECT_EQ(pixel(60, 60), 0x00FF00u);
  // With no overlay switch on, the statistics text is empty.
  EXPECT_EQ(g.buildStatistics(), L"");
}

TEST_F(MeshPassTest, LightSetsComeFromTheConstantsAndLightsStayOn) {
  constants(
      "<lightConfig count=\"2\"/>"
      "<lights0 count=\"3\" light_0_type=\"3\" light_0_diffuse=\"FF0000FF\" light_1_type=\"1\" "
      "light_2_type=\"2\" light_2_direction=\"0 1 0\" light_2_range=\"5.5\"/>"
      "<lights1 count=\"1\" ambient=\"FF102030\" light_0_diffuse=\"FFFF0000\" light_0_position=\"1 2 3\"/>");
  write("m/square.mesh", square(20, 20, 60, 60));
  Engine::cGraphics& g = open();
  const auto& sets = g.getLightSets();
  ASSERT_EQ(sets.size(), 2u);
  ASSERT_EQ(sets[0].lights.size(), 3u);
  EXPECT_EQ(sets[0].lights[0].type, static_cast<UInt>(LightType::Directional));
  // The given direction (0, 1, 0) is read back with y -1.
  EXPECT_FLOAT_EQ(sets[0].lights[2].direction.y, -1.0f);
  EXPECT_FLOAT_EQ(sets[0].lights[2].range, 5.5f);
  // A light with no type attribute becomes a point light.
  EXPECT_EQ(sets[1].lights[0].type, static_cast<UInt>(LightType::Point));  // no type: a point light
  EXPECT_FLOAT_EQ(sets[1].lights[0].position.z, 3.0f);
  EXPECT_EQ(sets[1].ambient.toARGB(), 0xFF102030u);

  Engine::MeshDrawItem first, second;
  first.mesh = second.mesh = m_resources->getMesh("m/square.mesh");
  first.lighting = second.lighting = true;
  second.lightSet = 1;
  g.beginFrame();
  g.drawMesh(&first, 0);
  g.drawMesh(&second, 0);
  g.endFrame();
  // After set 1 (one light) follows set 0 (three), lights 0..2 all stay enabled.
  for (UInt i = 0; i < 3; ++i) {
    Bool on = false;
    EXPECT_EQ(g.m_device->getLightEnable(i, &on), Err::Ok);
    EXPECT_TRUE(on) << i;
  }
  Light light;
  g.m_device->getLight(0, &light);
  // Light 0 is now set 1's red light, while light 2 still holds set 0's spot. The ambient comes
  // from set 1.
  EXPECT_FLOAT_EQ(light.diffuse.r, 1.0f);
  g.m_device->getLight(2, &light);
  EXPECT_EQ(light.type, static_cast<UInt>(LightType::Spot));
  UInt ambient = 0;
  g.m_device->getRenderState(RenderState::Ambient, &ambient);
  EXPECT_EQ(ambient, 0xFF102030u);
}

TEST_F(MeshPassTest, LitMeshWithoutItsLightSetIsDrawnUnlit) {
  write("m/square.mesh", square(20, 20, 60, 60));
  Engine::cGraphics& g = open();
  EXPECT_TRUE(g.getLightSets().empty());
  Engine::MeshDrawItem item;
  item.mesh = m_resources->getMesh("m/square.mesh");
  item.material = redMaterial();
  item.lighting = true;
  // No light sets are configured, so set 3 does not exist and the mesh draws unlit and white.
  item.lightSet = 3;
  drawFrame(item);
  EXPECT_EQ(pixel(40, 40), 0xFFFFFFu);
}

class SkinnedMeshTest : public MeshPassTest {
 protected:
  void SetUp() override {
    MeshPassTest::SetUp();
    // Bone 1 binds 30 units down; its key puts it 50 down from bone 0,
    // which the animation moves 40 to the right.
    write("m/skin.mesh", twoBoneSquares({Matrix4(), translation(0, 30)}));
    write("m/move.anim",
          animationFile(1.0f, {{-1, {{translation(40, 0), 0.0f}}}, {0, {{translation(0, 50), 0.0f}}}}));
    open();
    m_item.mesh = m_resources->getMesh("m/skin.mesh");
    m_item.animation = m_resources->getAnimation("m/move.anim");
  }
  Engine::MeshDrawItem m_item;
};

TEST_F(SkinnedMeshTest, EachVertexFollowsItsBone) {
  drawFrame(m_item);
  EXPECT_EQ(pixel(60, 20), 0xFFFFFFu);  // bone 0: moved right
  EXPECT_EQ(pixel(60, 70), 0xFFFFFFu);  // bone 1: right and 20 down from its bind place
  EXPECT_EQ(pixel(20, 20), 0x000000u);
  EXPECT_EQ(pixel(20, 50), 0x000000u);
  EXPECT_EQ(pixel(60, 50), 0x000000u);
  // The value starts at 1 so that reading back Disable shows the pass reset the state.
  UInt blend = 1;
  m_graphics->m_device->getRenderState(RenderState::VertexBlend, &blend);
  EXPECT_EQ(blend, static_cast<UInt>(VertexBlendMode::Disable));
}

TEST_F(SkinnedMeshTest, PreviousPoseBlendsIn) {
  // Two identity matrices at weight 0.5 halve the moves: square 0 goes 20 right, to x 30..50.
  m_item.previousPose.assign(2, Matrix4());
  m_item.blendWeight = 0.5f;
  drawFrame(m_item);
  EXPECT_EQ(pixel(40, 20), 0xFFFFFFu);  // half of the 40 units
  EXPECT_EQ(pixel(60, 20), 0x000000u);
}

TEST_F(SkinnedMeshTest, WithoutAnimationTheMeshDrawsInItsBindPlace) {
  m_item.animation = nullptr;
  drawFrame(m_item);
  EXPECT_EQ(pixel(20, 20), 0xFFFFFFu);
  EXPECT_EQ(pixel(20, 50), 0xFFFFFFu);
  // Without an animation both squares keep their bind places, 10..30 across.
  EXPECT_EQ(pixel(60, 20), 0x000000u);
}

TEST_F(SkinnedMeshTest, StencilMaskOfAMeshLimitsTheNextBatch) {
  m_graphics->beginFrame();
  // The skinned mesh writes only the stencil, at its posed place.
  m_graphics->drawMesh(&m_item, Engine::QuadFlag::StencilWrite);
  const Engine::QuadDesc cover = quad(0, 0, 128, 96, 0xFF00FF00u);
  m_graphics->drawQuad(&cover, nullptr, Engine::QuadFlag::StencilTest);
  m_graphics->endFrame();
  readBack();
  // The green cover shows only where the moved square 0 lies.
  EXPECT_EQ(pixel(60, 20), 0x00FF00u);
  EXPECT_EQ(pixel(20, 20), 0x000000u);
}

}  // namespace
}  // namespace MeshTest
