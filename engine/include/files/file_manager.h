#pragma once
// The file manager: the engine's only door to the game's files.
//
// Reads go by relative name through one index built at construction from the
// data folder (program folder + data sub-folder + "data/"), its packs, the
// writable folder ($XDG_DATA_HOME/<app_directory>/) and its packs. First
// match wins: loose writable file, writable pack, data pack, loose data file;
// between packs, the pack whose relative name sorts last (byte order).
// Names are matched without regard to case; each entry keeps its real
// on-disk name. Folders are created 0700, files 0600.
//
// The writable folder is opened once, at construction, and every file of it
// is reached through that handle without following a link in any part of
// its name (files/beneath.h): a folder moved while the game runs keeps its
// saves, a removed one fails them, nothing is written into what later lies
// at its path, and nothing outside it is read or written through a link in
// it. Its listing follows no link; the data folder's does.
#include <cerrno>
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/singleton.h"
#include "core/types.h"
#include "files/file.h"

namespace Engine {

// Decides whether a pack (its name relative to its folder) is mounted.
using PackFilter = Bool (*)(const String& pack_path);

using FileList = std::vector<String>;
using WFileList = std::vector<WString>;

// What lies on disk at a name: nothing, a regular file, something else (a
// folder, a FIFO, a link), or unknown when the look-up cannot tell (a folder
// that may not be searched, an I/O error).
enum class eDiskEntry { None, File, Other, Unknown };

class iFileManager : public cSingleton<iFileManager> {
 public:
  ~iFileManager() override = default;

