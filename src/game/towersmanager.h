#pragma once
// The towers standing on the battlefield, the selected one and the one
// being dragged. The battlefield steps it every battle step (also while
// paused, so towers can be built), starts drags from the towers bar, drops
// the drag when the window loses its focus, and asks it how many towers the
// mission built. Holds no towers until they stand.
#include <vector>

#include "core/types.h"

class Vector2;
class cPanZoom;
class cWorld;

// How a drag started (the towers bar's source).
enum TowerDragMode : Int {
  kDragNewTower = 1,
  kDragHeroInBattle = 2,
  kDragHeroInManagement = 3,
  kDragStandingTower = 4,
};

class cTowersManager {
 public:
  cTowersManager(cWorld* world, cPanZoom* pan_zoom);
  virtual ~cTowersManager() = default;
  cTowersManager(const cTowersManager&) = delete;
  cTowersManager& operator=(const cTowersManager&) = delete;

  void update(Float dt);
  void startDrag(Int type, Int mode);
  void dropFloatedTower() {}
  // A mission starts: no towers, none built.
  void clearTowers();
  // The battle ended: notes whether no tower stands.
  void reapplyRecords();
  // The lives are gone: the towers on extra places fall.
  void destroyTowersOnPlaces(const std::vector<Vector2>& places);

  Int getTowersBuilt() const { return m_towers_built; }
  Int getTowerCount() const { return 0; }
  // Set by reapplyRecords exactly when no tower stands.
  Bool getHeroTowersChanged() const { return m_hero_towers_changed; }
  Bool hasSelection() const { return false; }
  Bool isDragging() const { return false; }

  void drawPlatforms() {}
  void drawTowers() {}
  void drawInfo() {}
  void drawFloated() {}

 private:
  cWorld* m_world;
  cPanZoom* m_pan_zoom;
  Int m_towers_built = 0;
  Bool m_hero_towers_changed = false;
};
