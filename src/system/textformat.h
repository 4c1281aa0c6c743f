#pragma once
// Numbers put into a text that came from data (a layout or the string
// table). Such a text is never a printf format: only "%d" (the next number)
// and "%%" (one '%') are replaced; every other '%' sequence, and a "%d" with
// no number left, stays as written. The result is cut at kMaxFormattedUnits.
#include <initializer_list>

#include "core/types.h"

inline constexpr UInt kMaxFormattedUnits = 1024;

WString formatNumbers(const WString& pattern, std::initializer_list<Int> numbers);
String formatNumbers(const String& pattern, std::initializer_list<Int> numbers);
