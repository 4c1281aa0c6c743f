#include "logic/profile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/assert.h"
#include "core/cstring.h"
#include "log/log.h"
#include "logic/player_name.h"
#include "logic/properties.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "pending_players.h"
#include "profile_bounds.h"
#include "profile_files.h"
#include "profile_list.h"
#include "property_text.h"
#include "save_failure.h"
#include "settings/constants.h"
#include "unread_files.h"
#include "xml/xml.h"

namespace Engine {
namespace {

const char* const kListFile = "profiles.xml";
const char* const kBackupSuffix = ".backup";
const std::uint64_t kLargestId = 0xFFFFFFFFu;
// Files the listing missed are few (made since it was read); a folder that
// shows more is not one whose files the store can tell.
const Int kMostLookUps = 4096;

String listPath() { return cProfile::getProfileFolder() + kListFile; }

// A list the store writes must be one it reads again: players found only in
// files are not taken in past a bound (profile_bounds.h).
void logLeftOut(std::size_t files) {
  if (files == 0) return;
  logMessage(
      "(WW) Profile list '%s' takes in at most %u players found only in files: %u more files are left "
      "as they are.",
      listPath().c_str(), static_cast<unsigned>(ProfileBounds::kMostTakenIn), static_cast<unsigned>(files));
}

String propertyPath(ULong id) { return cProfile::getProfileFolder() + cProfile::formatProfileId(id) + ".xml"; }

// A file of the ID that could not be read in this run (or lies in a folder
// that could not be listed): what is in memory for it came from no file.
Bool unread(ULong id) {
  const String path = propertyPath(id);
  return !UnreadFiles::refusal(path).empty() || !UnreadFiles::refusal(path + kBackupSuffix).empty();
}

String attributeUtf8(const iXML& element, const wchar_t* name) {
  return wideToUtf8(element.getAttribute(WString(name)));
}

// The whole attribute text, without the 255-byte cap of wideToUtf8.
String wholeAttributeUtf8(const iXML& element, const wchar_t* name) {
  String text;
  utf16ToUtf8String(element.getAttribute(WString(name)), text);
  return text;
}

// A file whose failed save leaves it holding what it would write lost
// nothing.
SaveFailure::eUnsaved unsavedBy(const String& path, const String& text) {
  return ProfileFiles::holds(path, text) ? SaveFailure::eUnsaved::Nothing : SaveFailure::eUnsaved::Progress;
}

void storeValues(const iXML& doc) {
  const UInt count = doc.getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!doc.getChildAt(i, child, nullptr)) break;
    storePropertyText(attributeUtf8(*child, L"t"), attributeUtf8(*child, L"n"), attributeUtf8(*child, L"v"));
  }
}

// A player deleted while the list could not be written stays deleted for
// the run, though the list on disk still names her.
void dropDeleted(std::map<String, ULong>& players) {
  for (const auto& [id, name] : PendingPlayers::deleted()) {
    const auto listed = players.find(name);
    if (listed != players.end() && listed->second == id) players.erase(listed);
  }
}

// Her own file holds her values now: the file they came from is free.
void freeSource(const String& name) {
  const PendingPlayers::Player* kept = PendingPlayers::find(name);
  if (kept && !kept->source.empty()) PendingPlayers::keep(name, {kept->id, kept->text, String()});
}

// The files that hold a kept player's only values on disk.
Bool isHeld(const String& path) {
  const String key = toLowerAscii(path);
  const std::map<String, PendingPlayers::Player>& kept = PendingPlayers::all();
  return std::any_of(kept.begin(), kept.end(),
                     [&key](const auto& entry) { return toLowerAscii(entry.second.source) == key; });
}

// A player's file, keeping its backup, unless the file or its backup holds
// a kept player's only values on disk: then that player's own file must be
// written first.
void writeHolding(const String& path, const String& text) {
  for (const String& file : {path, path + kBackupSuffix})
    if (isHeld(file))
      throw cString<String>("'" + path + "' is not written: '" + file +
                            "' holds the values of a player whose own file is not written yet");
  ProfileFiles::writeKeepingBackup(path, text);
}

}  // namespace

