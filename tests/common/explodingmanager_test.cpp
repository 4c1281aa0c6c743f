// The effects manager: the effect list (its runs and pauses held to their
// range), missing and broken files, spawned and created emitters through
// their whole lives, the 0.3 s step limit, the frame-rate refusal, removals
// and handles, the renderer's flush hook, the budget of what the effects
// hold.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "budget_limit.h"
#include "log/loadprofiler.h"
#include "particle_fixture.h"
#include "resource/hold_budget.h"
#include "resource/resourcemanager.h"
#include "test_images.h"
#include "xml/xml.h"

namespace ParticleTest {
namespace {

class cExplodingManager : public ParticleFixture {};

TEST_F(cExplodingManager, AOneRunEffectStandsAtItsPositionLivesASecondAndIsThenDeleted) {
  startWith({{"pop", "position=\"100 50\" offset=\"10 0\"", "", plainEffect(1, 0.2f, 0.1f)}});
  cEmitter* emitter = manager()->spawnEffect("pop");
  ASSERT_NE(emitter, nullptr);
  manager()->updateAll(1.0f / 60);
  m_recorder->forget();
  manager()->drawAll();
  manager()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const std::vector<gfxVertex>& v = m_recorder->draws[0].vertices;
  EXPECT_NEAR((v[0].x + v[2].x) / 2, 110.0f, 1e-3);
  EXPECT_NEAR((v[0].y + v[2].y) / 2, 50.0f, 1e-3);
  updateFor(0.95f);
  EXPECT_EQ(manager()->getSpawnedCount(), 1u) << "a run lasts at least a second";
  updateFor(0.1f);
  EXPECT_EQ(manager()->getSpawnedCount(), 0u);
}

TEST_F(cExplodingManager, ThreeRunsWithTwoSecondPausesThenTheEffectIsGone) {
  startWith({{"triple", "loop=\"3\" period=\"2\"", "", plainEffect(1, 0.5f, 0.1f)}});
  cEmitter* emitter = manager()->spawnEffect("triple");
  ASSERT_NE(emitter, nullptr);
  const cEmitterHandle handle = manager()->keep(emitter);
  int starts = 1;
  Int state = emitter->getState();
  Float lived = 0.0f;
  while (handle.get() && lived < 30.0f) {
    manager()->updateAll(1.0f / 60);
    lived += 1.0f / 60;
    if (cEmitter* e = handle.get()) {
      if (state == cEmitter::kWaiting && e->getState() == cEmitter::kRunning) ++starts;
      state = e->getState();
    }
  }
  EXPECT_EQ(starts, 3);
  // Each run: a second's grace, then 2 s of pause before the next.
  EXPECT_NEAR(lived, 3 * 1.0f + 2 * 2.0f, 0.1f);
}

TEST_F(cExplodingManager, AnEndlessEffectEndsOnlyByRemoval) {
  startWith({{"smoke", "loop=\"-1\"", "", plainEffect(0, 0.5f, 0.0f, 20.0f)}});
  cEmitter* first = manager()->spawnEffect("smoke");
  cEmitter* second = manager()->spawnEffect("smoke");
  updateFor(60.0f, 0.25f);
  EXPECT_EQ(manager()->getSpawnedCount(), 2u);
  manager()->removeEmitter(first);
  EXPECT_EQ(manager()->getSpawnedCount(), 1u);
  EXPECT_TRUE(manager()->keep(second));
  manager()->removeAll();
  EXPECT_EQ(manager()->getSpawnedCount(), 0u);
}

TEST_F(cExplodingManager, RandomPausesAreWholeSecondsBelowThePeriod) {
  startWith({{"flash", "loop=\"-1\" period=\"5\" random=\"1\"", "", plainEffect(1, 0.1f, 0.1f)},
             {"quick", "loop=\"-1\" period=\"0.5\" random=\"1\"", "", plainEffect(1, 0.1f, 0.1f)}});
  std::set<Int> delays;
  for (int i = 0; i < 200; ++i) {
    cEmitter* emitter = manager()->spawnEffect("flash");
    ASSERT_EQ(emitter->getState(), cEmitter::kWaiting);
    const Float delay = emitter->getDelay();
    EXPECT_EQ(delay, static_cast<Float>(static_cast<Int>(delay)));
    delays.insert(static_cast<Int>(delay));
  }
  EXPECT_EQ(delays, (std::set<Int>{0, 1, 2, 3, 4}));
  cEmitter* quick = manager()->spawnEffect("quick");
  EXPECT_EQ(quick->getDelay(), 0.0f) << "a period below a second gives no pause";
}

TEST_F(cExplodingManager, NeighboursFinishingInOnePassAreBothDeleted) {
  startWith({{"short", "", "", plainEffect(1, 0.1f, 0.05f)}, {"long", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)}});
  manager()->spawnEffect("long");
  manager()->spawnEffect("short");
  manager()->spawnEffect("short");
  updateFor(1.5f, 0.1f);
  EXPECT_EQ(manager()->getSpawnedCount(), 1u);
}

TEST_F(cExplodingManager, AStepLongerThanPointThreeSecondsAdvancesPointThree) {
  startWith({{"smoke", "loop=\"-1\"", "", plainEffect(0, 0.5f, 0.0f, 20.0f)}});
  cEmitter* emitter = manager()->spawnEffect("smoke");
  manager()->updateAll(1.5f);
  EXPECT_FLOAT_EQ(emitter->getTime(), 0.3f);
}

TEST_F(cExplodingManager, CreatedEmittersWaitForTwentyFramesASecondSpawnedOnesDoNot) {
  startWith({{"glow", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)}});
  renderer()->setFps(0.0f);
  EXPECT_EQ(manager()->createEmitter("glow"), nullptr);
  renderer()->setFps(19.9f);
  EXPECT_EQ(manager()->createEmitter("glow"), nullptr);
  EXPECT_NE(manager()->spawnEffect("glow"), nullptr);
  renderer()->setFps(20.0f);
  std::unique_ptr<cEmitter> created = manager()->createEmitter("glow");
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->isCallerOwned());
  EXPECT_EQ(::cExplodingManager::getCreatedCount(), 1u);
}

