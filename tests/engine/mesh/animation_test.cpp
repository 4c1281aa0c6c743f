// Animation files and the skeletal pose: key blending, wrapping, parents and
// the inverse bind pose.
#include "mesh_fixture.h"
#include "resource/animation.h"

namespace MeshTest {
namespace {

// Builds an animation directly from bytes under a fixed name; a bad file makes the constructor
// throw a C string.
std::unique_ptr<Engine::cAnimation> load(const std::string& bytes) {
  return std::make_unique<Engine::cAnimation>("a.anim", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size());
}

// Returns the thrown text, or an empty string when the file loads.
std::string refusal(const std::string& bytes) {
  try {
    load(bytes);
    return "";
  } catch (const char* text) {
    return text;
  }
}

// m[12] and m[13] hold the x and y translation, because points are row vectors with the
// translation in the last row.
Float tx(const Matrix4& m) { return m.m[12]; }
Float ty(const Matrix4& m) { return m.m[13]; }

// One bone moving from x = 0 at t = 0 to x = 4 at t = 1; duration 2.
std::unique_ptr<Engine::cAnimation> slide() {
  return load(animationFile(2.0f, {{-1, {{translation(0, 0), 0.0f}, {translation(4, 0), 1.0f}}}}));
}

// One default matrix, which serves as an identity bind pose for a single track.
const std::vector<Matrix4> kIdentityPose(1);

// Times wrap into [0, duration): 2.25 becomes 0.25 and -0.25 becomes 1.75. Between keys x blends
// linearly, so 0.25 gives 1, and past the last key at 1.0 that key holds, so 1.5 and 1.75 give 4.
TEST(AnimationPose, KeysBlendLinearlyAndTheTimeWraps) {
  const auto a = slide();
  const struct {
    Float t;
    Float wrapped;
    Float x;
  } cases[] = {{0.25f, 0.25f, 1.0f}, {1.5f, 1.5f, 4.0f}, {2.25f, 0.25f, 1.0f}, {-0.25f, 1.75f, 4.0f},
               {0.0f, 0.0f, 0.0f},   {1.0f, 1.0f, 4.0f}};
  for (const auto& c : cases) {
    a->setTime(c.t, &kIdentityPose);
    EXPECT_FLOAT_EQ(a->getLastTime(), c.wrapped) << c.t;
    EXPECT_NEAR(tx(a->getCurrentFrame()[0]), c.x, 1e-5f) << c.t;
  }
}

// Halfway between identity and a quarter turn, the result keeps unit scale, whereas an
// element-wise average of the two matrices would shrink each axis to about 0.707.
TEST(AnimationPose, BlendingKeepsTheScaleOfTheKeys) {
  Matrix4 turned;
  turned.makeRotation(Vector3(0, 0, 1), 1.5707964f);
  const auto a = load(animationFile(1.0f, {{-1, {{Matrix4(), 0.0f}, {turned, 1.0f}}}}));
  a->setTime(0.5f, &kIdentityPose);
  const Vector3 scale = a->getCurrentFrame()[0].getScale();
  EXPECT_NEAR(scale.x, 1.0f, 1e-5f);
  EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
}

// A single key holds at every time. After the 2.7 calls, the moved bind pose's inverse (x - 1)
// applies and turns the key's 3 into 2; with a null bind pose the last time stays at 0.7.
TEST(AnimationPose, OneKeyHoldsAndRepeatedTimesAreNotEvaluatedAgain) {
  const auto a = load(animationFile(2.0f, {{-1, {{translation(3, 0), 0.0f}}}}));
  a->setTime(0.7f, &kIdentityPose);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 3.0f);
  // Same time, another bind pose: nothing is evaluated.
  const std::vector<Matrix4> moved{translation(1, 0)};
  a->setTime(0.7f, &moved);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 3.0f);
  // Outside the duration the wrapped time never equals t: evaluated again.
  a->setTime(2.7f, &moved);
  a->setTime(2.7f, &moved);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 2.0f);
  // No bind pose: nothing happens.
  a->setTime(0.1f, nullptr);
  EXPECT_FLOAT_EQ(a->getLastTime(), 0.7f);
}

// Only each track's own inverse bind is applied, while parents contribute their key chain and not
// their final matrices. That is why track 1 ends at -2 + 10 = 8 while its child builds on 10.
TEST(AnimationPose, ParentsComposeWhateverTheTrackOrder) {
  // Track 0 is the child of track 1, listed first; track 2 has no keys.
  const auto a = load(animationFile(
      1.0f, {{1, {{translation(0, 5), 0.0f}}}, {-1, {{translation(10, 0), 0.0f}}}, {0, {}}}));
  const std::vector<Matrix4> bind{translation(0, 1), translation(2, 0), translation(7, 7)};
  a->setTime(0.5f, &bind);
  const auto& pose = a->getCurrentFrame();
  // child: inverse bind (0, -1) then (0, 5) then the parent's (10, 0).
  EXPECT_FLOAT_EQ(tx(pose[0]), 10.0f);
  EXPECT_FLOAT_EQ(ty(pose[0]), 4.0f);
  EXPECT_FLOAT_EQ(tx(pose[1]), 8.0f);
  // Without keys: its parent's matrix (identity x track 0), no inverse bind.
  EXPECT_FLOAT_EQ(tx(pose[2]), 10.0f);
  EXPECT_FLOAT_EQ(ty(pose[2]), 5.0f);
  EXPECT_EQ(*a->getFrameMatrix(1), pose[1]);
}

