#pragma once
// The bounds the store's reader and writer share, so that every file the
// store writes is one it reads again, and a file past them is one the game
// never wrote: a damaged one, whose backup is read instead, never read whole
// into memory itself.
// - A file holds at most kLargestFile bytes: a player's file of every value
//   the game keeps is some tens of kilobytes, the list of its players a few.
// - A player's file is read only when its values, written again as a save
//   writes them, still fit (a hostile file's text can grow when written
//   again: an apostrophe becomes "&apos;", a number its six digits).
// - A list names at most kMostPlayers players, while the game makes eleven.
//   An entry is at most 1,566 bytes as the store writes it (a name of 255
//   bytes, each escaped as "&quot;"; an ID of 10 digits), so such a list
//   stays far within kLargestFile.
#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace Engine {

class iXML;

namespace ProfileBounds {

constexpr std::uint64_t kLargestFile = 1 << 20;
constexpr std::size_t kMostPlayers = 512;
// A listing may miss players' files (one cut at its bound lists none of the
// folder): the files of the IDs up to this one are also looked up by name.
// IDs are never reused, and the game gives the next one to each player it
// makes or makes anew: 2,048 IDs are a full list's players each made anew
// three times (the shipped game makes eleven).
constexpr ULong kMostProbedIds = 2048;
// Players found only in files are taken into the list up to this many,
// which leaves room for the players a run makes.
constexpr std::size_t kMostTakenIn = kMostPlayers - 16;

// "<size> bytes, more than the 1048576 a profile file may hold" past the
// bound, else empty.
String sizeExcess(std::uint64_t size);
// "<count> players, more than the 512 a list may name" past the bound, else
// empty.
String playersExcess(std::size_t count);
// Why the document read from the file at `path` holds more than the store
// writes there (a list naming too many players, a player's file whose
// values take too many bytes as a save writes them); empty when it does not.
String documentExcess(const String& path, const iXML& doc);

}  // namespace ProfileBounds
}  // namespace Engine
