#pragma once
#include "core/types.h"

namespace Engine {

// The current user's proxy: "host:port" split at the first colon (no colon:
// the whole text is the host, port 0), enabled when the switch's low 16 bits
// are 1. Without a readable server text both stay empty and it is disabled.
void readProxyValues(String& host, Int& port, Bool& enabled);

}  // namespace Engine
