/*
 * Draws one icon for each enemy kind the world reports for its next wave, in a fixed order, in a
 * row centred on the screen; no state is kept between draws.
 */
#include "game/controls/hud/nextattack.h"

#include "game/world/world.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kIconNames[cNextAttack::kKindCount] = {"icon_trooper", "icon_tank", "icon_aircraft"};

}  // namespace

cNextAttack::cNextAttack(const cWorld* world) : m_world(world) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/next_attack.xml") : nullptr;
  // Icons are made even without the document, so draw uses them without a check.
  for (Int k = 0; k < kKindCount; ++k) m_icons[k] = std::make_unique<gfxSprite>(document, kIconNames[k]);
  if (!document) return;
  fromString(m_icon_delta, document->getAttribute(L"icon_delta"));
  fromString(m_icon_y, document->getAttribute(L"icon_y"));
  document->release();
}

cNextAttack::~cNextAttack() = default;

void cNextAttack::draw() {
  if (!m_world) return;
  Bool coming[kKindCount] = {};
  Int count = 0;
  for (Int k = 0; k < kKindCount; ++k) {
    coming[k] = m_world->hasNextWaveKind(k);
    count += coming[k];
  }
  if (count == 0) return;
  // The first icon's x centres the row: three icons 60 apart on an 800-wide screen start at 340,
  // then 400 and 460.
  Float x = (static_cast<Float>(g_screen_width) - m_icon_delta * static_cast<Float>(count - 1)) / 2.0f;
  for (Int k = 0; k < kKindCount; ++k) {
    if (!coming[k]) continue;
    m_icons[k]->drawAt(x, m_icon_y);
    x += m_icon_delta;
  }
}