  virtual const WString& getDataFolder() const = 0;
  virtual const WString& getWritableFolder() const = 0;
  // Opens a disk file by the path as passed (folders created), for reading
  // and writing; emptied or created with `truncate`, else it must exist.
  virtual iFile* openRealFileForWrite(const WString& /*path*/, Bool /*truncate*/) { return nullptr; }
  virtual Bool realFileExists(const WString& path) = 0;
  // Appends the full path of every file of a disk folder (sorted by name;
  // names starting with '.' skipped).
  virtual void findFiles(const WString& folder, WFileList& out, Bool recursive) = 0;
  virtual void moveFile(const WString& source, const WString& target) = 0;
  virtual iFile* openRealFileForWrite(const String& /*path*/, Bool /*truncate*/) { return nullptr; }
  // Opens an indexed file for reading; null (and a log line) when the name
  // is not indexed, or when its file cannot be opened (a damaged pack entry,
  // a loose file gone since the start: one "(EE)" line naming it, also left
  // in lastErrorText()). The caller deletes the file.
  virtual iFile* openFile(const String& name) = 0;
  // Where an indexed file lies, for messages: "'<path>'" of a disk file, or
  // "'<name>' in the pack '<pack path>'"; the name itself when not indexed.
  virtual String describeFile(const String& name) { return "'" + name + "'"; }
  // Opens the shipped file of that name (data folder and its packs), which
  // a copy in the writable folder may hide from openFile; null when none.
  virtual iFile* openShippedFile(const String& /*name*/) { return nullptr; }
  // Opens or creates a file of the writable folder and indexes it.
  virtual iFile* createFile(const String& name, Bool truncate) = 0;
  // Deletes a file of the writable folder; a file it hid becomes visible.
  virtual Bool deleteFile(const String& name) = 0;
  // Gives a file of the writable folder the new name's last part in its own
  // folder, never over anything that lies there; false when it did not
  // (then errno tells why).
  virtual Bool renameFile(const String& /*name*/, const String& /*new_name*/) {
    errno = ENOTSUP;
    return false;
  }
  virtual Bool fileExists(const String& name) = 0;
  // What lies at a name of the writable folder, indexed or not (a folder
  // that cannot be listed hides its files from the index).
  virtual eDiskEntry writableEntry(const String& name) {
    return fileExists(name) ? eDiskEntry::File : eDiskEntry::None;
  }
  virtual Bool realFileExists(const String& path) = 0;
  // Whether the name, as passed, is indexed as a loose writable file.
  virtual Bool isWritableFile(const String& name) = 0;
  virtual void listFiles(const String& prefix, FileList& out, Bool recursive) = 0;
  // Appends the file names directly in one sub-folder of the writable
  // folder, then removes every pack name from the whole list.
  virtual void listWritableFiles(const String& folder, FileList& out) = 0;
  virtual void moveFile(const String& source, const String& target) = 0;
  // Replaces a whole file of the writable folder atomically (temporary file
  // in the same folder, flushed, renamed over the old one, folder flushed)
  // and indexes it. Returns the bytes written; on failure throws cSaveError
  // (files/save_error.h), a cString<String> "Can't write file \"<path>\"."
  // that also tells why, leaving the old file intact.
  virtual Int saveFile(const String& name, const void* data, UInt size) = 0;
};

// What the packs of one start may make the file manager walk in all: the
// data folder's packs first, then the writable folder's, each folder's in
// name order. Far above the game's own pack (235 entries, 5,156 bytes of
// names, no extra fields), and low enough that the worst packs cost tens of
// MB and a fraction of a second to list. A pack that passes one is refused
// whole, as a damaged pack is, and so is every pack after the last one that
// may be read.
constexpr std::size_t kMaxPacks = 256;
constexpr std::size_t kMaxPackEntries = 16384;
constexpr std::size_t kMaxPackNameBytes = std::size_t{1} << 20;
// The zip reader walks an extra field four bytes at a time.
constexpr std::size_t kMaxPackExtraBytes = std::size_t{512} << 10;

// What one listing of a folder may read (the data folder's at the start, the
// writable folder's, one of its sub-folders later), every entry counted,
// dot names too: far above the game's own folders (a writable folder of 512
// players holds about 1,030 files), and low enough that a listing costs a
// few MB and a fraction of a second. The files listed before a bound is
// passed are kept; the folder where it is passed gives none (which of its
// names come first is the file system's order), nor does anything after it,
// and one line is logged.
constexpr std::size_t kMaxListedEntries = 16384;
constexpr std::size_t kMaxListedNameBytes = std::size_t{1} << 20;
constexpr Int kMaxListedDepth = 32;

// What the packs of a start have walked so far, refused packs included, so
// that the work is bounded and not only what is kept.
struct PackUse {
  std::size_t packs = 0;
  std::size_t entries = 0;
  std::size_t name_bytes = 0;
  std::size_t extra_bytes = 0;
};

// One index entry.
struct FileIndexEntry {
  // "" loose data file, "#common#" loose writable file, otherwise the pack's
  // relative name as found on disk.
  String m_pack;
  // 1 when the file or its pack lies in the data folder, 0 when writable.
  Int m_from_data_folder = 1;
  // The real relative name on disk, or the entry's name inside its pack.
  String m_path;
  // Where a pack entry lies in its pack.
  PackEntryPosition m_position;
};

class cFileManager : public iFileManager {
 public:
  // `root`: the program folder followed by the data sub-folder; "data/" is
  // appended. Throws cString<String> naming the folder when it is missing,
  // and "app_directory not defined." with "<data folder>sys/constants.xml"
  // on a second line when the data side's constants name no application
  // folder.
  cFileManager(const WString& root, const String& pack_extension, PackFilter filter);
  // The same with the root as the system's bytes, which are kept as they
  // are for every path (a folder name need not be UTF-8).
  cFileManager(const String& root, const String& pack_extension, PackFilter filter);
  ~cFileManager() override;

  // The two folders as the system's bytes, each ending with '/'.
  const String& getDataPath() const { return m_data_path; }
  const String& getWritablePath() const { return m_writable_path; }
  // The writable folder as opened at construction (O_PATH; -1 when it could
  // not be opened): names below it are reached with the *at calls.
  Int getWritableHandle() const { return m_writable_handle; }

