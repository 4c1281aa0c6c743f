#pragma once
// The engine services of a game class on private folders (no window: fonts
// and sprites have no pictures, so texts measure only their spaces), the
// pointer fed with synthetic events, the player's progress, and the virtual
// screen at 960 x 640.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/gamestate.h"
#include "core/types.h"
#include "game_services.h"
#include "test_pointer.h"
#include "xml/xml.h"

namespace CommonGuiTest {

class CommonFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the services on the files written so far and makes the progress,
  // of that player when one is named (then saved with the profile).
  void start(const char* player = nullptr);
  // A new run on the same folders: the progress and the services anew.
  void restart();
  // An element parsed from XML text.
  Engine::iXML* xml(const std::string& text);
  // One frame of the application's pointer services.
  void refreshPointer();

  Harness::cGameServices m_services;
  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
  std::unique_ptr<cGameState> m_progress;
  std::vector<std::unique_ptr<Engine::cXML>> m_documents;
};

}  // namespace CommonGuiTest