TEST_F(cExplodingManager, ADeletedCreatedEmitterLeavesTheListAndUnregisteredOnesAreNotAdvanced) {
  startWith({{"glow", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)}});
  renderer()->setFps(60.0f);
  std::unique_ptr<cEmitter> kept = manager()->createEmitter("glow");
  std::unique_ptr<cEmitter> own = manager()->createEmitter("glow");
  std::unique_ptr<cEmitter> gone = manager()->createEmitter("glow");
  gone.reset();
  EXPECT_EQ(::cExplodingManager::getCreatedCount(), 2u);
  ::cExplodingManager::unregisterEmitter(own.get());
  ::cExplodingManager::unregisterEmitter(nullptr);
  manager()->updateAll(0.1f);
  EXPECT_FLOAT_EQ(kept->getTime(), 0.1f);
  EXPECT_FLOAT_EQ(own->getTime(), 0.0f);
}

TEST_F(cExplodingManager, RemovingAnEmitterTheManagerDoesNotHoldChangesNothing) {
  startWith({{"short", "", "", plainEffect(1, 0.1f, 0.05f)}, {"long", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f)}});
  renderer()->setFps(60.0f);
  cEmitter* finished = manager()->spawnEffect("short");
  const cEmitterHandle handle = manager()->keep(finished);
  manager()->spawnEffect("long");
  updateFor(1.5f, 0.1f);
  EXPECT_EQ(handle.get(), nullptr) << "the handle saw the deletion";
  manager()->removeEmitter(finished);
  std::unique_ptr<cEmitter> created = manager()->createEmitter("long");
  manager()->removeEmitter(created.get());
  manager()->removeEmitter(nullptr);
  EXPECT_EQ(manager()->getSpawnedCount(), 1u);
  EXPECT_FALSE(manager()->keep(created.get()));
}

