// Dialogs: the layout, centring, the buttons' callbacks and results,
// hiding, unloaded dialogs, and a dialog drawn and read back.
#include "common/gui/dialog.h"

#include "common_fixture.h"
#include "log_capture.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "system/gui/guitiledimage.h"
#include "system_fixture.h"
#include "test_pointer.h"

namespace CommonGuiTest {
namespace {

// Three statics written as text, tiled panel, picture, then a left and a right button; the 500 x
// 301 box centres at (230, 169) on the fixture's screen.
const char* kLayout = R"(<d autocenter="1" bounding_box="500 301">
  <static>
    <c_text string="hello" position="10 10"/>
    <a_panel rect="0 0 48 48" tile_size="16 16" tiles_count="1 1"/>
    <b_picture rect="0 0 10 10"/>
  </static>
  <btnleft><button><out rect="0 0 100 40" position="50 200"/></button></btnleft>
  <btnright><button><out rect="0 0 100 40" position="300 200"/></button></btnright>
</d>)";

// Each callback counts its calls through the user pointer it is handed.
struct Calls {
  Int left = 0;
  Int right = 0;
};

void onLeft(void* user) { ++static_cast<Calls*>(user)->left; }
void onRight(void* user) { ++static_cast<Calls*>(user)->right; }

class cDialog : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    start();
  }
  // Presses and releases at a point of the dialog (its origin added).
  Int click(::cDialog& dialog, Float x, Float y) {
    const Vector2 at = dialog.getOrigin() + Vector2(x, y);
    m_pointer->press(at.x, at.y);
    Bool clicked = dialog.update(0.0f);
    m_pointer->release();
    // A click counts if either the press or the release update reports one, and only then is the
    // result read; 0 means no button answered.
    clicked = dialog.update(0.0f) || clicked;
    return clicked ? dialog.getResult() : 0;
  }
};

// The origin is half of screen minus box, truncated, plus the offset: (960 - 500) / 2 = 230, (640
// - 301) / 2 = 169.5 gives 169, and 961 wide gives 230.5, still 230. Without autocenter the origin
// stays (0, 0) and the offset is ignored. With no box it is the screen's centre, (480, 320).
TEST_F(cDialog, CentresItsBoxOnTheScreenInWholePixels) {
  struct Case {
    const char* attributes;
    Int width;
    Vector2 origin;
  };
  const Case cases[] = {
      {R"(autocenter="1" bounding_box="500 301")", 960, {230, 169}},
      {R"(autocenter="1" bounding_box="500 301" offset="10 -5")", 960, {240, 164}},
      {R"(autocenter="1" bounding_box="500 301")", 961, {230, 169}},
      {R"(autocenter="0" bounding_box="500 301" offset="10 -5")", 960, {0, 0}},
      {R"(autocenter="1")", 960, {480, 320}},
  };
  for (const Case& c : cases) {
    g_screen_width = c.width;
    ::cDialog dialog(xml(std::string("<d ") + c.attributes + "/>"));
    EXPECT_EQ(dialog.getOrigin(), c.origin) << c.attributes;
  }
}

TEST_F(cDialog, ReCentresWhenItIsDrawnInAFrameThatChangedTheScreenSize) {
  ::cDialog dialog(xml(kLayout));
  dialog.setVisible(true);
  g_screen_width = 1280;
  g_screen_height = 720;
  // A draw alone keeps the old origin, though the screen is now 1280 x 720.
  dialog.draw();
  EXPECT_EQ(dialog.getOrigin(), Vector2(230, 169));
  // Only with the change flag set does draw re-centre: (1280 - 500) / 2 = 390 and (720 - 301) / 2
  // = 209.5, truncated to 209. The left button, id 1, moves with it.
  g_screen_size_changed = true;
  dialog.draw();
  g_screen_size_changed = false;
  EXPECT_EQ(dialog.getOrigin(), Vector2(390, 209));
  EXPECT_EQ(dialog.findWidget(1)->getOrigin(), Vector2(390, 209));
}

