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
  // Once a frame (the tick calls it): measures the frame, waits out the rest
  // of a frame shorter than 1/MaxFps, clamps one longer than 1/MinFps.
  virtual void update() = 0;
  // Makes this update and the next report zero frame time (after a pause).
  virtual void reset() = 0;
  // The last frame's time in seconds, times the time scale.
  virtual Float getDelta() = 0;
  // The last frame's time in seconds, clamped but not scaled.
  virtual Float getRealDelta() = 0;
  // The factor applied to frame times (1: real time).
  virtual Float getTimeScale() = 0;
  // Multiplies the frame times from the next update on (0.5: half speed).
  virtual void setTimeScale(Float scale) = 0;
  // The rate below which frames are clamped (see setMinFps).
  virtual Float getMinFps() = 0;
  // Frames longer than 1 / fps count as exactly that long.
  virtual void setMinFps(Float fps) = 0;
  // The same as getDelta.
  virtual Float getFrameTime() = 0;
  // Frames per second, refreshed every 0.1 s.
  virtual Float getFps() = 0;
  // Seconds since the clock was made (unscaled).
  virtual Float getTime() = 0;
  // Whether the engine's own drawing is due this frame; clears the flag.
  virtual Bool takeFrameDue() = 0;
  // Sets the frame-due flag; returns its previous value.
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
