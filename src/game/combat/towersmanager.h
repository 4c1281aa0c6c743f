#pragma once
// The towers of the running mission and what the player does with them:
// dragging a new tower from the bar (or a hero tower from its slot) and
// dropping it on a free buildable cell or extra place, selecting a standing
// tower with a press (which opens the tower info panel over it), upgrading,
// repairing and selling it through the panel. Each battle step
// (also while paused) it steps every tower and removes the destroyed ones.
// It finds the nearest tower in range for the enemies' cannons and gives
// the bullets the list of towers; it counts the towers built in the
// mission, the fully upgraded ones and the type-2 towers the profile ever
// built ("towers_c_builded").
//
// Prices are checked before paying: a payment the money does not cover
// changes nothing. The battlefield makes one per mission load; instance()
// reaches it.
//
// The controls above it come in through interfaces: the camera turns the
// pointer into world points, the panel (which it owns once given) shows the
// selected tower, the battlefield's events reach the hero slots and ask
// before a sale, and the tutorial manager takes the tower hints.
#include <memory>
#include <vector>

#include "core/types.h"
#include "game/combat/chaineddiscs.h"
#include "math/vector2.h"

namespace Engine {
class cXML;
}
struct HeroSlotRecord;
class cFloatedTower;
class cHealthBar;
class cNode;
class cTowerBase;
class cWorld;
class iCamera;
class iTowerEvents;
class iTowerPanel;

// How a drag started.
enum TowerDragMode : Int {
  kDragNone = 0,
  kDragNewTower = 1,
  kDragHeroInBattle = 2,
  kDragHeroInManagement = 3,
  kDragStandingTower = 4,
};

class cTowersManager {
 public:
  cTowersManager(cWorld* world, const iCamera* camera);
  // Writes "towers_c_builded" back to the progress.
  virtual ~cTowersManager();
  cTowersManager(const cTowersManager&) = delete;
  cTowersManager& operator=(const cTowersManager&) = delete;

  static cTowersManager* instance();

  void update(Float dt);
  // The bar (modes 1, 2) or the management (mode 3) starts a drag of the
  // type's tower; a hero tower comes from the slot the progress names.
  void startDrag(Int type, Int mode);
  // The drag step: follow while the pointer is down (world units), drop on
  // release.
  void build(Bool pointer_down, const Vector2& pointer, Float dt);
  // Cancels a drag.
  void dropFloatedTower();
  // To the next sublevel, or past the last to a child (the record's branch
  // when it has one, else child 0 or 1); false when it was not paid.
  Bool upgrade(cTowerBase* tower, Bool first_child);
  // Pays what the money covers of the repair.
  void repair(cTowerBase* tower);
  // Sells the selected tower.
  void sell();
  Bool isPlaceFree(const Vector2& point, const cTowerBase* except) const;
  // The nearest tower whose reach (range, shrinking to the distance of the
  // last one taken, plus its radius) covers the point.
  // The memo is the asker's own, kept from one search to the next.
  cTowerBase* findTowerInRange(const Vector2& point, Float range, cChainedDiscs::Memo& memo) const;
  cTowerBase* findTowerInRange(const Vector2& point, Float range) const;
  std::vector<cTowerBase*> getTowers() const;
  // A tower of the type on the node from "game/towers.xml", not listed.
  std::unique_ptr<cTowerBase> createTower(UInt type, const cNode* node, const Vector2* position) const;
  // A hero slot's tower comes onto the field in place of `old` (may be null).
  void restoreHeroTower(cTowerBase* old, const HeroSlotRecord& record);
  // The towers within 5 units of an extra place fall (the lives are gone).
  void destroyTowersOnPlaces(const std::vector<Vector2>& places);
  // A mission starts: no towers, nothing built, no drag, no selection.
  void clearTowers();
  // The battle ended: every tower goes back to its record; notes whether
  // no tower stands.
  void reapplyRecords();
  static Bool isFullyUpgraded(const cTowerBase& tower);

  Int getTowersBuilt() const { return m_towers_built; }
  Int getTowerCount() const { return static_cast<Int>(m_towers.size()); }
  Int getFullyUpgraded() const { return m_fully_upgraded; }
  Int getTowerCBuilt() const { return m_tower_c_built; }
  Bool getHeroTowersChanged() const { return m_hero_towers_changed; }
  Bool isPointerInUse() const { return m_pointer_in_use; }
  cTowerBase* getSelected() const { return m_selected; }
  void select(cTowerBase* tower);
  Bool hasSelection() const { return m_selected != nullptr; }
  Bool isDragging() const;
  const cFloatedTower& getFloated() const { return *m_floated; }

  // The panel over the selected (or dragged) tower; none shows nothing.
  void setPanel(std::unique_ptr<iTowerPanel> panel);
  // The battlefield's answers while the player handles towers; may be null.
  void setEvents(iTowerEvents* events) { m_events = events; }
  // The root of the record's type followed down its branches (a missing
  // digit as 0) for its depth; null for an unknown type.
  static const cNode* recordNode(const HeroSlotRecord& record);

  // The other towers' platforms, then the selected one's range and platform.
  void drawPlatforms();
  // Layers 0 to 3 of every tower, then their marks (health, experience).
  void drawTowers();
  // The dragged tower with its range.
  void drawFloated();
  // The panel, in screen space, unless a tower is dragged.
  void drawInfo();

 private:
  // Carries out the panel's button on the selected tower.
  void actOnPanel(Int button, cTowerBase* tower);
  // The upgrade and repair steps of the tutorial, pointed at this tower
  // when it qualifies and the step is new.
  void offerTutorial(cTowerBase* tower);
  void place(std::unique_ptr<cTowerBase> tower, Int mode);
  void append(std::unique_ptr<cTowerBase> tower);
  // Takes a tower out of the list, forgetting it as the selection and as a
  // fully upgraded one; the caller decides whether it is deleted.
  std::unique_ptr<cTowerBase> take(std::size_t index);
  Bool pay(Int price);

  cWorld* m_world;
  const iCamera* m_camera;
  iTowerEvents* m_events = nullptr;
  Engine::cXML* m_document = nullptr;
  Bool m_pointer_in_use = false;
  Bool m_hero_towers_changed = false;
  Int m_towers_built = 0;
  Int m_fully_upgraded = 0;
  Int m_tower_c_built = 0;
  Float m_test_radius_squared = 35.0f * 35.0f;
  std::vector<std::unique_ptr<cTowerBase>> m_towers;
  // The towers' places for the units' searches, made again after any change
  // of the list (a tower on the field never moves).
  mutable cChainedDiscs m_places;
  mutable Bool m_places_stale = true;
  cTowerBase* m_selected = nullptr;
  std::unique_ptr<cFloatedTower> m_floated;
  std::unique_ptr<iTowerPanel> m_info;
  std::unique_ptr<cHealthBar> m_health_bar;
};
