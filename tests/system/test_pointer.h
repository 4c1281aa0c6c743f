#pragma once
// The engine's input service on devices fed with synthetic SDL events: the
// single pointer the widgets read (touch 0, the left mouse button) and typed
// characters. It is the input service while it exists.
#include <memory>

#include "core/types.h"

namespace Engine {
class cInput;
}

namespace SystemTest {

class cTestPointer {
 public:
  cTestPointer();
  ~cTestPointer();
  cTestPointer(const cTestPointer&) = delete;
  cTestPointer& operator=(const cTestPointer&) = delete;

  // Each event is read by the service at once, as a frame's input step does.
  void press(Float x, Float y);
  void move(Float x, Float y);
  void release();
  // Press and release read in one frame (a touchpad's tap, a quick click).
  void tap(Float x, Float y);
  // One UTF-16 unit, delivered to the character handlers.
  void type(UInt16 character);
  Engine::cInput& input() { return *m_input; }

 private:
  std::unique_ptr<Engine::cInput> m_input;
  int m_x = 0;
  int m_y = 0;
};

}  // namespace SystemTest