cProfile::cProfile(const char* user) : m_user_name(user ? user : "") { load(); }

cProfile::cProfile(const WString& user) : m_user_name(wideToUtf8(user)) { load(); }

cProfile::~cProfile() {
  if (!m_deleted) {
    m_now_playing = false;
    m_list_dirty = true;
    if (!writeAll(true)) keepUnsaved();
  }
  clearProperties();
}

// A save that fails ends nothing: it is logged and told to the player with
// what it left unsaved (`unsaved` tells it), and the values stay in memory,
// so the next save that succeeds writes them. One that left no progress
// unsaved counts as saved.
template <class Write, class Unsaved>
Bool cProfile::saveOne(const String& path, Write write, Unsaved unsaved) {
  try {
    write();
  } catch (...) {
    const SaveFailure::eUnsaved left = unsaved();
    SaveFailure::report(path, left);
    return left != SaveFailure::eUnsaved::Progress;
  }
  SaveFailure::saved(path);
  return true;
}

// The list stays dirty until it is written. A list on disk that differs
// from it only in its mark that the game runs or was closed, which nothing
// reads, names every player as this one would.
Bool cProfile::saveList() {
  const String path = listPath();
  const auto unsaved = [this, &path] {
    if (ProfileFiles::holds(path, buildProfileListText())) return SaveFailure::eUnsaved::Nothing;
    if (!ProfileFiles::holds(path, listText(!m_now_playing))) return SaveFailure::eUnsaved::Progress;
    return m_now_playing ? SaveFailure::eUnsaved::Nothing : SaveFailure::eUnsaved::ClosingMark;
  };
  if (saveOne(path, [this] { writeProfileList(); }, unsaved)) return true;
  m_list_dirty = true;
  return false;
}

void cProfile::load() {
  {
    // Nothing is written until the players are read: the folder is read
    // once, not once for each player looked for.
    const ProfileList::cScanOnce scan;
    const Bool listed_any = readPlayers();
    // An object that holds no profile only names the players, so that one
    // of them can be chosen; it writes nothing.
    if (m_user_name.empty()) return;
    if (m_current_user != m_user_name) {
      m_current_user = m_user_name;
      m_list_dirty = true;
    }
    // A new player's ID lies above every file on disk: there is nothing to
    // read, and a missing file is no damage.
    if (m_headers.count(m_user_name)) {
      readValues();
    } else {
      addProfileEntry();
      // Beside a list, her first load finds no file of hers, as any
      // player's lost file is found: the warning is logged once, and one
      // line says that her file is not lost, only not written yet.
      if (listed_any) {
        logMessage("(WW) Profile file has been corrupted, try to load backup");
        logMessage("(II) Profile file '%s' is a new player's: there is nothing to load yet.",
                   propertyPath(m_headers[m_user_name]).c_str());
      }
    }
  }
  m_now_playing = true;
  m_list_dirty = true;
  writeAll(false);
}

// The list, its backup, or the players' own files when both are lost; false
// when the folder holds none of them.
Bool cProfile::readPlayers() {
  const String folder = getProfileFolder();
  const Bool on_disk = ProfileList::anyOnDisk(folder);
  if (on_disk) {
    String list_path;
    if (iXML* doc = ProfileList::load(folder, list_path)) {
      readProfileList(*doc);
      ProfileFiles::dropDocument(doc);
      addUnlistedPlayers();
    } else {
      // The list and its backup are lost: the players' own files name them
      // (a player named only by another's backup takes a new ID). The
      // players of the lowest IDs come first.
      const std::map<String, ULong> found = ProfileList::rebuild(folder);
      std::vector<std::pair<ULong, String>> by_id;
      for (const auto& [name, id] : found) by_id.emplace_back(id, name);
      std::sort(by_id.begin(), by_id.end());
      std::size_t left_out = 0;
      for (const auto& [id, name] : by_id) {
        if (m_headers.size() >= ProfileBounds::kMostTakenIn) {
          ++left_out;
          continue;
        }
        m_headers.emplace(name, id);
        m_next_id = std::max<ULong>(m_next_id, id + 1);
      }
      for (const String& name : ProfileList::namedPlayers(folder)) {
        if (m_headers.count(name) || found.count(name)) continue;
        if (m_headers.size() >= ProfileBounds::kMostTakenIn)
          ++left_out;
        else
          m_headers.emplace(name, ownOrFreshId(name));
      }
      logLeftOut(left_out);
    }
  }
  dropDeleted(m_headers);
  addPendingPlayers();
  return on_disk;
}

