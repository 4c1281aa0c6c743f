#pragma once
// The pause menu of a mission (resume, exit, restart, mission selection,
// shop, options), which names the world and the mission. Until its layout
// stands it only keeps what it would show.
#include "core/types.h"

class cInGameMenu {
 public:
  cInGameMenu() = default;
  virtual ~cInGameMenu() = default;

  void setMissionInfo(const WString& world_title, Int mission) {
    m_world_title = world_title;
    m_mission = mission;
  }
  Int getMission() const { return m_mission; }
  void setVisible(Bool visible) { m_visible = visible; }
  Bool isVisible() const { return m_visible; }
  // True when a button closed it.
  Bool update(Float dt) {
    (void)dt;
    return false;
  }
  void draw() {}

 private:
  WString m_world_title;
  Int m_mission = 0;
  Bool m_visible = false;
};
