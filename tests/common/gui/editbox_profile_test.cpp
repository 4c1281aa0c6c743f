// A player's name typed into the edit box fits the profile store whole: the
// longest name the box takes is saved and read back unchanged.
#include "common_fixture.h"
#include "logic/profile.h"
#include "math/convert.h"
#include "system/gui/guieditbox.h"
#include "test_font.h"

namespace CommonGuiTest {
namespace {

class guiEditBox : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("font.fnt", SystemTest::testFontFile(32, 255));
  }
};

TEST_F(guiEditBox, TheLongestNameItTakesIsSavedAndReadBackWhole) {
  struct Case {
    const char* name;
    wchar_t typed;
    std::size_t kept;
  };
  // ASCII: one byte each, limited by the 254 units; 'e' with acute: two
  // bytes each, limited by the 255 bytes.
  const Case cases[] = {{"ascii", L'a', 254}, {"latin", static_cast<wchar_t>(0xE9), 127}};
  start();
  for (const Case& c : cases) {
    ::guiEditBox box(1, xml(R"(<d><name font="font.fnt" localized="0" size="100000 20"/></d>)"), "name");
    for (Int i = 0; i < 300; ++i) box.onCharacter(static_cast<UInt16>(c.typed));
    const WString typed = box.getText();
    EXPECT_EQ(typed, WString(c.kept, c.typed)) << c.name;
    delete Engine::cProfile::instance();
    new Engine::cProfile(typed);
    m_progress->saveProfile();
    restart();
    String current;
    Bool has_file = false;
    Engine::cProfile::getCurrentUser(current, &has_file);
    EXPECT_EQ(utf8ToWide(current), typed) << c.name;
  }
}

}  // namespace
}  // namespace CommonGuiTest
