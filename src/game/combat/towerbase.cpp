/*
 * Builds a tower from its node and its type's art, then on each step hands every gun a target,
 * adds the power each gun reports to the experience and reports destruction. Maximum health,
 * repair cost and sell value all come from the node's values at the current level. The burn effect
 * is refreshed through updateBurn after each change to health. The record keeps the deepest node
 * reached and the highest sublevel at that depth. setLevel, copyStateFrom and applyRecord keep the
 * record in step with the node.
 */
#include "game/combat/towerbase.h"

#include <algorithm>
#include <cmath>

#include "common/burn.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "common/node.h"
#include "common/towerart.h"
#include "common/towershierarchy.h"
#include "game/combat/enemymanager.h"
#include "game/combat/gun.h"
#include "math/mathutil.h"
#include "system/datavalue.h"
#include "system/gfxsprite.h"
#include "system/glow.h"
#include "xml/xml.h"

namespace {

// Each constructed tower takes the next id, so a tower made later has a larger id. Nothing here
// resets the counter.
UInt g_next_tower_id = 1;

// A tower's reach for enemies' shots, as an enemy's own radius.
constexpr Float kMaxSelfRadius = 1000.0f;

// When no sound manager exists, the sound is skipped.
void playSound(const char* name) {
  if (g_game_sounds) g_game_sounds->play(name);
}

// A negative type or a null node yields no art, which leaves the tower without sprites or guns.
Engine::iXML* findArt(Engine::iXML* document, Int type, const cNode* node) {
  if (!node || type < 0) return nullptr;
  return findTowerArt(document, static_cast<UInt>(type), node->getTowerName());
}

}  // namespace

cTowerBase::cTowerBase(Engine::iXML* document, Int type, const cNode* node)
    : m_id(g_next_tower_id++), m_type(type), m_node(node), m_highlight(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)) {
  m_record.m_type = type;
  m_record.m_experience = 0.0f;
  m_record.m_depth = 0;
  m_record.m_sublevel = 0;
  Engine::iXML* burn = nullptr;
  // The burn effect is optional; every use of m_burn checks it first.
  if (document && document->getChild("burn", burn) && burn) m_burn = std::make_unique<cBurn>(burn);
  if (Engine::iXML* art = findArt(document, type, node)) {
    Engine::iXML* child = nullptr;
    if (art->getChild("platform", child) && child) m_platform = std::make_unique<gfxSprite>(child);
    if (art->getChild("head", child) && child) m_head = std::make_unique<gfxSprite>(child);
    // The default radius is the mean of the platform's width and height, halved: a 60 by 40
    // platform gives (60+40)*0.5*0.5 = 25. The self_radius read after this may replace it, limited
    // to 0..1000.
    if (m_platform)
      m_radius = (static_cast<Float>(m_platform->getWidth()) + static_cast<Float>(m_platform->getHeight())) * 0.5f * 0.5f;
    readInRange(*art, L"self_radius", m_radius, 0.0f, kMaxSelfRadius, art->getFileName().c_str());
    Engine::iXML* guns = nullptr;
    if (art->getChild("guns", guns) && guns) {
      // Each child of "guns" becomes one gun bound to the node, in document order.
      for (UInt i = 0; i < guns->getChildCount(); ++i)
        if (guns->getChildAt(i, child, nullptr) && child) m_guns.push_back(std::make_unique<cGun>(child, node));
    }
  }
  // There is one last-target slot per gun, and update indexes it by the gun's position in the
  // list. So it must be sized after the gun list is complete.
  m_last_targets.resize(m_guns.size());
  // Fills health from the node and gives each gun its attack speed, so it has to run after the
  // guns exist.
  setLevel(0);
}

cTowerBase::~cTowerBase() = default;

Float cTowerBase::getMaxHealth() const { return m_node ? m_node->getHealth(m_level) : 0.0f; }

void cTowerBase::updateBurn() {
  if (m_burn) m_burn->setLevel(static_cast<Float>(getHealthPercent()) / 100.0f);
}

