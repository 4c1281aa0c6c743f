// Fading sprites: the count limit, the timeout, both held to their range, one
// shared sprite drawn with each item's own alpha, and a missing file or name.
#include "common/dissolvingmanager.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

class cDissolvingManager : public SystemFixture {
 protected:
  void startWith(const std::string& text) {
    // An empty text writes no file, so the manager meets a missing file.
    if (!text.empty()) write("game/dissolvings.xml", text);
    writePng("gfx/marks.png", 16, 16);
    start();
    record();
    // The manager is built only after start().
    m_manager = std::make_unique<::cDissolvingManager>();
  }
  void TearDown() override {
    // The manager is destroyed before the base fixture tears down the system it draws with.
    m_manager.reset();
    SystemFixture::TearDown();
  }
  void updateFor(Float seconds) {
    // The loop runs in 0.05-second steps. The 1e-4 margin stops accumulated float error from
    // adding a step: 0.45 takes nine steps, not ten.
    for (Float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) m_manager->update(0.05f);
  }
  std::unique_ptr<::cDissolvingManager> m_manager;
};

// The wheel lasts 0.5 seconds. The crater gives no timeout and so gets the default of three
// seconds. At most two sprites fade at once.
const char* const kMarks =
    "<dissolvings max_count=\"2\">"
    "<wheel texture=\"gfx/marks.png\" rect=\"0 0 8 4\" timeout=\"0.5\"/>"
    "<crater texture=\"gfx/marks.png\" rect=\"0 0 16 16\"/>"
    "</dissolvings>";

TEST_F(cDissolvingManager, AtMostMaxCountSpritesFade) {
  startWith(kMarks);
  // The third add finds the limit reached, so the count stays at two.
  for (int i = 0; i < 3; ++i) m_manager->add(Vector2(10, 10), 0.0f, "wheel");
  EXPECT_EQ(m_manager->getCount(), 2u);
  EXPECT_EQ(m_manager->getMaxCount(), 2u);
}

TEST_F(cDissolvingManager, SpritesLastTheirTimeoutOrThreeSeconds) {
  startWith(kMarks);
  m_manager->add(Vector2(10, 10), 0.0f, "wheel");
  m_manager->add(Vector2(20, 10), 0.0f, "crater");
  // After 0.45 s both remain. At 0.55 s the wheel is gone. At 2.95 s the crater remains, and at
  // 3.05 s it is gone.
  updateFor(0.45f);
  EXPECT_EQ(m_manager->getCount(), 2u);
  updateFor(0.1f);
  EXPECT_EQ(m_manager->getCount(), 1u);
  updateFor(2.4f);
  EXPECT_EQ(m_manager->getCount(), 1u);
  updateFor(0.1f);
  EXPECT_EQ(m_manager->getCount(), 0u);
}

TEST_F(cDissolvingManager, ItemsOfOneNameDrawWithTheirOwnAlphas) {
  startWith(kMarks);
  m_manager->add(Vector2(10, 10), 0.0f, "crater");
  // Halfway through its three seconds, the first crater's alpha should be about half.
  updateFor(1.5f);
  m_manager->add(Vector2(30, 10), 0.5f, "crater");
  renderer()->beginFrame();
  // Records made before this frame are dropped, so only the manager's draw is counted.
  m_recorder->forget();
  m_manager->draw();
  renderer()->endFrame();
  // Both craters share one sprite, so they arrive in a single draw of two quads, eight vertices.
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const std::vector<gfxVertex>& v = m_recorder->draws[0].vertices;
  ASSERT_EQ(v.size(), 8u);
  // The alpha sits in the top byte of the colour. The older crater has about 128 and the new one
  // the full 255.
  EXPECT_NEAR(static_cast<double>(v[0].colour >> 24), 0.5 * 255, 2);
  EXPECT_EQ(v[4].colour >> 24, 255u);
}

