// The drawing library and the recipe helpers: straight alpha on output,
// fills, noise and shadows, templates and expressions, shelf packing.
#include <gtest/gtest.h>

#include "canvas.h"
#include "painter.h"
#include "shelf_packer.h"
#include "templates.h"
#include "xml.h"

namespace {

// Returns the RGBA bytes of pixel (x, y) in a row-major buffer of the given width. y is widened
// before multiplying.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
}

// A path builder that traces an axis-aligned rectangle on the cairo context, to be painted with a
// Style.
ArtGen::PathBuilder box(double x, double y, double w, double h) {
  return [=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); };
}

TEST(Canvas, WritesStraightColourUnderPartialAlpha) {
  ArtGen::cCanvas canvas(4, 4);
  ArtGen::Style style;
  style.fill = ArtGen::readPaint("80ff8000", "t");
  // The paint has alpha 0x80 over colour ff8000. Output is straight rather than premultiplied, so
  // red stays 255 and green about 128, while alpha reads 128.
  canvas.draw(box(0, 0, 4, 4), style);
  const auto rgba = canvas.rgba();
  const std::uint8_t* p = pixel(rgba, 4, 1, 1);
  EXPECT_EQ(p[0], 255);
  EXPECT_NEAR(p[1], 128, 1);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 128);
}

TEST(Canvas, GradientsRunOverTheShapeAndNoiseIsSeeded) {
  ArtGen::cCanvas canvas(8, 16);
  ArtGen::Style style;
  // The v: paint runs from black at the top to white at the bottom, so row 0 is near 0 and row 15
  // near 255.
  style.fill = ArtGen::readPaint("v:ff000000,ffffffff", "t");
  canvas.draw(box(0, 0, 8, 16), style);
  auto rgba = canvas.rgba();
  EXPECT_LT(pixel(rgba, 8, 4, 0)[0], 20);
  EXPECT_GT(pixel(rgba, 8, 4, 15)[0], 235);

  // The noise paint's last parameter is the seed. The same seed must give identical pixels, and a
  // different seed must change them.
  auto noisy = [](std::uint32_t seed) {
    ArtGen::cCanvas c(32, 32);
    ArtGen::Style s;
    s.fill = ArtGen::readPaint("n:ff000000,ffffffff,4," + std::to_string(seed), "t");
    c.draw(box(0, 0, 32, 32), s);
    return c.rgba();
  };
  EXPECT_EQ(noisy(3), noisy(3));
  EXPECT_NE(noisy(3), noisy(4));
  EXPECT_EQ(ArtGen::valueNoise(9, 10.5, 3.25, 8), ArtGen::valueNoise(9, 10.5, 3.25, 8));
}

TEST(Canvas, ShadowFallsOffsetAndSoftBehindTheShape) {
  ArtGen::cCanvas canvas(40, 40);
  ArtGen::Style style;
  style.fill = ArtGen::readPaint("ffffffff", "t");
  style.shadow = {true, 6, 6, 3, ArtGen::colourFromArgb(0xff000000)};
  // The square spans 10 to 24. Point (27, 27) lies past its corner, so only the offset, blurred
  // black shadow reaches it, giving red 0 with visible alpha.
  canvas.draw(box(10, 10, 14, 14), style);
  const auto rgba = canvas.rgba();
  EXPECT_EQ(pixel(rgba, 40, 15, 15)[0], 255);     // the shape on top
  EXPECT_GT(pixel(rgba, 40, 27, 27)[3], 100);     // shadow beyond its corner
  EXPECT_EQ(pixel(rgba, 40, 27, 27)[0], 0);
  EXPECT_EQ(pixel(rgba, 40, 2, 2)[3], 0);         // nothing far away
}

