// The battle of cGame: the mission's and waves' start, the frame's update
// with its phases and fixed steps, the end of a battle and the grading of a
// win, the pause and speed-up toggles, the HUD's buttons and the actions of
// the in-mission dialogs.
#include <algorithm>

#include "common/appmode.h"
#include "common/appservices.h"
#include "common/dissolvingmanager.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/notification.h"
#include "common/gui/tooltip.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/enemymanager.h"
#include "game/combat/fixedstep.h"
#include "game/combat/missiongrader.h"
#include "game/combat/towersmanager.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/hud/entrypointmarkers.h"
#include "game/controls/hud/statistic.h"
#include "game/controls/hud/waveinfoeffect.h"
#include "game/controls/panzoom.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/wavesnapshot.h"
#include "game/world/box.h"
#include "game/world/gamerandom.h"
#include "game/world/missionmanager.h"
#include "game/world/world.h"
#include "log/log.h"
#include "math/convert.h"
#include "system/floatingtext.h"
#include "system/gui/glowcheckbox.h"
#include "system/gui/guicheckbox.h"
#include "system/gui/guimanager.h"

namespace {

// Created in updateManagement once the banners are gone, and removed in finishAfterBattle.
constexpr UInt kStepTowersManagement = 2;

// The tool tip that points at the pause toggle.
constexpr UInt kTipPause = 0;

// The world's weather, one of three by world index.
const char* const kWeather[] = {"weather_world_0", "weather_world_1", "weather_world_2"};

// Does nothing when there is no sound manager.
void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->play(name);
}

// Dereferences g_game_state unchecked; the battle code needs it set.
cGameState& state() { return *g_game_state; }

}  // namespace

Bool cGame::startWorldMission(Int world, Int mission) {
  // If the world cannot be selected, nothing changes: the state's world and the weather stay as
  // they were.
  if (!m_world->selectWorld(world)) return false;
  state().m_world = world;
  // The old weather is released first; the weather stays empty when there is no effects manager.
  m_ambient.reset();
  // The weather is chosen by world index modulo 3, so world 4 uses the second entry.
  if (cExplodingManager* effects = cExplodingManager::instance()) {
    // Only the battlefield advances its weather.
    m_ambient = effects->createEmitter(kWeather[world % 3]);
    // Once unregistered, the emitter is not advanced by updateAll; updateFrame advances it with
    // unscaled time, so speed-up does not hurry the weather.
    cExplodingManager::unregisterEmitter(m_ambient.get());
  }
  return startMission(mission);
}

Bool cGame::startMission(Int mission) {
  // If the mission cannot be loaded, the previous mission's state is left untouched.
  if (!m_world->loadMission(mission)) return false;
  state().m_mission = mission;
  m_in_game_menu->setMissionInfo(m_world->getTitle(), mission);
  const Int opens_next = m_world->getMissionsToOpenNextWorld();
  // A negative value means no further world opens; otherwise reaching that index raises
  // unlocked_worlds to at least world + 2 (world 1 gives 3) and never lowers a higher value.
  if (opens_next >= 0 && mission >= opens_next)
    state().setInt("unlocked_worlds", std::max(state().getInt("unlocked_worlds", 0), state().m_world + 2));
  // The seed depends only on the world and mission indices, so each start and restart uses the
  // same random sequence.
  gameRandom().seed(cGameRandom::missionSeed(state().m_world, mission));

  // startWave(0) fails only when the world has no waves; the wave-finished phase then fails to
  // start wave 1 on the next update, and gradeMission scores the mission as won.
  if (!startWave(0)) {
    Engine::logMessage("(EE) Can't start mission from first wave. Something wrong!");
    if (m_world->getWaveCount() == 0) {
      Engine::logMessage("(EE) File '%s': mission %d of world %d has no waves; it counts as won.",
                         m_world->getWorldFile().c_str(), mission, state().m_world);
      m_phase = kPhaseWaveFinished;
    }
  }
  // The camera, the effects and every unit from the previous attempt are cleared after the first
  // wave starts.
  m_pan_zoom->reset();
  m_dissolvings->clear();
  m_towers->clearTowers();
  m_enemies->clear();
  m_bullets->clear();
  m_statistic->reset();
  state().m_enemies_killed = 0;
  state().m_towers_spent = 0;
  setSpeedUpOff();
  // setPaused(true) also shows the pause title and stops engine sounds.
  setPaused(true);
  m_towers_bar->loadHeroSlotRecords();
  return true;
}

