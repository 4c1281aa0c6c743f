/*
 * Finds a widget's hit rectangle on screen and registers, once, a harness finder for the current
 * modal dialog. widgetRect handles buttons (current sprite) and images (their sprite) through
 * spriteRect, at sprite position plus widget origin; hidden widgets, other types and zero-size
 * sprites give nothing. The finder answers only while the modal dialog is a cLayoutDialog, mapping
 * "btnleft", "btnright" or "#<id>" to a widget id.
 */
#include "widget_finder.h"

#include <cstdlib>
#include <string>

#include "app/layoutdialog.h"
#include "app/modemachine.h"
#include "game_harness.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"

namespace Harness {

namespace {

std::optional<Rect> spriteRect(gfxSprite* sprite, const Vector2& origin) {
  // A sprite with no width or height gives no rectangle, so such a widget cannot be tapped.
  if (!sprite || sprite->getWidth() == 0 || sprite->getHeight() == 0) return std::nullopt;
  Vector2 at = *sprite->getPosition() + origin;
  // A top-left anchor needs no adjustment; any other anchor passes the point through anchorPoint
  // before the corners are read.
  if (sprite->getAnchor() != kAnchorTopLeft) sprite->anchorPoint(at);
  Rect out;
  sprite->getCorners(at, out);
  return out;
}

// "btnleft", "btnright" or "#<id>"; 0 for any other query.
Int dialogWidgetId(const std::string& query) {
  if (query == "btnleft") return kDialogLeftButton;
  if (query == "btnright") return kDialogRightButton;
  if (query.size() < 2 || query[0] != '#') return 0;
  // "#12" gives 12; "#x" parses as 0, which the finder treats as no match, the same as "#0".
  return static_cast<Int>(std::strtol(query.c_str() + 1, nullptr, 10));
}

}  // namespace

std::optional<Rect> widgetRect(guiObject* widget) {
  if (!widget || !widget->isVisible()) return std::nullopt;
  if (auto* button = dynamic_cast<guiButton*>(widget))
    return spriteRect(button->getCurrentSprite(), button->getOrigin());
  if (auto* image = dynamic_cast<guiImage*>(widget)) return spriteRect(&image->sprite(), image->getOrigin());
  return std::nullopt;
}

void addDialogFinders() {
  // Guards against registering duplicate finders when called again.
  static bool added = false;
  if (added) return;
  added = true;
  cGameHarness::addFinder([](const std::string& query) -> std::optional<Rect> {
    auto* dialog = dynamic_cast<cLayoutDialog*>(getModalDialog());
    const Int id = dialogWidgetId(query);
    // With no layout dialog on top, or a query that is not a dialog query, the finder returns
    // nothing.
    if (!dialog || id == 0) return std::nullopt;
    return widgetRect(dialog->dialog().findWidget(id));
  });
}

}  // namespace Harness
