#pragma once
// SDL key codes to Windows virtual-key numbers, for WM_KEYDOWN.
#include "core/types.h"

namespace Platform {

// 0 when the key has no virtual-key number.
UInt virtualKeyFromSdl(Int sdl_keycode);

}  // namespace Platform
