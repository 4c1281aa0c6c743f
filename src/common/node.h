#pragma once
// One branch of a tower type's upgrade tree: three sublevels with their
// battlefield prices, shop prices (stars), experience thresholds and combat
// values, up to two child branches, and the sublevels the player unlocked in
// the shop. A tower on the battlefield stands on (node, sublevel); every
// per-sublevel value is read at sublevel modulo 3.
//
// Attributes of its element in "game/towers_hierarchy.xml": tower_name,
// icon_name, price, price_shop, experience, attack_speed, attack_radius,
// health, slow, slow_time, slow_probability, slow_unit_id (nine enemy types),
// defense, defense_time, defense_probability, hit_coefficient (nine enemy
// types, the parent's when absent). Child elements are the child branches in
// child order. A damaged list (no number, out of its range) is logged and
// never makes a tower free, mute or harmless, nor does one of price,
// price_shop, attack_speed, attack_radius and health that leaves a level
// out, nor a hit_coefficient that hits none of the types it gives; the other
// lists keep their defaults for the levels they do not give
// (docs/combat.md).
#include <memory>

#include "common/array.h"
#include "core/types.h"

namespace Engine {
class iXML;
}
enum class eLevels;

class cNode {
 public:
  // Without an element every value keeps its default and there are no
  // children. The sell and repair values are the cumulative prices times
  // the coefficients, truncated.
  cNode(Engine::iXML* element, cNode* parent, Int depth, Float sell_coefficient, Float repair_coefficient);
  virtual ~cNode();
  cNode(const cNode&) = delete;
  cNode& operator=(const cNode&) = delete;

  // Child 0 or 1; null for any other index or when absent.
  cNode* getChild(UInt index) const;
  cNode* getParent() const { return m_parent; }
  Int getDepth() const { return m_depth; }
  // -1 locked, 0 reachable with nothing bought, 1..3 sublevels bought.
  Int getMaxSublevel() const { return m_max_sublevel; }
  void setMaxSublevel(Int sublevel) { m_max_sublevel = sublevel; }
  Int getShopButtonId() const { return m_shop_button_id; }
  void setShopButtonId(Int id) { m_shop_button_id = id; }
  const String& getTowerName() const { return m_tower_name; }
  const String& getIconName() const { return m_icon_name; }

  Int getPrice(UInt sublevel) const { return m_price[sublevel]; }
  Int getShopPrice(UInt sublevel) const { return m_price_shop[sublevel]; }
  Int getSellValue(UInt sublevel) const { return m_sell[sublevel]; }
  Int getRepairValue(UInt sublevel) const { return m_repair[sublevel]; }
  Float getExperience(UInt sublevel) const { return m_experience[sublevel]; }
  Float getAttackSpeed(UInt sublevel) const { return m_attack_speed[sublevel]; }
  Float getAttackRadius(UInt sublevel) const { return m_attack_radius[sublevel]; }
  Float getHealth(UInt sublevel) const { return m_health[sublevel]; }
  // The experience at which the level before this one was complete: the
  // start of this level's experience span (0 for a root's sublevel 0).
  Float getPreviousExperience(Int sublevel) const;
  // A slow an enemy of the type cannot take comes back as factor 1, time 0,
  // probability 0.
  void getSlow(UInt enemy_type, UInt sublevel, Float& factor, Float& time, Float& probability) const;
  void getDefense(UInt enemy_type, UInt sublevel, Float& defense, Float& time, Float& probability) const;
  Float getHitCoefficient(UInt enemy_type) const { return m_hit_coefficient[enemy_type]; }
  // What a tower at this sublevel has cost in all, parents included.
  Int getCumulativePrice(UInt sublevel) const;

  void deleteChildren();

  // True when a value of its element was out of its range or no number, and
  // was logged and replaced by a sound one.
  Bool hasDamagedValues() const { return m_damaged; }

 private:
  template <typename T, std::size_t N>
  void readLevels(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high,
                  const char* file, const cArray<T, N>& fallback, eLevels levels);
  void readValues(const Engine::iXML& element, const char* file);
  // How the lines about its values name the node.
  String owner() const;
  void checkValues() const;

  cNode* m_parent;
  std::unique_ptr<cNode> m_children[2];
  Int m_depth;
  Int m_max_sublevel = -1;
  Int m_shop_button_id = 0;
  Bool m_damaged = false;
  String m_tower_name;
  String m_icon_name;
  cArray<Int, 3> m_price;
  cArray<Int, 3> m_repair;
  cArray<Int, 3> m_sell;
  cArray<Int, 3> m_price_shop;
  cArray<Float, 3> m_experience;
  cArray<Float, 3> m_attack_speed;
  cArray<Float, 3> m_attack_radius;
  cArray<Float, 3> m_health;
  cArray<Float, 3> m_slow;
  cArray<Float, 3> m_slow_time;
  cArray<Float, 3> m_slow_probability;
  cArray<UInt, 9> m_slow_unit;
  cArray<Float, 3> m_defense;
  cArray<Float, 3> m_defense_time;
  cArray<Float, 3> m_defense_probability;
  cArray<Float, 9> m_hit_coefficient;
};
