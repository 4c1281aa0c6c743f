// The simulation: runs and their end, births, placement, motion, colours,
// blending, batching, partial drawing, nested emitters and the limits.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "effect_builder.h"

namespace {

using namespace PyroTest;

// Angles handed to curves, SetAngle and the transforms are in radians, so the cases below give
// directions as fractions of this constant.
constexpr float kPi = 3.14159265f;

// A drawn quad reduced to its midpoint, so positions can be compared without knowing the quad's
// size or turn.
struct Centre {
  float x, y;
};

// Centres of the quads drawn, in order.
std::vector<Centre> centres(const RecordingDevice& device) {
  // Each quad is four vertices in a row. Its centre is the mean of vertices 0 and 2, opposite
  // corners: corners (0,0), (10,0), (10,10), (0,10) give (5,5). The i + 3 bound drops an
  // incomplete group at the end rather than reading past it.
  std::vector<Centre> out;
  const std::vector<BatchVertex> all = device.allVertices();
  for (std::size_t i = 0; i + 3 < all.size(); i += 4) {
    out.push_back({(all[i].x + all[i + 2].x) / 2, (all[i].y + all[i + 2].y) / 2});
  }
  return out;
}

// Earlier draws are cleared so only this DrawAll's quads are counted. FlushBatch is needed because
// DrawAll hands the device nothing until a batch fills (see AFullBatchIsDrawnAndStartedAgain).
std::vector<Centre> drawnCentres(Kit& kit, IPyroParticleEmitter& emitter) {
  kit.device.draws.clear();
  emitter.DrawAll();
  kit.library->FlushBatch();
  return centres(kit.device);
}

// An effect whose only layer bears no rate and a burst of 5, with a run of 0.5 s. Clock steps
// default to 1/60 s: sixty steps move a particle of speed 60 by 60 px below.
TEST(PyroParticleEmitter, ABurstIsBornAtTheStartOfEachRun) {
  Kit kit;
  auto file = kit.load(effectOf(plainLayer(0, 5), 0.5f));
  auto emitter = file->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 1);
  EXPECT_EQ(emitter->GetParticleCount(), 5);
  // Ten more steps stay inside the same run, so no second burst comes and nothing is added by
  // rate.
  clock.run(*emitter, 10);
  EXPECT_EQ(emitter->GetParticleCount(), 5);
  // Restart empties the emitter. A fresh Clock starts the time again, so the next step opens a new
  // run and the burst is born again.
  emitter->Restart();
  EXPECT_FALSE(emitter->HasParticles());
  Clock again;
  again.run(*emitter, 1);
  EXPECT_EQ(emitter->GetParticleCount(), 5);
}

// A rate of 60 per second over a run of 0.5 s gives 60 × 0.5 = 30 births. A life of 10 s keeps all
// of them alive through the 60 steps, and the tolerance of 1 allows for rounding at the run's
// ends.
TEST(PyroParticleEmitter, TheRateIsSpreadEvenlyOverTheRun) {
  Kit kit;
  LayerRecord layer = plainLayer(60);
  layer.curves[kLayerLife] = Curve::constant(10);
  auto file = kit.load(effectOf(layer, 0.5f));
  auto emitter = file->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 60);
  EXPECT_NEAR(emitter->GetParticleCount(), 30, 1);
}

// The one-run effect stops bearing at 0.3 s, and its particles live 0.5 s, so the last of them is
// gone by 0.8 s. A run length of 0 bears without end: it still has particles after 30 s of steps.
TEST(PyroParticleEmitter, AOneRunEffectEndsByItselfAndAnEndlessOneNever) {
  Kit kit;
  LayerRecord layer = plainLayer(40);
  layer.curves[kLayerLife] = Curve::constant(0.5f);
  auto oneRun = kit.load(effectOf(layer, 0.3f))->CreateEmitter("fx");
  auto endless = kit.load(effectOf(layer, 0.0f))->CreateEmitter("fx");
  Clock first, second;
  first.run(*oneRun, 45);  // 0.75 s: still fading
  EXPECT_TRUE(oneRun->HasParticles());
  first.run(*oneRun, 6);  // 0.85 s: the last birth at 0.3 s has died
  EXPECT_FALSE(oneRun->HasParticles());
  second.run(*endless, 30 * 60);
  EXPECT_TRUE(endless->HasParticles());
}

// Thirty steps of 1/64 s with emitting off bear nothing, not even the burst.
TEST(PyroParticleEmitter, NothingIsBornWhileEmittingIsOffAndAdvanceKeepsTheLastFlag) {
  Kit kit;
  auto emitter = kit.load(effectOf(plainLayer(640, 3)))->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 30, 1.0f / 64, 0, 0, false);
  EXPECT_FALSE(emitter->HasParticles());
  // Advance takes no emitting flag, so it keeps the false of the last call and still bears
  // nothing.
  emitter->Advance(clock.time + 0.125f, 0.125f);
  EXPECT_FALSE(emitter->HasParticles());
  clock.time += 0.125f;
  // Emitting again: the burst of 3 plus 640 × 1/64 = 10 births in the step gives 13.
  clock.run(*emitter, 1, 1.0f / 64);
  EXPECT_EQ(emitter->GetParticleCount(), 13);  // the burst and a step's births
}

