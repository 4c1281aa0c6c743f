// A profile folder from untrusted bytes: parts separated by zero bytes, each
// a file name on its first line and the file's bytes after it (the list, its
// backup, players' files and backups under any ID). Creating a new player
// there must leave every file already on disk as it was and give her an ID
// nobody else is listed with; then every listed player (of a list of more
// than 16, 16 spread over it) loads and saves, and each save's list names
// every player once with IDs of their own.
// A name starting with '!' lays a file that cannot be opened (its mode,
// another owner), a part named "!" alone makes the folder one that cannot
// be listed, and a part named "?" alone one that cannot be searched (no
// look-up of a name in it can tell): such a file, or then every file, never
// changes, and only then may a save fail. A name starting with '+' lays a
// file larger than any the store writes: a damaged one, which must be
// refused before any byte of it is read. A name starting with '*' lays a
// file of about a mebibyte, on either side of the store's bound: its bytes
// are a head, a middle and a tail split by the byte 1, and the middle is
// repeated, each '#' in it replaced by the repeat's number (the whole text
// is repeated when it holds no such split). A name starting with '#' (with
// or without a file) is one whose save fails, as with a folder at its
// temporary name: it never changes, and one such file keeps no other from
// being written: with only the list's files failing every player's own
// file is saved, and with only players' files failing the list is.
// A damaged player's file no backup holds is kept aside (renamed) before
// her save; a file named as such a kept one may keep it from that.
// What the store writes it reads again: no file it saves passes a mebibyte,
// no list it saves names more than 512 players, and where every save
// succeeded, a new run finds each player's saved value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <string>

#include "files/save_error.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "memory_files.h"
#include "platform/message_box.h"
#include "xml/xml.h"

namespace {

const UInt kLargestFile = 1u << 20;
const std::size_t kMostPlayed = 16;

// A file larger than any the store writes: reading it is a find.
class cOversizedFile : public Engine::iFile {
 public:
  explicit cOversizedFile(Int size) : m_size(size) {}
  LongLong getSize() override { return m_size; }
  LongLong seek(LongLong, Int) override { return 0; }
  Int read(void*, Int) override { std::abort(); }
  Int write(const void*, Int) override { return 0; }
  void close() override {}

 private:
  Int m_size;
};

// Files that cannot be opened, are too large or cannot be saved, and a
// folder that cannot be listed or searched, as an ordinary user meets them.
class cUnreadableFiles : public FuzzSupport::cMemoryFileManager {
 public:
  Engine::iFile* openFile(const String& name) override {
    const String key = Engine::toLowerAscii(name);
    if (hidden() || unopenable.count(key)) return nullptr;
    if (oversized.count(key) && files.count(key)) return new cOversizedFile((64 << 20) + Int(files[key].size()));
    return cMemoryFileManager::openFile(name);
  }
  Int saveFile(const String& name, const void* data, UInt size) override {
    if (blocked.count(Engine::toLowerAscii(name)))
      throw Engine::cSaveError("Can't write file \"" + name + "\".", Engine::eSaveFault::Blocked, "." + name + ".tmp");
    // A file the store's own reader would refuse.
    if (size > kLargestFile) std::abort();
    // The damaged file is replaced.
    oversized.erase(Engine::toLowerAscii(name));
    return cMemoryFileManager::saveFile(name, data, size);
  }
  Bool fileExists(const String& name) override { return !hidden() && cMemoryFileManager::fileExists(name); }
  void listWritableFiles(const String& folder, Engine::FileList& out) override {
    if (unlistable) throw "Permission denied";
    if (!unsearchable) cMemoryFileManager::listWritableFiles(folder, out);
  }
  Engine::eDiskEntry writableEntry(const String& name) override {
    if (unsearchable) return Engine::eDiskEntry::Unknown;
    return cMemoryFileManager::writableEntry(name);
  }
  bool hidden() const { return unlistable || unsearchable; }

  std::set<String> unopenable;
  std::set<String> oversized;
  std::set<String> blocked;
  bool unlistable = false;
  bool unsearchable = false;
};

// Every profile's ID, and no ID twice.
void checkList(const Engine::cProfile& profile, FuzzSupport::cMemoryFileManager& files) {
  const std::string text = files.files["profiles.xml"];
  if (text.empty()) return;
  const Engine::cXML list(text.data(), static_cast<UInt>(text.size()));
  std::set<WString> ids;
  std::set<WString> names;
  for (UInt i = 0; i < list.getChildrenCount(); ++i) {
    Engine::iXML* entry = nullptr;
    if (!list.getChildAt(i, entry, nullptr)) std::abort();
    if (!ids.insert(entry->getAttribute(WString(L"ID"))).second) std::abort();
    names.insert(entry->getAttribute(WString(L"Name")));
  }
  if (names.size() != profile.getProfileCount() || names.size() > 512) std::abort();
}

// About a mebibyte from a few bytes (see the top of the file).
std::string amplified(const std::string& body) {
  const std::size_t first = body.find('\x01');
  const std::size_t second = first == std::string::npos ? first : body.find('\x01', first + 1);
  const bool split = second != std::string::npos;
  const std::string head = split ? body.substr(0, first) : std::string();
  const std::string middle = split ? body.substr(first + 1, second - first - 1) : body;
  const std::string tail = split ? body.substr(second + 1) : std::string();
  if (middle.empty()) return head + tail;
  const std::size_t target = kLargestFile - 256 + body.size() % 512;
  std::string file = head;
  for (unsigned repeat = 0; file.size() + tail.size() < target; ++repeat) {
    for (const char c : middle) {
      if (c == '#')
        file += std::to_string(repeat);
      else
        file += c;
    }
  }
  return file + tail;
}

// A damaged file no backup holds may leave its name only for one of the
// names it is kept aside under, every byte with it.
bool keptAside(const FuzzSupport::cMemoryFileManager& files, const std::string& name, const std::string& bytes) {
  for (int n = 1; n <= 16; ++n) {
    const auto aside = files.files.find(name + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)));
    if (aside != files.files.end() && aside->second == bytes) return true;
  }
  return false;
}

}  // namespace