// Tracks beyond the length of the bind pose get no inverse: track 0 becomes 1 - 1 = 0 and track 1
// stays at 1. Extra bind matrices are ignored, and with identities track 0 returns to 1.
TEST(AnimationPose, ShortBindPoseLeavesTheLaterTracksWithoutInverse) {
  const auto a = load(animationFile(1.0f, {{-1, {{translation(1, 0), 0.0f}}}, {-1, {{translation(1, 0), 0.0f}}}}));
  const std::vector<Matrix4> bind{translation(1, 0)};
  a->setTime(0.0f, &bind);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 0.0f);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[1]), 1.0f);
  const std::vector<Matrix4> long_bind(5);
  a->setTime(0.5f, &long_bind);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 1.0f);
}

// A zero duration pins the wrapped time at 0, so the first key holds.
TEST(AnimationPose, ZeroDurationHoldsTheStart) {
  const auto a = load(animationFile(0.0f, {{-1, {{translation(0, 0), 0.0f}, {translation(4, 0), 1.0f}}}}));
  a->setTime(5.5f, &kIdentityPose);
  EXPECT_FLOAT_EQ(a->getLastTime(), 0.0f);
  EXPECT_FLOAT_EQ(tx(a->getCurrentFrame()[0]), 0.0f);
}

// getFrameMatrix asserts on its index, so with only one track, index 1 aborts with the assertion
// text; the parentheses are escaped for the regex.
TEST(AnimationPose, FrameMatrixOutOfRangeStopsTheProgram) {
  const auto a = slide();
  EXPECT_DEATH(a->getFrameMatrix(1), "_index < m_current_frame.size\\(\\)");
}

// Corrupting a byte at the start or at the end of the first track gives "Invalid resource format".
// Counts larger than the bytes that follow are reported as an early end. Parent links must name
// another existing track and must form no cycle, and every prefix of 4 or more bytes of a good
// file is too short.
TEST(AnimationFile, BadFilesAreRefused) {
  const std::string good = animationFile(1.0f, {{-1, {{Matrix4(), 0.0f}}}, {0, {}}});
  std::string bad_start = good, bad_track_end = good;
  bad_start[1] = 'x';
  bad_track_end[12 + 8 + 68] = 'x';
  Bytes huge_tracks, huge_keys;
  huge_tracks.magic().u32(0xFFFFFFFFu).f32(1.0f).u32(0).i32(-1).magic();
  huge_keys.magic().u32(1).f32(1.0f).u32(0x7FFFFFFFu).i32(-1).magic();
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", "Unexpected end of source"},
      {"tovk", "Unexpected end of source"},
      {bad_start, "Invalid resource format"},
      {bad_track_end, "Invalid resource format"},
      {huge_tracks.str(), "Unexpected end of source"},
      {huge_keys.str(), "Unexpected end of source"},
      {animationFile(1.0f, {{1, {}}}), "Invalid resource format"},            // parent beyond the tracks
      {animationFile(1.0f, {{-2, {}}}), "Invalid resource format"},           // negative parent
      {animationFile(1.0f, {{0, {}}}), "Invalid resource format"},            // its own parent
      {animationFile(1.0f, {{1, {}}, {2, {}}, {0, {}}}), "Invalid resource format"},  // a cycle
      {good, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.text) << c.bytes.size();
  for (std::size_t cut = 4; cut < good.size(); ++cut)
    EXPECT_EQ(refusal(good.substr(0, cut)), "Unexpected end of source") << cut;
}

// The file holds every byte its counts ask for, but an animation may hold
// no more than 1,024 tracks and 262,144 keys in all.
TEST(AnimationFile, CountsPastWhatAnAnimationMayHoldAreRefused) {
  // Keys are counted across all tracks, so two tracks of 0x20000 reach the limit exactly, while
  // one more key on the second track is refused.
  const auto tracks = [](std::size_t count) { return animationFile(1.0f, std::vector<AnimTrack>(count, {-1, {}})); };
  const auto keys = [](std::size_t first, std::size_t second) {
    return animationFile(1.0f, {{-1, std::vector<AnimKey>(first)}, {-1, std::vector<AnimKey>(second)}});
  };
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {tracks(0x400), ""},
      {tracks(0x401), "more tracks than an animation may hold"},
      {keys(0x20000, 0x20000), ""},
      {keys(0x20000, 0x20001), "more keys than an animation may hold"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.text) << c.bytes.size();
}

class AnimationResourceTest : public MeshFixture {};

// Lookup ignores the case of the path, so "Anims/Walk.anim" finds the lower-case file and the same
// cached pointer is returned for the plain name. An animation holds no device resources, and
// asking for a file that does not exist throws a C string.
TEST_F(AnimationResourceTest, AnimationsLoadThroughTheCacheAndMissingOnesAreRefused) {
  write("anims/walk.anim", animationFile(3.0f, {{-1, {{Matrix4(), 0.0f}}}}));
  open();
  Engine::cAnimation* a = m_resources->getAnimation("Anims/Walk.anim");
  EXPECT_FLOAT_EQ(a->getDuration(), 3.0f);
  EXPECT_EQ(a->getTracks().size(), 1u);
  EXPECT_EQ(a->getType(), Engine::RT_ANIMATION);
  EXPECT_EQ(m_resources->getResource("anims/walk.anim"), a);
  EXPECT_EQ(m_resources->getDeviceResourceCount(), 0u);
  EXPECT_THROW(m_resources->getAnimation("anims/none.anim"), const char*);
}

}  // namespace
}  // namespace MeshTest
