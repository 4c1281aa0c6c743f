#pragma once
// A knob button dragged along a straight track between a minimum and a
// maximum value (the volume sliders, every list's scroll bar). Pressing the
// track beside the knob takes the pointer and sets the value under it.
//
// Layout: that of a button, plus inside its button child: vertical (0),
// position (the track's start), length (pixels), min, max. The track is hit
// in a band 40 pixels thick centred on the track line; the knob is placed
// at draw time, so its own position does not matter.
#include <memory>

#include "math/rect.h"
#include "system/gui/guibutton.h"

class guiSlider : public guiButton {
 public:
  static constexpr Int kTrackThickness = 40;

  guiSlider(Int id, Engine::iXML* element);
  guiSlider(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  Bool hitTest(const Vector2& point) override;
  void drag(const Vector2& point) override;
  virtual void setRange(Float min, Float max);
  virtual Float getValue() const { return m_value; }
  // Kept inside min..max.
  virtual void setValue(Float value);

  Float getMin() const { return m_min; }
  Float getMax() const { return m_max; }
  const Rect* getTrack() const { return m_track.get(); }
  // Where the knob goes for the current value (origin included); the
  // track's start when the range is empty.
  Vector2 knobPosition() const;

 private:
  void loadTrack(Engine::iXML* element);

  Float m_value = 0.0f;
  Float m_min = 0.0f;
  Float m_max = 0.0f;
  Bool m_vertical = false;
  Int m_length = 0;
  Vector2 m_track_position;
  std::unique_ptr<Rect> m_track;
};
