#pragma once
// A reference to a spawned emitter that the manager may delete at any step
// (when its effect ends, or by removeAll): get() answers null from then on,
// so a holder never reaches a deleted emitter.
#include <memory>

class cEmitter;

class cEmitterHandle {
 public:
  cEmitterHandle() = default;
  explicit cEmitterHandle(std::weak_ptr<cEmitter> emitter) : m_emitter(std::move(emitter)) {}

  // The emitter while the manager still holds it, else null.
  cEmitter* get() const { return m_emitter.lock().get(); }
  explicit operator bool() const { return !m_emitter.expired(); }

 private:
  std::weak_ptr<cEmitter> m_emitter;
};
