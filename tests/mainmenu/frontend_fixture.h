#pragma once
// The whole game booted headless on the shipped data (Harness::cGameHarness)
// with the steps the front-end tests share: through the splash to the main
// menu, typing and confirming a player's name, waiting for a state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_harness.h"

class cMainMenu;
class cCreateProfile;

namespace FrontEndTest {

class FrontEnd : public ::testing::Test {
 protected:
  using Files = std::vector<std::pair<std::string, std::string>>;

  void TearDown() override { m_game.reset(); }

  // A new run; fresh_folders false keeps the last run's profiles. The files
  // are laid into the writable folder first.
  Harness::cGameHarness& start(Bool fresh_folders = true, const Files& files = {});
  // Ends the run as the exit confirmation does.
  void quit();
  // Taps through the splash until the menu runs.
  void toMenu();
  // Types the name into the open creation dialog and taps OK.
  void createPlayer(const std::string& name, Bool hard = false);

  cMainMenu& menu();
  // The creation dialog on top: the menu's or the player list's.
  cCreateProfile* creation();
  // The file holding the player's values (profiles/<ID>.xml), by name.
  std::string playerFile(const std::string& name);

  std::unique_ptr<Harness::cGameHarness> m_game;
};

}  // namespace FrontEndTest
