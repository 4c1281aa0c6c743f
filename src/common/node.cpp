#include "common/node.h"

#include <limits>
#include <optional>

#include "common/arrayrange.h"
#include "log/log.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "towers_hierarchy.xml";
// Coins on the battlefield and stars in the shop: far beyond any sound
// design, yet a cumulative price, three prices a node down at most 256
// nested elements (the XML reader's limit), stays below Int's limit.
constexpr Int kMaxPrice = 1000000;
static_assert(3.0 * kMaxPrice * Engine::cXML::kMaxDepth < std::numeric_limits<Int>::max(), "prices fit an Int");
// What a damaged price becomes: about the data set's middle price, never
// free.
constexpr Int kFallbackPrice = 100;
constexpr Int kFallbackShopPrice = 10;
// A damaged value that takes the node's own default.
constexpr std::optional<Float> kOwnDefault;

cArray<Int, 3> filled(Int value) {
  cArray<Int, 3> values;
  values.fill(value);
  return values;
}

}  // namespace

cNode::cNode(Engine::iXML* element, cNode* parent, Int depth, Float sell_coefficient, Float repair_coefficient)
    : m_parent(parent), m_depth(depth) {
  m_slow.fill(1.0f);
  m_slow_probability.fill(1.0f);
  m_slow_unit.fill(1);
  m_defense.fill(1.0f);
  m_defense_probability.fill(1.0f);
  m_hit_coefficient.fill(1.0f);
  if (parent) m_hit_coefficient = parent->m_hit_coefficient;
  const char* const file = element ? element->getFileName().c_str() : "";
  if (element) {
    m_tower_name = wideToUtf8(element->getAttribute(L"tower_name"));
    m_icon_name = wideToUtf8(element->getAttribute(L"icon_name"));
    readLevels(*element, L"price", m_price, 1, kMaxPrice, file, filled(kFallbackPrice), eLevels::kEvery);
    // A shop level of 0 stars is sound (the first one of a root is free); a
    // level the list leaves out is not, as a price left out is not.
    readLevels(*element, L"price_shop", m_price_shop, 0, kMaxPrice, file, filled(kFallbackShopPrice), eLevels::kEvery);
  }
  for (UInt i = 0; i < 3; ++i) m_sell[i] = m_repair[i] = getCumulativePrice(i);
  m_sell.scale(sell_coefficient);
  m_repair.scale(repair_coefficient);
  if (!element) return;
  readValues(*element, file);
  checkValues();

  const UInt count = element->getChildCount();
  if (count > 2) Engine::logMessage("(WW) Too many nodes in %s", kFile);
  for (UInt k = 0; k < 2 && k < count; ++k) {
    Engine::iXML* child = nullptr;
    if (element->getChildAt(k, child, nullptr) && child)
      m_children[k] = std::make_unique<cNode>(child, this, depth + 1, sell_coefficient, repair_coefficient);
  }
}

cNode::~cNode() = default;

template <typename T, std::size_t N>
void cNode::readLevels(const Engine::iXML& element, const wchar_t* key, cArray<T, N>& values, T low, T high,
                       const char* file, const cArray<T, N>& fallback, eLevels levels) {
  if (!readInRange(element, key, values, low, high, file, fallback, levels, owner().c_str())) m_damaged = true;
}

