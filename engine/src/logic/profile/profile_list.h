#pragma once
// Finding the players when "profiles.xml" is damaged or lost: its backup
// first, then the names the players' own property files carry.
#include <map>
#include <set>
#include <vector>

#include "core/types.h"
#include "profile_files.h"

namespace Engine {

class iXML;

namespace ProfileList {

// While one lives (the store reading the players, before it writes
// anything), each folder is listed and its players' files read once, however
// many players are looked for in it.
// A damaged file among them is read, and logged, once too.
class cScanOnce {
 public:
  cScanOnce();
  ~cScanOnce();
  cScanOnce(const cScanOnce&) = delete;
  cScanOnce& operator=(const cScanOnce&) = delete;

 private:
  ProfileFiles::cReadOnce m_read_once;
};

// The names of the players' property files and backups in the folder, in
// name order: those its listing gives (ProfileFiles::list), and those of the
// IDs from 1 up, looked up by the names the store gives them, so that a
// listing cut at its bound hides none of them. The look-ups end after
// ProfileBounds::kMostProbedIds IDs, or once the IDs found with a file are
// as many as a list may name; a folder that could not be listed is not
// looked into.
std::vector<String> playerFileNames(const String& folder);

// The list's document: "<folder>profiles.xml" when it parses, else its
// ".backup" (logged, naming both), else null. `path` names the file read;
// the caller hands the document to ProfileFiles::dropDocument.
iXML* load(const String& folder, String& path);

// Name -> ID of every property file in the folder that names its player
// (the main file first, its backup when the main file does not parse).
std::map<String, ULong> rebuild(const String& folder);
// Every player a property file or backup names, the backup of a file that
// names another player included.
std::set<String> namedPlayers(const String& folder);

// The ID of a list entry; 0 when it is damaged: no number from 1 to
// 2^32 - 1 (one flipped bit turns "1" into "0").
ULong entryId(const iXML& entry);
// Whether every entry of a list has an ID of its own (a damaged list must
// not replace its backup): an ID listed for two players is damaged too.
Bool isSound(const iXML& root);
// The ID of the property file that names the player (as `rebuild` finds
// it), or 0 when none does.
ULong findOwnFile(const String& folder, const String& name);
// The name of any file that names the player, whether or not its ID can be
// hers (the backup of a file that names another player): main files before
// backups, the highest ID first; empty when none does.
String findAnyFile(const String& folder, const String& name);

// The player the property file of the ID names (its backup's when the
// file does not parse); empty when neither names one. `file`, when given,
// is set to the path of the file that named her.
String ownerOf(const String& folder, ULong id, String* file = nullptr);
// Whether a player named by a file (not by the list) may be taken in: her
// name keeps New player's rules (logic/player_name.h). A name that breaks
// them is logged with the file, which is left as it is.
Bool takesName(const String& name, const String& file);
// The name as a file or the list stores it: at most 255 bytes, escaped.
String storedName(const String& name);

// Whether the folder holds a list, its backup or a player's property file.
Bool anyOnDisk(const String& folder);

// The ID in a property file's name ("00000012.xml", "00000012.xml.backup"),
// or 0 when the name is not one.
ULong idOfFileName(const String& file_name);

}  // namespace ProfileList
}  // namespace Engine
