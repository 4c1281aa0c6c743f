#pragma once
// The screen fade: one overlay sprite (the "sprite" element of
// "common/fadeeffect.xml", read on first use, black) whose opacity eases in
// or out over a given time. The application shows and hides it around mode
// switches, updates it every frame and draws it above everything.
#include "core/types.h"

// Appear over duration seconds up to alpha; a fade under way continues from
// where it is. A duration of 0 or less shows it at once.
void fadeEffectShow(Float duration, Float alpha);
// Disappear over duration seconds; 0 or less hides it at once.
void fadeEffectHide(Float duration);
void fadeEffectUpdate(Float dt);
void fadeEffectDraw();
Bool fadeEffectIsVisible();
Bool fadeEffectIsDone();
// Frees the overlay and forgets the fade (before the engine's resources go).
void fadeEffectShutdown();
