#pragma once
#include "core/types.h"

namespace Platform {

// A modal warning box with an OK button; printed to stderr when no display
// can show it.
void showWarningBox(const String& title, const String& text);

}  // namespace Platform
