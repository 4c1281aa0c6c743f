#pragma once
// One tab of the shop's tower page: the upgrade tree of one tower type as
// level buttons, one per node of the type's tree in the towers hierarchy,
// over the tab's background and the type's picture. The player selects a
// node and buys its next sublevel with stars; a node with all three
// sublevels bought opens its two children. Completing the type's tree shows
// notification 5 + type.
//
// Level buttons have the ids node number + 3 (pre-order numbering of the
// tree); the progress keeps each node's level as
// "tower_<type>_level_<node>_max_sublevel" (-1 or absent: not available; the
// root counts as 1 then).
//
// Element (a child of pages): background (image, id 1), tower_type (each
// child an image, id 2), towers (one element per node, named by its icon
// name); the element itself gives the buttons their selection and effects.
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class cNode;
class cTowerLevelButton;
class guiManager;

class cPageTowerSub {
 public:
  enum WidgetId : Int { kBackground = 1, kTowerType = 2, kFirstLevel = 3 };

  cPageTowerSub(Int tower_type, Engine::iXML* tab, const Vector2* origin);
  virtual ~cPageTowerSub();
  cPageTowerSub(const cPageTowerSub&) = delete;
  cPageTowerSub& operator=(const cPageTowerSub&) = delete;

  // Showing fades the tab in and selects the root; hiding fades it out.
  virtual void setVisible(Bool visible);
  virtual void draw();
  // True when a level button was pressed (it is selected then).
  virtual Bool update(Float dt);
  void setOrigin(const Vector2& origin);

  // The next sublevel of the selected node for its stars; false, nothing
  // changed, when it is complete or the stars do not reach.
  Bool buySelected();
  // Whether the node and everything below it is bought (a missing node is).
  Bool isBranchComplete(const cNode* node) const;
  // Null when the tab has no buttons.
  cTowerLevelButton* getSelectedButton() const;
  cTowerLevelButton* getButton(Int number) const;

  Bool isVisible() const { return m_visible; }
  Int getTowerType() const { return m_tower_type; }
  Int getSelectedLevel() const { return m_selected_level; }
  Int getLevelCount() const { return m_level_count; }
  guiManager& widgets() const { return *m_widgets; }

 private:
  void addLevelButtons(cNode* node, Engine::iXML* towers);
  Int storedLevel(Int number) const;
  void storeLevel(Int number, Int level) const;

  Bool m_visible = false;
  Int m_tower_type;
  Int m_selected_level = 0;
  Int m_level_count = 0;
  std::unique_ptr<guiManager> m_widgets;
  // The level buttons by node number; the widget manager owns them.
  std::vector<cTowerLevelButton*> m_buttons;
};
