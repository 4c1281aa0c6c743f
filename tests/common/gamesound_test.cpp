// Game sounds by name on a scripted audio device: variants in turn,
// cooldowns, the cap on copies, the warnings of a bad list and the budget
// that bounds what a list of many variants holds.
#include "common/gamesound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "budget_limit.h"
#include "common/gamesoundmanager.h"
#include "game_services.h"
#include "log_capture.h"
#include "resource/hold_budget.h"
#include "resource/soundresource.h"
#include "scripted_audio.h"
#include "sound/sound.h"
#include "sound/soundmanager.h"

namespace {

// Entries the fixture writes as the game's sound list. "turns" has its own file and two children,
// so it has three variants that take turns, and "random" picks between its two. "silent_first"
// names no file of its own, and "build_tower" has no max_count. The final entry reuses the name
// "build_tower" under another tag: it only brings the "already loaded" warning, and the first
// entry keeps its three variants.
const char* const kSounds =
    "<soundmanager><sounds>"
    "<s name=\"build_tower\" filename=\"snd/a.wav\"><v filename=\"snd/b.wav\"/><v filename=\"snd/c.wav\"/></s>"
    "<s name=\"turns\" timeout=\"0.5\" max_count=\"9\" filename=\"snd/a.wav\"><v filename=\"snd/b.wav\"/>"
    "<v filename=\"snd/c.wav\"/></s>"
    "<s name=\"spaced\" timeout=\"0.5\" max_count=\"9\" filename=\"snd/a.wav\"/>"
    "<s name=\"engine\" max_count=\"2\" filename=\"snd/a.wav\"/>"
    "<s name=\"silent_first\" max_count=\"9\"><v filename=\"snd/b.wav\"/><v filename=\"snd/c.wav\"/></s>"
    "<s name=\"random\" random=\"1\" max_count=\"9\" filename=\"snd/a.wav\"><v filename=\"snd/b.wav\"/></s>"
    "<t name=\"build_tower\" filename=\"snd/c.wav\"/>"
    "</sounds></soundmanager>";

// m_audio is declared before m_services, so the scripted device is built before the services and
// destroyed after them.
class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wave files and the list go into the data folder before start() and startSound(), so the
    // services and the sound system come up with them in place.
    for (const char* file : {"snd/a.wav", "snd/b.wav", "snd/c.wav"}) m_services.writeData(file, Harness::toneWave());
    m_services.writeData("game/soundmanager.xml", kSounds);
    m_services.start();
    m_services.startSound();
  }

  // A null copy becomes "none", so a refused start shows up as a string mismatch in EXPECT_EQ
  // rather than a null dereference.
  static std::string variantOf(Engine::cSound* copy) { return copy ? copy->getResource()->getName() : "none"; }

  Harness::cScriptedAudio m_audio;
  Harness::cGameServices m_services;
};

// The trace with a 0.5 s timeout: a plays and the turn passes to b. The second start is refused by
// the timeout, yet b's turn is used up. After 0.6 s c plays, and after another 0.6 s the turns
// wrap round to a.
TEST_F(GameSounds, VariantsTakeTurnsAndARefusedStartStillMovesTheTurn) {
  cGameSoundManager sounds;
  EXPECT_EQ(variantOf(sounds.play("turns")), "snd/a.wav");
  EXPECT_EQ(sounds.play("turns"), nullptr);  // refused, and b's turn is spent
  sounds.update(0.6f);
  EXPECT_EQ(variantOf(sounds.play("turns")), "snd/c.wav");
  sounds.update(0.6f);
  EXPECT_EQ(variantOf(sounds.play("turns")), "snd/a.wav");
}

// 0.2 s is still inside the 0.5 s timeout, so the start is refused. 0.2 + 0.4 = 0.6 s has passed
// it, so the next start plays.
TEST_F(GameSounds, ATimeoutSpacesTheStartsOfOneSound) {
  cGameSoundManager sounds;
  EXPECT_NE(sounds.play("spaced"), nullptr);
  sounds.update(0.2f);
  EXPECT_EQ(sounds.play("spaced"), nullptr);
  sounds.update(0.4f);
  EXPECT_NE(sounds.play("spaced"), nullptr);
}

