/*
 * Wraps the system fixture for HUD tests: the pointer map is emptied around each test, and
 * startHud brings up the engine with a 960 x 640 screen, a test pointer and a fresh game state in
 * g_game_state. drawnQuads turns the recorder's draws into quads.
 */
#include "hud_fixture.h"

#include <algorithm>

#include "common/appservices.h"
#include "common/pointermap.h"

namespace HudTest {

void HudFixture::SetUp() {
  SystemFixture::SetUp();
  pointerMap().clear();
}

void HudFixture::TearDown() {
  // The global is cleared before the state it points at is freed.
  g_game_state = nullptr;
  m_state.reset();
  m_pointer.reset();
  pointerMap().clear();
  SystemFixture::TearDown();
}

void HudFixture::startHud() {
  start();
  record().textureSource = m_graphics->getDevice();
  g_screen_width = 960;
  g_screen_height = 640;
  g_screen_size_changed = false;
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  m_state = std::make_unique<cGameState>();
  g_game_state = m_state.get();
}

std::vector<Quad> HudFixture::drawnQuads() {
  renderer()->flush();
  std::vector<Quad> quads;
  for (const SystemTest::DrawRecord& draw : m_recorder->draws) {
    for (UInt q = 0; q < draw.quads(); ++q) {
      const gfxVertex* v = &draw.vertices[q * 4];
      Quad quad;
      quad.left = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
      quad.right = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
      quad.top = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
      quad.bottom = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
      quad.colour = v[0].colour;
      quads.push_back(quad);
    }
  }
  // Forgotten so the next call returns only later draws.
  m_recorder->forget();
  return quads;
}

}  // namespace HudTest