// A player whose file was written while the list could not be (a list
// that could not be read, a full disk) is named by her file alone: the
// list takes her in under its ID, which no listed player holds.
void cProfile::addUnlistedPlayers() {
  const String folder = getProfileFolder();
  std::set<ULong> known;
  for (const auto& entry : m_headers) known.insert(entry.second);
  // Past the bound their files are not even read.
  std::size_t left_out = 0;
  for (const String& file : ProfileList::playerFileNames(folder)) {
    const ULong id = ProfileList::idOfFileName(file);
    if (id == 0 || !known.insert(id).second) continue;
    if (m_headers.size() >= ProfileBounds::kMostTakenIn) {
      ++left_out;
      continue;
    }
    String owner_file;
    const String name = ProfileList::ownerOf(folder, id, &owner_file);
    if (name.empty() || m_headers.count(name)) continue;
    // New player's rules: a name a listed player has, letter case aside, is
    // refused as any other that breaks them.
    const Bool taken = std::any_of(m_headers.begin(), m_headers.end(),
                                   [&name](const auto& entry) { return samePlayerName(name, entry.first); });
    if (!ProfileList::takesName(taken ? String() : name, owner_file)) continue;
    logMessage("(WW) Profile list '%s' does not name the player '%s' of '%s'; she is added.", listPath().c_str(),
               name.c_str(), owner_file.c_str());
    m_headers.emplace(name, id);
    m_next_id = std::max<ULong>(m_next_id, id + 1);
  }
  logLeftOut(left_out);
}

// Her values kept from a save that failed earlier in this run come first:
// her file holds older ones.
void cProfile::readValues() {
  if (readKeptValues()) return;
  Bool named_other = false;
  if (readOwnFile(named_other)) return;
  // Her file exists but could not be read: a failed load, told to her. She
  // keeps her ID and her file, which nothing writes in this run.
  if (unread(m_headers[m_user_name])) return;
  // Her saves must never write over another player's file; and with her
  // own files lost, a file elsewhere that names her holds her values.
  if (!named_other && ProfileList::findAnyFile(getProfileFolder(), m_user_name).empty()) return;
  m_headers[m_user_name] = ownOrFreshId(m_user_name);
  m_list_dirty = true;
  if (readKeptValues()) return;
  // The file of that ID may be gone with its backup left (a deletion that
  // had to keep the backup, which holds her values).
  const String path = getProfileFolder() + getProfileId() + ".xml";
  if (ProfileFiles::exists(path) || ProfileFiles::exists(path + kBackupSuffix)) readOwnFile(named_other);
}

// Her file, or its backup when the file is lost or broken; false when
// neither holds her values or her file names another player.
Bool cProfile::readOwnFile(Bool& named_other) {
  named_other = false;
  String path = getProfileFolder() + getProfileId() + ".xml";
  iXML* doc = loadOwnXml(path, named_other);
  if (named_other) return false;
  if (!doc && !UnreadFiles::refusal(path).empty()) return false;
  if (!doc) {
    logMessage("(WW) Profile file has been corrupted, try to load backup");
    // Neither the file nor its backup: the player was listed and the
    // program ended before her first save.
    const Bool has_backup = ProfileFiles::exists(path + kBackupSuffix);
    if (has_backup)
      logMessage("(WW) Profile file '%s' is missing or broken; its backup is tried.", path.c_str());
    else if (ProfileFiles::exists(path))
      logMessage("(WW) Profile file '%s' is broken, and it has no backup.", path.c_str());
    else
      logMessage("(WW) Profile file '%s' was never written, nor its backup.", path.c_str());
    path += kBackupSuffix;
    if (has_backup) doc = loadOwnXml(path, named_other);
    if (!doc) keepDamaged(path.substr(0, path.size() - std::strlen(kBackupSuffix)));
  }
  if (!doc) return false;
  storeValues(*doc);
  dropXml(doc);
  UnreadFiles::forget(path);
  return true;
}