// An effect whose one shape has the picture given as its frames.
EffectFileContent pictured(const std::string& picture, std::size_t frames = 1) {
  EffectFileContent content = plainEffect(1, 0.5f, 0.1f);
  ShapeRecord shape;
  shape.name = "picture";
  shape.id = 1;
  shape.frames.assign(frames, EmbeddedFrame{std::vector<std::uint8_t>(picture.begin(), picture.end()), 16, 16});
  content.shapes.push_back(shape);
  content.emitters[0].layers[0].hasShape = true;
  content.emitters[0].layers[0].shapeId = 1;
  return content;
}

// The kit's text is logged as it is, in the effects' own line; the file
// (where it was found) follows on a line of its own.
TEST_F(cExplodingManager, MissingAndBrokenFilesLeaveTheirEffectsWithoutEmittersOnlyBrokenOnesLogged) {
  write("particles/broken.pyro", "not an effect file");
  const std::vector<std::uint8_t> bytes = PyroParticles::writeEffectFile(pictured(std::string(100, 'x')));
  const std::string whole(bytes.begin(), bytes.end());
  write("particles/cut.pyro", whole.substr(0, whole.find(std::string(100, 'x')) + 40));
  const std::string onePixel = TestSupport::solidPng(1, 1);
  // First, so that every effect after it shows that it took nothing of the
  // bytes the effects may read together.
  TestSupport::writeSparseFile(m_folders.data + "particles/huge.pyro", (std::uint64_t{1} << 32) + 1);
  startWith({{"huge", "", "particles/huge.pyro", {}},
             {"missing", "", "particles/nowhere.pyro", {}},
             {"broken", "", "particles/broken.pyro", {}},
             {"laboured", "", "", pictured(TestSupport::mngOfEmptyFrames(1024, 100))},
             {"cut", "", "particles/cut.pyro", {}},
             {"crowded", "", "", pictured(onePixel, 4097)},
             {"empty", "", "", EffectFileContent()},
             {"fine", "", "", plainEffect(1, 0.5f, 0.1f)},
             {"fine", "loop=\"-1\"", "particles/other.pyro", {}}});
  const struct {
    const char* name;
    const char* error;
  } refused[] = {
      {"huge", "The effect file is larger than 64 MiB"},
      {"broken", "Invalid .pyro file ID"},
      // A picture inside the file that the decoder refuses, one the file
      // holds only part of, and more frames than a library holds textures.
      {"laboured", "Unable to load bitmap"},
      {"cut", "Archive serialization error: Cannot read 100 bytes, 40 readed"},
      {"crowded", "The embedded pictures are more than 4096 frames"},
  };
  for (const auto& r : refused) {
    const std::string name = r.name;
    EXPECT_TRUE(m_log->saw("** Particle '" + name + "' can't be loaded: " + r.error + ".")) << name;
    EXPECT_TRUE(
        m_log->saw("** Particle '" + name + "': effect file '" + m_folders.data + "particles/" + name + ".pyro'"))
        << name;
  }
  EXPECT_FALSE(logged("** Particle 'missing'"));
  EXPECT_TRUE(logged("** Particle 'fine' already exist"));
  forgetLog();
  for (const char* name : {"huge", "missing", "broken", "laboured", "cut", "crowded", "empty"}) {
    EXPECT_NE(manager()->findEffect(name), nullptr) << name;
    EXPECT_EQ(manager()->spawnEffect(name), nullptr) << name;
  }
  EXPECT_NE(manager()->spawnEffect("fine"), nullptr);
  EXPECT_FALSE(logged("not found"));
  EXPECT_EQ(manager()->spawnEffect("nope"), nullptr);
  EXPECT_TRUE(logged("** Particle 'nope' not found"));
  EXPECT_EQ(manager()->findEffect("fine")->loop, 1) << "the first entry stays";
  EXPECT_EQ(manager()->getMaxParticles(), 4000);
}

