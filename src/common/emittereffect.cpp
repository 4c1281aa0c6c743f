/*
 * Adapts a caller-owned emitter to the widget-effect interface: each call goes straight to the
 * emitter, and draw draws every particle.
 */
#include "common/emittereffect.h"

#include "common/emitter.h"
#include "common/explodingmanager.h"

cEmitterEffect::cEmitterEffect(std::unique_ptr<cEmitter> emitter) : m_emitter(std::move(emitter)) {}

cEmitterEffect::~cEmitterEffect() = default;

void cEmitterEffect::setTranslation(const Vector2& position) { m_emitter->setTranslation(position); }

void cEmitterEffect::draw() { m_emitter->draw(-1); }

void cEmitterEffect::reset() { m_emitter->reset(); }

// Gives null when there is no manager or when createEmitter refuses, for instance below its
// frame-rate floor.
std::unique_ptr<iWidgetEffect> createEmitterEffect(const String& name) {
  cExplodingManager* manager = cExplodingManager::instance();
  std::unique_ptr<cEmitter> emitter = manager ? manager->createEmitter(name.c_str()) : nullptr;
  if (!emitter) return nullptr;
  return std::make_unique<cEmitterEffect>(std::move(emitter));
}
