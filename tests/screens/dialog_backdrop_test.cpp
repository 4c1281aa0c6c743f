// Every modal dialog of the data set drawn on the offscreen driver over a
// white and over a black screen: under its panel the pixel is the panel's
// own, whatever lies behind (the panel is opaque), and everywhere else the
// screen is dimmed by the dialog's backdrop, which leaves out only what the
// panel covers. The shop the same way: its opaque backdrop, which leaves out
// what the shown tab's panel covers, hides all that lies behind, also while
// a tab fades in, and the shop looks as it did with its backdrop whole; a
// frame of it fills the screen's pixels at most one and a half times.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "game_harness.h"
#include "resource/resourcemanager.h"
#include "screen_picture.h"
#include "selection_finder.h"
#include "shop/shop.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

struct ModalLayout {
  const char* file;
  const char* child;  // the dialog's element inside the file ("a/b" nested); null: the root
};

constexpr ModalLayout kModalLayouts[] = {
    {"mainmenu/credits.xml", nullptr},
    {"mainmenu/achievements.xml", nullptr},
    {"mainmenu/awards.xml", nullptr},
    {"mainmenu/confirmation_exit.xml", nullptr},
    {"mainmenu/profile_create.xml", nullptr},
    {"mainmenu/profile_create.xml", "exists_message"},
    {"mainmenu/profiles.xml", nullptr},
    {"mainmenu/profiles.xml", "delete_confirmation"},
    {"options/options.xml", nullptr},
    {"options/confirmation.xml", nullptr},
    {"options/fullscreen.xml", nullptr},
    {"shop/freestars.xml", nullptr},
    {"game/all_missions_completed.xml", nullptr},
    {"game/confirmation_exit.xml", nullptr},
    {"game/confirmation_hero.xml", nullptr},
    {"game/confirmation_restart.xml", nullptr},
    {"game/confirmation_sell.xml", nullptr},
    {"game/game_over.xml", nullptr},
    {"game/in_game_menu.xml", nullptr},
    {"game/next_mission.xml", nullptr},
    {"game/rateme.xml", nullptr},
    {"game/statistic.xml", "dialog_get_money_lives"},
    {"game/towers_bar.xml", "hero/confirmation_dialog"},
};

// The dialog (or the shop, a dialog too) drawn alone over what `beneath`
// draws, read back at full size.
Harness::cPicture drawOver(cDialog& dialog, const std::function<void()>& beneath) {
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->beginFrame();
  beneath();
  dialog.draw();
  renderer->endFrame();
  return Harness::takePicture(1u << 20);
}

// Over a screen of one colour.
Harness::cPicture drawOver(cDialog& dialog, UInt background) {
  return drawOver(dialog, [background] {
    gfxQuad screen;
    const Float w = static_cast<Float>(g_screen_width), h = static_cast<Float>(g_screen_height);
    const Float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int k = 0; k < 4; ++k) {
      screen.vertices[k].x = corners[k][0];
      screen.vertices[k].y = corners[k][1];
      screen.vertices[k].colour = background;
    }
    gfxRenderer::instance()->addQuad(screen);
  });
}

UInt pixelAt(const Harness::cPicture& picture, Float x, Float y) {
  const Float scale = static_cast<Float>(picture.width) / static_cast<Float>(g_screen_width);
  const std::size_t i =
      (static_cast<std::size_t>(y * scale) * picture.width + static_cast<std::size_t>(x * scale)) * 3;
  return static_cast<UInt>(picture.rgb[i]) << 16 | static_cast<UInt>(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2];
}

UInt brightest(UInt rgb) { return std::max({rgb >> 16 & 0xFFu, rgb >> 8 & 0xFFu, rgb & 0xFFu}); }

