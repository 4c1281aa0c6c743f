/*
 * Maps layout names such as "btnplay" or "row:<name>" to the screen rectangle of a front-end
 * widget, so the harness can tap by name. One finder, registered with cGameHarness, looks at the
 * app mode. On the options screen or the main menu it checks the screen's dialogs in a fixed
 * order, and the first one that exists, or in some cases is visible, takes the query whole, so
 * buttons of the screen underneath are not found. Each level turns the name into an id through a
 * static table, then scans a widget manager for a button with that id. An unknown name, a hidden
 * dialog or any other mode yields no rectangle.
 */
#include "frontend_finder.h"

#include <map>
#include <string>

#include "app/frontendscreens.h"
#include "app/modemachine.h"
#include "common/gui/dialog.h"
#include "game_harness.h"
#include "mainmenu/awards.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/options.h"
#include "mainmenu/profiles.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace Harness {

namespace {

using Names = std::map<std::string, Int>;

// The button of that id: a dialog's static widgets may share the ids of
// the buttons a derived dialog adds.
std::optional<Rect> inManager(guiManager* widgets, const Names& names, const std::string& query) {
  // An unknown name or a missing manager gives nothing. The cast skips widgets that are not
  // buttons, so a static widget sharing a button's id is never returned, and the first matching
  // button wins.
  const auto it = names.find(query);
  if (!widgets || it == names.end()) return std::nullopt;
  for (UInt i = 0; i < widgets->size(); ++i) {
    auto* button = dynamic_cast<guiButton*>(widgets->at(i));
    if (button && button->getId() == it->second) return widgetRect(button);
  }
  return std::nullopt;
}

std::optional<Rect> inDialog(cDialog* dialog, const Names& names, const std::string& query) {
  // A hidden dialog gives nothing even when a caller chose it; there is no fallback to the screen
  // behind it.
  if (!dialog || !dialog->isVisible()) return std::nullopt;
  return inManager(dialog->getManager(), names, query);
}

const Names kDialogButtons = {{"btnleft", kDialogLeftButton}, {"btnright", kDialogRightButton}};

std::optional<Rect> inCreateProfile(cCreateProfile* create, const std::string& query) {
  if (!create) return std::nullopt;
  // The "already exists" message sits over the creation form, so while it is visible only its left
  // and right buttons resolve.
  if (cDialog* message = create->getExistsMessage(); message && message->isVisible())
    return inDialog(message, kDialogButtons, query);
  static const Names names = {{"btnok", cCreateProfile::kOk},
                              {"btnclose", cCreateProfile::kClose},
                              {"btneasy", cCreateProfile::kEasy},
                              {"btnhard", cCreateProfile::kHard}};
  return inDialog(create, names, query);
}

std::optional<Rect> inProfiles(cProfiles* profiles, const std::string& query) {
  // A dialog that opened as nothing (its layout refused) covers nothing.
  if (cCreateProfile* create = profiles->getCreateProfile(); create && create->isVisible())
    return inCreateProfile(create, query);
  // Any existing delete confirmation takes the query, visible or not; while hidden, inDialog
  // yields nothing rather than the list's buttons.
  if (cDialog* confirmation = profiles->getDeleteConfirmation()) return inDialog(confirmation, kDialogButtons, query);
  const std::string row = "row:";
  // For "row:Ann", "Ann" is compared with each profile name, and a match at index 2 gives list
  // item 2's rect. A row query with no match returns nothing instead of trying the button names.
  if (query.compare(0, row.size(), row) == 0 && profiles->getList()) {
    const std::vector<String>& names = profiles->getNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == query.substr(row.size())) return widgetRect(profiles->getList()->getItem(static_cast<UInt>(i)));
    return std::nullopt;
  }
  static const Names names = {{"btnleft", kDialogLeftButton},
                              {"btnright", kDialogRightButton},
                              {"btnnew", cProfiles::kNew},
                              {"btndelete", cProfiles::kDelete},
                              {"btnok", cProfiles::kOk}};
  return inDialog(profiles, names, query);
}

std::optional<Rect> inMainMenu(cMainMenu* menu, const std::string& query) {
  // Dialogs are checked topmost first. An existing profiles dialog takes every query, so the
  // achievements and create-profile checks below apply only when it is absent.
  if (cCredits* credits = menu->getCredits(); credits && credits->isVisible())
    return inDialog(credits, kDialogButtons, query);
  if (cAwards* awards = menu->getAwards(); awards && awards->isVisible())
    return inDialog(awards, kDialogButtons, query);
  if (cProfiles* profiles = menu->getProfiles()) return inProfiles(profiles, query);
  if (cDialog* achievements = menu->getAchievements()) return inDialog(achievements, kDialogButtons, query);
  if (cCreateProfile* create = menu->getCreateProfile(); create && create->isVisible())
    return inCreateProfile(create, query);
  static const Names names = {{"btncredits", cMainMenu::kCredits},   {"btnoptions", cMainMenu::kOptions},
                              {"btnplay", cMainMenu::kPlay},         {"btnawards", cMainMenu::kAwards},
                              {"btnprofiles", cMainMenu::kProfiles}, {"btnachievements", cMainMenu::kAchievements},
                              {"btnexit", cMainMenu::kExit},         {"btnsubscribe", cMainMenu::kSubscribe}};
  // Unlike the dialogs, the menu's own widgets get no visibility check.
  return inManager(menu->getWidgets(), names, query);
}

std::optional<Rect> inOptions(cOptions* options, const std::string& query) {
  if (cDialog* confirmation = options->getResetConfirmation(); confirmation && confirmation->isVisible())
    return inDialog(confirmation, kDialogButtons, query);
  // An existing full-screen message takes the query even when hidden, which hides the options' own
  // controls.
  if (cDialog* message = options->getFullScreenMessage()) return inDialog(message, kDialogButtons, query);
  static const Names names = {{"btnleft", kDialogLeftButton},
                              {"slidermusic", cOptions::kMusic},
                              {"slidersound", cOptions::kSound},
                              {"btnreset", cOptions::kReset},
                              {"btnfullscreen", cOptions::kFullScreen}};
  return inDialog(options, names, query);
}

}  // namespace

void addFrontEndFinders() {
  // Each harness constructor calls this; the flag keeps the shared finder list from gaining one
  // copy per harness.
  static bool added = false;
  if (added) return;
  added = true;
  cGameHarness::addFinder([](const std::string& query) -> std::optional<Rect> {
    if (getAppMode() == kModeOptions) {
      cOptions* options = getOptionsScreen();
      return options ? inOptions(options, query) : std::nullopt;
    }
    // Other modes answer nothing, so find moves on to the next registered finder.
    if (getAppMode() != kModeMainMenu) return std::nullopt;
    cMainMenu* menu = getMainMenuScreen();
    return menu ? inMainMenu(menu, query) : std::nullopt;
  });
}

}  // namespace Harness
