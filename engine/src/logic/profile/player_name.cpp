/*
 * A valid player name is non-empty, has no trailing space, and fits the unit and UTF-8 byte
 * limits. Its units must all be non-control, non-surrogate and no higher than 0xFFFF.
 */
#include "logic/player_name.h"

#include <algorithm>
#include <cwctype>

#include "math/convert.h"
#include "math/encoding.h"

namespace Engine {
namespace {

// Each unit counts one to three bytes and none counts four; for example, "Zoë" gives 1+1+2=4.
UInt utf8Length(const WString& text) {
  UInt bytes = 0;
  for (wchar_t unit : text) {
    const auto c = static_cast<UInt>(unit);
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  }
  return bytes;
}

// Lower case without the locale.
wchar_t lower(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
  // Units 0xC0 to 0xDE, except 0xD7, move up by 32 as ASCII capitals do; everything else goes to
  // towlower.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 32);
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

Bool isNameCharacter(UInt16 unit) {
  const Bool control = unit < 32 || (unit >= 127 && unit < 160);
  const Bool surrogate = unit >= 0xD800 && unit < 0xE000;
  return !control && !surrogate;
}

Bool fitsPlayerName(const WString& name) {
  return name.size() <= kPlayerNameUnits && utf8Length(name) <= kPlayerNameBytes;
}

Bool isPlayerName(const WString& name) {
  if (name.empty() || name.back() == L' ' || !fitsPlayerName(name)) return false;
  return std::all_of(name.begin(), name.end(),
                     [](wchar_t unit) { return unit <= 0xFFFF && isNameCharacter(static_cast<UInt16>(unit)); });
}

Bool isPlayerName(const String& name) {
  WString wide;
  utf8ToUtf16String(name, wide);
  return isPlayerName(wide);
}

Bool samePlayerName(const String& a, const String& b) {
  // Two names match when their wide forms have the same length and every pair of units lowercases
  // alike.
  const WString wa = utf8ToWide(a), wb = utf8ToWide(b);
  return wa.size() == wb.size() &&
         std::equal(wa.begin(), wa.end(), wb.begin(), [](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

}  // namespace Engine
