#pragma once
// The frame clock: program time, frame durations, the frame-rate limiter,
// clamping of long frames, time scale and the frame-due flag that paces the
// engine's own drawing.
#include <cstdint>

#include "core/singleton.h"
#include "core/types.h"

namespace Engine {

class iTime : public cSingleton<iTime> {
 public:
  virtual void update() = 0;
  virtual void reset() = 0;
  virtual Float getDelta() = 0;
  virtual Float getRealDelta() = 0;
  virtual Float getTimeScale() = 0;
  virtual void setTimeScale(Float scale) = 0;
  virtual Float getMinFps() = 0;
  virtual void setMinFps(Float fps) = 0;
  virtual Float getFrameTime() = 0;
  virtual Float getFps() = 0;
  virtual Float getTime() = 0;
  virtual Bool takeFrameDue() = 0;
  virtual Bool setFrameDue(Bool due) = 0;
};

class cTimer : public iTime {
 public:
  cTimer();

  void update() override;
  void reset() override;
  Float getDelta() override { return m_scaled_delta; }
  Float getRealDelta() override { return m_real_delta; }
  Float getTimeScale() override { return m_time_scale; }
  void setTimeScale(Float scale) override { m_time_scale = scale; }
  Float getMinFps() override { return m_min_fps; }
  void setMinFps(Float fps) override;
  Float getFrameTime() override { return m_scaled_delta; }
  Float getFps() override { return m_fps; }
  Float getTime() override { return static_cast<Float>(static_cast<Double>(m_time_ms) * 0.001); }
  Bool takeFrameDue() override;
  Bool setFrameDue(Bool due) override;

  Float getMaxFps() const { return m_max_fps; }
  Float getDrawRate() const { return m_draw_rate; }

 private:
  void advance();
  void applyRates();

  UInt m_last_reading = 0;
  Bool m_reset = false;
  // Whole milliseconds since construction: a Float sum would stop advancing
  // after a day and a half of running.
  std::uint64_t m_time_ms = 0;
  Float m_time_scale = 1.0f;
  Float m_real_delta = 0.0f;
  Float m_scaled_delta = 0.0f;
  Float m_min_frame_time = 0.0f;
  Float m_max_delta = 0.0f;
  Float m_min_fps = 15.0f;
  Float m_max_fps = 200.0f;
  Float m_fps = 0.0f;
  UInt m_fps_frames = 0;
  std::uint64_t m_fps_time_ms = 0;
  Bool m_frame_due = true;
  Float m_draw_accumulator = 0.0f;
  Float m_draw_rate = 200.0f;
};

}  // namespace Engine
