#include "game/game.h"

#include <algorithm>

#include "common/appservices.h"
#include "common/dissolvingmanager.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/notification.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "core/platform.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/hud/entrypointmarkers.h"
#include "game/controls/hud/nextattack.h"
#include "game/controls/hud/statistic.h"
#include "game/controls/hud/waveinfoeffect.h"
#include "game/controls/panzoom.h"
#include "game/controls/towerinfo.h"
#include "game/controls/towersbar.h"
#include "game/wavesnapshot.h"
#include "game/world/world.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/floatingtext.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/gui/glowcheckbox.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitexturgent.h"
#include "system/screenshade.h"
#include "xml/xml.h"

namespace {

// The published screen: set by load, cleared by purge or the destructor, and read by instance and
// the free getters.
cGame* g_battlefield = nullptr;
// Chooses whether draw darkens the world through the shade or draws the overlay as a separate
// layer.
Bool g_fill_savings = true;

const char* const kLayoutFile = "game/game.xml";

// Layouts requested by precache so they are in memory when load reads them; the count comes from
// the array itself (19 here), so adding an entry needs no other change.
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

// Above this rating the screen loads in one step.
constexpr Float kFastDevice = 3.2f;

// Dereferences g_game_state without a check, so every caller needs it set; purge tests it first.
cGameState& state() { return *g_game_state; }

// The screen's own pointer and the one its controls reach go together.
void setLoaded(cGame* game) {
  g_battlefield = game;
  // The controls reach the battlefield through setBattlefield, so both pointers must be set and
  // cleared together.
  setBattlefield(game);
}

}  // namespace

cGame::cGame() = default;

cGame::~cGame() {
  // The pointers are cleared only while they still point here, so destroying another instance
  // leaves the published one in place.
  if (g_battlefield == this) setLoaded(nullptr);
}

cGame* cGame::instance() { return g_battlefield; }

void cGame::precache() {
  // The progress display is off only above the threshold: a rating of 4.0 loads without it, while
  // exactly 3.2 still shows it.
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  requestResources(kPrecached, static_cast<UInt>(sizeof(kPrecached) / sizeof(kPrecached[0])));
}

Bool cGame::load() {
  // If the resources fail to load, nothing is built and nothing is published.
  if (!cResourceLoader::load()) return false;
  if (g_towers_hierarchy) g_towers_hierarchy->refreshMaxSublevels();
  // Each visit starts in the playing phase, with no pending screen result and the management view
  // off, whatever the previous visit left behind.
  state().m_manage_towers = false;
  m_phase = kPhasePlaying;
  m_screen_result = 0;

  // Both zoom values stay at 1 when game.xml or its zoom element is missing.
  Float zoom_in_factor = 1.0f;
  Float zoom_initial = 1.0f;
  readLayout(zoom_in_factor, zoom_initial);
  // Effects left over from earlier play are removed before the mission starts.
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->removeAll();
  if (cNotification* notification = state().getNotification()) notification->clearQueue();
  // The managers must exist before the dialog actions are wired and before startWorldMission,
  // which uses the world, the camera and most managers.
  createManagers(zoom_in_factor, zoom_initial);
  registerDialogActions();

  // Published before the mission starts, so code run by startWorldMission that goes through the
  // getters finds this screen.
  setLoaded(this);
  startWorldMission(state().m_world, state().m_mission);
  // The view draws the effects up to its largest zoom; a maximum that is
  // not a number leaves the zoom it started at as the largest.
  if (cExplodingManager* effects = cExplodingManager::instance())
    effects->setDrawScale(std::max(m_pan_zoom->getZoom(), m_pan_zoom->getMaximumZoom()));
  // Only the first mission of the first world creates the deployment and unpause tutorial steps.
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
  // The HUD manager is created even without a layout, so draw and update can always use m_hud; the
  // widgets, overlay, shade and floating text exist only when game.xml loads.
  m_hud = std::make_unique<guiManager>();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!layout) return;
  // The ids match the HudWidget values that updateHud switches on; the pause toggle is a glow
  // check box so that highlightPauseButton can cast to it.
  m_hud->add(std::make_unique<guiButton>(kHudBack, layout, "btnback"));
  m_hud->add(std::make_unique<guiTextUrgent>(kHudPauseTitle, layout, "btnpausetitle"));
  m_hud->add(std::make_unique<cGlowCheckBox>(kHudPause, layout, "btnpause"));
  m_hud->add(std::make_unique<guiCheckBox>(kHudSpeedUp, layout, "btnspeedup"));
  // The pause title starts hidden; applyPause shows it whenever the game is paused.
  m_hud->setVisible(kHudPauseTitle, false);
  Engine::iXML* zoom = nullptr;
  if (layout->getChild("zoom", zoom)) {
    fromString(zoom_in_factor, zoom->getAttribute(L"zoom_in_factor"));
    fromString(zoom_initial, zoom->getAttribute(L"zoom_initial"));
  }
  m_overlay = std::make_unique<gfxSprite>(layout, "overlay");
  // The shade is built from the overlay sprite; draw uses it in place of drawing the overlay when
  // fill savings are on and the shade is not empty.
  m_shade = std::make_unique<gfxScreenShade>(*m_overlay);
  Engine::iXML* floating = nullptr;
  // The floating text is optional; draw and update check it for null.
  if (layout->getChild("floating", floating)) m_floating = std::make_unique<cFloatingText>(floating);
  // The layout is released only after every widget, zoom value and sprite has been read from it.
  layout->release();
}

