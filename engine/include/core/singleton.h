#pragma once
// Base of every engine service: one instance per interface, reached through
// instance(); a second construction throws.

namespace Engine {

template <class T>
class cSingleton {
 public:
  cSingleton() {
    if (s_instance) throw "Object already exist.";
    s_instance = this;
  }
  virtual ~cSingleton() { s_instance = nullptr; }
  cSingleton(const cSingleton&) = delete;
  cSingleton& operator=(const cSingleton&) = delete;

  // The base is kept and cast only here: while the base constructor runs,
  // the object is not yet a T.
  static T* instance() { return static_cast<T*>(s_instance); }

 private:
  static inline cSingleton* s_instance = nullptr;
};

}  // namespace Engine
