#pragma once
// The selectors on the engine's services with data of the test's own: three
// worlds in "game/worlds.xml" (the first with 14 missions paying 5 stars
// each at best, the second with 2 paying 4, the third never shown), a
// selection layout with plain rectangles for every picture, the player's
// progress, the pointer fed with synthetic events and the virtual screen at
// 1024 x 768. A frame is the application's: the pointer map refreshed, then
// the update.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/gamestate.h"
#include "core/types.h"
#include "game_services.h"
#include "test_pointer.h"
#include "xml/xml.h"

namespace SelectorTest {

struct LayoutOptions {
  std::string icons_per_page = "1";
  std::string icons_delta = "600";
  std::string icon_zero_scale = "200";
  std::string icons_scheme = "4 3";
  std::string icons_padding = "170 160";
  Bool world_selector = true;
  Bool mission_selector = true;
  // Whether the layout is written into the data at all.
  Bool layout_file = true;
};

std::string selectionLayout(const LayoutOptions& options = LayoutOptions());

class SelectorFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the worlds and the layout, then starts the services and the
  // progress of a new player (saved with the profile when named).
  void start(const LayoutOptions& options = LayoutOptions(), const char* player = nullptr);
  // A new run on the same folders: the services and the progress anew.
  void restart();
  // The layout document's root, parsed from the data written.
  Engine::iXML* layout();

  // One frame each: the pointer changes, then `update` runs.
  using Update = std::function<Int(Float)>;
  Int press(const Update& update, Float x, Float y);
  Int move(const Update& update, Float x, Float y);
  Int release(const Update& update);
  Int idle(const Update& update);
  // Press and release in place; the results of both frames, summed.
  Int tap(const Update& update, Float x, Float y);

  static constexpr Float kFrame = 1.0f / 60.0f;

  Harness::cGameServices m_services;
  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
  std::unique_ptr<cGameState> m_progress;
  std::unique_ptr<Engine::cXML> m_layout;
};

}  // namespace SelectorTest
