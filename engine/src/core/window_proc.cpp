/*
 * Routes window messages to the engine. Focus and activation changes pause or resume the logic,
 * input and sound; minimise and restore suspend or unsuspend the logic; key presses go to the
 * input queue; Alt+Enter and maximise switch the display mode. Each helper fetches
 * iLogic::instance() at call time and skips the logic steps when it is null. A display mode switch
 * sets the wanted mode first and then calls requestModeChange.
 */
#include "core/cengine.h"
#include "core/logic.h"
#include "service_calls.h"

namespace Engine {

using namespace Platform;

namespace {

// Sound is paused only when a logic exists and does not run in the background, so with no logic
// the sound keeps playing.
void deactivate() {
  ServiceCalls::inputAcquire(false);
  iLogic* logic = iLogic::instance();
  if (logic) logic->setPaused(true);
  if (logic && !logic->m_run_in_background) ServiceCalls::soundSetPaused(true);
}

// With suspended_too, the suspension is cleared before input and the pause are resumed.
void resume(Bool suspended_too) {
  iLogic* logic = iLogic::instance();
  if (suspended_too && logic) logic->setSuspended(false);
  ServiceCalls::inputAcquire(true);
  if (logic) logic->setPaused(false);
  ServiceCalls::soundSetPaused(false);
}

void unsuspend() {
  if (iLogic* logic = iLogic::instance()) logic->setSuspended(false);
  ServiceCalls::soundSetPaused(false);
}

}  // namespace

std::intptr_t cEngine::windowProc(WindowHandle window, UInt message, std::uintptr_t wparam, std::intptr_t lparam) {
  switch (message) {
    case WM_DESTROY:
      postQuitMessage(0);
      return 0;
    case WM_ACTIVATE: {
      const std::uintptr_t state = wparam & 0xFFFF;
      // A nonzero high word (the minimised flag in Win32) goes straight to the default handler,
      // leaving pause and input unchanged.
      if (wparam >> 16) return defWindowProc(window, message, wparam, lparam);
      if (state == WA_INACTIVE) {
        deactivate();
        return defWindowProc(window, message, 0, lparam);
      }
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        // These are the steps of resume(true), except that the suspension is cleared last, after
        // sound.
        ServiceCalls::inputAcquire(true);
        if (iLogic* logic = iLogic::instance()) logic->setPaused(false);
        ServiceCalls::soundSetPaused(false);
        if (iLogic* logic = iLogic::instance()) logic->setSuspended(false);
      }
      return defWindowProc(window, message, wparam, lparam);
    }
    case WM_CLOSE:
      onCloseRequest();
      return 0;
    case WM_ACTIVATEAPP:
      // Only a wparam of exactly 1 resumes; any other value deactivates.
      if (wparam == 1) {
        // A minimised window stays paused when the app is activated; SC_RESTORE later unsuspends
        // it.
        if (!(window && window->isMinimised())) resume(true);
      } else {
        deactivate();
      }
      return defWindowProc(window, message, wparam, lparam);
    case WM_SETCURSOR:
      // Returning 1 reports the cursor as already set, so the default handler does not set it.
      return 1;
    case WM_NCLBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      return 0;
    case WM_KEYDOWN:
      ServiceCalls::inputPushVirtualKey(static_cast<UInt>(wparam));
      return 0;
    case WM_CHAR:
      ServiceCalls::inputPushChar(static_cast<UInt>(wparam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter toggles fullscreen, and the message still reaches the default handler.
      if (wparam == VK_RETURN)
        if (iEngine* engine = iEngine::instance()) engine->toggleFullscreen();
      return defWindowProc(window, message, wparam, lparam);
    case WM_SYSCOMMAND:
      switch (wparam) {
        case SC_KEYMENU:
          // Returning 0 stops Alt from opening the window menu.
          return 0;
        case SC_RESTORE:
          unsuspend();
          break;
        case SC_MINIMIZE:
          if (iLogic* logic = iLogic::instance()) logic->setSuspended(true);
          break;
        case SC_MAXIMIZE:
          // sendMessage re-enters windowProc synchronously, so the SC_RESTORE branch runs before
          // the steps below.
          if (window && window->isMinimised()) sendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
          unsuspend();
          if (ServiceCalls::haveSettingsAndGraphics() && !ServiceCalls::onlyWindowed() &&
              !ServiceCalls::isFullscreen()) {
            ServiceCalls::setFullscreen(true);
            ServiceCalls::requestModeChange();
          }
          break;
        default:
          break;
      }
      return defWindowProc(window, message, wparam, lparam);
    default:
      return defWindowProc(window, message, wparam, lparam);
  }
}

// In windowed-only mode this can only leave fullscreen. When isFullscreen() is false it returns
// without requesting a mode change.
void cEngine::toggleFullscreen() {
  if (!ServiceCalls::haveSettingsAndGraphics()) return;
  const Bool fullscreen = ServiceCalls::isFullscreen();
  if (ServiceCalls::onlyWindowed()) {
    if (!fullscreen) return;
    ServiceCalls::setFullscreen(false);
  } else {
    ServiceCalls::setFullscreen(!fullscreen);
  }
  ServiceCalls::requestModeChange();
}

}  // namespace Engine
