// The player's progress kept in the engine's profile store, on a private
// writable folder: defaults, paying, hero-slot records and scores, the
// round trip of every key the store writes through the real profile files,
// and the difficulty factors held to their range.
#include "common/gamestate.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "common/tutorialmanager.h"
#include "game_services.h"
#include "log_capture.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "profile_files.h"
#include "scripted_audio.h"
#include "sound/music.h"
#include "sound/soundmanager.h"

namespace {

using Harness::StoredValue;

// Each test starts the services on a private folder in SetUp. createPlayer makes the profile that
// later code reaches through Engine::cProfile::instance().
class GameState : public ::testing::Test {
 protected:
  void SetUp() override { m_services.start(); }

  // A player "alice" in the profile list, as the profile screen makes one.
  void createPlayer() { new Engine::cProfile("alice"); }

  // Reads alice's saved keys back from the profile files in the writable folder, as a map from key
  // to stored type and text.
  std::map<std::string, StoredValue> stored() { return Harness::storedValues(m_services.writablePath(""), "alice"); }

  Harness::cGameServices m_services;
};

// The property table has no entry for the key afterwards, so reading with a default does not
// create one.
TEST_F(GameState, AbsentKeysGiveTheirDefaultsWithoutBeingCreated) {
  cGameState state;
  EXPECT_EQ(state.getInt("no_such_key", 42), 42);
  EXPECT_EQ(state.getFloat("no_such_key", 0.25f), 0.25f);
  EXPECT_STREQ(state.getString("no_such_key", "fallback"), "fallback");
  EXPECT_EQ(Engine::properties<Engine::ePropertyType::Int>().count("no_such_key"), 0u);
}

// The pointer taken before the second setString still reads "first".
TEST_F(GameState, StoredTextIsHandedOutAsACopy) {
  cGameState state;
  state.setString("name", "first");
  const char* text = state.getString("name", "");
  state.setString("name", "second");
  EXPECT_STREQ(text, "first");
  EXPECT_STREQ(state.getString("name", ""), "second");
}

// A negative value is refused and stores 0 rather than the value. 0 and 7 are accepted and stored
// as given, for stars and money alike.
TEST_F(GameState, PayingNeverLeavesANegativeBalance) {
  struct Case {
    Int value;
    Int stored;
    Bool enough;
  };
  for (const Case& c : {Case{-5, 0, false}, Case{0, 0, true}, Case{7, 7, true}}) {
    cGameState state;
    EXPECT_EQ(state.setStars(c.value), c.enough) << c.value;
    EXPECT_EQ(state.m_stars, c.stored) << c.value;
    EXPECT_EQ(state.setMoney(c.value), c.enough) << c.value;
    EXPECT_EQ(state.m_money, c.stored) << c.value;
  }
}

// 30 - 100 is clamped to 0 stars. The log records the requested -100, not the -30 actually taken,
// and the profile's shop_money, which holds the stars, is written as 0.
TEST_F(GameState, LosingMoreStarsThanHeldLeavesNoneAndLogsTheChange) {
  createPlayer();
  cGameState state;
  state.m_stars = 30;
  Harness::cLogCapture log;
  state.addStars(-100);
  EXPECT_EQ(state.m_stars, 0);
  EXPECT_TRUE(log.saw("(II) Stars added: -100"));
  EXPECT_EQ(stored()["shop_money"], (StoredValue{"Int", "0"}));
}

// Reading slot 4 inserts a default record. The next save writes it as slot id 4 with the text "-1
// 0 0 0 ", trailing space included.
TEST_F(GameState, AskingForAnAbsentHeroSlotCreatesTheDefaultRecordThatTheNextSaveWrites) {
  createPlayer();
  cGameState state;
  EXPECT_EQ(state.getHeroSlot(4), HeroSlotRecord());
  state.saveProfile();
  auto values = stored();
  EXPECT_EQ(values["hero_towers_count"], (StoredValue{"Int", "1"}));
  EXPECT_EQ(values["hero_tower_0_slot_id"], (StoredValue{"Int", "4"}));
  EXPECT_EQ(values["hero_tower_0_slot"], (StoredValue{"String", "-1 0 0 0 "}));
}

// The slots are set in the order 7, 2, 5 but saved at indices 0, 1, 2 as slots 2, 5, 7. Each
// record's text is its fields joined by spaces.
TEST_F(GameState, HeroSlotRecordsAreSavedInAscendingSlotOrder) {
  createPlayer();
  cGameState state;
  for (Int id : {7, 2, 5}) state.setHeroSlot(id, HeroSlotRecord{id, 0.5f, 1, 2, "10"});
  state.saveProfile();
  auto values = stored();
  EXPECT_EQ(values["hero_towers_count"].text, "3");
  EXPECT_EQ(values["hero_tower_0_slot_id"].text, "2");
  EXPECT_EQ(values["hero_tower_1_slot_id"].text, "5");
  EXPECT_EQ(values["hero_tower_2_slot_id"].text, "7");
  EXPECT_EQ(values["hero_tower_0_slot"].text, "2 0.5 1 2 10");
  EXPECT_EQ(values["hero_tower_2_slot"].text, "7 0.5 1 2 10");
}

// Reading index 3 grows the list to indices 0 to 3, so the save writes a count of 4.
TEST_F(GameState, ReadingAWorldScoreGrowsTheScoreList) {
  createPlayer();
  cGameState state;
  EXPECT_EQ(state.getWorldScore(3), 0);
  EXPECT_EQ(state.m_world_scores.size(), 4u);
  state.saveProfile();
  EXPECT_EQ(stored()["worlds_score_count"].text, "4");
}

// With no profile, the state starts from reset values and creates no profile instance. It writes
// no profiles.xml, and the speed factor is 6 with one world unlocked.
TEST_F(GameState, AFirstRunStartsFromResetValuesWithoutLoadingAProfile) {
  EXPECT_TRUE(cGameState::isFirstRun());
  Harness::cLogCapture log;
  cGameState state;
  EXPECT_TRUE(log.saw(" --- New profile has been created."));
  EXPECT_FALSE(log.saw(" --- Profile has been loaded."));
  EXPECT_EQ(Engine::cProfile::instance(), nullptr);
  EXPECT_EQ(state.m_speed_factor, 6);
  EXPECT_EQ(state.getInt("unlocked_worlds", 0), 1);
  EXPECT_FALSE(m_services.hasWritable("profiles/profiles.xml"));
}

// restart() rebuilds the services over the same writable folder, so the second state finds alice
// and loads everything the first one saved.
TEST_F(GameState, ProgressSurvivesARestartThroughTheProfileFiles) {
  createPlayer();
  {
    cGameState state;
    state.m_stars = 12;
    state.m_world = 1;
    state.m_mission = 3;
    state.m_difficulty = 1;
    state.setWorldScore(0, 900);
    state.setWorldScore(1, 450);
    state.setHeroSlot(3, HeroSlotRecord{2, 0.5f, 3, 1, "102"});
    state.setInt("world_0_mission_2_state", 4);
    state.saveProfile();
  }
  m_services.restart();
  EXPECT_FALSE(cGameState::isFirstRun());
  cGameState state;
  EXPECT_EQ(state.m_stars, 12);
  EXPECT_EQ(state.m_world, 1);
  EXPECT_EQ(state.m_mission, 3);
  EXPECT_EQ(state.m_difficulty, 1);
  EXPECT_EQ(state.m_world_scores, (std::vector<Int>{900, 450}));
  ASSERT_EQ(state.m_hero_slots.size(), 1u);
  EXPECT_EQ(state.m_hero_slots[3], (HeroSlotRecord{2, 0.5f, 3, 1, "102"}));
  EXPECT_EQ(state.getInt("world_0_mission_2_state", 0), 4);
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "alice");
}