Bool cGame::startWave(Int wave) {
  // The phase becomes playing even when the index is refused, so a caller that wants another phase
  // must set it afterwards, as startMission does.
  m_phase = kPhasePlaying;
  const Int count = m_world->getWaveCount();
  if (wave < 0 || wave >= count) return false;
  m_world->startWave(wave);
  // Wave numbers are shown 1-based: starting wave 0 of 5 shows 1 of 5.
  m_statistic->setWave(wave + 1, count);
  m_wave_effect->show(wave + 1);
  // A snapshot is saved at the start of every wave.
  m_wave_snapshot->save();
  return true;
}

Int cGame::update(Float dt) {
  if (!m_world) return 0;
  // Reset every frame; battleStep sets it only when the world actually advances.
  m_world_stepped = false;
  const Int result = updateFrame(dt);
  // While the battle stands still (paused, a question or a menu open, the
  // management after a win) the base's flash keeps the frame's time, so the
  // base never stays lit as if under attack.
  if (!m_world_stepped)
    if (cMissionManager* mission = m_world->getMissionManager()) mission->getBox().updateFlash(dt);
  return result;
}

Int cGame::updateFrame(Float dt) {
  if (m_confirmation) {
    // The question closes when its update returns true; either way the frame returns 0 and nothing
    // else updates.
    if (m_confirmation->update(dt)) m_confirmation.reset();
    return 0;
  }
  if (m_all_missions) {
    // Closing the all-missions notice sends the app to mission selection.
    if (!m_all_missions->update(dt)) return 0;
    m_all_missions.reset();
    return kBattleMissionSelection;
  }
  // Scaled time drives the effects, the floating text and the battle, while the weather, wave
  // banner and markers keep real time: a dt of 0.016 with a factor of 6 gives 0.096.
  const Float factor = state().m_speed_up ? static_cast<Float>(state().m_speed_factor) : 1.0f;
  const Float scaled = dt * factor;
  if (m_ambient) m_ambient->update(dt);
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->updateAll(scaled);
  if (m_floating) m_floating->update(scaled);
  m_wave_effect->update(dt);
  m_entry_markers->update(dt);

  Int result = 0;
  Bool done = false;
  // When done is set, the phase produced a result or the statistic dialog is open, and the HUD
  // skips this frame.
  updatePhase(dt, scaled, result, done);
  if (done) return result;
  if (!state().m_manage_towers) {
    // While a dialog is visible, the HUD gets no update, so its buttons cannot be pressed.
    if (m_next_mission->isVisible() || m_game_over->isVisible() || m_in_game_menu->isVisible())
      return m_screen_result;
    updateHud(dt);
  }
  // The pending screen result is not cleared here; it keeps being returned until takeResult or
  // load resets it.
  return m_screen_result;
}

