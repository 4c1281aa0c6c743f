// Burn levels: read and sorted, and the effect shown only when the object
// starts or stops burning.
#include "common/burn.h"
#include "particle_fixture.h"

namespace ParticleTest {
namespace {

class cBurn : public ParticleFixture {
 protected:
  void SetUp() override {
    ParticleFixture::SetUp();
    // Both effects loop forever, so a burn's emitter stays alive for as long as the burn is
    // active.
    startWith({{"smoke", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)},
               {"fire", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)}});
    // At 60 frames a second the frame rate allows emitters, unlike the 10 used below.
    renderer()->setFps(60.0f);
  }
};

// The levels are written in descending order, so the sorted order is visibly different from the
// document's.
const char* const kLevels = "<level threshold=\"0.6\" effect=\"smoke\"/><level threshold=\"0.3\" effect=\"fire\"/>";

TEST_F(cBurn, LevelsAreSortedByThreshold) {
  const ::cBurn burn(xml(std::string("<burn>") + kLevels + "</burn>"));
  ASSERT_EQ(burn.getLevels().size(), 2u);
  EXPECT_EQ(burn.getLevels()[0].threshold, 0.3f);
  EXPECT_EQ(burn.getLevels()[0].effect, "fire");
  EXPECT_EQ(burn.getLevels()[1].effect, "smoke");
  // A burn built without XML has no levels.
  EXPECT_TRUE(::cBurn(nullptr).getLevels().empty());
}

TEST_F(cBurn, TheEffectChangesOnlyWhenBurningStartsOrStops) {
  ::cBurn burn(xml(std::string("<burn>") + kLevels + "</burn>"));
  burn.setPosition(Vector2(40, 30));
  const struct {
    Float health;
    Bool active;
    Int level;
  } steps[] = {{1.0f, false, -1}, {0.4f, true, 1}, {0.2f, true, 1}, {0.7f, false, -1}, {0.2f, true, 0}};
  for (const auto& step : steps) {
    burn.setLevel(step.health);
    EXPECT_EQ(burn.isActive(), step.active) << step.health;
    EXPECT_EQ(burn.getLevel(), step.level) << step.health;
    EXPECT_EQ(burn.getEmitter() != nullptr, step.active) << step.health;
  }
  EXPECT_EQ(::cExplodingManager::getCreatedCount(), 1u);
}

TEST_F(cBurn, AThresholdOfZeroNeverBurns) {
  ::cBurn burn(xml("<burn><level threshold=\"0\" effect=\"fire\"/></burn>"));
  // Health 0 is not below a threshold of 0, so this level can never start.
  burn.setLevel(0.0f);
  EXPECT_FALSE(burn.isActive());
}

TEST_F(cBurn, TooFewFramesASecondBurnWithoutAnEffect) {
  renderer()->setFps(10.0f);
  ::cBurn burn(xml(std::string("<burn>") + kLevels + "</burn>"));
  burn.setLevel(0.1f);
  EXPECT_TRUE(burn.isActive());
  EXPECT_EQ(burn.getEmitter(), nullptr);
  // Drawing a burn that is active but has no emitter must still work.
  burn.draw();
}

}  // namespace
}  // namespace ParticleTest