TEST_F(GameState, SavingWritesTheLiveFieldsUnderTheirKeysAndNotMoneyOrLives) {
  createPlayer();
  cGameState state;
  state.m_stars = 5;
  state.m_world = 1;
  state.m_mission = 2;
  state.m_difficulty = 1;
  state.m_money = 300;
  state.m_lives = 9;
  state.saveProfile();
  // The saved keys are exactly these twelve. shop_money holds m_stars (5), while m_money (300) and
  // m_lives (9) appear under no key.
  const std::map<std::string, StoredValue> expected = {
      {"shop_money", {"Int", "5"}},
      {"last_world", {"Int", "1"}},
      {"last_mission", {"Int", "2"}},
      {"complexity", {"Int", "1"}},
      {"worlds_score_count", {"Int", "0"}},
      {"hero_towers_count", {"Int", "0"}},
      {"unlocked_worlds", {"Int", "1"}},
      {"shop_last_opened_page", {"Int", "0"}},
      {"enemy_soldiers_died", {"Int", "0"}},
      {"notification_already_shown", {"Int", "0"}},
      {"Sound", {"Float", "1"}},
      {"Music", {"Float", "1"}},
  };
  EXPECT_EQ(stored(), expected);
}

// Both counts are written straight into the profile, so the next load has to bound them. It logs
// each one, keeps at most 256 scores and no hero slot.
TEST_F(GameState, DamagedCountsInAProfileAreBounded) {
  createPlayer();
  Engine::setProperty<Engine::ePropertyType::Int>("worlds_score_count", 2000000000);
  Engine::setProperty<Engine::ePropertyType::Int>("hero_towers_count", -3);
  Engine::cProfile::instance()->save();
  m_services.restart();
  Harness::cLogCapture log;
  cGameState state;
  EXPECT_TRUE(log.saw("(WW) Profile value 'worlds_score_count' = 2000000000 is out of range."));
  EXPECT_TRUE(log.saw("(WW) Profile value 'hero_towers_count' = -3 is out of range."));
  EXPECT_LE(state.m_world_scores.size(), 256u);
  EXPECT_TRUE(state.m_hero_slots.empty());
}

