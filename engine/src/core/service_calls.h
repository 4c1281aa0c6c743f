#pragma once
// The calls the engine object and the frame tick make into the other
// services, each skipped when its service does not exist.
#include "core/types.h"
#include "math/vector2.h"

namespace Engine::ServiceCalls {

void inputAcquire(Bool acquire);
void inputPushVirtualKey(UInt key);
void inputPushChar(UInt unit);
void inputUpdate();
void inputAddHandler(Int code, void (*handler)(void* instance));
void inputRemoveHandler(Int code, void (*handler)(void* instance));
void soundSetPaused(Bool paused);
void soundUpdate(Float delta);
// Settings "graphics"/"fullscreen"; false when missing.
Bool isFullscreen();
void setFullscreen(Bool fullscreen);
// Constants "graphics"/"only_windowed"; false when missing.
Bool onlyWindowed();
Bool haveSettingsAndGraphics();
void requestModeChange();
String windowTitle();
// The pointer in virtual screen units; false without a graphics device.
Bool cursorToVirtual(Vector2& out);
void graphicsPresent();
void saveScreenshot();
void graphicsBeginFrame();
void graphicsEndFrame();

}  // namespace Engine::ServiceCalls
