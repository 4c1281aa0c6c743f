/*
 * Implements FrontEnd's shared steps on the Harness::cGameHarness held in m_game. start builds a
 * new harness, so it must run before any step that uses m_game. The other steps drive the game by
 * frames, typed text and taps on finder names, then read the app's mode, the current screens or
 * files in the writable folder.
 */
#include "frontend_fixture.h"

#include "app/frontendscreens.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "logic/profile.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/profiles.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "platform/messages.h"
#include "test_support.h"
#include "xml/xml.h"

namespace FrontEndTest {

Harness::cGameHarness& FrontEnd::start(Bool fresh_folders, const Files& files) {
  // The previous run is destroyed before the new one is built, so two harnesses never exist at
  // once.
  m_game.reset();
  Harness::cGameHarness::Options options;
  options.fresh_folders = fresh_folders;
  options.files = files;
  m_game = std::make_unique<Harness::cGameHarness>(options);
  // Particle effects are made only at a steady frame rate.
  m_game->setFps(60.0f);
  return *m_game;
}

void FrontEnd::quit() {
  Platform::postQuitMessage(0);
  // One frame lets the game handle the posted quit message.
  m_game->frames(1);
  EXPECT_TRUE(m_game->ended());
}

void FrontEnd::toMenu() {
  m_game->frames(3);
  // After three frames the splash must be current before the harness skips to the menu.
  ASSERT_EQ(getAppMode(), kModeSplash);
  ASSERT_TRUE(m_game->toMainMenu());
}

void FrontEnd::createPlayer(const std::string& name, Bool hard) {
  ASSERT_NE(creation(), nullptr);
  m_game->type(name);
  // A frame between typing and tapping lets the dialog take the text before OK.
  m_game->frames(1);
  if (hard) m_game->tap("btnhard");
  m_game->tap("btnok");
  m_game->frames(1);
}

cMainMenu& FrontEnd::menu() {
  cMainMenu* menu = getMainMenuScreen();
  EXPECT_NE(menu, nullptr);
  return *menu;
}

cCreateProfile* FrontEnd::creation() {
  cMainMenu* menu = getMainMenuScreen();
  if (!menu) return nullptr;
  // The player list's creation dialog takes precedence over the menu's own.
  if (menu->getProfiles() && menu->getProfiles()->getCreateProfile()) return menu->getProfiles()->getCreateProfile();
  return menu->getCreateProfile();
}

std::string FrontEnd::playerFile(const std::string& name) {
  const std::string list = TestSupport::readFile(m_game->writablePath("profiles/profiles.xml"));
  Engine::cXML document(list.data(), static_cast<UInt>(list.size()));
  // The first child whose Name equals the given name wins; its ID becomes the file name through
  // formatProfileId. An empty string means no player has that name.
  for (UInt i = 0; i < document.getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    if (!document.getChildAt(i, child, nullptr)) continue;
    String stored;
    utf16ToUtf8String(child->getAttribute(L"Name"), stored);
    if (stored != name) continue;
    ULong id = 0;
    fromString(id, child->getAttribute(L"ID"));
    return m_game->writablePath("profiles/" + Engine::cProfile::formatProfileId(id) + ".xml");
  }
  return std::string();
}

}  // namespace FrontEndTest
