#pragma once
// The battlefield's HUD pieces on a recording device: the engine's graphics
// on a hidden window with the test's data files, the renderer drawing into
// a recorder, the pointer fed with synthetic events, the player's progress,
// and the virtual screen at 960 x 640.
#include <memory>
#include <vector>

#include "common/gamestate.h"
#include "system_fixture.h"
#include "test_pointer.h"

namespace HudTest {

struct Quad {
  Float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  UInt colour = 0;
};

class HudFixture : public SystemTest::SystemFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The engine on the files written so far, drawing into the recorder.
  void startHud();
  // The quads drawn since the last call, each as its vertices' bounds (the
  // half-pixel shift included) and its first vertex's colour.
  std::vector<Quad> drawnQuads();

  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
  std::unique_ptr<cGameState> m_state;
};

}  // namespace HudTest
