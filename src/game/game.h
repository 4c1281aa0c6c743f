#pragma once
// The battlefield screen (application mode 3) and the owner of everything
// that exists only while a mission is played. The application keeps one for
// the whole run; each visit precaches, loads (which builds the per-mission
// managers from "game/game.xml" and starts the chosen mission) and purges
// (which deletes them).
//
// One frame: draw paints the world layers under the camera, then the
// screen-space HUD, banners, markers and dialogs; update runs the phase
// machine and, while playing, the battle in fixed steps of 1/60 s (the
// frame's time times 6 with speed-up). Every mission starts paused; towers
// can be built while paused.
//
// Phases: 0 playing, 1 in-game menu, 2 wave finished, 3 next-mission
// dialog, 4 after-mission management, 5 after a lost battle, 6 game-over
// dialog. update returns a BattlefieldResult (common/appmode.h) or 0.
//
// It is the waves' battle events: spawns go to the enemy manager, markers
// to the entry markers. It is the towers manager's events (hero slots, the
// sale's question) and the battlefield its controls see.
#include <memory>

#include "common/resourceloader.h"
#include "core/types.h"
#include "game/combat/towerevents.h"
#include "game/controls/battlefield.h"
#include "game/world/battleevents.h"

class Vector2;
class gfxScreenShade;
class gfxSprite;
class guiCheckBox;
class guiManager;
class cDialog;
class cBulletsManager;
class cDissolvingManager;
class cEmitter;
class cFloatingText;
class cCollectHeroTowers;
class cEnemyManager;
class cEntryPointMarkers;
class cHeroSlots;
class cGameOver;
class cInGameMenu;
class cNextAttack;
class cNextMission;
class cPanZoom;
class cStatistic;
class cTowerBase;
class cTowersBar;
class cTowersManager;
class cWaveInfoEffect;
class cWaveSnapshot;
class cWorld;

enum BattlePhase : Int {
  kPhasePlaying = 0,
  kPhaseMenu = 1,
  kPhaseWaveFinished = 2,
  kPhaseNextMission = 3,
  kPhaseManagement = 4,
  kPhaseLost = 5,
  kPhaseGameOver = 6,
};

// The HUD's widgets, by the id guiManager::update reports.
enum HudWidget : Int {
  kHudBack = 1,
  kHudPauseTitle = 2,
  kHudPause = 3,
  kHudSpeedUp = 4,
};

// The battle results endBattle takes: 6 lost, otherwise won.
constexpr Int kBattleWon = 3;
constexpr Int kBattleLost = 6;

class cGame : public cResourceLoader, public iBattleEvents, public iTowerEvents, public iBattlefield {
 public:
  cGame();
  ~cGame() override;

  // The loaded battlefield; null outside load .. purge.
  static cGame* instance();
  // False draws the overlay as a layer over the world and the hidden grid's
  // marks cell by cell, the pixels the frame filled before it darkened the
  // world's colours and painted the marks into the background (to compare
  // pictures and fill); true unless set.
  static void setFillSavings(Bool on);

  void precache() override;
  void purge() override;
  Bool load() override;

  void draw();
  Int update(Float dt);

  // A dialog or the towers bar keeps the pointer from the battlefield.
  Bool isInputBlocked() const override;
  // The pause toggle's glow; on also queues tool tip 0 at the toggle.
  void highlightPauseButton(Bool on) override;
  // The towers bar writes its hero-slot records into the progress.
  void storeHeroSlots();
  // The window lost its activation.
  void onAppPause();

  Bool startWorldMission(Int world, Int mission);
  Bool startMission(Int mission);
  Bool startWave(Int wave);
  // kBattleLost or a won result.
  void endBattle(Int result);
  void goToNextMission();
  void finishAfterBattle();
  void setPaused(Bool on) override;
  // Takes the pause toggle's state; returns it.
  Bool applyPause();
  void setSpeedUp(Bool on);
  void updateBattle(Float dt);

  // The questions of a battle, each a dialog of its own layout that runs
  // alone while it is open (one at a time; a new one replaces it). A layout
  // without buttons could never be answered: its question is then taken as
  // answered yes, and logged.
  void showSellConfirmation() override;
  void showExitConfirmation();
  void showExitToSelectionConfirmation();
  void showRestartConfirmation();
  void showHeroConfirmation();
  // The notice that every mission is done; closing it leaves for the
  // mission selection.
  void showAllMissionsCompleted();

  // The actions of the next-mission, game-over and in-game-menu dialogs.
  void restartMission();
  void continueAfterWin();
  void leaveBattle(Int result);
  void resumeBattle() { m_phase = kPhasePlaying; }
  void requestScreen(Int result) { m_screen_result = result; }

  Int getPhase() const { return m_phase; }
  Int getScreenResult() const { return m_screen_result; }
  Bool isPauseChecked() const { return m_pause_checked; }
  Bool isSpeedUpChecked() const { return m_speed_up_checked; }
  // The HUD's speed-up toggle as the player clicked it.
  void setSpeedUpChecked(Bool on) { setSpeedUpToggle(on); }

