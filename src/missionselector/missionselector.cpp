/*
 * Builds one world's mission grid from the layout's mission_selector element: readSettings reads
 * the grid shape and spacing, addTexts the title, stars and score, and placeIcons one
 * cMissionButton per mission across pages a screen wide, each state taken from the stored
 * progress. Update and draw do nothing until load has made the slide page; leave drops everything.
 * Each update moves the slide page and lets a click through only when no drag happened, and follow
 * shifts the icons and the marker by the page and the drag.
 */
#include "missionselector/missionselector.h"

#include <algorithm>
#include <cmath>

#include "common/appservices.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/gui/pagemarker.h"
#include "common/gui/slidepage.h"
#include "common/profilekeys.h"
#include "log/log.h"
#include "math/convert.h"
#include "missionselector/missionbutton.h"
#include "missionselector/worldsummary.h"
#include "system/gfxanimation2.h"
#include "system/datavalue.h"
#include "system/gfxrenderer.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"
#include "system/textformat.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "missionselector/selectionmanager.xml";
// Columns or rows of a page, and the largest distance between icons.
constexpr Int kMaxSchemeSide = 100;
constexpr Float kMaxStep = 10000.0f;

// A stored value outside [low, high] is clamped (and logged): a damaged
// profile must still leave a mission to start.
Int progressInt(const char* key, Int value, Int low, Int high) {
  // Without the game state the given default comes back unchecked.
  return g_game_state ? g_game_state->getClampedInt(key, value, low, high) : value;
}

// A text whose own text is the pattern the numbers go into.
guiText* formattedText(Engine::iXML& selector, const char* tag, std::initializer_list<Int> numbers) {
  auto* text = new guiText(0, &selector, tag);
  text->setText(formatNumbers(text->getText(), numbers));
  return text;
}

}  // namespace

cMissionSelector::cMissionSelector(Engine::iXML* layout) : m_layout(layout) {}

cMissionSelector::~cMissionSelector() { leave(); }

void cMissionSelector::readSettings(Engine::iXML& selector) {
  m_page_marker = std::make_unique<cPageMarker>(&selector);
  m_slide_page = std::make_unique<cSlidePage>();
  m_slide_page->readSettings(selector, kLayoutFile);
  // The slide page is one screen wide, matching the page times width offset used by placeIcons and
  // follow.
  m_slide_page->m_page_width = g_screen_width;

  m_scheme = Point(4, 3);
  fromString(m_scheme, selector.getAttribute(L"icons_scheme"));
  if (m_scheme.x < 1 || m_scheme.y < 1) {
    Engine::logMessage("(WW) '%s': mission_selector icons_scheme %d %d has a number below 1; 1 is used.",
                       kLayoutFile, m_scheme.x, m_scheme.y);
    if (m_scheme.x < 1) m_scheme.x = 1;
    if (m_scheme.y < 1) m_scheme.y = 1;
  }
  if (m_scheme.x > kMaxSchemeSide || m_scheme.y > kMaxSchemeSide) {
    Engine::logMessage("(WW) '%s': mission_selector icons_scheme %d %d has a number above %d; %d is used.",
                       kLayoutFile, m_scheme.x, m_scheme.y, kMaxSchemeSide, kMaxSchemeSide);
    // Example: 120 by 3 becomes 100 by 3; each side is clamped on its own.
    m_scheme.x = std::min(m_scheme.x, kMaxSchemeSide);
    m_scheme.y = std::min(m_scheme.y, kMaxSchemeSide);
  }
  m_step = Vector2();
  m_delta = Vector2();
  fromString(m_step, selector.getAttribute(L"icons_padding"));
  fromString(m_delta, selector.getAttribute(L"icons_delta"));
  // Icons a step of 0 or less (or no number) puts on one another hide every
  // mission but one: such a step spreads the grid over the screen instead.
  checkInRange(m_step.x, 1.0f, kMaxStep, static_cast<Float>(g_screen_width) / static_cast<Float>(m_scheme.x + 1),
               kLayoutFile, "icons_padding");
  // The fallback is the screen side over one more than the icons: a 768-high screen with 3 rows
  // gives 192.
  checkInRange(m_step.y, 1.0f, kMaxStep, static_cast<Float>(g_screen_height) / static_cast<Float>(m_scheme.y + 1),
               kLayoutFile, "icons_padding");
  // An icons_delta outside plus or minus 10000 falls back to no shift.
  checkInRange(m_delta.x, -kMaxStep, kMaxStep, 0.0f, kLayoutFile, "icons_delta");
  checkInRange(m_delta.y, -kMaxStep, kMaxStep, 0.0f, kLayoutFile, "icons_delta");
  m_icon = std::make_unique<gfxAnimation2>(&selector, "icons");
}

void cMissionSelector::addTexts(Engine::iXML& selector, const WString& title, Int total_stars) {
  auto* world_title = new guiText(0, &selector, "world_title");
  world_title->setText(title);
  m_texts->add(world_title);
  // Earned stars are clamped to 0 up to cGameState::kMaxStars; 0 is the default passed in.
  const Int earned = progressInt(formatProfileKey(kKeyWorldStars, m_world), 0, 0, cGameState::kMaxStars);
  m_texts->add(formattedText(selector, "info_stars", {earned, total_stars}));
  const Int score = g_game_state ? g_game_state->getWorldScore(static_cast<UInt>(m_world)) : 0;
  m_texts->add(formattedText(selector, "info_score", {score}));
}

void cMissionSelector::markNextMission(Int page, const Vector2& position) {
  m_page_marker->m_current_page = page;
  m_slide_page->m_page = page;
  cExplodingManager* effects = cExplodingManager::instance();
  // Each call makes a new emitter and moves the pages, so the last open mission of the current
  // world in grid order decides both.
  m_marker = effects ? effects->createEmitter("next_mission_marker") : nullptr;
  if (m_marker) m_marker->setPosition(&position);
}