// Each list within a generous range around what the data set uses
// (docs/combat.md). A damaged value takes a sound one at its level: where
// the node's default is none (a gun that never fires, a tower of no health
// or no reach), a fixed one, which also stands for a level the list leaves
// out. The others may be left out: their defaults are sound (no slow, no
// defense), and a missing experience span is reported below.
void cNode::readValues(const Engine::iXML& element, const char* file) {
  struct Levels {
    const wchar_t* key;
    cArray<Float, 3>& values;
    Float low, high;
    std::optional<Float> fallback;
  };
  const Levels levels[] = {
      {L"experience", m_experience, 0.0f, 1000000.0f, kOwnDefault},
      {L"attack_speed", m_attack_speed, 0.1f, 10.0f, 1.0f},
      {L"attack_radius", m_attack_radius, 10.0f, 1000.0f, 150.0f},
      {L"health", m_health, 1.0f, 1000000.0f, 150.0f},
      {L"slow", m_slow, 0.1f, 1.0f, kOwnDefault},
      {L"slow_time", m_slow_time, 0.0f, 30.0f, kOwnDefault},
      {L"slow_probability", m_slow_probability, 0.0f, 1.0f, kOwnDefault},
      {L"defense", m_defense, 0.1f, 10.0f, kOwnDefault},
      {L"defense_time", m_defense_time, 0.0f, 30.0f, kOwnDefault},
      {L"defense_probability", m_defense_probability, 0.0f, 1.0f, kOwnDefault},
  };
  for (const Levels& level : levels) {
    cArray<Float, 3> fallback = level.values;
    if (level.fallback) fallback.fill(*level.fallback);
    readLevels(element, level.key, level.values, level.low, level.high, file, fallback,
               level.fallback ? eLevels::kEvery : eLevels::kMayLeaveOut);
  }
  readLevels(element, L"slow_unit_id", m_slow_unit, 0u, 1u, file, m_slow_unit, eLevels::kMayLeaveOut);
  // A list is read as written: the types it leaves out keep what the node
  // inherits, and 0 spares a type by design ("0 0" spares soldiers and
  // trucks). Only a node left hitting no type at all is no tower: it keeps
  // every inherited coefficient.
  const cArray<Float, 9> inherited = m_hit_coefficient;
  readLevels(element, L"hit_coefficient", m_hit_coefficient, 0.0f, 10.0f, file, inherited, eLevels::kMayLeaveOut);
  Bool hits = false;
  for (UInt type = 0; type < 9; ++type) hits = hits || m_hit_coefficient[type] > 0.0f;
  if (!hits) {
    Engine::logMessage("(WW) File '%s': %s: 'hit_coefficient' = '%s' hits no enemy type.", file, owner().c_str(),
                       wideToUtf8(element.getAttribute(L"hit_coefficient")).c_str());
    m_hit_coefficient = inherited;
    m_damaged = true;
  }
}

// A tower divides by its experience span: data that make it 0 are reported
// here once, and the users guard the division. Its health is given at every
// level.
void cNode::checkValues() const {
  for (UInt i = 0; i < 3; ++i) {
    if (m_experience[i] <= getPreviousExperience(static_cast<Int>(i)))
      Engine::logMessage("(WW) %s: tower '%s' gains no experience span at sublevel %u.", kFile, m_tower_name.c_str(),
                         i);
  }
}

// One file holds every node: its lines name the tower.
String cNode::owner() const { return "tower '" + m_tower_name + "'"; }

cNode* cNode::getChild(UInt index) const { return index < 2 ? m_children[index].get() : nullptr; }

Float cNode::getPreviousExperience(Int sublevel) const {
  if (sublevel > 0) return m_experience[static_cast<UInt>(sublevel - 1)];
  return m_parent ? m_parent->m_experience[2] : 0.0f;
}

void cNode::getSlow(UInt enemy_type, UInt sublevel, Float& factor, Float& time, Float& probability) const {
  if (m_slow_unit[enemy_type] == 0) {
    factor = 1.0f;
    time = 0.0f;
    probability = 0.0f;
    return;
  }
  factor = m_slow[sublevel];
  time = m_slow_time[sublevel];
  probability = m_slow_probability[sublevel];
}

void cNode::getDefense(UInt, UInt sublevel, Float& defense, Float& time, Float& probability) const {
  defense = m_defense[sublevel];
  time = m_defense_time[sublevel];
  probability = m_defense_probability[sublevel];
}

Int cNode::getCumulativePrice(UInt sublevel) const {
  Int total = m_parent ? m_parent->getCumulativePrice(2) : 0;
  for (UInt i = 0; i <= sublevel % 3; ++i) total += m_price[i];
  return total;
}

void cNode::deleteChildren() {
  m_children[0].reset();
  m_children[1].reset();
}