void cTowerBase::setLevel(UInt level) {
  m_ready_played = false;
  // Levels above 2 are clamped, so setLevel(5) acts as setLevel(2).
  m_level = std::min(level, 2u);
  m_health = getMaxHealth();
  // The recorded sublevel only rises, and only while the node is at least as deep as the recorded
  // depth.
  if (m_node && m_node->getDepth() >= m_record.m_depth)
    m_record.m_sublevel = std::max(m_record.m_sublevel, static_cast<Int>(m_level));
  for (auto& gun : m_guns) gun->setLevel(m_level, m_node ? m_node->getAttackSpeed(m_level) : 0.0f);
  updateBurn();
}

Bool cTowerBase::update(Float dt, Bool may_target) {
  // The exclusion list starts empty on each step. Each gun's pick is appended so the following
  // guns search past it.
  m_targeted.clear();
  // Without may_target no enemy manager is asked, and each gun is given a null target.
  cEnemyManager* enemies = may_target ? cEnemyManager::instance() : nullptr;
  const Float range = m_node ? m_node->getAttackRadius(m_level) : 0.0f;
  for (std::size_t g = 0; g < m_guns.size(); ++g) {
    cGun* gun = m_guns[g].get();
    gun->setPosition(m_position);
    cEnemyBase* enemy =
        enemies ? enemies->findTarget(m_position, range, m_node, m_targeted, m_last_targets[g]) : nullptr;
    gun->setTarget(enemy);
    if (enemy) m_targeted.push_back(enemy);
    const Float power = gun->update(dt);
    // Experience grows only while the tower cannot yet upgrade, and it is capped at the level's
    // requirement: with a requirement of 100, experience 95 plus power 10 gives 100. The record
    // keeps the highest experience seen.
    if (power > 0.0f && !canUpgrade() && m_node) {
      m_experience = std::min(m_experience + power, m_node->getExperience(m_level));
      m_record.m_experience = std::max(m_record.m_experience, m_experience);
    }
  }
  m_highlight->update(dt);
  // setLevel resets m_ready_played, so the sound plays at most once per level.
  if (!m_ready_played && m_on_field && canUpgrade()) {
    m_ready_played = true;
    playSound("ready_to_upgrade");
  }
  return m_health <= 0.0f;
}

void cTowerBase::setPosition(const Vector2& position) {
  m_position = position;
  if (m_burn) m_burn->setPosition(position);
}

// setPosition comes first so that the burn effect moves too. The guns are then placed at the new
// position.
void cTowerBase::copyStateFrom(const cTowerBase& old) {
  setPosition(old.m_position);
  m_experience = old.m_experience;
  m_record = old.m_record;
  const Int depth = m_node ? m_node->getDepth() : 0;
  // Reaching a deeper node starts the recorded sublevel over at 0 for that depth.
  if (m_record.m_depth < depth) {
    m_record.m_depth = depth;
    m_record.m_sublevel = 0;
  }
  // Every gun takes the first old gun's angle, or 0 when the old tower had no guns.
  const Float angle = old.m_guns.empty() ? 0.0f : old.m_guns.front()->getAngle();
  for (auto& gun : m_guns) {
    gun->setPosition(m_position);
    gun->setAngles(angle);
  }
  updateBurn();
}

void cTowerBase::repair(Int money) {
  const Int value = m_node ? m_node->getRepairValue(m_level) : 0;
  // A node with no repair value cannot be repaired, which also keeps the division below away from
  // zero.
  if (value <= 0) return;
  const Int paid = std::min(money, value);
  const Int cost = getRepairCost();
  // Paying more than the damage costs never lifts the health above full.
  m_health =
      std::min(getMaxHealth() * (1.0f - static_cast<Float>(cost - paid) / static_cast<Float>(value)), getMaxHealth());
  updateBurn();
}