// An effect file of 1 MiB: a plain effect and bytes the kit does not read,
// or one whose 1 MiB picture is cut short, found broken once read through.
std::string effectOfAMebibyte(bool broken) {
  if (broken) {
    const std::vector<std::uint8_t> bytes = PyroParticles::writeEffectFile(pictured(std::string(1 << 20, 'x')));
    return std::string(bytes.begin(), bytes.end() - 1024);
  }
  const std::vector<std::uint8_t> bytes = PyroParticles::writeEffectFile(plainEffect(1, 0.5f, 0.1f));
  return std::string(bytes.begin(), bytes.end()) + std::string(1 << 20, '\0');
}

struct ManyEffects {
  const char* label;
  bool broken;
};

class ManyEffectsTest : public cExplodingManager, public ::testing::WithParamInterface<ManyEffects> {};

// A list naming many effect files, each of 1 MiB: those past the budget of
// what the game holds are refused before the kit reads them, one line each,
// and the others give their charge back with the manager. One found broken
// keeps its charge while it is listed, as a picture found broken does: the
// names of broken files cost no more reading together than good ones.
TEST_P(ManyEffectsTest, PastTheBudgetAreRefusedUnreadWithOneLineEach) {
  const bool broken = GetParam().broken;
  const std::string file = effectOfAMebibyte(broken);
  constexpr int kEffects = 6;
  std::vector<Effect> effects;
  for (int i = 0; i < kEffects; ++i) {
    const std::string name = "e" + std::to_string(i);
    write("particles/" + name + ".pyro", file);
    effects.push_back({name, "", "particles/" + name + ".pyro", {}});
  }
  const Engine::cHoldBudget& budget = Engine::cHoldBudget::instance();
  const Engine::cHoldBudget::Bytes held = budget.held();
  TestSupport::BudgetLimit limit(held + file.size() * 5 / 2);
  startWith(effects);
  EXPECT_LE(budget.held(), budget.limit());
  EXPECT_GE(budget.held(), held + 2 * file.size());
  // Counted from the file manager's start: two files read, the others not.
  EXPECT_GE(Engine::LoadProfiler::m_read_bytes, 2 * file.size() - 2048);
  EXPECT_LT(Engine::LoadProfiler::m_read_bytes, 3 * file.size() - 2048);
  for (int i = 0; i < kEffects; ++i) {
    const std::string name = "e" + std::to_string(i);
    EXPECT_EQ(manager()->spawnEffect(name.c_str()) != nullptr, !broken && i < 2) << name;
    EXPECT_EQ(logged("'particles/" + name + ".pyro' is not loaded: its " + std::to_string(file.size()) + " bytes"),
              i >= 2)
        << name;
    EXPECT_EQ(logged("** Particle '" + name + "' can't be loaded"), broken && i < 2) << name;
  }
  m_manager.reset();
  g_exploding_manager = nullptr;
  // The list stays cached, charged what its tree holds.
  const Engine::cXML* list = Engine::iResourceManager::instance()->getXML("particles/particles.xml");
  EXPECT_EQ(budget.held(), held + list->heldBytes());
}

INSTANTIATE_TEST_SUITE_P(Files, ManyEffectsTest,
                         ::testing::Values(ManyEffects{"Good", false}, ManyEffects{"FoundBroken", true}),
                         [](const ::testing::TestParamInfo<ManyEffects>& info) { return info.param.label; });