TEST_F(GameState, ProgressValuesOutOfRangeAreClampedLoggedAndStoredClamped) {
  struct Case {
    const char* key;
    Int stored;
    Int expected;
  };
  // Examples: INT_MAX stars become kMaxStars, last_world 1000000000 becomes 255, and complexity
  // 1000000000 becomes 1. Any negative value becomes 0.
  const Case cases[] = {
      {"shop_money", INT_MAX, cGameState::kMaxStars}, {"shop_money", INT_MIN, 0},  {"shop_money", -1, 0},
      {"last_world", -1, 0},                          {"last_world", 1000000000, 255}, {"last_mission", INT_MIN, 0},
      {"last_mission", INT_MAX, 255},                 {"complexity", -1, 0},       {"complexity", 1000000000, 1},
  };
  // Each case creates alice, saves the bad value and restarts to load it. The restart at the end
  // of the loop gives the next case fresh services.
  for (const Case& c : cases) {
    createPlayer();
    Engine::setProperty<Engine::ePropertyType::Int>(c.key, c.stored);
    Engine::cProfile::instance()->save();
    m_services.restart();
    {
      Harness::cLogCapture log;
      cGameState state;
      const Int read[] = {state.m_stars, state.m_world, state.m_mission, state.m_difficulty};
      const std::string key = c.key;
      // The key selects the field read back: shop_money is m_stars, last_world is m_world,
      // last_mission is m_mission and complexity is m_difficulty.
      const Int got = read[key == "shop_money" ? 0 : key == "last_world" ? 1 : key == "last_mission" ? 2 : 3];
      EXPECT_EQ(got, c.expected) << c.key << " " << c.stored;
      EXPECT_TRUE(log.saw("(WW) Profile value '" + key + "' = " + std::to_string(c.stored) + " is out of range."))
          << c.key;
      // getInt returns the clamped value too, so the clamp reaches the stored key and not only the
      // field.
      EXPECT_EQ(state.getInt(c.key, 0), c.expected) << c.key;
    }
    m_services.restart();
  }
}

