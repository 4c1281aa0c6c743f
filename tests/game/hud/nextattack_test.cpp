// The next attack's icons: a centred row of the kinds the next wave brings,
// in the order troopers, vehicles, aircraft; nothing after the last wave.
#include "game/controls/hud/nextattack.h"

#include "game/world/battleevents.h"
#include "game/world/enemyfactors.h"
#include "game/world/world.h"
#include "hud_fixture.h"

namespace HudTest {
namespace {

const char* kWorlds = R"(<l><worlds><world path="game/w.xml"/></worlds></l>)";
const char* kIcons = R"(<n icon_delta="80" icon_y="110">
  <icon_trooper rect="0 0 10 10" hotspot="5 5"/><icon_tank rect="0 0 12 12" hotspot="6 6"/>
  <icon_aircraft rect="0 0 14 14" hotspot="7 7"/></n>)";

std::string wave(const std::string& types) {
  std::string text = "<wave><enemies>";
  for (char t : types)
    text += std::string("<e enemy_id=\"") + t + "\" count=\"1\" path_id=\"0\" start_time=\"0\" delta_time=\"1\"/>";
  return text + "</enemies></wave>";
}

// A stand-in for the battlefield that knows the kinds of the types: 0 a
// trooper, 1 a vehicle, 6 an aircraft.
class cKinds : public iBattleEvents {
 public:
  Bool spawnEnemy(UInt, UInt, UInt, const EnemyFactors&) override { return false; }
  Int getEnemyKind(UInt type) const override { return type == 0 ? 0 : type == 1 ? 1 : type == 6 ? 2 : -1; }
  void setEntryMarker(UInt, Bool) override {}
  void clearEntryMarkers() override {}
  void spawnEffect(const char*, const Vector2&) override {}
};

class NextAttack : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    write("game/worlds.xml", kWorlds);
    write("game/next_attack.xml", kIcons);
    // Wave 0 opens; then tanks only; troopers and aircraft; all three.
    write("game/w.xml", "<world><mission lives=\"1\"><waves>" + wave("0") + wave("1") + wave("06") + wave("610") +
                            "</waves></mission></world>");
    startHud();
    m_world = std::make_unique<cWorld>(&m_kinds);
    m_world->selectWorld(0);
    m_world->loadMission(0);
  }
  void TearDown() override {
    m_world.reset();
    HudFixture::TearDown();
  }

  cKinds m_kinds;
  std::unique_ptr<cWorld> m_world;
};

TEST_F(NextAttack, ShowsTheNextWavesKindsInACentredRow) {
  cNextAttack icons(m_world.get());
  struct Case {
    Int wave;
    std::vector<Float> centres;
    std::vector<Float> widths;
  };
  const Case cases[] = {
      {0, {480}, {12}},           // tanks only, in the middle of 960
      {1, {440, 520}, {10, 14}},  // troopers and aircraft, 80 apart
      {2, {400, 480, 560}, {10, 12, 14}},
      {3, {}, {}},  // no wave after the last
  };
  for (const Case& c : cases) {
    m_world->startWave(c.wave);
    drawnQuads();
    icons.draw();
    const std::vector<Quad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), c.centres.size()) << c.wave;
    for (std::size_t i = 0; i < quads.size(); ++i) {
      EXPECT_NEAR((quads[i].left + quads[i].right) / 2.0f + 0.5f, c.centres[i], 1e-3f) << c.wave;
      EXPECT_NEAR((quads[i].top + quads[i].bottom) / 2.0f + 0.5f, 110.0f, 1e-3f) << c.wave;
      EXPECT_NEAR(quads[i].right - quads[i].left, c.widths[i], 1e-3f) << c.wave;
    }
  }
}

}  // namespace
}  // namespace HudTest
