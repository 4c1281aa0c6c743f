#include "common/towershierarchy.h"

#include <cmath>

#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towerart.h"
#include "common/towerartcheck.h"
#include "log/log.h"
#include "math/mathutil.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "xml/xml.h"

cTowersHierarchy* g_towers_hierarchy = nullptr;

namespace {

// A coefficient outside its range keeps the default 1: a tower never sells
// above its price, a repair never pays the player, a hero tower is never
// free.
Float readCoefficient(const Engine::iXML& towers, const wchar_t* name, Float low, Float high) {
  Float value = 1.0f;
  readInRange(towers, name, value, low, high, towers.getFileName().c_str());
  return value;
}

Bool isTypeTag(const String& tag) {
  for (UInt type = 0; type < kTowerTypeCount; ++type)
    if (tag == towerTypeTag(type)) return true;
  return false;
}

// Pre-order: the node, then child 0's subtree, then child 1's.
void refreshTree(cNode* node, Int type, Int& number) {
  if (!node) return;
  const Int value = g_game_state ? g_game_state->getInt(formatProfileKey(kKeyTowerMaxSublevel, type, number), -1) : -1;
  node->setMaxSublevel(number == 0 && value < 0 ? 1 : value);
  ++number;
  refreshTree(node->getChild(0), type, number);
  refreshTree(node->getChild(1), type, number);
}

}  // namespace

cTowersHierarchy::cTowersHierarchy() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/towers_hierarchy.xml") : nullptr;
  if (!document) return;
  Engine::iXML* towers = nullptr;
  if (document->getChild("towers", towers) && towers) {
    const Float sell = readCoefficient(*towers, L"sell_coefficient", 0.0f, 1.0f);
    const Float repair = readCoefficient(*towers, L"repair_coefficient", 0.0f, 10.0f);
    m_hero_tower_price_coefficient = readCoefficient(*towers, L"hero_tower_price_coefficient", 0.1f, 100.0f);
    readTypes(*towers, sell, repair);
    // The whole tree at once, at start, rather than a tower at every
    // purchase.
    checkTowerArt(m_roots, towers->getFileName().c_str());
  }
  document->release();
}

// The types follow the children in child order, which sorts them by tag: an
// element of another tag would take a type and shift those after it to art
// and buttons of another type, so it is skipped.
void cTowersHierarchy::readTypes(const Engine::iXML& towers, Float sell, Float repair) {
  const UInt count = towers.getChildCount();
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* root = nullptr;
    String tag;
    if (!towers.getChildAt(i, root, &tag) || !root) continue;
    if (!isTypeTag(tag))
      Engine::logMessage("(WW) File '%s': 'towers' holds '%s', which is no tower type (%s to %s); it is skipped.",
                         towers.getFileName().c_str(), tag.c_str(), towerTypeTag(0), towerTypeTag(kTowerTypeCount - 1));
    else if (m_roots.size() < kTowerTypeCount)
      m_roots.push_back(std::make_unique<cNode>(root, nullptr, 0, sell, repair));
  }
}

cTowersHierarchy::~cTowersHierarchy() = default;

cNode* cTowersHierarchy::getTower(UInt type) const { return type < m_roots.size() ? m_roots[type].get() : nullptr; }

void cTowersHierarchy::refreshMaxSublevels() {
  for (UInt type = 0; type < m_roots.size(); ++type) {
    Int number = 0;
    refreshTree(m_roots[type].get(), static_cast<Int>(type), number);
  }
}

UInt cTowersHierarchy::getHeroTowerPrice(UInt type) const {
  const cNode* root = getTower(type);
  if (!root) return 0;
  const Float price = std::ceil(static_cast<Float>(root->getPrice(0)) * m_hero_tower_price_coefficient);
  return price > 0.0f ? static_cast<UInt>(saturateToInt(price)) : 0;
}
