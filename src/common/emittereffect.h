#pragma once
// A caller-owned particle emitter as a widget's effect: what the widget-
// effect factory hands a button (system/gui/widgeteffect.h). The manager
// keeps advancing the emitter; the button moves and draws it.
#include <memory>

#include "system/gui/widgeteffect.h"

class cEmitter;

class cEmitterEffect : public iWidgetEffect {
 public:
  explicit cEmitterEffect(std::unique_ptr<cEmitter> emitter);
  ~cEmitterEffect() override;

  void setTranslation(const Vector2& position) override;
  void draw() override;
  void reset() override;

  cEmitter& emitter() { return *m_emitter; }

 private:
  std::unique_ptr<cEmitter> m_emitter;
};

// The factory the application sets: an emitter of the named effect from the
// particle manager; null without the manager or when it refuses.
std::unique_ptr<iWidgetEffect> createEmitterEffect(const String& name);
