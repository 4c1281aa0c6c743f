/*
 * Owns the battlefield towers and the one being dragged. Each update runs every tower, removes
 * destroyed ones, picks the tower nearest the pointer for selection and routes panel buttons to
 * repair, sell and upgrade. A drag runs through the floated tower. On release, place() builds the
 * tower for a price, returns a standing tower to its origin or hands it to a hero slot through
 * iTowerEvents. Removals go through take(), and additions go through append() or upgrade's insert
 * at the same index; each of these marks the disc cache stale so findTowerInRange rebuilds it
 * lazily.
 */
#include "game/combat/towersmanager.h"

#include <algorithm>
#include <cmath>

#include "common/appservices.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/gui/notification.h"
#include "common/node.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "files/file_manager.h"
#include "game/combat/camera.h"
#include "game/combat/floatedtower.h"
#include "game/combat/healthbar.h"
#include "game/combat/towerbase.h"
#include "game/combat/towerevents.h"
#include "game/combat/towerhints.h"
#include "game/combat/towerpanel.h"
#include "game/world/world.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

// Set by the constructor and cleared only by the destructor of that same instance.
cTowersManager* g_towers_manager = nullptr;

const char* const kFileName = "game/towers.xml";
constexpr Int kTypeLantern = 2;
// The distance per axis within which a tower counts as standing on one of destroyTowersOnPlaces'
// places.
constexpr Float kPlaceTolerance = 5.0f;
constexpr Int kLanternsForNotice = 50;
constexpr Int kLanternsNotice = 11;
constexpr Int kFullyUpgradedForNotice = 7;
constexpr Int kFullyUpgradedNotice = 12;

void showNotice(Int index) {
  if (cNotification* notice = g_game_state ? g_game_state->getNotification() : nullptr) notice->show(index);
}

void playSound(const char* name) {
  if (g_game_sounds) g_game_sounds->play(name);
}

// With no game state, money reads as 0.
Int money() { return g_game_state ? g_game_state->m_money : 0; }

Bool managing() { return g_game_state && g_game_state->m_manage_towers; }

}  // namespace

cTowersManager::cTowersManager(cWorld* world, const iCamera* camera) : m_world(world), m_camera(camera) {
  g_towers_manager = this;
  // A missing file comes back from the resource manager as an empty
  // document, like a file that holds nothing: only the file manager tells
  // the two apart.
  Engine::iFileManager* files = Engine::iFileManager::instance();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // Asking the file manager first lets a missing file and an empty one log different errors.
  m_document = files && resources && files->fileExists(kFileName) ? resources->getXML(kFileName) : nullptr;
  if (!m_document)
    Engine::logMessage("(EE) File '%s' not found.", kFileName);
  else if (m_document->getChildCount() == 0)
    Engine::logMessage("(EE) File '%s' holds no elements.", kFileName);
  Float test_radius = 35.0f;
  if (m_document) readInRange(*m_document, L"tower_max_test_radius", test_radius, 1.0f, 1000.0f, kFileName);
  // The square is stored so that pointer distances can be compared without a square root: 35 gives
  // 1225.
  m_test_radius_squared = test_radius * test_radius;
  m_floated = std::make_unique<cFloatedTower>(m_document, camera);
  m_health_bar = std::make_unique<cHealthBar>();
  if (g_game_state) m_tower_c_built = g_game_state->getInt("towers_c_builded", 0);
}

cTowersManager::~cTowersManager() {
  // Saves the lantern count first. clearTowers still uses m_floated and m_info, so those are reset
  // only after it.
  if (g_game_state) g_game_state->setInt("towers_c_builded", m_tower_c_built);
  clearTowers();
  m_floated.reset();
  m_info.reset();
  if (m_document) m_document->release();
  if (g_towers_manager == this) g_towers_manager = nullptr;
}

cTowersManager* cTowersManager::instance() { return g_towers_manager; }

void cTowersManager::setPanel(std::unique_ptr<iTowerPanel> panel) { m_info = std::move(panel); }

Bool cTowersManager::isDragging() const { return m_floated->isActive(); }

