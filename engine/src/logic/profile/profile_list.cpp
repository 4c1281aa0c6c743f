#include "profile_list.h"

#include <set>
#include <utility>
#include <vector>

#include "log/log.h"
#include "logic/player_name.h"
#include "logic/profile.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "profile_bounds.h"
#include "profile_files.h"
#include "unread_files.h"
#include "xml/xml.h"

namespace Engine {
namespace ProfileList {
namespace {

const char* const kListFile = "profiles.xml";
const char* const kBackupSuffix = ".backup";

// The document when the file parses and holds no more than the store
// writes there; a missing, empty or broken file gives null (`error`, when
// given, tells what the parser or the bound found). A file that cannot be
// read is marked unread (told, never written).
iXML* loadIfGood(const String& path, String* error = nullptr) {
  if (!ProfileFiles::readable(path) || !ProfileFiles::exists(path) || ProfileFiles::isEmpty(path)) return nullptr;
  String found;
  iXML* doc = ProfileFiles::loadDocument(path, found);
  if (found.empty()) return doc;
  ProfileFiles::dropDocument(doc);
  if (error) *error = found;
  return nullptr;
}

String nameOf(const iXML& props) {
  String name;
  utf16ToUtf8String(props.getAttribute(WString(L"Name")), name);
  return name;
}

// A property file that names its player. Its ID can be hers when it is the
// ID's main file, or the backup of a main file that does not parse; the
// backup of a main file that names another player holds her values, but
// its ID is the other player's.
struct NamedFile {
  String name;
  ULong id = 0;
  String file;
  Bool backup = false;
  Bool owns_id = false;
};

// What a cScanOnce keeps, by folder.
struct Kept {
  Int holders = 0;
  std::map<String, std::vector<String>> names;
  std::map<String, std::vector<NamedFile>> named;
};
Kept g_kept;

std::vector<String> findPlayerFiles(const String& folder) {
  std::set<String> names;
  for (const String& file : ProfileFiles::list(folder))
    if (idOfFileName(file) != 0) names.insert(file);
  if (UnreadFiles::folderUnread(folder)) return {names.begin(), names.end()};
  std::size_t found = 0;
  for (ULong id = 1; id <= ProfileBounds::kMostProbedIds && found < ProfileBounds::kMostPlayers; ++id) {
    const String main_file = cProfile::formatProfileId(id) + ".xml";
    Bool any = false;
    for (const String& file : {main_file, main_file + kBackupSuffix}) {
      if (!names.count(file) && !ProfileFiles::exists(folder + file)) continue;
      names.insert(file);
      any = true;
    }
    found += any;
  }
  return {names.begin(), names.end()};
}

std::vector<NamedFile> readNamedFiles(const String& folder) {
  std::vector<NamedFile> named;
  for (const String& file : playerFileNames(folder)) {
    const ULong id = idOfFileName(file);
    if (id == 0) continue;
    const String main_file = file.substr(0, file.find(".xml") + 4);
    // Only the name the store gives the ID is read for it: "001.xml" beside
    // "00000001.xml" would give two players one ID.
    if (main_file != cProfile::formatProfileId(id) + ".xml") continue;
    const Bool backup = file != main_file;
    Bool owns_id = true;
    String main_owner;
    if (backup) {
      if (iXML* main_doc = loadIfGood(folder + main_file)) {
        main_owner = nameOf(*main_doc);
        ProfileFiles::dropDocument(main_doc);
        owns_id = false;
      }
    }
    iXML* doc = loadIfGood(folder + file);
    if (!doc) continue;
    const String name = nameOf(*doc);
    ProfileFiles::dropDocument(doc);
    if (name.empty() || !takesName(name, folder + file)) continue;
    // The backup of a file that names the same player is an older copy.
    if (!owns_id && (main_owner.empty() || storedName(main_owner) == storedName(name))) continue;
    named.push_back({name, id, file, backup, owns_id});
  }
  return named;
}

std::vector<NamedFile> scan(const String& folder) {
  if (g_kept.holders == 0) return readNamedFiles(folder);
  const auto kept = g_kept.named.find(folder);
  if (kept != g_kept.named.end()) return kept->second;
  return g_kept.named[folder] = readNamedFiles(folder);
}

// Name -> the highest ID whose file names its player and can be hers.
std::map<String, ULong> owners(const std::vector<NamedFile>& named) {
  std::map<String, ULong> players;
  for (const NamedFile& file : named) {
    if (!file.owns_id) continue;
    ULong& known = players[file.name];
    if (file.id > known) known = file.id;
  }
  return players;
}

}  // namespace

cScanOnce::cScanOnce() { ++g_kept.holders; }

cScanOnce::~cScanOnce() {
  if (--g_kept.holders == 0) g_kept = Kept();
}

std::vector<String> playerFileNames(const String& folder) {
  if (g_kept.holders == 0) return findPlayerFiles(folder);
  const auto kept = g_kept.names.find(folder);
  if (kept != g_kept.names.end()) return kept->second;
  return g_kept.names[folder] = findPlayerFiles(folder);
}

iXML* load(const String& folder, String& path) {
  const String list = folder + kListFile;
  const String backup = list + kBackupSuffix;
  path = list;
  String error;
  if (iXML* doc = loadIfGood(list, &error)) return doc;
  if (!error.empty()) logMessage("(EE) Profile list '%s': %s", list.c_str(), error.c_str());
  // One that cannot be read was logged and told as such.
  const Bool unread = !UnreadFiles::refusal(list).empty();
  const Bool damaged = ProfileFiles::exists(list) && !unread;
  if (!ProfileFiles::exists(backup)) {
    if (damaged) logMessage("(EE) Profile list '%s' is damaged and has no backup.", list.c_str());
    return nullptr;
  }
  const char* state = unread ? "unreadable" : damaged ? "damaged" : "missing";
  logMessage("(WW) Profile list '%s' is %s: loading '%s'.", list.c_str(), state, backup.c_str());
  path = backup;
  error.clear();
  if (iXML* doc = loadIfGood(backup, &error)) return doc;
  if (!error.empty()) logMessage("(EE) Profile list '%s': %s", backup.c_str(), error.c_str());
  logMessage("(EE) Profile list backup '%s' is damaged too.", backup.c_str());
  return nullptr;
}

std::map<String, ULong> rebuild(const String& folder) {
  const std::map<String, ULong> players = owners(scan(folder));
  if (!players.empty())
    logMessage("(WW) Profile list of '%s' rebuilt from %u player files.", folder.c_str(),
               static_cast<UInt>(players.size()));
  return players;
}

ULong entryId(const iXML& entry) {
  ULong id = 0;
  fromString(id, entry.getAttribute(WString(L"ID")));
  return id;
}

Bool isSound(const iXML& root) {
  std::map<ULong, std::set<String>> names_by_id;
  const UInt count = root.getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr)) break;
    const ULong id = entryId(*child);
    if (id == 0) return false;
    std::set<String>& names = names_by_id[id];
    names.insert(nameOf(*child));
    if (names.size() > 1) return false;
  }
  return true;
}

