#pragma once
// Finding widgets on the screen for the harness's find(): where a widget
// lies, and the finders of the application's modal dialog ("btnleft",
// "btnright", "#<id>"). Screens add their own finders with the same
// rectangle helper.
#include <optional>

#include "math/rect.h"

class guiObject;

namespace Harness {

// The rectangle the pointer hits: a button's current sprite, an image's
// sprite, each at its position plus the origin; nothing for other widgets.
std::optional<Rect> widgetRect(guiObject* widget);
// Registers the modal dialog's finders once.
void addDialogFinders();

}  // namespace Harness