  const WString& getDataFolder() const override { return m_data_folder; }
  const WString& getWritableFolder() const override { return m_writable_folder; }
  iFile* openRealFileForWrite(const WString& path, Bool truncate) override;
  Bool realFileExists(const WString& path) override;
  void findFiles(const WString& folder, WFileList& out, Bool recursive) override;
  void moveFile(const WString& source, const WString& target) override;
  iFile* openRealFileForWrite(const String& path, Bool truncate) override;
  iFile* openFile(const String& name) override;
  iFile* openShippedFile(const String& name) override;
  String describeFile(const String& name) override;
  iFile* createFile(const String& name, Bool truncate) override;
  Bool deleteFile(const String& name) override;
  Bool renameFile(const String& name, const String& new_name) override;
  Bool fileExists(const String& name) override;
  eDiskEntry writableEntry(const String& name) override;
  Bool realFileExists(const String& path) override;
  Bool isWritableFile(const String& name) override;
  void listFiles(const String& prefix, FileList& out, Bool recursive) override;
  void listWritableFiles(const String& folder, FileList& out) override;
  void moveFile(const String& source, const String& target) override;
  Int saveFile(const String& name, const void* data, UInt size) override;

 private:
  using Index = std::map<String, FileIndexEntry>;

  // Every file below `folder` below `base` (AT_FDCWD: a path), within the
  // listing's bounds; false when one stopped it (`shown` names the folder).
  Bool listFolder(Int base, const String& folder, const String& shown, FileList& out);
  void indexListing(const FileList& names, const String& tag);
  void indexPacks(const String& folder, Int from_data_folder, Index& target, PackFilter filter, PackUse& use);
  void indexPack(const String& folder, const String& pack_name, Int from_data_folder, Index& target, PackUse& use);
  String readAppDirectory();
  String writableRelativePath(const String& key);
  // The entry of a lower-cased name, or null; past a cut listing of the
  // writable or the data folder, a loose file found there by that very name.
  const FileIndexEntry* find(const String& key);
  // Whether a name may be looked up on disk past a cut listing.
  Bool mayLookUp(const String& key) const;
  // Past a cut listing of the data folder: a loose file found there by that
  // very name, once a name, is indexed as shipped; true when one was.
  Bool lookUpShipped(const String& key);
  iFile* openEntry(const FileIndexEntry& entry);
  // Indexes the name as a loose writable file kept on disk as `relative`.
  void setWritable(const String& key, const String& relative);
  // Forgets the loose writable file of the name; a file it hid is seen again.
  void unindexWritable(const String& key);

  String m_data_path;
  String m_writable_path;
  Int m_writable_handle = -1;
  // A bound stopped the writable folder's listing; the names since looked
  // up on its disk.
  Bool m_writable_unlisted = false;
  std::unordered_set<String> m_looked_up_on_disk;
  // The same for the data folder.
  Bool m_data_unlisted = false;
  std::unordered_set<String> m_looked_up_in_data;
  // The same in the wide form the interface hands out.
  WString m_data_folder;
  WString m_writable_folder;
  Index m_index;
  // The same entries by hash, once the index is complete: a lookup costs the
  // same however many names there are. The ordered index serves listings.
  std::unordered_map<String, FileIndexEntry*> m_lookup;
  Bool m_lookup_ready = false;
  Index m_base_index;
  // The data folder and its packs alone, as indexed before the writable
  // folder: the shipped files.
  Index m_data_index;
  std::vector<String> m_packs;
  String m_pack_extension;
  // Idle readers of packs, reused by the pack entries opened one after the
  // other.
  std::shared_ptr<cPackHandles> m_pack_handles;
};

// The text after the last '.', lower-cased; empty without a '.'.
String getExtension(const String& name);
WString getExtensionW(const WString& name);
// The text after the last '/', lower-cased (the whole name without '/').
String getFileName(const String& name);
WString getFileNameW(const WString& name);
void replaceChar(String& text, char from, char to);
void replaceChar(WString& text, wchar_t from, wchar_t to);
// ASCII lower-casing, byte by byte: UTF-8 sequences stay intact.
String toLowerAscii(const String& text);
// Creates the folder named by the text before every '/', 0700; failures are
// ignored (the following open reports them).
void createFolders(const WString& path);
void createFolders(const String& path);
// The same for a path below the open folder `folder` (mkdirat).
void createFoldersAt(Int folder, const String& path);
// A folder of this user that others may reach (made earlier, by hand or by
// another program) becomes 0700: the game's files are no one else's.
void makeOwnFolderPrivate(const String& path);

}  // namespace Engine
