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

  // Tells the pause callback (also when nothing changes), then pauses or
  // resumes: a paused frame still draws and calls the update callback.
  virtual void setPaused(Bool paused) {
    if (m_pause_callback) m_pause_callback(paused);
  }
  virtual Bool isPaused() = 0;
  // One frame; the engine object calls it whenever its queue is empty.
  virtual void tick() = 0;
  // The render callback and the present, or the engine's own drawing.
  virtual void draw() = 0;
  // The pointer in virtual screen units, as of the start of this frame.
  virtual const Vector2* getCursorPosition() = 0;
  // Asks to close, as the window's close button does (the front end's
  // close request decides).
  virtual std::intptr_t quit() = 0;
  // A function called after the engine's own objects are updated.
  virtual void setPostUpdateHook(Hook hook) = 0;
  // A suspended logic (minimised window) only frees discarded views.
  virtual void setSuspended(Bool suspended) = 0;
  virtual Bool isSuspended() = 0;
  // The game's drawing, called once a frame before the present.
  virtual void setRenderCallback(RenderCallback callback) { m_render_callback = callback; }
  // The game's update, called once a frame with the scaled frame time.
  virtual void setUpdateCallback(UpdateCallback callback) { m_update_callback = callback; }
  // Told of every setPaused.
  virtual void setPauseCallback(PauseCallback callback) { m_pause_callback = callback; }

  // When set, pausing and suspending stop nothing (never set by the game).
  Bool m_run_in_background = false;
  // Unpaused frames per second, refreshed every 0.2 s.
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
