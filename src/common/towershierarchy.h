#pragma once
// Every tower type and its upgrade tree, read once from
// "game/towers_hierarchy.xml": one root node per type (the first four
// children tower_a .. tower_d of "towers" in child order give types 0..3;
// a child of another tag is logged and skipped), the sell and repair
// coefficients the nodes derive their values from, and the hero-tower price
// coefficient. A node that would stand unseen or never fire for its art in
// "game/towers.xml" is logged (common/towerartcheck.h). The shop's
// purchases reach it through each node's maximum sublevel, read from the
// player's progress.
//
// Game-wide: the application creates it after the progress and deletes it
// at shut-down; the rest of the game reaches it through g_towers_hierarchy.
#include <memory>
#include <vector>

#include "core/types.h"

namespace Engine {
class iXML;
}
class cNode;

class cTowersHierarchy {
 public:
  // A missing file or "towers" element leaves no tower types.
  cTowersHierarchy();
  virtual ~cTowersHierarchy();
  cTowersHierarchy(const cTowersHierarchy&) = delete;
  cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;

  // The root of the type; null when there is none.
  cNode* getTower(UInt type) const;
  UInt getTowerCount() const { return static_cast<UInt>(m_roots.size()); }
  // Every node's unlocked sublevels from "tower_%d_level_%d_max_sublevel",
  // the nodes of a tree numbered in pre-order; a root is always at least 1.
  void refreshMaxSublevels();
  // ceil(root price of sublevel 0 x coefficient); 0 for an unknown type.
  UInt getHeroTowerPrice(UInt type) const;

 private:
  void readTypes(const Engine::iXML& towers, Float sell, Float repair);

  std::vector<std::unique_ptr<cNode>> m_roots;
  Float m_hero_tower_price_coefficient = 1.0f;
};

extern cTowersHierarchy* g_towers_hierarchy;
