#include "files/file_manager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <utility>

#include "core/cstring.h"
#include "core/titled_string.h"
#include "core/platform.h"
#include "files/beneath.h"
#include "files/save_error.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "pack_handles.h"
#include "pack_reader.h"
#include "path_text.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace Engine {

namespace {

const String kWritableTag = "#common#";

String withSlash(String folder) {
  replaceChar(folder, '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Folders already listed, by device and node.
using ListedFolders = std::set<std::pair<dev_t, ino_t>>;

// A name below a folder handle is never absolute: it stays below the handle.
String belowFolder(const String& name) { return name.substr(std::min(name.find_first_not_of('/'), name.size())); }

// The *at calls take "." for the folder itself.
const char* orDot(const String& name) { return name.empty() ? "." : name.c_str(); }

// One listing of a folder and what it has read so far.
struct FolderWalk {
  // The data folder's links are followed, and what they lead to counts
  // against the bounds; the writable folder's are not: nothing outside it
  // is listed.
  Bool follow_links = true;
  // The listed folder's own path before the names, which the bytes of
  // names leave out.
  std::size_t top = 0;
  std::size_t entries = 0;
  std::size_t name_bytes = 0;
  // Which bound stopped the walk, and in which folder; empty while none has.
  String stopped;
  String stopped_in;
  ListedFolders listed;
};

// Paths stay the bytes the system gave: a folder name that is not UTF-8
// must name the same folder on every use. `handle` is the open `folder`,
// closed here.
void walkFolder(Int handle, const String& folder, FileList& out, Bool recursive, Int depth, FolderWalk& walk) {
  DIR* dir = ::fdopendir(handle);
  if (!dir) {
    ::close(handle);
    return;
  }
  std::vector<String> names;
  while (const dirent* entry = ::readdir(dir)) {
    const String name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Every entry read counts, dot names too: the work is bounded, not only
    // what is kept.
    ++walk.entries;
    walk.name_bytes += folder.size() - walk.top + name.size();
    if (walk.entries > kMaxListedEntries)
      walk.stopped = "holds more than the " + std::to_string(kMaxListedEntries) + " entries that a listing may read";
    else if (walk.name_bytes > kMaxListedNameBytes)
      walk.stopped = "holds more than the " + std::to_string(kMaxListedNameBytes) +
                     " bytes of names that a listing may read";
    if (!walk.stopped.empty()) break;
    if (name[0] != '.') names.push_back(name);
  }
  if (!walk.stopped.empty()) {
    // Which of its names were read first is the file system's choice: the
    // folder where a bound is passed gives none of them.
    walk.stopped_in = folder;
    ::closedir(dir);
    return;
  }
  // The file system's own order is arbitrary; the search order must not be.
  std::sort(names.begin(), names.end());
  const Int at = ::dirfd(dir);
  // A folder's own files come before its sub-folders are entered: a bound
  // passed below never hides them (a pack beside a crowded folder).
  std::vector<String> folders;
  for (const String& name : names) {
    struct stat info;
    if (::fstatat(at, name.c_str(), &info, walk.follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) {
      out.push_back(folder + name);
      continue;
    }
    // A folder reached again through a link is listed once: two links to
    // their own folder would otherwise list it 2^32 times.
    if (S_ISDIR(info.st_mode) && recursive && walk.listed.insert({info.st_dev, info.st_ino}).second)
      folders.push_back(name);
  }
  for (const String& name : folders) {
    if (depth == kMaxListedDepth) {
      walk.stopped = "holds folders deeper than the " + std::to_string(kMaxListedDepth) + " levels that a listing may read";
      walk.stopped_in = folder + name + '/';
      break;
    }
    const Int below = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (walk.follow_links ? 0 : O_NOFOLLOW));
    if (below >= 0) walkFolder(below, folder + name + '/', out, recursive, depth + 1, walk);
    if (!walk.stopped.empty()) break;
  }
  ::closedir(dir);
}

// Lists `folder` below `base`: a folder handle, whose links are not
// followed, or AT_FDCWD with a path, whose links are. `shown` is the
// folder's path for the one line logged when a bound stops the listing; the
// files listed before it are kept. False when one did.
Bool findFilesIn(Int base, const String& folder, const String& shown, FileList& out, Bool recursive) {
  FolderWalk walk;
  walk.follow_links = base == AT_FDCWD;
  walk.top = folder.size();
  const Int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  const Int handle = walk.follow_links ? ::openat(base, orDot(folder), flags) : openBeneath(base, folder, flags);
  if (handle < 0) return true;
  struct stat info;
  if (::fstat(handle, &info) == 0) walk.listed.insert({info.st_dev, info.st_ino});
  walkFolder(handle, folder, out, recursive, 0, walk);
  if (walk.stopped.empty()) return true;
  logMessage("(WW) Folder '%s' %s: '%s' and what follows it are not listed.", shown.c_str(), walk.stopped.c_str(),
             (shown + walk.stopped_in.substr(folder.size())).c_str());
  return false;
}

// A damaged pack of the data folder: the shipped data are incomplete, so the
// start stops. The reader's text is kept as logs and tools know it; the pack
// is named on a line of its own where that text does not name it. The
// program's entry shows what a failed start throws: the box is its, titled
// with the reader's text.
[[noreturn]] void stopOnDamagedPack(const String& text, const String& pack, Bool text_names_pack) {
  logMessage("%s", text.c_str());
  logMessage("(EE) Pack '%s' of the data folder is damaged; the game cannot start.", pack.c_str());
  throw cTitledString(text, pathFromUtf8(text_names_pack ? text : text + "\n" + pack));
}

// A pack that cannot be indexed whole, `text` telling why: one the player
// laid into the writable folder may be damaged, and the game goes on with
// the packs it can read; one of the data folder stops the start.
void refusePack(const String& text, const String& pack, Bool text_names_pack, Bool stops) {
  if (stops) stopOnDamagedPack(text, pack, text_names_pack);
  logMessage("%s", text.c_str());
  logMessage("(WW) Pack '%s' is skipped.", pack.c_str());
}

Bool syncFolder(Int base, const String& folder) {
  const Int handle = openBeneath(base, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return false;
  const Bool synced = ::fsync(handle) == 0;
  ::close(handle);
  return synced;
}

}  // namespace

cFileManager::cFileManager(const WString& root, const String& pack_extension, PackFilter filter)
    : cFileManager(pathToUtf8(root), pack_extension, filter) {}

cFileManager::cFileManager(const String& root, const String& pack_extension, PackFilter filter)
    : m_pack_handles(std::make_shared<cPackHandles>()) {
  LoadProfiler::reset();
  const UInt start = getTimeMs();
  m_pack_extension = toLowerAscii(pack_extension);
  // The root keeps its case: Linux names are case-sensitive.
  m_data_path = withSlash(root) + "data/";
  m_data_folder = pathFromUtf8(m_data_path);
  struct stat data_info;
  if (::stat(m_data_path.c_str(), &data_info) != 0 || !S_ISDIR(data_info.st_mode))
    throw cString<String>(m_data_path + ": the data folder is missing.");

  FileList names;
  m_data_unlisted = !listFolder(AT_FDCWD, m_data_path, m_data_path, names);
  indexListing(names, String());
  PackUse pack_use;
  indexPacks(m_data_path, 1, m_index, filter, pack_use);

  m_data_index = m_index;
  const String app_directory = readAppDirectory();
  m_writable_path = withSlash(getCommonAppDataFolder()) + app_directory + "/";
  m_writable_folder = pathFromUtf8(m_writable_path);
  createFolders(m_writable_path);
  makeOwnFolderPrivate(m_writable_path);
  // O_PATH: a folder that may be written but not listed is still ours.
  m_writable_handle = ::open(m_writable_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);

  m_packs.clear();
  m_index.swap(m_base_index);
  names.clear();
  m_writable_unlisted = !listFolder(m_writable_handle, String(), m_writable_path, names);
  indexListing(names, kWritableTag);
  indexPacks(m_writable_path, 0, m_base_index, filter, pack_use);
  for (const auto& entry : m_base_index) m_index.insert(entry);
  m_lookup.reserve(m_index.size());
  for (auto& entry : m_index) m_lookup.emplace(entry.first, &entry.second);
  m_lookup_ready = true;

  LoadProfiler::m_file_manager_ms = getTimeMs() - start;
}

cFileManager::~cFileManager() {
  if (m_writable_handle >= 0) ::close(m_writable_handle);
}

String cFileManager::readAppDirectory() {
  String app_directory;
  {
    const std::unique_ptr<cXML> constants(new cXML(String("sys/constants.xml"), cXML::eHold::OwnBound));
    iXML* game = nullptr;
    if (constants->getChild("game", game)) {
      WString name = game->getAttribute(WString(L"app_directory"));
      replaceChar(name, L'\\', L'/');
      if (name.empty()) name = game->getAttribute(WString(L"window_title"));
      app_directory = pathToUtf8(name);
    }
  }
  // The reader's own text first; the file it looked in on a line of its own.
  if (app_directory.empty()) throw cString<String>("app_directory not defined.\n" + m_data_path + "sys/constants.xml");
  return app_directory;
}

Bool cFileManager::listFolder(Int base, const String& folder, const String& shown, FileList& out) {
  const String below = withSlash(folder);
  FileList paths;
  const Bool whole = findFilesIn(base, below, shown, paths, true);
  for (const String& path : paths) out.push_back(path.substr(below.size()));
  return whole;
}

void cFileManager::indexListing(const FileList& names, const String& tag) {
  for (const String& name : names) {
    if (getExtension(name) == m_pack_extension) {
      m_packs.push_back(name);
      continue;
    }
    FileIndexEntry& entry = m_index[toLowerAscii(name)];
    entry = FileIndexEntry();
    entry.m_pack = tag;
    entry.m_from_data_folder = tag == kWritableTag ? 0 : 1;
    entry.m_path = name;
  }
}

void cFileManager::indexPacks(const String& folder, Int from_data_folder, Index& target, PackFilter filter,
                              PackUse& use) {
  std::sort(m_packs.begin(), m_packs.end());
  m_packs.erase(std::unique(m_packs.begin(), m_packs.end()), m_packs.end());
  std::vector<const String*> mounted;
  for (const String& pack : m_packs)
    if (!filter || filter(pack)) mounted.push_back(&pack);
  for (std::size_t i = 0; i < mounted.size(); ++i) {
    if (use.packs == kMaxPacks) {
      // Each pack costs its opening however small it is: the rest are
      // refused unread, with one text for them all.
      const String path = folder + *mounted[i];
      refusePack("Pack '" + path + "' comes after the " + std::to_string(kMaxPacks) +
                     " packs that a start may read; it is not read, nor are the packs after it (" +
                     std::to_string(mounted.size() - i) + " in all).",
                 path, true, from_data_folder);
      return;
    }
    ++use.packs;
    indexPack(folder, *mounted[i], from_data_folder, target, use);
  }
}

void cFileManager::indexPack(const String& folder, const String& pack_name, Int from_data_folder, Index& target,
                             PackUse& use) {
  std::vector<PackEntry> entries;
  String error;
  const String path = folder + pack_name;
  // A writable pack is read only through what was opened here, beneath the
  // folder's handle: a folder of its path may lead elsewhere later.
  const Int descriptor = from_data_folder ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                                          : openBeneath(m_writable_handle, pack_name, O_RDONLY | O_CLOEXEC);
  const PackState state = listPack(descriptor, path, entries, error, use);
  if (state == PackState::whole && !from_data_folder) m_pack_handles->keep(path, descriptor);
  else if (descriptor >= 0) ::close(descriptor);
  if (state != PackState::whole) {
    // A pack whose first record cannot be read adds nothing, wherever it lies.
    refusePack(error, path, state == PackState::unopened || state == PackState::refused,
               from_data_folder && state != PackState::unlisted);
    return;
  }
  for (const PackEntry& entry : entries) {
    if (entry.name.empty() || getFileName(entry.name).empty()) continue;
    FileIndexEntry& indexed = target[toLowerAscii(entry.name)];
    indexed.m_pack = pack_name;
    indexed.m_from_data_folder = from_data_folder;
    indexed.m_path = entry.name;
    indexed.m_position = entry.position;
  }
}

iFile* cFileManager::openFile(const String& name) {
  const UInt start = getTimeMs();
  const String key = toLowerAscii(name);
  const FileIndexEntry* found = find(key);
  if (!found) {
    logMessage("File '%s' not found.", key.c_str());
    return nullptr;
  }
  iFile* file = openEntry(*found);
  if (!file) return nullptr;
  ++LoadProfiler::m_open_count;
  LoadProfiler::m_open_ms += getTimeMs() - start;
  return file;
}

String cFileManager::describeFile(const String& name) {
  const FileIndexEntry* found = find(toLowerAscii(name));
  if (!found) return "'" + name + "'";
  if (found->m_pack.empty()) return "'" + m_data_path + found->m_path + "'";
  if (found->m_pack == kWritableTag) return "'" + m_writable_path + found->m_path + "'";
  const String& folder = found->m_from_data_folder ? m_data_path : m_writable_path;
  return "'" + found->m_path + "' in the pack '" + folder + found->m_pack + "'";
}

iFile* cFileManager::openShippedFile(const String& name) {
  const String key = toLowerAscii(name);
  auto found = m_data_index.find(key);
  if (found == m_data_index.end() && lookUpShipped(key)) found = m_data_index.find(key);
  return found == m_data_index.end() ? nullptr : openEntry(found->second);
}

iFile* cFileManager::openEntry(const FileIndexEntry& entry) {
  // A listed file can still fail to open: a damaged pack entry, a loose file
  // removed since the listing. Every reader takes that as a missing file;
  // the one error line is written here.
  try {
    if (entry.m_pack.empty()) return new cRealFile(m_data_path + entry.m_path, GENERIC_READ, OPEN_EXISTING);
    if (entry.m_pack == kWritableTag)
      return new cRealFile(m_writable_handle, orDot(belowFolder(entry.m_path)), m_writable_path + entry.m_path,
                           GENERIC_READ, OPEN_EXISTING);
    const String& folder = entry.m_from_data_folder ? m_data_path : m_writable_path;
    return new cZipFile(m_pack_handles, folder + entry.m_pack, entry.m_path, entry.m_position);
  } catch (const cString<String>& error) {
    lastErrorText() = error;
    logMessage("(EE) %s", error.c_str());
    return nullptr;
  }
}

const FileIndexEntry* cFileManager::find(const String& key) {
  const FileIndexEntry* found = nullptr;
  if (m_lookup_ready) {
    const auto at = m_lookup.find(key);
    found = at == m_lookup.end() ? nullptr : at->second;
  } else {
    const auto at = m_index.find(key);
    found = at == m_index.end() ? nullptr : &at->second;
  }
  if (found && found->m_pack == kWritableTag) return found;
  // The listing stopped at a bound: a loose writable file it did not reach
  // is still found by the name the game writes it under, so a player's
  // file is never hidden behind the data folder's, nor saved over.
  // Each name once, as a listing sees each file once.
  if (m_writable_unlisted && mayLookUp(key) && m_looked_up_on_disk.insert(key).second) {
    struct stat info;
    if (statBeneath(m_writable_handle, belowFolder(key), info) == 0 && S_ISREG(info.st_mode)) {
      setWritable(key, key);
      return &m_index[key];
    }
  }
  // A loose shipped file comes after everything else, so it is looked for
  // only when nothing else has the name.
  return found || !lookUpShipped(key) ? found : &m_index[key];
}

// Only names the listing could have given: the game's own, lower-cased,
// no pack, no dot name (which a listing skips, so no ".." part either).
Bool cFileManager::mayLookUp(const String& key) const {
  return key == toLowerAscii(key) && getExtension(key) != m_pack_extension && key.find("/.") == String::npos &&
         key.compare(0, 1, ".") != 0;
}

Bool cFileManager::lookUpShipped(const String& key) {
  if (!m_data_unlisted || !mayLookUp(key) || !m_looked_up_in_data.insert(key).second) return false;
  // Links followed, as the data folder's listing follows them.
  struct stat info;
  if (::stat((m_data_path + belowFolder(key)).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  FileIndexEntry entry;
  entry.m_path = belowFolder(key);
  m_data_index[key] = entry;
  // Before the writable folder is indexed the index is the data side's, and
  // becomes the base the writable files are laid over.
  if (m_lookup_ready) m_base_index[key] = entry;
  FileIndexEntry& indexed = m_index[key];
  indexed = entry;
  if (m_lookup_ready) m_lookup[key] = &indexed;
  return true;
}

void cFileManager::setWritable(const String& key, const String& relative) {
  FileIndexEntry& entry = m_index[key];
  entry = FileIndexEntry();
  entry.m_pack = kWritableTag;
  entry.m_from_data_folder = 0;
  entry.m_path = relative;
  if (m_lookup_ready) m_lookup[key] = &entry;
}

String cFileManager::writableRelativePath(const String& key) {
  // A file already in the writable folder keeps its real name on disk.
  const FileIndexEntry* found = find(key);
  if (found && found->m_pack == kWritableTag) return found->m_path;
  return key;
}

iFile* cFileManager::createFile(const String& name, Bool truncate) {
  String key = toLowerAscii(name);
  replaceChar(key, '\\', '/');
  const String relative = writableRelativePath(key);
  const String below = belowFolder(relative);
  createFoldersAt(m_writable_handle, below);
  iFile* file = new cRealFile(m_writable_handle, orDot(below), m_writable_path + relative, GENERIC_READ | GENERIC_WRITE,
                              truncate ? CREATE_ALWAYS : OPEN_EXISTING);
  setWritable(key, relative);
  return file;
}

Int cFileManager::saveFile(const String& name, const void* data, UInt size) {
  String key = toLowerAscii(name);
  replaceChar(key, '\\', '/');
  const String relative = writableRelativePath(key);
  const String below = belowFolder(relative);
  const String path = m_writable_path + relative;
  const Int base = m_writable_handle;
  createFoldersAt(base, below);
  const std::size_t slash = below.rfind('/');
  const String folder = slash == String::npos ? String() : below.substr(0, slash + 1);
  // A dot name is never indexed, so a temporary left by a crash stays unseen.
  const String temporary = folder + "." + below.substr(folder.size()) + ".tmp";
  const String shown_temporary = m_writable_path + temporary;
  const String failure = "Can't write file \"" + path + "\".";
  // The failure carries its cause, so that the player can be told the remedy
  // that fits; what lies in the way is named.
  const auto fail = [&failure](Int error, const String& at) {
    const eSaveFault fault = saveFaultOf(error);
    return cSaveError(failure, fault, fault == eSaveFault::Blocked ? at : String());
  };
  {
    // What lies at the name (a crash's leftover, or anything laid there) is
    // removed, links themselves and not their targets; a folder stays and
    // the save fails. The temporary is then always a new file of our own.
    unlinkBeneath(base, temporary, 0);
    std::unique_ptr<cRealFile> file;
    try {
      file.reset(new cRealFile(base, temporary, shown_temporary, GENERIC_WRITE, CREATE_NEW));
    } catch (const cString<String>&) {
      const Int error = errno;
      struct stat info;
      if (statBeneath(base, temporary, info) == 0) throw fail(EEXIST, shown_temporary);
      // A folder of the name that is a link (or a file) is what lies in the
      // way: the save never follows it out of the folder.
      const String blocked = blockedFolderBeneath(base, temporary);
      throw fail(blocked.empty() ? error : ELOOP, blocked.empty() ? shown_temporary : m_writable_path + blocked);
    }
    errno = 0;
    const Int written = file->write(data, static_cast<Int>(size));
    if (written != static_cast<Int>(size) || !file->sync()) {
      const Int error = errno;
      file.reset();
      unlinkBeneath(base, temporary, 0);
      throw fail(error, shown_temporary);
    }
  }
  if (renameBeneath(base, temporary, below) != 0) {
    const Int error = errno;
    unlinkBeneath(base, temporary, 0);
    throw fail(error, path);
  }
  syncFolder(base, folder);
  setWritable(key, relative);
  return static_cast<Int>(size);
}

Bool cFileManager::deleteFile(const String& name) {
  const String key = toLowerAscii(name);
  const auto found = m_index.find(key);
  const Bool writable = found != m_index.end() && found->second.m_pack == kWritableTag;
  const String relative = writable ? found->second.m_path : name;
  if (unlinkBeneath(m_writable_handle, belowFolder(relative), 0) != 0) return false;
  if (writable) unindexWritable(key);
  return true;
}

void cFileManager::unindexWritable(const String& key) {
  const auto found = m_index.find(key);
  if (found == m_index.end() || found->second.m_pack != kWritableTag) return;
  const auto hidden = m_base_index.find(key);
  if (hidden != m_base_index.end()) {
    found->second = hidden->second;
  } else {
    m_lookup.erase(key);
    m_index.erase(found);
  }
}

Bool cFileManager::renameFile(const String& name, const String& new_name) {
  const String key = toLowerAscii(name);
  const FileIndexEntry* found = find(key);
  if (!found || found->m_pack != kWritableTag) {
    errno = ENOENT;
    return false;
  }
  // The new name lies in the file's own folder, as that folder is named on
  // disk.
  const String relative = found->m_path;
  const String new_relative = belowFolder(relative.substr(0, relative.rfind('/') + 1) + getFileName(new_name));
  // Whatever lies at the new name stays: a rename would replace a file.
  struct stat info;
  if (statBeneath(m_writable_handle, new_relative, info) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT || renameBeneath(m_writable_handle, belowFolder(relative), new_relative) != 0) return false;
  syncFolder(m_writable_handle, new_relative.substr(0, new_relative.rfind('/') + 1));
  unindexWritable(key);
  setWritable(toLowerAscii(new_name), new_relative);
  return true;
}

Bool cFileManager::fileExists(const String& name) { return find(toLowerAscii(name)) != nullptr; }

// Only "no such name" (or a file where a folder should be) says nothing
// lies there.
eDiskEntry cFileManager::writableEntry(const String& name) {
  struct stat info;
  if (statBeneath(m_writable_handle, belowFolder(name), info) == 0)
    return S_ISREG(info.st_mode) ? eDiskEntry::File : eDiskEntry::Other;
  // A link among its folders is never looked through: what lies there is
  // not known.
  return errno == ENOENT || errno == ENOTDIR ? eDiskEntry::None : eDiskEntry::Unknown;
}

Bool cFileManager::isWritableFile(const String& name) {
  const FileIndexEntry* found = find(name);
  return found && found->m_pack == kWritableTag;
}

Bool cFileManager::realFileExists(const String& path) {
  Int handle;
  do {
    handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (handle < 0 && (errno == EAGAIN || errno == EINTR));
  if (handle < 0) return false;
  ::close(handle);
  return true;
}

Bool cFileManager::realFileExists(const WString& path) { return realFileExists(pathToUtf8(path)); }

void cFileManager::findFiles(const WString& folder, WFileList& out, Bool recursive) {
  FileList paths;
  const String below = withSlash(pathToUtf8(folder));
  findFilesIn(AT_FDCWD, below, below, paths, recursive);
  for (const String& path : paths) out.push_back(pathFromUtf8(path));
}

iFile* cFileManager::openRealFileForWrite(const String& path, Bool truncate) {
  String copy = path;
  replaceChar(copy, '\\', '/');
  createFolders(copy);
  return new cRealFile(copy, GENERIC_READ | GENERIC_WRITE, truncate ? CREATE_ALWAYS : OPEN_EXISTING);
}

iFile* cFileManager::openRealFileForWrite(const WString& path, Bool truncate) {
  return openRealFileForWrite(pathToUtf8(path), truncate);
}

void cFileManager::listFiles(const String& prefix, FileList& out, Bool recursive) {
  const String lower = toLowerAscii(prefix);
  for (auto it = m_index.lower_bound(lower); it != m_index.end(); ++it) {
    const String& key = it->first;
    if (key.compare(0, lower.size(), lower) != 0) break;
    // Without recursion: the names directly below the prefix.
    if (recursive || key.find('/', lower.size()) == String::npos) out.push_back(key);
  }
}

void cFileManager::listWritableFiles(const String& folder, FileList& out) {
  // The folder is searched as a folder whatever its last character; each
  // name keeps what follows the given text, so without a final '/' it
  // begins with one.
  FileList found;
  const String below = belowFolder(folder);
  findFilesIn(m_writable_handle, below.empty() || below.back() == '/' ? below : below + '/', m_writable_path + below,
              found, false);
  for (const String& file : found) out.push_back(file.substr(below.size()));
  out.erase(std::remove_if(out.begin(), out.end(),
                           [this](const String& name) { return getExtension(name) == m_pack_extension; }),
            out.end());
}

void cFileManager::moveFile(const String& source, const String& target) {
  String copy = target;
  replaceChar(copy, '\\', '/');
  // A target in the writable folder lands where that folder lies now.
  const Bool writable = copy.compare(0, m_writable_path.size(), m_writable_path) == 0;
  const Int base = writable ? m_writable_handle : AT_FDCWD;
  const String name = writable ? belowFolder(copy.substr(m_writable_path.size())) : copy;
  Int moved = -1;
  if (writable) {
    unlinkBeneath(base, name, 0);
    createFoldersAt(base, name);
    const std::size_t slash = name.rfind('/');
    const String last = slash == String::npos ? name : name.substr(slash + 1);
    const Int folder = openBeneath(base, name.substr(0, name.size() - last.size()), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      moved = ::renameat(AT_FDCWD, source.c_str(), folder, last.c_str());
      ::close(folder);
    }
  } else {
    ::unlink(name.c_str());
    createFolders(name);
    moved = ::rename(source.c_str(), name.c_str());
  }
  if (moved != 0) {
    {
      cRealFile from(source, GENERIC_READ, OPEN_EXISTING);
      cRealFile to(base, name, copy, GENERIC_WRITE, CREATE_ALWAYS);
      std::vector<char> block(131072);
      for (LongLong left = from.getSize(); left > 0;) {
        const Int step = static_cast<Int>(std::min<LongLong>(left, static_cast<LongLong>(block.size())));
        const Int got = from.read(block.data(), step);
        if (got <= 0 || to.write(block.data(), got) != got)
          throw cString<String>("File \"" + source + "\" can't be moved into \"" + target + "\".\n" +
                                getSystemErrorText());
        left -= got;
      }
    }
    ::unlink(source.c_str());
  }
  // Only a file that landed in the writable folder can be served by name.
  if (!writable) return;
  const String key = toLowerAscii(name);
  setWritable(key, name);
  if (iResourceManager* resources = iResourceManager::instance()) resources->removeResource(key);
}

void cFileManager::moveFile(const WString& source, const WString& target) {
  moveFile(pathToUtf8(source), pathToUtf8(target));
}

}  // namespace Engine
