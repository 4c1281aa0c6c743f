#pragma once
// The engine object: creates the services in order, owns the window
// procedure and the message loop, and deletes the services at the end.
#include <cstdint>

#include "core/singleton.h"
#include "core/types.h"
#include "platform/window.h"

namespace Engine {

using EngineCallback = Bool (*)(void* user_data);
// Decides whether a pack file (its path) is mounted.
using PackFilter = Bool (*)(const String& pack_path);

struct EngineDesc {
  Platform::WindowHandle m_hwnd = nullptr;
  void* m_hinstance = nullptr;
  Bool m_no_sound = false;
  EngineCallback m_on_init = nullptr;
  EngineCallback m_on_shutdown = nullptr;
  void* m_user_data = nullptr;
  const char* m_data_folder = "";
  Bool m_single_instance = true;
  PackFilter m_pack_filter = nullptr;
};

class iEngine : public cSingleton<iEngine> {
 public:
  using FrameHook = void (*)(void*);

  explicit iEngine(const EngineDesc& desc);
  ~iEngine() override;

  // The message loop: one frame whenever no message waits; returns the
  // shutdown callback's result once the quit message arrives. A failure that
  // leaves a frame also runs the shutdown callback (logged "(EE)"), then
  // goes on to the caller: the services are deleted after the front end let
  // go of them, whatever ends the program.
  virtual Bool run();
  // Between window and full screen (Alt+Enter), unless the constants allow
  // only a window.
  virtual void toggleFullscreen() {}
  // The creation record's init and shutdown callbacks (true when unset).
  virtual Bool onInit();
  virtual Bool onShutdown();
  // Handles messages without frames until the quit message arrives.
  virtual void pumpUntilQuit() {}
  // Opening a link does nothing on this platform.
  virtual void openURL(const WString& link, Bool) { (void)link; }
  virtual Platform::WindowHandle getWindowHandle() = 0;
  virtual void* getInstanceHandle() = 0;

 protected:
  FrameHook m_frame_hook = nullptr;
  void* m_frame_hook_data = nullptr;
  EngineCallback m_on_init = nullptr;
  EngineCallback m_on_shutdown = nullptr;
  void* m_user_data = nullptr;
};

iEngine* createEngine(EngineDesc& desc);

// "orvanta_" followed by the program's file name, all lower-cased; empty when
// the path has no folder part.
String windowClassName(const String& program_path);

}  // namespace Engine

// The front end's close request, called for WM_CLOSE.
void onCloseRequest();
