#pragma once
// Numbers read from the game's data files, checked against their sound
// range. An absent attribute keeps the caller's default silently; an empty
// one, a text that is no number ("NaN", garbage) or a value outside
// [low, high] is logged "(WW)" with the file and the key, and then either
// keeps the default (kKeep: the value has a specified default) or takes the
// nearer bound (kClamp). A reader thus never hands a damaged number on to
// the game. readInRange reports each damaged text of a file's key once a run.
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "core/types.h"
#include "math/point.h"
#include "math/rect.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}

enum class eOutOfRange { kKeep, kClamp };

// Layout geometry: positions and sizes lie within a few screens of the
// origin, and a texture is at most this many pixels wide (the data tools'
// largest atlas is 8192).
inline constexpr Float kMaxLayoutCoordinate = 100000.0f;
inline constexpr Float kMaxTexturePixels = 16384.0f;

// Whether a number read as a Double lies within the range of a T. A Float is
// compared as the Float it becomes, so that a bound's own text is within:
// "-0.9" read as a Double lies just below the Float -0.9f. NaN, and a number
// no Float holds, never is.
template <class T>
Bool isWithin(Double read, T low, T high) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!(std::fabs(read) <= static_cast<Double>(std::numeric_limits<T>::max()))) return false;
    const T value = static_cast<T>(read);
    return value >= low && value <= high;
  } else {
    return read >= static_cast<Double>(low) && read <= static_cast<Double>(high);
  }
}

// True when the element has no such attribute: a reader then keeps its
// default without a word. An attribute given empty is damaged.
Bool isAbsent(const Engine::iXML& element, const wchar_t* key, const WString& text);

// True when the attribute held a number within the range.
template <class T>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, T& value, T low, T high, const char* file,
                 eOutOfRange policy = eOutOfRange::kKeep);

extern template Bool readInRange<Float>(const Engine::iXML&, const wchar_t*, Float&, Float, Float, const char*,
                                        eOutOfRange);
extern template Bool readInRange<Int>(const Engine::iXML&, const wchar_t*, Int&, Int, Int, const char*, eOutOfRange);
extern template Bool readInRange<UInt>(const Engine::iXML&, const wchar_t*, UInt&, UInt, UInt, const char*,
                                       eOutOfRange);

// The same for a value of several numbers ("x y", "x y width height"), each
// within [low, high]: the value is taken whole or not at all, so a damaged
// one keeps the caller's value (kKeep). Reported once a run, as above.
Bool readInRange(const Engine::iXML& element, const wchar_t* key, Vector2& value, Float low, Float high,
                 const char* file);
Bool readInRange(const Engine::iXML& element, const wchar_t* key, Rect& value, Float low, Float high, const char* file);
// Two integers; a fraction is cut toward zero.
Bool readInRange(const Engine::iXML& element, const wchar_t* key, Point& value, Int low, Int high, const char* file);

// The line the readers log for an attribute out of range, with its text as
// written; each damaged text of a file's key (and owner) once a run. `owner`, when
// given, names what in the file carries the attribute ("tower 'bolt'"),
// where one file holds many of a kind.
void reportOutOfRange(const char* file, const wchar_t* key, const WString& text, Double low, Double high,
                      const char* owner = nullptr);

// The line for a list that must give every one of its `count` values and
// gives `given` (0: the attribute is missing), its owner named as above.
// Logged every time: such a list is read once a load.
void reportMissingLevels(const char* file, const wchar_t* key, const WString& text, std::size_t given,
                         std::size_t count, const char* owner = nullptr);

// The same check for a value read otherwise (a list, a composite): true when
// it lies within the range; else logged as above and replaced by `fallback`
// (kKeep) or the nearer bound (kClamp). NaN always takes the fallback.
Bool checkInRange(Float& value, Float low, Float high, Float fallback, const char* file, const char* key,
                  eOutOfRange policy = eOutOfRange::kKeep);
