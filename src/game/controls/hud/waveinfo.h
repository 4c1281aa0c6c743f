#pragma once
// The wave counter of the statistics panel: "current/total", moved by its
// delta while the last wave runs.
//
// Element: a text, plus delta (a Vector2).
#include "system/gui/guitext.h"

class cWaveInfo : public guiText {
 public:
  cWaveInfo(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  virtual void setWave(Int current, Int total);

  Bool isLastWave() const { return m_last_wave; }
  const Vector2& getDelta() const { return m_delta; }

 private:
  Bool m_last_wave = false;
  Vector2 m_delta;
};
