#include "core/cengine.h"

#include <algorithm>
#include <cstdlib>

#include "core/cstring.h"
#include "core/logic.h"
#include "core/platform.h"
#include "core/timer.h"
#include "files/file_manager.h"
#include "graphics/cgraphics.h"
#include "input/cinput.h"
#include "log/log.h"
#include "math/encoding.h"
#include "resource/resourcemanager.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "settings/strings.h"
#include "sound/soundmanager.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "service_calls.h"

namespace Engine {

namespace {

void pumpEngineUntilQuit() {
  if (iEngine* engine = iEngine::instance()) engine->pumpUntilQuit();
}

}  // namespace

iEngine* createEngine(EngineDesc& desc) { return new cEngine(desc); }

cEngine::cEngine(EngineDesc& desc)
    : iEngine(desc),
      m_hinstance(desc.m_hinstance),
      m_hwnd(desc.m_hwnd),
      m_video(std::make_unique<Platform::cVideo>()) {
  if (!Platform::fixMallocThresholds()) logMessage("(WW) The C library refused the heap thresholds.");
  const String program = Platform::programPath();
  m_class_name = windowClassName(program);
  const String data_root = program.substr(0, program.find_last_of('/') + 1) + desc.m_data_folder;
  Platform::setWindowProc(&cEngine::windowProc);
  setFatalErrorPump(&pumpEngineUntilQuit);
  try {
    createServices(desc, data_root);
  } catch (...) {
    destroyServices();
    releasePlatform();
    throw;
  }
}

void cEngine::createServices(EngineDesc& desc, const String& data_root) {
  const cFileManager* files = new cFileManager(data_root, "pack", desc.m_pack_filter);
  // The lock lives with the data it guards: two copies on one writable
  // folder, whatever their sessions or program names, would each save over
  // the other's players. Nothing has been written there yet. The folder
  // locked is the one the file manager writes into.
  if (desc.m_single_instance && !m_class_name.empty()) {
    m_single_instance = std::make_unique<Platform::cSingleInstance>(files->getWritablePath(), kRunningCopyName,
                                                                    files->getWritableHandle());
    const Platform::cSingleInstance::eResult result = m_single_instance->acquire();
    logGuardNotes();
    if (result == Platform::cSingleInstance::eResult::OtherRunning) std::exit(0);
    // A start that cannot tell whether another copy saves into the same
    // files runs nothing, and the player is told why.
    if (result == Platform::cSingleInstance::eResult::Refused) {
      String line = m_single_instance->refusal();
      std::replace(line.begin(), line.end(), '\n', ' ');
      logMessage("(EE) %s", line.c_str());
      throw cString<String>(m_single_instance->refusal());
    }
  }
  new cResourceManager();
  new cConstants("sys/constants.xml");
  new cSettings("sys/settings.xml");
  if (desc.m_hwnd)
    Platform::setMainWindow(m_hwnd);
  else
    createWindow(desc);
  new cGraphics(desc);
  new cInput();
  new cTimer();
  if (!desc.m_no_sound) new cSoundManager();
  new cLogic();
  new cStringManager();
}

void cEngine::createWindow(EngineDesc& desc) {
  String title = ServiceCalls::windowTitle();
  // The window starts at the size the graphics service gives it from the
  // same settings: a window system that keeps the first surface of a window
  // (SDL's offscreen driver) then lets frames go straight into it instead of
  // through an off-screen buffer and a scaling copy.
  UInt width = 800, height = 600;
  if (iSettings* settings = iSettings::instance()) {
    settings->getUInt("graphics", "width", width);
    settings->getUInt("graphics", "height", height);
  }
  if (width == 0 || height == 0 || width > kMaxWindowSide || height > kMaxWindowSide) {
    width = 800;
    height = 600;
  }
  m_own_window = std::make_unique<Platform::cWindow>(title, static_cast<Int>(width), static_cast<Int>(height));
  m_hwnd = desc.m_hwnd = m_own_window.get();
  Platform::setMainWindow(m_hwnd);
  if (m_single_instance) {
    Platform::cWindow* window = m_hwnd;
    Platform::setPollHook([this, window] {
      m_single_instance->poll([window] {
        if (window->isMinimised())
          Platform::sendMessage(window, Platform::WM_SYSCOMMAND, Platform::SC_RESTORE, 0);
        else
          window->raise();
      });
    });
  }
}

void cEngine::destroyServices() {
  delete iLogic::instance();
  delete iStringManager::instance();
  delete cSoundManager::instance();
  delete iTime::instance();
  delete iInput::instance();
  delete iGraphics::instance();
  delete iSettings::instance();
  delete iConstants::instance();
  delete iResourceManager::instance();
  delete iFileManager::instance();
}

void cEngine::releasePlatform() {
  setFatalErrorPump(nullptr);
  Platform::setPollHook(nullptr);
  Platform::setMainWindow(nullptr);
  Platform::setWindowProc(nullptr);
  m_own_window.reset();
  if (m_single_instance) {
    m_single_instance->release();
    logGuardNotes();
  }
  m_single_instance.reset();
  m_video.reset();
  Platform::finishedOrderlyEnd();
}

// The guard's notes not logged yet, one line each.
void cEngine::logGuardNotes() {
  const std::vector<String>& notes = m_single_instance->notes();
  for (; m_guard_notes_logged < notes.size(); ++m_guard_notes_logged)
    logMessage("(WW) %s", notes[m_guard_notes_logged].c_str());
}

cEngine::~cEngine() {
  destroyServices();
  releasePlatform();
}

Bool cEngine::run() {
  onInit();
  try {
    Platform::Message message;
    for (;;) {
      if (Platform::peekMessage(message)) {
        if (message.message == Platform::WM_QUIT) break;
        Platform::dispatchMessage(message);
      } else {
        iLogic* logic = iLogic::instance();
        logic->tick();
        if (m_frame_hook) m_frame_hook(m_frame_hook_data);
        // A suspended (minimised) game draws nothing: it sleeps a frame
        // between looks at the queue instead of spinning a core.
        if (logic->isSuspended() && !logic->m_run_in_background) sleepMs(kSuspendedFrameMs);
      }
    }
  } catch (...) {
    // A failure ends the loop as the quit message does: the front end lets
    // go of what it holds of the services while they still exist.
    logMessage("(EE) %s", describeCurrentException().c_str());
    try {
      onShutdown();
    } catch (...) {
      logMessage("(EE) Shutdown: %s", describeCurrentException().c_str());
    }
    throw;
  }
  return onShutdown();
}

void cEngine::pumpUntilQuit() {
  Platform::Message message;
  for (;;) {
    if (!Platform::peekMessage(message)) {
      yieldThread();
      continue;
    }
    if (message.message == Platform::WM_QUIT) return;
    Platform::dispatchMessage(message);
  }
}

}  // namespace Engine
