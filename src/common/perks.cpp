/*
 * Builds the name-keyed perk table once from the perks file and answers lookups by name. The
 * constructor walks every child of the perks element, skips a name already in the map, loads the
 * five icon strips and three numbers, then releases the document. Every getter goes through find,
 * so a null name and an unknown name both give null or 0.
 */
#include "common/perks.h"

#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

cPerks* g_perks = nullptr;

namespace {

const char* const kFileName = "common/perks.xml";
const char* const kRankTags[3] = {"icon_rank", "icon_rank_medium", "icon_rank_big"};

}  // namespace

cPerks::cPerks() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFileName) : nullptr;
  if (!document) return;
  Engine::iXML* perks = nullptr;
  if (document->getChild("perks", perks) && perks) {
    const UInt count = perks->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      // A child the reader cannot return is skipped, and the loop goes on with the next index.
      if (!perks->getChildAt(i, element, nullptr) || !element) continue;
      String name;
      fromString(name, element->getAttribute(L"name"));
      // The duplicate is found before any icon is built, so a repeated name costs no loading and
      // the first perk keeps its icons.
      if (m_perks.count(name) != 0) {
        Engine::logMessage("(WW) Perk '%s' already loaded", name.c_str());
        Engine::logMessage("(WW) %s: perk '%s' named again; the first stays.", kFileName, name.c_str());
        continue;
      }
      Perk perk;
      perk.game = std::make_unique<gfxAnimation2>(element, "icon_game");
      perk.shop = std::make_unique<gfxAnimation2>(element, "icon_shop");
      for (UInt r = 0; r < 3; ++r) perk.rank[r] = std::make_unique<gfxAnimation2>(element, kRankTags[r]);
      fromString(perk.chance, element->getAttribute(L"chanse"));
      fromString(perk.value, element->getAttribute(L"value"));
      fromString(perk.price, element->getAttribute(L"price"));
      // Perk holds unique_ptrs and cannot be copied, so it is moved into the map.
      m_perks.emplace(name, std::move(perk));
    }
  }
  // The document is released only after the loop, because every perk is read from its elements.
  document->release();
}

cPerks::~cPerks() = default;

const cPerks::Perk* cPerks::find(const char* name) const {
  // A null name is rejected here because building the map key from it is not allowed.
  if (!name) return nullptr;
  auto found = m_perks.find(name);
  return found == m_perks.end() ? nullptr : &found->second;
}

gfxAnimation2* cPerks::getGameIcon(const char* name) const {
  const Perk* perk = find(name);
  return perk ? perk->game.get() : nullptr;
}

gfxAnimation2* cPerks::getShopIcon(const char* name) const {
  const Perk* perk = find(name);
  return perk ? perk->shop.get() : nullptr;
}

gfxAnimation2* cPerks::getRankIcon(const char* name, UInt index) const {
  const Perk* perk = find(name);
  // The index is checked before rank[index] is read, so 3 and above return null instead of reading
  // past the array.
  return perk && index < 3 ? perk->rank[index].get() : nullptr;
}

UInt cPerks::getChance(const char* name) const {
  const Perk* perk = find(name);
  return perk ? perk->chance : 0;
}

UInt cPerks::getValue(const char* name) const {
  const Perk* perk = find(name);
  return perk ? perk->value : 0;
}

UInt cPerks::getPrice(const char* name) const {
  const Perk* perk = find(name);
  return perk ? perk->price : 0;
}