// Two effects, each with one 16 x 16 frame (1024 bytes a texture, charged a
// picture's floor): loaded under the game's budget, both hold their files
// and frames and give them back with the manager. Loaded again with room for
// one frame less, the second's file fits but its frame does not, so it has
// no emitter, keeps its file's charge, and the line names its file. (The list stays cached, charged,
// between the two.)
TEST_F(cExplodingManager, AFramePastTheBudgetLeavesItsEffectWithoutEmittersNamedByItsFile) {
  const EffectFileContent content = pictured(TestSupport::solidPng(16, 16));
  const Engine::cHoldBudget::Bytes file = Engine::cHoldBudget::chargeFor(
      PyroParticles::writeEffectFile(content).size(), Engine::eHeldKind::effect);
  const Engine::cHoldBudget::Bytes frame = Engine::cHoldBudget::chargeFor(1024, Engine::eHeldKind::picture);
  const Engine::cHoldBudget& budget = Engine::cHoldBudget::instance();
  startWith({{"first", "", "", content}, {"second", "", "", content}});
  const Engine::cHoldBudget::Bytes loaded = budget.held();
  m_manager.reset();
  g_exploding_manager = nullptr;
  const Engine::cHoldBudget::Bytes held = budget.held();
  EXPECT_EQ(loaded, held + 2 * (file + frame));
  TestSupport::BudgetLimit limit(held + 2 * file + frame + frame - 1);
  forgetLog();
  m_manager = std::make_unique<::cExplodingManager>();
  g_exploding_manager = m_manager.get();
  // The second was read and found without its frame: its file's charge
  // stays while it is listed.
  EXPECT_EQ(budget.held(), held + 2 * file + frame);
  EXPECT_NE(manager()->spawnEffect("first"), nullptr);
  EXPECT_EQ(manager()->spawnEffect("second"), nullptr);
  EXPECT_TRUE(logged("(WW) 'particles/second.pyro' is not loaded: its " + std::to_string(frame) + " bytes"));
  EXPECT_TRUE(logged("** Particle 'second' can't be loaded: Can't create shape texture"));
  EXPECT_FALSE(logged("'particles/first.pyro' is not loaded"));
  m_manager.reset();
  g_exploding_manager = nullptr;
  EXPECT_EQ(budget.held(), held);
}

// Runs and pauses beyond their range would keep a battle's wave from ever
// ending: such an entry plays once, without a pause, and is named with the
// list's file and the key.
TEST_F(cExplodingManager, RunsAndPausesOutOfTheirRangeAreLoggedAndKeepTheirDefaults) {
  struct Case {
    const char* name;
    const char* attributes;
    Int loop;
    Float period;
    const char* log;
  };
  const Case cases[] = {
      {"many", "loop=\"2147483647\"", 1, 0.0f, "'loop' = '2147483647' is out of range [-1, 10]."},
      {"eleven", "loop=\"11\"", 1, 0.0f, "'loop' = '11' is out of range [-1, 10]."},
      {"below", "loop=\"-2\"", 1, 0.0f, "'loop' = '-2' is out of range [-1, 10]."},
      {"long", "loop=\"3\" period=\"2147483648\"", 3, 0.0f, "'period' = '2147483648' is out of range [0, 10]."},
      {"back", "loop=\"2\" period=\"-1\"", 2, 0.0f, "'period' = '-1' is out of range [0, 10]."},
      {"sound", "loop=\"10\" period=\"10\"", 10, 10.0f, nullptr},
      {"endless", "loop=\"-1\"", -1, 0.0f, nullptr},
  };
  std::vector<Effect> effects;
  for (const Case& c : cases) effects.push_back({c.name, c.attributes, "", plainEffect(1, 0.1f, 0.05f)});
  startWith(effects);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cParticleEffect* effect = manager()->findEffect(c.name);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->loop, c.loop);
    EXPECT_EQ(effect->period, c.period);
    if (c.log) {
      EXPECT_TRUE(logged(std::string("(WW) File 'particles/particles.xml': ") + c.log));
    }
  }
  EXPECT_EQ(m_log->faults().size(), 5u) << "the sound entries are not logged";
}

// The main menu's effects laid over by files of huge or countless particles:
// every file is read, what the manager draws stays within what one screen
// holds, and the effect taking the room the others' births find none in is
// named once with its file, the effects left without room are not.
EffectFileContent bearingEffect(std::uint32_t burst, float rate, float size) {
  EffectFileContent content = plainEffect(burst, 1000.0f, 0.0f, rate);
  content.emitters[0].layers[0].curves[kLayerSize] = Curve::constant(size);
  return content;
}

