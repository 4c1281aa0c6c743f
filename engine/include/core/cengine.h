#pragma once
// The engine object of this platform.
#include <memory>

#include "core/engine.h"
#include "platform/messages.h"
#include "platform/single_instance.h"
#include "platform/video.h"

namespace Engine {

class cEngine : public iEngine {
 public:
  explicit cEngine(EngineDesc& desc);
  ~cEngine() override;

  Bool run() override;
  void toggleFullscreen() override;
  void pumpUntilQuit() override;
  Platform::WindowHandle getWindowHandle() override { return m_hwnd; }
  void* getInstanceHandle() override { return m_hinstance; }

  // How long a suspended engine sleeps between two looks at its queue.
  static constexpr UInt kSuspendedFrameMs = 16;
  // The running copy locks the writable folder itself and listens there on
  // ".orvanta.sock": the same name for every program name, so a renamed
  // copy finds the first. A dot name is never indexed.
  static constexpr const char* kRunningCopyName = ".orvanta";

  static std::intptr_t windowProc(Platform::WindowHandle window, UInt message, std::uintptr_t wparam,
                                  std::intptr_t lparam);

 private:
  // A window side read from settings beyond this is taken for a broken value.
  static constexpr UInt kMaxWindowSide = 16384;

  void createServices(EngineDesc& desc, const String& data_root);
  void createWindow(EngineDesc& desc);
  void destroyServices();
  void releasePlatform();
  void logGuardNotes();

  void* m_hinstance = nullptr;
  Platform::WindowHandle m_hwnd = nullptr;
  // First: no lock is taken and no service made without a display.
  std::unique_ptr<Platform::cVideo> m_video;
  std::unique_ptr<Platform::cWindow> m_own_window;
  String m_class_name;
  std::unique_ptr<Platform::cSingleInstance> m_single_instance;
  std::size_t m_guard_notes_logged = 0;
};

}  // namespace Engine
