// Images: the plain image, the fading background and the nine-part frame.
#include "system/gui/guiimage.h"

#include "system/gui/guiimagebackground.h"
#include "system/gui/guitiledimage.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

class guiImage : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    start();
    record();
  }
  // The top-left corner of every quad drawn by `draw`.
  template <class Draw>
  std::vector<Vector2> corners(Draw draw) {
    m_recorder->forget();
    draw();
    renderer()->flush();
    std::vector<Vector2> out;
    for (const DrawRecord& d : m_recorder->draws)
      for (std::size_t i = 0; i < d.vertices.size(); i += 4)
        out.emplace_back(d.vertices[i].x + 0.5f, d.vertices[i].y + 0.5f);
    return out;
  }
};

TEST_F(guiImage, DrawsItsSpriteAtItsPositionPlusTheOrigin) {
  ::guiImage image(0, xml(R"(<i rect="0 0 10 10" position="5 6"/>)"));
  image.setOrigin(Vector2(100, 200));
  // The position (5, 6) plus the origin (100, 200).
  EXPECT_EQ(corners([&] { image.draw(); }), (std::vector<Vector2>{{105, 206}}));
  image.setColor(0x80112233u);
  EXPECT_EQ(image.sprite().getColor(), 0x80112233u);
  ::guiImage missing(0, xml("<p/>"), "picture");
  // A missing element is logged, and the image then draws nothing.
  EXPECT_TRUE(logged("Can't load 'picture' sprite"));
  EXPECT_TRUE(corners([&] { missing.draw(); }).empty());
}

TEST_F(guiImage, ABackgroundFadesInWhenShownAndOutWhenHidden) {
  guiImageBackground back(0, xml(R"(<i rect="0 0 10 10"/>)"));
  back.activate();
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.0f);
  back.update(0.1f);
  // 0.1 s brings the alpha to 0.5. A further 0.15 s would reach 1.25, which is held at 1.
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.5f);
  back.update(0.15f);
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 1.0f);
  back.update(0.1f);
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 1.0f);
  back.deactivate();
  // The sprite's alpha is reset to 0 together with the fade.
  back.activate();  // within one frame: the fade in starts from nothing
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(back.sprite().getAlpha(), 0.0f);
  back.update(0.1f);
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.5f);
  back.deactivate();
  back.update(0.1f);
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.5f);
  back.update(1.0f);
  EXPECT_FLOAT_EQ(back.getFadeAlpha(), 0.0f);
  EXPECT_TRUE(corners([&] { back.draw(); }).empty()) << "faded out, it fills nothing";
  back.activate();
  back.update(0.05f);
  // 0.05 s into a new fade-in, the background draws its quad again.
  EXPECT_EQ(corners([&] { back.draw(); }).size(), 1u);
}

TEST_F(guiImage, ATiledImageCountsItsTilesFromTheExtents) {
  struct Case {
    const char* attributes;
    Int columns, rows;
  };
  // A 100 x 100 source with a 20 x 20 centre: corners of 40.
  const Case cases[] = {
      {R"(tiles_count="3 2")", 3, 2},
      {R"(tiles_count="3 2" extents="300 0")", 11, 2},
      {R"(tiles_count="3 2" extents="0 130")", 3, 2},
      {R"(extents="300 200")", 11, 6},
      {R"(extents="50 50")", 0, 0},
      {R"(tiles_count="-4 99999999")", 0, ::guiTiledImage::kMaxTiles},
  };
  for (const Case& c : cases) {
    ::guiTiledImage tiled(0, xml(std::string(R"(<t rect="0 0 100 100" tile_size="20 20" )") + c.attributes + "/>"));
    EXPECT_EQ(tiled.getColumns(), c.columns) << c.attributes;
    EXPECT_EQ(tiled.getRows(), c.rows) << c.attributes;
  }
  ::guiTiledImage no_tile(0, xml(R"(<t rect="0 0 100 100" tiles_count="2 3" extents="300 300"/>)"));
  EXPECT_EQ(no_tile.getColumns(), 2);
  EXPECT_EQ(no_tile.getRows(), 3);
}

TEST_F(guiImage, ATiledImageCutsNinePartsAndLaysThemOutAroundTheCentre) {
  ::guiTiledImage tiled(
      0,
      xml(R"(<t rect="10 20 100 100" hotspot="50 50" anchor="4" tile_size="20 20" position="5 5" tiles_count="2 1"/>)"));
  // The corners are 40 wide, and the centre starts 40 in from the rect's corner: (10 + 40, 20 +
  // 40) with 20 × 20.
  EXPECT_EQ(tiled.part(0).getRect(), Rect(10, 20, 40, 40));
  EXPECT_EQ(tiled.part(4).getRect(), Rect(50, 60, 20, 20));
  EXPECT_EQ(tiled.part(8).getRect(), Rect(70, 80, 40, 40));
  // Each part is anchored top-left, whatever anchor the element gives.
  EXPECT_EQ(tiled.part(0).getAnchor(), static_cast<UInt>(kAnchorTopLeft));
  tiled.setOrigin(Vector2(100, 0));
  const std::vector<Vector2> drawn = corners([&] { tiled.draw(); });
  // Corners, top and bottom edges, the right corners, side edges, centre.
  const std::vector<Vector2> expected = {{105, 5}, {105, 65}, {145, 5},  {145, 65}, {165, 5},  {165, 65},
                                         {185, 5}, {185, 65}, {105, 45}, {185, 45}, {145, 45}, {165, 45}};
  EXPECT_EQ(drawn, expected);
  ::guiTiledImage corners_only(0, xml(R"(<t rect="0 0 100 100" tile_size="20 20"/>)"));
  // With no tiles, only the four 40-pixel corners are drawn, touching one another.
  EXPECT_EQ(corners([&] { corners_only.draw(); }), (std::vector<Vector2>{{0, 0}, {0, 40}, {40, 0}, {40, 40}}));
}

}  // namespace
}  // namespace SystemTest
