/*
 * Builds and runs the world strip. load creates the slide pager, reads the strip settings, makes
 * one icon per listed world with its lock state from the profile, and opens on the remembered
 * page. update lets the pager handle drags and turns a tap on an open icon into a pick saved to
 * the profile; draw lays the icons out in a row shifted by the page and the drag offset. leave
 * drops the icons and the pager, so load must run again before the strip is shown; update and draw
 * cope with a missing pager.
 */
#include "missionselector/worldselector.h"

#include <algorithm>
#include <cmath>

#include "common/gamestate.h"
#include "common/gui/pagemarker.h"
#include "common/gui/slidepage.h"
#include "common/profilekeys.h"
#include "game/world/worldlist.h"
#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldsummary.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "missionselector/selectionmanager.xml";
// Every world's missions up to this index are opened by unlockAll.
constexpr Int kUnlockedMissions = 30;

// Falls back to the given value when there is no game state.
Int progressInt(const char* key, Int value) { return g_game_state ? g_game_state->getInt(key, value) : value; }

// A divisor from the data: below 1 it would divide by zero or turn the strip.
template <typename T>
T atLeastOne(T value, const char* name) {
  if (value >= T(1)) return value;
  Engine::logMessage("(WW) '%s': world_selector %s is below 1; 1 is used.", kLayoutFile, name);
  return T(1);
}

}  // namespace

cWorldSelector::cWorldSelector(Engine::iXML* layout)
    : m_layout(layout),
      m_remembered_page(progressInt("last_selected_page", 0)),
      m_selected_world(g_game_state ? g_game_state->m_world : 0) {}

cWorldSelector::~cWorldSelector() = default;

void cWorldSelector::readSettings(Engine::iXML& selector) {
  m_lock = std::make_unique<gfxSprite>(&selector, "lock");
  m_coming_soon = std::make_unique<gfxSprite>(&selector, "comming_soon");
  // Reset before parsing so that a missing attribute keeps the icons at full size.
  m_zero_scale = 0.0f;
  fromString(m_zero_scale, selector.getAttribute(L"icon_zero_scale"));
  m_icons_per_page = 1;
  // Stays 1 unless the attribute holds a value from 1 to kMaxIconsPerPage.
  readInRange(selector, L"icons_per_page", m_icons_per_page, 1, kMaxIconsPerPage, kLayoutFile);
  m_slide_page->readSettings(selector, kLayoutFile);
  fromString(m_icon_spacing, selector.getAttribute(L"icons_delta"));
  m_icon_spacing = atLeastOne(m_icon_spacing, "icons_delta");
  // The page width is the number of icons on a page times their spacing, so 2 icons 420 apart give
  // 840; saturateToInt converts the product to Int.
  m_slide_page->m_page_width = saturateToInt(static_cast<Float>(m_icons_per_page) * m_icon_spacing);
}

void cWorldSelector::addWorlds(Engine::iXML* selector) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/worlds.xml") : nullptr;
  if (!document) return;
  Engine::iXML* worlds = nullptr;
  const Int count = listedWorlds(*document, worlds);
  if (worlds) {
    const Int unlocked =
        g_game_state ? g_game_state->getClampedInt("unlocked_worlds", 0, 1, cGameState::kMaxStoredCount) : 0;
    // Ceiling division: 5 worlds at 2 per page make 3 pages, so a remembered page of 4 becomes 2;
    // with no worlds it becomes 0.
    const Int pages = (count + m_icons_per_page - 1) / m_icons_per_page;
    if (m_remembered_page >= pages) m_remembered_page = std::max(pages - 1, 0);
    if (m_remembered_page < 0) m_remembered_page = 0;
    for (Int i = 0; i < count; ++i) {
      Engine::iXML* world = nullptr;
      if (!worlds->getChildAt(static_cast<UInt>(i), world, nullptr) || !world) continue;
      // Each world's total comes from reading its mission file, so building the strip loads every
      // world's file once.
      const Int total = cWorldSummary::readFile(cWorldSummary::pathOf(*world)).m_total_stars;
      auto icon = std::make_unique<cWorldIcon>(world, m_zero_scale, selector, i, total);
      // Such a world is neither seen nor picked: the strip looks empty.
      if (icon->picture().getWidth() <= 0 || icon->picture().getHeight() <= 0)
        Engine::logMessage("(EE) File 'game/worlds.xml': world %d has an icon of no size; it cannot be picked.", i);
      // Coming soon takes priority over the unlocked count for every world but the first; icons
      // past the unlocked count keep the default kLocked.
      if (i > 0 && g_game_state && g_game_state->isWorldComingSoon(i))
        icon->m_state = cWorldIcon::kComingSoon;
      else if (i < unlocked)
        icon->m_state = cWorldIcon::kOpen;
      m_icons.push_back(std::move(icon));
    }
  }
  // Released on every path past the null check, including when no worlds element is found.
  document->release();
}