// A damaged file whose values no backup gave would be written over by her
// next save: it is kept under another name first, and she is told. Where it
// cannot be, nothing writes over it in this run. An empty file holds nothing
// to keep; beside a backup that could not be read, nothing writes over it.
void cProfile::keepDamaged(const String& path) {
  if (!ProfileFiles::exists(path) || !UnreadFiles::refusal(path).empty() ||
      !UnreadFiles::refusal(path + kBackupSuffix).empty() || ProfileFiles::isEmpty(path))
    return;
  String cause;
  const String aside = ProfileFiles::keepAside(path, cause);
  if (aside.empty())
    UnreadFiles::markFile(path, UnreadFiles::eWhy::Damaged, "it is damaged and cannot be kept aside: " + cause);
  else
    UnreadFiles::keptAside(path, aside);
}

Bool cProfile::readKeptValues() {
  const PendingPlayers::Player* kept = PendingPlayers::find(m_user_name);
  if (!kept) return false;
  const cXML doc(kept->text.data(), static_cast<UInt>(kept->text.size()));
  storeValues(doc);
  return true;
}

iXML* cProfile::loadOwnXml(const String& path, Bool& named_other) const {
  iXML* doc = loadXml(path);
  if (!doc) return nullptr;
  String owner;
  utf16ToUtf8String(doc->getAttribute(WString(L"Name")), owner);
  if (owner.empty() || ProfileList::storedName(owner) == ProfileList::storedName(m_user_name)) return doc;
  logMessage("(WW) Profile file '%s' names the player '%s', not '%s'.", path.c_str(), owner.c_str(),
             m_user_name.c_str());
  dropXml(doc);
  named_other = true;
  return nullptr;
}

Bool cProfile::save() {
  m_list_dirty = true;
  return writeAll(true);
}

// Each file is saved on its own: one that fails is logged and told once,
// and the others are still written. The order keeps what the files on disk
// rely on. A player whose values lie only in a file of an ID not hers has
// her own file written first, and while it cannot be, that file is neither
// replaced nor removed (writeHolding). The other kept players' files come
// before the list that names them, and the list before the player's own
// file; the kept players stay kept until that list is written. A list that
// could not be read gives IDs the store cannot trust: nothing is written.
// True when the list and the player's own file were written.
Bool cProfile::writeAll(Bool with_properties) {
  if (m_user_name.empty()) return true;
  const String list = listPath();
  if (!UnreadFiles::refusal(list).empty()) return saveList();
  const auto own = m_headers.find(m_user_name);
  const String own_path = own == m_headers.end() ? String() : propertyPath(own->second);
  std::set<String> tried = {list};
  Bool own_saved = !with_properties;
  const auto saveOwn = [&] {
    tried.insert(own_path);
    own_saved = saveOne(own_path, [this] { writeProperties(); },
                        [this, &own_path] { return unsavedBy(own_path, buildPropertiesText(m_user_name)); });
    if (own_saved) freeSource(m_user_name);
  };
  std::vector<String> written;
  const std::map<String, PendingPlayers::Player> kept = PendingPlayers::all();
  for (const Bool holders : {true, false}) {
    for (const auto& [name, player] : kept) {
      if (player.source.empty() == holders) continue;
      const auto listed = m_headers.find(name);
      if (listed == m_headers.end() || unread(listed->second)) continue;
      if (with_properties && name == m_user_name) {
        if (holders) saveOwn();
        continue;
      }
      const String path = propertyPath(listed->second);
      const String& text = player.text;
      tried.insert(path);
      if (!saveOne(path, [&path, &text] { writeHolding(path, text); }, [&path, &text] { return unsavedBy(path, text); }))
        continue;
      freeSource(name);
      written.push_back(name);
    }
  }
  const Bool list_saved = saveList();
  if (with_properties && !tried.count(own_path)) saveOwn();
  if (list_saved) {
    for (const String& name : written) PendingPlayers::forget(name);
    if (with_properties && own_saved) PendingPlayers::forget(m_user_name);
  }
  SaveFailure::settle(tried);
  return list_saved && own_saved;
}

