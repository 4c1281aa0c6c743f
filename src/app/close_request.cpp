#include "core/engine.h"
#include "platform/messages.h"

// Until the exit confirmation dialog exists, a close request is confirmed
// at once.
void onCloseRequest() { Platform::postQuitMessage(0); }
