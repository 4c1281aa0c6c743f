#include "game/game.h"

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
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "core/platform.h"
#include "game/bulletsmanager.h"
#include "game/collectherotowers.h"
#include "game/combat/enemybase.h"
#include "game/enemymanager.h"
#include "game/entrypointmarkers.h"
#include "game/fixedstep.h"
#include "game/gameover.h"
#include "game/ingamemenu.h"
#include "game/missiongrader.h"
#include "game/nextattack.h"
#include "game/nextmission.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towersbar.h"
#include "game/towersmanager.h"
#include "game/waveinfoeffect.h"
#include "game/wavesnapshot.h"
#include "game/world/gamerandom.h"
#include "game/world/world.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/floatingtext.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/glowcheckbox.h"
#include "system/gui/guicheckbox.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitexturgent.h"
#include "xml/xml.h"

namespace {

cGame* g_battlefield = nullptr;

const char* const kLayoutFile = "game/game.xml";

const char* const kPrecached[] = {
    "game/bullets.xml",          "game/collect_hero_towers.xml", "game/confirmation_hero.xml",
    "game/confirmation_sell.xml", "game/digits.xml",              "game/dissolvings.xml",
    "game/enemies.xml",          "game/entrypointmarkers.xml",   "game/game.xml",
    "game/game_over.xml",        "game/healthbar.xml",           "game/in_game_menu.xml",
    "game/next_attack.xml",      "game/next_mission.xml",        "game/soundmanager.xml",
    "game/statistic.xml",        "game/towerinfo.xml",           "game/towers.xml",
    "game/towers_bar.xml",
};

// Tutorial steps the battlefield asks for.
constexpr UInt kStepTowerDeployment = 0;
constexpr UInt kStepUnpause = 1;
constexpr UInt kStepTowersManagement = 2;

// The tool tip that points at the pause toggle.
constexpr UInt kTipPause = 0;

// Above this rating the screen loads in one step.
constexpr Float kFastDevice = 3.2f;

// The world's weather, one of three by world index.
const char* const kWeather[] = {"weather_world_0", "weather_world_1", "weather_world_2"};

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->play(name);
}

cGameState& state() { return *g_game_state; }

}  // namespace

cGame::cGame() = default;

cGame::~cGame() {
  if (g_battlefield == this) g_battlefield = nullptr;
}

cGame* cGame::instance() { return g_battlefield; }

void cGame::precache() {
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  requestResources(kPrecached, static_cast<UInt>(sizeof(kPrecached) / sizeof(kPrecached[0])));
}

Bool cGame::load() {
  if (!cResourceLoader::load()) return false;
  if (g_towers_hierarchy) g_towers_hierarchy->refreshMaxSublevels();
  state().m_manage_towers = false;
  m_phase = kPhasePlaying;
  m_screen_result = 0;

  Float zoom_in_factor = 1.0f;
  Float zoom_initial = 1.0f;
  readLayout(zoom_in_factor, zoom_initial);
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->removeAll();
  if (cNotification* notification = state().getNotification()) notification->clearQueue();
  createManagers(zoom_in_factor, zoom_initial);

  g_battlefield = this;
  startWorldMission(state().m_world, state().m_mission);
  if (state().m_world == 0 && state().m_mission == 0) {
    if (iTutorialManager* tutorial = getTutorialManager()) {
      tutorial->createStep(kStepTowerDeployment);
      tutorial->createStep(kStepUnpause);
    }
  }
  playMusic(nullptr);
  return true;
}

void cGame::readLayout(Float& zoom_in_factor, Float& zoom_initial) {
  m_hud = std::make_unique<guiManager>();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!layout) return;
  m_hud->add(std::make_unique<guiButton>(kHudBack, layout, "btnback"));
  m_hud->add(std::make_unique<guiTextUrgent>(kHudPauseTitle, layout, "btnpausetitle"));
  m_hud->add(std::make_unique<cGlowCheckBox>(kHudPause, layout, "btnpause"));
  m_hud->add(std::make_unique<guiCheckBox>(kHudSpeedUp, layout, "btnspeedup"));
  m_hud->setVisible(kHudPauseTitle, false);
  Engine::iXML* zoom = nullptr;
  if (layout->getChild("zoom", zoom)) {
    fromString(zoom_in_factor, zoom->getAttribute(L"zoom_in_factor"));
    fromString(zoom_initial, zoom->getAttribute(L"zoom_initial"));
  }
  m_overlay = std::make_unique<gfxSprite>(layout, "overlay");
  Engine::iXML* floating = nullptr;
  if (layout->getChild("floating", floating)) m_floating = std::make_unique<cFloatingText>(floating);
  layout->release();
}