Bool cProfile::hasUnsavedProgress() { return SaveFailure::failing() || PendingPlayers::any(); }

Bool cProfile::unsavedAfterRetry() {
  if (!hasUnsavedProgress()) return false;
  cProfile* profile = instance();
  if (profile && !profile->m_deleted) profile->save();
  return hasUnsavedProgress();
}

void cProfile::endRun() { SaveFailure::runEnds(); }

void cProfile::resetRun() {
  PendingPlayers::clear();
  UnreadFiles::clear();
  SaveFailure::reset();
}

// Her values go with this object: kept for the run, they are found again
// when she is chosen, and the next save that succeeds writes them.
void cProfile::keepUnsaved() {
  const auto found = m_headers.find(m_user_name);
  // Values that came from no file, since hers could not be read, are no
  // progress to write over it: she is read again when chosen.
  if (found == m_headers.end() || unread(found->second)) return;
  const PendingPlayers::Player* kept = PendingPlayers::find(m_user_name);
  PendingPlayers::keep(m_user_name, {found->second, buildPropertiesText(m_user_name), kept ? kept->source : String()});
}

// Players made or left while saves failed stay listed for the run, under
// the ID they were kept with: a list on disk that names one under another
// ID was written before she moved.
void cProfile::addPendingPlayers() {
  const std::map<String, PendingPlayers::Player> kept = PendingPlayers::all();
  for (const auto& [name, player] : kept) {
    const auto listed = m_headers.find(name);
    if (listed != m_headers.end() && listed->second == player.id) continue;
    if (listed != m_headers.end()) m_headers.erase(listed);
    const ULong id = heldByAnother(player.id, name) ? takeFreshId() : player.id;
    if (id != player.id) PendingPlayers::keep(name, {id, player.text, player.source});
    m_headers.emplace(name, id);
    m_next_id = std::max<ULong>(m_next_id, id + 1);
  }
}

Bool cProfile::heldByAnother(ULong id, const String& name) const {
  return std::any_of(m_headers.begin(), m_headers.end(),
                     [id, &name](const auto& entry) { return entry.second == id && entry.first != name; });
}

// The ID of the file that names her, unless another player holds it; else
// a new one. Her values left in a file whose ID is not hers (the backup of
// a file that names another player, a file another player holds) go with
// her: kept as a player's unsaved values are, the next save that succeeds
// writes them under her new ID, and nobody's save can write over them
// first.
ULong cProfile::ownOrFreshId(const String& name) {
  const String folder = getProfileFolder();
  ULong id = ProfileList::findOwnFile(folder, name);
  if (id != 0 && !heldByAnother(id, name)) return id;
  id = takeFreshId();
  // Her values kept in this run are newer than any file.
  if (PendingPlayers::find(name)) return id;
  const String found = ProfileList::findAnyFile(folder, name);
  String text;
  if (found.empty() || !ProfileFiles::read(folder + found, text)) {
    logMessage("(WW) Profile list '%s': player '%s' has no file; her new ID is %u.", listPath().c_str(), name.c_str(),
               static_cast<unsigned>(id));
    return id;
  }
  logMessage("(WW) Profile list '%s': player '%s' has her values only in '%s%s'; her new ID is %u.",
             listPath().c_str(), name.c_str(), folder.c_str(), found.c_str(), static_cast<unsigned>(id));
  PendingPlayers::keep(name, {id, text, folder + found});
  return id;
}

void cProfile::deleteProfile(const char* name) {
  const auto found = m_headers.find(name ? name : "");
  if (found == m_headers.end()) return;
  PendingPlayers::forget(found->first);
  // The player in use is not written by this object any more: while saves
  // fail, her values are kept as when she is left.
  if (found->first != m_user_name && SaveFailure::failing()) keepUnsaved();
  // Her files go once the list without her is written: while it cannot
  // be, the list on disk names her, and the deletion is kept for the run.
  PendingPlayers::keepDeletion(found->first, found->second);
  m_headers.erase(found);

  const String next = m_headers.empty() ? String() : m_headers.begin()->first;
  m_current_user = next;
  m_user_name = next;
  m_list_dirty = true;
  m_deleted = true;
  saveList();
  SaveFailure::tellHeld();
}

