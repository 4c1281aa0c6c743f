// Visual states with pictures, atlases and frame-description documents
// from files, and controls drawn by the graphics service and read back.
#include "../graphics/resource_fixture.h"
#include "control_fixture.h"
#include "resource/texture.h"
#include "test_images.h"
#include "ui/control_draw.h"

namespace ControlTest {
namespace {

using Engine::cControl;

// Writes the test images and the atlas files into the prepared directory. Tests that need more
// files write them before calling `open()`.
class States : public GraphicsTest::ResourceFixture {
 protected:
  void SetUp() override {
    prepare("controls_test");
    write("gfx/strip.png", TestSupport::solidPng(128, 64));
    write("gfx/other.png", TestSupport::solidPng(8, 8));
    write("atlases.xml", "<Atlases><A><Path>gfx/one.png</Path><Map>maps/one.xml</Map></A></Atlases>");
    write("maps/one.xml", "<Map><S><Name>icons/star</Name><Pos>4,8</Pos><Size>16,16</Size></S></Map>");
    write("gfx/one.png", TestSupport::solidPng(32, 32));
  }
  void TearDown() override {
    // The controls are freed before the resource fixture's teardown, so their texture references
    // are returned while the resources still exist.
    m_controls.freeAll();
    ResourceFixture::TearDown();
  }
  cControl* control(const std::string& element) {
    cControl* c = m_controls.root();
    load(c, element);
    return c;
  }
  // `getTexture` takes a reference of its own, so one is subtracted and that reference is released
  // again, leaving the count held by everyone else.
  Int refs(const String& texture) {
    Engine::cTexture* t = m_resources->getTexture(texture);
    const Int count = t->getRefCount() - 1;
    t->release();
    return count;
  }