void cGame::updateHud(Float dt) {
  // Only the widget reported by this update is handled.
  switch (m_hud->update(dt)) {
    case kHudBack:
      // A menu whose layout was refused opens as nothing: the battle goes on.
      m_in_game_menu->setVisible(true);
      if (!m_in_game_menu->isVisible()) break;
      if (g_tool_tip) g_tool_tip->clear();
      m_phase = kPhaseMenu;
      m_enemies->stopEngineSounds();
      break;
    case kHudPause:
      // The check box's new state is copied before applyPause reads it; pausing also turns
      // speed-up off.
      if (const guiCheckBox* box = hudCheckBox(kHudPause)) m_pause_checked = box->isChecked();
      if (applyPause()) setSpeedUpOff();
      break;
    case kHudSpeedUp:
      if (const guiCheckBox* box = hudCheckBox(kHudSpeedUp)) m_speed_up_checked = box->isChecked();
      // Clicking speed-up always unpauses; setSpeedUp then turns speed-up on only if the box ended
      // up checked, so unchecking it turns speed-up off.
      setPaused(false);
      setSpeedUp(true);
      break;
    default:
      break;
  }
}

guiCheckBox* cGame::hudCheckBox(Int id) const {
  // Null when there is no HUD or the widget is not a check box.
  return m_hud ? dynamic_cast<guiCheckBox*>(m_hud->findById(id)) : nullptr;
}

void cGame::setPauseToggle(Bool on) {
  // The flag is kept even without a HUD, so the pause and speed-up state survives a missing
  // layout.
  m_pause_checked = on;
  if (guiCheckBox* box = hudCheckBox(kHudPause)) box->setChecked(on);
}

void cGame::setSpeedUpToggle(Bool on) {
  m_speed_up_checked = on;
  if (guiCheckBox* box = hudCheckBox(kHudSpeedUp)) box->setChecked(on);
}

void cGame::highlightPauseButton(Bool on) {
  auto* box = dynamic_cast<cGlowCheckBox*>(hudCheckBox(kHudPause));
  // Without the glow check box, there is no glow and no tip is queued.
  if (!box) return;
  box->setGlow(on);
  if (!on || !g_tool_tip) return;
  Vector2 at;
  box->getScreenPosition(at);
  // The tip is placed at the toggle's position on screen.
  g_tool_tip->queueTip(kTipPause, at, false);
}

void cGame::updatePhase(Float dt, Float scaled_dt, Int& result, Bool& done) {
  // Hands the dialog's screen result out once, clears it, and ends the frame.
  auto takeResult = [&](Bool closed) {
    if (!closed) return;
    result = m_screen_result;
    m_screen_result = 0;
    done = true;
  };
  switch (m_phase) {
    case kPhasePlaying:
      m_statistic->update(dt);
      // While the statistic's dialog is open, the battle does not step.
      if (m_statistic->isDialogVisible()) {
        done = true;
        return;
      }
      updateBattle(scaled_dt);
      break;
    case kPhaseMenu:
      takeResult(m_in_game_menu->update(dt));
      break;
    case kPhaseWaveFinished:
      // Each update in this phase starts the next wave; after the last wave, gradeMission moves
      // the battle to management.
      if (!startWave(m_world->getCurrentWave() + 1)) gradeMission();
      break;
    case kPhaseNextMission:
      takeResult(m_next_mission->update(dt));
      break;
    case kPhaseManagement:
      updateManagement(dt);
      break;
    case kPhaseLost:
      m_banners->update(dt);
      // After a loss, finishAfterBattle runs as soon as the banners finish.
      if (!m_banners->isShowing()) finishAfterBattle();
      break;
    case kPhaseGameOver:
      takeResult(m_game_over->update(dt));
      break;
    default:
      break;
  }
}

void cGame::updateManagement(Float dt) {
  m_banners->update(dt);
  if (!m_banners->isShowing())
    if (iTutorialManager* tutorial = getTutorialManager()) tutorial->createStep(kStepTowersManagement);
  // Passing null requests no hero-slot flag, and every drag in management is a hero drag.
  const Int type = m_towers_bar->update(dt, nullptr);
  if (type != -1) m_towers->startDrag(type, kDragHeroInManagement);
  m_towers->update(dt);
  // While m_manage_towers stays set, the view remains open and only the bar and towers update.
  if (state().m_manage_towers) return;
  // The player closed the management view: straight on when no tower had
  // stood, else asked whether heroes are done.
  if (m_towers->getHeroTowersChanged())
    finishAfterBattle();
  else
    showHeroConfirmation();
}