  cWorld* getWorld() const { return m_world.get(); }
  cPanZoom* getPanZoom() const override { return m_pan_zoom.get(); }
  cEnemyManager* getEnemies() const { return m_enemies.get(); }
  cTowersManager* getTowers() const override { return m_towers.get(); }
  cBulletsManager* getBullets() const { return m_bullets.get(); }
  cEntryPointMarkers* getMarkers() const { return m_entry_markers.get(); }
  cTowersBar* getTowersBar() const override { return m_towers_bar.get(); }
  cStatistic* getStatistic() const { return m_statistic.get(); }
  cWaveInfoEffect* getWaveEffect() const { return m_wave_effect.get(); }
  cNextMission* getNextMission() const { return m_next_mission.get(); }
  cGameOver* getGameOver() const { return m_game_over.get(); }
  cDissolvingManager* getDissolvings() const { return m_dissolvings.get(); }
  cFloatingText* getFloatingTexts() const { return m_floating.get(); }
  cEmitter* getAmbientEffect() const { return m_ambient.get(); }
  cInGameMenu* getInGameMenu() const { return m_in_game_menu.get(); }
  cCollectHeroTowers* getBanners() const { return m_banners.get(); }
  cWaveSnapshot* getWaveSnapshot() const { return m_wave_snapshot.get(); }
  guiManager* getHud() const { return m_hud.get(); }
  cDialog* getConfirmation() const { return m_confirmation.get(); }
  cDialog* getAllMissionsDialog() const { return m_all_missions.get(); }
  gfxSprite* getOverlay() const { return m_overlay.get(); }

  // iBattleEvents.
  Bool spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) override;
  Int getEnemyKind(UInt type) const override;
  void setEntryMarker(UInt path_id, Bool on) override;
  void clearEntryMarkers() override;
  void spawnEffect(const char* name, const Vector2& at) override;

  // iTowerEvents.
  Bool highlightHeroSlot(const cTowerBase* tower, const Vector2& screen) override;
  Bool placeInHeroSlot(cTowerBase* tower, const Vector2& screen) override;
  void rebuildHeroSlots() override;

 private:
  void readLayout(Float& zoom_in_factor, Float& zoom_initial);
  Int updateFrame(Float dt);
  void updateHud(Float dt);
  guiCheckBox* hudCheckBox(Int id) const;
  void setPauseToggle(Bool on);
  void setSpeedUpToggle(Bool on);
  using Answer = void (*)(void* game);
  void showConfirmation(const char* file, Answer left, Answer right);
  void createManagers(Float zoom_in_factor, Float zoom_initial);
  // The buttons of the next-mission and game-over dialogs and of the
  // in-game menu.
  void registerDialogActions();
  void deleteManagers();
  Bool battleStep(Float step);
  void updatePhase(Float dt, Float scaled_dt, Int& result, Bool& done);
  void updateManagement(Float dt);
  void gradeMission();
  Bool spawnedEffectsAlive() const;
  void drawOverlay();
  void setSpeedUpOff();
  cHeroSlots* heroSlots() const;

  Int m_phase = kPhasePlaying;
  Int m_screen_result = 0;
  std::unique_ptr<cPanZoom> m_pan_zoom;
  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cNextAttack> m_next_attack;
  std::unique_ptr<cTowersBar> m_towers_bar;
  std::unique_ptr<cEntryPointMarkers> m_entry_markers;
  std::unique_ptr<cWaveInfoEffect> m_wave_effect;
  std::unique_ptr<cStatistic> m_statistic;
  std::unique_ptr<cNextMission> m_next_mission;
  std::unique_ptr<cGameOver> m_game_over;
  std::unique_ptr<cCollectHeroTowers> m_banners;
  std::unique_ptr<cInGameMenu> m_in_game_menu;
  std::unique_ptr<cWaveSnapshot> m_wave_snapshot;
  std::unique_ptr<cDialog> m_confirmation;
  std::unique_ptr<cEmitter> m_ambient;
  std::unique_ptr<cDialog> m_all_missions;
  std::unique_ptr<gfxSprite> m_overlay;
  // The overlay as the darkening of what the world draws, when it is one.
  std::unique_ptr<gfxScreenShade> m_shade;
  Float m_overlay_scale_x = 0.0f;
  Float m_overlay_scale_y = 0.0f;
  std::unique_ptr<cDissolvingManager> m_dissolvings;
  std::unique_ptr<cTowersManager> m_towers;
  std::unique_ptr<cEnemyManager> m_enemies;
  std::unique_ptr<cBulletsManager> m_bullets;
  std::unique_ptr<cFloatingText> m_floating;
  std::unique_ptr<guiManager> m_hud;
  // The pause and speed-up toggles, also without a HUD; the HUD's check
  // boxes show them.
  Bool m_pause_checked = false;
  Bool m_speed_up_checked = false;
  // The world took a step of battle in this frame.
  Bool m_world_stepped = false;
};

// The loaded battlefield's managers; null while none is loaded.
cEnemyManager* getEnemyManager();
cTowersManager* getTowersManager();
cBulletsManager* getBulletsManager();
cDissolvingManager* getDissolvingManager();
cEntryPointMarkers* getEntryPointMarkers();
cPanZoom* getBattlePanZoom();
