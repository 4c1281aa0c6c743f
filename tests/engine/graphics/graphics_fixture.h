/*
 * Builds the graphics service for each test from a fake display, settings held as text, and a
 * hidden window. Tests call display() and settings() first, then start(), which makes a 64 by 64
 * window and constructs cGraphics on it. Tests read m_settings.values directly to check what the
 * service stored back. TearDown destroys the service, window and display in the reverse order of
 * their creation.
 */
#pragma once
// The graphics service on a hidden window with settings of the test's own and
// a display that answers what the test says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "fake_display.h"
#include "graphics/cgraphics.h"
#include "platform/gfx/display.h"
#include "platform/window.h"
#include "settings/settings.h"

namespace GraphicsTest {

// Before main: the engine decides where its log goes at its first line.
inline const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

// Settings kept as texts; only the kinds the graphics service reads.
class cFakeSettings : public Engine::iSettings {
 public:
  // Keys are the group and key joined by "/", as in "graphics/width".
  std::map<String, String> values;

  // A missing key returns false and leaves out untouched, so the caller keeps its default.
  Bool get(const String& g, const String& k, String& out) {
    const auto it = values.find(g + "/" + k);
    if (it == values.end()) return false;
    out = it->second;
    return true;
  }
  // Kinds the service does not read always report missing.
  Bool getColor(const String&, const String&, DXColor&) override { return false; }
  Bool getWString(const String&, const String&, WString&) override { return false; }
  Bool getString(const String& g, const String& k, String& out) override { return get(g, k, out); }
  Bool getVector3(const String&, const String&, Vector3&) override { return false; }
  Bool getFloat(const String&, const String&, Float&) override { return false; }
  // ULong and Long go through the UInt and Int forms and share their stored text.
  Bool getULong(const String& g, const String& k, ULong& out) override { return getUInt(g, k, out); }
  Bool getLong(const String& g, const String& k, Long& out) override { return getInt(g, k, out); }
  Bool getUInt(const String& g, const String& k, UInt& out) override {
    String s;
    if (!get(g, k, s)) return false;
    // std::stoul throws on text that is not a number; "16383" reads as 16383.
    out = static_cast<UInt>(std::stoul(s));
    return true;
  }
  Bool getInt(const String& g, const String& k, Int& out) override {
    String s;
    if (!get(g, k, s)) return false;
    // Negative text parses too: "-5" becomes -5, as the bad-settings test needs.
    out = std::stoi(s);
    return true;
  }
  Bool getBool(const String& g, const String& k, Bool& out) override {
    String s;
    if (!get(g, k, s)) return false;
    // Only the exact text "1" is true; "0" or "true" read as false.
    out = s == "1";
    return true;
  }
  // Setters for unread kinds drop the value.
  void setColor(const String&, const String&, const DXColor&) override {}
  void setWString(const String&, const String&, const WString&) override {}
  void setString(const String& g, const String& k, const String& v) override { values[g + "/" + k] = v; }
  void setVector3(const String&, const String&, const Vector3&) override {}
  void setFloat(const String&, const String&, Float) override {}
  void setULong(const String& g, const String& k, ULong v) override { setUInt(g, k, v); }
  void setLong(const String& g, const String& k, Long v) override { setInt(g, k, v); }
  void setUInt(const String& g, const String& k, UInt v) override { values[g + "/" + k] = std::to_string(v); }
  void setInt(const String& g, const String& k, Int v) override { values[g + "/" + k] = std::to_string(v); }
  // Stored as "1" or "0", the form getBool reads and the tests compare against.
  void setBool(const String& g, const String& k, Bool v) override { values[g + "/" + k] = v ? "1" : "0"; }
};

class GraphicsFixture : public ::testing::Test {
 protected:
  // The service goes first because it was built on the window; the display goes last.
  void TearDown() override {
    m_graphics.reset();
    m_window.reset();
    m_display.reset();
  }

  // Passing false for fullscreen_granted makes the fake display refuse full screen.
  void display(UInt width, UInt height, Int work_width, Int work_height, Bool fullscreen_granted = true) {
    m_display.reset();  // first: its end clears the display's answers
    m_display =
        std::make_unique<TestSupport::cFakeDisplay>(width, height, work_width, work_height, fullscreen_granted);
  }

  // Writes "graphics/width", "graphics/height" and "graphics/fullscreen".
  void settings(Int width, Int height, Bool fullscreen) {
    m_settings.setInt("graphics", "width", width);
    m_settings.setInt("graphics", "height", height);
    m_settings.setBool("graphics", "fullscreen", fullscreen);
  }

  // The reference stays valid until m_graphics is reset.
  Engine::cGraphics& start() {
    m_window = std::make_unique<Platform::cWindow>("graphics test", 64, 64);
    Engine::EngineDesc desc;
    desc.m_hwnd = m_window.get();
    m_graphics = std::make_unique<Engine::cGraphics>(desc);
    return *m_graphics;
  }

  std::unique_ptr<TestSupport::cFakeDisplay> m_display;
  // A plain member, so the stored values can still be read after m_graphics is reset.
  cFakeSettings m_settings;
  std::unique_ptr<Platform::cWindow> m_window;
  std::unique_ptr<Engine::cGraphics> m_graphics;
};

}  // namespace GraphicsTest