// The offset is added to the origin before the transform: (100, 50) + (10, 0) = (110, 50).
TEST(PyroParticleEmitter, TheEmissionPointIsTheOriginPlusOffsetThroughTheTransform) {
  Kit kit;
  auto emitter = kit.load(effectOf(plainLayer(0, 1)))->CreateEmitter("fx");
  emitter->SetOffset(10, 0, 0);
  // Rows of a 3 × 4 matrix whose fourth column is the shift. x' = −y + 1000 = 950 and y' = x =
  // 110, which are the centres expected below.
  const float quarterTurn[3][4] = {{0, -1, 0, 1000}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  emitter->SetTransform(quarterTurn);
  emitter->AdvanceTo(0.01f, 0.01f, 100, 50, 0, true);
  const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].x, 1000 - 50, 1e-3);
  EXPECT_NEAR(drawn[0].y, 110, 1e-3);
}

// Three sources of direction add up: the SetAngle value, the emitter's angle curve (e8) and the
// transform's turn. A speed of 60 over 60 steps of 1/60 s carries the particle 60 px along the
// direction (dx, dy).
TEST(PyroParticleEmitter, ParticlesLeaveAlongTheEmissionAngle) {
  const struct {
    float setAngle, e8, turn, dx, dy;
  } cases[] = {
      {0, 0, 0, 1, 0},
      {kPi / 2, 0, 0, 0, 1},
      {0, kPi, 0, -1, 0},
      {0, 0, kPi / 2, 0, 1},
  };
  for (const auto& c : cases) {
    Kit kit;
    EffectFileContent content = effectOf(plainLayer(0, 1));
    content.emitters[0].layers[0].curves[kLayerSpeed] = Curve::constant(60);
    content.emitters[0].layers[0].curves[kLayerLife] = Curve::constant(5);
    content.emitters[0].curves[kEmitterAngle] = Curve::constant(c.e8);
    auto emitter = kit.load(content)->CreateEmitter("fx");
    emitter->SetAngle(c.setAngle);
    // A rotation by c.turn about the origin with no shift, so only the direction is turned.
    const float turn[3][4] = {{std::cos(c.turn), -std::sin(c.turn), 0, 0}, {std::sin(c.turn), std::cos(c.turn), 0, 0},
                              {0, 0, 1, 0}};
    emitter->SetTransform(turn);
    Clock().run(*emitter, 60);
    const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].x, 60 * c.dx, 0.5) << c.setAngle << " " << c.e8 << " " << c.turn;
    EXPECT_NEAR(drawn[0].y, 60 * c.dy, 0.5) << c.setAngle << " " << c.e8 << " " << c.turn;
  }
}

// Gravity of 100 px/s² over 1 s gives y = 100 × 1² / 2 = 50. Wind of −50 acts the same way along
// x: −50 × 1² / 2 = −25. The tolerances leave room for step-by-step integration.
TEST(PyroParticleEmitter, GravityAndWindBendTheFlight) {
  Kit kit;
  LayerRecord layer = plainLayer(0, 1);
  layer.curves[kLayerLife] = Curve::constant(5);
  layer.curves[kLayerGravity] = Curve::constant(100);
  layer.curves[kLayerWind] = Curve::constant(-50);
  auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
  Clock().run(*emitter, 60);
  const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].y, 50, 1.5);   // g t^2 / 2
  EXPECT_NEAR(drawn[0].x, -25, 1.0);
}

