#pragma once
// The system fixture with the pointer and a test font: "test.fnt" on
// "font.png" (white), and helpers that build widgets from XML text.
#include <memory>
#include <string>

#include "system_fixture.h"
#include "test_pointer.h"

namespace SystemTest {

class WidgetFixture : public SystemFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The font attributes of the test font (spaces as wide as glyphs). No
  // string table exists unless a test makes one.
  static std::string font() { return R"(font="test.fnt" texture="font.png" spacewidth="8")"; }
  // A button element with untextured state sprites of that size at (x, y).
  static std::string button(const std::string& tag, Float x, Float y, Float w = 100, Float h = 50,
                            const std::string& inner = "");

  std::unique_ptr<cTestPointer> m_pointer;
};

}  // namespace SystemTest