Bool cTowerBase::canUpgrade() const {
  if (!m_node || m_experience < m_node->getExperience(m_level)) return false;
  // At level 2 an upgrade means moving to a child node. It is allowed when either of the first two
  // children has a max sublevel of at least 1.
  if (m_level == 2) {
    for (UInt i = 0; i < 2; ++i) {
      const cNode* child = m_node->getChild(i);
      if (child && child->getMaxSublevel() >= 1) return true;
    }
    return false;
  }
  // Below level 2 the next level must stay under the node's max sublevel: a max sublevel of 2
  // allows 0 to 1 but not 1 to 2.
  return static_cast<Int>(m_level) + 1 < m_node->getMaxSublevel();
}

Int cTowerBase::getHealthPercent() const {
  const Float full = getMaxHealth();
  if (full <= 0.0f) return 0;
  // Rounded up, so a small health above zero shows at least 1%: 0.4 of 200 gives ceil(0.2) = 1.
  return saturateToInt(std::ceil(100.0f * m_health / full));
}

Int cTowerBase::getRepairCost() const {
  const Float full = getMaxHealth();
  if (full <= 0.0f || !m_node) return 0;
  // The cost is the missing fraction of health times the repair value, with 0.5 added before the
  // conversion to an integer.
  return saturateToInt((1.0f - m_health / full) * static_cast<Float>(m_node->getRepairValue(m_level)) + 0.5f);
}

Int cTowerBase::getSellValue() const {
  const Float full = getMaxHealth();
  if (full <= 0.0f || !m_node) return 0;
  // The sell value shrinks with health and is rounded up.
  return saturateToInt(std::ceil(m_health / full * static_cast<Float>(m_node->getSellValue(m_level))));
}

void cTowerBase::hit(Float damage, const Vector2& point) {
  cExplodingManager* effects = cExplodingManager::instance();
  // The hit effect is spawned only while health is still above zero before this hit.
  if (m_health > 0.0f && effects) effects->spawnEffect("hit_tower", &point);
  m_health -= damage;
  updateBurn();
  if (m_health <= 0.0f) {
    if (effects) effects->spawnEffect("explode_tower", &m_position);
    playSound("explode_tower");
  }
}

void cTowerBase::setHighlight(Bool on) { m_highlight->setOn(on); }

Bool cTowerBase::isHighlighted() const { return m_highlight->isOn(); }

// Leaves the node and the level unchanged; applyRecord moves the tower to the record's node.
void cTowerBase::setRecord(const HeroSlotRecord& record) {
  m_record = record;
  m_type = record.m_type;
  m_experience = record.m_experience;
}

void cTowerBase::applyRecord() {
  // Walks down from the type's root through as many children as the recorded depth, following each
  // path digit (a negative digit takes child 0). If a child is missing, node ends null and m_node
  // stays as it was.
  const cNode* node = g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(m_type)) : nullptr;
  for (Int i = 0; i < m_record.m_depth && node; ++i)
    node = node->getChild(static_cast<UInt>(std::max(m_record.getDigit(static_cast<UInt>(i)), 0)));
  if (node) m_node = node;
  // The level is the recorded sublevel clamped to 0..2.
  m_level = static_cast<UInt>(std::min(std::max(m_record.m_sublevel, 0), 2));
}

void cTowerBase::drawPlatform(Float scale) {
  if (!m_platform) return;
  m_highlight->beginDraw();
  m_platform->drawTransformed(m_position.x, m_position.y, 0.0f, scale, 0.0f);
  m_highlight->endDraw();
}

void cTowerBase::draw(Int layer, Float scale) {
  // Every layer is drawn between the highlight's begin and end calls, so the glow covers it.
  m_highlight->beginDraw();
  if (layer == 0 || layer == 5)
    for (auto& gun : m_guns) gun->draw(0);
  if (layer == 1 || layer == 5)
    for (auto& gun : m_guns) gun->draw(1);
  if ((layer == 2 || layer == 5) && m_head) m_head->drawTransformed(m_position.x, m_position.y, 0.0f, scale, 0.0f);
  if ((layer == 3 || layer == 5) && m_burn) m_burn->draw();
  m_highlight->endDraw();
}