TEST(PyroParticleEmitter, ASpeedOverLifeOfTwoKeysMovesAsTheCurvesGeneralReading) {
  // A wind of two keys, both 0, is no wind but is read as a curve over life,
  // so its layer takes the general reading of every curve: the particles
  // must land on the very same points.
  struct Case {
    Curve speed;
    const char* what;
  };
  // Speed-over-life curves covering the cases the general reading must match: keys spanning the
  // life, the smooth flag, keys inside life, keys beyond it, two keys at the same instant, and
  // keys out of order.
  const Case cases[] = {
      {keys({{0, 1}, {1, 0.3f}}), "from 0 to 1"},
      {keys({{0, 1}, {1, 0.2f}}, true), "smooth"},
      {keys({{0.2f, 2}, {0.7f, 0.5f}}), "within life"},
      {keys({{-0.5f, 0}, {2, 3}}), "beyond life"},
      {keys({{0.4f, 1}, {0.4f, 3}}), "one instant"},
      {keys({{0.8f, 1}, {0.3f, 0.1f}}), "out of order"},
  };
  for (const Case& c : cases) {
    // Each call builds its own Kit, so both runs of a case start from the same fresh state.
    const auto centresWith = [&](const Curve& wind) {
      LayerRecord layer = plainLayer(50, 4);
      layer.curves[kLayerLife] = Curve::constant(1.5f);
      layer.curves[kLayerLifeRandom] = Curve::constant(0.5f);
      layer.curves[kLayerSpeed] = Curve::constant(80);
      layer.curves[kLayerSpeedRandom] = Curve::constant(30);
      // A full circle of directions, plus spreads of life and speed, so the points compared differ
      // from particle to particle.
      layer.curves[kLayerCone] = Curve::constant(2 * kPi);
      layer.curves[kLayerGravity] = Curve::constant(40);
      layer.curves[kLayerSpeedOverLife] = c.speed;
      layer.curves[kLayerWind] = wind;
      Kit kit;
      auto emitter = kit.load(effectOf(layer, 1.0f))->CreateEmitter("fx");
      Clock().run(*emitter, 75);
      return drawnCentres(kit, *emitter);
    };
    // The general variable takes the two-key zero wind and twoKeys takes the constant 0. EXPECT_EQ
    // then demands bit-for-bit equal floats between the two readings.
    const std::vector<Centre> general = centresWith(keys({{0, 0}, {1, 0}}));
    const std::vector<Centre> twoKeys = centresWith(Curve::constant(0));
    ASSERT_EQ(twoKeys.size(), general.size()) << c.what;
    // More than ten particles, so that matching the points is not satisfied by an almost empty
    // draw.
    ASSERT_GT(twoKeys.size(), 10u) << c.what;
    for (std::size_t i = 0; i < twoKeys.size(); ++i) {
      EXPECT_EQ(twoKeys[i].x, general[i].x) << c.what << " " << i;
      EXPECT_EQ(twoKeys[i].y, general[i].y) << c.what << " " << i;
    }
  }
}

// The emitter moves from x 10 to x 110 between the two steps. A following particle is shifted the
// same 100 px; any other keeps the x it was born at.
TEST(PyroParticleEmitter, FollowingParticlesMoveWithTheEmitterOthersStay) {
  for (bool follows : {false, true}) {
    Kit kit;
    LayerRecord layer = plainLayer(0, 1);
    layer.curves[kLayerLife] = Curve::constant(5);
    if (follows) layer.flags |= kLayerFollowsEmitter;
    auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
    Clock clock;
    clock.run(*emitter, 1, 1.0f / 60, 10, 20);
    clock.run(*emitter, 1, 1.0f / 60, 110, 20);
    const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].x, follows ? 110 : 10, 1e-3);
  }
}

// 640 × 1/64 = 10 births a step. In the step where the emitter moves from x 0 to x 100, births are
// spread over the way at the middle of each tenth: 5, 15, …, 95. Those are quads 10 to 19, after
// the first step's ten.
TEST(PyroParticleEmitter, BirthsAlongAMovingEmitterFillTheStep) {
  Kit kit;
  LayerRecord layer = plainLayer(640);
  layer.curves[kLayerLife] = Curve::constant(5);
  auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 1, 1.0f / 64, 0, 0);
  clock.run(*emitter, 1, 1.0f / 64, 100, 0);
  const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
  ASSERT_EQ(drawn.size(), 20u);
  for (std::size_t i = 10; i < 20; ++i) EXPECT_NEAR(drawn[i].x, 5 + 10 * static_cast<float>(i - 10), 1e-3);
}

TEST(PyroParticleEmitter, BirthsAfterARestStartWhereTheEmitterStoodThroughItsTransformThen) {
  // Steps with nothing to move or bear leave only where the emitter stood;
  // the first births after them fill the way from there.
  struct Case {
    const char* name;
    float restX;
    bool moveTransform;  // turned into a shift of 1000 between the two
    float firstX, spacing;
  };
  const Case cases[] = {
      {"still transform", 0, false, 5, 10},
      {"rested elsewhere", -100, false, -90, 20},
      {"transform moved after the rest", 0, true, 55, 110},
  };
  // Three resting steps with emitting off, then one step to x 100. The ten births fill the way
  // from where the emitter rested. Resting at −100 makes a 200 px way, so the births are 20 apart
  // from −90. With a moved transform, the start is the rest point (0) through the old transform
  // and the end is 100 through the new one (1100): 110 apart from 55.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit;
    LayerRecord layer = plainLayer(640);
    layer.curves[kLayerLife] = Curve::constant(5);
    auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
    Clock clock;
    clock.run(*emitter, 3, 1.0f / 64, c.restX, 0, false);
    ASSERT_FALSE(emitter->HasParticles());
    if (c.moveTransform) {
      const float shifted[3][4] = {{1, 0, 0, 1000}, {0, 1, 0, 0}, {0, 0, 1, 0}};
      emitter->SetTransform(shifted);
    }
    clock.run(*emitter, 1, 1.0f / 64, 100, 0);
    const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
    ASSERT_EQ(drawn.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_NEAR(drawn[i].x, c.firstX + c.spacing * static_cast<float>(i), 1e-3);
    }
  }
}