// The deletions are meant: the backup of the list must not bring the
// players back, and exactly their files go (a longer ID with the same
// leading digits belongs to someone else).
void cProfile::finishDeletions() {
  const std::map<ULong, String> deleted = PendingPlayers::deleted();
  if (deleted.empty()) return;
  const String backup = listPath() + kBackupSuffix;
  if (!m_headers.empty())
    ProfileFiles::write(backup, buildProfileListText());
  else if (ProfileFiles::exists(backup))
    ProfileFiles::remove(backup);
  const String folder = getProfileFolder();
  // A file that holds a kept player's only values stays until her own file
  // is written; the deletion waits for it.
  std::map<ULong, String> waiting;
  // Her files are looked up by the names the store gives them, whatever a
  // listing of the folder holds.
  for (const auto& [id, name] : deleted) {
    const String own_file = folder + formatProfileId(id) + ".xml";
    for (const String& file : {own_file, own_file + kBackupSuffix}) {
      if (!ProfileFiles::exists(file)) continue;
      if (isHeld(file))
        waiting.emplace(id, name);
      else
        ProfileFiles::remove(file);
    }
  }
  PendingPlayers::forgetDeletions();
  for (const auto& [id, name] : waiting) PendingPlayers::keepDeletion(name, id);
}

void cProfile::getProfileNames(std::list<String>& out) const {
  for (const auto& entry : m_headers) out.push_back(entry.first);
}

String cProfile::getProfileId() const {
  const auto found = m_headers.find(m_user_name);
  if (found == m_headers.end()) throw "ProfileID error.";
  return formatProfileId(found->second);
}

String cProfile::formatProfileId(ULong id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", static_cast<unsigned>(id));
  return text;
}

Bool cProfile::hasBool(const String& name) const {
  return properties<ePropertyType::Bool>().count(name) != 0;
}

// A damaged list must not hand out an ID that an earlier player's files
// still use: the new ID lies above every listed ID and every property file
// or backup on disk.
void cProfile::addProfileEntry() {
  m_headers[m_user_name] = takeFreshId();
  clearProperties();
  m_list_dirty = true;
}

// Past the largest ID (a damaged NextID can point there) the lowest ID
// nobody uses is taken, so two players never share one.
ULong cProfile::takeFreshId() {
  std::set<ULong> used;
  for (const auto& entry : m_headers) used.insert(entry.second);
  for (const auto& [name, player] : PendingPlayers::all()) used.insert(player.id);
  for (const auto& entry : PendingPlayers::deleted()) used.insert(entry.first);
  for (const String& file : ProfileList::playerFileNames(getProfileFolder()))
    used.insert(ProfileList::idOfFileName(file));
  used.erase(0);
  // The listing may miss a file (a folder that cannot be listed, a file
  // made since): the ID's own file names are looked up on disk too, a
  // bounded number of times. A look-up that cannot tell (a folder that may
  // not be searched) ends it: the folder counts as one that cannot be
  // listed, nothing is written there, and the ID need only be free in memory.
  const String folder = getProfileFolder();
  Int look_ups = 0;
  Bool blind = false;
  const auto onDisk = [&](const String& path) {
    if (blind) return false;
    const eDiskEntry entry = ProfileFiles::exists(path) ? eDiskEntry::File : ProfileFiles::onDiskAs(path);
    if (entry != eDiskEntry::Unknown && ++look_ups <= kMostLookUps) return entry != eDiskEntry::None;
    UnreadFiles::markFolder(folder, entry == eDiskEntry::Unknown ? "its files cannot be looked up"
                                                                 : "too many files lie above its listed ones");
    blind = true;
    return false;
  };
  const auto taken = [&](std::uint64_t id) {
    const String path = propertyPath(static_cast<ULong>(id));
    return used.count(static_cast<ULong>(id)) != 0 || onDisk(path) || onDisk(path + kBackupSuffix);
  };
  const std::uint64_t above = used.empty() ? 1 : std::uint64_t{*used.rbegin()} + 1;
  std::uint64_t id = std::max<std::uint64_t>({m_next_id, 1, above});
  while (id <= kLargestId && taken(id)) ++id;
  if (id > kLargestId) {
    id = 1;
    while (id < kLargestId && taken(id)) ++id;
  }
  m_next_id = static_cast<ULong>(std::min<std::uint64_t>(id + 1, kLargestId));
  return static_cast<ULong>(id);
}