void cGame::createManagers(Float zoom_in_factor, Float zoom_initial) {
  m_towers_bar = std::make_unique<cTowersBar>();
  m_dissolvings = std::make_unique<cDissolvingManager>();
  m_bullets = std::make_unique<cBulletsManager>();
  m_wave_effect = std::make_unique<cWaveInfoEffect>();
  m_statistic = std::make_unique<cStatistic>();
  m_next_mission = std::make_unique<cNextMission>();
  m_game_over = std::make_unique<cGameOver>();
  m_banners = std::make_unique<cCollectHeroTowers>();
  m_in_game_menu = std::make_unique<cInGameMenu>();
  m_world = std::make_unique<cWorld>(this);
  m_pan_zoom = std::make_unique<cPanZoom>(m_world.get(), zoom_in_factor, zoom_initial);
  m_next_attack = std::make_unique<cNextAttack>(m_world.get());
  m_entry_markers = std::make_unique<cEntryPointMarkers>(m_world.get(), m_pan_zoom.get());
  m_towers = std::make_unique<cTowersManager>(m_world.get(), m_pan_zoom.get());
  m_enemies = std::make_unique<cEnemyManager>(m_world.get(), m_pan_zoom.get());
  m_enemies->setMarks(m_dissolvings.get());
  m_enemies->setFloatingText(m_floating.get());
  m_wave_snapshot = std::make_unique<cWaveSnapshot>(this);
}

void cGame::purge() {
  if (g_battlefield == this) g_battlefield = nullptr;
  cResourceLoader::purge();
  deleteManagers();
  if (g_game_state) state().saveProfile();
}

void cGame::deleteManagers() {
  m_floating.reset();
  m_towers_bar.reset();
  m_dissolvings.reset();
  m_bullets.reset();
  m_wave_effect.reset();
  m_statistic.reset();
  m_next_mission.reset();
  m_game_over.reset();
  m_banners.reset();
  m_in_game_menu.reset();
  // The managers that refer to the world and the camera go before them.
  m_next_attack.reset();
  m_entry_markers.reset();
  m_towers.reset();
  m_enemies.reset();
  m_wave_snapshot.reset();
  m_world.reset();
  m_pan_zoom.reset();
  m_hud.reset();
  m_confirmation.reset();
  m_all_missions.reset();
}

Bool cGame::startWorldMission(Int world, Int mission) {
  if (!m_world->selectWorld(world)) return false;
  state().m_world = world;
  m_ambient.reset();
  if (cExplodingManager* effects = cExplodingManager::instance()) {
    // Only the battlefield advances its weather.
    m_ambient = effects->createEmitter(kWeather[world % 3]);
    cExplodingManager::unregisterEmitter(m_ambient.get());
  }
  return startMission(mission);
}

Bool cGame::startMission(Int mission) {
  if (!m_world->loadMission(mission)) return false;
  state().m_mission = mission;
  m_in_game_menu->setMissionInfo(m_world->getTitle(), mission);
  const Int opens_next = m_world->getMissionsToOpenNextWorld();
  if (opens_next >= 0 && mission >= opens_next)
    state().setInt("unlocked_worlds", std::max(state().getInt("unlocked_worlds", 0), state().m_world + 2));
  gameRandom().seed(cGameRandom::missionSeed(state().m_world, mission));

  if (!startWave(0)) {
    Engine::logMessage("(EE) Can't start mission from first wave. Something wrong!");
    if (m_world->getWaveCount() == 0) {
      Engine::logMessage("(EE) Mission %d of world %d has no waves; it counts as won.", mission, state().m_world);
      m_phase = kPhaseWaveFinished;
    }
  }
  m_pan_zoom->reset();
  m_dissolvings->clear();
  m_towers->clearTowers();
  m_enemies->clear();
  m_bullets->clear();
  m_statistic->reset();
  state().m_enemies_killed = 0;
  state().m_towers_spent = 0;
  setSpeedUpOff();
  setPaused(true);
  m_towers_bar->loadHeroSlotRecords();
  return true;
}