void cMissionSelector::placeIcons(Engine::iXML& selector, Int mission_count) {
  const Int columns = m_scheme.x;
  const Int rows = m_scheme.y;
  // Example: 25 missions on a 4 by 3 scheme give ceil(25 / 12) = 3 pages; no missions give no
  // pages and no icons.
  const Int pages = static_cast<Int>(
      std::ceil(static_cast<Float>(mission_count) / static_cast<Float>(columns * rows)));
  m_page_marker->m_page_count = pages;
  m_slide_page->m_page_count = pages;
  const Int current_world = g_game_state ? g_game_state->m_world : 0;
  // A world the strip shows open always has its first mission to play, even
  // when it was reached by starting a mission rather than finishing the last.
  const Bool reached = m_world == 0 || m_world < progressInt("unlocked_worlds", 1, 1, cGameState::kMaxStoredCount);
  const Float width = static_cast<Float>(g_screen_width);
  const Float height = static_cast<Float>(g_screen_height);
  Int index = 0;
  Int remaining = mission_count;
  for (Int page = 0; page < pages; ++page) {
    // Rows counted as missions left, not the rows they fill: a short last
    // page is centred as if it had that many rows.
    const Int page_rows = std::min(rows, remaining);
    for (Int row = 0; row < page_rows; ++row) {
      // Each row takes up to a full row of what is left: with 2 missions left on a 4 by 3 page,
      // page_rows is 2, the first row holds both and the second holds none.
      const Int row_columns = std::min(columns, remaining);
      for (Int column = 0; column < row_columns; ++column) {
        Int state = progressInt(formatProfileKey(kKeyMissionState, m_world, index), 0, cMissionButton::kLocked,
                                cMissionButton::kBestGrade);
        // Only the first mission is shown open; its stored state is left as it is.
        if (reached && index == 0 && state == cMissionButton::kLocked) state = cMissionButton::kOpen;
        auto* button = new cMissionButton(index + 1, m_icon.get(), state);
        button->loadNumber(index, &selector);
        m_icons->add(button);
        // Example: a 1024-wide screen, step 200 and 4 columns give (1024 - 600) / 2 = 212, so the
        // columns sit at 212, 412, 612 and 812, plus 1024 per page; floor keeps whole pixels.
        const Float x = std::floor((width - m_step.x * static_cast<Float>(row_columns - 1)) * 0.5f +
                                   static_cast<Float>(column) * m_step.x + static_cast<Float>(page) * width);
        const Float y = std::floor((height - m_step.y * static_cast<Float>(page_rows - 1)) * 0.5f +
                                   static_cast<Float>(row) * m_step.y);
        const Vector2 position(x + m_delta.x, y + m_delta.y);
        // Icon ids start at 1, so update's clicked id minus one is the mission index.
        m_icons->setPosition(index + 1, position);
        if (m_world == current_world && state == cMissionButton::kOpen) markNextMission(page, position);
        ++index;
        --remaining;
      }
    }
  }
}

void cMissionSelector::load(Int world) {
  // Leave runs first, so a reload from draw drops the old grid; if the layout has no
  // mission_selector, no slide page is made and update and draw do nothing.
  leave();
  m_world = world;
  m_texts = std::make_unique<guiManager>();
  m_icons = std::make_unique<guiManager>();
  const cWorldSummary summary = cWorldSummary::read(world);
  Engine::iXML* selector = nullptr;
  if (!m_layout || !m_layout->getChild("mission_selector", selector) || !selector) return;
  readSettings(*selector);
  addTexts(*selector, summary.m_title, summary.m_total_stars);
  placeIcons(*selector, summary.m_mission_count);
  follow();
}

void cMissionSelector::leave() {
  m_icon.reset();
  m_texts.reset();
  m_icons.reset();
  m_marker.reset();
  m_page_marker.reset();
  m_slide_page.reset();
}

void cMissionSelector::follow() {
  // Example: on page 1 of a 1024-wide strip with an offset of 30, the origin is 30 - 1024 = -994,
  // which brings page 1's icons on screen shifted with the drag.
  const Vector2 origin(m_slide_page->m_offset - static_cast<Float>(m_slide_page->m_page * m_slide_page->m_page_width),
                       0.0f);
  m_icons->setOrigin(origin);
  m_page_marker->m_current_page = m_slide_page->m_page;
  if (m_marker) m_marker->setTranslation(origin);
}

Int cMissionSelector::update(Float dt) {
  if (!m_slide_page) return 0;
  const Bool busy = m_slide_page->update(dt);
  // Any drag offset resets the buttons and marks the held press as no click.
  if (m_slide_page->m_offset != 0.0f) {
    m_texts->reset();
    m_icons->reset();
    m_drag_cancels_click = true;
  }
  // While the slide page reports busy, no button takes input.
  if (!busy) {
    m_texts->update(dt);
    const Int clicked = m_icons->update(dt);
    if (clicked > 0 && !m_drag_cancels_click) {
      if (g_game_state) g_game_state->m_mission = clicked - 1;
      return 1;
    }
  }
  // The cancel lasts until the pointer is up, so the release that ends a drag is never a click.
  if (!isPointerDown(0)) m_drag_cancels_click = false;
  follow();
  return 0;
}

void cMissionSelector::draw() {
  if (g_screen_size_changed) load(m_world);
  if (!m_slide_page) return;
  m_texts->draw();
  m_page_marker->draw();
  m_icons->draw();
  if (m_marker) m_marker->draw(-1);
}
