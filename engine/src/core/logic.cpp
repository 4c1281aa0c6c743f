/*
 * Runs one frame. Each tick updates the network transport, cursor, clock and input. Unless paused,
 * it updates the registered views, fades and timers. It then keeps a frames-per-second figure,
 * draws, updates sound and frees views discarded during the frame. Alt and Print Screen handlers
 * are registered with input for the object's life, and Print Screen saves a screenshot. While
 * suspended, a tick only frees discarded views unless the game runs in the background.
 */
#include "core/logic.h"

#include <vector>

#include "core/engine.h"
#include "core/registries.h"
#include "core/timer.h"
#include "input/input.h"
#include "platform/input/scancodes.h"
#include "platform/messages.h"
#include "scavenger.h"
#include "service_calls.h"
#include "ui/control_draw.h"
#include "ui/view.h"
#include "net/transition.h"

namespace Engine {

namespace {

using Platform::kScanLeftAlt;
using Platform::kScanPrintScreen;
using Platform::kScanRightAlt;

// Each entry pairs an input code (a press or release base plus a scan code) with its handler. The
// constructor and destructor walk the same table, so every handler added is removed again.
const struct {
  Int code;
  void (*handler)(void*);
} kKeyHandlers[] = {{kKeyPressed + kScanLeftAlt, &cLogic::onAltKey},
                    {kKeyPressed + kScanRightAlt, &cLogic::onAltKey},
                    {kKeyReleased + kScanLeftAlt, &cLogic::onAltKeyUp},
                    {kKeyReleased + kScanRightAlt, &cLogic::onAltKeyUp},
                    {kKeyReleased + kScanPrintScreen, &cLogic::onPrintScreen}};

}  // namespace

cLogic::cLogic() {
  // inputAddHandler does nothing without an input service. cLogic therefore has to be built after
  // cInput, as cEngine does, for these keys to work.
  for (const auto& key : kKeyHandlers) ServiceCalls::inputAddHandler(key.code, key.handler);
}

cLogic::~cLogic() {
  for (const auto& key : kKeyHandlers) ServiceCalls::inputRemoveHandler(key.code, key.handler);
}

void cLogic::onAltKey(void*) {}
void cLogic::onAltKeyUp(void*) {}
void cLogic::onPrintScreen(void*) { ServiceCalls::saveScreenshot(); }

void cLogic::setPaused(Bool paused) {
  iLogic::setPaused(paused);
  m_paused = paused;
}

std::intptr_t cLogic::quit() {
  iEngine* engine = iEngine::instance();
  // Asks the engine window to close. With no engine, the message is sent to a null window.
  return Platform::sendMessage(engine ? engine->getWindowHandle() : nullptr, Platform::WM_CLOSE, 0, 0);
}

void cLogic::refreshCursor() { ServiceCalls::cursorToVirtual(m_cursor_position); }

void cLogic::updateEngineObjects() {
  ++m_fps_frames;
  // While any view is fading, ordinary and always-updated views are not updated; only the fades
  // advance.
  if (fadeSet().empty()) {
    alwaysList().walk([](cView* view) { view->updateAlways(); });
    activeList().walk([](cView* view) { view->update(); });
  }
  std::vector<cView*> faded;
  // The walk runs over a copy of the fade set. Views whose fade mode reaches 0 are erased only
  // after the walk ends.
  for (cView* view : std::set<cView*>(fadeSet())) {
    view->updateFade();
    if (view->getFadeMode() == 0) faded.push_back(view);
  }
  for (cView* view : faded) fadeSet().erase(view);

  const Float delta = iTime::instance()->getDelta();
  std::vector<cTimerEntry*> fired;
  // Timers are walked on a copy as well, and fired entries are deleted only afterwards. Deletion
  // takes each one out of the shared set, so a timer fires once.
  for (cTimerEntry* entry : std::set<cTimerEntry*>(cTimerEntry::entries()))
    if (entry->advance(delta)) fired.push_back(entry);
  for (cTimerEntry* entry : fired) delete entry;

  if (m_post_update_hook) m_post_update_hook();
}

void cLogic::tick() {
  if (cSockTransition* transport = cSockTransition::instance()) transport->update();
  // A suspended game that is not set to run in the background stops here, after freeing discarded
  // views: clock, input and drawing wait.
  if (m_suspended) {
    cScavenger::freeDiscarded();
    if (!m_run_in_background) return;
  }
  refreshCursor();
  iTime::instance()->update();
  ServiceCalls::inputUpdate();
  // A paused game still reads input and draws, but views, fades and timers stand still unless it
  // runs in the background.
  if (!m_paused || m_run_in_background) updateEngineObjects();

  const Float now = iTime::instance()->getTime();
  const Float since = now - m_fps_time;
  // The rate is recomputed at most every 0.2 s. For example, 12 frames over 0.25 s gives 48.
  if (since > 0.2f) {
    m_fps = static_cast<Float>(m_fps_frames) / since;
    m_fps_time = now;
    m_fps_frames = 0;
  }
  draw();
  // Sound is given the time since the last frames-per-second sample, not the clock's frame delta.
  ServiceCalls::soundUpdate(since);
  if (m_update_callback) m_update_callback(iTime::instance()->getDelta());
  cScavenger::freeDiscarded();
}

void cLogic::draw() {
  if (m_render_callback) {
    m_render_callback();
    ServiceCalls::graphicsPresent();
  } else if (iTime::instance()->takeFrameDue()) {
    ServiceCalls::graphicsBeginFrame();
    drawControls(renderControl);
    ServiceCalls::graphicsEndFrame();
    // The first frame shows at once instead of at the next frame due, which
    // comes only after the clock's first frame-rate estimate.
    if (!m_first_frame_shown) ServiceCalls::graphicsPresent();
    m_first_frame_shown = true;
  }
}

}  // namespace Engine