void cTowersManager::select(cTowerBase* tower) {
  if (m_selected) m_selected->setHighlight(false);
  m_selected = tower;
  if (m_selected) m_selected->setHighlight(true);
  if (m_info) m_info->setTower(tower);
}

void cTowersManager::update(Float dt) {
  Vector2 pointer;
  const Bool pointer_down = isPointerDown(0, &pointer);
  // The pointer is converted to world coordinates before any distance test against the towers.
  if (m_camera) m_camera->screenToWorld(pointer);
  const Bool managing = ::managing();
  Bool panel_active = false;
  // Panel buttons are read only when nothing is dragged and towers are not being managed.
  if (m_info && !isDragging() && !managing) actOnPanel(m_info->update(dt, &panel_active), m_selected);
  // Marks the pointer as taken while a panel button holds it or a managed drag is running.
  m_pointer_in_use = (pointer_down && panel_active) || (managing && isDragging());
  // While paused, towers still update but target nothing.
  const Bool may_target = !(g_game_state && g_game_state->m_paused);

  cTowerBase* candidate = nullptr;
  Float best = m_test_radius_squared;
  // The index advances only for towers that stay. take() removes the destroyed tower at i, so the
  // next tower moves into i.
  for (std::size_t i = 0; i < m_towers.size();) {
    cTowerBase* tower = m_towers[i].get();
    // The towers and their guns lie apart in memory: the next ones are asked
    // for while this one searches.
    if (i + 2 < m_towers.size()) __builtin_prefetch(m_towers[i + 2].get());
    if (i + 1 < m_towers.size()) m_towers[i + 1]->prefetchGuns();
    if (tower->update(dt, may_target)) {
      if (tower == candidate) candidate = nullptr;
      take(i);
      continue;
    }
    if (pointer_down) {
      const Vector2 d = tower->getPosition() - pointer;
      const Float squared = d.x * d.x + d.y * d.y;
      // best starts at the squared test radius and the test is strict. So only towers within that
      // radius qualify, and on a tie the earlier tower wins.
      if (squared < best) {
        best = squared;
        candidate = tower;
      }
    }
    offerTutorial(tower);
    ++i;
  }

  // When the pointer is pressed away from every tower, candidate is null and select clears the
  // selection.
  if (!panel_active && pointer_down && isPointerToggled(0) && !isDragging()) {
    select(candidate);
    // In management the picked tower is taken off the field and becomes the dragged one, so it
    // stops updating and no longer blocks its place.
    if (managing && candidate) {
      for (std::size_t i = 0; i < m_towers.size(); ++i) {
        if (m_towers[i].get() != candidate) continue;
        m_floated->startFromTower(take(i), kDragStandingTower);
        break;
      }
    }
  }
  if (isDragging()) build(pointer_down, pointer, dt);
}

void cTowersManager::actOnPanel(Int button, cTowerBase* tower) {
  if (!tower) return;
  switch (button) {
    case iTowerPanel::kRepair:
      repair(tower);
      break;
    case iTowerPanel::kSell:
      if (m_events) {
        m_events->showSellConfirmation();
      } else {
        sell();
      }
      break;
    case iTowerPanel::kUpgradeLeft:
    // Both left buttons and "next" pass first_child true. At level 2 a branch already in the
    // record still overrides the button.
    case iTowerPanel::kUpgradeLeftAlone:
    case iTowerPanel::kUpgradeNext:
      upgrade(tower, true);
      break;
    case iTowerPanel::kUpgradeRightAlone:
    case iTowerPanel::kUpgradeRight:
      upgrade(tower, false);
      break;
    default:
      break;
  }
}

void cTowersManager::offerTutorial(cTowerBase* tower) {
  // A repair hint needs health below 50% and enough money for the full repair cost. An upgrade
  // hint needs canUpgrade and enough money for the node's level-1 price.
  const Bool repairable = tower->getHealthPercent() < 50 && money() >= tower->getRepairCost();
  const Bool upgradable = tower->canUpgrade() && tower->getNode() && money() >= tower->getNode()->getPrice(1);
  if (!repairable && !upgradable) return;
  // A tutorial manager that does not implement iTowerHints offers no hints.
  auto* hints = dynamic_cast<iTowerHints*>(getTutorialManager());
  if (!hints) return;
  if (repairable) hints->offerTowerHint(kTutorialTowerRepair, tower);
  if (upgradable) hints->offerTowerHint(kTutorialTowerUpgrade, tower);
}