TEST_F(GameState, OnlyTheLastWorldIsComingSoonAfterAReset) {
  cGameState state;
  EXPECT_EQ(state.m_release_level, 1);
  EXPECT_FALSE(state.m_coming_soon_variant);
  // Indexed by release level, then variant, then world. Level 0 shows worlds 2 and 3 as coming
  // soon. Level 1 shows only world 3, or worlds 2 and 3 when the variant is on. Level 2 shows
  // none.
  const Bool expected[3][2][4] = {
      {{0, 0, 1, 1}, {0, 0, 1, 1}}, {{0, 0, 0, 1}, {0, 0, 1, 1}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}};
  for (Int level = 0; level < 3; ++level) {
    for (Int variant = 0; variant < 2; ++variant) {
      state.m_release_level = level;
      state.m_coming_soon_variant = variant != 0;
      for (Int world = 0; world < 4; ++world)
        EXPECT_EQ(state.isWorldComingSoon(world), expected[level][variant][world]) << level << variant << world;
      EXPECT_FALSE(state.isWorldComingSoon(4));
    }
  }
  // A negative release level marks no world as coming soon, not even the last.
  state.m_release_level = -1;
  EXPECT_FALSE(state.isWorldComingSoon(3));
}

TEST_F(GameState, ResetProgressStartsThePlayerAfreshUnderItsOwnNameAndANewEntry) {
  createPlayer();
  {
    cGameState state;
    state.m_stars = 40;
    state.saveProfile();
  }
  const String old_id = Engine::cProfile::instance()->getProfileId();
  ASSERT_TRUE(m_services.hasWritable("profiles/" + old_id + ".xml"));
  cGameState state;
  state.recreateUserProfile();
  EXPECT_EQ(state.m_stars, 0);
  EXPECT_EQ(Harness::currentUser(m_services.writablePath("")), "alice");
  EXPECT_EQ(stored()["unlocked_worlds"].text, "1");
  // An absent key gives the empty text, which fails against "0", so the reset must write
  // shop_money as 0.
  EXPECT_EQ(stored().count("shop_money") ? stored()["shop_money"].text : "", "0");
  // The reset keeps alice's name and makes no profile for a player called "user".
  EXPECT_TRUE(Harness::storedValues(m_services.writablePath(""), "user").empty());
}

TEST_F(GameState, ResetProgressNeverTouchesAnotherPlayerCalledUser) {
  new Engine::cProfile("user");
  {
    cGameState state;
    state.m_stars = 7;
    state.saveProfile();
  }
  // Deleting the current profile lets createPlayer make alice the current player, with "user"
  // saved in 00000001.xml.
  delete Engine::cProfile::instance();
  createPlayer();
  cGameState state;
  state.m_stars = 40;
  state.saveProfile();
  const String old_id = Engine::cProfile::instance()->getProfileId();
  const std::string user_file = m_services.readWritable("profiles/00000001.xml");
  ASSERT_NE(user_file.find("shop_money"), std::string::npos);

  state.recreateUserProfile();
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "alice");
  EXPECT_NE(Engine::cProfile::instance()->getProfileId(), old_id);
  EXPECT_FALSE(m_services.hasWritable("profiles/" + old_id + ".xml"));
  EXPECT_FALSE(m_services.hasWritable("profiles/" + old_id + ".xml.backup"));
  // The other player's file stays byte for byte as it was, while alice's old file and its .backup
  // are gone.
  EXPECT_EQ(m_services.readWritable("profiles/00000001.xml"), user_file);
  EXPECT_EQ(Harness::storedValues(m_services.writablePath(""), "user")["shop_money"].text, "7");
}

// No SetUp: each test writes its data files before starting services of its own.
class GameStateFactors : public ::testing::Test {
 protected:
  Harness::cGameServices m_services;
};

