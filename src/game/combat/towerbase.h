#pragma once
// One tower on the battlefield (or dragged onto it): it stands on one node
// of its type's upgrade tree at a sublevel 0..2, hands each of its guns a
// different enemy, gathers experience from the power of the bullets it
// fires (up to its level's requirement), takes the enemies' damage with a
// smoke and fire effect that grows as its health falls, and works out its
// repair cost and sell value. Its record describes it well enough to be
// rebuilt in a later mission (hero slots): type, experience, depth, highest
// sublevel at that depth and the branch taken at each depth.
//
// Art and guns come from "game/towers.xml": towers / tower_a..tower_d /
// <node's tower_name> with platform, head, self_radius and guns; the
// document's "burn" child is the damage effect.
#include <memory>
#include <vector>

#include "common/heroslotrecord.h"
#include "core/types.h"
#include "game/combat/enemymanager.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxSprite;
class cBurn;
class cEnemyBase;
class cGlow;
class cGun;
class cNode;

class cTowerBase {
 public:
  // At sublevel 0; without art for the node it stands invisible and unarmed.
  cTowerBase(Engine::iXML* document, Int type, const cNode* node);
  virtual ~cTowerBase();
  cTowerBase(const cTowerBase&) = delete;
  cTowerBase& operator=(const cTowerBase&) = delete;

  virtual void drawPlatform(Float scale);
  // Layers: 0 gun heads, 1 gun effects, 2 head, 3 damage effect, 5 all of
  // them (a dragged tower).
  virtual void draw(Int layer, Float scale);
  // True once destroyed. Without may_target the guns turn and reload but
  // shoot nothing.
  virtual Bool update(Float dt, Bool may_target);
  virtual void setPosition(const Vector2& position);
  virtual Vector2 getPosition() const { return m_position; }
  // Takes over a predecessor on the parent node: place, experience, record
  // and aim.
  virtual void copyStateFrom(const cTowerBase& old);
  // Pays up to the repair value; the health comes back in proportion.
  virtual void repair(Int money);
  virtual Bool canUpgrade() const;
  virtual Int getHealthPercent() const;
  virtual Float getRadius() const { return m_radius; }
  virtual Int getRepairCost() const;
  virtual Int getSellValue() const;
  virtual void hit(Float damage, const Vector2& point);
  virtual void setHighlight(Bool on);

  // Full health and the guns' reload of the new level (at most 2).
  void setLevel(UInt level);
  // Type and experience follow the record.
  void setRecord(const HeroSlotRecord& record);
  // Node and sublevel from the record (health and guns are not touched).
  void applyRecord();
  // A tower standing on the field plays "ready_to_upgrade" once per level
  // when it becomes able to upgrade; a dragged or shown one never does.
  void setOnField(Bool on) { m_on_field = on; }
  Bool isOnField() const { return m_on_field; }

  // A tower is told from one made later by its id.
  UInt getId() const { return m_id; }
  Int getType() const { return m_type; }
  UInt getLevel() const { return m_level; }
  const cNode* getNode() const { return m_node; }
  Float getHealth() const { return m_health; }
  Float getMaxHealth() const;
  Float getExperience() const { return m_experience; }
  const HeroSlotRecord& getRecord() const { return m_record; }
  HeroSlotRecord& getRecord() { return m_record; }
  const std::vector<std::unique_ptr<cGun>>& getGuns() const { return m_guns; }
  // Asks for the guns' memory ahead of the next update.
  void prefetchGuns() const {
    for (const auto& gun : m_guns) __builtin_prefetch(gun.get());
  }
  const cBurn* getBurn() const { return m_burn.get(); }
  Bool isHighlighted() const;

 private:
  void updateBurn();

  UInt m_id;
  Int m_type;
  const cNode* m_node;
  UInt m_level = 0;
  Bool m_ready_played = false;
  Bool m_on_field = false;
  HeroSlotRecord m_record;
  Vector2 m_position;
  Float m_health = 1.0f;
  Float m_experience = 0.0f;
  Float m_radius = 20.0f;
  std::unique_ptr<gfxSprite> m_platform;
  std::unique_ptr<gfxSprite> m_head;
  std::vector<std::unique_ptr<cGun>> m_guns;
  std::vector<cEnemyBase*> m_targeted;
  // Each gun's unit of the step before, which spares its search the units
  // behind it.
  std::vector<cEnemyManager::LastTarget> m_last_targets;
  std::unique_ptr<cBurn> m_burn;
  std::unique_ptr<cGlow> m_highlight;
};