// Unlike applyRecord, this stops at the deepest existing child, so a record whose path runs past
// the tree still yields a node.
const cNode* cTowersManager::recordNode(const HeroSlotRecord& record) {
  const cNode* node = g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(record.m_type)) : nullptr;
  for (Int i = 0; i < record.m_depth && node; ++i) {
    const cNode* child = node->getChild(static_cast<UInt>(std::max(record.getDigit(static_cast<UInt>(i)), 0)));
    if (!child) break;
    node = child;
  }
  return node;
}

void cTowersManager::startDrag(Int type, Int mode) {
  if (type < 0 || !g_towers_hierarchy) return;
  const cNode* root = g_towers_hierarchy->getTower(static_cast<UInt>(type));
  if (!root) return;
  std::unique_ptr<cTowerBase> tower;
  // The game state stores the drag source negated: -3 names slot 3, and zero or a positive value
  // means no slot.
  const Int slot = g_game_state ? -g_game_state->m_hero_drag_source : 0;
  if ((mode == kDragHeroInBattle || mode == kDragHeroInManagement) && slot > 0) {
    // A hero tower keeps its branch, sublevel and experience from the slot.
    const HeroSlotRecord record = g_game_state->getHeroSlot(slot);
    tower = createTower(static_cast<UInt>(type), recordNode(record), nullptr);
    tower->setRecord(record);
    tower->applyRecord();
    // Setting the tower's own level refills health and reloads the guns for the recorded sublevel,
    // which applyRecord leaves untouched.
    tower->setLevel(tower->getLevel());
  } else {
    tower = createTower(static_cast<UInt>(type), root, nullptr);
  }
  m_floated->startFromTower(std::move(tower), mode);
  if (m_world) m_world->setGridVisible(true);
}

void cTowersManager::build(Bool pointer_down, const Vector2& pointer, Float dt) {
  // While the pointer is held the tower follows it. The drop is handled on the first update that
  // finds the pointer up.
  if (pointer_down) {
    m_floated->follow(dt, pointer);
    if (managing()) {
      // Over a hero slot the slot previews the tower in its place.
      Vector2 screen = pointer;
      if (m_camera) m_camera->worldToScreen(screen);
      // The dragged tower is hidden while a hero slot previews it.
      m_floated->setVisible(!(m_events && m_events->highlightHeroSlot(m_floated->getTower(), screen)));
    }
    return;
  }
  m_floated->setVisible(true);
  if (m_world) m_world->setGridVisible(false);
  const Int mode = m_floated->getMode();
  // An unknown mode is logged, and the tower stays in the floated holder.
  if (mode < kDragNewTower || mode > kDragStandingTower) {
    Engine::logMessage("(EE) Invalid floating tower type!");
    return;
  }
  place(m_floated->release(), mode);
  // The dragged tower has left the panel, placed or not.
  if (m_info) m_info->setTower(m_selected);
}