TEST_F(GameStateFactors, DifficultyFactorsComeFromTheComplexityFile) {
  m_services.writeData("game/complexity.xml",
                       "<complexity><easy factor_health=\"0.8\" factor_hit_power=\"0.9\" factor_speed_attack=\"1\" "
                       "factor_speed_move=\"1.1\"/><hard factor_health=\"1.5\"/></complexity>");
  m_services.start();
  cGameState state;
  // Index 0 holds the easy entry and index 1 the hard one. A key missing from hard, such as
  // factor_speed_move, stays 0.
  EXPECT_FLOAT_EQ(state.m_factors[0].m_health, 0.8f);
  EXPECT_FLOAT_EQ(state.m_factors[0].m_hit_power, 0.9f);
  EXPECT_FLOAT_EQ(state.m_factors[0].m_attack_speed, 1.0f);
  EXPECT_FLOAT_EQ(state.m_factors[0].m_move_speed, 1.1f);
  EXPECT_FLOAT_EQ(state.m_factors[1].m_health, 1.5f);
  EXPECT_FLOAT_EQ(state.m_factors[1].m_move_speed, 0.0f);
}

// A factor beyond a tenth or ten times the entry's own would lose or win a
// mission at once: it keeps 0, named with the file and the key.
TEST_F(GameStateFactors, FactorsOutOfTheirRangeAreLoggedAndKeepZero) {
  struct Case {
    const char* text;
    Float factor;
  };
  // The accepted range is [-0.9, 9]. ±2^31, 9.5, -0.95 and NaN fall outside it and keep 0, while
  // 9, -0.9 and -0.8 are kept as written.
  const Case cases[] = {{"2147483648", 0.0f}, {"-2147483648", 0.0f}, {"9.5", 0.0f},   {"-0.95", 0.0f},
                        {"NaN", 0.0f},        {"9", 9.0f},           {"-0.9", -0.9f}, {"-0.8", -0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    Harness::cGameServices services;
    services.writeData("game/complexity.xml", "<complexity><hard factor_health=\"" + text + "\" factor_hit_power=\"" +
                                                  text + "\" factor_speed_attack=\"" + text +
                                                  "\" factor_speed_move=\"" + text + "\"/></complexity>");
    services.start();
    Harness::cLogCapture log;
    cGameState state;
    const DifficultyFactors& hard = state.m_factors[1];
    for (const Float value : {hard.m_health, hard.m_hit_power, hard.m_attack_speed, hard.m_move_speed})
      EXPECT_EQ(value, c.factor);
    for (const char* key : {"factor_health", "factor_hit_power", "factor_speed_attack", "factor_speed_move"}) {
      const std::string line =
          "(WW) File 'game/complexity.xml': '" + std::string(key) + "' = '" + text + "' is out of range [-0.9, 9].";
      // No case inside the range is 0, so "the factor kept 0" means exactly that a warning line is
      // expected for every key.
      EXPECT_EQ(log.saw(line), c.factor == 0.0f) << key;
    }
  }
}

TEST_F(GameStateFactors, AMissingOrBrokenComplexityFileLeavesEveryFactorZero) {
  // No file (the empty string writes none) and a cut-off file both leave every factor at 0.
  for (const char* file : {"", "<complexity><easy factor_health=\"2\""}) {
    Harness::cGameServices services;
    if (*file) services.writeData("game/complexity.xml", file);
    services.start();
    cGameState state;
    for (const DifficultyFactors& f : state.m_factors) {
      EXPECT_EQ(f.m_health, 0.0f) << file;
      EXPECT_EQ(f.m_move_speed, 0.0f) << file;
    }
  }
}

TEST_F(GameStateFactors, VolumesOutsideZeroToOneAreClampedBeforeReachingTheSoundSystem) {
  struct Case {
    const char* sound;
    const char* music;
    Float sound_volume;
    Float music_volume;
  };
  // 7 is clamped to 1 and -3 to 0. "nan" and "x" both end at 1. The sound manager, the music and
  // the stored keys all read the same values.
  for (const Case& c : {Case{"7", "-3", 1.0f, 0.0f}, Case{"0.25", "0.5", 0.25f, 0.5f}, Case{"nan", "x", 1.0f, 1.0f}}) {
    Harness::cScriptedAudio audio;
    Harness::cGameServices services;
    services.writeData("sys/settings.xml",
                       std::string("<main><Sound Sound=\"") + c.sound + "\" Music=\"" + c.music + "\"/></main>");
    services.start();
    services.startSettings();
    services.startSound();
    cGameState state;
    EXPECT_EQ(Engine::cSoundManager::instance()->getVolume(), c.sound_volume) << c.sound;
    EXPECT_EQ(musicGetVolume(), c.music_volume) << c.music;
    EXPECT_EQ(state.getFloat("Sound", -1.0f), c.sound_volume) << c.sound;
    EXPECT_EQ(state.getFloat("Music", -1.0f), c.music_volume) << c.music;
  }
}

// A new player, and Reset progress, start at the volumes a start without
// the writable settings file reads, the data folder's, also when that file
// is damaged or past its bound: never at the callers' full volume.
TEST_F(GameStateFactors, ANewPlayerStartsAtTheShippedVolumesWhateverTheWritableSettingsHold) {
  // Every case ships 0.8 and 0.7 in the data folder's settings. The writable copy is missing, cut
  // off, garbage, or past a mebibyte.
  const struct {
    const char* what;
    std::string writable;  // empty: none
  } cases[] = {
      {"no writable copy", ""},
      {"a cut copy", "<main><Sound Sound=\"0.1"},
      {"garbage", "\x01\x02"},
      {"a copy past a mebibyte", "<main/><!--" + std::string(1 << 20, ' ') + "-->"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness::cScriptedAudio audio;
    Harness::cGameServices services;
    services.writeData("sys/settings.xml", "<main><Sound Sound=\"0.8\" Music=\"0.7\"/></main>");
    if (!c.writable.empty()) services.writeWritable("sys/settings.xml", c.writable);
    services.start();
    services.startSettings();
    services.startSound();
    cGameState state;
    EXPECT_EQ(Engine::cSoundManager::instance()->getVolume(), 0.8f);
    EXPECT_EQ(musicGetVolume(), 0.7f);
    // The 0.2 set here is dropped by Reset progress, which goes back to the shipped 0.8 and 0.7.
    state.setFloat("Sound", 0.2f);
    state.recreateUserProfile();
    EXPECT_EQ(state.getFloat("Sound", -1.0f), 0.8f) << "Reset progress";
    EXPECT_EQ(state.getFloat("Music", -1.0f), 0.7f) << "Reset progress";
  }
}

// Records what the progress store asks of its tutorial.
class cRecordingTutorial : public iTutorialManager {
 public:
  // The counters are static because the factory creates the instance and the test holds no handle
  // to it.
  static inline int s_loads = 0;
  static inline int s_saves = 0;
  void update(Float) override {}
  void draw() override {}
  cTutorial* createStep(UInt) override { return nullptr; }
  void removeStep(Int) override {}
  Bool isStepDone(Int) const override { return false; }
  void loadDoneMask() override { ++s_loads; }
  void saveDoneMask() override { ++s_saves; }
};

TEST_F(GameState, TheTutorialComesFromItsFactoryAndFollowsEveryResetLoadAndSave) {
  setTutorialManagerFactory(
      []() -> std::unique_ptr<iTutorialManager> { return std::make_unique<cRecordingTutorial>(); });
  // The statics live on across tests, so they are zeroed before this test counts.
  cRecordingTutorial::s_loads = cRecordingTutorial::s_saves = 0;
  createPlayer();
  Engine::cProfile::instance()->save();
  {
    cGameState state;
    ASSERT_NE(state.getTutorialManager(), nullptr);
    // Building the state loads the mask twice, once for the reset and once for loading the saved
    // profile.
    EXPECT_EQ(cRecordingTutorial::s_loads, 2);  // the reset, then the load
    state.saveProfile();
    EXPECT_EQ(cRecordingTutorial::s_saves, 1);
  }
  // Clearing the factory leaves the next state without a tutorial manager, and keeps the recording
  // tutorial out of the tests that follow.
  setTutorialManagerFactory(nullptr);
  cGameState state;
  EXPECT_EQ(state.getTutorialManager(), nullptr);
}

}  // namespace