TEST(DialogBackdrop, EveryModalPanelIsOpaqueOverADimmedScreen) {
  Harness::cGameHarness game;
  game.frames(3);
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  ASSERT_NE(resources, nullptr);
  for (const ModalLayout& layout : kModalLayouts) {
    SCOPED_TRACE(std::string(layout.file) + (layout.child ? std::string(" ") + layout.child : std::string()));
    Engine::cXML* document = resources->getXML(layout.file);
    ASSERT_NE(document, nullptr);
    Engine::iXML* element = document;
    if (layout.child) {
      std::istringstream path(layout.child);
      for (std::string tag; std::getline(path, tag, '/');) ASSERT_TRUE(element->getChild(tag, element)) << tag;
    }
    cDialog dialog(element);
    document->release();
    dialog.setVisible(true);
    const Harness::cPicture white = drawOver(dialog, 0xFFFFFFFFu);
    const Harness::cPicture black = drawOver(dialog, 0xFF000000u);
    ASSERT_FALSE(white.rgb.empty());
    // Inside the panel's left border, where no dialog puts a widget.
    const Vector2 origin = dialog.getOrigin();
    const Float x = origin.x + 24.0f, y = origin.y + static_cast<Float>(dialog.getBoundingBox().y) / 2.0f;
    EXPECT_EQ(pixelAt(white, x, y), pixelAt(black, x, y)) << "the screen shows through the panel";
    EXPECT_LT(brightest(pixelAt(white, 2.0f, 2.0f)), 0x80u) << "the screen behind is not dimmed";
    EXPECT_GT(brightest(pixelAt(white, 2.0f, 2.0f)), 0x30u) << "the screen behind is still seen";
    // The backdrop leaves a hole under the opaque panel: nowhere may the
    // screen show through more than the dimmed screen does (a white screen
    // dims to about 0x5F), so no band beside the panel is left undimmed.
    ASSERT_EQ(white.rgb.size(), black.rgb.size());
    std::size_t undimmed = 0;
    for (std::size_t i = 0; i < white.rgb.size(); ++i) undimmed += white.rgb[i] > black.rgb[i] + 0x68;
    EXPECT_EQ(undimmed, 0u) << "channels where the screen behind shows through undimmed";
  }
}

// A new player's shop, opened from the first world's mission grid.
cShop* openShop(Harness::cGameHarness& game) {
  Harness::addSelectionFinders();
  game.setFps(60.0f);
  game.frames(3);
  if (!game.toMainMenu()) return nullptr;
  game.createPlayer("Keeper");
  g_game_state->m_world = 0;
  ModeEntry entry;
  entry.m_sub_screen = kMissionSelector;
  getScreen(kModeSelection)->enter(entry);
  switchMode(kModeSelection, true);
  if (!game.waitFor([] { return getAppMode() == kModeSelection && getAppState() == kStateRunning; })) return nullptr;
  game.frames(30);
  game.tap("btnshop");
  if (!game.waitFor([] { return getAppMode() == kModeShop && getAppState() == kStateRunning; }, 300)) return nullptr;
  // The tab's panel has faded in.
  game.frames(30);
  return Harness::shopScreen();
}

std::size_t differentChannels(const Harness::cPicture& a, const Harness::cPicture& b) {
  EXPECT_FALSE(a.rgb.empty());
  EXPECT_EQ(a.rgb.size(), b.rgb.size());
  std::size_t different = 0;
  for (std::size_t i = 0; i < std::min(a.rgb.size(), b.rgb.size()); ++i) different += a.rgb[i] != b.rgb[i];
  return different;
}

// The channels in which the screen behind shows through.
std::size_t showingThrough(cShop& shop) {
  return differentChannels(drawOver(shop, 0xFFFFFFFFu), drawOver(shop, 0xFF000000u));
}

TEST(ShopBackdrop, NothingBehindTheShopShowsThroughItsBackdropOrItsPanel) {
  Harness::cGameHarness game;
  cShop* shop = openShop(game);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(showingThrough(*shop), 0u) << "the tab's panel standing";
  // The shop as it was drawn, its backdrop whole under the panel: the same.
  Engine::cXML* layout = Engine::iResourceManager::instance()->getXML("shop/shop.xml");
  ASSERT_NE(layout, nullptr);
  gfxSprite backdrop(layout, "background");
  layout->release();
  EXPECT_EQ(differentChannels(drawOver(*shop, [&backdrop] { backdrop.draw(); }), drawOver(*shop, 0xFF000000u)), 0u)
      << "the backdrop whole beneath";
  // Another tab fading in over the one fading out: the backdrop lies under
  // both panels.
  for (Int tab = 1; tab < 4; ++tab) {
    shop->selectPage(tab);
    game.frames(tab * 3);
    EXPECT_EQ(showingThrough(*shop), 0u) << "tab " << tab << " fading in";
  }
}

TEST(ShopBackdrop, AFrameOfTheShopFillsTheScreenAtMostOneAndAHalfTimes) {
  Harness::cGameHarness game;
  ASSERT_NE(openShop(game), nullptr);
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_SAMPLES_PASSED, query);
  game.frames(1);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint samples = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  glDeleteQueries(1, &query);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double screens = samples / (static_cast<double>(viewport[2]) * viewport[3]);
  EXPECT_GT(screens, 1.0) << "the shop covers its screen";
  EXPECT_LE(screens, 1.5) << "screens' worth of pixels filled by one frame of the shop";
}

}  // namespace