  ControlOwner m_controls;
};

TEST_F(States, PictureIsHeldOnceAndGivenBackWhenReplacedOrDestroyed) {
  open();
  // The name is looked up case-insensitively and stored in lower case.
  cControl* c = control("<c Picture='GFX/Strip.png'/>");
  ASSERT_NE(c->getPicture(), nullptr);
  EXPECT_EQ(c->getPicture()->getName(), "gfx/strip.png");
  EXPECT_EQ(c->getPictureName(), "gfx/strip.png");
  EXPECT_FALSE(c->isInAtlas());
  EXPECT_EQ(refs("gfx/strip.png"), 1);
  load(c, "<c Picture='gfx/other.png'/>");
  EXPECT_EQ(refs("gfx/strip.png"), 0);
  EXPECT_EQ(refs("gfx/other.png"), 1);
  // The copy takes its own reference (2). It is deleted with the scavenger's freeing flag raised,
  // as `ControlOwner` does.
  auto* copy = new cControl(*c);
  EXPECT_EQ(refs("gfx/other.png"), 2);
  cScavenger::setNowFreeing(true);
  delete copy;
  cScavenger::setNowFreeing(false);
  m_controls.freeAll();
  EXPECT_EQ(refs("gfx/other.png"), 0);
}

// The star sits at (4,8) and is 16×16 in the 32×32 atlas. Two columns make each frame 8 wide, so
// frame 1 spans u (4+8)/32 to (4+16)/32 and v 8/32 to 24/32.
TEST_F(States, SubTextureGivesTheAtlasAndItsPlace) {
  open();
  cControl* c = control("<c Picture='icons/star' frames_count='2' anim_columns='2'/>");
  ASSERT_NE(c->getPicture(), nullptr);
  EXPECT_EQ(c->getPicture()->getName(), "gfx/one.png");
  EXPECT_TRUE(c->isInAtlas());
  EXPECT_EQ(c->getAtlasInfo().position, Vector2(4, 8));
  EXPECT_EQ(c->getAtlasInfo().size, Vector2(16, 16));
  c->setFrame(1);
  const Engine::QuadDesc& quad = c->getSprite();
  EXPECT_FLOAT_EQ(quad.u0, 4.0f / 32 + 8.0f / 32);
  EXPECT_FLOAT_EQ(quad.u1, 4.0f / 32 + 16.0f / 32);
  EXPECT_FLOAT_EQ(quad.v0, 8.0f / 32);
  EXPECT_FLOAT_EQ(quad.v1, 24.0f / 32);
  // The atlas named by its own file is a whole picture, not a sub-texture.
  cControl* whole = control("<c Picture='gfx/one.png'/>");
  EXPECT_EQ(whole->getPicture(), c->getPicture());
  EXPECT_FALSE(whole->isInAtlas());
  EXPECT_EQ(whole->getSprite().u1, 1.0f);
}

// The document's 2 frames override the element's count, columns and rows, and its texture becomes
// the picture. On the 128×64 strip, frame 0 gives u1 = 32/128 and v1 = 16/64. Scaling by 2 places
// the quad at 68..132 by 84..116.
TEST_F(States, FrameDocumentGivesExplicitFramesAndIsGivenBack) {
  write("anim/walk.xml",
        "<Frames frame_size='32,16' texture='gfx/strip.png' count='2'>"
        "<f frame_offset='0,0' rect='0,0,32,16'/><f frame_offset='1,2' rect='32,16,64,48'/></Frames>");
  open();
  cControl* c = control(
      "<c Visible='1' AnimXML='anim/walk.xml' anim_columns='4' anim_rows='3' frames_count='9' position='100,100'"
      " size='64,32'/>");
  EXPECT_EQ(c->getAnimFramesCount(), 2u);
  EXPECT_EQ(c->getAnimColumns(), 1u);
  EXPECT_EQ(c->getAnimRows(), 1u);
  EXPECT_EQ(c->getFrameSize(), Vector2(32, 16));
  ASSERT_EQ(c->getFrames().size(), 2u);
  EXPECT_EQ(c->getFrames()[1].offset, Vector2(1, 2));
  EXPECT_EQ(c->getFrames()[1].rect, Rect(32, 16, 64, 48));
  EXPECT_EQ(c->getPicture()->getName(), "gfx/strip.png");
  const Engine::QuadDesc& quad = c->getSprite();
  EXPECT_EQ(quad.corners[0].x, 68.0f);
  EXPECT_EQ(quad.corners[0].y, 84.0f);
  EXPECT_EQ(quad.corners[3].x, 132.0f);
  EXPECT_EQ(quad.corners[3].y, 116.0f);
  EXPECT_EQ(quad.u0, 0.0f);
  EXPECT_EQ(quad.u1, 0.25f);
  EXPECT_EQ(quad.v0, 0.0f);
  EXPECT_EQ(quad.v1, 0.25f);
  // `getXML` takes the only reference, which is released through the `cResource` base.
  Engine::cXML* document = m_resources->getXML("anim/walk.xml");
  EXPECT_EQ(document->getRefCount(), 1) << "the load kept no reference";
  document->cResource::release();
}

// A document declaring 3 frames but listing one, or a missing document, leaves the element's own
// timing and picture in place with no explicit frames.
TEST_F(States, FrameDocumentThatDisagreesWithItselfIsNotUsed) {
  write("anim/bad.xml", "<Frames frame_size='32,16' texture='gfx/strip.png' count='3'><f rect='0,0,1,1'/></Frames>");
  open();
  for (const char* name : {"anim/bad.xml", "anim/missing.xml"}) {
    cControl* c = control(std::string("<c AnimXML='") + name +
                          "' Picture='gfx/other.png' frames_count='4' anim_columns='2' anim_rows='2'/>");
    EXPECT_TRUE(c->getFrames().empty()) << name;
    EXPECT_EQ(c->getAnimFramesCount(), 4u) << name;
    EXPECT_EQ(c->getAnimColumns(), 2u) << name;
    EXPECT_EQ(c->getFrameSize(), Vector2(0, 0)) << name;
    EXPECT_EQ(c->getPicture()->getName(), "gfx/other.png") << name;
  }
}

TEST_F(States, MissingMeshFailsTheLoadWithoutKeepingAReleasedPointer) {
  open();
  cControl* c = control("<c/>");
  EXPECT_ANY_THROW(load(c, "<c Mesh='none.msh'/>"));
  EXPECT_EQ(c->getMesh(), nullptr);
}

// Blue covers x 12..28 and red covers x 20..36 on row 24. Blue has the larger `deep`, so it is
// drawn later and wins where they overlap. The alpha-0 control at x 50 must match the background
// pixel at (2,2).
TEST_F(States, DrawnControlsLandOnTheBackBufferInDepthOrder) {
  write("gfx/red.png", TestSupport::solidPng(4, 4, 0xFFFF0000u));
  write("gfx/blue.png", TestSupport::solidPng(4, 4, 0xFF0000FFu));
  open();
  control("<c Visible='1' deep='2' Picture='gfx/blue.png' position='20,24' size='16,16'/>");
  control("<c Visible='1' deep='1' Picture='gfx/red.png' position='28,24' size='16,16'/>");
  control("<c Visible='1' deep='3' Picture='gfx/red.png' position='50,24' size='8,8' alpha='0'/>");
  m_graphics->beginFrame();
  Engine::drawControls(Engine::renderControl);
  m_graphics->endFrame();
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  m_graphics->m_device->readBackBuffer(argb, w, h);
  ASSERT_EQ(w, 64u);
  EXPECT_EQ(argb[24 * w + 14] & 0xFFFFFF, 0x0000FFu) << "blue alone";
  EXPECT_EQ(argb[24 * w + 24] & 0xFFFFFF, 0x0000FFu) << "blue, the deeper one, over red";
  EXPECT_EQ(argb[24 * w + 33] & 0xFFFFFF, 0xFF0000u) << "red alone";
  EXPECT_EQ(argb[24 * w + 50], argb[2 * w + 2]) << "a transparent control leaves the background";
  m_graphics->present();
}

}  // namespace
}  // namespace ControlTest
