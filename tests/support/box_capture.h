#pragma once
// The message boxes shown while it lives, kept instead of shown: a test sees
// how many boxes the player would have had to close, and none waits.
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"

namespace TestSupport {

class cBoxCapture {
 public:
  struct Box {
    std::string title;
    std::string text;
    // The window the box belongs to; null for none.
    SDL_Window* parent;
  };

  cBoxCapture() {
    Platform::setWarningBoxSink([this](const String& title, const String& text, SDL_Window* parent) {
      m_boxes.push_back({title, text, parent});
    });
  }
  ~cBoxCapture() { Platform::setWarningBoxSink(nullptr); }
  cBoxCapture(const cBoxCapture&) = delete;
  cBoxCapture& operator=(const cBoxCapture&) = delete;

  const std::vector<Box>& boxes() const { return m_boxes; }

 private:
  std::vector<Box> m_boxes;
};

}  // namespace TestSupport
