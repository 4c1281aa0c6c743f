/*
 * Owns the running tutorial steps and two bit masks over step types: done, which is loaded from
 * and saved to the profile, and active, which blocks a second creation. createStep checks both
 * masks, marks the type active and builds the step through makeStep. update runs each step and,
 * once it has finished, moves its type into done and drops it. removeStep and loadDoneMask are the
 * only ways a type leaves the active mask.
 */
#include "game/controls/tutorial/tutorialmanager.h"

#include <algorithm>

#include "game/controls/battlefield.h"
#include "game/controls/panzoom.h"
#include "game/controls/tutorial/tutorial.h"
#include "game/controls/tutorial/tutorialshopbutton.h"
#include "game/controls/tutorial/tutorialshopbuyupgrade.h"
#include "game/controls/tutorial/tutorialtowerdeployment.h"
#include "game/controls/tutorial/tutorialtowerhint.h"
#include "game/controls/tutorial/tutorialtowerrepair.h"
#include "game/controls/tutorial/tutorialtowersmanagement.h"
#include "game/controls/tutorial/tutorialtowerupgrade.h"
#include "game/controls/tutorial/tutorialunpausegame.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace {

// The profile value of the done mask. The progress store calls in while it
// is being built, before the game reaches it, so the value is read from the
// profile's values directly.
const char* const kDoneMaskKey = "tutorial_already_shown";
const char* const kFileName = "help/tutorial.xml";

// Types are taken modulo 32, so types 32 apart share one bit: type 33 gives 1u << 1 = 2, the bit
// of type 1.
UInt bitOf(Int type) { return 1u << (static_cast<UInt>(type) & 31u); }

// The demonstrations read their element of the tutorial's file when they
// are made; the file is not held in between.
std::unique_ptr<cTutorial> makeDemonstration(UInt type) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // Each call fetches the file anew and releases it once the step's constructor has read its
  // element.
  Engine::cXML* document = resources ? resources->getXML(kFileName) : nullptr;
  std::unique_ptr<cTutorial> step;
  // Every type but deployment builds the towers management step; makeStep sends only these two
  // types here.
  if (type == kTutorialDeployment) {
    step = std::make_unique<cTutorialTowerDeployment>(document);
  } else {
    step = std::make_unique<cTutorialTowersManagement>(document);
  }
  if (document) document->release();
  return step;
}

std::unique_ptr<cTutorial> makeStep(UInt type) {
  switch (type) {
    case kTutorialDeployment:
    case kTutorialManagement: return makeDemonstration(type);
    case kTutorialUnpause: return std::make_unique<cTutorialUnpauseGame>();
    case kTutorialShopButton: return std::make_unique<cTutorialShopButton>();
    case kTutorialShopBuyUpgrade: return std::make_unique<cTutorialShopBuyUpgrade>();
    // The upgrade and repair steps are tower hints; offerTowerHint casts them back and calls
    // setup.
    case kTutorialTowerUpgrade: return std::make_unique<cTutorialTowerUpgrade>();
    case kTutorialTowerRepair: return std::make_unique<cTutorialTowerRepair>();
    default: return nullptr;
  }
}

}  // namespace

cTutorialManager::cTutorialManager() = default;

cTutorialManager::~cTutorialManager() = default;

cTutorial* cTutorialManager::createStep(UInt type) {
  const UInt bit = bitOf(static_cast<Int>(type));
  // A refused creation returns null, so callers tell a new step from a blocked type by the pointer
  // alone.
  if ((m_done & bit) != 0 || (m_active & bit) != 0) return nullptr;
  // Set before the step exists: an unknown type stays blocked as well.
  m_active |= bit;
  std::unique_ptr<cTutorial> step = makeStep(type);
  if (!step) return nullptr;
  m_steps.push_back(std::move(step));
  return m_steps.back().get();
}

void cTutorialManager::offerTowerHint(UInt type, cTowerBase* tower) {
  // Null when the type is blocked or the created step is not a tower hint; a non-hint step created
  // here still runs.
  auto* hint = dynamic_cast<cTutorialTowerHint*>(createStep(type));
  if (!hint) return;
  // A hint seen before does not show again: stopping the battle would leave
  // the player nothing to read.
  iBattlefield* battlefield = hint->willShowTip() ? getBattlefield() : nullptr;
  if (battlefield) {
    battlefield->setPaused(true);
    if (cPanZoom* view = battlefield->getPanZoom()) view->reset();
  }
  // setup runs after the pause and camera reset, so the tip is placed at the tower's point in the
  // reset view.
  hint->setup(tower);
}

void cTutorialManager::update(Float dt) {
  // An index loop, because erasing shifts the next step into slot i, which the continue then
  // updates in the same frame.
  for (std::size_t i = 0; i < m_steps.size();) {
    m_steps[i]->update(dt);
    if (m_steps[i]->isFinished()) {
      // The type also stays in the active mask, so a finished type cannot start again even before
      // the next load.
      m_done |= bitOf(m_steps[i]->getType());
      m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void cTutorialManager::draw() {
  // Clearing destroys the steps, so their destructors switch off the glows and previews they left.
  if (g_screen_size_changed) m_steps.clear();
  for (const auto& step : m_steps) step->draw();
}

void cTutorialManager::removeStep(Int type) {
  // The bit is freed even when no step of the type runs; a done type still stays blocked by
  // m_done.
  m_active &= ~bitOf(type);
  auto found = std::find_if(m_steps.begin(), m_steps.end(), [type](const auto& s) { return s->getType() == type; });
  // Only the first step of the type is erased.
  if (found != m_steps.end()) m_steps.erase(found);
}

cTutorial* cTutorialManager::findStep(Int type) const {
  for (const auto& step : m_steps)
    if (step->getType() == type) return step.get();
  return nullptr;
}

Bool cTutorialManager::isStepDone(Int type) const { return (m_done & bitOf(type)) != 0; }

void cTutorialManager::loadDoneMask() {
  // The steps are dropped first, so their destructors run before the masks change.
  m_steps.clear();
  Int mask = 0;
  Engine::findProperty<Engine::ePropertyType::Int>(kDoneMaskKey, mask);
  m_done = static_cast<UInt>(mask);
  // Active restarts as a copy of done, which frees every type that was only running.
  m_active = m_done;
}

void cTutorialManager::saveDoneMask() {
  Engine::setProperty<Engine::ePropertyType::Int>(kDoneMaskKey, static_cast<Int>(m_done));
}

std::unique_ptr<iTutorialManager> makeTutorialManager() { return std::make_unique<cTutorialManager>(); }
