// What the world draws, on a recording device: the background, then the
// grid's cells (hidden: the faint mark on buildable cells only; shown: every
// cell, blocked ones and the side margins in the blocked frame), then the
// extra places while the grid shows.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/world.h"
#include "system_fixture.h"

namespace {

class WorldDraw : public SystemTest::SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    // The design size: the play area is the middle 1024 x 768 of the map.
    settings(1024, 768, false);
    write("game/worlds.xml",
          "<l><worlds><world path=\"game/w.xml\"><title string=\"t\"/></world></worlds>"
          "<cell texture=\"gfx/cell.png\" rect=\"0 0 32 32\" frames=\"3\" cell_size=\"64\"/></l>");
    write("game/w.xml",
          "<world><mission lives=\"1\"><background mask=\"m.mask\"><background rect=\"0 0 1280 800\"/>"
          "<extra_tower_places><place position=\"100 100\"/><place position=\"300 300\"/></extra_tower_places>"
          "</background></mission></world>");
    std::string mask(192, '\1');
    mask[5] = mask[40] = '\0';
    write("m.mask", mask);
    writePng("gfx/cell.png", 96, 32);
    start();
    record().textureSource = m_graphics->getDevice();
    m_world = std::make_unique<cWorld>();
    m_world->selectWorld(0);
    m_world->loadMission(0);
  }
  void TearDown() override {
    m_world.reset();
    SystemFixture::TearDown();
  }

  // The quads drawn, and the left texture coordinate of each textured one.
  std::vector<Float> drawn(Bool places) {
    m_recorder->forget();
    m_world->draw();
    if (places) m_world->drawPlaces();
    renderer()->flush();
    std::vector<Float> us;
    for (const SystemTest::DrawRecord& d : m_recorder->draws)
      for (UInt q = 0; q < d.quads(); ++q) us.push_back(d.texture ? d.vertices[q * 4].u : -1.0f);
    return us;
  }

  std::unique_ptr<cWorld> m_world;
};

Int countFrame(const std::vector<Float>& us, Float u) {
  Int n = 0;
  for (Float v : us) n += std::fabs(v - u) < 1e-4f;
  return n;
}

TEST_F(WorldDraw, AHiddenGridMarksOnlyTheBuildableCells) {
  const std::vector<Float> us = drawn(true);
  ASSERT_EQ(us.size(), 1u + 190u);
  EXPECT_EQ(us[0], -1.0f);  // the untextured background first
  EXPECT_EQ(countFrame(us, 64.0f / 96.0f), 190);
}

TEST_F(WorldDraw, AShownGridDrawsEveryCellTheMarginsAndThePlaces) {
  m_world->setGridVisible(true);
  const std::vector<Float> us = drawn(true);
  // Each row: two margin cells on either side (the grid starts at x 128),
  // then 16 cells; then the two places.
  ASSERT_EQ(us.size(), 1u + 12u * (4u + 16u) + 2u);
  EXPECT_EQ(countFrame(us, 0.0f), 190 + 2);
  EXPECT_EQ(countFrame(us, 32.0f / 96.0f), 12 * 4 + 2);
}

}  // namespace