// With max_count 2, a third looping copy is refused until killSound frees a place. Once the device
// ends every copy, the engine's manager is updated and then the game's. Only after both does the
// playing count read 0 and a new start go through.
TEST_F(GameSounds, TheCapOnCopiesFreesAPlaceWhenACopyIsKilledOrFallsSilent) {
  cGameSoundManager sounds;
  Engine::cSound* first = sounds.play("engine", true);
  Engine::cSound* second = sounds.play("engine", true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(sounds.play("engine", true), nullptr);
  sounds.killSound(first);
  EXPECT_NE(sounds.play("engine", true), nullptr);
  EXPECT_EQ(sounds.play("engine", true), nullptr);
  m_audio.endAll();
  Engine::cSoundManager::instance()->update(0.0f);
  sounds.update(0.0f);
  EXPECT_EQ(sounds.find("engine")->getPlayingCount(), 0u);
  EXPECT_NE(sounds.play("engine", true), nullptr);
}

// With no max_count the sound is untracked: each play returns nullptr, yet both starts reach the
// engine as one-shots and both play on the device.
TEST_F(GameSounds, UntrackedSoundsPlayButAreNeverHandedOut) {
  cGameSoundManager sounds;
  EXPECT_EQ(sounds.play("build_tower"), nullptr);
  EXPECT_EQ(sounds.play("build_tower"), nullptr);
  EXPECT_EQ(Engine::cSoundManager::instance()->getOneShotCount(), 2u);
  EXPECT_EQ(m_audio.playingCount(), 2);
}

// The missing own file still counts as the first of three variants. Its turn returns nullptr and
// takes no place, so only b and c make up the playing count of 2.
TEST_F(GameSounds, AnEmptyOwnFileNameIsASilentVariantThatNeverHoldsAPlace) {
  cGameSoundManager sounds;
  EXPECT_EQ(sounds.find("silent_first")->getVariantCount(), 3u);
  EXPECT_EQ(sounds.play("silent_first"), nullptr);
  EXPECT_EQ(variantOf(sounds.play("silent_first")), "snd/b.wav");
  EXPECT_EQ(variantOf(sounds.play("silent_first")), "snd/c.wav");
  EXPECT_EQ(sounds.find("silent_first")->getPlayingCount(), 2u);
}

// Between rounds the device ends every copy and both managers update, so the max_count of 9 never
// limits the 20 random picks.
TEST_F(GameSounds, RandomVariantsStayWithinTheList) {
  cGameSoundManager sounds;
  for (int i = 0; i < 20; ++i) {
    const std::string variant = variantOf(sounds.play("random"));
    EXPECT_TRUE(variant == "snd/a.wav" || variant == "snd/b.wav") << variant;
    m_audio.endAll();
    Engine::cSoundManager::instance()->update(0.0f);
    sounds.update(0.0f);
  }
}

// The duplicate name is warned about while the manager is built. A kill warns only when the copy
// is no longer held, which here means the second kill of the same copy.
TEST_F(GameSounds, BadNamesAndSecondKillsOnlyWarn) {
  Harness::cLogCapture log;
  cGameSoundManager sounds;
  EXPECT_TRUE(log.saw("(WW) Sound name 'build_tower' already loaded."));
  EXPECT_EQ(sounds.find("build_tower")->getVariantCount(), 3u);
  EXPECT_EQ(sounds.play("no_such_sound"), nullptr);
  EXPECT_TRUE(log.saw("(WW) Sound name 'no_such_sound' not found."));
  Engine::cSound* copy = sounds.play("engine", true);
  sounds.killSound(copy);
  EXPECT_FALSE(log.saw("(WW) Kill sound failed: sound not found."));
  sounds.killSound(copy);
  EXPECT_TRUE(log.saw("(WW) Kill sound failed: sound not found."));
}

// The three inputs are no file at all (the empty string writes nothing), a list cut off mid-tag,
// and a root with no sounds element. Each gives no sound and lets update run without failing.
TEST(GameSoundList, AMissingOrBrokenListGivesNoSoundsAndNoCrash) {
  for (const char* list : {"", "<soundmanager><sounds><s name=\"x\"", "<soundmanager/>"}) {
    Harness::cGameServices services;
    if (*list) services.writeData("game/soundmanager.xml", list);
    services.start();
    cGameSoundManager sounds;
    EXPECT_EQ(sounds.play("x"), nullptr) << list;
    sounds.update(0.1f);
  }
}

// startSound is never called, so there is no sound system. Sound "x" is still listed, since find
// returns it, but play gives nullptr and no place is held.
TEST(GameSoundList, WithoutASoundSystemStartsAreSilent) {
  Harness::cGameServices services;
  services.writeData("snd/a.wav", Harness::toneWave());
  services.writeData("game/soundmanager.xml",
                     "<s><sounds><s name=\"x\" max_count=\"1\" filename=\"snd/a.wav\"/></sounds></s>");
  services.start();
  cGameSoundManager sounds;
  EXPECT_EQ(sounds.play("x"), nullptr);
  sounds.update(0.1f);
  EXPECT_EQ(sounds.find("x")->getPlayingCount(), 0u);
}

// What one sound may list, and the list as a whole, is bounded: each file
// named costs a look-up and a resource however small it is. Past a sound's
// bound the rest of its variants are not asked for; past the list's, no
// variant of the sounds after it, which stay known and silent. One line each.
TEST(GameSoundList, VariantsPastTheirBoundsAreNotAskedForWithOneLine) {
  constexpr std::size_t kMost = cGameSound::kMaxVariants;
  constexpr std::size_t kListed = cGameSoundManager::kMaxListedFiles;
  const std::string kPastSound = " variants a sound may have: the rest are not loaded.";
  const std::string kPastList = "(WW) The sound list names more than the " + std::to_string(kListed) +
                                " files it may load: those past it, from sound '";
  // For "a list past its bound", kListed + 1 one-file sounds leave the last with no variant. For
  // kListed / kMost + 1 sounds of kMost files, the total is always above kListed, because the
  // floor of the division loses less than kMost. In the last case, only the kListed / kMost sounds
  // that come before the list's bound are read far enough to be told past their own bound.
  const struct {
    const char* what;
    std::size_t sounds;
    std::size_t files_each;  // the own file and the children's
    std::size_t first_loaded;
    std::size_t last_loaded;
    std::size_t sounds_past;  // sounds told past their own bound
    bool list_past;
  } cases[] = {
      {"a sound at its bound", 1, kMost, kMost, kMost, 0, false},
      {"a sound past its bound", 1, kMost + 1, kMost, kMost, 1, false},
      {"200,000 variants of one sound", 1, 200000, kMost, kMost, 1, false},
      {"a list at its bound", kListed, 1, 1, 1, 0, false},
      {"a list past its bound", kListed + 1, 1, 1, 0, 0, true},
      {"sounds at their bound past the list's", kListed / kMost + 1, kMost, kMost, 0, 0, true},
      {"sounds past their bound and the list's", 3 * kListed / kMost, kMost + 1, kMost, 0, kListed / kMost, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness::cGameServices services;
    std::string list = "<soundmanager><sounds>";
    // A single counter numbers files across every sound, so no two variants in the list share a
    // file name.
    std::size_t file = 0;
    for (std::size_t i = 0; i < c.sounds; ++i) {
      list += "<s name=\"s" + std::to_string(i) + "\" filename=\"snd/" + std::to_string(file++) + ".wav\">";
      for (std::size_t v = 1; v < c.files_each; ++v) list += "<v filename=\"snd/" + std::to_string(file++) + ".wav\"/>";
      list += "</s>";
    }
    services.writeData("game/soundmanager.xml", list + "</sounds></soundmanager>");
    services.start();
    // The capture starts after start() and before the manager is built, so the lines it counts are
    // only those the manager's loading writes.
    Harness::cLogCapture log;
    cGameSoundManager sounds;
    const std::string last = "s" + std::to_string(c.sounds - 1);
    // A sound past the list's bound still exists: ASSERT stops the case before find(last) would be
    // dereferenced as null.
    ASSERT_NE(sounds.find(last), nullptr);
    EXPECT_EQ(sounds.find("s0")->getVariantCount(), c.first_loaded);
    EXPECT_EQ(sounds.find(last)->getVariantCount(), c.last_loaded);
    std::size_t sounds_past = 0;
    std::vector<std::string> list_lines;
    for (const std::string& line : log.lines()) {
      // rfind with position 0 checks only whether the line starts with the text.
      if (line.rfind("(WW) Sound '", 0) == 0 && line.find(kPastSound) != std::string::npos) ++sounds_past;
      if (line.rfind(kPastList, 0) == 0) list_lines.push_back(line);
    }
    EXPECT_EQ(sounds_past, c.sounds_past);
    EXPECT_EQ(list_lines.size(), c.list_past ? 1u : 0u);
  }
}

}  // namespace

namespace {

// Forty hard links give each variant its own name over one file at the sound bound, without
// writing forty copies of it. The own file plus the links make 41 variants.
TEST(GameSoundList, ManyVariantsOfOneFileAtTheSoundBoundHoldNoMoreThanTheBudgetAndEachRefusedOneLogsOneLine) {
  constexpr int kLinks = 40;
  // 16-bit mono frames filling a file of the sound bound.
  const unsigned frames = (Engine::cSoundResource::kMaxFileBytes - 44) / 2;
  const long long samples = 2LL * frames;
  Harness::cScriptedAudio audio;
  Harness::cGameServices services;
  services.writeData("snd/big.wav", Harness::toneWave(frames));
  std::string list = "<soundmanager><sounds><s name=\"many\" max_count=\"1\" filename=\"snd/big.wav\">";
  for (int i = 0; i < kLinks; ++i) {
    const std::string name = "snd/v" + std::to_string(i) + ".wav";
    std::filesystem::create_hard_link(services.dataPath("snd/big.wav"), services.dataPath(name));
    list += "<v filename=\"" + name + "\"/>";
  }
  services.writeData("game/soundmanager.xml", list + "</s></sounds></soundmanager>");
  services.start();
  services.startSound();

  // Room for three of the variants and half of a fourth.
  const Engine::cHoldBudget::Bytes held = Engine::cHoldBudget::instance().held();
  // samples * 7 / 2 is room for three and a half files: the own file, v0 and v1 fit, and v2 onward
  // do not.
  TestSupport::BudgetLimit limit(held + Engine::cHoldBudget::Bytes(samples * 7 / 2));
  Harness::cLogCapture log;
  {
    // This scope ends the first manager before the second is built, so the second one loads under
    // the same limit.
    cGameSoundManager sounds;
    EXPECT_EQ(sounds.find("many")->getVariantCount(), std::size_t(kLinks + 1));
    EXPECT_EQ(audio.bufferedBytes(), 3 * samples);
    EXPECT_GE(Engine::cHoldBudget::instance().held(), held + Engine::cHoldBudget::Bytes(3 * samples));
    EXPECT_LE(Engine::cHoldBudget::instance().held(), Engine::cHoldBudget::instance().limit());
    const std::vector<std::string> lines = log.lines();
    // kLinks - 2 = 38 lines: one for each of v2 to v39, in list order.
    ASSERT_EQ(lines.size(), std::size_t(kLinks - 2));
    for (int i = 2; i < kLinks; ++i) {
      const std::string& line = lines[std::size_t(i - 2)];
      EXPECT_EQ(line.rfind("(WW) 'snd/v" + std::to_string(i) + ".wav' is not loaded: its ", 0), 0u) << line;
    }
  }
  // A refused variant stays silent: the next screen's list reads it no more.
  cGameSoundManager again;
  // The second manager still lists all 41 variants. It adds no log line and no buffered byte, so
  // the refused variants are not read again.
  EXPECT_EQ(again.find("many")->getVariantCount(), std::size_t(kLinks + 1));
  EXPECT_EQ(log.lines().size(), std::size_t(kLinks - 2));
  EXPECT_EQ(audio.bufferedBytes(), 3 * samples);
}

}  // namespace
