#pragma once
// A particle effect that a widget draws over itself (a button's sparkle).
// The particle-effect manager lives above the widgets, so it hands its
// effects down through this factory, which it sets while it exists. Without
// a factory, or when it refuses (an unknown name, too slow a frame rate),
// the widget holds no effect and shows none.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"

class iWidgetEffect {
 public:
  virtual ~iWidgetEffect() = default;
  // Screen position of the effect's origin.
  virtual void setTranslation(const Vector2& position) = 0;
  // Every layer.
  virtual void draw() = 0;
  // Starts the effect again from nothing.
  virtual void reset() = 0;
};

using WidgetEffectFactory = std::unique_ptr<iWidgetEffect> (*)(const String& name);
// Null clears it.
void setWidgetEffectFactory(WidgetEffectFactory factory);
std::unique_ptr<iWidgetEffect> createWidgetEffect(const String& name);
