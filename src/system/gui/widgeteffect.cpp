/*
 * Keeps the one factory that widgets use to create effects; with none set, every request yields
 * null.
 */
#include "system/gui/widgeteffect.h"

namespace {

WidgetEffectFactory g_factory = nullptr;

}  // namespace

void setWidgetEffectFactory(WidgetEffectFactory factory) { g_factory = factory; }

std::unique_ptr<iWidgetEffect> createWidgetEffect(const String& name) { return g_factory ? g_factory(name) : nullptr; }
