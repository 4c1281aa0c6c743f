/*
 * Tests call the engine's window procedure directly on a cWindow and read the pause and suspend
 * requests it makes from a RecordingLogic. One table covers activation, application activation and
 * system commands, each case with or without a minimised window. Further tests check that closing
 * only counts a close request, that destroying posts a quit message, and that the cursor message
 * answers 1.
 */
#include <gtest/gtest.h>

#include "close_request_stub.h"
#include "core/cengine.h"
#include "recording_logic.h"

namespace {

using namespace Platform;
using Calls = std::vector<std::string>;

class WindowProc : public ::testing::Test {
 protected:
  // The procedure is installed for each test and removed in TearDown.
  void SetUp() override { setWindowProc(&Engine::cEngine::windowProc); }
  void TearDown() override { setWindowProc(nullptr); }
  // lparam is always 0 here; the procedure's result is returned.
  std::intptr_t send(UInt message, std::uintptr_t wparam) {
    return Engine::cEngine::windowProc(&m_window, message, wparam, 0);
  }
  cWindow m_window;
  RecordingLogic m_logic;
};

TEST_F(WindowProc, ActivationTable) {
  const struct {
    UInt message;
    std::uintptr_t wparam;
    Bool minimised;
    Calls expected;
  } cases[] = {
      {WM_ACTIVATE, WA_INACTIVE, false, {"pause"}},
      {WM_ACTIVATE, WA_ACTIVE, false, {"unpause", "unsuspend"}},
      {WM_ACTIVATE, WA_CLICKACTIVE, false, {"unpause", "unsuspend"}},
      // Deactivation reported while minimised (high word set) does nothing.
      {WM_ACTIVATE, WA_INACTIVE | 0x10000, true, {}},
      {WM_ACTIVATEAPP, 1, false, {"unsuspend", "unpause"}},
      {WM_ACTIVATEAPP, 1, true, {}},
      {WM_ACTIVATEAPP, 0, true, {"pause"}},
      {WM_SYSCOMMAND, SC_MINIMIZE, false, {"suspend"}},
      {WM_SYSCOMMAND, SC_RESTORE, true, {"unsuspend"}},
      // Maximise while minimised restores first, then resumes.
      {WM_SYSCOMMAND, SC_MAXIMIZE, true, {"unsuspend", "unsuspend"}},
      {WM_SYSCOMMAND, SC_KEYMENU, false, {}},
  };
  for (const auto& c : cases) {
    // Calls are cleared and the minimised state is set for each case, since several cases differ
    // only in that state.
    m_logic.m_calls.clear();
    m_window.setMinimised(c.minimised);
    send(c.message, c.wparam);
    // On failure the message and wparam are printed in hex.
    EXPECT_EQ(m_logic.m_calls, c.expected) << std::hex << c.message << " " << c.wparam;
  }
}

TEST_F(WindowProc, MaximiseWhileMinimisedRestoresTheWindow) {
  m_window.setMinimised(true);
  // Maximising a minimised window also restores it, as well as sending the two unsuspends in the
  // table.
  send(WM_SYSCOMMAND, SC_MAXIMIZE);
  EXPECT_FALSE(m_window.isMinimised());
}

TEST_F(WindowProc, CloseAsksTheFrontEndAndNeverDestroys) {
  g_close_requests = 0;
  // The queue is emptied first so that only what the procedure posts is seen.
  clearMessages();
  EXPECT_EQ(send(WM_CLOSE, 0), 0);
  EXPECT_EQ(g_close_requests, 1);
  Message posted;
  // Nothing is posted: the window is never destroyed by WM_CLOSE.
  EXPECT_FALSE(peekMessage(posted));
}

TEST_F(WindowProc, DestroyPostsTheQuitMessage) {
  clearMessages();
  send(WM_DESTROY, 0);
  Message posted;
  ASSERT_TRUE(peekMessage(posted));
  // The quit message carries exit code 0 in wparam.
  EXPECT_EQ(posted.message, WM_QUIT);
  EXPECT_EQ(posted.wparam, 0u);
}

TEST_F(WindowProc, SetCursorAnswersTrue) { EXPECT_EQ(send(WM_SETCURSOR, 0), 1); }

}  // namespace
