#pragma once
// The file operations of the profile store, on names relative to the
// writable folder. Saves are atomic: a crash leaves the old or the new file.
#include <vector>

#include "core/types.h"
#include "files/file_manager.h"

namespace Engine {

class iXML;

namespace ProfileFiles {

// Whether the file manager knows the name.
Bool exists(const String& path);
// Whether something lies on disk under the name, whether the file manager
// knows it or not (a folder that cannot be listed hides its files); a
// look-up that cannot tell counts as a file.
Bool onDisk(const String& path);
// What lies on disk under the name, as the file manager's look-up says.
eDiskEntry onDiskAs(const String& path);
// A file that exists but cannot be read whole (its mode, another owner, an
// I/O error) is no damage: it is marked unread (logged, told once) and never
// written in this run. False then; true when it reads, is missing, or is
// larger than any file the store writes (profile_bounds.h): a damaged file,
// which is never read.
Bool readable(const String& path);
// The whole file, or false when it is missing, larger than any file the
// store writes (not read), or cannot be read whole (then marked unread, as
// by readable).
Bool read(const String& path, String& bytes);
// Whether the file reads whole and holds exactly these bytes; nothing is
// marked.
Bool holds(const String& path, const String& bytes);
// Whether the file is larger than any file the store writes, as its size
// tells without a byte read.
Bool isOversized(const String& path);
// True when the file is known and holds no byte.
Bool isEmpty(const String& path);
// Whether a parsed file holds nothing damaged (null: every parsed file).
using SoundCheck = Bool (*)(const iXML& root);

// Replaces the whole file atomically; on failure throws cString<String>
// naming the file (the file manager's "Can't write file ..." as it is). A
// file or folder marked unread in this run is refused the same way, and so
// are bytes past the bound of the store's files.
void write(const String& path, const String& bytes);
// As write, but first keeps the current file as path + ".backup" when it
// parses, holds no more than the store writes and is sound, so that at
// every moment the file or its backup is complete and the backup was read
// back whole. A current file that cannot be read is neither kept nor
// replaced: the write is refused. A backup that cannot be read stays as it
// is, and the file alone is written.
void writeKeepingBackup(const String& path, const String& bytes, SoundCheck sound = nullptr);
// Whether the bytes, as the file at `path`, are an XML text that parses (an
// empty text does not), holds no more than the store writes there, and is
// sound.
Bool parses(const String& path, const String& text, SoundCheck sound = nullptr);
// Gives a damaged file a name of its own beside it, never over another
// file, so that no save writes over what it holds: "<name>.damaged", else
// "<name>.damaged.2" to "<name>.damaged.<kMostKeptAside>". The name given;
// empty when none was, `cause` then telling why.
constexpr Int kMostKeptAside = 16;
String keepAside(const String& path, String& cause);
// Deletes the file: only a player deleted on purpose, whom a file that
// cannot be read does not keep.
void remove(const String& path);
// The names of the files directly in a folder of the writable folder. A
// folder that cannot be listed is no empty folder: it is marked unread
// (logged, told once), none of its files is written in this run, and no
// name is given.
std::vector<String> list(const String& folder);

// The parsed document, and in `error` what the parser reported or why the
// file holds more than the store writes there (profile_bounds.h). A file
// larger than any the store writes is not read: null, with its size told.
// The document is neither cached nor charged to the budget of what the game
// holds, so nothing else held keeps a file from being read. While a
// cReadOnce lives, a file found damaged is read (and its error
// logged by the parser) once: later loads give the same error unread.
iXML* loadDocument(const String& path, String& error);
class cReadOnce {
 public:
  cReadOnce();
  ~cReadOnce();
  cReadOnce(const cReadOnce&) = delete;
  cReadOnce& operator=(const cReadOnce&) = delete;
};
// Deletes a document loadDocument gave.
void dropDocument(iXML* doc);

}  // namespace ProfileFiles
}  // namespace Engine