void cGame::updateBattle(Float dt) {
  // The callback's return value tells cFixedStep whether to take further steps this frame.
  cFixedStep::run(dt, [this](Float step) { return battleStep(step); });
}

Bool cGame::battleStep(Float step) {
  // With no lives left, towers on the extra places are destroyed each step, and the loss waits
  // until every ending effect has finished.
  if (state().m_lives <= 0) {
    m_towers->destroyTowersOnPlaces(m_world->getExtraPlaces());
    if (!spawnedEffectsAlive()) {
      playSound("game_over");
      endBattle(kBattleLost);
    }
  } else {
    Bool from_hero_slot = false;
    const Int type = m_towers_bar->update(step, &from_hero_slot);
    // A drag from a hero slot becomes a hero drag; any other drag places a new tower.
    if (type != -1) m_towers->startDrag(type, from_hero_slot ? kDragHeroInBattle : kDragNewTower);
    m_towers->update(step);
    // While paused, the bar and the towers still update, but dissolvings, enemies, bullets and the
    // world stand still.
    if (!state().m_paused) {
      m_dissolvings->update(step);
      m_enemies->update(step);
      m_bullets->update(step);
      const Bool wave_done = m_world->update(step);
      m_world_stepped = true;
      // A wave ends only when the world reports it done, no ending effect remains and no enemy is
      // left.
      if (wave_done && !spawnedEffectsAlive() && !m_enemies->hasEnemies()) m_phase = kPhaseWaveFinished;
    }
  }
  // A lost battle or a finished wave ends the frame's steps.
  return m_phase == kPhasePlaying;
}

// Endless effects (a unit's exhaust) are not waited for: they never end.
Bool cGame::spawnedEffectsAlive() const {
  const cExplodingManager* effects = cExplodingManager::instance();
  return effects && effects->getEndingCount() > 0;
}

void cGame::gradeMission() {
  playSound("mission_completed");
  MissionOutcome outcome;
  outcome.m_world = state().m_world;
  outcome.m_mission = state().m_mission;
  outcome.m_mission_count = m_world->getMissionCount();
  outcome.m_lives = state().m_lives;
  // The world's three mission rewards go to the grader.
  for (Int i = 0; i < 3; ++i) outcome.m_rewards[i] = m_world->getMissionReward(i);
  outcome.m_kills = state().m_enemies_killed;
  outcome.m_money_spent = state().m_towers_spent;
  outcome.m_money_left = state().m_money;
  outcome.m_towers_built = m_towers->getTowersBuilt();
  outcome.m_world_title = wideToUtf8(m_world->getTitle());
  cMissionGrader grader(state());
  const MissionResult result = grader.grade(outcome);
  // The grade is stored in the next-mission dialog, which shows it after the banners.
  m_next_mission->setResult(result.m_grade, result);
  if (cNotification* notification = state().getNotification())
    for (Int item : grader.getNotifications()) notification->show(item);
  // endBattle moves to management; the profile is saved once grading is complete.
  endBattle(kBattleWon);
  state().saveProfile();
}

void cGame::endBattle(Int result) {
  // Any result other than kBattleLost counts as won.
  const Bool lost = result == kBattleLost;
  m_phase = lost ? kPhaseLost : kPhaseManagement;
  setSpeedUpOff();
  m_bullets->clear();
  m_enemies->clear();
  m_towers->dropFloatedTower();
  // The panel is no longer updated: the last reward's count ends here.
  m_statistic->finishCounts();
  // Only a win opens the bar's management view and reapplies the tower records.
  if (m_phase == kPhaseManagement) {
    m_towers_bar->setManagement(true);
    m_towers->reapplyRecords();
  }
  m_entry_markers->clear();
  m_banners->start(lost);
  // The banners keep the result until finishAfterBattle reads it back as the next phase.
  m_banners->setResult(result);
  m_world->setGameOverTint(lost);
}