// Only the x coordinates are compared. The seed is set before the file is loaded, and the same
// seed must give the same list while another seed gives a different one.
TEST(PyroParticleEmitter, TheSameSeedReplaysTheSameParticles) {
  LayerRecord layer = plainLayer(100, 10);
  layer.curves[kLayerSpeed] = Curve::constant(50);
  layer.curves[kLayerSpeedRandom] = Curve::constant(40);
  layer.curves[kLayerCone] = Curve::constant(2 * kPi);
  const auto vertices = [&](std::uint32_t seed) {
    Kit kit;
    kit.library->SetRandomSeed(seed);
    auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
    Clock().run(*emitter, 30);
    emitter->DrawAll();
    kit.library->FlushBatch();
    std::vector<float> xs;
    for (const BatchVertex& v : kit.device.allVertices()) xs.push_back(v.x);
    return xs;
  };
  EXPECT_EQ(vertices(3), vertices(3));
  EXPECT_NE(vertices(3), vertices(4));
}

// The device's order is set, then the library is initialised again with it. Alpha is 1 × emitter
// alpha 0.5 × factor 0.5 = 0.25, and 0.25 × 255 rounds to 64. Green at half life is 0.5 × 255 →
// 128. Alpha and green hold the same bytes in both orders; red sits in bits 16–23 for ARGB and 0–7
// for ABGR.
TEST(PyroParticleEmitter, ColoursFollowTheCurvesTimesTheFactorsInTheDevicesOrder) {
  for (int order : {kColorOrderArgb, kColorOrderAbgr}) {
    Kit kit;
    kit.device.colorOrder = order;
    kit.library->Init(&kit.device, &kit.loader);
    LayerRecord layer = plainLayer(0, 1);
    layer.curves[kLayerRed] = Curve::constant(1.0f);
    layer.curves[kLayerGreen] = keys({{0, 0}, {1, 1}});
    layer.curves[kLayerBlue] = Curve::constant(0.0f);
    layer.curves[kLayerAlpha] = Curve::constant(1.0f);
    EffectFileContent content = effectOf(layer);
    content.emitters[0].curves[kEmitterAlpha] = Curve::constant(0.5f);
    auto emitter = kit.load(content)->CreateEmitter("fx");
    emitter->SetColorFactor(1.0f, 1.0f, 1.0f, 0.5f);
    Clock().run(*emitter, 30);  // half its life: green 0.5
    emitter->DrawAll();
    kit.library->FlushBatch();
    const std::uint32_t colour = kit.device.allVertices().at(0).color;
    EXPECT_EQ(colour >> 24, 64u);
    EXPECT_EQ((colour >> 8) & 0xFF, 128u);
    EXPECT_EQ(order == kColorOrderArgb ? (colour >> 16) & 0xFF : colour & 0xFF, 255u);
  }
}

// The table the cases check: additive picks One as destination, otherwise InvSrcAlpha. Source
// alpha picks SrcAlpha as source, otherwise One. Alpha blending is on in every case.
TEST(PyroParticleEmitter, EachLayerDrawsWithItsBlendPair) {
  const struct {
    bool additive, sourceAlpha;
    int source, destination;
  } cases[] = {
      {false, true, kBlendSrcAlpha, kBlendInvSrcAlpha},
      {true, true, kBlendSrcAlpha, kBlendOne},
      {true, false, kBlendOne, kBlendOne},
      {false, false, kBlendOne, kBlendInvSrcAlpha},
  };
  for (const auto& c : cases) {
    Kit kit;
    LayerRecord layer = plainLayer(0, 1);
    layer.additive = c.additive;
    layer.sourceAlpha = c.sourceAlpha;
    auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
    Clock().run(*emitter, 1);
    emitter->DrawAll();
    kit.library->FlushBatch();
    ASSERT_EQ(kit.device.draws.size(), 1u);
    EXPECT_TRUE(kit.device.draws[0].alphaBlend);
    EXPECT_EQ(kit.device.draws[0].source, c.source);
    EXPECT_EQ(kit.device.draws[0].destination, c.destination);
  }
}

// Three normal particles, then two additive ones in a second layer. The expected calls show both
// layers drawn from the same vertex data: the second draw starts at quad 3, right after the first
// layer's three, with only the blend mode changed between them.
TEST(PyroParticleEmitter, LayersOfDifferentBlendDrawApartInOrderFromOneUpload) {
  Kit kit;
  LayerRecord glow = plainLayer(0, 2);
  glow.additive = true;
  EffectFileContent content = effectOf(plainLayer(0, 3));
  content.emitters[0].layers.push_back(glow);
  auto emitter = kit.load(content)->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  emitter->DrawAll();
  kit.library->FlushBatch();
  const std::vector<std::string> expected = {"SetRenderState 0 1", "SetBlendMode 4 5", "SetTexture 0 null",
                                             "RenderQuads2 0 3",   "SetBlendMode 4 1", "RenderQuads2 3 2"};
  // The first recorded call is left out of the comparison; the rest must match exactly and in
  // order.
  const std::vector<std::string> calls(kit.device.calls.begin() + 1, kit.device.calls.end());
  EXPECT_EQ(calls, expected);
}

