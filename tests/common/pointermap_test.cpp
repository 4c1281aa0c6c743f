// The pointer as the screens see it: one refresh per frame decides what
// changed, whatever happened in between.
#include "common/pointermap.h"

#include <gtest/gtest.h>

#include "math/vector2.h"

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

TEST_F(PointerMap, APressAndReleaseWithinOneFrameIsNotSeen) {
  EXPECT_FALSE(m_map.isToggled(0));
  m_held = true;
  m_held = false;
  m_map.refresh();
  EXPECT_FALSE(m_map.isToggled(0));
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
