#pragma once
// Whether a dialog from a layout can be answered at all: a dialog whose
// layout is missing or lacks its buttons would hold the player forever, so
// the screens close or skip such a dialog instead.
#include "core/types.h"

class cDialog;

// The dialog has its left (or right) button, visible with a sprite.
Bool hasDialogButton(const cDialog& dialog, Int id);
// The dialog has its left or its right button.
Bool canAnswerDialog(const cDialog& dialog);
