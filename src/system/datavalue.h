#pragma once
// Numbers read from the game's data files, checked against their sound
// range. An absent attribute keeps the caller's default silently; a text
// that is no number ("NaN", garbage) or a value outside [low, high] is
// logged "(WW)" with the file and the key, and then either keeps the default
// (kKeep: the value has a specified default) or takes the nearer bound
// (kClamp). A reader thus never hands a damaged number on to the game.
// readInRange reports each damaged text of a file's key once a run.
#include "core/types.h"

namespace Engine {
class iXML;
}

enum class eOutOfRange { kKeep, kClamp };

// True when the attribute held a number within the range.
template <class T>
Bool readInRange(const Engine::iXML& element, const wchar_t* key, T& value, T low, T high, const char* file,
                 eOutOfRange policy = eOutOfRange::kKeep);

extern template Bool readInRange<Float>(const Engine::iXML&, const wchar_t*, Float&, Float, Float, const char*,
                                        eOutOfRange);
extern template Bool readInRange<Int>(const Engine::iXML&, const wchar_t*, Int&, Int, Int, const char*, eOutOfRange);
extern template Bool readInRange<UInt>(const Engine::iXML&, const wchar_t*, UInt&, UInt, UInt, const char*,
                                       eOutOfRange);

// The same check for a value read otherwise (a list, a composite): true when
// it lies within the range; else logged as above and replaced by `fallback`
// (kKeep) or the nearer bound (kClamp). NaN always takes the fallback.
Bool checkInRange(Float& value, Float low, Float high, Float fallback, const char* file, const char* key,
                  eOutOfRange policy = eOutOfRange::kKeep);
