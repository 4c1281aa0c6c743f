// An animation file from untrusted bytes: refused with one of its texts, or
// loaded and posed at a few times against bind poses shorter and longer than
// its tracks without crashing or reading out of bounds; cut to what its
// headers say it can need, it loads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content_cut.h"
#include "resource/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<Engine::cAnimation> animation;
  try {
    animation = std::make_unique<Engine::cAnimation>("fuzz.anim", data, size);
  } catch (const char*) {
    return 0;
  }
  const std::size_t tracks = animation->getTracks().size();
  const std::vector<Matrix4> short_pose(tracks / 2), long_pose(tracks + 2);
  for (const Float t : {0.0f, 0.5f, -1.25f, 3.75f, 1e30f}) animation->setTime(t, (t < 1.0f) ? &short_pose : &long_pose);
  if (animation->getCurrentFrame().size() != tracks) std::abort();
  const std::size_t cut = FuzzSupport::contentCut(data, size, Engine::animationContentBytes);
  try {
    if (Engine::cAnimation("cut.anim", data, cut).getTracks().size() != tracks) std::abort();
  } catch (const char*) {
    std::abort();
  }
  return 0;
}
