// The help dialog: laid out from its file, with nothing of its own.
#include "game/controls/dialogs/help.h"

#include "common_fixture.h"

namespace CommonGuiTest {
namespace {

class Help : public CommonFixture {};

TEST_F(Help, IsAPlainDialogLaidOutFromItsFile) {
  m_services.writeData(cHelp::kFileName, R"(<g bounding_box="400 100">)"
                                         R"(<btnleft><button><out rect="0 0 40 40" position="0 0"/></button></btnleft>)"
                                         R"(</g>)");
  start();
  cHelp help;
  EXPECT_TRUE(help.isLoaded());
  EXPECT_FALSE(help.isVisible());
  EXPECT_EQ(help.getBoundingBox().x, 400);
  EXPECT_NE(help.getManager()->findById(1), nullptr) << "btnleft";
}

}  // namespace
}  // namespace CommonGuiTest
