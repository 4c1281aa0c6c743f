/*
 * A GUI test fixture: SetUp fixes a 960 x 640 virtual screen and empties the pointer map. start
 * brings up the services, a profile if one is named, the test pointer and the progress published
 * in g_game_state. TearDown clears that global before freeing what it points at.
 */
#include "common_fixture.h"

#include "common/appservices.h"
#include "common/pointermap.h"
#include "logic/profile.h"
#include "system/gfxrenderer.h"

namespace CommonGuiTest {

void CommonFixture::SetUp() {
  g_screen_width = 960;
  g_screen_height = 640;
  g_screen_size_changed = false;
  pointerMap().clear();
}

void CommonFixture::TearDown() {
  g_game_state = nullptr;
  m_progress.reset();
  m_documents.clear();
  m_pointer.reset();
  pointerMap().clear();
  gfxRenderer::destroyInstance();
}

void CommonFixture::start(const char* player) {
  m_services.start();
  if (player) new Engine::cProfile(player);
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  m_progress = std::make_unique<cGameState>();
  g_game_state = m_progress.get();
}

void CommonFixture::restart() {
  // The global is cleared before the progress is freed, so it never points at a released object.
  g_game_state = nullptr;
  m_progress.reset();
  m_services.restart();
  m_progress = std::make_unique<cGameState>();
  g_game_state = m_progress.get();
}

Engine::iXML* CommonFixture::xml(const std::string& text) {
  // The parsed document stays in m_documents until TearDown, so the returned element outlives the
  // test step that asked for it.
  m_documents.push_back(std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size())));
  return m_documents.back().get();
}

void CommonFixture::refreshPointer() { pointerMap().refresh(); }

}  // namespace CommonGuiTest
