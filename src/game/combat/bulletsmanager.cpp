/*
 * Owns the bullets in flight and the definitions read from game/bullets.xml. Making a bullet finds
 * its definition by name, caching hits and misses alike, and is refused when the in-flight limit
 * says no. The definition's kind picks the bullet's class. Each update steps every bullet, deals
 * damage in the step it arrives, and compacts the list to drop the finished ones. Damage falls off
 * linearly from the aim out to the victim's radius plus the blast radius.
 */
#include "game/combat/bulletsmanager.h"

#include "common/node.h"
#include "game/combat/bulletbase.h"
#include "game/combat/bulletdefinition.h"
#include "game/combat/bulletfireball.h"
#include "game/combat/bulletflame.h"
#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace {

// Set by each constructor and cleared by a destructor only when it still points at that manager.
cBulletsManager* g_bullets_manager = nullptr;

const char* const kFile = "game/bullets.xml";

// The bullet class a definition asks for.
template <typename... Args>
std::unique_ptr<cBulletBase> makeBullet(const cBulletDefinition& definition, Args&&... args) {
  switch (definition.getKind()) {
    case cBulletDefinition::eKind::kFlame:
      return std::make_unique<cBulletFlame>(definition, args...);
    case cBulletDefinition::eKind::kFireball:
      return std::make_unique<cBulletFireball>(definition, args...);
    case cBulletDefinition::eKind::kPlain:
      break;
  }
  return std::make_unique<cBulletBase>(definition, args...);
}

// Gives 1 at the aim and 0 at the edge of reach; d 15 with reach 60 gives 0.75. A reach of 0 or
// less gives the full share.
Float falloff(Float d, Float reach) { return reach > 0.0f ? 1.0f - d / reach : 1.0f; }

}  // namespace

cBulletsManager::cBulletsManager() {
  g_bullets_manager = this;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_document = resources ? resources->getXML(kFile) : nullptr;
  // Every definition's out-of-bounds values are logged up front, not only those of bullets that
  // get fired.
  if (m_document) cBulletDefinition::checkDefinitions(*m_document);
}

cBulletsManager::~cBulletsManager() {
  clear();
  m_definitions.clear();
  if (m_document) m_document->release();
  if (g_bullets_manager == this) g_bullets_manager = nullptr;
}

cBulletsManager* cBulletsManager::instance() { return g_bullets_manager; }

const cBulletDefinition* cBulletsManager::findDefinition(const String& name) {
  const auto known = m_definitions.find(name);
  if (known != m_definitions.end()) return known->second.get();
  // A name without a definition is remembered too, so that it is looked up
  // in the document only once.
  Engine::iXML* element = nullptr;
  std::unique_ptr<const cBulletDefinition> definition;
  if (m_document && !name.empty() && m_document->getChild(name, element) && element)
    definition = std::make_unique<const cBulletDefinition>(*element);
  return m_definitions.emplace(name, std::move(definition)).first->second.get();
}

Float cBulletsManager::createForTower(const String& name, const Vector2& from, const Vector2& aim, const cNode* node,
                                      UInt level, UInt target_id) {
  const cBulletDefinition* definition = findDefinition(name);
  // An unknown name or a full flight list yields 0 power and makes no bullet.
  if (!definition || !m_in_flight.admits(m_bullets.size())) return 0.0f;
  std::unique_ptr<cBulletBase> bullet = makeBullet(*definition, from, aim, level, node);
  bullet->setTarget(target_id);
  warnWithoutSpeed(name, *bullet);
  return add(std::move(bullet));
}

Float cBulletsManager::createForEnemy(const String& name, const Vector2& from, const Vector2& aim, Float power_factor) {
  const cBulletDefinition* definition = findDefinition(name);
  if (!definition || !m_in_flight.admits(m_bullets.size())) return 0.0f;
  std::unique_ptr<cBulletBase> bullet = makeBullet(*definition, from, aim, power_factor);
  warnWithoutSpeed(name, *bullet);
  return add(std::move(bullet));
}

