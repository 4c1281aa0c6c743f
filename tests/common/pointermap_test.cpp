// The pointer as the screens see it: one refresh per frame decides what
// changed, whatever happened in between.
#include "common/pointermap.h"

#include <gtest/gtest.h>

#include "input/cinput.h"
#include "math/vector2.h"
#include "test_pointer.h"

namespace {

class PointerMap : public ::testing::Test {
 protected:
  Bool m_held = false;
  cPointerMap m_map{[this](Int index, Vector2* position) {
    if (index != 0 || !m_held) return false;
    if (position) *position = Vector2(12.0f, 34.0f);
    return true;
  }};
};

TEST_F(PointerMap, TheFirstToggleQuestionIsFalseEvenWhileHeld) {
  m_held = true;
  EXPECT_FALSE(m_map.isToggled(0));
  m_map.refresh();
  EXPECT_FALSE(m_map.isToggled(0));
}

TEST_F(PointerMap, AskingWhetherDownFirstDoesNotInventAPress) {
  m_held = true;
  Vector2 position;
  EXPECT_TRUE(m_map.isDown(0, &position));
  EXPECT_EQ(position, Vector2(12.0f, 34.0f));
  EXPECT_FALSE(m_map.isToggled(0));
}

TEST_F(PointerMap, APressAndItsReleaseAreEachSeenForOneFrame) {
  struct Frame {
    Bool held;
    Bool toggled;
  };
  EXPECT_FALSE(m_map.isToggled(0));
  const Frame frames[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Frame& f : frames) {
    m_held = f.held;
    m_map.refresh();
    EXPECT_EQ(m_map.isToggled(0), f.toggled) << f.held;
    EXPECT_EQ(m_map.isToggled(0), f.toggled) << "asked twice in one frame";
  }
}

// A touchpad's tap or a quick click: press and release reach the input in
// one frame. The input holds the touch for that frame, so the screens see a
// press in it and the release in the next.
TEST(PointerMapOnInput, ATapWithinOneFrameIsSeenAsAPressThenARelease) {
  SystemTest::cTestPointer pointer;
  Engine::cInput& input = pointer.input();
  cPointerMap map([&input](Int index, Vector2* position) { return input.getTouchPosition(index, position); });
  EXPECT_FALSE(map.isToggled(0));
  pointer.tap(5.0f, 6.0f);
  map.refresh();
  EXPECT_TRUE(map.isDown(0, nullptr));
  EXPECT_TRUE(map.isToggled(0)) << "the press";
  input.update();
  map.refresh();
  EXPECT_FALSE(map.isDown(0, nullptr));
  EXPECT_TRUE(map.isToggled(0)) << "the release";
  input.update();
  map.refresh();
  EXPECT_FALSE(map.isToggled(0));
}

TEST_F(PointerMap, AfterClearingAStillHeldPointerIsNoNewPress) {
  EXPECT_FALSE(m_map.isToggled(0));
  m_held = true;
  m_map.refresh();
  EXPECT_TRUE(m_map.isToggled(0));
  m_map.clear();
  EXPECT_FALSE(m_map.isToggled(0));
  m_map.refresh();
  EXPECT_FALSE(m_map.isToggled(0));
}

TEST_F(PointerMap, OnlyPointerZeroIsEverHeld) {
  m_held = true;
  EXPECT_FALSE(m_map.isDown(1, nullptr));
  m_map.refresh();
  EXPECT_FALSE(m_map.isToggled(1));
}

}  // namespace