TEST(Painter, RefusesBadStylesAndShapes) {
  // The snippets are a circle without r, a non-numeric r, a three-digit colour, an unknown paint
  // prefix and a shadow with too few values. They continue with an unknown element, an unknown
  // path command, and an undefined def and sprite.
  const char* bad[] = {
      "<r><circle cx=\"1\" cy=\"1\"/></r>",
      "<r><circle cx=\"1\" cy=\"1\" r=\"x\"/></r>",
      "<r><rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" fill=\"fff\"/></r>",
      "<r><rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" fill=\"q:ffffffff\"/></r>",
      "<r><rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" shadow=\"1 2\"/></r>",
      "<r><blob/></r>",
      "<r><path d=\"M 0 0 X 1 1\"/></r>",
      "<r><use def=\"none\"/></r>",
      "<r><image sprite=\"none\"/></r>",
  };
  ArtGen::cPainter painter("/usr/share/fonts/truetype/dejavu");
  for (const char* text : bad) {
    const DataKit::XmlDocument doc = DataKit::parseXml(text, "r.xml");
    ArtGen::cCanvas canvas(8, 8);
    // Each snippet is parsed on its own and drawn onto a fresh canvas.
    EXPECT_THROW(painter.drawChildren(canvas, *doc.root, "r.xml"), DataKit::cXmlError) << text;
  }
}

TEST(Templates, RepeatChildrenWithFieldsIndexAndExpressions) {
  DataKit::XmlDocument doc = DataKit::parseXml(
      "<r><each var=\"c\" values=\"a,1 b,2\"><s name=\"x.{c}\" w=\"{= {c.1} * 10 + {c#}}\"/></each><t/></r>", "r.xml");
  ArtGen::expandTemplates(*doc.root, "r.xml");
  EXPECT_EQ(DataKit::writeElement(*doc.root), "<r><s name=\"x.a\" w=\"10\"/><s name=\"x.b\" w=\"21\"/><t/></r>");
  // (1 + 2) * -3 / 2 = -4.5, and the text outside the braces is kept.
  EXPECT_EQ(ArtGen::evaluateExpressions("{= (1 + 2) * -3 / 2} px", "w"), "-4.5 px");
  EXPECT_THROW(ArtGen::evaluateExpressions("{= 1 +}", "w"), DataKit::cXmlError);
  EXPECT_THROW(ArtGen::evaluateExpressions("{= 1 / 0}", "w"), DataKit::cXmlError);
}

TEST(ShelfPacker, PlacesTallestFirstLowestThenLeftmostAndRefusesOverflow) {
  const std::vector<ArtGen::PackItem> items = {{"a.small", 10, 10}, {"a.tall", 20, 30}, {"a.strip", 60, 20}, {"a.mid", 30, 20}};
  // The argument 2 acts as a gap: after the 20-wide tall item, mid starts at 22. The strip cannot
  // fit on the top row, since 54 + 60 > 100, so it sits on mid at height 20 + 2 = 22.
  const auto places = ArtGen::packShelves(items, 100, 100, 2, "sheet");
  EXPECT_EQ(places[1].x, 0);  // the tallest first, top-left
  EXPECT_EQ(places[1].y, 0);
  EXPECT_EQ(places[3].x, 22);  // "a.mid" sorts before "a.strip" at equal height
  EXPECT_EQ(places[3].y, 0);
  EXPECT_EQ(places[2].x, 22);  // no room on the top row: on top of "a.mid", the lowest place
  EXPECT_EQ(places[2].y, 22);
  // The strip raises columns 22 to 84, leaving x 84 at height 0, where the 10-wide item fits
  // within 100.
  EXPECT_EQ(places[0].x, 84);  // the smallest still fits on the top row
  EXPECT_EQ(places[0].y, 0);
  // An item taller or wider than the 100 x 100 sheet throws.
  EXPECT_THROW(ArtGen::packShelves({{"a.big", 50, 120}}, 100, 100, 2, "sheet"), std::runtime_error);
  EXPECT_THROW(ArtGen::packShelves({{"a.wide", 120, 10}}, 100, 100, 2, "sheet"), std::runtime_error);
}

}  // namespace
