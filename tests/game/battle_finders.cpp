/*
 * Registers, once per process, a harness finder that maps a query to a battle widget's screen
 * rect. "hud#<id>" looks up the HUD widget numbered after the prefix, and the two confirmation
 * queries need an open question. With no game, no question or an unknown query, the finder returns
 * nothing.
 */
#include "battle_finders.h"

#include <cstdlib>
#include <string>

#include "common/gui/dialog.h"
#include "game/game.h"
#include "game_harness.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace BattleTest {

void addBattleFinders() {
  // The static flag keeps later calls, such as one per test SetUp, from adding the finder a second
  // time.
  static bool added = false;
  if (added) return;
  added = true;
  Harness::cGameHarness::addFinder([](const std::string& query) -> std::optional<Rect> {
    cGame* game = cGame::instance();
    if (!game) return std::nullopt;
    const std::string hud = "hud#";
    if (query.compare(0, hud.size(), hud) == 0 && game->getHud())
      return Harness::widgetRect(game->getHud()->findById(std::atoi(query.c_str() + hud.size())));
    cDialog* question = game->getConfirmation();
    if (!question) return std::nullopt;
    if (query == "confirmation.btnleft") return Harness::widgetRect(question->findWidget(kDialogLeftButton));
    if (query == "confirmation.btnright") return Harness::widgetRect(question->findWidget(kDialogRightButton));
    return std::nullopt;
  });
}

}  // namespace BattleTest
