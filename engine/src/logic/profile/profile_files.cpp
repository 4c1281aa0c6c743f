#include "profile_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "core/cstring.h"
#include "files/beneath.h"
#include "files/file_manager.h"
#include "files/save_error.h"
#include "files/text_file.h"
#include "log/log.h"
#include "profile_bounds.h"
#include "save_failure.h"
#include "unread_files.h"
#include "xml/xml.h"

namespace Engine {
namespace ProfileFiles {
namespace {

// The files found damaged while a cReadOnce lives, with their errors.
Int g_read_once = 0;
std::map<String, String> g_damaged;

iFileManager& fileManager() {
  iFileManager* files = iFileManager::instance();
  if (!files) throw "No file manager.";
  return *files;
}

// The disk behind the file manager, when it has one (tests and fuzzers
// may keep the files in memory): the writable folder's path as bytes.
const cFileManager* disk() { return dynamic_cast<const cFileManager*>(iFileManager::instance()); }

// The file manager lists a folder it cannot open as an empty one.
void checkListable(const String& folder) {
  const cFileManager* files = disk();
  if (!files) return;
  const Int handle = openBeneath(files->getWritableHandle(), folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle >= 0) {
    ::close(handle);
    return;
  }
  if (errno != ENOENT) throw cString<String>(String(std::strerror(errno)));
}

// Every failure names the file: the file manager's text does, any other
// is given the name.
void save(const String& path, const String& bytes) {
  const String refused = UnreadFiles::refusal(path);
  if (!refused.empty()) throw cString<String>(refused);
  // What the store writes, it reads again.
  const String excess = ProfileBounds::sizeExcess(bytes.size());
  if (!excess.empty()) throw cSaveError("'" + path + "' is not written: it would be " + excess, eSaveFault::TooLarge);
  try {
    writeTextFile(path, bytes);
  } catch (const cString<String>&) {
    throw;
  } catch (...) {
    throw cString<String>("'" + path + "': " + describeCurrentException());
  }
}

// How far the file passes the bound of the store's files, as its size
// tells without a byte read; empty when it does not, or cannot be opened.
String sizeExcess(const String& path) {
  std::unique_ptr<iFile> file(exists(path) ? fileManager().openFile(path) : nullptr);
  const auto size = file ? file->getSize() : 0;
  return size < 0 ? String() : ProfileBounds::sizeExcess(static_cast<std::uint64_t>(size));
}

enum class eRead { Whole, Unopened, TooLarge, Partial };

// The whole file as the file manager gives it, unless it cannot be opened,
// is larger than any file the store writes (damaged, and not read), or
// cannot be read to its end. Nothing is marked.
eRead readWhole(const String& path, String& bytes) {
  bytes.clear();
  lastErrorText().clear();
  std::unique_ptr<iFile> file(exists(path) ? fileManager().openFile(path) : nullptr);
  if (!file) return eRead::Unopened;
  const auto size = file->getSize();
  if (size < 0) return eRead::Partial;
  if (!ProfileBounds::sizeExcess(static_cast<std::uint64_t>(size)).empty()) return eRead::TooLarge;
  bytes.resize(static_cast<std::size_t>(size));
  if (size == 0 || file->read(&bytes[0], static_cast<Int>(size)) == size) return eRead::Whole;
  bytes.clear();
  return eRead::Partial;
}

}  // namespace

Bool exists(const String& path) {
  iFileManager* files = iFileManager::instance();
  return files && files->fileExists(path);
}

eDiskEntry onDiskAs(const String& path) { return fileManager().writableEntry(path); }

// Any answer but "nothing there" counts as a file.
Bool onDisk(const String& path) { return exists(path) || onDiskAs(path) != eDiskEntry::None; }

Bool read(const String& path, String& bytes) {
  bytes.clear();
  if (!onDisk(path)) return false;
  const eRead got = readWhole(path, bytes);
  if (got == eRead::Whole) return true;
  // Gone since the file manager listed it: missing, not unread.
  const eDiskEntry entry = onDiskAs(path);
  if (entry == eDiskEntry::None) return false;
  if (entry == eDiskEntry::Unknown) {
    UnreadFiles::markFolder(path.substr(0, path.rfind('/') + 1), "its files cannot be looked up");
  } else if (entry == eDiskEntry::Other) {
    UnreadFiles::markFile(path, UnreadFiles::eWhy::NotAFile, "it is no regular file");
  } else if (got == eRead::TooLarge) {
    // Damaged: what it holds is no file of the game.
    return false;
  } else if (got == eRead::Partial) {
    UnreadFiles::markFile(path, UnreadFiles::eWhy::Partial, "it cannot be read whole");
  } else {
    const String cause = lastErrorText().empty() ? String("it cannot be opened") : lastErrorText();
    UnreadFiles::markFile(path, UnreadFiles::eWhy::Unopened,
                          cause.back() == '.' ? cause.substr(0, cause.size() - 1) : cause);
  }
  return false;
}

Bool readable(const String& path) {
  String bytes;
  return read(path, bytes) || UnreadFiles::refusal(path).empty();
}

Bool isEmpty(const String& path) {
  if (!exists(path)) return false;
  std::unique_ptr<iFile> file(fileManager().openFile(path));
  return file && file->getSize() == 0;
}

void write(const String& path, const String& bytes) { save(path, bytes); }

// The current file is first copied to the backup, each through an atomic
// replace: at every moment both names hold complete files. Only a sound file
// is copied: a damaged one must never replace a good backup. A copy that
// fails leaves the backup as it was, and keeps the file itself from
// nothing: the progress is saved, and the backup told as not.
void writeKeepingBackup(const String& path, const String& bytes, SoundCheck sound) {
  const String refused = UnreadFiles::refusal(path);
  if (!refused.empty()) throw cString<String>(refused);
  // A current file that cannot be read is marked here, and its save below
  // is refused.
  String current;
  std::exception_ptr backup_failure;
  const Bool oversized = isOversized(path);
  if (oversized || read(path, current)) {
    // A backup that cannot be read (its mode, another owner, a folder in its
    // place) holds what the store does not know: it stays as it is, and the
    // file alone is replaced, atomically as ever. One larger than any file
    // the store writes is damaged, and is replaced.
    const String backup = path + ".backup";
    String kept;
    const auto backupKnown = [&] {
      const eRead got = readWhole(backup, kept);
      return got == eRead::Whole || got == eRead::TooLarge;
    };
    const Bool damaged = oversized || !parses(path, current, sound);
    if (damaged && onDisk(backup))
      logMessage("(WW) Profile file '%s' is damaged; its backup '%s' is kept.", path.c_str(), backup.c_str());
    else if (damaged)
      logMessage("(WW) Profile file '%s' is damaged, and it has no backup; it is written anew.", path.c_str());
    else if (onDisk(backup) && !backupKnown())
      logMessage("(WW) Profile file '%s' cannot be read; it is kept as it is.", backup.c_str());
    else {
      try {
        save(backup, current);
      } catch (...) {
        backup_failure = std::current_exception();
      }
    }
  }
  save(path, bytes);
  if (!backup_failure) {
    SaveFailure::backupSaved(path);
    return;
  }
  try {
    std::rethrow_exception(backup_failure);
  } catch (...) {
    SaveFailure::backupNotSaved(path);
  }
}

Bool parses(const String& path, const String& text, SoundCheck sound) {
  if (text.empty()) return false;
  const cXML doc(text.data(), static_cast<UInt>(text.size()));
  return lastErrorText().empty() && ProfileBounds::documentExcess(path, doc).empty() && (!sound || sound(doc));
}

void remove(const String& path) { fileManager().deleteFile(path); }

String keepAside(const String& path, String& cause) {
  cause = "every name it may be kept under is taken";
  for (Int number = 1; number <= kMostKeptAside; ++number) {
    const String aside = path + ".damaged" + (number == 1 ? String() : "." + std::to_string(number));
    if (fileManager().renameFile(path, aside)) return aside;
    if (errno != EEXIST) {
      cause = std::strerror(errno);
      return String();
    }
  }
  return String();
}

std::vector<String> list(const String& folder) {
  FileList names;
  try {
    checkListable(folder);
    fileManager().listWritableFiles(toLowerAscii(folder), names);
  } catch (...) {
    UnreadFiles::markFolder(folder, describeCurrentException());
    return {};
  }
  // A folder whose names can be read but not looked up (mode 0600) lists
  // none of its files: it is told now, not at the first save.
  if (onDiskAs(folder + ".") == eDiskEntry::Unknown) {
    UnreadFiles::markFolder(folder, "its files cannot be looked up");
    return {};
  }
  for (String& name : names) name = getFileName(name);
  return names;
}

Bool isOversized(const String& path) { return !sizeExcess(path).empty(); }

Bool holds(const String& path, const String& bytes) {
  String read;
  return readWhole(path, read) == eRead::Whole && read == bytes;
}

iXML* loadDocument(const String& path, String& error) {
  if (g_read_once > 0) {
    const auto known = g_damaged.find(path);
    if (known != g_damaged.end()) {
      error = known->second;
      return nullptr;
    }
  }
  // Refused before any byte of it is read.
  const String excess = sizeExcess(path);
  if (!excess.empty()) {
    error = "it is " + excess;
    return nullptr;
  }
  // Within the store's own bound, never charged to the budget of what the
  // game holds: what else the game holds never keeps a player's file from
  // being read, nor makes a file that was not read look damaged.
  static_assert(ProfileBounds::kLargestFile <= cXML::kOwnBoundBytes, "the reader takes every file the store accepts");
  iXML* doc = new cXML(path, cXML::eHold::OwnBound);
  error = lastErrorText();
  if (error.empty()) error = ProfileBounds::documentExcess(path, *doc);
  if (!error.empty() && g_read_once > 0) g_damaged[path] = error;
  return doc;
}

cReadOnce::cReadOnce() { ++g_read_once; }

cReadOnce::~cReadOnce() {
  if (--g_read_once == 0) g_damaged.clear();
}

void dropDocument(iXML* doc) { delete doc; }

}  // namespace ProfileFiles
}  // namespace Engine
