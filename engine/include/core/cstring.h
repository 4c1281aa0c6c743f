#pragma once
// String types thrown by value to carry an error message.
#include <string>
#include <utility>

namespace Engine {

template <class S>
class cString : public S {
 public:
  cString() = default;
  cString(S text) : S(std::move(text)) {}
  cString(const typename S::value_type* text) : S(text) {}
};

}  // namespace Engine
