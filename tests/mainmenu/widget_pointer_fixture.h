#pragma once
// The system fixture with the engine's pointer fed by the test, and button
// elements of plain rectangles, for the front end's own widgets and dialogs.
#include <memory>
#include <string>

#include "system_fixture.h"
#include "test_pointer.h"

namespace FrontEndTest {

class WidgetPointerFixture : public SystemTest::SystemFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A button element: an untextured w x h rectangle at (x, y) for each
  // state, with what `inner` adds inside the element.
  static std::string button(const std::string& tag, Float x, Float y, Float w = 40, Float h = 20,
                            const std::string& inner = "");
  // A press and a release at (x, y), each followed by `step`, as two frames.
  template <class Step>
  void click(Float x, Float y, Step step) {
    m_pointer->press(x, y);
    step();
    m_pointer->release();
    step();
  }

  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
};

}  // namespace FrontEndTest
