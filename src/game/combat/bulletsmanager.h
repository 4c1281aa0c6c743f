#pragma once
// The bullet definitions of "game/bullets.xml" and the bullets in flight of
// the mission: it reads each definition the first time a bullet of its name
// is fired and keeps it as long as the document, makes the right kind of
// bullet from it, steps them after the enemies, deals the damage of the ones
// that arrived (once each) and deletes the finished ones.
//
// Damage, R being the victim's radius plus the blast radius and d its
// distance from the aim point: an enemy bullet hurts every tower with
// d <= R by (1 - d / R) x power; a tower bullet hurts its own target by
// power x the node's hit coefficient wherever it stands, and every other
// enemy with d <= R by (1 - d / R) x power x coefficient. Enemy types with a
// coefficient of 0 are immune.
//
// Shots in flight at once are bounded (kMaxBullets): a shot past it is not
// made, so it deals nothing, plays no sound and counts no experience, and
// its gun or cannon cools down as after any shot.
//
// The battlefield makes one per mission load; instance() reaches it.
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"
#include "system/runbound.h"

namespace Engine {
class cXML;
}
class cBulletBase;
class cBulletDefinition;
class cNode;

class cBulletsManager {
 public:
  // Shots in flight at once: one past it is not fired (logged once a
  // manager). The shipped game's busiest is far below (docs/files.md).
  static constexpr std::size_t kMaxBullets = 2048;

  cBulletsManager();
  virtual ~cBulletsManager();
  cBulletsManager(const cBulletsManager&) = delete;
  cBulletsManager& operator=(const cBulletsManager&) = delete;

  static cBulletsManager* instance();

  // A tower's bullet at the enemy (by id, 0: none); its power, or 0 when
  // the name has no definition. The power counts as the tower's experience.
  Float createForTower(const String& name, const Vector2& from, const Vector2& aim, const cNode* node, UInt level,
                       UInt target_id);
  // An enemy's bullet; its power, or 0 when none was made.
  Float createForEnemy(const String& name, const Vector2& from, const Vector2& aim, Float power_factor);
  void update(Float dt);
  void draw();
  // Every bullet goes, without dealing its damage.
  void clear();
  void applyDamage(const cBulletBase& bullet);
  const std::vector<std::unique_ptr<cBulletBase>>& getBullets() const { return m_bullets; }
  // The most shots in flight at once since the manager was made.
  std::size_t getMostInFlight() const { return m_in_flight.peak(); }

 private:
  // Null when the document has no definition of the name.
  const cBulletDefinition* findDefinition(const String& name);
  Float add(std::unique_ptr<cBulletBase> bullet);
  void warnWithoutSpeed(const String& name, const cBulletBase& bullet);

  Engine::cXML* m_document = nullptr;
  std::unordered_map<String, std::unique_ptr<const cBulletDefinition>> m_definitions;
  std::vector<std::unique_ptr<cBulletBase>> m_bullets;
  std::set<String> m_warned;
  cRunBound m_in_flight{kMaxBullets, "shots are in flight, the most a mission may hold; further shots are not fired."};
};
