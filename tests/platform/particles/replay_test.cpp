// The simulation replayed: every effect of the data set, and a made effect
// whose nested emitters outlive their carriers and fill the particle limit,
// stepped for 20 s with the emission point moving, turned and offset,
// emission off for a while, restarts, and full and partial draws. The
// particle counts and every vertex drawn fold into one checksum per effect,
// recorded from the kit before its step was made faster: a change that is
// only meant to be faster must keep every particle, random draw and vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "effect_builder.h"

namespace {

using namespace PyroTest;

// Most steps are 1/60 s, but thirteen are 0.1 s (every 97th from step 0), so 1200 steps come to
// about 21 s of simulated time, not counting the clock being set back at restarts.
constexpr int kSteps = 1200;

// Opened in binary mode so no byte of an effect or atlas file is translated on the way in.
std::vector<std::uint8_t> readStaged(const std::string& name) {
  std::ifstream in(std::string(STAGE_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a over 32-bit words.
class Checksum {
 public:
  // Bytes go in lowest first, so a word's checksum does not depend on the host's byte order; each
  // byte is xored in and then multiplied by the 64-bit FNV prime, wrapping modulo 2^64.
  void add(std::uint32_t word) {
    for (int k = 0; k < 4; ++k) {
      m_hash ^= (word >> (8 * k)) & 0xFFu;
      m_hash *= 0x100000001B3ull;
    }
  }
  // Hashes the float's bit pattern, not its value: 0.0f and -0.0f differ, and a change in the last
  // bit of any vertex changes the checksum, so the replay allows no rounding tolerance at all.
  void add(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  std::uint64_t value() const { return m_hash; }

 private:
  // The 64-bit FNV offset basis; a run that adds nothing keeps this value.
  std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Folds in only the draws the device holds, which replay clears before each drawing step, so each
// step's draws are counted once. Source and destination are cast to unsigned, so -1 goes in as
// 0xFFFFFFFF.
void addDraws(Checksum& sum, const RecordingDevice& device) {
  for (const Draw& draw : device.draws) {
    sum.add(static_cast<std::uint32_t>(draw.source));
    sum.add(static_cast<std::uint32_t>(draw.destination));
    // With the quad count in, the same vertices split into batches differently still change the
    // checksum.
    sum.add(static_cast<std::uint32_t>(draw.quads()));
    for (const BatchVertex& v : draw.vertices) {
      sum.add(v.x);
      sum.add(v.y);
      sum.add(v.z);
      sum.add(v.color);
      sum.add(v.u);
      sum.add(v.v);
    }
  }
}

struct Replay {
  std::uint64_t checksum;
  std::int64_t particleSteps;  // particles summed over the steps
  std::int64_t quads;          // quads drawn
};

// The emitter is set up once and then stepped; every step adds the particle count and HasParticles
// to the checksum, and every fifth step adds the draws too, so a difference in the simulation
// shows even on steps that draw nothing.
Replay replay(Kit& kit, IPyroParticleEmitter& emitter) {
  const float turn = 0.25f;
  // A 2D rotation by turn in the first two columns with the translation (100, 50) in the last; the
  // third row leaves z as it is.
  const float transform[3][4] = {
      {std::cos(turn), -std::sin(turn), 0, 100}, {std::sin(turn), std::cos(turn), 0, 50}, {0, 0, 1, 0}};
  emitter.SetTransform(transform);
  emitter.SetOffset(3, -2, 0);
  emitter.SetAngle(0.1f);
  emitter.SetColorFactor(1.0f, 0.8f, 0.6f, 0.9f);
  Checksum sum;
  Replay out{0, 0, 0};
  float time = 0.0f;
  for (int step = 0; step < kSteps; ++step) {
    // A longer step now and then, as a slow frame at speed-up gives.
    const float dt = step % 97 == 0 ? 0.1f : 1.0f / 60.0f;
    time += dt;
    // Emission is off for steps 600 to 719: 120 steps, one of them (679) a 0.1 s step, so about
    // two seconds.
    const bool emit = step < 600 || step >= 720;
    // Restarts at steps 300 and 900; time is set back to this step's dt so the restarted emitter
    // sees this step as the first of a fresh run.
    if (step % 600 == 300) {
      emitter.Restart();
      time = dt;
    }
    // Steps 25, 75, 125 and so on advance with no emission point and no emit flag passed.
    if (step % 50 == 25) {
      emitter.Advance(time, dt);
    } else {
      // The point moves within x 400 ± 200 and y 300 ± 150, at different rates on the two axes, so
      // its direction keeps changing.
      emitter.AdvanceTo(time, dt, 400 + 200 * std::cos(time * 0.7f), 300 + 150 * std::sin(time * 1.3f), 0, emit);
    }
    const int count = emitter.GetParticleCount();
    sum.add(static_cast<std::uint32_t>(count));
    sum.add(static_cast<std::uint32_t>(emitter.HasParticles()));
    out.particleSteps += count;
    // Only steps 1, 6, 11 and so on draw: 240 of the 1200.
    if (step % 5 != 1) continue;
    kit.device.draws.clear();
    // In each 30 steps the six drawing steps go: 1 a third, 6 a half, 11 all, 16 a third (16 % 15
    // == 1 is tested first), 21 all, 26 a half; count is the one taken before the draw.
    if (step % 15 == 1) {
      emitter.DrawSome(count / 3, 1);
    } else if (step % 10 == 6) {
      emitter.DrawSome(count / 2, 0);
    } else {
      emitter.DrawAll();
    }
    // Quads batched by DrawAll or DrawSome reach the device only when flushed, so this must come
    // before the device's draws are read.
    kit.library->FlushBatch();
    for (const Draw& draw : kit.device.draws) out.quads += static_cast<std::int64_t>(draw.quads());
    addDraws(sum, kit.device);
  }
  out.checksum = sum.value();
  return out;
}

// Carriers in all directions whose trails carry sparks of their own, with
// curves over life for speed, wind and gravity, a second layer following
// the emitter and turned along its motion: more than the limit would live.
EffectFileContent nestedToTheLimit() {
  EmitterRecord sparks = makeEmitterRecord("sparks");
  LayerRecord spark = plainLayer(0, 1);
  // Sparks live 0.3 s; a cone of 6.28, about 2π, sends them in all directions.
  spark.curves[kLayerLife] = Curve::constant(0.3f);
  spark.curves[kLayerSpeed] = Curve::constant(20);
  spark.curves[kLayerCone] = Curve::constant(6.28f);
  sparks.layers.push_back(spark);

  EmitterRecord trail = makeEmitterRecord("trail");
  LayerRecord dust = plainLayer(200);
  dust.curves[kLayerLife] = Curve::constant(0.6f);
  dust.curves[kLayerLifeRandom] = Curve::constant(0.2f);
  dust.curves[kLayerSpeed] = Curve::constant(15);
  dust.curves[kLayerCone] = Curve::constant(3.0f);
  // Gravity rises from 0 to 40 over a dust particle's life while its size grows from 0.5 to 2 and
  // its alpha falls from 1 to 0.
  dust.curves[kLayerGravity] = keys({{0, 0}, {1, 40}}, true);
  dust.curves[kLayerSizeOverLife] = keys({{0, 0.5f}, {1, 2}});
  dust.curves[kLayerAlpha] = keys({{0, 1}, {1, 0}});
  dust.nested.push_back(sparks);
  trail.layers.push_back(dust);

  LayerRecord carriers = plainLayer(400);
  carriers.curves[kLayerLife] = Curve::constant(0.6f);
  carriers.curves[kLayerLifeRandom] = Curve::constant(0.3f);
  carriers.curves[kLayerSpeed] = Curve::constant(80);
  carriers.curves[kLayerSpeedRandom] = Curve::constant(30);
  // Speed over life dips to 0.4 at mid-life and rises to 1.2 by the end.
  carriers.curves[kLayerSpeedOverLife] = keys({{0, 1}, {0.5f, 0.4f}, {1, 1.2f}});
  carriers.curves[kLayerCone] = Curve::constant(6.28f);
  carriers.curves[kLayerWind] = Curve::constant(-25);
  carriers.curves[kLayerSpin] = Curve::constant(2);
  carriers.nested.push_back(trail);

  LayerRecord halo = plainLayer(30);
  halo.flags = kLayerFollowsEmitter | kLayerAlignToMotion;
  halo.curves[kLayerLife] = Curve::constant(1.5f);
  halo.curves[kLayerSpeed] = Curve::constant(40);
  halo.curves[kLayerCone] = Curve::constant(1.0f);
  halo.curves[kLayerGravity] = Curve::constant(30);
  halo.curves[kLayerRed] = keys({{0, 1}, {1, 0.2f}});

  EffectFileContent content = effectOf(carriers, 0.0f);
  // The halo becomes the emitter's second layer, after the carriers that effectOf put in it.
  content.emitters[0].layers.push_back(halo);
  return content;
}

// Checksums of the kit as it was, by effect (the file's name or "made").
// A change to the effects' data changes them: the failure prints the table
// as replayed now, to be taken once the change is known to be meant.
const std::map<std::string, Replay> kRecorded = {
    {"banner_confetti.pyro", {0x542dbb58248d67d4ull, 77793, 9450}},
    {"banner_sparkle.pyro", {0xfad3069d21343ec4ull, 7874, 886}},
    {"beacon_fire.pyro", {0xacc5d1f613884afull, 48275, 5905}},
    {"beacon_smoke.pyro", {0x22f705af4642ce82ull, 18743, 2221}},
    {"bolt_muzzle.pyro", {0x2c2ca9b7f55dedbbull, 73, 8}},
    {"box_exploding.pyro", {0xb35c77e6a8023511ull, 9596, 1152}},
    {"button_glint.pyro", {0x9a53f26672f65833ull, 64, 5}},
    {"ember_glow.pyro", {0x557424072ad454eeull, 907, 60}},
    {"ember_jet.pyro", {0x58fbf93161c11cb7ull, 1830, 227}},
    {"enemy_in_fire.pyro", {0xca6e1f2d10bb8295ull, 6331, 773}},
    {"exhaust_smoke.pyro", {0xa5b00eba4365aa13ull, 4907, 549}},
    {"explode_tower.pyro", {0x5444cf7b8872f69cull, 23543, 2862}},
    {"exploding_soldier.pyro", {0xa92a190eac4e9b09ull, 871, 101}},
    {"exploding_technics_1.pyro", {0x40e2af56e75517d7ull, 2777, 328}},
    {"exploding_technics_2.pyro", {0xcc3f2df05341b6dull, 4601, 545}},
    {"flak_muzzle.pyro", {0x2417d0f554314c41ull, 132, 8}},
    {"flak_trail.pyro", {0xdd88992c94fe9caeull, 3146, 371}},
    {"frost_muzzle.pyro", {0x5ecb8895b5b8c404ull, 131, 11}},
    {"harpoon_muzzle.pyro", {0x4b652bb6fe48ff81ull, 112, 8}},
    {"harpoon_trail.pyro", {0x2ba41487e38494d8ull, 2614, 301}},
    {"hit_air.pyro", {0x52ef5c99a8f56bcull, 522, 60}},
    {"hit_ground.pyro", {0x457be4f32357f4d5ull, 677, 80}},
    {"hit_soldier.pyro", {0xba89bbde44020724ull, 208, 24}},
    {"hit_tower.pyro", {0xf3823f95f7621752ull, 400, 44}},
    {"lantern_glow.pyro", {0x30f9a0249afb3f9eull, 907, 60}},
    {"longshot_muzzle.pyro", {0xa0bad1e725f121bdull, 35, 2}},
    {"made", {0xa908d98d337617ffull, 6859076, 839852}},
    {"main_menu_back_sparkles.pyro", {0xd1f73e0db56f5a65ull, 24769, 2973}},
    {"main_menu_explosions.pyro", {0xdcd7cbdf3406aa3eull, 3581, 453}},
    {"main_menu_fire_1.pyro", {0x7f909b4dee0bcc7eull, 27078, 3172}},
    {"main_menu_fire_2.pyro", {0x4887adbfd177c0a5ull, 27061, 3242}},
    {"main_menu_flare.pyro", {0x946822fb8ed36b87ull, 320, 38}},
    {"main_menu_sparkles.pyro", {0xd99f0cf5fb67e964ull, 11728, 1373}},
    {"mission_selector_expl.pyro", {0xbe6ccf92eea52c76ull, 13673, 1603}},
    {"mortar_muzzle.pyro", {0x98ebd7f953f8f12dull, 164, 19}},
    {"next_mission_count_effect.pyro", {0xab722839a44b796full, 1007, 124}},
    {"next_mission_marker.pyro", {0x82b1e95d8d919bcfull, 2806, 319}},
    {"parts_airship.pyro", {0xa8c8da5f316dcf43ull, 3363, 394}},
    {"parts_bomber.pyro", {0x94ff83c2e56cc7b5ull, 2076, 250}},
    {"parts_car.pyro", {0xe2bf1fdb9e51938aull, 1536, 176}},
    {"parts_fighter.pyro", {0x71f6ba08859476a8ull, 1435, 164}},
    {"parts_soldier.pyro", {0x9fa494031cb51330ull, 1022, 123}},
    {"parts_tank_heavy.pyro", {0x4db508e0e7477631ull, 3956, 482}},
    {"parts_tank_light.pyro", {0x4b2b09395e38c774ull, 2686, 310}},
    {"parts_troopcarrier.pyro", {0xc367827793e22a97ull, 2242, 259}},
    {"parts_truck.pyro", {0x91809afd98676a4eull, 2481, 314}},
    {"sounds_shop_star_wav.pyro", {0x8d113852e2615787ull, 811, 87}},
    {"sounds_shop_unlock_wav.pyro", {0xc737e678f9aa7c95ull, 756, 96}},
    {"storm_muzzle.pyro", {0xc5fefff89d40c64full, 187, 10}},
    {"storm_trail.pyro", {0x21b4cfb916bb7ee6ull, 4360, 514}},
    {"tower_fire.pyro", {0xa56bd3996a465f2ull, 22410, 2688}},
    {"tower_smoke.pyro", {0xf9fba6abab93b400ull, 9888, 1179}},
    {"weather_world_0.pyro", {0x5d3502c5d183a2e4ull, 41037, 4991}},
    {"weather_world_1.pyro", {0xab8f4ff08429ca99ull, 176417, 21584}},
};

// One kit serves every replay; the device's draws are cleared on each drawing step inside replay.
TEST(Replay, EveryShippedEffectAndANestedOneReplayAsRecorded) {
  Kit kit;
  std::vector<std::string> files;
  // directory_iterator gives no set order, so effects are collected and sorted, and every atlas is
  // registered before the first effect loads.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(STAGE_DIR) + "/particles")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".pyro") files.push_back(name);
    if (entry.path().extension() != ".pba") continue;
    // The atlas is found while a file loads: it is there before any.
    const std::vector<std::uint8_t> atlas = readStaged("particles/" + name);
    // Registered under "particles/" plus the name, the same path the effect files are read from.
    kit.loader.add("particles/" + name, readBitmapsAtlas(atlas.data(), atlas.size(), name));
  }
  std::sort(files.begin(), files.end());
  // More than 40 effects must be found, so an empty or wrong staging folder fails here instead of
  // passing with nothing to compare.
  ASSERT_GT(files.size(), 40u);

  std::map<std::string, Replay> got;
  for (const std::string& name : files) {
    CMemoryFileIO io(readStaged("particles/" + name));
    std::unique_ptr<IPyroFile> file = kit.library->LoadEffectFile(&io);
    file->CreateTextures();
    ASSERT_GT(file->GetNumEmitters(), 0) << name;
    // Only the first emitter prototype of each file is replayed.
    auto emitter = file->CreateEmitter(file->GetEmitterPrototype(0)->GetName());
    got[name] = replay(kit, *emitter);
  }
  auto made = kit.load(nestedToTheLimit());
  auto emitter = made->CreateEmitter("fx");
  // The made effect's recorded 6859076 particle-steps are about 5716 particles a step over 1200
  // steps, and its 839852 quads about 3500 a draw over the 240 drawing steps.
  got["made"] = replay(kit, *emitter);

  std::ostringstream table;
  // got is a std::map, so the table prints sorted by name, as kRecorded is written; std::hex
  // prints no leading zeros, matching the entries there, and std::dec sets the counts back to
  // decimal.
  for (const auto& [name, result] : got) {
    table << "    {\"" << name << "\", {0x" << std::hex << result.checksum << std::dec << "ull, "
          << result.particleSteps << ", " << result.quads << "}},\n";
    SCOPED_TRACE(name);
    const auto recorded = kRecorded.find(name);
    // An effect with no recorded entry fails but still gets its line in the table.
    if (recorded == kRecorded.end()) {
      ADD_FAILURE() << "no checksum recorded";
      continue;
    }
    EXPECT_EQ(result.particleSteps, recorded->second.particleSteps);
    EXPECT_EQ(result.quads, recorded->second.quads);
    EXPECT_EQ(result.checksum, recorded->second.checksum);
  }
  // Catches an entry in kRecorded whose effect is no longer staged, which the loop above cannot
  // see.
  EXPECT_EQ(got.size(), kRecorded.size());
  EXPECT_GT(got["made"].quads, 0);
  // The table goes out once, only on failure, with every effect's values, so it can replace
  // kRecorded whole.
  if (HasFailure()) ADD_FAILURE() << "as replayed now:\n" << table.str();
}

}  // namespace