TEST_F(cExplodingManager, EffectsPastWhatAScreenDrawsAreReadAndTheOneTakingTheRoomIsNamed) {
  const struct {
    const char* name;
    EffectFileContent content;
    bool takesTheRoom;  // 7 particles of 1,500 px: 15,750,000 pixels
  } cases[] = {
      {"main_menu_huge", bearingEffect(16384, 0.0f, 1500.0f), true},
      {"main_menu_burst", bearingEffect(16384, 0.0f, 64.0f), false},
      {"main_menu_wide", bearingEffect(0, 1e6f, 64.0f), false},
      {"main_menu_many", bearingEffect(0, 1e6f, 2.0f), false},
      {"main_menu_more", bearingEffect(0, 1e6f, 2.0f), false},
  };
  std::vector<Effect> effects;
  for (const auto& c : cases) effects.push_back({c.name, "loop=\"-1\"", "", c.content});
  startWith(effects);
  for (const auto& c : cases) EXPECT_NE(manager()->spawnEffect(c.name), nullptr) << c.name;
  for (int frame = 0; frame < 3; ++frame) {
    updateFor(1.0f);
    EXPECT_LE(manager()->getParticleCount(), kMaxLibraryParticles);
    m_recorder->forget();
    renderer()->beginFrame();
    manager()->drawAll();
    manager()->flush();
    renderer()->endFrame();
    std::size_t quads = 0;
    double area = 0;
    for (const auto& draw : m_recorder->draws) {
      quads += draw.quads();
      for (std::size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
        double twice = 0;
        for (std::size_t k = 0; k < 4; ++k) {
          const gfxVertex& a = draw.vertices[i + k];
          const gfxVertex& b = draw.vertices[i + (k + 1) % 4];
          twice += double{a.x} * b.y - double{b.x} * a.y;
        }
        area += std::fabs(twice) / 2;
      }
    }
    EXPECT_GT(quads, 0u);
    EXPECT_LE(quads, static_cast<std::size_t>(kMaxLibraryParticles));
    EXPECT_LE(area, static_cast<double>(kMaxLibraryArea));
  }
  for (const auto& c : cases) {
    const std::string name = c.name;
    const std::string file = "effect file '" + m_folders.data + "particles/" + name + ".pyro'";
    EXPECT_EQ(m_log->saw("** Particle '" + name +
                         "' is limited to what one screen holds (32768 particles covering 16777216 pixels): " + file),
              c.takesTheRoom)
        << name;
  }
  const std::vector<std::string> lines = m_log->lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("** Particle") != std::string::npos; }),
            1);
}

TEST_F(cExplodingManager, TheRendererDrawsTheParticlesBatchBeforeItsOwnQuads) {
  startWith({{"pop", "position=\"5 5\"", "", plainEffect(1, 1.0f, 0.1f)}});
  manager()->spawnEffect("pop");
  manager()->updateAll(1.0f / 60);
  renderer()->beginFrame();
  m_recorder->forget();
  manager()->drawAll();
  EXPECT_TRUE(m_recorder->draws.empty()) << "still in the kit's batch";
  gfxQuad quad;
  quad.vertices[0].colour = 0x12345678u;
  renderer()->addQuad(quad);
  renderer()->endFrame();
  ASSERT_EQ(m_recorder->draws.size(), 2u);
  EXPECT_NE(m_recorder->draws[0].vertices[0].colour, 0x12345678u);
  EXPECT_EQ(m_recorder->draws[1].vertices[0].colour, 0x12345678u);
}

TEST_F(cExplodingManager, CreatedEmittersOutliveTheManager) {
  startWith({{"glow", "loop=\"-1\"", "", plainEffect(1, 1.0f, 0.0f, 10.0f)}});
  renderer()->setFps(60.0f);
  std::unique_ptr<cEmitter> created = manager()->createEmitter("glow");
  g_exploding_manager = nullptr;
  m_manager.reset();
  created->update(0.1f);
  created->draw(-1);
  EXPECT_TRUE(created->isAlive());
  created.reset();
  EXPECT_EQ(::cExplodingManager::getCreatedCount(), 0u);
}

}  // namespace
}  // namespace ParticleTest
