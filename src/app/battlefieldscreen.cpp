/*
 * Adapts cGame to the mode machine: every call passes straight to the game, and beforeExit stores
 * the hero slots.
 */
#include "app/battlefieldscreen.h"

#include "game/game.h"

namespace {

class cBattlefieldScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_game; }
  void draw() override { m_game.draw(); }
  Int update(Float dt) override { return m_game.update(dt); }
  void onAppPause() override { m_game.onAppPause(); }
  void beforeExit() override { m_game.storeHeroSlots(); }

 private:
  cGame m_game;
};

}  // namespace

std::unique_ptr<iModeScreen> makeBattlefieldScreen() { return std::make_unique<cBattlefieldScreen>(); }