void cProfile::writeProfileList() {
  if (!m_list_dirty) return;
  m_list_dirty = false;
  // An object that holds no profile has no player to make current: only a
  // deletion through it changes the list.
  if (m_user_name.empty() && !m_deleted) return;
  const String path = listPath();
  if (m_headers.empty()) {
    if (ProfileFiles::exists(path)) ProfileFiles::remove(path);
  } else {
    // What the store writes, it reads again.
    const String excess = ProfileBounds::playersExcess(m_headers.size());
    if (!excess.empty()) throw cString<String>("'" + path + "' is not written: it would name " + excess);
    ProfileFiles::writeKeepingBackup(path, buildProfileListText(), &ProfileList::isSound);
  }
  finishDeletions();
}

void cProfile::readProfileList(const iXML& root) {
  fromString(m_next_id, root.getAttribute(WString(L"NextID")));
  const String next_id = attributeUtf8(root, L"NextID");
  if (!next_id.empty() && !wholeNumber<ULong>(next_id))
    logMessage("(WW) Profile list '%s': NextID '%s' is read as %u.", listPath().c_str(), next_id.c_str(),
               static_cast<unsigned>(m_next_id));
  const String current = wholeAttributeUtf8(root, L"CurrentUser");
  if (!current.empty()) m_current_user = current;
  fromString(m_now_playing, root.getAttribute(WString(L"NowPlaying")));
  struct Entry {
    String name;
    ULong id;
    String id_text;
  };
  std::vector<Entry> entries;
  std::map<ULong, std::set<String>> names_by_id;
  const UInt count = root.getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr)) break;
    Entry entry{attributeUtf8(*child, L"Name"), ProfileList::entryId(*child), attributeUtf8(*child, L"ID")};
    names_by_id[entry.id].insert(entry.name);
    entries.push_back(std::move(entry));
  }
  // An ID listed for two players belongs to the one its file names.
  const String folder = getProfileFolder();
  const auto damaged = [&](const Entry& entry) {
    if (entry.id == 0) return true;
    return names_by_id[entry.id].size() > 1 &&
           ProfileList::storedName(ProfileList::ownerOf(folder, entry.id)) != ProfileList::storedName(entry.name);
  };
  std::vector<String> moved;
  for (const Entry& entry : entries) {
    if (damaged(entry)) {
      logMessage("(WW) Profile list '%s': player '%s' has the damaged ID '%s'.", listPath().c_str(), entry.name.c_str(),
                 entry.id_text.c_str());
      moved.push_back(entry.name);
      continue;
    }
    // An ID read only in part ("1abc", "1e40") keeps the number it starts
    // with, as a value does.
    if (!wholeNumber<ULong>(entry.id_text))
      logMessage("(WW) Profile list '%s': player '%s' has the ID '%s'; it is read as %u.", listPath().c_str(),
                 entry.name.c_str(), entry.id_text.c_str(), static_cast<unsigned>(entry.id));
    m_headers.emplace(entry.name, entry.id);
    m_next_id = std::max<ULong>(m_next_id, entry.id + 1);
  }
  // The player's own file names her: her values are found again under her
  // ID, and the list is never written with the damaged one.
  for (const String& name : moved) {
    if (m_headers.count(name)) continue;
    const ULong id = ownOrFreshId(name);
    m_headers.emplace(name, id);
    m_next_id = std::max<ULong>(m_next_id, id + 1);
  }
  m_list_dirty = false;
}

void cProfile::writeProperties() {
  if (m_user_name.empty()) return;
  ENGINE_ASSERT(!m_headers.empty());
  const String path = getProfileFolder() + getProfileId() + ".xml";
  // Her values may lie in a backup that could not be read: her file must
  // not become what a later run reads instead.
  const String refused = UnreadFiles::refusal(path + kBackupSuffix);
  if (!refused.empty()) throw cString<String>(refused);
  writeHolding(path, buildPropertiesText(m_user_name));
}

