/*
 * Adds the harness's finders for the shop and selection screens. selectionScreen() and
 * shopScreen() take the manager out of the mode machine's screen, or null when that mode's screen
 * is of another class. The shop answers "buy" and "close". The selection screen answers "btnshop",
 * "btnback" and "kind:index" queries for world icons and mission buttons, each only while the
 * sub-screen showing them is up. Any other query gives nothing.
 */
#include "selection_finder.h"

#include <string>

#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "app/shopscreen.h"
#include "common/appmode.h"
#include "game_harness.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"
#include "common/gui/pricebutton.h"
#include "shop/page_tower.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace Harness {

cSelectionManager* selectionScreen() {
  // A screen replaced through the harness options fails the cast and gives null.
  auto* screen = dynamic_cast<cSelectionScreen*>(getScreen(kModeSelection));
  return screen ? &screen->selection() : nullptr;
}

cShop* shopScreen() {
  auto* screen = dynamic_cast<cShopScreen*>(getScreen(kModeShop));
  return screen ? &screen->shop() : nullptr;
}

namespace {

Rect iconRect(gfxSprite& sprite, const Vector2& at) {
  Rect out;
  sprite.getCorners(at, out);
  return out;
}

std::optional<Rect> findOnScreens(const std::string& query) {
  // In shop mode no selection query is answered.
  if (getAppMode() == kModeShop && shopScreen()) {
    // "buy" needs an open page.
    if (query == "buy" && shopScreen()->page()) return widgetRect(shopScreen()->page()->buyButton());
    if (query == "close") return widgetRect(shopScreen()->findWidget(cShop::kClose));
    return std::nullopt;
  }
  cSelectionManager* screen = selectionScreen();
  if (getAppMode() != kModeSelection || !screen) return std::nullopt;
  if (query == "btnshop") return widgetRect(screen->widgets()->findById(cSelectionManager::kShop));
  if (query == "btnback") return widgetRect(screen->widgets()->findById(cSelectionManager::kBack));
  const auto colon = query.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = query.substr(0, colon);
  // "world:2" gives 2; text that is not a number gives 0.
  const Int index = std::atoi(query.c_str() + colon + 1);
  if (kind == "world" && screen->getSubScreen() == cSelectionManager::kWorlds) {
    const auto& icons = screen->worldSelector()->icons();
    if (index < 0 || index >= static_cast<Int>(icons.size())) return std::nullopt;
    cWorldIcon& icon = *icons[static_cast<std::size_t>(index)];
    return iconRect(icon.picture(), icon.getPosition());
  }
  if (kind == "mission" && screen->getSubScreen() == cSelectionManager::kMissions) {
    cMissionSelector* grid = screen->missionSelector();
    // Mission buttons are found by id one above the index: "mission:0" looks up id 1.
    auto* button = dynamic_cast<cMissionButton*>(grid->icons() ? grid->icons()->findById(index + 1) : nullptr);
    if (!button || !grid->icon()) return std::nullopt;
    // The mission grid's shared icon sprite is placed at the button's position plus its origin.
    return iconRect(*grid->icon(), button->getPosition() + button->getOrigin());
  }
  return std::nullopt;
}

}  // namespace

void addSelectionFinders() {
  static bool added = false;
  // The static flag makes repeated calls register the finder once.
  if (!added) cGameHarness::addFinder(&findOnScreens);
  added = true;
}

}  // namespace Harness
