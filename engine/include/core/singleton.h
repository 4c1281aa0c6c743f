#pragma once
// Base of every engine service: one instance per interface, reached through
// instance(); a second construction throws.

namespace Engine {

template <class T>
class cSingleton {
 public:
  cSingleton() {
    if (s_instance) throw "Object already exist.";
    s_instance = static_cast<T*>(this);
  }
  virtual ~cSingleton() { s_instance = nullptr; }
  cSingleton(const cSingleton&) = delete;
  cSingleton& operator=(const cSingleton&) = delete;

  static T* instance() { return s_instance; }

 private:
  static inline T* s_instance = nullptr;
};

}  // namespace Engine
