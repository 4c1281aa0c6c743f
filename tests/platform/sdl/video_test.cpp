#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/video.h"

namespace {

TEST(Video, HiddenDriversServeOnlyWhenAskedForByName) {
  const struct {
    const char* driver;
    const char* requested;
    bool usable;
  } cases[] = {
      {"x11", nullptr, true},        {"wayland", "x11", true},          {"offscreen", nullptr, false},
      {"dummy", nullptr, false},     {"offscreen", "x11", false},       {"offscreen", "offscreen", true},
      {"dummy", "DUMMY", true},      {"offscreen", "dummy", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::isVideoDriverUsable(c.driver, c.requested), c.usable)
        << c.driver << " / " << (c.requested ? c.requested : "(unset)");
}

// Without a display SDL falls back to its offscreen driver by itself: that
// is refused, so the program says so instead of running unseen.
TEST(Video, NoDisplayIsRefusedWithAMessage) {
  const std::string saved = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string message;
  try {
    Platform::cVideo video;
  } catch (const std::runtime_error& error) {
    message = error.what();
  }
  EXPECT_EQ(message.rfind("No display found", 0), 0u) << message;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  { Platform::cVideo asked_for; }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

}  // namespace
