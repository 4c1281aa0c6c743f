/*
 * Runs the shop dialog: it holds its layout from construction, builds the tower page and its
 * buttons on load, and routes each frame's input and drawing through the free-stars dialog, the
 * page and its own buttons. While the free-stars dialog is visible it takes every update and the
 * shop beneath stands still. Otherwise effects, the page and the dialog buttons update, and the
 * button result closes the shop, switches tab or opens the free-stars dialog. The tab last shown
 * is kept in the profile under shop_last_opened_page, and purge drops what load built and saves
 * the profile.
 */
#include "shop/shop.h"

#include "common/appservices.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/tutorialmanager.h"
#include "core/platform.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "shop/freestars.h"
#include "shop/page_tower.h"
#include "shop/page_tower_sub.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFiles[] = {"shop/shop.xml"};
constexpr Float kFastDevice = 3.2f;
const char* const kTabButtons[] = {"btntower_a", "btntower_b", "btntower_c", "btntower_d"};
// The tab's panel is opaque but for its frame's outer pixels along the edge
// and its rounded corners: the backdrop reaches this far under its edges,
// and squares this large under its corners.
constexpr Float kPanelEdge = 4.0f;
constexpr Float kPanelCorner = 16.0f;

}  // namespace

cShop::cShop() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // The layout is held from here until the destructor releases it, across every purge and load.
  m_layout = resources ? resources->getXML(kLayoutFiles[0]) : nullptr;
  if (!m_layout) Engine::logMessage("(EE) Can't open shop/shop.xml");
}

cShop::~cShop() {
  m_free_stars.reset();
  m_page.reset();
  if (m_layout) m_layout->release();
}

void cShop::precache() {
  // Above a device performance of 3.2, the loading progress is not shown.
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  requestResources(kLayoutFiles, 1);
}

Bool cShop::load() {
  const Bool loaded = cResourceLoader::load();
  if (!loaded) return loaded;
  // Effects left from the screen below are cleared before the shop spawns its own.
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->removeAll();
  loadLayout(m_layout);
  m_page = std::make_unique<cPageTower>(m_layout, &m_origin);
  m_background = m_layout ? std::make_unique<gfxSprite>(m_layout, "background") : nullptr;
  addWidget(new guiButton(kClose, m_layout, "btnback"));
  // Both close buttons share id 1, so continue closes the shop just as back does.
  if (m_continue) addWidget(new guiButton(kClose, m_layout, "btncontinue"));
  // The tab buttons get ids 2 to 5 in the order a to d, which map to tab indices 0 to 3 through id
  // - 2.
  for (Int i = 0; i < 4; ++i) addWidget(new guiButton(kFirstTab + i, m_layout, kTabButtons[i]));
  addWidget(new guiButton(kFreeStars, m_layout, "btn_free_stars"));
  Int page = g_game_state ? g_game_state->getInt("shop_last_opened_page", 0) : 0;
  // A page the profile names but the shop lacks is the first one.
  if (page < 0 || page >= static_cast<Int>(m_page->getTabCount())) page = 0;
  // The tutorial's shop hint points at the first tower type.
  iTutorialManager* tutorial = getTutorialManager();
  if (tutorial && !tutorial->isStepDone(static_cast<Int>(cPageTower::kShopStep))) page = 0;
  // The corrected page is written back, so an invalid stored value is not read again.
  if (g_game_state) g_game_state->setInt("shop_last_opened_page", page);
  m_page->selectTab(static_cast<UInt>(page));
  setVisible(true);
  return loaded;
}

Bool cShop::hasWayOut() const {
  // Only a close button with a loaded out sprite counts as a way out.
  for (UInt i = 0; m_manager && i < m_manager->size(); ++i) {
    auto* button = dynamic_cast<guiButton*>(m_manager->at(i));
    if (button && button->getId() == kClose && button->getOutSprite()) return true;
  }
  return false;
}

