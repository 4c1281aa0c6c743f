#pragma once
// The engine's own drawing of its controls: the draw set walked in depth
// order, and the control draw callback that hands a control's quads or mesh
// record to the graphics service.
#include "graphics/graphics.h"

namespace Engine {

class cControl;

using ControlDrawCallback = void (*)(cControl* control);

// Passes every shown control of the draw set, in depth order, to the
// callback; controls no longer shown are dropped from the set afterwards.
void drawControls(ControlDrawCallback callback);

// Draws one control with the graphics service (nothing when there is none).
void renderControl(cControl* control);
// The same on a given graphics service.
void renderControl(cControl* control, iGraphics& graphics);

}  // namespace Engine
