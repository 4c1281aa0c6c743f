#pragma once
#include <string>
#include <vector>

#include "core/logic.h"

// A logic service that records what the window procedure asks of it.
class RecordingLogic : public Engine::iLogic {
 public:
  void setPaused(Bool paused) override { m_calls.push_back(paused ? "pause" : "unpause"); }
  Bool isPaused() override { return false; }
  void tick() override {}
  void draw() override {}
  const Vector2* getCursorPosition() override { return &m_cursor; }
  std::intptr_t quit() override { return 0; }
  void setPostUpdateHook(Hook) override {}
  void setSuspended(Bool suspended) override { m_calls.push_back(suspended ? "suspend" : "unsuspend"); }
  Bool isSuspended() override { return false; }

  // Compared whole by the tests, so order and repeats both count.
  std::vector<std::string> m_calls;
  Vector2 m_cursor;
};