Bool cShop::update(Float dt) {
  // Not shown yet; a refused layout is shown as nothing, and closes below.
  if (!m_visible) return false;
  if (!hasWayOut()) {
    Engine::logMessage("(EE) 'shop/shop.xml' gives the shop no button that closes it; the shop closes.");
    return true;
  }
  // The free-stars dialog is modal: while it is visible nothing else updates, and it is destroyed
  // once its update returns true.
  if (m_free_stars && m_free_stars->isVisible()) {
    if (m_free_stars->update(dt)) m_free_stars.reset();
    return false;
  }
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->updateAll(dt);
  // The page's return value is unused here; purchases and refreshes happen inside the page.
  if (m_page) m_page->update(dt);
  // A false base update means there is no button result this frame.
  if (!cDialog::update(dt)) return false;
  const Int id = getResult();
  if (id == kClose) return true;
  // A tab id from 2 to 5 becomes page 0 to 3, e.g. btntower_c (id 4) selects page 2.
  if (id >= kFirstTab && id <= kLastTab) selectPage(id - kFirstTab);
  if (id == kFreeStars) {
    // A fresh free-stars dialog replaces any earlier one.
    m_free_stars.reset();
    m_free_stars = std::make_unique<cFreeStars>();
    m_free_stars->setVisible(true);
  }
  return false;
}

void cShop::selectPage(Int index) {
  if (g_game_state) g_game_state->setInt("shop_last_opened_page", index);
  if (m_page) m_page->selectTab(static_cast<UInt>(index));
}

void cShop::draw() {
  // A refused layout opens as nothing, its page and backdrop too.
  if (!isVisible() || !isLoaded()) return;
  // On a screen size change the dialog recentres, and the page follows the new origin before
  // anything is drawn.
  if (g_screen_size_changed) {
    center();
    if (m_page) m_page->setOrigin(m_origin);
  }
  if (m_background) {
    // What the shown tab's panel covers is not filled twice.
    if (const std::optional<Rect> hole = shownPanel())
      m_background->drawAround(*hole, kPanelCorner);
    else
      m_background->draw();
  }
  // Draw order sets the stacking: backdrop, page, effects, shop buttons, then the free-stars
  // dialog on top.
  if (m_page) m_page->draw();
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->drawAll();
  if (m_manager) m_manager->draw();
  if (m_free_stars && m_free_stars->isVisible()) m_free_stars->draw();
}

std::optional<Rect> cShop::shownPanel() const {
  cPageTowerSub* tab = m_page ? m_page->getTab(m_page->getCurrentTab()) : nullptr;
  // The panel is the tab's widget with id 1, its background image.
  auto* panel = tab ? dynamic_cast<guiImage*>(tab->widgets().findById(cPageTowerSub::kBackground)) : nullptr;
  if (!panel || !tab->isVisible() || !panel->isVisible()) return std::nullopt;
  gfxSprite& sprite = panel->sprite();
  // While the tab fades in or out, its panel lets the backdrop through.
  const Bool opaque = sprite.getColor() >> 24 == 0xFFu && sprite.getQuad().srcBlend == Platform::Gfx::Blend::SrcAlpha &&
                      sprite.getQuad().dstBlend == Platform::Gfx::Blend::InvSrcAlpha;
  // The rectangle below is computed from the sprite's position as its top-left corner, so any
  // other anchor falls back to a full backdrop.
  if (!sprite.isLoaded() || !opaque || sprite.getAnchor() != kAnchorTopLeft) return std::nullopt;
  Rect drawn;
  sprite.getCorners(*sprite.getPosition() + panel->getOrigin(), drawn);
  // Shrinking by 4 on each side leaves the frame's edge pixels over the backdrop, e.g. corners
  // (100,50)-(500,350) give a hole of (104,54)-(496,346).
  return Rect(drawn.left + kPanelEdge, drawn.top + kPanelEdge, drawn.right - kPanelEdge, drawn.bottom - kPanelEdge);
}

Bool cShop::hidesScreen() const { return isVisible() && m_background && m_background->coversScreen(); }

void cShop::purge() {
  cResourceLoader::purge();
  // A fresh manager drops the dialog's widgets, so the next load adds its buttons to an empty one.
  m_manager = std::make_unique<guiManager>();
  m_background.reset();
  m_page.reset();
  m_free_stars.reset();
  setVisible(false);
  if (g_game_state) g_game_state->saveProfile();
}
