/*
 * Gives each widget test the test font's picture and file on disk and a new test pointer, releases
 * the pointer before the system fixture tears down, and builds button XML text.
 */
#include "widget_fixture.h"

#include "test_font.h"

namespace SystemTest {

void WidgetFixture::SetUp() {
  SystemFixture::SetUp();
  writePng("font.png", kTestFontPictureWidth, kTestFontPictureHeight);
  write("test.fnt", testFontFile());
  m_pointer = std::make_unique<cTestPointer>();
}

void WidgetFixture::TearDown() {
  // Releases the pointer in the reverse order of SetUp, while the system fixture is still up.
  m_pointer.reset();
  SystemFixture::TearDown();
}

std::string WidgetFixture::button(const std::string& tag, Float x, Float y, Float w, Float h,
                                  const std::string& inner) {
  // std::to_string writes the position with six decimals (0 becomes "0.000000"); the size is cast
  // to int, so 100 is written as "100".
  const std::string at = "position=\"" + std::to_string(x) + " " + std::to_string(y) + "\"";
  const std::string rect =
      "rect=\"0 0 " + std::to_string(static_cast<int>(w)) + " " + std::to_string(static_cast<int>(h)) + "\"";
  return "<" + tag + "><button><out " + rect + " " + at + "/><pressed " + rect + " " + at +
         " color=\"ff808080\"/><disabled " + rect + " " + at + " color=\"ff404040\"/></button>" + inner + "</" + tag +
         ">";
}

}  // namespace SystemTest
