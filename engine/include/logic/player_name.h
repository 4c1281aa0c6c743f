#pragma once
// The rules a player's name keeps, as far as its text goes (the game's font
// and the width of its edit box aside). New player takes a name only under
// them, and the profile store takes in a player named by a file the list
// does not name only under them too: such a name is drawn on one line and
// saves and reloads whole.
#include "core/types.h"

namespace Engine {

// The longest name, as UTF-8 bytes and as UTF-16 units.
constexpr UInt kPlayerNameBytes = 255;
constexpr UInt kPlayerNameUnits = 254;

// Printable (no control character, no line break) and in the basic plane,
// which is all the fonts hold (so neither half of a surrogate pair).
Bool isNameCharacter(UInt16 unit);
// Whether the text is no longer than the longest name.
Bool fitsPlayerName(const WString& name);
// Not empty, not ending in a space, of name characters only, and fits.
Bool isPlayerName(const WString& name);
// The same for the whole UTF-8 text.
Bool isPlayerName(const String& name);
// The same name, letter case aside (ASCII and the Latin-1 letters the fonts
// hold, then whatever the C library knows).
Bool samePlayerName(const String& a, const String& b);

}  // namespace Engine
