/*
 * Wraps the system fixture around a pointer the test drives, clearing the pointer map both before
 * and after each test so no mapping carries over, and builds button markup whose three states
 * share one rectangle and position.
 */
#include "widget_pointer_fixture.h"

#include "common/appservices.h"
#include "common/pointermap.h"

namespace FrontEndTest {

void WidgetPointerFixture::SetUp() {
  SystemFixture::SetUp();
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  pointerMap().clear();
}

void WidgetPointerFixture::TearDown() {
  m_pointer.reset();
  pointerMap().clear();
  SystemFixture::TearDown();
}

std::string WidgetPointerFixture::button(const std::string& tag, Float x, Float y, Float w, Float h,
                                         const std::string& inner) {
  const std::string at = "position=\"" + std::to_string(x) + " " + std::to_string(y) + "\"";
  // Width and height are truncated to whole pixels by the int cast, so w = 40.7 gives a rect width
  // of 40.
  const std::string rect =
      "rect=\"0 0 " + std::to_string(static_cast<int>(w)) + " " + std::to_string(static_cast<int>(h)) + "\"";
  return "<" + tag + "><button><out " + rect + " " + at + "/><pressed " + rect + " " + at +
         " color=\"ff808080\"/><disabled " + rect + " " + at + " color=\"ff404040\"/></button>" + inner + "</" + tag +
         ">";
}

}  // namespace FrontEndTest
