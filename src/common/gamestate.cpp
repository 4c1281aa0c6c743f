/*
 * Keeps the player's progress in step with the engine profile. Named values are read and written
 * through the typed property calls; loadProfile copies them into the fields with counts and
 * indices clamped, and saveProfile writes the fields back under numbered keys and asks the profile
 * to save. resetProfile puts both the fields and the profile keys to a new player's defaults, and
 * startPlayer runs it before loading. Volumes are clamped, applied to the engine and stored back
 * in the profile, and the notification, tutorial and tool-tip flags are reloaded with each reset
 * and load.
 */
#include "common/gamestate.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/gui/notification.h"
#include "common/gui/tooltip.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"
#include "core/assert.h"
#include "log/log.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "settings/settings.h"
#include "sound/music.h"
#include "sound/soundmanager.h"
#include "system/datavalue.h"
#include "xml/xml.h"

cGameState* g_game_state = nullptr;

namespace {

using Engine::ePropertyType;

// Coins and stars earned or lost: never below 0, held at the largest Int.
Int heldSum(Int value, Int amount) {
  // The sum is taken in LongLong so the Int addition cannot overflow first: 2000000000 plus
  // 500000000 gives INT_MAX, and 5 plus -8 gives 0.
  return static_cast<Int>(std::clamp<LongLong>(static_cast<LongLong>(value) + amount, 0, INT_MAX));
}

// Coming soon (1) by release level, variant and world.
constexpr Bool kComingSoon[3][2][4] = {
    {{0, 0, 1, 1}, {0, 0, 1, 1}},
    {{0, 0, 0, 1}, {0, 0, 1, 1}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}},
};

// A damaged file must not reach the engine's range checks; a volume that
// is no number at all keeps the default.
Float clampVolume(Float volume) {
  // std::clamp passes NaN through unchanged, since every comparison with it is false, so it is
  // caught here first.
  if (std::isnan(volume)) return 1.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

// What a difficulty adds to a wave entry's factors, whose neutral value is
// 1: at most a tenth or ten times as tough, hard-hitting, quick to fire or
// fast. Out of range a factor keeps 0.
constexpr Float kMinFactor = -0.9f;
constexpr Float kMaxFactor = 9.0f;

void readFactor(const Engine::iXML& element, const wchar_t* key, Float& factor) {
  readInRange(element, key, factor, kMinFactor, kMaxFactor, "game/complexity.xml");
}

void readFactors(const Engine::iXML& element, DifficultyFactors& factors) {
  readFactor(element, L"factor_health", factors.m_health);
  readFactor(element, L"factor_hit_power", factors.m_hit_power);
  readFactor(element, L"factor_speed_attack", factors.m_attack_speed);
  readFactor(element, L"factor_speed_move", factors.m_move_speed);
}

Float settingsVolume(const char* key) {
  Float volume = 1.0f;
  if (Engine::iSettings* settings = Engine::iSettings::instance()) settings->getFloat("Sound", key, volume);
  return volume;
}

}  // namespace

cGameState::cGameState() {
  // The notification is made first, because resetProfile and loadProfile reload its flags through
  // loadShownFlags.
  m_notification = std::make_unique<cNotification>(*this);
  m_tutorial = createTutorialManager();
  readDifficultyFactors();
  if (Engine::cProfile::profilesFileExists()) {
    String user;
    Engine::cProfile::getCurrentUser(user, nullptr);
    startPlayer(user);
  } else {
    resetProfile();
  }
}

cGameState::~cGameState() = default;

void cGameState::readDifficultyFactors() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  if (!resources) return;
  Engine::cXML* document = resources->getXML("game/complexity.xml");
  if (!document) return;
  Engine::iXML* element = nullptr;
  // Index 0 holds the easy factors and index 1 the hard ones, matching m_difficulty's values; a
  // missing element leaves that entry as it was constructed.
  if (document->getChild("easy", element)) readFactors(*element, m_factors[0]);
  if (document->getChild("hard", element)) readFactors(*element, m_factors[1]);
  document->release();
}

Int cGameState::getInt(const char* name, Int value) const {
  Engine::findProperty<ePropertyType::Int>(name, value);
  return value;
}

void cGameState::setInt(const char* name, Int value) { Engine::setProperty<ePropertyType::Int>(name, value); }

Int cGameState::getClampedInt(const char* name, Int value, Int low, Int high) {
  Int stored = 0;
  // E.g. a stored 300 with bounds 0 and 255 is logged, stored as 255 and returned as 255; an
  // absent key returns the default even when it lies outside the bounds.
  if (!Engine::findProperty<ePropertyType::Int>(name, stored)) return value;
  if (stored >= low && stored <= high) return stored;
  const Int clamped = std::clamp(stored, low, high);
  Engine::logMessage("(WW) Profile value '%s' = %d is out of range.", name, stored);
  setInt(name, clamped);
  return clamped;
}

