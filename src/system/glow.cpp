/*
 * Pulses an additive colour over whatever is drawn between beginDraw and endDraw. update advances
 * a sine phase and writes the scaled colour into the device's texture factor. beginDraw flushes
 * the renderer and sets texture stage 1 to add that factor to the current colour, and endDraw
 * flushes and disables stage 1 again. The flushes keep geometry batched before the change from
 * being drawn with the wrong stage state. Turning the glow off, or destroying it while on, also
 * disables the stage.
 */
#include "system/glow.h"

#include <algorithm>
#include <cmath>

#include "math/color.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

using namespace Platform::Gfx;

cGlow::cGlow(Float r, Float g, Float b) : m_colour{r, g, b} {}

cGlow::cGlow(Engine::iXML* element) : m_colour{0.5f, 0.9f, 0.5f} {
  if (!element) return;
  DXColor colour(m_colour[0], m_colour[1], m_colour[2], 1.0f);
  fromString(colour, element->getAttribute(L"color"));
  m_colour[0] = colour.r;
  m_colour[1] = colour.g;
  m_colour[2] = colour.b;
  fromString(m_speed, element->getAttribute(L"speed"));
}

cGlow::~cGlow() {
  if (m_on) disableStage();
}

void cGlow::setOn(Bool on) {
  if (on == m_on) return;
  if (on) {
    // Restarting at phase 0 means the pulse begins at half strength, since sin(0) gives e = 0.5.
    m_phase = 0.0f;
  } else {
    disableStage();
  }
  m_on = on;
}

void cGlow::update(Float dt) {
  if (!m_on) return;
  m_phase += m_speed * dt;
  // e runs from 0 to 1, so each channel swings between black and its configured colour.
  const Float e = std::sin(m_phase) * 0.5f + 0.5f;
  UInt factor = 0xFF000000u;
  for (Int i = 0; i < 3; ++i) {
    // Channels are packed as 0xAARRGGBB with alpha full. Red (i=0) shifts by 16, green by 8 and
    // blue by 0, so a colour of 1.0 at e = 1 puts 0xFF in that channel.
    const UInt channel = static_cast<UInt>(saturateToInt(255.0f * std::clamp(m_colour[i] * e, 0.0f, 1.0f)));
    factor |= channel << (16 - 8 * i);
  }
  if (iRenderDevice* device = gfxRenderer::instance()->getDevice())
    device->setRenderState(RenderState::TextureFactor, factor);
}

void cGlow::beginDraw() {
  if (!m_on) return;
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->flush();
  if (iRenderDevice* device = renderer->getDevice()) {
    device->setTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Current);
    device->setTextureStageState(1, TextureStageState::ColorArg2, TextureArg::TFactor);
    device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Add);
  }
}

void cGlow::endDraw() {
  if (m_on) disableStage();
}

void cGlow::disableStage() {
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->flush();
  if (iRenderDevice* device = renderer->getDevice())
    device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
}
