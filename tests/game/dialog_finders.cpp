/*
 * Registers a harness finder that turns a query such as "game_over.btnmainmenu" into the screen
 * rectangle of that button on the battlefield's next-mission or game-over dialog. The query is
 * split at its first dot, the button name is mapped to a widget id through kButtons, and findIn
 * looks the id up on the chosen dialog. There is no answer while no game exists or the dialog is
 * absent or hidden.
 */
#include "dialog_finders.h"

#include <map>
#include <string>

#include "common/gui/dialog.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/game.h"
#include "game_harness.h"
#include "widget_finder.h"

namespace BattleTest {

namespace {

// The name after the dot picks the widget id, and both dialogs are searched with these same ids.
const std::map<std::string, Int> kButtons = {{"btnleft", kDialogLeftButton},
                                             {"btnright", kDialogRightButton},
                                             {"btnmainmenu", cGameOver::kMainMenu},
                                             {"btnmissionselector", cGameOver::kMissionSelection}};

std::optional<Rect> findIn(const cDialog* dialog, const std::string& button) {
  const auto id = kButtons.find(button);
  if (!dialog || !dialog->isVisible() || id == kButtons.end()) return std::nullopt;
  return Harness::widgetRect(dialog->findWidget(id->second));
}

}  // namespace

// Each fixture's boot calls this again, and the static flag keeps the harness to a single
// registered finder.
void addDialogFinders() {
  static bool added = false;
  if (added) return;
  added = true;
  Harness::cGameHarness::addFinder([](const std::string& query) -> std::optional<Rect> {
    cGame* game = cGame::instance();
    if (!game) return std::nullopt;
    const std::size_t dot = query.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string dialog = query.substr(0, dot), button = query.substr(dot + 1);
    if (dialog == "next_mission") return findIn(game->getNextMission(), button);
    if (dialog == "game_over") return findIn(game->getGameOver(), button);
    return std::nullopt;
  });
}

}  // namespace BattleTest