Float cGameState::getFloat(const char* name, Float value) const {
  Engine::findProperty<ePropertyType::Float>(name, value);
  return value;
}

void cGameState::setFloat(const char* name, Float value) { Engine::setProperty<ePropertyType::Float>(name, value); }

const char* cGameState::getString(const char* name, const char* value) const {
  // One static buffer is shared by every call, so the pointer outlives the call. loadProfile turns
  // each record's text into a record before it calls getString again.
  static String copy;
  String stored;
  if (!Engine::findProperty<ePropertyType::String>(name, stored)) return value;
  copy = stored;
  return copy.c_str();
}

void cGameState::setString(const char* name, const char* value) { Engine::setProfileString(name, value ? value : ""); }

Bool cGameState::setMoney(Int value) {
  // E.g. setMoney(-5) leaves 0 and returns false.
  m_money = std::max(value, 0);
  return value >= 0;
}

void cGameState::addMoney(Int amount) {
  m_money = heldSum(m_money, amount);
}

Bool cGameState::setStars(Int value) {
  m_stars = std::max(value, 0);
  return value >= 0;
}

void cGameState::addStars(Int count) {
  m_stars = heldSum(m_stars, count);
  Engine::logMessage("(II) Stars added: %d", count);
  // Every change of stars is saved at once.
  saveProfile();
}

Int cGameState::getWorldScore(UInt world) {
  if (world >= static_cast<UInt>(kMaxStoredCount)) return 0;
  // E.g. world 5 with two scores stored grows the list to six, the new entries 0. Worlds at or
  // past kMaxStoredCount read 0 and are never stored.
  if (world >= m_world_scores.size()) m_world_scores.resize(world + 1, 0);
  return m_world_scores[world];
}

void cGameState::setWorldScore(UInt world, Int score) {
  if (world >= static_cast<UInt>(kMaxStoredCount)) return;
  if (world >= m_world_scores.size()) m_world_scores.resize(world + 1, 0);
  m_world_scores[world] = score;
}

// operator[] makes a default record for an unknown slot, and that slot is then saved with the
// others.
HeroSlotRecord& cGameState::getHeroSlot(Int slot_id) { return m_hero_slots[slot_id]; }

void cGameState::setHeroSlot(Int slot_id, const HeroSlotRecord& record) { m_hero_slots[slot_id] = record; }

// A player made where the list cannot be written (a read-only folder, a
// full disk at the first start) is in use, though no list exists yet.
Bool cGameState::isFirstRun() {
  const Engine::cProfile* profile = Engine::cProfile::instance();
  return !(profile && !profile->getUserName().empty()) && !Engine::cProfile::profilesFileExists();
}

Bool cGameState::isWorldComingSoon(Int world) const {
  if (m_release_level < 0 || m_release_level > 2 || world < 0 || world > 3) return false;
  // The bounds match the table's three release levels and four worlds; anything outside them reads
  // as not coming soon.
  return kComingSoon[m_release_level][m_coming_soon_variant ? 1 : 0][world];
}

void cGameState::applyVolumes(Float sound, Float music) {
  sound = clampVolume(sound);
  music = clampVolume(music);
  if (Engine::cSoundManager* manager = Engine::cSoundManager::instance()) manager->setVolume(sound);
  musicSetVolume(music);
  // The clamped values go back into the profile, so the next save mends a damaged file.
  setFloat("Sound", sound);
  setFloat("Music", music);
}

void cGameState::resetProfile() {
  m_money = m_stars = m_lives = m_world = m_mission = 0;
  m_world_scores.clear();
  m_speed_factor = 6;
  m_speed_up = m_paused = m_manage_towers = false;
  m_hero_drag_source = 0;
  m_difficulty = 0;
  m_hero_slots.clear();

  // The stars are kept under "shop_money", as loadProfile and saveProfile also use it; m_money is
  // not stored at all.
  setInt("shop_money", 0);
  setInt("last_world", 0);
  setInt("last_mission", 0);
  setInt("unlocked_worlds", 1);
  setInt("hero_towers_count", 0);
  setInt("shop_last_opened_page", 0);
  setInt("enemy_soldiers_died", 0);
  // A new player takes the volumes from the settings, or full volume when none are set there.
  applyVolumes(settingsVolume("Sound"), settingsVolume("Music"));

  m_release_level = 1;
  m_coming_soon_variant = false;
  loadShownFlags();
  Engine::logMessage(" --- New profile has been created.");
}

