/*
 * Keeps the game clock. update advances a 64-bit millisecond count from the platform clock,
 * measures frames per second, and decides through an accumulator when a frame should be drawn. It
 * also sleeps to hold the rate under MaxFps and produces a real and a time-scaled delta capped by
 * MinFps. The rates come from the Time constants when inside 10 to 1000, else the member defaults
 * stay. takeFrameDue reads and clears the draw flag that update sets.
 */
#include "core/timer.h"

#include "core/platform.h"
#include "log/log.h"
#include "math/mathutil.h"
#include "settings/constants.h"

namespace Engine {
namespace {

// Both rates within this range: a frame carries at most a tenth of a second
// of play, and the limiter never sleeps longer than that.
constexpr Float kLowestFps = 10.0f;
constexpr Float kHighestFps = 1000.0f;

// The constant's value, or the clock's own rate (a key left out reads 0).
void readRate(iConstants& constants, const char* key, Float& rate) {
  Float value = 0.0f;
  constants.getFloat("Time", key, value, 0.0f);
  if (value >= kLowestFps && value <= kHighestFps) {
    rate = value;
    return;
  }
  // The rate keeps its previous value, which the warning prints.
  logMessage("(WW) Constant Time/%s %g is out of range [%g, %g]; using %g.", key, static_cast<Double>(value),
             static_cast<Double>(kLowestFps), static_cast<Double>(kHighestFps), static_cast<Double>(rate));
}

}  // namespace

cTimer::cTimer() {
  if (iConstants* constants = iConstants::instance()) {
    readRate(*constants, "MinFps", m_min_fps);
    readRate(*constants, "MaxFps", m_max_fps);
  }
  applyRates();
  // Taken last, so the first update measures from the end of construction.
  m_last_reading = getTimeMs();
}

void cTimer::applyRates() {
  // With MaxFps 60, the minimum frame time is 16.7 ms. With MinFps 10, a delta is capped at 0.1 s.
  // The draw rate is MaxFps, but at most 200.
  m_min_frame_time = 1.0f / m_max_fps;
  m_max_delta = 1.0f / m_min_fps;
  m_draw_rate = m_max_fps < 200.0f ? m_max_fps : 200.0f;
}

void cTimer::advance() {
  const UInt now = getTimeMs();
  // A reading below the last one counts as a 1 ms step, so the clock never moves backwards.
  const UInt step = now < m_last_reading ? 1u : now - m_last_reading;
  m_last_reading = now;
  m_time_ms += step;
}

void cTimer::update() {
  const std::uint64_t start_ms = m_time_ms;
  advance();

  ++m_fps_frames;
  const Double since_fps = static_cast<Double>(m_time_ms - m_fps_time_ms) * 0.001;
  // Rates come from windows longer than 0.1 s. For example, 7 frames in 0.117 s gives about 60.
  if (since_fps > 0.1) {
    m_fps = static_cast<Float>(m_fps_frames / since_fps);
    m_fps_frames = 0;
    m_fps_time_ms = m_time_ms;
  }

  if (m_fps > 0.0f) {
    // Each update adds draw rate over fps. With a draw rate of 200 at 400 fps, every second update
    // is due; at or below the draw rate, every update is due. Any excess above 1 left after
    // subtracting is dropped, not owed as extra frames.
    m_draw_accumulator += m_draw_rate / m_fps;
    if (m_draw_accumulator >= 1.0f) {
      m_frame_due = true;
      m_draw_accumulator -= 1.0f;
      if (m_draw_accumulator > 1.0f) m_draw_accumulator = 0.0f;
    }
  }

  const Float elapsed = static_cast<Float>(static_cast<Double>(m_time_ms - start_ms) * 0.001);
  // elapsed runs from the end of the last update. The sleep stretches the frame to the minimum
  // frame time; otherwise the thread only yields.
  if (m_min_frame_time > elapsed) {
    // MaxFps is ranged: the wait is finite and at most a tenth of a second.
    sleepMs(static_cast<UInt>(saturateToInt((m_min_frame_time - elapsed) * 1000.0f)));
  } else {
    yieldThread();
  }
  advance();

  // The delta spans from the previous update's end to this one's, sleep included.
  m_real_delta = static_cast<Float>(static_cast<Double>(m_time_ms - start_ms) * 0.001);
  // A delta over the cap, as after a stall, is clipped and forces a draw. A zero delta is raised
  // to one microsecond, so the delta is never zero.
  if (m_real_delta > m_max_delta) {
    m_real_delta = m_max_delta;
    m_frame_due = true;
  } else if (m_real_delta == 0.0f) {
    m_real_delta = 0.000001f;
  }
  m_scaled_delta = m_time_scale * m_real_delta;
  // After reset, the next update also reports zero deltas, then clears the flag.
  if (m_reset) {
    m_real_delta = m_scaled_delta = 0.0f;
    m_reset = false;
  }
}

void cTimer::reset() {
  // reset first runs an update to bring the reading current, then zeroes both deltas at once.
  update();
  m_real_delta = m_scaled_delta = 0.0f;
  m_reset = true;
}

// Only the delta cap changes. The frame time and draw rate stay as applyRates set them.
void cTimer::setMinFps(Float fps) {
  m_min_fps = fps;
  m_max_delta = 1.0f / fps;
}

Bool cTimer::takeFrameDue() {
  const Bool due = m_frame_due;
  // Reading the flag clears it, so each due frame is drawn once.
  m_frame_due = false;
  return due;
}

Bool cTimer::setFrameDue(Bool due) {
  // setFrameDue returns the flag's previous value.
  const Bool previous = m_frame_due;
  m_frame_due = due;
  return previous;
}

}  // namespace Engine