void cTowersManager::place(std::unique_ptr<cTowerBase> tower, Int mode) {
  if (!tower) return;
  const Int slot = g_game_state ? -g_game_state->m_hero_drag_source : 0;
  // A standing tower never pays or builds: a hero slot takes it, or it goes back to its origin.
  if (mode == kDragStandingTower) {
    Vector2 screen = m_floated->getPointer();
    if (m_camera) m_camera->worldToScreen(screen);
    if (m_events && m_events->placeInHeroSlot(tower.get(), screen)) return;
    // Without a hero slot to take it, the tower goes back where it stood.
    tower->setPosition(m_floated->getOrigin());
    append(std::move(tower));
    return;
  }
  Vector2 at = tower->getPosition();
  Int price = 0;
  // A new tower pays its node's level-0 price. A hero dragged in battle pays the hero price, and
  // one dragged in management pays nothing.
  if (mode == kDragNewTower && tower->getNode()) price = tower->getNode()->getPrice(0);
  if (mode == kDragHeroInBattle && g_towers_hierarchy)
    price = static_cast<Int>(g_towers_hierarchy->getHeroTowerPrice(static_cast<UInt>(tower->getType())));
  // isPlaceFree snaps the point first, so no two towers end up on the same snapped place.
  const Bool buildable = m_world && m_world->isBuildable(at) && isPlaceFree(at, nullptr);
  const Bool paid = mode == kDragHeroInManagement || money() >= price;
  if (buildable && paid) {
    m_world->snapToPlace(at);
    tower->setPosition(at);
    // A zero-length step without targeting moves the guns to the new position before the first
    // real update.
    tower->update(0.0f, false);
    if (mode != kDragHeroInManagement) {
      pay(price);
      select(nullptr);
      playSound("build_tower");
      ++m_towers_built;
      // Only the 50th lantern shows the notice. The count is saved to the game state by the
      // destructor and read back by the constructor.
      if (tower->getType() == kTypeLantern && ++m_tower_c_built == kLanternsForNotice) showNotice(kLanternsNotice);
    }
    // A hero tower takes its slot's record and empties the slot. Only a placement during
    // management marks the hero towers as changed.
    if (mode != kDragNewTower && slot > 0) {
      tower->setRecord(g_game_state->getHeroSlot(slot));
      g_game_state->setHeroSlot(slot, HeroSlotRecord());
      m_hero_towers_changed = m_hero_towers_changed || mode == kDragHeroInManagement;
    }
    append(std::move(tower));
  }
  // A tower that could not be placed is destroyed when this returns. In hero modes the drag source
  // is still cleared and the slots rebuilt.
  if (mode == kDragNewTower || !g_game_state) return;
  g_game_state->m_hero_drag_source = 0;
  if (m_events) m_events->rebuildHeroSlots();
}

Bool cTowersManager::pay(Int price) {
  // Refuses without changing anything when money falls short. Otherwise the price also counts
  // toward the money spent on towers.
  if (!g_game_state || g_game_state->m_money < price) return false;
  g_game_state->setMoney(g_game_state->m_money - price);
  g_game_state->m_towers_spent += price;
  return true;
}

void cTowersManager::append(std::unique_ptr<cTowerBase> tower) {
  tower->setOnField(true);
  m_towers.push_back(std::move(tower));
  m_places_stale = true;
}

// Clears the selection if needed, keeps the fully-upgraded count and takes the tower off the
// field. The caller decides whether the returned tower lives on.
std::unique_ptr<cTowerBase> cTowersManager::take(std::size_t index) {
  std::unique_ptr<cTowerBase> tower = std::move(m_towers[index]);
  m_towers.erase(m_towers.begin() + static_cast<std::ptrdiff_t>(index));
  m_places_stale = true;
  if (tower.get() == m_selected) select(nullptr);
  if (isFullyUpgraded(*tower)) --m_fully_upgraded;
  tower->setOnField(false);
  return tower;
}

void cTowersManager::dropFloatedTower() {
  m_floated->setVisible(true);
  const Int mode = m_floated->getMode();
  std::unique_ptr<cTowerBase> tower = m_floated->release();
  // Outside management the released tower is destroyed here; in management it goes back to its
  // origin.
  if (tower && g_game_state && g_game_state->m_manage_towers) {
    tower->setPosition(m_floated->getOrigin());
    append(std::move(tower));
  }
  if (mode == kDragHeroInBattle && g_game_state) g_game_state->m_hero_drag_source = 0;
  if (m_world) m_world->setGridVisible(false);
  if (m_info) m_info->setTower(m_selected);
}

Bool cTowersManager::isFullyUpgraded(const cTowerBase& tower) {
  const cNode* node = tower.getNode();
  // Fully upgraded means level 2 on a node with neither of its first two children.
  return tower.getLevel() == 2 && node && !node->getChild(0) && !node->getChild(1);
}

