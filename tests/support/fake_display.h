#pragma once
// A display that answers what the test says (desktop mode, work area, no
// window frame, whether full screen is granted) while the object lives.
// Header only: just the tests that use it link the platform's display.
#include "platform/gfx/display.h"

namespace TestSupport {

class cFakeDisplay {
 public:
  cFakeDisplay(UInt width, UInt height, Int work_width, Int work_height, Bool fullscreen_granted = true) {
    Platform::Gfx::DisplayFacts facts;
    facts.mode.width = width;
    facts.mode.height = height;
    facts.mode.format = Platform::Gfx::Format::X8R8G8B8;
    facts.workWidth = work_width;
    facts.workHeight = work_height;
    facts.fullscreenGranted = fullscreen_granted;
    Platform::Gfx::overrideDisplayFacts(&facts);
  }
  ~cFakeDisplay() { Platform::Gfx::overrideDisplayFacts(nullptr); }
  cFakeDisplay(const cFakeDisplay&) = delete;
  cFakeDisplay& operator=(const cFakeDisplay&) = delete;
};

}  // namespace TestSupport