Float cBulletsManager::add(std::unique_ptr<cBulletBase> bullet) {
  const Float power = bullet->getPower();
  m_bullets.push_back(std::move(bullet));
  m_in_flight.held(m_bullets.size());
  return power;
}

void cBulletsManager::warnWithoutSpeed(const String& name, const cBulletBase& bullet) {
  // Warns once per name, because inserting a repeated name into the set fails.
  if (bullet.getSpeed() > 0.0f || !m_warned.insert(name).second) return;
  Engine::logMessage("(WW) bullets.xml: bullet '%s' has no speed; it arrives at once.", name.c_str());
}

void cBulletsManager::update(Float dt) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_bullets.size(); ++i) {
    cBulletBase& bullet = *m_bullets[i];
    const Bool finished = bullet.update(dt);
    // Damage lands in the step the bullet arrives, and setDone stops it landing again. A fireball
    // that has arrived stays in the list until its emitters die.
    if (bullet.isExploding()) {
      applyDamage(bullet);
      bullet.setDone(true);
    }
    // A stable compaction: kept bullets move down in order and resize drops the moved-from tail.
    if (!finished) m_bullets[kept++] = std::move(m_bullets[i]);
  }
  m_bullets.resize(kept);
}

void cBulletsManager::applyDamage(const cBulletBase& bullet) {
  const Vector2& aim = bullet.getAim();
  if (bullet.isFiredByEnemy()) {
    cTowersManager* towers = cTowersManager::instance();
    if (!towers) return;
    // A destroyed tower leaves the list only in the towers' next step, so
    // the walk is over a copy of the pointers.
    const std::vector<cTowerBase*> victims = towers->getTowers();
    for (cTowerBase* tower : victims) {
      // A tower with radius 20 hit by blast radius 40 at 30 pixels from the aim takes falloff(30,
      // 60), half the power.
      const Float reach = tower->getRadius() + bullet.getBlastRadius();
      const Float d = (tower->getPosition() - aim).getLength();
      if (d <= reach) tower->hit(falloff(d, reach) * bullet.getPower(), aim);
    }
    return;
  }
  cEnemyManager* enemies = cEnemyManager::instance();
  if (!enemies) return;
  const Int mode = bullet.setsOnFire() ? cEnemyBase::kHitSetsOnFire : cEnemyBase::kHitPlain;
  // A hit neither adds nor removes units nor moves them, so the places stay
  // in step with the live list through the walk; only the units reached
  // are visited, in the list's order.
  const auto& units = enemies->getEnemies();
  const cEnemyPlaces& places = enemies->getPlaces();
  const cNode* node = bullet.getNode();
  const UInt target_id = bullet.getTargetId();
  places.forEachReached(aim, bullet.getBlastRadius(), target_id, [&](std::size_t index) {
    cEnemyBase& enemy = *units[index];
    // With no node the coefficient is 1; a coefficient of 0 or less spares that enemy type
    // entirely.
    const Float c = node ? node->getHitCoefficient(places.getType(index)) : 1.0f;
    if (c <= 0.0f) return;
    // When the aimed enemy is reached, matched by id, it takes the full power times its
    // coefficient, whatever its distance from the aim.
    if (target_id != 0 && places.getId(index) == target_id) {
      enemy.hit(bullet.getPower() * c, mode);
      return;
    }
    const Float reach = enemy.getRadius() + bullet.getBlastRadius();
    const Float d = (enemy.getPosition() - aim).getLength();
    if (d <= reach) enemy.hit(falloff(d, reach) * bullet.getPower() * c, mode);
  });
}

void cBulletsManager::draw() {
  for (auto& bullet : m_bullets) bullet->draw();
}

// Drops only the bullets; the definitions and the document stay for the next battle.
void cBulletsManager::clear() { m_bullets.clear(); }