// Construction order matters: the world comes first, then the camera that takes it, then the
// managers that take both; m_floating must already come from readLayout before the enemy manager
// receives it.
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
  // The info panel is handed over as a unique_ptr, so the towers manager owns it; it shares the
  // same world and camera.
  m_towers->setPanel(std::make_unique<cTowerInfo>(m_world.get(), m_pan_zoom.get()));
  m_towers->setEvents(this);
  m_enemies = std::make_unique<cEnemyManager>(m_world.get(), m_pan_zoom.get());
  // The enemy manager receives the dissolving manager and the floating text, so both are created
  // before this point.
  m_enemies->setMarks(m_dissolvings.get());
  m_enemies->setFloatingText(m_floating.get());
  m_wave_snapshot = std::make_unique<cWaveSnapshot>(this);
}

void cGame::purge() {
  // Unpublished first, so the free getters return null before the managers are deleted.
  if (g_battlefield == this) setLoaded(nullptr);
  // Restores the draw scale that load raised to the view's largest zoom.
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->setDrawScale(1.0f);
  cResourceLoader::purge();
  deleteManagers();
  // The profile is saved after teardown, and only when a game state exists.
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
  // The HUD and any open question or notice go last, after every battle manager.
  m_hud.reset();
  m_confirmation.reset();
  m_all_missions.reset();
}

// Reads the dialogs and the towers bar without checks, so it is valid only between createManagers
// and deleteManagers; the question and the all-missions notice block input simply by existing.
Bool cGame::isInputBlocked() const {
  return m_next_mission->isVisible() || m_game_over->isVisible() || m_in_game_menu->isVisible() || m_confirmation ||
         m_statistic->isDialogVisible() || !m_towers_bar->isIdle() || m_all_missions;
}

void cGame::setFillSavings(Bool on) {
  // The draw path and the world's grid painting are switched together, so both always use the same
  // mode.
  g_fill_savings = on;
  cWorld::setPaintedGrid(on);
}