void cGameState::loadShownFlags() {
  m_notification->loadShownFlags();
  if (m_tutorial) m_tutorial->loadDoneMask();
  if (g_tool_tip) g_tool_tip->loadShownFlags();
}

Engine::cProfile* cGameState::getEngineProfile() {
  Engine::cProfile* profile = Engine::cProfile::instance();
  if (!profile) {
    String user;
    Engine::cProfile::getCurrentUser(user, nullptr);
    profile = new Engine::cProfile(user.c_str());
  }
  Engine::logMessage(" --- Using profile %s", profile->getUserName().c_str());
  return profile;
}

void cGameState::startPlayer(const String& user) {
  // Resetting first means a key that the player's stored values lack keeps a new player's default.
  resetProfile();
  if (!Engine::cProfile::instance()) new Engine::cProfile(user.c_str());
  loadProfile();
}

void cGameState::loadProfile() {
  Engine::cProfile* profile = getEngineProfile();
  ENGINE_ASSERT(profile);
  applyVolumes(getFloat("Sound", 1.0f), getFloat("Music", 1.0f));
  // Counts and indices are clamped before use, so a damaged file cannot drive the loops below past
  // kMaxStoredCount.
  m_stars = getClampedInt("shop_money", 0, 0, kMaxStars);
  m_world = getClampedInt("last_world", 0, 0, kMaxStoredCount - 1);
  m_mission = getClampedInt("last_mission", 0, 0, kMaxStoredCount - 1);
  m_difficulty = getClampedInt("complexity", 0, 0, 1);

  m_world_scores.clear();
  const Int scores = getClampedInt("worlds_score_count", 0, 0, kMaxStoredCount);
  for (Int i = 0; i < scores; ++i) m_world_scores.push_back(getInt(formatProfileKey(kKeyWorldScore, i), 0));

  m_hero_slots.clear();
  const Int records = getClampedInt("hero_towers_count", 0, 0, kMaxStoredCount);
  for (Int i = 0; i < records; ++i) {
    const char* text = getString(formatProfileKey(kKeyHeroSlotRecord, i), nullptr);
    const HeroSlotRecord record = text ? HeroSlotRecord::fromText(text) : HeroSlotRecord();
    // A slot id stored twice keeps the later record, so fewer slots can come back than were
    // counted.
    m_hero_slots[getInt(formatProfileKey(kKeyHeroSlotId, i), 0)] = record;
  }

  loadShownFlags();
  Engine::logMessage(" --- Profile has been loaded.");
}

void cGameState::saveProfile() {
  Engine::cProfile* profile = getEngineProfile();
  ENGINE_ASSERT(profile);
  setInt("shop_money", m_stars);
  setInt("last_world", m_world);
  setInt("last_mission", m_mission);
  setInt("complexity", m_difficulty);

  // Entries past the counts, left from an earlier and larger save, stay in the profile but are
  // never read, because the counts bound loadProfile's loops.
  setInt("worlds_score_count", static_cast<Int>(m_world_scores.size()));
  for (std::size_t i = 0; i < m_world_scores.size(); ++i)
    setInt(formatProfileKey(kKeyWorldScore, static_cast<Int>(i)), m_world_scores[i]);

  setInt("hero_towers_count", static_cast<Int>(m_hero_slots.size()));
  Int number = 0;
  // Slots are written in ascending slot id and numbered from 0, the numbering loadProfile reads
  // back up to the count.
  for (const auto& [slot_id, record] : m_hero_slots) {
    setInt(formatProfileKey(kKeyHeroSlotId, number), slot_id);
    setString(formatProfileKey(kKeyHeroSlotRecord, number), record.toText().c_str());
    ++number;
  }

  m_notification->saveShownFlags();
  if (m_tutorial) m_tutorial->saveDoneMask();
  // A failed save is the store's to report; the values stay for its next.
  if (profile->save()) Engine::logMessage(" --- Profile has been stored.");
}

// The player keeps the name and starts over under a new entry: the old
// files go, and no other player's file is read or written (another player
// may well be called "user").
void cGameState::recreateUserProfile() {
  String user;
  if (const Engine::cProfile* profile = Engine::cProfile::instance()) user = profile->getUserName();
  if (user.empty()) Engine::cProfile::getCurrentUser(user, nullptr);
  if (user.empty()) user = "user";
  // deleteProfile is a call on the instance, so one is made when none exists.
  if (!Engine::cProfile::instance()) new Engine::cProfile(user.c_str());
  Engine::cProfile::instance()->deleteProfile(user.c_str());
  // The old object is deleted and a fresh one made for the same name; resetProfile then writes the
  // defaults into it, and save stores them.
  delete Engine::cProfile::instance();
  new Engine::cProfile(user.c_str());
  resetProfile();
  Engine::cProfile::instance()->save();
}