Bool cGame::startWave(Int wave) {
  m_phase = kPhasePlaying;
  const Int count = m_world->getWaveCount();
  if (wave < 0 || wave >= count) return false;
  m_world->startWave(wave);
  m_statistic->setWave(wave + 1, count);
  m_wave_effect->show(wave + 1);
  m_wave_snapshot->save();
  return true;
}

Int cGame::update(Float dt) {
  if (!m_world) return 0;
  if (m_confirmation) {
    if (m_confirmation->update(dt)) m_confirmation.reset();
    return 0;
  }
  if (m_all_missions) {
    if (!m_all_missions->update(dt)) return 0;
    m_all_missions.reset();
    return kBattleMissionSelection;
  }
  const Float factor = state().m_speed_up ? static_cast<Float>(state().m_speed_factor) : 1.0f;
  const Float scaled = dt * factor;
  if (m_ambient) m_ambient->update(dt);
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->updateAll(scaled);
  if (m_floating) m_floating->update(scaled);
  m_wave_effect->update(dt);
  m_entry_markers->update(dt);

  Int result = 0;
  Bool done = false;
  updatePhase(dt, scaled, result, done);
  if (done) return result;
  if (!state().m_manage_towers) {
    if (m_next_mission->isVisible() || m_game_over->isVisible() || m_in_game_menu->isVisible())
      return m_screen_result;
    updateHud(dt);
  }
  return m_screen_result;
}

void cGame::updateHud(Float dt) {
  switch (m_hud->update(dt)) {
    case kHudBack:
      if (g_tool_tip) g_tool_tip->clear();
      m_phase = kPhaseMenu;
      m_enemies->stopEngineSounds();
      m_in_game_menu->setVisible(true);
      break;
    case kHudPause:
      if (const guiCheckBox* box = hudCheckBox(kHudPause)) m_pause_checked = box->isChecked();
      if (applyPause()) setSpeedUpOff();
      break;
    case kHudSpeedUp:
      if (const guiCheckBox* box = hudCheckBox(kHudSpeedUp)) m_speed_up_checked = box->isChecked();
      setPaused(false);
      setSpeedUp(true);
      break;
    default:
      break;
  }
}

guiCheckBox* cGame::hudCheckBox(Int id) const {
  return m_hud ? dynamic_cast<guiCheckBox*>(m_hud->findById(id)) : nullptr;
}

void cGame::setPauseToggle(Bool on) {
  m_pause_checked = on;
  if (guiCheckBox* box = hudCheckBox(kHudPause)) box->setChecked(on);
}

void cGame::setSpeedUpToggle(Bool on) {
  m_speed_up_checked = on;
  if (guiCheckBox* box = hudCheckBox(kHudSpeedUp)) box->setChecked(on);
}

void cGame::highlightPauseButton(Bool on) {
  auto* box = dynamic_cast<cGlowCheckBox*>(hudCheckBox(kHudPause));
  if (!box) return;
  box->setGlow(on);
  if (!on || !g_tool_tip) return;
  Vector2 at;
  box->getScreenPosition(at);
  g_tool_tip->queueTip(kTipPause, at, false);
}