Bool cTowersManager::upgrade(cTowerBase* tower, Bool first_child) {
  // Only a tower on the field can be upgraded.
  auto found = std::find_if(m_towers.begin(), m_towers.end(), [tower](const auto& t) { return t.get() == tower; });
  if (found == m_towers.end() || !tower->getNode()) return false;
  const cNode* node = tower->getNode();
  // Below level 2 the same tower levels up in place, for the price of the next level.
  if (tower->getLevel() < 2) {
    if (!pay(node->getPrice(tower->getLevel() + 1))) return false;
    tower->setLevel(tower->getLevel() + 1);
    if (tower == m_selected && m_info) m_info->setTower(tower);
    // The count rises only when this level-up reaches full upgrade; the seventh such tower shows
    // the notice.
    if (isFullyUpgraded(*tower) && ++m_fully_upgraded == kFullyUpgradedForNotice) showNotice(kFullyUpgradedNotice);
    playSound("upgrade_tower");
    return true;
  }
  HeroSlotRecord& record = tower->getRecord();
  const UInt depth = static_cast<UInt>(node->getDepth());
  // A branch already written in the record's path at this depth wins over the button, so digit 1
  // goes right even from a left button.
  Int branch = record.getDigit(depth);
  if (branch != 0 && branch != 1) branch = first_child ? 0 : 1;
  const cNode* child = node->getChild(static_cast<UInt>(branch));
  if (!child || money() < child->getPrice(0)) return false;
  // The path is padded with '/' before the digit is written: depth 2 on an empty path gives "///",
  // then "//0".
  if (record.m_path.size() <= depth) record.m_path.resize(depth + 1, '/');
  record.m_path[depth] = static_cast<char>('0' + branch);
  std::unique_ptr<cTowerBase> next = createTower(static_cast<UInt>(tower->getType()), child, nullptr);
  next->setRecord(record);
  pay(child->getPrice(0));
  // copyStateFrom records the deeper depth and resets the sublevel, which runs after setRecord
  // copied the updated path.
  next->copyStateFrom(*tower);
  // Read before take(), which clears m_selected.
  const Bool was_selected = tower == m_selected;
  const std::size_t index = static_cast<std::size_t>(found - m_towers.begin());
  take(index);
  next->setOnField(true);
  cTowerBase* placed = next.get();
  // Inserting at the old index keeps the update and draw order unchanged.
  m_towers.insert(m_towers.begin() + static_cast<std::ptrdiff_t>(index), std::move(next));
  m_places_stale = true;
  if (was_selected) select(placed);
  playSound("upgrade_tower");
  return true;
}

void cTowersManager::repair(cTowerBase* tower) {
  if (!tower || !g_game_state) return;
  // Pays what money allows, and a partial payment restores health in proportion.
  const Int cost = std::min(g_game_state->m_money, tower->getRepairCost());
  tower->repair(cost);
  pay(cost);
  playSound("repair_tower");
}

void cTowersManager::sell() {
  if (!m_selected) return;
  for (std::size_t i = 0; i < m_towers.size(); ++i) {
    if (m_towers[i].get() != m_selected) continue;
    // The sell value follows the current health.
    if (g_game_state) g_game_state->addMoney(m_selected->getSellValue());
    playSound("sell_tower");
    take(i);
    return;
  }
}

Bool cTowersManager::isPlaceFree(const Vector2& point, const cTowerBase* except) const {
  Vector2 snapped = point;
  if (m_world) m_world->snapToPlace(snapped);
  for (const auto& tower : m_towers)
    if (tower.get() != except && tower->getPosition() == snapped) return false;
  return true;
}

cTowerBase* cTowersManager::findTowerInRange(const Vector2& point, Float range) const {
  cChainedDiscs::Memo memo;
  return findTowerInRange(point, range, memo);
}

cTowerBase* cTowersManager::findTowerInRange(const Vector2& point, Float range, cChainedDiscs::Memo& memo) const {
  // The disc set is rebuilt from all towers only after a change marked it stale. The index it
  // returns follows m_towers' order.
  if (m_places_stale) {
    std::vector<RangeDisc> places;
    places.reserve(m_towers.size());
    for (const auto& tower : m_towers)
      places.push_back(RangeDisc{tower->getPosition().x, tower->getPosition().y, tower->getRadius()});
    m_places.assign(places);
    m_places_stale = false;
  }
  const Int found = m_places.find(point, range, memo);
  return found < 0 ? nullptr : m_towers[static_cast<std::size_t>(found)].get();
}

