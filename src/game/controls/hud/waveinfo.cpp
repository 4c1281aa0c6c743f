/*
 * Formats the wave counter as "current/total" text and, while the last wave runs, draws it shifted
 * by the delta read from the element.
 */
#include "game/controls/hud/waveinfo.h"

#include <string>

#include "math/convert.h"
#include "xml/xml.h"

cWaveInfo::cWaveInfo(Int id, Engine::iXML* parent, const String& tag) : guiText(id, parent, tag) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) fromString(m_delta, element->getAttribute(L"delta"));
}

void cWaveInfo::setWave(Int current, Int total) {
  // Equal counts mark the last wave, e.g. setWave(5, 5).
  m_last_wave = current == total;
  const std::string text = std::to_string(current) + "/" + std::to_string(total);
  setText(WString(text.begin(), text.end()));
}

void cWaveInfo::draw() {
  if (!m_font) return;
  Vector2 at = *m_font->getPosition() + m_origin;
  if (m_last_wave) at = at + m_delta;
  drawAt(at);
}
