// Every effect of the data set's list in the game's particle runtime, in
// fixed steps of 1/60 s for 30 s: an effect of one or a few runs ends by
// itself within 3 s of its runs (a fireball's trail within 2 s), and an
// endless one still shows particles at the end. A destroyed tower's
// explosion stays long enough to be seen at the highest game speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/explodingmanager.h"
#include "game_harness.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"
#include "platform/particles/pyro_semantics.h"

namespace {

constexpr Float kStep = 1.0f / 60.0f;
constexpr Float kWatched = 30.0f;
constexpr Float kGrace = 3.0f;
constexpr Float kTrailGrace = 2.0f;
// The last stretch in which an endless effect must have shown particles
// (the pauses between runs are whole seconds and at most a few).
constexpr Float kEndlessWindow = 6.0f;

struct Watch {
  Float ended_at = -1.0f;  // when it stopped being alive, -1 never
  Float last_particles = -1.0f;
};

Watch watch(cEmitter& emitter) {
  Watch out;
  for (Float t = kStep; t <= kWatched; t += kStep) {
    const Bool alive = emitter.update(kStep);
    if (emitter.getKitEmitter()->HasParticles()) out.last_particles = t;
    if (!alive && out.ended_at < 0.0f) out.ended_at = t;
  }
  return out;
}

Float runTime(const cParticleEffect& effect) {
  const auto& emitters = effect.file->GetContent().emitters;
  if (emitters.empty()) return 0.0f;
  return PyroParticles::rawToFloat(emitters.front().values[PyroParticles::kEmitterRunTime]);
}

Bool isTrail(const std::string& name) {
  const std::string tail = "_trail";
  return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// The names of the effect list, in its order.
std::vector<std::string> listedNames() {
  std::vector<std::string> names;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("particles/particles.xml") : nullptr;
  if (!document) return names;
  Engine::iXML* list = nullptr;
  if (document->getChild("particles", list) && list)
    for (UInt i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* element = nullptr;
      if (list->getChildAt(i, element, nullptr) && element) {
        const std::wstring name = element->getAttribute(L"name");
        names.emplace_back(name.begin(), name.end());
      }
    }
  document->release();
  return names;
}

TEST(Effects, OneRunEffectsEndByThemselvesAndEndlessOnesKeepShowing) {
  Harness::cGameHarness game;
  game.setFps(60.0f);
  game.frames(3);
  game.toMainMenu();
  cExplodingManager* effects = cExplodingManager::instance();
  ASSERT_NE(effects, nullptr) << "the effects are loaded once the splash is left";

  const std::vector<std::string> names = listedNames();
  ASSERT_GT(names.size(), 40u);
  Int endless = 0, ending = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    cParticleEffect* effect = effects->findEffect(name.c_str());
    ASSERT_TRUE(effect && effect->file) << "the effect file loads";
    const Vector2 at(512.0f, 384.0f);
    std::unique_ptr<cEmitter> emitter = effects->createEmitter(name.c_str(), &at);
    ASSERT_NE(emitter, nullptr);
    cExplodingManager::unregisterEmitter(emitter.get());
    const Float run = runTime(*effect);
    const Watch seen = watch(*emitter);
    if (effect->loop == -1 || run <= 0.0f) {
      ++endless;
      EXPECT_GE(seen.last_particles, kWatched - kEndlessWindow) << "an endless effect still shows particles";
      continue;
    }
    ++ending;
    const Int runs = effect->loop < 2 ? 1 : effect->loop;
    const Float end = static_cast<Float>(runs) * run + static_cast<Float>(runs - 1) * effect->period;
    EXPECT_GE(seen.ended_at, 0.0f) << "never ends";
    EXPECT_LE(seen.ended_at, end + (isTrail(name) ? kTrailGrace : kGrace)) << "run " << run << " s";
  }
  EXPECT_GT(endless, 0);
  EXPECT_GT(ending, 0);
}

// The game's highest speed and the real time its effects must stay seen at it.
constexpr Float kHighestSpeed = 6.0f;
constexpr Float kSeenAtHighestSpeed = 0.5f;

TEST(Effects, ATowersExplosionStaysSeenAtTheHighestSpeed) {
  Harness::cGameHarness game;
  game.setFps(60.0f);
  game.frames(3);
  game.toMainMenu();
  cExplodingManager* effects = cExplodingManager::instance();
  ASSERT_NE(effects, nullptr);
  const Vector2 at(512.0f, 384.0f);
  std::unique_ptr<cEmitter> emitter = effects->createEmitter("explode_tower", &at);
  ASSERT_NE(emitter, nullptr);
  cExplodingManager::unregisterEmitter(emitter.get());
  EXPECT_GE(watch(*emitter).last_particles, kSeenAtHighestSpeed * kHighestSpeed) << "game seconds shown";
}

}  // namespace
