// One effect drawn on the offscreen driver and read back: its particle lands
// where the emitter's transform puts it, in its atlas picture's colour, with
// its layer's blend over what the renderer drew first.
#include "particle_fixture.h"

namespace ParticleTest {
namespace {

class ParticleReadBack : public ParticleFixture {};

// A 4 x 4 atlas whose one picture, "dot", is all red.
std::string redAtlas() {
  BitmapsAtlas atlas;
  atlas.width = atlas.height = 4;
  for (int i = 0; i < 16; ++i) atlas.pixels.insert(atlas.pixels.end(), {255, 0, 0, 255});
  atlas.rects.push_back({0.0f, 0.0f, 1.0f, 1.0f});
  atlas.entries.push_back({hashName("dot"), 0, 1});
  const std::vector<std::uint8_t> bytes = writeBitmapsAtlas(atlas);
  return std::string(bytes.begin(), bytes.end());
}

EffectFileContent dotEffect(Bool additive, Float alpha) {
  EffectFileContent content = plainEffect(1, 10.0f, 0.0f);
  ShapeRecord shape;
  shape.name = "dot";
  shape.id = 1;
  shape.flags = kShapeFromAtlas;
  shape.atlasName = "particles/shapes.pba";
  content.shapes.push_back(shape);
  LayerRecord& layer = content.emitters[0].layers[0];
  layer.hasShape = true;
  layer.shapeId = 1;
  layer.additive = additive;
  layer.curves[kLayerAlpha] = Curve::constant(alpha);
  return content;
}

TEST_F(ParticleReadBack, AParticleIsDrawnWhereTheTransformPutsItWithItsLayersBlend) {
  write("particles/shapes.pba", redAtlas());
  startWith({{"added", "loop=\"-1\"", "", dotEffect(true, 1.0f)}, {"blended", "loop=\"-1\"", "", dotEffect(false, 0.5f)}},
            false);
  const Vector2 origin(0.0f, 0.0f);
  cEmitter* added = manager()->spawnEffect("added", &origin);
  cEmitter* blended = manager()->spawnEffect("blended", &origin);
  ASSERT_NE(added, nullptr);
  added->setTranslation(Vector2(20.0f, 20.0f));
  blended->setTranslation(Vector2(44.0f, 20.0f));
  manager()->updateAll(1.0f / 60);

  renderer()->beginFrame();
  gfxQuad background;
  const Float corners[4][2] = {{0, 0}, {64, 0}, {0, 48}, {64, 48}};
  for (int k = 0; k < 4; ++k) {
    background.vertices[k].x = corners[k][0];
    background.vertices[k].y = corners[k][1];
    background.vertices[k].colour = 0xFF0000FFu;
  }
  renderer()->addQuad(background);
  manager()->drawAll();
  renderer()->endFrame();

  EXPECT_EQ(pixel(20, 20), 0xFF00FFu) << "red added to blue";
  const UInt mixed = pixel(44, 20);
  EXPECT_NEAR(static_cast<double>(mixed >> 16), 128, 3) << std::hex << mixed;
  EXPECT_NEAR(static_cast<double>(mixed & 0xFF), 127, 3) << std::hex << mixed;
  EXPECT_EQ(pixel(20, 30), 0x0000FFu) << "outside the particle";
  EXPECT_EQ(pixel(5, 5), 0x0000FFu);
}

}  // namespace
}  // namespace ParticleTest
