#pragma once
// SDL scancodes to the keyboard scan codes the engine's input codes use:
// the PC set-1 make code of the key, plus 0x80 for the E0-prefixed keys.
#include "core/types.h"

namespace Platform {

// 0 for a key that has no scan code (the engine ignores it).
UInt scanCodeFromSdl(Int sdl_scancode);

// Scan codes the engine itself listens to.
enum : Int {
  kScanLeftAlt = 0x38,
  kScanRightAlt = 0xB8,     // E0 38
  kScanPrintScreen = 0xB7,  // E0 37
};

}  // namespace Platform