// A batch holds 2048 quads. DrawAll sends the full batch at once, and the 2100 − 2048 = 52 left
// wait for FlushBatch.
TEST(PyroParticleEmitter, AFullBatchIsDrawnAndStartedAgain) {
  Kit kit;
  auto emitter = kit.load(effectOf(plainLayer(0, 2100)))->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  emitter->DrawAll();
  EXPECT_EQ(kit.device.draws.size(), 1u);
  kit.library->FlushBatch();
  ASSERT_EQ(kit.device.draws.size(), 2u);
  EXPECT_EQ(kit.device.draws[0].quads(), 2048u);
  EXPECT_EQ(kit.device.draws[1].quads(), 52u);
}

// The budget is shared by particle counts: 800 and 200 of 1000 give 100 × 0.8 = 80 and 100 × 0.2 =
// 20. The random mode is allowed a wider spread.
TEST(PyroParticleEmitter, DrawSomeDrawsAboutTheBudgetSharedByParticleCounts) {
  Kit kit;
  EffectFileContent content = effectOf(plainLayer(0, 800));
  content.emitters[0].layers.push_back(plainLayer(0, 200));
  content.emitters[0].layers[1].additive = true;
  auto emitter = kit.load(content)->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  for (int random : {0, 1}) {
    kit.device.draws.clear();
    emitter->DrawSome(100, random);
    kit.library->FlushBatch();
    ASSERT_EQ(kit.device.draws.size(), 2u);
    EXPECT_NEAR(static_cast<double>(kit.device.draws[0].quads()), 80, random ? 30 : 1);
    EXPECT_NEAR(static_cast<double>(kit.device.draws[1].quads()), 20, random ? 15 : 1);
  }
  // A budget above the 1000 particles draws all of them: 1000 × 4 = 4000 vertices.
  kit.device.draws.clear();
  emitter->DrawSome(5000, 1);
  kit.library->FlushBatch();
  EXPECT_EQ(kit.device.allVertices().size(), 4000u);
}

// A strip of four frames, 64 × 16, so the frames' left edges sit at u 0, 0.25, 0.5 and 0.75. With
// the frame chosen over life, each 15 steps (a quarter second) moves the particle to the next
// frame.
TEST(PyroParticleEmitter, FramesFollowTheParticlesLife) {
  Kit kit;
  kit.loader.add("fx.pba", squareAtlas({{"anim", 4}}, 64, 16));
  LayerRecord layer = plainLayer(0, 1);
  layer.hasShape = true;
  layer.shapeId = 1;
  layer.values[kLayerFrameMode] = kFrameOverLife;
  EffectFileContent content = effectOf(layer);
  content.shapes.push_back(atlasShape("anim", 1));
  auto emitter = kit.load(content)->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 1);
  for (float expectedU : {0.0f, 0.25f, 0.5f, 0.75f}) {
    kit.device.draws.clear();
    emitter->DrawAll();
    kit.library->FlushBatch();
    EXPECT_FLOAT_EQ(kit.device.allVertices().at(0).u, expectedU);
    clock.run(*emitter, 15);
  }
}

// A spin of π/2 per second for one second turns the quad a quarter turn. A quarter turn maps (x,
// y) to (−y, x), which carries a corner at (−5, −5) to the (5, −5) checked below.
TEST(PyroParticleEmitter, StartAngleAndSpinTurnTheQuad) {
  Kit kit;
  LayerRecord layer = plainLayer(0, 1);
  layer.curves[kLayerSpin] = Curve::constant(kPi / 2);
  layer.curves[kLayerLife] = Curve::constant(5);
  auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
  Clock().run(*emitter, 60);  // a quarter turn
  emitter->DrawAll();
  kit.library->FlushBatch();
  const BatchVertex topLeft = kit.device.allVertices().at(0);
  EXPECT_NEAR(topLeft.x, 5, 0.3);
  EXPECT_NEAR(topLeft.y, -5, 0.3);
}

