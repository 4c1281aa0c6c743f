#pragma once
// The tower being dragged: it floats beside the pointer (offset by the
// drag offset of "game/towers.xml", in screen units) until the towers
// manager drops, places or puts it back. Modes: 0 nothing dragged, 1 a new
// tower from the bar, 2 a hero tower from its slot in battle, 3 a hero tower
// in the after-mission management, 4 a standing tower picked up there.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class cTowerBase;
class iCamera;

class cFloatedTower {
 public:
  // Reads floating_tower_delta_ipad of the document element.
  cFloatedTower(Engine::iXML* document, const iCamera* camera);
  virtual ~cFloatedTower();
  cFloatedTower(const cFloatedTower&) = delete;
  cFloatedTower& operator=(const cFloatedTower&) = delete;

  // The tower follows the pointer (world units); its guns turn, aimless.
  void follow(Float dt, const Vector2& pointer);
  // Takes the tower (the one held before is deleted); the origin is where it
  // stands now.
  void startFromTower(std::unique_ptr<cTowerBase> tower, Int mode);
  // Gives the tower up; the mode goes back to 0.
  std::unique_ptr<cTowerBase> release();

  Int getMode() const { return m_mode; }
  Bool isActive() const { return m_mode != 0 && m_tower; }
  Bool isVisible() const { return m_visible; }
  void setVisible(Bool visible) { m_visible = visible; }
  cTowerBase* getTower() const { return m_tower.get(); }
  const Vector2& getPointer() const { return m_pointer; }
  const Vector2& getOrigin() const { return m_origin; }
  const Vector2& getDelta() const { return m_delta; }

 private:
  const iCamera* m_camera;
  Int m_mode = 0;
  Bool m_visible = true;
  std::unique_ptr<cTowerBase> m_tower;
  Vector2 m_pointer;
  Vector2 m_origin;
  Vector2 m_delta;
};
