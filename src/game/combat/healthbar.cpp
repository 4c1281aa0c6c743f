/*
 * Loads the bar sprites once from the healthbar document and draws an enemy's or a tower's marks
 * at its position. drawBar is shared by every bar: it centres the background on the point and
 * crops the foreground's rectangle to the fraction. A tower's experience fraction comes from its
 * node's experience bounds for the tower's level.
 */
#include "game/combat/healthbar.h"

#include <algorithm>
#include <cmath>

#include "common/gamestate.h"
#include "common/node.h"
#include "common/perks.h"
#include "game/combat/enemybase.h"
#include "game/combat/towerbase.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/healthbar.xml";
constexpr Int kLastLevel = 2;

// False when there is no game state, so the battle view is assumed.
Bool inManagement() { return g_game_state && g_game_state->m_manage_towers; }

}  // namespace

cHealthBar::cHealthBar() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  // With no document every bar stays empty, and drawBar then draws nothing for it.
  if (!document) return;
  Engine::iXML* element = nullptr;
  if (document->getChild("enemy", element)) readBar(element, m_enemy, nullptr);
  if (document->getChild("tower", element)) {
    readBar(element, m_tower, L"health_delta");
    m_upgrade = std::make_unique<gfxSprite>(element, "icon_upgrade");
    fromString(m_rank_offset, element->getAttribute(L"icon_rank_delta"));
  }
  if (document->getChild("experience", element)) readBar(element, m_experience, L"experience_delta");
  if (document->getChild("experience_max", element)) readBar(element, m_experience_max, L"experience_delta");
  document->release();
}

cHealthBar::~cHealthBar() = default;

void cHealthBar::readBar(Engine::iXML* element, Bar& bar, const wchar_t* offset) {
  bar.back = std::make_unique<gfxSprite>(element, "bar_back");
  bar.fore = std::make_unique<gfxSprite>(element, "bar_fore");
  // The full foreground rectangle is kept because drawBar overwrites the sprite's rectangle on
  // every draw.
  bar.full = bar.fore->getRect();
  if (offset) fromString(bar.offset, element->getAttribute(offset));
}

void cHealthBar::drawBar(const Bar& bar, const Vector2& point, Float fraction) {
  if (!bar.back || !bar.fore) return;
  const Int width = bar.back->getWidth();
  // Integer halving: a bar 31 wide starts 15 left of the point, and ceil keeps it on whole pixels.
  const Float x = std::ceil(point.x - static_cast<Float>(width / 2));
  const Float y = std::ceil(point.y);
  bar.back->drawAt(x, y);
  Rect cropped = bar.full;
  // At fraction 0.5 and a right edge of 40, the foreground shows up to 20.
  cropped.right = bar.full.right * fraction;
  bar.fore->setRect(cropped);
  bar.fore->drawAt(x, y);
}

void cHealthBar::drawEnemy(const cEnemyBase* unit) {
  if (!unit || !unit->isTargetable()) return;
  const Float fraction = static_cast<Float>(unit->getHealthPercent()) / 100.0f;
  if (!(fraction < 1.0f)) return;
  drawBar(m_enemy, unit->getPosition() + unit->getHealthBarOffset(), std::max(fraction, 0.0f));
}

Float cHealthBar::experienceFraction(const cTowerBase& tower) {
  const cNode* node = tower.getNode();
  if (!node) return 1.0f;
  const Int level = static_cast<Int>(tower.getLevel());
  const Float lo = node->getPreviousExperience(level);
  const Float hi = node->getExperience(static_cast<UInt>(level));
  const Float span = hi - lo;
  // A span of 0, a negative span or one that is not a number gives a full bar.
  if (!(span > 0.0f)) return 1.0f;
  // Measured from the level's start: with lo 100, hi 300 and 250 earned, the fraction is 150 / 200
  // = 0.75; past hi it stays at 1.
  return std::clamp(std::min(tower.getExperience() - lo, span) / span, 0.0f, 1.0f);
}

void cHealthBar::drawTower(const cTowerBase& tower, Bool selected) {
  const Vector2 at = tower.getPosition();
  // A tower of type -1 gets no rank icon, and in management it shows its experience bar only when
  // selected.
  if (tower.getType() != -1) drawRank(tower);
  const Bool management = inManagement();
  if (!management) {
    if (m_upgrade && tower.canUpgrade()) m_upgrade->drawAt(at.x, at.y);
    const Float health = static_cast<Float>(tower.getHealthPercent()) / 100.0f;
    // The health bar needs both a positive repair cost and missing health.
    if (tower.getRepairCost() > 0 && health < 1.0f) drawBar(m_tower, at + m_tower.offset, std::max(health, 0.0f));
  }
  if (!selected && !(management && tower.getType() != -1)) return;
  const cNode* node = tower.getNode();
  const Bool grows =
      static_cast<Int>(tower.getLevel()) < kLastLevel || (node && (node->getChild(0) || node->getChild(1)));
  const Bar& bar = grows ? m_experience : m_experience_max;
  drawBar(bar, at + bar.offset, experienceFraction(tower));
}

void cHealthBar::drawRank(const cTowerBase& tower) {
  const cNode* node = tower.getNode();
  gfxAnimation2* icon = g_perks && node ? g_perks->getRankIcon(node->getIconName().c_str(), 0) : nullptr;
  if (!icon) return;
  const Vector2 at = tower.getPosition() + m_rank_offset;
  icon->setFrame(static_cast<Int>(tower.getLevel()));
  icon->drawAt(at.x, at.y);
}