// Three carriers fly at 100 px/s and live 0.5 s, each with a nested emitter bursting two sparks
// that live 1 s.
TEST(PyroParticleEmitter, NestedEmittersRideTheirCarriersAndOutliveThem) {
  Kit kit;
  EmitterRecord trail = makeEmitterRecord("trail");
  LayerRecord sparks = plainLayer(0, 2);
  sparks.curves[kLayerLife] = Curve::constant(1.0f);
  trail.layers.push_back(sparks);
  LayerRecord carriers = plainLayer(0, 3);
  carriers.curves[kLayerLife] = Curve::constant(0.5f);
  carriers.curves[kLayerSpeed] = Curve::constant(100);
  carriers.nested.push_back(trail);
  auto emitter = kit.load(effectOf(carriers, 0.1f))->CreateEmitter("fx");
  Clock clock;
  clock.run(*emitter, 2);
  // After two steps: the 3 carriers and their 3 × 2 sparks.
  EXPECT_EQ(emitter->GetParticleCount(), 3 + 3 * 2);
  const std::vector<Centre> drawn = drawnCentres(kit, *emitter);
  ASSERT_EQ(drawn.size(), 9u);
  // Carriers are drawn first, so quad 3 is the first spark. It was born a step earlier, 100 / 60
  // px behind where its carrier now is.
  EXPECT_NEAR(drawn[3].x, drawn[0].x - 100.0f / 60, 1e-3) << "born where the carrier was";
  // The sparks, born in the first steps with a life of 1 s, outlast the carriers. Forty more steps
  // (about 1.37 s in all) end them too.
  clock.run(*emitter, 40);  // carriers died at 0.5 s
  EXPECT_EQ(emitter->GetParticleCount(), 6);
  clock.run(*emitter, 40);
  EXPECT_FALSE(emitter->HasParticles());
}

// A rate of 1e9 and a burst of 20,000 ask for far more than one emitter may hold, and the count
// stops at the per-emitter limit.
TEST(PyroParticleEmitter, OneEmitterHoldsAtMostTheParticleLimit) {
  Kit kit;
  LayerRecord layer = plainLayer(1e9f, 20000);
  auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
  Clock().run(*emitter, 3);
  EXPECT_EQ(emitter->GetParticleCount(), kMaxLiveParticles);
}

// What one screen draws, whatever the files: all the emitters of a library
// together hold at most kMaxLibraryParticles particles covering at most
// kMaxLibraryArea pixels at the largest scale they are drawn at, a particle
// larger than that is never born, and the files taking the room births were
// dropped for are told once: those holding a sixteenth of either figure or
// more, or the one holding the most, or the file whose particle alone
// passes them.
struct ScreenCase {
  const char* name;
  std::vector<EffectFileContent> files;  // each loaded with one emitter, stepped in this order
  std::vector<std::size_t> told;         // the files found taking the room
  float scale = 1.0f;                    // the largest scale the particles are drawn at
  bool born = true;                      // any particle lives
};

// A layer whose particles live 1000 s, so nothing dies within a test and every birth keeps its
// room.
LayerRecord bearing(float rate, float size, std::uint32_t burst = 0) {
  LayerRecord layer = plainLayer(rate, burst);
  layer.curves[kLayerLife] = Curve::constant(1000.0f);
  layer.curves[kLayerSize] = Curve::constant(size);
  return layer;
}

// Copies of one effect, each loaded as a file of its own, so the library bounds are shared across
// files.
std::vector<EffectFileContent> times(int count, const EffectFileContent& content) {
  return std::vector<EffectFileContent>(static_cast<std::size_t>(count), content);
}

// The emitter's size curve multiplies its particles' size, and the area bound must count that
// multiplier.
EffectFileContent withEmitterSize(EffectFileContent content, float factor) {
  content.emitters[0].curves[kEmitterSize] = Curve::constant(factor);
  return content;
}

// The carriers are 4 px and born at the given rate, each carrying a nested emitter of the given
// layer, so nested particles count toward the bounds too.
EffectFileContent carrying(LayerRecord nestedLayer, float carriers) {
  EmitterRecord nested = makeEmitterRecord("nested");
  nested.layers.push_back(std::move(nestedLayer));
  LayerRecord carrier = bearing(carriers, 4.0f);
  carrier.nested.push_back(std::move(nested));
  return effectOf(carrier);
}

// A base size times a size-over-life curve, so the area bound must count the largest size reached
// over life, not only the size at birth.
EffectFileContent growing(float size, Curve overLife) {
  LayerRecord layer = bearing(4, size);
  layer.curves[kLayerSizeOverLife] = std::move(overLife);
  return effectOf(layer);
}

