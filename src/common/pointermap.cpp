#include "common/pointermap.h"

// A newly registered index never counts as changed, whichever question
// registered it: otherwise a pointer already held at start-up or when the
// window comes back would read as a fresh press.
Bool cPointerMap::isDown(Int index, Vector2* position) {
  const Bool down = m_source(index, position);
  m_pointers.try_emplace(index, State{down, false});
  return down;
}

Bool cPointerMap::isToggled(Int index) {
  const auto found = m_pointers.find(index);
  if (found != m_pointers.end()) return found->second.m_changed;
  m_pointers.emplace(index, State{m_source(index, nullptr), false});
  return false;
}

void cPointerMap::refresh() {
  for (auto& [index, state] : m_pointers) {
    const Bool now = m_source(index, nullptr);
    state.m_changed = now != state.m_down;
    state.m_down = now;
  }
}