void cGame::updatePhase(Float dt, Float scaled_dt, Int& result, Bool& done) {
  auto takeResult = [&](Bool closed) {
    if (!closed) return;
    result = m_screen_result;
    m_screen_result = 0;
    done = true;
  };
  switch (m_phase) {
    case kPhasePlaying:
      m_statistic->update(dt);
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
  const Int type = m_towers_bar->update(dt, nullptr);
  if (type != -1) m_towers->startDrag(type, kDragHeroInManagement);
  m_towers->update(dt);
  if (state().m_manage_towers) return;
  // The player closed the management view: straight on when no tower had
  // stood, else asked whether heroes are done.
  if (m_towers->getHeroTowersChanged())
    finishAfterBattle();
  else
    showHeroConfirmation();
}

void cGame::updateBattle(Float dt) {
  cFixedStep::run(dt, [this](Float step) { return battleStep(step); });
}

Bool cGame::battleStep(Float step) {
  if (state().m_lives <= 0) {
    m_towers->destroyTowersOnPlaces(m_world->getExtraPlaces());
    if (!spawnedEffectsAlive()) {
      playSound("game_over");
      endBattle(kBattleLost);
    }
  } else {
    Bool from_hero_slot = false;
    const Int type = m_towers_bar->update(step, &from_hero_slot);
    if (type != -1) m_towers->startDrag(type, from_hero_slot ? kDragHeroInBattle : kDragNewTower);
    m_towers->update(step);
    if (!state().m_paused) {
      m_dissolvings->update(step);
      m_enemies->update(step);
      m_bullets->update(step);
      const Bool wave_done = m_world->update(step);
      if (wave_done && !spawnedEffectsAlive() && !m_enemies->hasEnemies()) m_phase = kPhaseWaveFinished;
    }
  }
  // A lost battle or a finished wave ends the frame's steps.
  return m_phase == kPhasePlaying;
}

Bool cGame::spawnedEffectsAlive() const {
  const cExplodingManager* effects = cExplodingManager::instance();
  return effects && effects->getSpawnedCount() > 0;
}

void cGame::gradeMission() {
  playSound("mission_completed");
  MissionOutcome outcome;
  outcome.m_world = state().m_world;
  outcome.m_mission = state().m_mission;
  outcome.m_mission_count = m_world->getMissionCount();
  outcome.m_lives = state().m_lives;
  for (Int i = 0; i < 3; ++i) outcome.m_rewards[i] = m_world->getMissionReward(i);
  outcome.m_kills = state().m_enemies_killed;
  outcome.m_money_spent = state().m_towers_spent;
  outcome.m_money_left = state().m_money;
  outcome.m_towers_built = m_towers->getTowersBuilt();
  outcome.m_world_title = wideToUtf8(m_world->getTitle());
  cMissionGrader grader(state());
  m_next_mission->showResult(grader.grade(outcome));
  if (cNotification* notification = state().getNotification())
    for (Int item : grader.getNotifications()) notification->show(item);
  endBattle(kBattleWon);
  state().saveProfile();
}

void cGame::endBattle(Int result) {
  const Bool lost = result == kBattleLost;
  m_phase = lost ? kPhaseLost : kPhaseManagement;
  setSpeedUpOff();
  m_bullets->clear();
  m_enemies->clear();
  m_towers->dropFloatedTower();
  if (m_phase == kPhaseManagement) {
    m_towers_bar->setManagement(true);
    m_towers->reapplyRecords();
  }
  m_entry_markers->clear();
  m_banners->start(lost, result);
  m_world->setGameOverTint(lost);
}

void cGame::finishAfterBattle() {
  m_phase = m_banners->getResult();
  m_banners->dropCurrent();
  if (m_phase == kPhaseNextMission) {
    m_towers_bar->loadHeroSlotRecords();
    state().saveProfile();
    m_next_mission->setVisible(true);
  } else if (m_phase == kPhaseGameOver) {
    m_game_over->setVisible(true);
  }
  if (iTutorialManager* tutorial = getTutorialManager()) tutorial->removeStep(kStepTowersManagement);
}

void cGame::goToNextMission() {
  if (startMission(state().m_mission + 1)) {
    m_screen_result = kBattleShopBeforeNext;
    return;
  }
  const Int next_world = state().m_world + 1;
  const char* key = formatProfileKey(kKeyMissionState, next_world, 0);
  if (state().getInt(key, 0) == 0) state().setInt(key, 1);
  state().setInt("unlocked_worlds", std::max(state().getInt("unlocked_worlds", 0), state().m_world + 2));
  if (!startWorldMission(next_world, 0)) m_screen_result = kBattleMissionSelection;
}

void cGame::restartMission() {
  m_towers_bar->storeHeroSlotRecords();
  startMission(state().m_mission);
}

void cGame::continueAfterWin() {
  if (state().m_mission + 1 < m_world->getMissionCount() ||
      state().m_world + 1 < cGameState::getPlayableWorldsCount())
    goToNextMission();
  else
    showAllMissionsCompleted();
}

void cGame::leaveBattle(Int result) {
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
  if (paused) m_enemies->stopEngineSounds();
  return paused;
}

void cGame::setPaused(Bool on) {
  setPauseToggle(on);
  if (applyPause()) setSpeedUpOff();
}

void cGame::setSpeedUp(Bool on) {
  const Bool value = on && m_speed_up_checked;
  setSpeedUpToggle(value);
  state().m_speed_up = value;
}

void cGame::onAppPause() {
  if (!m_towers) return;
  m_towers->dropFloatedTower();
  if (state().m_manage_towers) return;
  setPaused(true);
  setSpeedUpOff();
}

void cGame::storeHeroSlots() {
  if (m_towers_bar) m_towers_bar->storeHeroSlotRecords();
}

Bool cGame::isInputBlocked() const {
  return m_next_mission->isVisible() || m_game_over->isVisible() || m_in_game_menu->isVisible() || m_confirmation ||
         m_statistic->isDialogVisible() || !m_towers_bar->isIdle() || m_all_missions;
}

void cGame::draw() {
  if (!m_world) return;
  gfxRenderer* renderer = gfxRenderer::instance();
  if (g_screen_size_changed) m_pan_zoom->reset();
  m_pan_zoom->applyView();
  m_world->draw();
  m_dissolvings->draw();
  m_enemies->drawGround();
  m_world->drawPlaces();
  m_towers->drawPlatforms();
  m_towers->drawTowers();
  m_bullets->draw();
  m_enemies->drawAir();
  m_enemies->drawHealthBars();
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->drawAll();
  if (m_floating) m_floating->draw();
  if (m_ambient) m_ambient->draw(-1);

  renderer->setZoom(1.0f);
  renderer->setViewOffset(0.0f, 0.0f);
  renderer->applyView();
  drawOverlay();
  m_towers->drawInfo();
  m_towers_bar->draw();
  m_pan_zoom->applyView();
  m_towers->drawFloated();
  renderer->setZoom(1.0f);
  renderer->setViewOffset(0.0f, 0.0f);
  renderer->applyView();
  m_next_attack->draw();
  m_wave_effect->draw();
  if (!state().m_manage_towers) m_hud->draw();
  m_statistic->draw();
  m_banners->draw();
  m_entry_markers->draw();
  m_next_mission->draw();
  m_game_over->draw();
  m_in_game_menu->draw();
  if (m_confirmation) m_confirmation->draw();
  if (m_all_missions) m_all_missions->draw();
}

void cGame::drawOverlay() {
  if (!m_overlay) return;
  const UInt width = static_cast<UInt>(m_overlay->getWidth());
  const UInt height = static_cast<UInt>(m_overlay->getHeight());
  // An overlay without a size has nothing to stretch.
  if (width == 0 || height == 0) return;
  m_overlay_scale_x = static_cast<Float>(g_screen_width) / static_cast<Float>(width);
  m_overlay_scale_y = static_cast<Float>(g_screen_height) / static_cast<Float>(height);
  m_overlay->drawTransformed(0.0f, 0.0f, 0.0f, m_overlay_scale_x, m_overlay_scale_y);
}

Bool cGame::spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) {
  cEnemyBase* unit = m_enemies ? m_enemies->spawn(type, colour, static_cast<Int>(path_id), 0.0f) : nullptr;
  if (unit) unit->applyWaveFactors(factors);
  return unit != nullptr;
}

Int cGame::getEnemyKind(UInt type) const { return m_enemies ? m_enemies->getKind(type) : -1; }

void cGame::setEntryMarker(UInt path_id, Bool on) {
  if (m_entry_markers) m_entry_markers->setMarker(static_cast<Int>(path_id), on);
}

void cGame::clearEntryMarkers() {
  if (m_entry_markers) m_entry_markers->clear();
}

void cGame::spawnEffect(const char* name, const Vector2& at) {
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->spawnEffect(name, &at);
}

cEnemyManager* getEnemyManager() { return cGame::instance() ? cGame::instance()->getEnemies() : nullptr; }

cTowersManager* getTowersManager() { return cGame::instance() ? cGame::instance()->getTowers() : nullptr; }

cBulletsManager* getBulletsManager() { return cGame::instance() ? cGame::instance()->getBullets() : nullptr; }

cDissolvingManager* getDissolvingManager() {
  return cGame::instance() ? cGame::instance()->getDissolvings() : nullptr;
}

cEntryPointMarkers* getEntryPointMarkers() { return cGame::instance() ? cGame::instance()->getMarkers() : nullptr; }

cPanZoom* getBattlePanZoom() { return cGame::instance() ? cGame::instance()->getPanZoom() : nullptr; }
