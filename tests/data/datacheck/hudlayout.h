#pragma once
// The battlefield's HUD as the baked layouts place it on a width x 768
// screen: the corner buttons of "game/game.xml"; money, lives, their
// buttons and the wave counter of "game/statistic.xml", with the widest
// texts; the tower buttons with their prices, every hero slot the player
// may own and the slots' purchase button of "game/towers_bar.xml".
#include <string>
#include <vector>

#include "dataset.h"
#include "layoutgeometry.h"

namespace DataCheck {

struct HudItem {
  std::string name;
  Box box;           // screen units
  std::string file;  // the layout that places it
};

class cHud {
 public:
  cHud(const cDataSet& data, double width);

  const std::vector<HudItem>& items() const { return m_items; }

 private:
  void add(const std::string& name, const Box& box) { m_items.push_back({name, box, m_file}); }
  void button(const cElement* element, const std::string& name);
  // A text at its position, offset from a point placed under the anchor.
  void text(const cElement* element, double base_x, double base_y, const std::string& sample, const std::string& name,
            int anchor = -1);
  // Every slot the player may own, bought ones too, and the buy button.
  void heroSlots(const cElement& hero);

  const cDataSet& m_data;
  double m_width;
  std::string m_file;
  std::vector<HudItem> m_items;
};

}  // namespace DataCheck
