#pragma once
// The profile store: the list of players ("profiles.xml": names, IDs, the
// current user) and each player's typed values (properties.h) in a property
// file named by the player's ID, all in the profile folder of the writable
// folder. Every file is replaced atomically and written as valid XML; the
// previous copy of the list and of a player's file is kept as
// "<name>.backup" when it parses, and read when the main file is missing,
// empty or broken. A property file names its player, so a list lost with
// its backup is rebuilt from the players' files.
// A file that exists but cannot be read (its mode, another owner) or a
// folder that cannot be listed is no damage: the player is told, and
// nothing is written over it in the run (logic/profile/unread_files.h).
// A file larger than the store writes, a list naming more players, or a
// player's file whose values would be written larger, is one the game never
// wrote: damaged, its backup is read (logic/profile/profile_bounds.h). No
// file past those bounds is written, and players found only in files are
// taken into the list up to a bound below them.
//
// One object at a time (a second construction throws "Object already
// exist."). Creating it for a name loads that player's values (adding the
// player when new); save() writes both files; the destructor writes them a
// last time unless a profile was deleted through the object.
#include <list>
#include <map>

#include "core/singleton.h"
#include "core/types.h"

namespace Engine {

class iXML;

class cProfile : public cSingleton<cProfile> {
 public:
  // An empty name gives an object that holds no profile: it lists the
  // players, so that one can be chosen, and writes nothing unless a player
  // is deleted through it.
  explicit cProfile(const char* user);
  explicit cProfile(const WString& user);
  // Saves (unless a profile was deleted) and empties the typed maps; write
  // failures are logged, never thrown.
  ~cProfile() override;

  void load();
  // Rewrites the profile list and the player's property file; false when
  // that failed. A failed write (here, at load, deletion or destruction)
  // throws nothing: it is logged "(EE)" naming the file, the player is told
  // once until a save succeeds again, and the values stay in memory, so the
  // next save that succeeds writes them all.
  Bool save();
  // Whether the players' progress is not all on disk: a save failed since
  // the last one that succeeded, a file the store could not read was told
  // in this run, or a player was left (another chosen) while her values
  // could not be written. Such a player's values are kept
  // for the run: choosing her again finds them, she stays listed, and the
  // next save that succeeds writes her file too.
  static Bool hasUnsavedProgress();
  // While the progress is not all on disk, the player in use is saved again
  // now, as ending the run would save her; then whether the progress is
  // still not all on disk. A question about ending the run asks it, so that
  // it tells what ending would lose now, not what an earlier save could not
  // write.
  static Bool unsavedAfterRetry();
  // A new run: forgets what the store held beside the files (players kept
  // and deletions not yet written while saves failed, a failure told). A
  // process starts so; test services call it as they start, so that no
  // test finds what the one before left.
  static void resetRun();
  // The run ends: the saves from now on are its last, and one that fails
  // is told as one the game ends without, with no remedy.
  static void endRun();
  // Removes the player from the list and deletes exactly its own files; the
  // first remaining player (or none) becomes current. The destructor of this
  // object then writes nothing. While the list cannot be written the
  // deletion is kept for the run: lists read in it leave her out, and the
  // next save that writes the list removes her files.
  void deleteProfile(const char* name);

  // Appends every name of the list, in ascending order.
  void getProfileNames(std::list<String>& out) const;
  // The name of the profile in use (empty: none) and the number of players.
  const String& getUserName() const { return m_user_name; }
  UInt getProfileCount() const { return static_cast<UInt>(m_headers.size()); }
  // formatProfileId of the player's ID; throws "ProfileID error." when the
  // player is not in the list.
  String getProfileId() const;
  // At least 8 digits, zero-padded ("00000001").
  static String formatProfileId(ULong id);

  Bool hasBool(const String& name) const;

  void addProfileEntry();
  void writeProfileList();
  // An entry whose ID is damaged (0, negative, 2^32 or more, no number, or
  // listed for another player too while its file does not name her) takes
  // the ID of the player's own file, or a new ID when she has none.
  void readProfileList(const iXML& root);
  void addUnlistedPlayers();
  void writeProperties();
  // Stores one value read from a property file; unknown types are ignored.
  static void setPropertyFromText(const String& type, const String& name, const String& text);
  static void clearProperties();

  // The text of "profiles.xml" and of a player's property file, as saved.
  String buildProfileListText() const;
  static String buildPropertiesText(const String& user);

  // Whether the profile folder holds a list, its backup or a player's file.
  static Bool profilesFileExists();
  // The list's current player (from the backup when the list is damaged;
  // the only player when both are lost), and whether its file exists.
  static void getCurrentUser(String& out, Bool* has_file);
  // The constant game/profiles with "/" appended (empty: the writable folder's top).
  static String getProfileFolder();
  // The document at `path` (writable-folder relative), or null when the file
  // is unknown, empty, does not parse or cannot be read (then told, and not
  // written in the run). The caller hands it to dropXml.
  static iXML* loadXml(const String& path);
  // Deletes a document loadXml gave.
  static void dropXml(iXML* doc);

 private:
  // Runs one file's write; a failure is logged, told once with what it
  // left unsaved (`unsaved` tells it, from the file on disk), and gives
  // false.
  template <class Write, class Unsaved>
  Bool saveOne(const String& path, Write write, Unsaved unsaved);
  // The text of "profiles.xml" with the given mark that the game runs.
  String listText(Bool now_playing) const;
  Bool saveList();
  // An ID above every listed ID and every property file or backup on disk.
  ULong takeFreshId();
  ULong ownOrFreshId(const String& name);
  Bool heldByAnother(ULong id, const String& name) const;
  // The player's values from what was kept of her, her file or its backup;
  // a file that names another player is never read as hers.
  void readValues();
  Bool readOwnFile(Bool& named_other);
  void keepDamaged(const String& path);
  // Fills the list from "profiles.xml", its backup, or the players' files;
  // false when the folder holds none of them.
  Bool readPlayers();
  // The kept players' files, the list, and with_properties the player's own,
  // each saved on its own; true when the list and her own file were written.
  Bool writeAll(Bool with_properties);
  // Her values kept for the run, when there are any.
  Bool readKeptValues();
  iXML* loadOwnXml(const String& path, Bool& named_other) const;
  void keepUnsaved();
  void addPendingPlayers();
  // After the list is written: the deleted players' files go.
  void finishDeletions();

  Bool m_now_playing = false;
  String m_current_user;
  String m_user_name;
  ULong m_next_id = 1;
  std::map<String, ULong> m_headers;
  Bool m_list_dirty = false;
  Bool m_deleted = false;
};

}  // namespace Engine