void cGame::finishAfterBattle() {
  // The result doubles as the phase: kBattleWon 3 is kPhaseNextMission and kBattleLost 6 is
  // kPhaseGameOver.
  m_phase = m_banners->getResult();
  m_banners->hide();
  if (m_phase == kPhaseNextMission) {
    // Hero slots are reloaded and the profile saved before the next-mission dialog appears.
    m_towers_bar->loadHeroSlotRecords();
    state().saveProfile();
    m_next_mission->setVisible(true);
  } else if (m_phase == kPhaseGameOver) {
    m_game_over->setVisible(true);
  }
  // The management step is removed after a win or a loss.
  if (iTutorialManager* tutorial = getTutorialManager()) tutorial->removeStep(kStepTowersManagement);
}

void cGame::goToNextMission() {
  // When the next mission of this world loads, the app is sent to the shop before it starts.
  if (startMission(state().m_mission + 1)) {
    m_screen_result = kBattleShopBeforeNext;
    return;
  }
  const Int next_world = state().m_world + 1;
  // Past the world's last mission, the next world's first mission is marked 1 if it has no state,
  // and unlocked_worlds is raised to at least world + 2 (world 0 gives 2).
  const char* key = formatProfileKey(kKeyMissionState, next_world, 0);
  if (state().getInt(key, 0) == 0) state().setInt(key, 1);
  state().setInt("unlocked_worlds", std::max(state().getInt("unlocked_worlds", 0), state().m_world + 2));
  // If the next world cannot start either, the app returns to mission selection.
  if (!startWorldMission(next_world, 0)) m_screen_result = kBattleMissionSelection;
}

void cGame::restartMission() {
  // Hero slots are stored before the restart so that startMission loads them back.
  m_towers_bar->storeHeroSlotRecords();
  startMission(state().m_mission);
}

void cGame::continueAfterWin() {
  // Only after the last mission of the last playable world does the all-missions notice appear.
  if (state().m_mission + 1 < m_world->getMissionCount() ||
      state().m_world + 1 < cGameState::getPlayableWorldsCount())
    goToNextMission();
  else
    showAllMissionsCompleted();
}

void cGame::leaveBattle(Int result) {
  // Hero slots are stored before the app leaves the battlefield.
  m_towers_bar->storeHeroSlotRecords();
  m_screen_result = result;
}

void cGame::setSpeedUpOff() {
  setSpeedUpToggle(false);
  state().m_speed_up = false;
}

Bool cGame::applyPause() {
  const Bool paused = m_pause_checked;
  state().m_paused = paused;
  if (m_hud) m_hud->setVisible(kHudPauseTitle, paused);
  // Engine sounds stop whenever the game pauses, whether from the HUD, a mission start or the
  // window losing focus.
  if (paused) m_enemies->stopEngineSounds();
  return paused;
}

void cGame::setPaused(Bool on) {
  setPauseToggle(on);
  if (applyPause()) setSpeedUpOff();
}

void cGame::setSpeedUp(Bool on) {
  // Speed-up turns on only when it is requested and the toggle is checked; the toggle and the game
  // state are set to the same value.
  const Bool value = on && m_speed_up_checked;
  setSpeedUpToggle(value);
  state().m_speed_up = value;
}

void cGame::onAppPause() {
  // Does nothing before load; any tower being dragged is dropped, and in management the pause is
  // left untouched.
  if (!m_towers) return;
  m_towers->dropFloatedTower();
  if (state().m_manage_towers) return;
  setPaused(true);
  setSpeedUpOff();
}

void cGame::storeHeroSlots() {
  // Does nothing while no towers bar exists.
  if (m_towers_bar) m_towers_bar->storeHeroSlotRecords();
}
