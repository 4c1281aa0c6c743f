#pragma once
// The dialog after a won mission: its grade, counts, score and stars, and
// the way on (restart, next, main menu, mission selection). Until its
// layout stands it only keeps the result it was shown.
#include "core/types.h"
#include "game/missionresult.h"

class cNextMission {
 public:
  cNextMission() = default;
  virtual ~cNextMission() = default;

  void showResult(const MissionResult& result) { m_result = result; }
  const MissionResult& getResult() const { return m_result; }
  void setVisible(Bool visible) { m_visible = visible; }
  Bool isVisible() const { return m_visible; }
  // True when a button closed it.
  Bool update(Float dt) {
    (void)dt;
    return false;
  }
  void draw() {}

 private:
  MissionResult m_result;
  Bool m_visible = false;
};
