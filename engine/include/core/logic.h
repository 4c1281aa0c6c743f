#pragma once
// The logic service: one frame per empty message queue. It advances the
// frame clock, polls the input, updates the engine's own objects, measures
// the frame rate, draws, updates the sound and calls the application.
#include <cstdint>

#include "core/singleton.h"
#include "core/types.h"
#include "math/vector2.h"

namespace Engine {

class iLogic : public cSingleton<iLogic> {
 public:
  using RenderCallback = void (*)();
  using UpdateCallback = void (*)(Float delta);
  using PauseCallback = void (*)(Bool paused);
  using Hook = void (*)();

  virtual void setPaused(Bool paused) {
    if (m_pause_callback) m_pause_callback(paused);
  }
  virtual Bool isPaused() = 0;
  virtual void tick() = 0;
  virtual void draw() = 0;
  virtual const Vector2* getCursorPosition() = 0;
  virtual std::intptr_t quit() = 0;
  virtual void setPostUpdateHook(Hook hook) = 0;
  virtual void setSuspended(Bool suspended) = 0;
  virtual Bool isSuspended() = 0;
  virtual void setRenderCallback(RenderCallback callback) { m_render_callback = callback; }
  virtual void setUpdateCallback(UpdateCallback callback) { m_update_callback = callback; }
  virtual void setPauseCallback(PauseCallback callback) { m_pause_callback = callback; }

  Bool m_run_in_background = false;
  Float m_fps = 0.0f;

 protected:
  RenderCallback m_render_callback = nullptr;
  UpdateCallback m_update_callback = nullptr;
  PauseCallback m_pause_callback = nullptr;
};

class cLogic : public iLogic {
 public:
  cLogic();
  ~cLogic() override;

  void setPaused(Bool paused) override;
  Bool isPaused() override { return m_paused; }
  void tick() override;
  void draw() override;
  const Vector2* getCursorPosition() override { return &m_cursor_position; }
  std::intptr_t quit() override;
  void setPostUpdateHook(Hook hook) override { m_post_update_hook = hook; }
  void setSuspended(Bool suspended) override { m_suspended = suspended; }
  Bool isSuspended() override { return m_suspended; }

  static void onAltKey(void* instance);
  static void onAltKeyUp(void* instance);
  static void onPrintScreen(void* instance);

 private:
  void refreshCursor();
  void updateEngineObjects();

  Hook m_post_update_hook = nullptr;
  Bool m_paused = false;
  Bool m_suspended = false;
  Vector2 m_cursor_position;
  Float m_fps_time = 0.0f;
  UInt m_fps_frames = 0;
  Bool m_first_frame_shown = false;
};

}  // namespace Engine