void cGame::draw() {
  // Nothing is drawn before load builds the world or after purge tears it down.
  if (!m_world) return;
  gfxRenderer* renderer = gfxRenderer::instance();
  // After a screen resize the camera is reset before its view is applied.
  if (g_screen_size_changed) m_pan_zoom->reset();
  m_pan_zoom->applyView();
  // The overlay darkens the world's colours as they are drawn rather than
  // covering the screen once more.
  const Bool shaded = g_fill_savings && m_shade && !m_shade->isEmpty();
  // The shade stays active on the renderer for every world layer until it is cleared below.
  if (shaded) renderer->setShade(m_shade.get());
  m_world->draw();
  m_dissolvings->draw();
  // Ground enemies draw beneath places and towers; air enemies draw after the bullets; health bars
  // draw over both.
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
  // The shade is cleared before the screen-space passes so the HUD is never darkened.
  renderer->setShade(nullptr);

  // A zoom of 1 and a zero offset give the screen-space view that the overlay and HUD use.
  renderer->setZoom(1.0f);
  renderer->setViewOffset(0.0f, 0.0f);
  renderer->applyView();
  // The overlay is drawn as its own layer only when the shade did not already darken the world.
  if (!shaded) drawOverlay();
  // The HUD and the dialogs over the field keep their room in the frame
  // however much the field drew.
  const gfxRenderer::InterfacePiece hud;
  m_towers->drawInfo();
  m_towers_bar->draw();
  // The camera is applied again so the dragged tower draws in world coordinates, then the screen
  // view is restored for the rest.
  m_pan_zoom->applyView();
  m_towers->drawFloated();
  renderer->setZoom(1.0f);
  renderer->setViewOffset(0.0f, 0.0f);
  renderer->applyView();
  m_next_attack->draw();
  m_wave_effect->draw();
  // The HUD is hidden while the after-mission management view is open.
  if (!state().m_manage_towers) m_hud->draw();
  m_statistic->draw();
  m_banners->draw();
  m_entry_markers->draw();
  // The dialogs draw last so they cover the field and HUD; an open question or the all-missions
  // notice draws topmost.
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
  // The scales stretch the sprite over the screen: a 512x256 overlay on a 1024x768 screen gives
  // 2.0 by 3.0.
  m_overlay_scale_x = static_cast<Float>(g_screen_width) / static_cast<Float>(width);
  m_overlay_scale_y = static_cast<Float>(g_screen_height) / static_cast<Float>(height);
  m_overlay->drawTransformed(0.0f, 0.0f, 0.0f, m_overlay_scale_x, m_overlay_scale_y);
}

Bool cGame::spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) {
  // Spawns with 0 as the manager's last argument, then applies the wave factors to the unit it
  // returns; a missing manager or a refused spawn yields false.
  cEnemyBase* unit = m_enemies ? m_enemies->spawn(type, colour, static_cast<Int>(path_id), 0.0f) : nullptr;
  if (unit) unit->applyWaveFactors(factors);
  return unit != nullptr;
}

// Without a manager the answer is -1, the same as an unknown type.
Int cGame::getEnemyKind(UInt type) const { return m_enemies ? m_enemies->getKind(type) : -1; }

void cGame::setEntryMarker(UInt path_id, Bool on) {
  // Ignored while no marker manager exists.
  if (m_entry_markers) m_entry_markers->setMarker(static_cast<Int>(path_id), on);
}

void cGame::clearEntryMarkers() {
  if (m_entry_markers) m_entry_markers->clear();
}

void cGame::spawnEffect(const char* name, const Vector2& at) {
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->spawnEffect(name, &at);
}

// Null when there is no towers bar or the bar has no hero slots; the hero-slot events below then
// answer false or do nothing.
cHeroSlots* cGame::heroSlots() const { return m_towers_bar ? m_towers_bar->getHeroSlots() : nullptr; }

Bool cGame::highlightHeroSlot(const cTowerBase* tower, const Vector2& screen) {
  cHeroSlots* slots = heroSlots();
  return slots && slots->highlightDropTarget(tower, screen);
}

Bool cGame::placeInHeroSlot(cTowerBase* tower, const Vector2& screen) {
  cHeroSlots* slots = heroSlots();
  return slots && slots->placeTower(tower, screen);
}

void cGame::rebuildHeroSlots() {
  if (cHeroSlots* slots = heroSlots()) slots->rebuild();
}

// Each getter goes through the published instance, so it returns null before load and after purge
// even though the cGame object lives on.
cEnemyManager* getEnemyManager() { return cGame::instance() ? cGame::instance()->getEnemies() : nullptr; }

cTowersManager* getTowersManager() { return cGame::instance() ? cGame::instance()->getTowers() : nullptr; }

cBulletsManager* getBulletsManager() { return cGame::instance() ? cGame::instance()->getBullets() : nullptr; }

cDissolvingManager* getDissolvingManager() {
  return cGame::instance() ? cGame::instance()->getDissolvings() : nullptr;
}

cEntryPointMarkers* getEntryPointMarkers() { return cGame::instance() ? cGame::instance()->getMarkers() : nullptr; }

cPanZoom* getBattlePanZoom() { return cGame::instance() ? cGame::instance()->getPanZoom() : nullptr; }
