// The control model: properties, loading, depth order, movement of
// children, hit tests and mask overlap.
#include <cmath>
#include <functional>

#include "control_fixture.h"
#include "math/mathutil.h"

namespace ControlTest {
namespace {

using Engine::cControl;
using Engine::controlDrawSet;

// Copies the draw set into a vector so a test can compare its whole iteration order in one
// EXPECT_EQ.
std::vector<cControl*> drawOrder() { return std::vector<cControl*>(controlDrawSet().begin(), controlDrawSet().end()); }

// A fresh root starts with transparency 1, where loading or copying leaves 0. It is dirty until
// refreshed and stays out of the draw set until shown.
TEST_F(Controls, NewControlIsOpaqueHiddenDirtyAndOutsideTheDrawSet) {
  cControl* c = root();
  EXPECT_TRUE(c->isControl());
  EXPECT_EQ(c->getTransparency(), 1.0f);
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(c->isDirty());
  EXPECT_EQ(controlDrawSet().count(c), 0u);
  EXPECT_EQ(c->getSize(), Vector2(1, 1));
  EXPECT_EQ(c->getColor(), DXColor(1, 1, 1, 1));
  // getAlpha points at the alpha channel of the colour itself, so setAlpha and setColor write the
  // same storage.
  EXPECT_EQ(c->getAlpha(), &c->getColor().a);
  EXPECT_EQ(c->getAnimBlendTime(), 0.15f);
  EXPECT_EQ(c->getAnimFramesCount(), 1u);
  EXPECT_TRUE(c->getAnimLoop());
  EXPECT_EQ(c->getAtlasInfo().atlasIndex, -1);
  EXPECT_EQ(c->getPicture(), nullptr);
}

TEST_F(Controls, SettersMarkDirtyOnlyWhenTheValueChanges) {
  cControl* c = root();
  c->refresh();
  ASSERT_FALSE(c->isDirty());
  c->setSize(Vector2(1, 1));
  c->setColor(DXColor(1, 1, 1, 1));
  c->setAlpha(1.0f);
  c->setAnimBlendTime(3.0f);
  c->setIsAniblend(true);
  c->setAnimBlendTimeLeft(1.0f);
  c->setRenderType(0x20u);
  EXPECT_FALSE(c->isDirty());
  EXPECT_EQ(c->getAnimBlendTime(), 3.0f);
  EXPECT_EQ(c->getRenderType(), 0x20u);

  // Each entry moves exactly one property away from its current value, so a missing dirty mark
  // points to that setter by its index.
  const std::vector<std::function<void(cControl*)>> changes = {
      [](cControl* x) { x->setAngle(10.0f); },
      [](cControl* x) { x->setAlpha(0.5f); },
      [](cControl* x) { x->setSize(Vector2(1, 2)); },
      [](cControl* x) { x->setAnimTime(0.5f); },
      [](cControl* x) { x->setTile(Vector2(0, 1)); },
      [](cControl* x) { x->setInverceX(true); },
      [](cControl* x) { x->setInverceY(true); },
      [](cControl* x) { x->setDoubleAnimRender(true); },
      [](cControl* x) { x->setMultiSprites(true); },
      [](cControl* x) { x->setColor(DXColor(1, 0, 1, 1)); },
      [](cControl* x) { x->setScale(Vector3(1, 1, 2)); },
      [](cControl* x) { x->setYaw(1.0f); },
      [](cControl* x) { x->setPitch(1.0f); },
      [](cControl* x) { x->setLightingEnable(true); },
      [](cControl* x) { x->setLightTable(2); },
      [](cControl* x) { x->setAmbientColor(DXColor(0, 1, 1, 1)); },
      [](cControl* x) { x->setSpecularColor(DXColor(0, 1, 1, 1)); },
      [](cControl* x) { x->setEmissiveColor(DXColor(0, 1, 1, 1)); },
      [](cControl* x) { x->setPower(4.0f); },
      [](cControl* x) { x->setPosition(Vector2(3, 4)); },
      [](cControl* x) { x->setDeep(2.0f); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Refreshing first clears the mark left by the previous change, so each change is checked on
    // its own.
    c->refresh();
    changes[i](c);
    EXPECT_TRUE(c->isDirty()) << "change " << i;
  }
}

// Loading resets what the element leaves out. A shown control at depth 4 comes back hidden, at
// depth 0, with transparency 0, and outside the draw set.
TEST_F(Controls, BareElementLoadsAHiddenControlAtDepthZero) {
  cControl* c = root();
  c->setDeep(4.0f);
  c->show();
  load(c, "<c/>");
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(c->getTransparency(), 0.0f);
  EXPECT_EQ(c->getDeep(), 0.0f);
  EXPECT_EQ(c->getSize(), Vector2(1, 1));
  EXPECT_EQ(c->getColor(), DXColor(1, 1, 1, 1));
  EXPECT_EQ(controlDrawSet().count(c), 0u);
}

TEST_F(Controls, LoadReadsEveryKey) {
  cControl* c = root();
  load(c,
       "<c Visible='1' deep='3' position='10,20' size='64,32' angle='45' tile='16,16' color='FF8000'"
       " alpha='0.25' RenderType='0x5' InverceX='1' InverceY='true' DoubleAnimRender='1' MultiSprites='1'"
       " pitch='90' yaw='180' scale='1,2,3' LightingEnable='1' LightTable='2' AmbientColor='FF0000'"
       " SpecularColor='00FF00' EmissiveColor='0000FF' Power='8' AnimBlendTime='0.5' IsAniblend='1'"
       " frames_count='3' anim_columns='2' anim_rows='2' anim_length='2' anim_loop='0' PlayAnimation='1'/>");
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->getDeep(), 3.0f);
  EXPECT_EQ(c->getPosition(), Vector2(10, 20));
  EXPECT_EQ(c->getSize(), Vector2(64, 32));
  EXPECT_EQ(c->getAngle(), 45.0f);
  EXPECT_EQ(c->getTile(), Vector2(16, 16));
  // RenderType 0x5 gains 0x200 because the tile has two positive parts, giving 0x205.
  EXPECT_EQ(c->getRenderType(), 0x205u);
  EXPECT_FLOAT_EQ(c->getColor().r, 1.0f);
  EXPECT_FLOAT_EQ(c->getColor().g, 128.0f / 255.0f);
  // The alpha key is applied after the colour, so alpha ends at 0.25 whatever the colour text
  // gave.
  EXPECT_EQ(c->getColor().a, 0.25f);
  EXPECT_TRUE(c->getInverceX());
  EXPECT_FALSE(c->getInverceY()) << "Bools are only 0 and 1";
  EXPECT_TRUE(c->getDoubleAnimRender());
  EXPECT_TRUE(c->getMultiSprites());
  // Pitch and yaw are stored multiplied by 0.017453292, so 90 reads back as about 1.5708.
  EXPECT_FLOAT_EQ(c->getPitch(), 90.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(c->getYaw(), 180.0f * 0.017453292f);
  EXPECT_EQ(c->getScale(), Vector3(1, 2, 3));
  EXPECT_TRUE(c->getLightingEnable());
  EXPECT_EQ(c->getLightTable(), 2);
  EXPECT_EQ(c->getAmbientColor().g, 0.0f);
  EXPECT_EQ(c->getAmbientColor().a, 1.0f) << "six digits keep the alpha";
  EXPECT_EQ(c->getSpecularColor().g, 1.0f);
  EXPECT_EQ(c->getEmissiveColor().b, 1.0f);
  EXPECT_EQ(c->getPower(), 8.0f);
  EXPECT_EQ(c->getAnimBlendTime(), 0.5f);
  EXPECT_TRUE(c->getIsAniblend());
  // frames_count 3 is kept because it does not exceed the four cells of the 2 by 2 grid.
  EXPECT_EQ(c->getAnimFramesCount(), 3u);
  EXPECT_EQ(c->getAnimColumns(), 2u);
  EXPECT_EQ(c->getAnimLength(), 2.0f);
  EXPECT_FALSE(c->getAnimLoop());
  EXPECT_TRUE(c->getPlayAnimation());
  // A load leaves the control dirty.
  EXPECT_TRUE(c->isDirty());
}

TEST_F(Controls, ColourAlphaGivesWayToTheAlphaKey) {
  cControl* with = root();
  load(with, "<c color='80FF0000' alpha='0.75'/>");
  EXPECT_EQ(with->getColor().a, 0.75f);
  cControl* without = root();
  load(without, "<c color='80FF0000'/>");
  // Without the alpha key, the colour's top byte 0x80 sets alpha to 128/255.
  EXPECT_FLOAT_EQ(without->getColor().a, 128.0f / 255.0f);
}

TEST_F(Controls, OnlyATileOfTwoPositivePartsAddsTheRepeatFlag) {
  // A tile of 16,16 adds 0x200 to RenderType 1. A zero part (16,0) or a negative part (-1,4) adds
  // nothing. An explicit 0x200 with no tile is kept as given.
  const std::vector<std::pair<std::string, UInt>> cases = {
      {"<c tile='16,16' RenderType='1'/>", 0x201u},
      {"<c tile='16,0' RenderType='1'/>", 0x1u},
      {"<c RenderType='0x200'/>", 0x200u},
      {"<c tile='-1,4'/>", 0x0u},
  };
  for (const auto& [text, flags] : cases) {
    cControl* c = root();
    load(c, text);
    EXPECT_EQ(c->getRenderType(), flags) << text;
  }
}

TEST_F(Controls, PitchAndYawAreConvertedAgainOnEveryLoad) {
  cControl* c = root();
  load(c, "<c pitch='90' yaw='90'/>");
  load(c, "<c/>");
  // The second load has no pitch or yaw keys, yet it still applies the factor to the stored
  // values, so 90 becomes 90 times the factor squared.
  EXPECT_FLOAT_EQ(c->getPitch(), 90.0f * 0.017453292f * 0.017453292f);
  EXPECT_FLOAT_EQ(c->getYaw(), 90.0f * 0.017453292f * 0.017453292f);
}

TEST_F(Controls, GridLoadCapsTheFrameCountAndKeepsAnAbsentOne) {
  cControl* capped = root();
  load(capped, "<c frames_count='10' anim_columns='4' anim_rows='2'/>");
  // Ten frames on a 4 by 2 grid are capped at its 8 cells.
  EXPECT_EQ(capped->getAnimFramesCount(), 8u);
  cControl* kept = root();
  load(kept, "<c anim_columns='4' anim_rows='2'/>");
  // With no frames_count, the default of 1 stays rather than filling the grid.
  EXPECT_EQ(kept->getAnimFramesCount(), 1u);
}

TEST_F(Controls, LoadWithoutDeepMovesTheChildrenAlong) {
  cControl* parent = root();
  parent->setDeep(5.0f);
  auto* child = new cControl(parent);
  child->setDeep(7.0f);
  // The load resets the parent's depth to 0. The child keeps its offset of 2, so 7 becomes 7 - 5 =
  // 2.
  load(parent, "<c/>");
  EXPECT_EQ(parent->getDeep(), 0.0f);
  EXPECT_EQ(child->getDeep(), 2.0f);
}

TEST_F(Controls, DrawSetOrdersByDepthThenAddress) {
  cControl* a = root();
  cControl* b = root();
  cControl* c = root();
  a->setDeep(2.0f);
  b->setDeep(1.0f);
  c->setDeep(1.0f);
  a->show();
  b->show();
  c->show();
  // Equal depths are ordered by pointer value, so the expected order depends on which of b and c
  // sits at the lower address.
  cControl* low = b < c ? b : c;
  cControl* high = b < c ? c : b;
  EXPECT_EQ(drawOrder(), (std::vector<cControl*>{low, high, a}));

  // A shown control moves at once.
  a->setDeep(0.5f);
  EXPECT_EQ(drawOrder(), (std::vector<cControl*>{a, low, high}));

  // A hidden one moves when it is shown again.
  low->hideNow();
  // While hidden, the control is outside the set, so the new depth only decides its place once
  // show() puts it back.
  low->setDeep(9.0f);
  EXPECT_EQ(drawOrder(), (std::vector<cControl*>{a, high}));
  low->show();
  EXPECT_EQ(drawOrder(), (std::vector<cControl*>{a, high, low}));
}

TEST_F(Controls, ShowAndHideOfAParentCarryChildrenInAndOutOfTheDrawSet) {
  cControl* parent = root();
  auto* child = new cControl(parent);
  // A child shown under a hidden parent stays out of the draw set until the parent is shown.
  child->show();
  EXPECT_EQ(controlDrawSet().count(child), 0u);
  parent->show();
  // Showing the parent brings in the already shown child as well, giving two entries.
  EXPECT_EQ(drawOrder().size(), 2u);
  parent->hideNow();
  EXPECT_TRUE(controlDrawSet().empty());
  parent->show();
  freeAll();
  EXPECT_TRUE(controlDrawSet().empty()) << "destroyed controls leave the set";
}

TEST_F(Controls, SetPositionAndSetDeepMoveTheWholeSubtree) {
  cControl* parent = root();
  auto* child = new cControl(parent);
  auto* grandchild = new cControl(child);
  // A plain view under a control has no place of its own.
  new Engine::cView(parent);
  child->setPosition(Vector2(5, 5));
  grandchild->setPosition(Vector2(7, 9));
  grandchild->setDeep(1.0f);
  // Refreshing clears every dirty mark, so the later isDirty check proves that setPosition reached
  // the grandchild.
  parent->refresh();
  child->refresh();
  grandchild->refresh();

  // Children move by the parent's offset from the origin. The child at (5,5) becomes (15,-5) and
  // the grandchild at (7,9) becomes (17,-1).
  parent->setPosition(Vector2(10, -10));
  EXPECT_EQ(parent->getPosition(), Vector2(10, -10));
  EXPECT_EQ(child->getPosition(), Vector2(15, -5));
  EXPECT_EQ(grandchild->getPosition(), Vector2(17, -1));
  EXPECT_TRUE(grandchild->isDirty());

  // Depth moves by the same delta, 0 to 3, so the grandchild keeps its extra 1 and reaches 4.
  parent->setDeep(3.0f);
  EXPECT_EQ(child->getDeep(), 3.0f);
  EXPECT_EQ(grandchild->getDeep(), 4.0f);
}

TEST_F(Controls, ContainsPointUndoesTheRotation) {
  cControl* c = root();
  c->setPosition(Vector2(100, 100));
  c->setSize(Vector2(20, 10));
  struct Case {
    Float angle;
    Vector2 point;
    Bool inside;
  };
  // The position is the centre. At angle 0 a 20 by 10 box at (100,100) spans x 90..110 and y
  // 95..105. At 90 the extents swap to x 95..105 and y 90..110, so (104,108) is inside only when
  // rotated.
  const Case cases[] = {
      {0, Vector2(110, 105), true},  // the corner counts
      {0, Vector2(110.5f, 100), false}, {0, Vector2(104, 108), false},
      {90, Vector2(104, 108), true},   {90, Vector2(108, 104), false},
  };
  for (const Case& k : cases) {
    c->setAngle(k.angle);
    EXPECT_EQ(c->containsPoint(k.point), k.inside) << k.angle << " " << k.point.x << "," << k.point.y;
  }
}

TEST_F(Controls, CopyTakesThePropertiesButNotTheDrawSetPlace) {
  cControl* original = root();
  load(original, "<c Visible='1' deep='2' position='3,4' size='5,6' color='80102030' angle='7'/>");
  // The copy comes from a loaded, visible original, yet it is not in the draw set and starts dirty
  // with transparency 0.
  auto* copy = adopt(new cControl(*original));
  EXPECT_EQ(copy->getPosition(), Vector2(3, 4));
  EXPECT_EQ(copy->getSize(), Vector2(5, 6));
  EXPECT_EQ(copy->getDeep(), 2.0f);
  EXPECT_EQ(copy->getAngle(), 7.0f);
  EXPECT_EQ(copy->getColor(), original->getColor());
  // The copy's alpha pointer targets its own colour, so setAlpha on the copy leaves the original's
  // 128/255 alpha as loaded.
  EXPECT_EQ(copy->getAlpha(), &copy->getColor().a);
  EXPECT_EQ(copy->getTransparency(), 0.0f);
  EXPECT_TRUE(copy->isDirty());
  EXPECT_EQ(controlDrawSet().count(copy), 0u);
  copy->setAlpha(0.5f);
  EXPECT_EQ(copy->getColor().a, 0.5f);
  EXPECT_NE(original->getColor().a, 0.5f);
}

// done answers true, so it is dropped after one run. again answers false and adds 1 to the
// animation time on each run, so it stays.
Bool done(cControl*) { return true; }
Bool again(cControl* c) {
  c->setAnimTime(c->getAnimTime() + 1.0f);
  return false;
}

TEST_F(Controls, UpdateFunctionsThatAnswerTrueAreRemoved) {
  cControl* c = root();
  c->addUpdateFunction(nullptr);
  c->addUpdateFunction(done);
  c->addUpdateFunction(again);
  c->addUpdateFunction(done);
  // Even with a null entry and two copies of done in the list, two runs must leave an animation
  // time of 2, so again ran both times.
  c->runUpdateFunctions();
  c->runUpdateFunctions();
  EXPECT_EQ(c->getAnimTime(), 2.0f);
}

// Without masks, any two controls overlap, even 1000 units apart. Given only one mask, the answer
// is false even for a control against itself.
TEST_F(Controls, OverlapWithoutMasksIsAlwaysTrueAndWithOneAlwaysFalse) {
  cControl* a = root();
  cControl* b = root();
  b->setPosition(Vector2(1000, 1000));
  const Engine::AlphaMask solid(4, std::vector<Bool>(4, true));
  EXPECT_TRUE(Engine::controlsOverlap(a, b, nullptr, nullptr));
  EXPECT_FALSE(Engine::controlsOverlap(a, a, &solid, nullptr));
  // With both masks solid, the far-apart pair fails, so once masks are given the positions decide.
  EXPECT_FALSE(Engine::controlsOverlap(a, b, &solid, &solid));
}

TEST_F(Controls, OverlapNeedsASolidPixelInBothMasks) {
  cControl* a = root();
  cControl* b = root();
  a->setSize(Vector2(10, 10));
  b->setSize(Vector2(10, 10));
  // Centred at 5 and 12 with size 10, a spans x 0..10 and b spans x 7..17.
  a->setPosition(Vector2(5, 5));
  b->setPosition(Vector2(12, 5));  // overlap x 7..10
  Engine::AlphaMask left_half(10, std::vector<Bool>(10, false));
  // The outer index is the column, so columns 0 to 4, the left half of the control, are solid.
  for (int x = 0; x < 5; ++x) left_half[x].assign(10, true);
  const Engine::AlphaMask solid(10, std::vector<Bool>(10, true));
  EXPECT_TRUE(Engine::controlsOverlap(a, b, &solid, &solid));
  EXPECT_FALSE(Engine::controlsOverlap(a, b, &left_half, &solid)) << "a is clear where b lies";
  EXPECT_TRUE(Engine::controlsOverlap(b, a, &left_half, &solid)) << "b's left half lies on a";
}

TEST_F(Controls, OverlapStaysInsideMasksOfAnyShape) {
  cControl* a = root();
  cControl* b = root();
  a->setSize(Vector2(10, 10));
  b->setSize(Vector2(10, 10));
  a->setPosition(Vector2(5.5f, 5.5f));
  b->setPosition(Vector2(6, 6));
  // Far more cells than pixels, and a ragged mask with short columns.
  const Engine::AlphaMask dense(200, std::vector<Bool>(200, false));
  // Three columns of one solid cell each, then column 0 is replaced by 50 clear cells, so the
  // columns differ in length.
  Engine::AlphaMask ragged(3, std::vector<Bool>(1, true));
  ragged[0].assign(50, false);
  EXPECT_FALSE(Engine::controlsOverlap(a, b, &dense, &ragged));
  const Engine::AlphaMask empty;
  // An empty mask has no cells and never overlaps.
  EXPECT_FALSE(Engine::controlsOverlap(a, b, &empty, &dense));
  b->setSize(Vector2(0, 10));
  // A zero width leaves b no pixels to test.
  EXPECT_FALSE(Engine::controlsOverlap(a, b, &dense, &dense));
}

}  // namespace
}  // namespace ControlTest
