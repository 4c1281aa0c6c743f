/*
 * Tests the video checks that run on the environment alone: which SDL video driver counts as
 * usable given the name asked for, whether the environment names a display, and that building
 * cVideo without a display throws a runtime_error whose text starts with "No display found", while
 * asking for offscreen by name lets it build.
 */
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
  // The rows show offscreen and dummy serving only when asked for by their own name, matched
  // without regard to case ("DUMMY" serves dummy); x11 and wayland serve whether the request is
  // unset or names another driver.
  for (const auto& c : cases)
    EXPECT_EQ(Platform::isVideoDriverUsable(c.driver, c.requested), c.usable)
        << c.driver << " / " << (c.requested ? c.requested : "(unset)");
}

// Decided from the environment alone, before SDL starts and can print.
TEST(Video, ADisplayIsNamedByTheEnvironment) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::string saved[3];
  // An unset variable is saved as an empty string, so the loop at the end unsets it again.
  for (int i = 0; i < 3; ++i) saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "";
  const struct {
    const char* driver;
    const char* x11;
    const char* wayland;
    bool display;
  } cases[] = {
      {nullptr, nullptr, nullptr, false}, {"", "", "", false},         {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true}, {"offscreen", nullptr, nullptr, true},
  };
  for (const auto& c : cases) {
    // Each row sets the three variables in the order of names, a null entry unsetting one; rows
    // show an empty value names no display, and SDL_VIDEODRIVER alone counts as one.
    const char* values[] = {c.driver, c.x11, c.wayland};
    for (int i = 0; i < 3; ++i)
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    EXPECT_EQ(Platform::hasDisplay(), c.display) << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-");
  }
  for (int i = 0; i < 3; ++i)
    if (saved[i].empty())
      unsetenv(names[i]);
    else
      setenv(names[i], saved[i].c_str(), 1);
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
    // Built only for its constructor's check: if nothing is thrown, message stays empty and the
    // check below fails.
    Platform::cVideo video;
  } catch (const std::runtime_error& error) {
    message = error.what();
  }
  // rfind from position 0 returns 0 only when the message starts with the text.
  EXPECT_EQ(message.rfind("No display found", 0), 0u) << message;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  { Platform::cVideo asked_for; }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

}  // namespace
