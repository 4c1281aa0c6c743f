// Stands in for the graphics service's failure report while that service is
// not part of the build.
#include "graphics/graphics.h"
#include "log/log.h"

namespace Engine {

void reportDirectXError(Int, const String& expression) { lastErrorText() = expression; }

}  // namespace Engine