TEST_F(cDissolvingManager, AMissingFileIsLoggedAndNothingIsAdded) {
  startWith("");
  EXPECT_TRUE(logged("(EE) file 'game/dissolvings.xml' not found"));
  m_manager->add(Vector2(10, 10), 0.0f, "wheel");
  EXPECT_EQ(m_manager->getCount(), 0u);
}

TEST_F(cDissolvingManager, ANameWithoutElementAddsNothingAndATimeoutOfZeroGoesAtOnce) {
  startWith("<dissolvings><flash texture=\"gfx/marks.png\" rect=\"0 0 4 4\" timeout=\"0\"/></dissolvings>");
  // A name with no element in the file adds nothing.
  m_manager->add(Vector2(10, 10), 0.0f, "unknown");
  EXPECT_EQ(m_manager->getCount(), 0u);
  m_manager->add(Vector2(10, 10), 0.0f, "flash");
  // A zero timeout is warned about but still accepted.
  EXPECT_TRUE(logged("(WW) game/dissolvings.xml: 'flash' has a timeout of 0 seconds"));
  // A zero step leaves the sprite, and any positive step ends it.
  m_manager->update(0.0f);
  EXPECT_EQ(m_manager->getCount(), 1u);
  m_manager->update(0.01f);
  EXPECT_EQ(m_manager->getCount(), 0u);
  m_manager->add(Vector2(10, 10), 0.0f, "flash");
  // Clear empties the manager without any update.
  m_manager->clear();
  EXPECT_EQ(m_manager->getCount(), 0u);
}

// A count or a timeout beyond its range would pile up the marks of a long
// battle: each keeps its default (10 sprites, 3 s), named with the file and
// the key.
struct RangeCase {
  // The same text is written as both max_count and the timeout.
  const char* text;
  // The maximum count expected after loading.
  UInt max_count;
  // Seconds a sprite is expected to last.
  Float lasts;
  // Whether both keys are expected to be logged.
  Bool logged;
};

// Naming each case by its text makes a failing parameter readable.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.text; }

class cDissolvingRanges : public cDissolvingManager, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(cDissolvingRanges, ACountOrATimeoutOutOfRangeIsLoggedAndKeepsItsDefault) {
  const RangeCase& c = GetParam();
  const std::string text = c.text;
  startWith("<dissolvings max_count=\"" + text + "\"><wreck texture=\"gfx/marks.png\" rect=\"0 0 8 8\" timeout=\"" +
            text + "\"/></dissolvings>");
  EXPECT_EQ(m_manager->getMaxCount(), c.max_count);
  m_manager->add(Vector2(10, 10), 0.0f, "wreck");
  // Each key must be logged with its own name and the rejected text, or not logged at all.
  for (const std::string key : {"max_count", "timeout"})
    EXPECT_EQ(logged("(WW) File 'game/dissolvings.xml': '" + key + "' = '" + text + "' is out of range"), c.logged)
        << key;
  // The sprite remains 0.1 s before its expected end and is gone 0.1 s after it.
  updateFor(c.lasts - 0.1f);
  EXPECT_EQ(m_manager->getCount(), 1u);
  updateFor(0.2f);
  EXPECT_EQ(m_manager->getCount(), 0u);
}

// The cases cover one past a signed 32-bit value, one past an unsigned 32-bit value, a negative,
// 501 and NaN, against 60, which is kept for both keys.
INSTANTIATE_TEST_SUITE_P(Ranges, cDissolvingRanges,
                         ::testing::Values(RangeCase{"2147483648", 10, 3.0f, true},
                                           RangeCase{"4294967296", 10, 3.0f, true}, RangeCase{"-1", 10, 3.0f, true},
                                           RangeCase{"501", 10, 3.0f, true}, RangeCase{"NaN", 10, 3.0f, true},
                                           RangeCase{"60", 60, 60.0f, false}));

}  // namespace
}  // namespace SystemTest
