// The mesh record of a control and the blend between skeletal animations.
#include <cmath>

#include "../core/fake_clock.h"
#include "control_fixture.h"
#include "core/timer.h"
#include "fake_mesh.h"

namespace ControlTest {
namespace {

using Engine::cControl;

// Owns the test animations and a mesh with 2 bones. `TearDown` frees the controls before clearing
// `m_animations`, so controls drop their references before any animation is destroyed.
class Meshes : public Controls {
 protected:
  void TearDown() override {
    Controls::TearDown();
    m_animations.clear();
  }
  // The track count is what the skeleton check compares. An animation with 3 tracks counts as a
  // different skeleton from the 2-bone `m_skinned`.
  Engine::cAnimation* animation(UInt tracks, Float duration) {
    m_animations.emplace_back(makeAnimation(tracks, duration));
    return m_animations.back().get();
  }
  // A shown, enabled control blending its animations, with a mesh record.
  cControl* blending(Engine::iMesh* mesh, Engine::cAnimation* first) {
    cControl* c = root();
    load(c, "<c Visible='1' Enable='1' IsAniblend='1'/>");
    c->setMesh(mesh);
    c->setAnimation(first);
    c->getMeshItem();
    return c;
  }
  std::vector<std::unique_ptr<Engine::cAnimation>> m_animations;
  FakeMesh m_skinned{2};
};

// The control's position, depth, scale and colours should all end up in its mesh record.
TEST_F(Meshes, RecordPlacesTheMeshAndCarriesTheMaterial) {
  cControl* c = root();
  load(c,
       "<c Visible='1' position='10,20' deep='5' scale='2,3,4' color='80FF0000' alpha='0.5' AmbientColor='FF00FF00'"
       " LightingEnable='1' LightTable='3' Power='7'/>");
  c->setMesh(&m_skinned);
  Engine::MeshDrawItem& item = c->getMeshItem();
  EXPECT_EQ(item.mesh, &m_skinned);
  EXPECT_EQ(item.animation, nullptr);
  // y and z are mirrored, then scaled, then moved (the depth is z).
  const Vector3 placed = Vector3(1, 1, 1) * item.world;
  EXPECT_FLOAT_EQ(placed.x, 12.0f);
  EXPECT_FLOAT_EQ(placed.y, 17.0f);
  EXPECT_FLOAT_EQ(placed.z, 1.0f);
  EXPECT_TRUE(item.lighting);
  EXPECT_EQ(item.lightSet, 3u);
  EXPECT_EQ(item.material.diffuse.r, 1.0f);
  // `alpha='0.5'` sets the diffuse alpha, while `item.color` keeps the raw 0x80FF0000.
  EXPECT_EQ(item.material.diffuse.a, 0.5f);
  EXPECT_EQ(item.material.ambient.g, 1.0f);
  EXPECT_EQ(item.material.power, 7.0f);
  EXPECT_EQ(item.color, 0x80FF0000u);
  c->setMesh(nullptr);
}

TEST_F(Meshes, YawTurnsAboutTheVerticalAxis) {
  cControl* c = root();
  load(c, "<c yaw='90'/>");
  c->setMesh(&m_skinned);
  // A yaw of 90 carries the x axis onto the z axis. Only the magnitude of z is checked, so the
  // turn direction is left open.
  const Vector3 turned = Vector3(1, 0, 0) * c->getMeshItem().world;
  EXPECT_NEAR(turned.x, 0.0f, 1e-6);
  EXPECT_NEAR(std::fabs(turned.z), 1.0f, 1e-6);
  c->setMesh(nullptr);
}

// A time of 1 is a quarter of `anim_length` 4. A quarter of the animation's 2-second duration
// gives a mesh time of 0.5.
TEST_F(Meshes, AnimationTimeIsMappedOntoTheAnimationsLength) {
  cControl* c = root();
  load(c, "<c anim_length='4'/>");
  c->setMesh(&m_skinned);
  c->setAnimation(animation(2, 2.0f));
  c->setAnimTime(1.0f);
  EXPECT_FLOAT_EQ(c->getMeshItem().time, 0.5f);
  c->setMesh(nullptr);
  c->setAnimation(nullptr);
}

// Changing the animation of a shown control starts a 0.15 s blend at weight 1 and keeps the
// previous 2-bone pose. After 50 ms, 0.1 s is left, giving weight 0.1/0.15. Two more 60 ms frames
// use up the remaining time, and both the time left and the weight reach 0.
TEST_F(Meshes, ChangingTheAnimationOfAShownControlBlendsFromThePreviousPose) {
  FakeClock clock;
  Engine::cTimer timer;
  cControl* c = blending(&m_skinned, animation(2, 1.0f));
  Engine::cAnimation* next = animation(2, 1.0f);
  c->setAnimation(next);
  EXPECT_EQ(c->getAnimation(), next);
  EXPECT_EQ(c->getAnimBlendTimeLeft(), 0.15f);
  EXPECT_EQ(c->getMeshItem().blendWeight, 1.0f);
  EXPECT_EQ(c->getMeshItem().previousPose.size(), 2u);

  clock.m_now += 50;
  timer.update();
  c->update();
  EXPECT_NEAR(c->getMeshItem().blendWeight, 0.1f / 0.15f, 1e-5);
  for (int frame = 0; frame < 2; ++frame) {
    clock.m_now += 60;
    timer.update();
    c->update();
  }
  EXPECT_EQ(c->getAnimBlendTimeLeft(), 0.0f);
  EXPECT_EQ(c->getMeshItem().blendWeight, 0.0f);
  c->setMesh(nullptr);
  c->setAnimation(nullptr);
}

// Each case should skip the blend: a hidden control, blending switched off, an animation with a
// different track count, or a mesh with no bones.
TEST_F(Meshes, NoBlendWhenHiddenOffOrOnAnotherSkeleton) {
  FakeMesh boneless(0);
  struct Case {
    const char* name;
    Engine::iMesh* mesh;
    UInt tracks;
    Bool hide;
    Bool blend;
  };
  const Case cases[] = {
      {"hidden", &m_skinned, 2, true, true},
      {"blend off", &m_skinned, 2, false, false},
      {"other skeleton", &m_skinned, 3, false, true},
      {"no bones", &boneless, 2, false, true},
  };
  for (const Case& k : cases) {
    // Each case gets a fresh root control, and the mesh and animation are detached again at the
    // end of the iteration.
    cControl* c = blending(k.mesh, animation(k.tracks, 1.0f));
    c->setIsAniblend(k.blend);
    if (k.hide) c->hideNow();
    c->setAnimation(animation(k.tracks, 1.0f));
    EXPECT_EQ(c->getAnimBlendTimeLeft(), 0.0f) << k.name;
    EXPECT_EQ(c->getMeshItem().blendWeight, 0.0f) << k.name;
    EXPECT_TRUE(c->getMeshItem().previousPose.empty()) << k.name;
    c->setMesh(nullptr);
    c->setAnimation(nullptr);
  }
}

// Swapping in another mesh while a blend runs cancels it at once.
TEST_F(Meshes, AnotherMeshEndsTheBlend) {
  cControl* c = blending(&m_skinned, animation(2, 1.0f));
  c->setAnimation(animation(2, 1.0f));
  FakeMesh other(2);
  c->setMesh(&other);
  EXPECT_EQ(c->getAnimBlendTimeLeft(), 0.0f);
  EXPECT_EQ(c->getMeshItem().blendWeight, 0.0f);
  c->setMesh(nullptr);
  c->setAnimation(nullptr);
}

TEST_F(Meshes, EmptyMeshAndAnimationNamesReleaseThePreviousOnes) {
  cControl* c = root();
  Engine::cAnimation* walk = animation(2, 1.0f);
  c->setMesh(&m_skinned);
  c->setAnimation(walk);
  // One reference belongs to the fixture and one to the control.
  EXPECT_EQ(m_skinned.getRefCount(), 2);
  // Empty `Mesh` and `Animation` names clear both pointers and release the control's references.
  load(c, "<c Mesh='' Animation=''/>");
  EXPECT_EQ(c->getMesh(), nullptr);
  EXPECT_EQ(c->getAnimation(), nullptr);
  EXPECT_EQ(m_skinned.getRefCount(), 1);
  EXPECT_EQ(walk->getRefCount(), 1);
}

// Assigning through the `cState` base copies the timing fields and the mesh, adding a reference.
// That leaves three references: the fixture, b and a. Detaching both controls returns the count to
// 1.
TEST_F(Meshes, StateAssignmentMovesTheReferences) {
  cControl* a = root();
  cControl* b = root();
  load(b, "<c frames_count='3' anim_columns='3' anim_length='2' anim_loop='0'/>");
  b->setMesh(&m_skinned);
  Engine::cState& target = *a;
  EXPECT_TRUE(target != *b);
  target = *b;
  EXPECT_FALSE(target != *b);
  EXPECT_EQ(a->getMesh(), &m_skinned);
  EXPECT_EQ(a->getAnimFramesCount(), 3u);
  EXPECT_FALSE(a->getAnimLoop());
  EXPECT_EQ(m_skinned.getRefCount(), 3);
  a->setMesh(nullptr);
  b->setMesh(nullptr);
  EXPECT_EQ(m_skinned.getRefCount(), 1);
}

}  // namespace
}  // namespace ControlTest