String ownerOf(const String& folder, ULong id, String* file) {
  const String path = folder + cProfile::formatProfileId(id) + ".xml";
  for (const String& read : {path, path + kBackupSuffix}) {
    if (iXML* doc = loadIfGood(read)) {
      const String name = nameOf(*doc);
      ProfileFiles::dropDocument(doc);
      if (file) *file = read;
      return name;
    }
  }
  return String();
}

Bool takesName(const String& name, const String& file) {
  if (isPlayerName(name)) return true;
  logMessage("(WW) Profile file '%s' names a player by a name New player refuses; it is left as it is.", file.c_str());
  return false;
}

String storedName(const String& name) { return xmlEscapeAttribute(wideToUtf8(utf8ToWide(name))); }

ULong findOwnFile(const String& folder, const String& name) {
  const std::map<String, ULong> players = owners(scan(folder));
  const auto found = players.find(name);
  return found == players.end() ? 0 : found->second;
}

String findAnyFile(const String& folder, const String& name) {
  const NamedFile* best = nullptr;
  const std::vector<NamedFile> named = scan(folder);
  for (const NamedFile& file : named) {
    if (file.name != name) continue;
    if (!best || std::make_pair(!file.backup, file.id) > std::make_pair(!best->backup, best->id)) best = &file;
  }
  return best ? best->file : String();
}

std::set<String> namedPlayers(const String& folder) {
  std::set<String> names;
  for (const NamedFile& file : scan(folder)) names.insert(file.name);
  return names;
}

Bool anyOnDisk(const String& folder) {
  if (ProfileFiles::exists(folder + kListFile) || ProfileFiles::exists(folder + kListFile + kBackupSuffix)) return true;
  return !playerFileNames(folder).empty();
}

ULong idOfFileName(const String& file_name) {
  const std::size_t digits = file_name.find_first_not_of("0123456789");
  if (digits == 0 || digits == String::npos || digits > 10) return 0;
  const String rest = file_name.substr(digits);
  if (rest != ".xml" && rest != ".xml.backup") return 0;
  const unsigned long long id = std::stoull(file_name.substr(0, digits));
  return id > 0xFFFFFFFFull ? 0 : static_cast<ULong>(id);
}

}  // namespace ProfileList
}  // namespace Engine
