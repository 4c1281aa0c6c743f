#pragma once
// The definitions of the nine enemy types ("game/enemies.xml") and the
// units alive in the current mission: it spawns units for the waves and the
// troop carriers, steps them once per battle step (after the towers, before
// the bullets), removes the dead, the ones that got through and the lost,
// keeps one looping engine sound per kind of vehicle on the field, draws
// them in a ground and an air layer, and picks the enemy a tower's gun
// shoots.
//
// The battlefield makes one per mission load; the fighting pieces reach it
// through instance() while it exists. The list keeps the spawn order, which
// decides targeting ties.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/types.h"
#include "game/combat/enemyplaces.h"
#include "game/combat/rangeindex.h"
#include "math/vector2.h"

namespace Engine {
class cSound;
class cXML;
class iXML;
}  // namespace Engine
struct EnemyFactors;
class cDissolvingManager;
class cEnemyBase;
class cFloatingText;
class cHealthBar;
class cNode;
class cWorld;
class iCamera;

class cEnemyManager {
 public:
  static constexpr UInt kTypeCount = 9;
  // The parts a type may carry, far above the data set's one of each: a
  // type with more is refused as damaged, logged when the manager is made,
  // and spawns nothing.
  static constexpr UInt kMaxCannons = 4;
  static constexpr UInt kMaxAnimations = 4;
  static constexpr UInt kMaxSmokes = 2;
  // Units alive at once: a spawn past it is dropped (logged once a
  // mission). A wave holds at most 250 enemies (missionbounds.h); the
  // rest of the room is for the waves that overlap and the troops carriers
  // release.
  static constexpr std::size_t kMaxUnits = 512;

  cEnemyManager(cWorld* world, const iCamera* camera);
  // Writes the count of killed soldiers back to the progress.
  virtual ~cEnemyManager();
  cEnemyManager(const cEnemyManager&) = delete;
  cEnemyManager& operator=(const cEnemyManager&) = delete;

  // The manager of the loaded mission, or null.
  static cEnemyManager* instance();
  // How many units of the type loaded since the last clear: every
  // shoot_period-th may shoot.
  static Int& shotCounter(UInt type);

  // A new unit of the type, not loaded; null when the type has no element
  // or was refused.
  std::unique_ptr<cEnemyBase> createEnemy(UInt type) const;
  // A unit loaded, placed at that distance along the path and appended;
  // null when the type has no element or was refused, or kMaxUnits live.
  // The manager keeps it.
  cEnemyBase* spawn(UInt type, UInt colour, Int path_id, Float distance);
  void update(Float dt);
  // A gun's unit of the step before: its id (0: none) and its index in the
  // list then.
  struct LastTarget {
    UInt id = 0;
    UInt place = 0;
  };
  // The unit one gun of a tower at `position` shoots: in range, hurt by the
  // node, not taken by the tower's earlier guns; the least remaining path,
  // ties to the earliest spawned. The gun's last target spares searching
  // the units behind it, and becomes this answer; the answer is the same
  // whatever it held.
  cEnemyBase* findTarget(const Vector2& position, Float range, const cNode* node,
                         const std::vector<cEnemyBase*>& excluded) const;
  cEnemyBase* findTarget(const Vector2& position, Float range, const cNode* node,
                         const std::vector<cEnemyBase*>& excluded, LastTarget& last) const;
  // The live units in spawn order.
  const std::vector<std::unique_ptr<cEnemyBase>>& getEnemies() const { return m_units; }
  // The live units' places in the list's order, as they stand since the
  // last step or change of the list.
  const cEnemyPlaces& getPlaces() const;
  // The kind of a type (0 trooper, 1 vehicle, 2 aircraft); -1 for a type
  // without an element.
  Int getKind(UInt type) const { return type < kTypeCount ? m_kinds[type] : -1; }
  Bool hasEnemies() const { return !m_units.empty(); }
  // The unit with that id, while it lives.
  cEnemyBase* findById(UInt id) const;

  void drawGround();
  void drawAir();
  // Every unit's health bar, in list order.
  void drawHealthBars();
  void stopEngineSounds();
  // No units, no engine sounds; the shot counters start again.
  void clear();

  // Where units leave tracks and wrecks, and where their money shows;
  // either may be null.
  void setMarks(cDissolvingManager* marks) { m_marks = marks; }
  void setFloatingText(cFloatingText* floating) { m_floating = floating; }
  cDissolvingManager* getMarks() const { return m_marks; }
  cFloatingText* getFloatingText() const { return m_floating; }
  Int getSoldiersKilled() const { return m_soldiers_killed; }
  // The engine sound of a group, or null when it is silent.
  Engine::cSound* getEngineSound(UInt group) const { return group < kTypeCount ? m_engine_sounds[group] : nullptr; }

 private:
  // The type's element, null when it has none or it carries more parts
  // than a type may (logged).
  Engine::iXML* readType(UInt type) const;
  void updateEngineSounds(const Bool present[kTypeCount]);
  // The units by remaining path (spawn order on ties), with what the guns
  // ask of them and their places, made again after every change of the
  // list or of the units' places.
  void prepareTargets() const;
  // The place in the order of the last target; kNone for none.
  Int rankOf(const LastTarget& last) const;

  struct Target {
    UInt remaining;
    // Its index in the list and in the places.
    UInt place;
    cEnemyBase* unit;
  };

  cWorld* m_world;
  // Handed over by the battlefield like the world; nothing here reads it yet.
  [[maybe_unused]] const iCamera* m_camera;
  Engine::cXML* m_document = nullptr;
  Engine::iXML* m_types = nullptr;
  Int m_soldiers_killed = 0;
  UInt m_next_id = 1;
  std::vector<std::unique_ptr<cEnemyBase>> m_units;
  Int m_kinds[kTypeCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Each type's element as read once; null for none or refused.
  Engine::iXML* m_type_elements[kTypeCount] = {};
  Bool m_full_logged = false;
  Engine::cSound* m_engine_sounds[kTypeCount] = {};
  mutable std::vector<Target> m_targets;
  mutable std::vector<Target> m_sort_scratch;
  // The targets' types, in the targets' order.
  mutable std::vector<UInt> m_target_types;
  // Each place's index in the order; kNone for a unit left out of it.
  mutable std::vector<Int> m_ranks;
  // The targets' places, in the targets' order.
  mutable cRangeIndex m_index;
  mutable Bool m_targets_stale = true;
  // Made again when first asked for after a step or a change of the list.
  mutable cEnemyPlaces m_places;
  mutable Bool m_places_stale = true;
  cDissolvingManager* m_marks = nullptr;
  cFloatingText* m_floating = nullptr;
  std::unique_ptr<cHealthBar> m_health_bar;
};
