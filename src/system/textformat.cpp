/*
 * Substitutes integers into a narrow or wide pattern: "%d" takes the next number in order, "%%"
 * gives one "%", and everything else is copied. Output stops growing once it reaches
 * kMaxFormattedUnits and is then cut back to that bound. A character left split at the end is
 * dropped.
 */
#include "system/textformat.h"

#include <string>

namespace {

// A cut never leaves half a character: no UTF-8 sequence without its end,
// no high surrogate without its pair.
void dropCutCharacter(String& text) {
  std::size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0u) == 0x80u) --start;
  // Text made only of continuation bytes has no lead byte to judge, so it is left as it is.
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t length = lead >= 0xF0u ? 4 : lead >= 0xE0u ? 3 : lead >= 0xC0u ? 2 : 1;
  if (text.size() - (start - 1) < length) text.resize(start - 1);
}

void dropCutCharacter(WString& text) {
  if (!text.empty() && (static_cast<UInt>(text.back()) & 0xFC00u) == 0xD800u) text.pop_back();
}

template <class Text>
Text format(const Text& pattern, std::initializer_list<Int> numbers) {
  using Unit = typename Text::value_type;
  Text out;
  const Int* next = numbers.begin();
  const std::size_t size = pattern.size();
  for (std::size_t i = 0; i < size && out.size() < kMaxFormattedUnits; ++i) {
    const Unit unit = pattern[i];
    const Unit following = i + 1 < size ? pattern[i + 1] : Unit(0);
    if (unit == Unit('%') && following == Unit('%')) {
      out.push_back(Unit('%'));
      ++i;
    } else if (unit == Unit('%') && following == Unit('d') && next != numbers.end()) {
      for (char digit : std::to_string(*next++)) out.push_back(static_cast<Unit>(digit));
      ++i;
    } else {
      out.push_back(unit);
    }
  }
  // The digits of one number can overshoot the bound, so the output is cut back here.
  if (out.size() > kMaxFormattedUnits) out.resize(kMaxFormattedUnits);
  dropCutCharacter(out);
  return out;
}

}  // namespace

WString formatNumbers(const WString& pattern, std::initializer_list<Int> numbers) { return format(pattern, numbers); }

String formatNumbers(const String& pattern, std::initializer_list<Int> numbers) { return format(pattern, numbers); }
