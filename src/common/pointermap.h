#pragma once
// The state of the single pointer as the screens see it within one frame:
// whether it is held, and whether that changed since the previous frame.
// The application refreshes it once per frame before the screens update,
// so every question in a frame gets the same answer. It samples the input
// once a frame: a press and release within one frame (a tap) is seen because
// the engine's input holds such a touch for that frame.
#include <functional>
#include <map>

#include "core/types.h"

class Vector2;

class cPointerMap {
 public:
  // Asks whether pointer `index` is held and, with a position, where.
  using Source = std::function<Bool(Int index, Vector2* position)>;

  explicit cPointerMap(Source source) : m_source(std::move(source)) {}

  // Held now; registers an unknown index.
  Bool isDown(Int index, Vector2* position);
  // Changed at the last refresh; false for an index asked the first time.
  Bool isToggled(Int index);
  // Once per frame, every known index in ascending order.
  void refresh();
  // Forgets every index (the window lost its activation).
  void clear() { m_pointers.clear(); }

 private:
  struct State {
    Bool m_down = false;
    Bool m_changed = false;
  };

  Source m_source;
  std::map<Int, State> m_pointers;
};
