#pragma once
// The dialog after a won mission: the mission's number, its score, the
// world's score and the stars gained count up at once; the award of the
// grade shows (bronze 2, silver 3, gold 4); then the mission's statistics
// count one after the other (enemies killed, towers built, money spent,
// money left), each with a sound and a burst of particles. Holding the
// pointer runs every remaining count at once.
//
// Restart (left button) and next (right button) call the callbacks the
// battlefield sets, also while counting; main menu and mission selection
// call the actions it registers once the counting is done (before, they do
// nothing). The share buttons never act. It hides itself on the left and
// right buttons and, once the counting is done, on main menu and mission
// selection.
//
// "game/next_mission.xml": a dialog layout with btnmainmenu,
// btnmissionselector, optional btnfacebook and btntwitter, award_bronse,
// award_silver, award_gold (images), mission_number, score_mission,
// score_world, stars_mission (counting texts) and statistic with the texts
// killed, builded, spended, saved and the counting texts killed_count,
// builded_count, spended_count, saved_count.
#include <memory>
#include <vector>

#include "common/gui/dialog.h"
#include "game/combat/missionresult.h"

class cEmitter;

class cNextMission : public cDialog {
 public:
  enum Widget : Int {
    kMainMenu = 101,
    kMissionSelection = 102,
    kFacebook = 103,
    kTwitter = 104,
    kMissionNumber = 105,
    kAwardBronze = 106,
    kAwardSilver = 107,
    kAwardGold = 108,
    kScoreMission = 109,
    kScoreWorld = 110,
    kStarsMission = 111,
    // Label and counter of each counting phase: 112 + 2 x phase, 113 + 2 x phase.
    kFirstStatistic = 112,
  };
  static constexpr Int kPhaseCount = 4;

  cNextMission();
  ~cNextMission() override;

  void setMainMenuAction(Callback action, void* user);
  void setMissionSelectionAction(Callback action, void* user);
  // Before showing: the grade (2 to 4) and what the mission gained; the
  // counting starts again.
  void setResult(Int grade, const MissionResult& result);
  void draw() override;
  // True when a button was clicked.
  Bool update(Float dt) override;

  const MissionResult& getResult() const { return m_record; }
  // 0 to 3 counting that phase's value, 4 done.
  Int getPhase() const { return m_phase; }
  std::size_t getCountEffectCount() const { return m_effects.size(); }

 private:
  struct Action {
    Callback function = nullptr;
    void* user = nullptr;
  };

  void resetStatistics();
  void count(Int widget, Int value, Bool immediate);
  // One step of the counting; true when its phase is done.
  Bool countPhase(Bool held);
  Int phaseValue(Int phase) const;

  MissionResult m_record;
  Int m_phase = 0;
  Bool m_phase_started = false;
  std::vector<std::unique_ptr<cEmitter>> m_effects;
  Action m_main_menu;
  Action m_mission_selection;
};