// A file that cannot be read tells the player in a box: on a desktop that
// box would wait for a click and stop the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Platform::setWarningBoxSink([](const String&, const String&, SDL_Window*) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  cUnreadableFiles files;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    const std::string part = input.substr(start, end - start);
    const std::size_t line = part.find('\n');
    std::string name = part.substr(0, line);
    files.unlistable = files.unlistable || name == "!";
    files.unsearchable = files.unsearchable || name == "?";
    const bool unopenable = name.size() > 1 && name[0] == '!';
    const bool oversized = name.size() > 1 && name[0] == '+';
    const bool blocked = name.size() > 1 && name[0] == '#';
    const bool large = name.size() > 1 && name[0] == '*';
    if (unopenable || oversized || blocked || large) name.erase(0, 1);
    const bool valid = !name.empty() && name.find('/') == std::string::npos && name != "!" && name != "?";
    if (valid && blocked) files.blocked.insert(Engine::toLowerAscii(name));
    if (line != std::string::npos && valid) {
      const std::string body = part.substr(line + 1);
      files.files[Engine::toLowerAscii(name)] = large ? amplified(body) : body;
      if (unopenable) files.unopenable.insert(Engine::toLowerAscii(name));
      if (oversized) files.oversized.insert(Engine::toLowerAscii(name));
    }
    start = end + 1;
  }
  // A damaged file no backup holds is kept aside under a free name: with
  // such names taken it cannot be, and it is then not written over.
  bool asides = false;
  for (const auto& [name, bytes] : files.files) asides = asides || name.find(".xml.damaged") != std::string::npos;
  const bool unread = files.hidden() || !files.unopenable.empty() || asides;
  const bool list_blocked = files.blocked.count("profiles.xml") || files.blocked.count("profiles.xml.backup");
  const bool players_blocked =
      files.blocked.size() > (files.blocked.count("profiles.xml") + files.blocked.count("profiles.xml.backup"));
  const bool list_saved = !unread && !list_blocked;
  Engine::cProfile::resetRun();
  Engine::clearAllProperties();
  const std::map<String, std::string> before = files.files;
  // The list on disk is written only when nothing could not be read.
  {
    Engine::cProfile newcomer("zz new");
    if (list_saved) checkList(newcomer, files);
  }
  // `others`: the players' files that can be read are checked too, but for
  // one that names the newcomer: she is no newcomer then but the player of
  // that file, found by it, and her save writes it.
  const auto unchanged = [&files, &before](bool others) {
    for (const auto& [name, bytes] : before) {
      const bool list = name == "profiles.xml" || name == "profiles.xml.backup";
      const bool hers = bytes.find("Name=\"zz new\"") != std::string::npos;
      const bool kept =
          files.hidden() || files.unopenable.count(name) || files.blocked.count(name) || (others && !list && !hers);
      const auto now = files.files.find(name);
      if (kept && (now == files.files.end() ? !keptAside(files, name, bytes) : now->second != bytes)) std::abort();
    }
    if (files.hidden() && files.files.size() != before.size()) std::abort();
  };
  unchanged(true);
  std::list<String> listed;
  {
    Engine::cProfile newcomer("zz new");
    newcomer.getProfileNames(listed);
  }
  // Each player's load reads the whole folder: of a list of hundreds, an
  // even spread of them is played, so that an input stays well within the
  // timeout.
  std::list<String> players;
  const std::size_t stride = (listed.size() + kMostPlayed - 1) / kMostPlayed;
  std::size_t at = 0;
  for (const String& player : listed)
    if (at++ % stride == 0) players.push_back(player);
  // The players whose values, taken in just within the bound, passed it
  // with the value this run adds: their own files are not written.
  std::set<String> full;
  for (const String& player : players) {
    Engine::cProfile profile(player.c_str());
    Engine::setProperty<Engine::ePropertyType::Int>("played", 1);
    if (Engine::cProfile::buildPropertiesText(player).size() > kLargestFile) full.insert(player);
    if (!profile.save() && !unread && files.blocked.empty() && !full.count(player)) std::abort();
    if (list_saved) checkList(profile, files);
    // One failing file keeps no other from being written. (A damaged list
    // may name a player by the empty name, which holds no profile.)
    if (unread || players_blocked || player.empty() || full.count(player)) continue;
    const auto own = files.files.find(profile.getProfileId() + ".xml");
    if (own == files.files.end() || own->second.find("<p n=\"played\" v=\"1\" t=\"Int\" />") == std::string::npos)
      std::abort();
  }
  if (unread || !files.blocked.empty()) unchanged(false);
  // A new run reads what the saves wrote.
  if (!unread && files.blocked.empty()) {
    Engine::cProfile::resetRun();
    for (const String& player : players) {
      if (player.empty() || full.count(player)) continue;
      Engine::clearAllProperties();
      Engine::cProfile profile(player.c_str());
      Int played = 0;
      if (!Engine::findProperty<Engine::ePropertyType::Int>("played", played) || played != 1) std::abort();
    }
  }
  Engine::clearAllProperties();
  return 0;
}