// In told, files are numbered in the order they were loaded and stepped. The earliest files take
// the room first, so they are the ones told.
std::vector<ScreenCase> screenCases() {
  LayerRecord spread = bearing(10, 300);
  spread.curves[kLayerSizeRandom] = Curve::constant(300);
  // A rate of 1e6 fills an emitter in its first step.
  const EffectFileContent wide = effectOf(bearing(1e6f, 64));
  return {
      {"five files bursting 16,384 particles of 1,500 px", times(5, effectOf(bearing(0, 1500, 16384))), {0}},
      {"particles growing over life", {growing(10, keys({{0, 1}, {1, 100}}))}, {}},
      {"particles at the largest size", {growing(256, keys({{0, 1}, {1, 2}}))}, {}},
      {"the emitter's size multiplier", {withEmitterSize(effectOf(bearing(10, 10)), 60)}, {}},
      {"the size spread", {effectOf(spread)}, {}},
      {"an infinite size over life", {growing(10, keys({{0, 1}, {1, INFINITY}}))}, {0}, 1.0f, false},
      {"particles larger than the screen's pixels", {effectOf(bearing(10, 100000))}, {0}, 1.0f, false},
      {"a nested emitter's particles", {carrying(bearing(10, 1000), 1)}, {}},
      {"a burst of 16,384 particles of 64 px", {effectOf(bearing(0, 64, 16384))}, {0}},
      {"a file taking the room another's births find none in",
       {effectOf(bearing(0, 64, 4096)), effectOf(bearing(10, 10))},
       {0}},
      {"five files bearing particles of 64 px", times(5, wide), {0}},
      {"five files of 64 px drawn at twice their size", times(5, wide), {0}, 2.0f},
      {"eight files bearing particles of 2 px", times(8, effectOf(bearing(1e6f, 2))), {0, 1}},
      {"forty files of 200 particles of 128 px", times(40, effectOf(bearing(0, 128, 200))), {0, 1, 2, 3, 4}},
      {"nested emitters bursting particles of 64 px", times(3, carrying(bearing(0, 64, 200), 1e4f)), {0}},
  };
}

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class WhatAScreenDraws : public ::testing::TestWithParam<ScreenCase> {};

// The pixels a quad covers (its corners in order around it).
double quadArea(const BatchVertex* v) {
  double twice = 0;
  for (int k = 0; k < 4; ++k) twice += double{v[k].x} * v[(k + 1) % 4].y - double{v[(k + 1) % 4].x} * v[k].y;
  return std::fabs(twice) / 2;
}

// Files are loaded and emitters made in the case's order, then all are stepped 120 times at 1/60
// s, in that order each frame.
TEST_P(WhatAScreenDraws, WithinTheBoundsWhateverTheFiles) {
  const ScreenCase& c = GetParam();
  Kit kit;
  // The area bound is checked in pixels at this scale, so the measured area is multiplied by
  // scale² below.
  kit.library->SetDrawScale(c.scale);
  std::vector<std::unique_ptr<IPyroFile>> files;
  std::vector<std::unique_ptr<IPyroParticleEmitter>> emitters;
  for (const EffectFileContent& content : c.files) {
    files.push_back(kit.load(content));
    emitters.push_back(files.back()->CreateEmitter("fx"));
  }
  Clock clock;
  for (int step = 0; step < 120; ++step) {
    clock.time += 1.0f / 60;
    for (auto& emitter : emitters) emitter->AdvanceTo(clock.time, 1.0f / 60, 0, 0, 0, true);
  }
  int alive = 0;
  for (auto& emitter : emitters) alive += emitter->GetParticleCount();
  kit.device.draws.clear();
  for (auto& emitter : emitters) emitter->DrawAll();
  kit.library->FlushBatch();
  const std::vector<BatchVertex> drawn = kit.device.allVertices();
  double area = 0;
  for (std::size_t i = 0; i + 3 < drawn.size(); i += 4) area += quadArea(&drawn[i]);
  EXPECT_EQ(alive > 0, c.born) << alive;
  EXPECT_LE(alive, kMaxLibraryParticles);
  // Every live particle is drawn exactly once: quads drawn equal particles alive.
  EXPECT_EQ(drawn.size() / 4, static_cast<std::size_t>(alive));
  EXPECT_LE(area * c.scale * c.scale, static_cast<double>(kMaxLibraryArea));
  // Each file taking the room is told once.
  const bool anyTold = kit.library->TakeLimited();
  std::vector<std::size_t> told;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]->TakeLimited()) continue;
    told.push_back(i);
    EXPECT_FALSE(files[i]->TakeLimited());
  }
  EXPECT_EQ(anyTold, !told.empty());
  EXPECT_FALSE(kit.library->TakeLimited());
  EXPECT_EQ(told, c.told) << alive << " particles, " << area << " pixels";
}

// A case's name as a test's: its letters and digits.
std::string caseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Bounds, WhatAScreenDraws, ::testing::ValuesIn(screenCases()),
                         [](const auto& info) { return caseName(info.param.name); });

// Emitters deleted or restarted give their particles back to what the
// screen holds.
TEST(PyroParticleEmitter, EmittersGoneOrRestartedLeaveRoomForOthers) {
  // Three emitters of one file bearing 2 px particles as fast as they can. The first reaches the
  // per-emitter limit, the second takes what the library has left, and the third gets nothing.
  Kit kit;
  auto file = kit.load(effectOf(bearing(1e6f, 2)));
  Clock clock;
  std::vector<std::unique_ptr<IPyroParticleEmitter>> emitters;
  for (int i = 0; i < 3; ++i) emitters.push_back(file->CreateEmitter("fx"));
  const auto runAll = [&] {
    for (int step = 0; step < 2; ++step) {
      clock.time += 1.0f / 60;
      for (auto& emitter : emitters) emitter->AdvanceTo(clock.time, 1.0f / 60, 0, 0, 0, true);
    }
  };
  runAll();
  EXPECT_EQ(emitters[0]->GetParticleCount(), kMaxLiveParticles);
  EXPECT_EQ(emitters[1]->GetParticleCount(), kMaxLibraryParticles - kMaxLiveParticles);
  EXPECT_EQ(emitters[2]->GetParticleCount(), 0);
  // Deleting the first emitter and restarting the former second frees their particles. Two more
  // steps then refill the library to its full count across the two emitters left.
  emitters.erase(emitters.begin());
  emitters[0]->Restart();
  runAll();
  EXPECT_EQ(emitters[0]->GetParticleCount() + emitters[1]->GetParticleCount(), kMaxLibraryParticles);
}