TEST_F(cDialog, BuildsTheStaticsInChildOrderThenTheButtons) {
  ::cDialog dialog(xml(kLayout));
  guiManager* widgets = dialog.getManager();
  // Three statics and two buttons. The statics are expected as tiled image, image, text with ids 3
  // to 5, then the left button with id 1 and the right with id 2. The dialog starts hidden, and
  // its statics take its origin.
  ASSERT_EQ(widgets->size(), 5u);
  EXPECT_NE(dynamic_cast<guiTiledImage*>(widgets->at(0)), nullptr);
  EXPECT_NE(dynamic_cast<guiImage*>(widgets->at(1)), nullptr);
  EXPECT_NE(dynamic_cast<guiText*>(widgets->at(2)), nullptr);
  for (UInt i = 0; i < 3; ++i) EXPECT_EQ(widgets->at(i)->getId(), static_cast<Int>(3 + i));
  EXPECT_EQ(widgets->at(3)->getId(), 1);
  EXPECT_EQ(widgets->at(4)->getId(), 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(widgets->at(2)->getOrigin(), Vector2(230, 169));
}

TEST_F(cDialog, EachButtonCallsOnlyItsOwnCallback) {
  ::cDialog dialog(xml(kLayout));
  dialog.setVisible(true);
  // (350, 220) lies in the right button's 300..400 by 200..240, which answers 2 even with no
  // callbacks set.
  EXPECT_EQ(click(dialog, 350, 220), 2);  // no callbacks yet
  Calls calls;
  dialog.setLeftCallback(&onLeft, &calls);
  dialog.setRightCallback(&onRight, &calls);
  EXPECT_EQ(click(dialog, 350, 220), 2);
  EXPECT_EQ(calls.left, 0);
  EXPECT_EQ(calls.right, 1);
  // (100, 220) lies in the left button at 50..150 and answers 1. (20, 20) is only on statics,
  // which take no click, so the result stays 0.
  EXPECT_EQ(click(dialog, 100, 220), 1);
  EXPECT_EQ(calls.left, 1);
  EXPECT_EQ(click(dialog, 20, 20), 0);
  EXPECT_EQ(dialog.getResult(), 0);
}

TEST_F(cDialog, HiddenItTakesNothingAndForgetsAPress) {
  ::cDialog dialog(xml(kLayout));
  EXPECT_EQ(click(dialog, 350, 220), 0);
  dialog.setVisible(true);
  const Vector2 at = dialog.getOrigin() + Vector2(350, 220);
  m_pointer->press(at.x, at.y);
  dialog.update(0.0f);
  // Hiding drops the press taken while visible, so the release after showing the dialog again is
  // no click.
  dialog.setVisible(false);
  dialog.setVisible(true);
  m_pointer->release();
  EXPECT_FALSE(dialog.update(0.0f));
  EXPECT_EQ(dialog.getResult(), 0);
}

TEST_F(cDialog, WithoutALayoutNeitherDrawsNorUpdates) {
  ::cDialog none;
  // An unloaded dialog must draw harmlessly and report no update, even with an added widget that
  // can still be found.
  none.setVisible(true);
  EXPECT_FALSE(none.isLoaded());
  EXPECT_FALSE(none.update(0.0f));
  none.draw();
  none.addWidget(new guiImage(100, xml(R"(<i rect="0 0 1 1"/>)")));
  EXPECT_NE(none.findWidget(100), nullptr);
  EXPECT_FALSE(none.update(0.0f));
  // A file that cannot be read gives a loaded dialog without widgets.
  ::cDialog empty("no/such/dialog.xml");
  EXPECT_EQ(empty.getManager()->size(), 0u);
}

TEST_F(cDialog, AddedWidgetsTakeTheDialogsOriginAndALoadReplacesThem) {
  ::cDialog dialog(xml(kLayout));
  auto* extra = new guiImage(100, xml(R"(<i rect="0 0 1 1"/>)"));
  dialog.addWidget(extra);
  // The added image takes the dialog's origin, not its own.
  EXPECT_EQ(extra->getOrigin(), Vector2(230, 169));
  // A new layout drops the added widget and takes the new box.
  dialog.loadLayout(xml(R"(<d bounding_box="10 10"/>)"));
  EXPECT_EQ(dialog.findWidget(100), nullptr);
  EXPECT_EQ(dialog.getBoundingBox().x, 10);
}

TEST_F(cDialog, ACallbackMayDeleteItsDialog) {
  auto* dialog = new ::cDialog(xml(kLayout));
  dialog->setVisible(true);
  // The left callback deletes the dialog it is called from; the test keeps no other owner.
  dialog->setLeftCallback([](void* user) { delete static_cast<::cDialog*>(user); }, dialog);
  const Vector2 at = dialog->getOrigin() + Vector2(100, 220);
  m_pointer->press(at.x, at.y);
  // The press alone answers nothing. The release update must still report the click after the
  // callback has freed the dialog, and the pointer is not used afterwards.
  EXPECT_FALSE(dialog->update(0.0f));
  m_pointer->release();
  EXPECT_TRUE(dialog->update(0.0f));
}

// The statics' ids stop below the derived dialogs' own: a layout holding
// more is refused as damaged with one line naming it, and the dialog opens
// as nothing, without what a derived dialog adds from the same layout: no
// button of it is drawn where its panel is missing, none takes a click.
class cDialogStatics : public CommonFixture {};

TEST_F(cDialogStatics, ALayoutWithMoreStaticsThanTheirIdsIsRefusedWithOneLine) {
  struct Case {
    const char* file;
    Int statics;
    std::size_t widgets;
    std::vector<Int> answered;
    const char* logged;
  };
  // The expected line puts this bound at 97: the first file holds exactly that many statics, the
  // second one more.
  const Int most = kDialogMaxStatics;
  const Case cases[] = {
      {"dialogs/most.xml", most, static_cast<std::size_t>(most) + 2, {kDialogLeftButton, kDialogFirstDerived}, nullptr},
      {"dialogs/past.xml", most + 1, 0, {},
       "(EE) Layout 'dialogs/past.xml' is refused as damaged: it has 98 statics, above the bound of 97."},
  };
  // Both files are written before start, so the services find them.
  for (const Case& c : cases) {
    std::string statics;
    for (Int i = 0; i < c.statics; ++i) statics += R"(<p rect="0 0 10 10"/>)";
    // Besides the statics, each file has a left button at 0..10 and, under btnown, a button at
    // 20..30 that the base dialog leaves out.
    m_services.writeData(c.file, "<d><static>" + statics + R"(</static>
        <btnleft><button><out rect="0 0 10 10"/></button></btnleft>
        <btnown><button><out rect="0 0 10 10" position="20 0"/></button></btnown></d>)");
  }
  start();
  for (const Case& c : cases) {
    Harness::cLogCapture log;
    ::cDialog dialog(c.file);
    // A derived dialog's own button, read from the same layout.
    Engine::cXML* layout = Engine::iResourceManager::instance()->getXML(c.file);
    ASSERT_NE(layout, nullptr);
    dialog.addWidget(new guiButton(kDialogFirstDerived, layout, "btnown"));
    layout->release();
    dialog.setVisible(true);
    // At the bound: every static, the left button and the derived one. Past it: nothing, and the
    // derived button is not kept either.
    EXPECT_EQ(dialog.getManager()->size(), c.widgets) << c.file;
    EXPECT_EQ(dialog.findWidget(kDialogFirstDerived) != nullptr, !c.answered.empty()) << c.file;
    std::vector<Int> answered;
    // x = 5 hits the left button and x = 25 the derived one; statics under the press answer
    // nothing.
    for (const Float x : {5.0f, 25.0f}) {
      m_pointer->press(x, 5.0f);
      Bool clicked = dialog.update(0.0f);
      m_pointer->release();
      clicked = dialog.update(0.0f) || clicked;
      if (clicked) answered.push_back(dialog.getResult());
    }
    EXPECT_EQ(answered, c.answered) << c.file;
    EXPECT_EQ(log.faults(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{}) << c.file;
  }
}

class cDialogPixels : public SystemTest::SystemFixture {};

TEST_F(cDialogPixels, DrawsItsPanelAndButtonsAtTheCentredBox) {
  writePng("panel.png", 48, 48, 0xFF0000FFu);
  writePng("button.png", 8, 8, 0xFF00FF00u);
  start();
  g_screen_width = 64;
  g_screen_height = 48;
  ::cDialog dialog(xml(R"(<d autocenter="1" bounding_box="40 30"><static>
      <panel texture="panel.png" rect="0 0 48 48" tile_size="16 16" extents="48 48" position="0 0"/></static>
      <btnleft><button><out texture="button.png" rect="0 0 10 6" position="4 20"/></button></btnleft></d>)"));
  // A 64 x 48 screen and a 40 x 30 box give ((64 - 40) / 2, (48 - 30) / 2) = (12, 9).
  EXPECT_EQ(dialog.getOrigin(), Vector2(12, 9));
  dialog.setVisible(true);
  ASSERT_TRUE(renderer()->beginFrame());
  dialog.draw();
  renderer()->endFrame();
  // The 48-square panel from (12, 9) covers (14, 11) and (40, 40). The button at the origin plus
  // (4, 20) spans 16..26 by 29..35, so (18, 31) takes its colour. (5, 5) lies outside the box.
  EXPECT_EQ(pixel(14, 11), 0x0000FFu);  // the panel's corner
  EXPECT_EQ(pixel(40, 40), 0x0000FFu);
  EXPECT_EQ(pixel(18, 31), 0x00FF00u);  // the button over it
  EXPECT_EQ(pixel(5, 5), 0x000000u);    // outside the box
}

}  // namespace
}  // namespace CommonGuiTest
