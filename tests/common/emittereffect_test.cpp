// A button's particle effect from the particle manager through the widget-
// effect factory: made while the manager exists and the frame rate allows,
// moved and drawn by the button.
#include "common/emittereffect.h"

#include <cmath>

#include "particle_fixture.h"
#include "system/gui/guibutton.h"

namespace ParticleTest {
namespace {

class cEmitterEffect : public ParticleFixture {
 protected:
  void SetUp() override {
    ParticleFixture::SetUp();
    setWidgetEffectFactory(&createEmitterEffect);
  }
  void TearDown() override {
    setWidgetEffectFactory(nullptr);
    ParticleFixture::TearDown();
  }
  static constexpr const char* kButton =
      R"(<b><button><out rect="0 0 40 20" position="100 50"/></button><particle name="glint" delta="5 -5"/></b>)";
};

TEST_F(cEmitterEffect, WithoutTheManagerAButtonHasNoEffect) {
  start();
  EXPECT_EQ(createEmitterEffect("glint"), nullptr);
  guiButton button(1, xml(kButton));
  EXPECT_EQ(button.getEffect(), nullptr);
  button.draw();
}

TEST_F(cEmitterEffect, AButtonDrawsItsEmitterAtItsAnchoredPositionPlusTheDelta) {
  startWith({{"glint", "loop=\"-1\"", "", plainEffect(1, 5.0f, 0.0f, 10.0f)}});
  renderer()->setFps(60.0f);
  guiButton button(1, xml(kButton));
  ASSERT_NE(button.getEffect(), nullptr);
  button.setOrigin(Vector2(10, 0));
  button.draw();  // the drawing moves the emitter; new particles start there
  updateFor(0.5f);
  m_recorder->forget();
  button.draw();
  manager()->flush();
  renderer()->flush();
  Bool found = false;
  for (const SystemTest::DrawRecord& d : m_recorder->draws)
    for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
      Float x = 0.0f, y = 0.0f;
      for (std::size_t k = i; k < i + 4; ++k) {
        x += d.vertices[k].x / 4;
        y += d.vertices[k].y / 4;
      }
      if (std::abs(x - 115.0f) < 1e-3f && std::abs(y - 45.0f) < 1e-3f) found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(cEmitterEffect, TooSlowAFrameRateOrAnUnknownNameGivesNoEffect) {
  startWith({{"glint", "", "", plainEffect(1, 0.2f, 0.1f)}});
  renderer()->setFps(10.0f);
  EXPECT_EQ(createEmitterEffect("glint"), nullptr);
  renderer()->setFps(60.0f);
  EXPECT_NE(createEmitterEffect("glint"), nullptr);
  EXPECT_EQ(createEmitterEffect("nothing"), nullptr);
}

}  // namespace
}  // namespace ParticleTest