// The work of a frame, each emitter stepped once: the births all the emitters
// of a library try, those that do not live too, stay within what the library
// holds, and births dropped at the bound are not tried.
struct WorkCase {
  const char* name;
  LayerRecord layer;
  int files;
  bool fills;  // the particles outlive the frames: once full, nothing is tried
};

// Particles of 2 px with a chosen life. A life of 0, a fraction of a step or a step or two gives
// room back at once or soon, so the library never fills and tries would go on each frame.
LayerRecord living(float rate, float life) {
  LayerRecord layer = bearing(rate, 2);
  layer.curves[kLayerLife] = Curve::constant(life);
  return layer;
}

void PrintTo(const WorkCase& c, std::ostream* out) { *out << c.name; }

class AFramesWork : public ::testing::TestWithParam<WorkCase> {};

// GetBirthsTried counts tries, whether or not the particle lives. The count taken around each
// frame must never pass what the library holds. When the particles outlive the frames, the first
// frame fills the library and every later frame tries nothing.
TEST_P(AFramesWork, BirthsTriedStayWithinWhatALibraryHolds) {
  const WorkCase& c = GetParam();
  Kit kit;
  std::vector<std::unique_ptr<IPyroFile>> files;
  std::vector<std::unique_ptr<IPyroParticleEmitter>> emitters;
  for (int i = 0; i < c.files; ++i) {
    files.push_back(kit.load(effectOf(c.layer)));
    emitters.push_back(files.back()->CreateEmitter("fx"));
  }
  Clock clock;
  std::uint64_t most = 0;
  for (int frame = 0; frame < 8; ++frame) {
    clock.time += 1.0f / 60;
    const std::uint64_t before = kit.library->GetBirthsTried();
    for (auto& emitter : emitters) emitter->AdvanceTo(clock.time, 1.0f / 60, 0, 0, 0, true);
    const std::uint64_t tried = kit.library->GetBirthsTried() - before;
    if (c.fills && frame > 0) {
      EXPECT_EQ(tried, 0u) << frame;
    }
    most = std::max(most, tried);
  }
  EXPECT_LE(most, static_cast<std::uint64_t>(kMaxLibraryParticles));
}

std::vector<WorkCase> workCases() {
  return {
      {"eight files whose particles never live", living(1e6f, 0), 8, false},
      {"eight files whose particles die within a step", living(1e6f, 1e-4f), 8, false},
      {"eight files whose particles live a step or two", living(1e6f, 0.02f), 8, false},
      {"eight files bearing particles of 2 px", living(1e6f, 1000), 8, true},
      {"five files bearing particles of 64 px", bearing(1e6f, 64), 5, true},
  };
}

INSTANTIATE_TEST_SUITE_P(Bounds, AFramesWork, ::testing::ValuesIn(workCases()),
                         [](const auto& info) { return caseName(info.param.name); });

// Each case puts one non-number into a layer with rate 60 and burst 1. A NaN rate bears only the
// burst, 1. An infinite rate stops at the per-emitter limit. A NaN or infinite life keeps nothing
// alive. A NaN size or infinite speed still counts the burst plus 60 × 1/60 = 1 birth, 2 in all.
TEST(PyroParticleEmitter, ValuesThatAreNotNumbersBearNothingOrCountAsZero) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const struct {
    int curve;
    float value;
    int expected;
  } cases[] = {
      {kLayerRate, nan, 1}, {kLayerRate, inf, kMaxLiveParticles}, {kLayerLife, nan, 0}, {kLayerLife, inf, 0},
      {kLayerSize, nan, 2}, {kLayerSpeed, inf, 2},
  };
  for (const auto& c : cases) {
    Kit kit;
    LayerRecord layer = plainLayer(60, 1);
    layer.curves[c.curve] = Curve::constant(c.value);
    auto emitter = kit.load(effectOf(layer))->CreateEmitter("fx");
    Clock().run(*emitter, 1);
    EXPECT_EQ(emitter->GetParticleCount(), c.expected) << c.curve << " " << c.value;
    // The particles are also drawn, so the non-number values pass through drawing too.
    emitter->DrawAll();
    kit.library->FlushBatch();
  }
}

}  // namespace
