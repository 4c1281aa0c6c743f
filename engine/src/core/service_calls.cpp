#include "service_calls.h"

namespace Engine::ServiceCalls {

void inputAcquire(Bool) {}
void inputPushVirtualKey(UInt) {}
void inputPushChar(UInt) {}
void inputUpdate() {}
void inputAddLogicKeys() {}
void inputRemoveLogicKeys() {}
void soundSetPaused(Bool) {}
void soundUpdate(Float) {}
Bool isFullscreen() { return false; }
void setFullscreen(Bool) {}
Bool onlyWindowed() { return false; }
Bool haveSettingsAndGraphics() { return false; }
void requestModeChange() {}
String windowTitle() { return "Orvanta"; }
Bool cursorToVirtual(Vector2&) { return false; }
void graphicsPresent() {}
void graphicsBeginFrame() {}
void graphicsEndFrame() {}

}  // namespace Engine::ServiceCalls