std::vector<cTowerBase*> cTowersManager::getTowers() const {
  std::vector<cTowerBase*> towers;
  towers.reserve(m_towers.size());
  for (const auto& tower : m_towers) towers.push_back(tower.get());
  return towers;
}

std::unique_ptr<cTowerBase> cTowersManager::createTower(UInt type, const cNode* node, const Vector2* position) const {
  auto tower = std::make_unique<cTowerBase>(m_document, static_cast<Int>(type), node);
  if (position) tower->setPosition(*position);
  return tower;
}

void cTowersManager::restoreHeroTower(cTowerBase* old, const HeroSlotRecord& record) {
  m_hero_towers_changed = true;
  // Removes the old tower if it is still on the field. Unless the record's type is negative, the
  // record's tower is then rebuilt at the drag origin, selected and added.
  for (std::size_t i = 0; i < m_towers.size(); ++i)
    if (m_towers[i].get() == old) {
      take(i);
      break;
    }
  if (record.m_type < 0) return;
  const Vector2 origin = m_floated->getOrigin();
  std::unique_ptr<cTowerBase> tower = createTower(static_cast<UInt>(record.m_type), recordNode(record), &origin);
  tower->setRecord(record);
  tower->applyRecord();
  tower->setLevel(tower->getLevel());
  select(tower.get());
  append(std::move(tower));
}

void cTowersManager::destroyTowersOnPlaces(const std::vector<Vector2>& places) {
  // The index advances only when the tower stays, because take() shifts the rest down.
  for (std::size_t i = 0; i < m_towers.size();) {
    const Vector2 at = m_towers[i]->getPosition();
    const Bool on_place = std::any_of(places.begin(), places.end(), [&at](const Vector2& place) {
      return std::fabs(at.x - place.x) < kPlaceTolerance && std::fabs(at.y - place.y) < kPlaceTolerance;
    });
    if (on_place) {
      take(i);
    } else {
      ++i;
    }
  }
}

void cTowersManager::clearTowers() {
  select(nullptr);
  // Any dragged tower is dropped first; outside management that destroys it.
  dropFloatedTower();
  m_floated->release();
  m_towers.clear();
  m_places_stale = true;
  m_fully_upgraded = 0;
  m_towers_built = 0;
}

void cTowersManager::reapplyRecords() {
  // Hero towers count as changed only when there are no towers. Each tower's node and level follow
  // its record, and health is left untouched.
  m_hero_towers_changed = m_towers.empty();
  for (auto& tower : m_towers) tower->applyRecord();
}

void cTowersManager::drawPlatforms() {
  for (auto& tower : m_towers)
    if (tower.get() != m_selected) tower->drawPlatform(1.0f);
  // While dragging, the selected platform is not drawn. Otherwise it comes after the panel's
  // range, so it is drawn over it.
  if (!m_selected || isDragging()) return;
  if (m_info) m_info->drawRange();
  m_selected->drawPlatform(1.0f);
}

void cTowersManager::drawTowers() {
  // Drawing layer by layer across all towers puts every gun below every head and the burn effects
  // above them; health bars come last.
  for (Int layer = 0; layer < 4; ++layer)
    for (auto& tower : m_towers) tower->draw(layer, 1.0f);
  for (auto& tower : m_towers) m_health_bar->drawTower(*tower, tower.get() == m_selected);
}

void cTowersManager::drawFloated() {
  if (!isDragging()) return;
  // Each frame it is drawn, the dragged tower is shown in the panel; build and dropFloatedTower
  // point the panel back afterwards.
  if (m_info) m_info->setTower(m_floated->getTower());
  if (!m_floated->isVisible()) return;
  if (m_info) m_info->drawRange();
  m_floated->getTower()->drawPlatform(1.0f);
  m_floated->getTower()->draw(5, 1.0f);
}

void cTowersManager::drawInfo() {
  if (m_info && !isDragging()) m_info->draw();
}