Int cWorldSelector::load() {
  m_slide_page = std::make_unique<cSlidePage>();
  Engine::iXML* selector = nullptr;
  // Without a world_selector element readSettings is skipped, so no overlay sprites or pager
  // settings are read, and the icons and the page marker get a null element.
  if (m_layout && m_layout->getChild("world_selector", selector) && selector) {
    readSettings(*selector);
  } else {
    selector = nullptr;
  }
  addWorlds(selector);
  const Int icons = static_cast<Int>(m_icons.size());
  // The page count uses the icons actually built, which may be fewer than the listed count when a
  // child cannot be read.
  m_slide_page->m_page_count = (icons + m_icons_per_page - 1) / m_icons_per_page;
  if (m_slide_page->m_page_count > 1) {
    m_show_page_marker = true;
    m_page_marker = std::make_unique<cPageMarker>(selector);
    m_page_marker->m_page_count = m_slide_page->m_page_count;
  }
  m_slide_page->m_page = m_remembered_page;
  return m_remembered_page;
}

void cWorldSelector::leave() {
  m_icons.clear();
  m_lock.reset();
  m_slide_page.reset();
}

Int cWorldSelector::update(Float dt) {
  // When the pager's update returns true, the frame yields no pick.
  if (!m_slide_page || m_slide_page->update(dt)) return 0;
  Vector2 tap;
  if (!m_slide_page->wasTapped(&tap)) return 0;
  for (std::size_t i = 0; i < m_icons.size(); ++i) {
    // The first open icon under the tap wins; taps on locked or coming-soon icons, or taps that
    // miss, fall through to 0.
    if (m_icons[i]->m_state != cWorldIcon::kOpen || !m_icons[i]->hitTest(tap)) continue;
    m_remembered_page = m_slide_page->m_page;
    m_selected_world = static_cast<Int>(i);
    if (g_game_state) {
      g_game_state->setInt("last_selected_page", m_remembered_page);
      g_game_state->m_world = m_selected_world;
    }
    return 1;
  }
  return 0;
}

void cWorldSelector::draw() {
  const Int page = m_slide_page ? m_slide_page->m_page : 0;
  const Float offset = m_slide_page ? m_slide_page->m_offset : 0.0f;
  if (m_show_page_marker && m_page_marker) m_page_marker->m_current_page = page;
  const Float per_page = static_cast<Float>(m_icons_per_page);
  // The first icon is placed so that the icons of page 0 are centred, and each page then shifts
  // left by one page width, plus the drag offset; with a width of 1024, 2 per page, spacing 420,
  // page 1 and no drag, x = (1024 - 420) / 2 - 840 = -538, which puts icons 2 and 3 at 302 and
  // 722.
  Float x = (static_cast<Float>(g_screen_width) - (per_page - 1.0f) * m_icon_spacing) * 0.5f -
            per_page * m_icon_spacing * static_cast<Float>(page) + offset;
  const Float y = static_cast<Float>(g_screen_height) * 0.5f;
  for (const auto& icon : m_icons) {
    icon->setPosition(Vector2(x, y));
    icon->draw();
    // Locked icons get the lock sprite and coming-soon icons the coming-soon sprite, drawn at the
    // icon's position; open icons get none.
    gfxSprite* overlay = icon->m_state == cWorldIcon::kLocked      ? m_lock.get()
                         : icon->m_state == cWorldIcon::kComingSoon ? m_coming_soon.get()
                                                                     : nullptr;
    if (overlay) overlay->drawTransformed(x, y, 0.0f, icon->getScale(), 0.0f);
    x += m_icon_spacing;
  }
  if (m_show_page_marker && m_page_marker) m_page_marker->draw();
}

void cWorldSelector::unlockAll() {
  if (!g_game_state) return;
  const Int count = static_cast<Int>(m_icons.size());
  // The unlocked count becomes the number of icons built, so only the worlds on the strip are
  // opened.
  g_game_state->setInt("unlocked_worlds", count);
  for (Int world = 0; world < count; ++world) {
    m_icons[static_cast<std::size_t>(world)]->m_state = cWorldIcon::kOpen;
    for (Int mission = 0; mission < kUnlockedMissions; ++mission) {
      const char* key = formatProfileKey(kKeyMissionState, world, mission);
      // Only mission states still at 0 are raised to 1, so progress already recorded is kept.
      if (g_game_state->getInt(key, 0) == 0) g_game_state->setInt(key, 1);
    }
  }
}
