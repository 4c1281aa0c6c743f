#pragma once
// One enemy unit of any of the nine types: it walks its path at its speed
// with a fixed sideways offset, turns to where it goes, stops while a cannon
// holds it, leaves tracks, takes the towers' damage (plain, setting it on
// fire, burning), can be slowed and made more vulnerable for a while, and
// when killed leaves a wreck, plays its death effects and pays its money.
// At the end of its path it costs a life. The differences between types
// come from the type's element in "game/enemies.xml" and its parts.
//
// Burning is the unit's own state: once set on fire it loses 0.5 health a
// second until it dies, whether or not the fire effect could be shown.
#include <memory>
#include <vector>

#include "core/types.h"
#include "game/combat/aircraft.h"
#include "game/combat/troopcarrier.h"
#include "game/world/enemyfactors.h"
#include "math/vector2.h"
#include "system/countdown.h"
#include "system/geometry.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;
class cAnimParts;
class cCannon;
class cEmitter;
class cPath;
class cSmoke;

// Final: nothing derives from it, so that the calls of every step and
// search through it are direct, and the small ones inline.
class cEnemyBase final {
 public:
  enum UpdateResult : Int { kAlive = 0, kFinished = 1, kGotThrough = 2, kNoPath = 3 };
  enum HitMode : Int { kHitPlain = 0, kHitSetsOnFire = 1, kHitBurn = 2 };
  // Speed in path samples a second. The data set's units run at 28 to 110,
  // and a wave ends only when its last unit is gone: a unit crawling at a
  // damaged or missing speed would hold the battle for good. Out of the
  // range, or when none is given, a unit runs at the middle of the nine
  // types' speeds (the soldier's).
  static constexpr Float kDefaultSpeed = 55.0f;
  static constexpr Float kMinSpeed = 20.0f;
  static constexpr Float kMaxSpeed = 250.0f;

  // Reads kind and path_deviation and draws the sideways offset from the
  // gameplay stream; nothing else is read until load.
  cEnemyBase(Engine::iXML* element, Int type);
  virtual ~cEnemyBase();
  cEnemyBase(const cEnemyBase&) = delete;
  cEnemyBase& operator=(const cEnemyBase&) = delete;

  // The rest of the type, tinted with the colour (ARGB); false without an
  // element.
  virtual Bool load(UInt colour);
  // Places the unit at that distance along the path (null: it reports the
  // missing path at its first update).
  virtual void startOnPath(cPath* path, Int path_id, Float distance);
  virtual void draw();
  // An UpdateResult.
  virtual Int update(Float dt);
  virtual Bool isTargetable() const { return !isDestroyed(); }
  virtual void setPosition(const Vector2& position) { m_position = position; }
  // The path point that far ahead (without the offset); the current position
  // for 0 or past the path's end.
  virtual Vector2 getPositionAhead(Float distance) const;
  virtual Vector2 getHealthBarOffset() const { return m_health_bar_offset; }
  virtual Int getHealthPercent() const;
  virtual Float getRadius() const { return m_radius; }
  // A weaker slow never replaces a running stronger one; an equal one
  // restarts its time.
  virtual void applySlow(Float factor, Float duration);
  // While it runs, damage is divided by the factor; only a strictly stronger
  // one replaces it.
  virtual void applyDefense(Float factor, Float duration);
  // A HitMode; nothing happens to a unit without health left.
  virtual void hit(Float damage, Int mode);
  // Whole path samples still ahead, never below 0.
  virtual UInt getRemainingPath() const;
  virtual void applyWaveFactors(const EnemyFactors& factors);
  // Asks for the object's lines ahead of its update; a hint that reads
  // nothing, so the object need not be at hand.
  void prefetch() const {
    const char* const at = reinterpret_cast<const char*>(this);
    for (std::size_t offset = 0; offset < sizeof(cEnemyBase); offset += 64) __builtin_prefetch(at + offset);
  }
  // Then, once they are at hand, for what its update reaches through them:
  // its path's next samples, its body's frame counters and its parts.
  void prefetchParts() const;

  Int getType() const { return m_type; }
  UInt getKind() const { return m_kind; }
  // Given by the manager: a unit is told from one made later by its id.
  UInt getId() const { return m_id; }
  void setId(UInt id) { m_id = id; }
  const Vector2& getPosition() const { return m_position; }
  const Vector2& getDeviation() const { return m_deviation; }
  Float getHeading() const { return m_heading.angle; }
  Float getDistance() const { return m_distance; }
  Float getHealth() const { return m_health; }
  Float getMaxHealth() const { return m_max_health; }
  UInt getMoney() const { return m_money; }
  Float getSpeed() const { return m_speed; }
  Bool isBurning() const { return m_burning; }
  Bool isDestroyed() const { return m_troop_carrier.isDestroyed(); }
  Float getSlowFactor() const { return m_slow.getRemaining() > 0.0f ? m_slow_factor : 1.0f; }
  Float getDefenseFactor() const { return m_defense.getRemaining() > 0.0f ? m_defense_factor : 1.0f; }
  const std::vector<std::unique_ptr<cCannon>>& getCannons() const { return m_cannons; }
  const std::vector<std::unique_ptr<cAnimParts>>& getAnimParts() const { return m_anim_parts; }
  const std::vector<std::unique_ptr<cSmoke>>& getSmokes() const { return m_smokes; }
  const cAircraft& getAircraft() const { return m_aircraft; }
  const cTroopCarrier& getTroopCarrier() const { return m_troop_carrier; }

 private:
  Bool updateCannons(Float dt);
  void placeParts();
  void die(const Vector2& effect_point);
  Bool deathEffectsAlive() const;

  // What every step reads comes first, so that a step touches as few of the
  // object's lines as it can.
  cPath* m_path = nullptr;
  Float m_distance = 0.0f;
  Float m_speed = kDefaultSpeed;
  Vector2 m_position;
  Vector2 m_deviation;
  Vector2 m_last_position;
  // With its cosine and sine, which the cannons, parts and smokes read each
  // step: found again only when the heading changes, and kept only by a
  // unit that carries any (m_carries); for the others they stay stale.
  Turn m_heading{0.0f};
  Float m_health = 1.0f;
  cCountDown m_slow;
  Float m_slow_factor = 1.0f;
  cCountDown m_defense;
  Float m_defense_factor = 1.0f;
  Float m_last_track_distance = 0.0f;
  Float m_track_delta = 10.0f;
  Int m_type;
  Bool m_burning = false;
  // False for a body of one frame, whose update would do nothing.
  Bool m_base_steps = false;
  // Whether it has cannons, parts or smokes, which turn with it.
  Bool m_carries = false;
  std::unique_ptr<gfxAnimation2> m_base;
  std::vector<std::unique_ptr<cCannon>> m_cannons;
  std::vector<std::unique_ptr<cAnimParts>> m_anim_parts;
  std::vector<std::unique_ptr<cSmoke>> m_smokes;
  std::vector<std::unique_ptr<cEmitter>> m_death_emitters;
  cAircraft m_aircraft;
  // Its destroyed flag and count, which every step reads, lie at its start.
  cTroopCarrier m_troop_carrier;
  std::unique_ptr<cEmitter> m_fire;

  Engine::iXML* m_element;
  UInt m_id = 0;
  UInt m_kind = 0;
  Int m_path_id = -1;
  UInt m_money = 1;
  Float m_max_health = 1.0f;
  Float m_radius = 0.0f;
  String m_track_name;
  String m_wreck_name;
  Vector2 m_health_bar_offset;
};