void cProfile::setPropertyFromText(const String& type, const String& name, const String& text) {
  storePropertyText(type, name, text);
}

void cProfile::clearProperties() { clearAllProperties(); }

String cProfile::buildProfileListText() const { return listText(m_now_playing); }

String cProfile::listText(Bool now_playing) const {
  String text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  text += "<Profiles NextID=\"" + std::to_string(m_next_id) + "\" CurrentUser=\"" +
          ProfileList::storedName(m_user_name) + "\" NowPlaying=\"" + (now_playing ? "1" : "0") + "\" >\n";
  for (const auto& [name, id] : m_headers) {
    text += "<Profile Name=\"" + ProfileList::storedName(name) + "\" ID=\"" + std::to_string(id) + "\" />\n";
  }
  text += "</Profiles>";
  return text;
}

String cProfile::buildPropertiesText(const String& user) { return propertiesText(user); }

Bool cProfile::profilesFileExists() { return ProfileList::anyOnDisk(getProfileFolder()); }

void cProfile::getCurrentUser(String& out, Bool* has_file) {
  out.clear();
  const String folder = getProfileFolder();
  if (!ProfileList::anyOnDisk(folder)) return;
  String path;
  iXML* doc = ProfileList::load(folder, path);
  if (!doc) {
    // Without a list the current player is known only when there is one.
    std::map<String, ULong> players = ProfileList::rebuild(folder);
    dropDeleted(players);
    if (has_file) *has_file = false;
    if (players.size() != 1) return;
    out = players.begin()->first;
    if (has_file) *has_file = ProfileFiles::exists(folder + formatProfileId(players.begin()->second) + ".xml");
    return;
  }
  out = wholeAttributeUtf8(*doc, L"CurrentUser");
  // A current user the list does not hold would become a new, empty player:
  // the first listed player in ascending order is taken instead.
  std::map<String, ULong> listed;
  // A player deleted in this run while the list could not be written.
  Bool current_deleted = false;
  const UInt count = doc->getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!doc->getChildAt(i, child, nullptr)) break;
    const String name = wholeAttributeUtf8(*child, L"Name");
    const ULong id = ProfileList::entryId(*child);
    if (PendingPlayers::isDeleted(name, id)) {
      current_deleted = current_deleted || name == out;
      continue;
    }
    listed.emplace(name, id != 0 ? id : ProfileList::findOwnFile(folder, name));
  }
  ProfileFiles::dropDocument(doc);
  auto found = listed.find(out);
  if (found == listed.end() && !listed.empty()) {
    found = listed.begin();
    if (!current_deleted)
      logMessage("(WW) Profile list '%s': current user '%s' is not listed; '%s' is used.", path.c_str(), out.c_str(),
                 found->first.c_str());
    out = found->first;
  } else if (current_deleted) {
    out.clear();
  }
  if (has_file)
    *has_file = found != listed.end() && found->second != 0 &&
                ProfileFiles::exists(folder + formatProfileId(found->second) + ".xml");
}

String cProfile::getProfileFolder() {
  String folder;
  if (iConstants* constants = iConstants::instance()) constants->getString("game", "profiles", folder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A missing, empty or unparsable file gives no document: an empty file is
// what an interrupted write leaves, and must send the caller to the backup.
// So does a file that cannot be read, which is marked unread instead: no
// damage, and never written in this run.
iXML* cProfile::loadXml(const String& path) {
  if (!ProfileFiles::readable(path) || !ProfileFiles::exists(path)) return nullptr;
  if (ProfileFiles::isEmpty(path)) {
    logMessage("(WW) Profile file '%s' is empty.", path.c_str());
    return nullptr;
  }
  String error;
  iXML* doc = ProfileFiles::loadDocument(path, error);
  if (!error.empty()) {
    logMessage("(EE) Profile file '%s': %s", path.c_str(), error.c_str());
    ProfileFiles::dropDocument(doc);
    return nullptr;
  }
  return doc;
}

void cProfile::dropXml(iXML* doc) { ProfileFiles::dropDocument(doc); }

}  // namespace Engine
