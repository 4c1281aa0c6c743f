/*
 * Builds the data files and global managers a shop test runs on, and drives the shop one synthetic
 * pointer frame at a time. start writes the towers hierarchy, perks, notifications, hints and both
 * layouts into the services' folders, starts the services, makes the test pointer and calls
 * restart. restart builds a fresh game state, towers hierarchy, perks and tooltip, and points
 * their globals at them. openShop builds and loads a shop and keeps its update in m_update, which
 * press, release, idle and tap call after refreshing the pointer map. TearDown purges the shop
 * first, then clears each global before destroying the object it points to.
 */
#include "shop_fixture.h"

#include "common/appservices.h"
#include "common/perks.h"
#include "common/pointermap.h"
#include "common/towershierarchy.h"
#include "common/gui/tooltip.h"
#include "logic/profile.h"
#include "shop/shop.h"
#include "system/gui/guimanager.h"
#include "system/gfxrenderer.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"

namespace ShopTest {

namespace {

// The tutorial most recently made by makeTutorial; the fixture does not own it, since the returned
// unique_ptr does. TearDown sets it back to null.
cFakeTutorial* g_tutorial = nullptr;

// SetUp installs this as the tutorial manager factory; each call makes a new fake and records it,
// so tutorial() reaches the newest one.
std::unique_ptr<iTutorialManager> makeTutorial() {
  auto tutorial = std::make_unique<cFakeTutorial>();
  g_tutorial = tutorial.get();
  return tutorial;
}

// Tower type a has root a0 with branches a1 and a2, and type b has root b0 alone. Each price_shop
// lists three per-level shop prices, and each root's first price is 0.
const char* const kHierarchy =
    "<hierarchy><towers sell_coefficient=\"0.6\" repair_coefficient=\"0.5\">"
    "<tower_a tower_name=\"a0\" icon_name=\"perk_a0\" price=\"10 10 10\" price_shop=\"0 4 6\" health=\"1 1 1\" "
    "attack_speed=\"1 1 1\" experience=\"1 2 3\">"
    "<node tower_name=\"a1\" icon_name=\"perk_a1\" price=\"10 10 10\" price_shop=\"8 10 12\" health=\"1 1 1\" "
    "attack_speed=\"1 1 1\" experience=\"4 5 6\"/>"
    "<node tower_name=\"a2\" icon_name=\"perk_a2\" price=\"10 10 10\" price_shop=\"8 10 12\" health=\"1 1 1\" "
    "attack_speed=\"1 1 1\" experience=\"4 5 6\"/>"
    "</tower_a>"
    "<tower_b tower_name=\"b0\" icon_name=\"perk_b0\" price=\"10 10 10\" price_shop=\"0 3 5\" health=\"1 1 1\" "
    "attack_speed=\"1 1 1\" experience=\"1 2 3\"/>"
    "</towers></hierarchy>";

// A perk entry with rectangles and no texture attribute: the shop icon has two frames and each
// rank icon has three.
std::string perk(const std::string& name) {
  return "<perk name=\"" + name +
         "\"><icon_game rect=\"0 0 48 48\"/><icon_shop rect=\"0 0 64 64\" frames=\"2\"/>"
         "<icon_rank rect=\"0 0 16 16\" frames=\"3\"/><icon_rank_medium rect=\"0 0 24 24\" frames=\"3\"/>"
         "<icon_rank_big rect=\"0 0 40 40\" frames=\"3\"/></perk>";
}

// For example, button("btnback", "0 0 40 40", "740 20") gives <btnback><button><out rect="0 0 40
// 40" position="740 20"/></button></btnback>; inner goes after the button, inside the tag.
std::string button(const std::string& tag, const std::string& rect, const std::string& position,
                   const std::string& inner = "") {
  return "<" + tag + "><button><out rect=\"" + rect + "\" position=\"" + position + "\"/></button>" + inner + "</" +
         tag + ">";
}

// The title and all three descriptions carry the name, so tests can tell the levels apart; out and
// grayed share one position, and the arrow picture is added only when arrow is true.
std::string level(const std::string& name, const std::string& position, Bool arrow) {
  return "<" + name + " title=\"title." + name + "\" description=\"d0." + name + "\" description_1=\"d1." + name +
         "\" description_2=\"d2." + name + "\"><button><out rect=\"0 0 80 80\" position=\"" + position +
         "\"/><grayed rect=\"0 0 80 80\" position=\"" + position + "\"/></button>" +
         (arrow ? "<arrow rect=\"0 0 150 200\" color=\"ffffffff\" color_disabled=\"ff606060\"/>" : "") + "</" + name +
         ">";
}

// One tab page around the given level entries, with its background, tower-type image, selection
// frame and particle names.
std::string tab(const std::string& towers) {
  return "<page rank_delta=\"0 50\"><background rect=\"0 0 400 400\" position=\"20 120\"/>"
         "<tower_type><image rect=\"0 0 100 100\" position=\"550 150\"/></tower_type>"
         "<towers>" +
         towers +
         "</towers><selection rect=\"0 0 90 90\"/><particles stars=\"star_burst\" icons=\"ring_burst\"/></page>";
}

}  // namespace

// Records every requested type, including those for which no step is given.
cTutorial* cFakeTutorial::createStep(UInt type) {
  created.push_back(type);
  if (!gives_steps) return nullptr;
  // The shop only asks whether a step was given.
  static char step;
  // Every call returns the same non-null address of a static byte, not a real cTutorial, so the
  // pointer must never be dereferenced.
  return reinterpret_cast<cTutorial*>(&step);
}

// A centred 800 x 600 box with back, continue, four tab buttons and a free-stars button. It also
// holds a towers page with info texts, a buy button with its price, and two tabs: a0 with its
// arrow and branches a1 and a2, then b0 alone. Tab buttons c and d have no tab.
std::string shopLayout() {
  return "<shop autocenter=\"1\" bounding_box=\"800 600\">"
         "<background rect=\"0 0 1024 768\"/>" +
         button("btnback", "0 0 40 40", "740 20") + button("btncontinue", "0 0 100 40", "600 540") +
         button("btntower_a", "0 0 100 40", "20 60") + button("btntower_b", "0 0 100 40", "140 60") +
         button("btntower_c", "0 0 100 40", "260 60") + button("btntower_d", "0 0 100 40", "380 60") +
         button("btn_free_stars", "0 0 100 40", "20 540") +
         "<page_towers>"
         "<info_money localized=\"0\" position=\"60 20\"/>"
         "<info_title localized=\"0\" position=\"600 120\"/>"
         "<info_description localized=\"0\" position=\"600 160\"/>"
         "<info_unavailable localized=\"0\" string=\"locked\" position=\"600 300\"/>" +
         button("btn_buy_tower", "0 0 120 40", "600 400", "<price localized=\"0\" position=\"0 30\"/>") +
         "<info_stars delta=\"30\" position=\"600 350\" align=\"0\"/>"
         "<pages>" +
         tab(level("perk_a0", "100 300", true) + level("perk_a1", "250 200", false) +
             level("perk_a2", "250 400", false)) +
         tab(level("perk_b0", "100 300", true)) + "</pages></page_towers></shop>";
}

// A free-stars screen with a back button, a list area and six rows. Each row pairs an action name
// with a star count and has a full-width button and a caption; the last row is named bogus.
std::string freeStarsLayout() {
  auto row = [](const std::string& action, Int stars) {
    return "<row action=\"" + action + "\" stars=\"" + std::to_string(stars) +
           "\"><button><out rect=\"0 0 500 46\"/></button><caption localized=\"0\"><stars localized=\"0\"/>"
           "</caption></row>";
  };
  return "<freestars autocenter=\"1\" bounding_box=\"600 400\">" + button("btnleft", "0 0 40 40", "540 20") +
         "<info_money localized=\"0\" position=\"60 20\"/>"
         "<list position=\"20 60\" extents=\"560 320\" item_height=\"50\"/>"
         "<get_buttons>" +
         row("RateMe", 10) + row("tapjoy", 50) + row("TellAFriend", 7) + row("subscribe", 5) + row("facebook", 3) +
         row("bogus", 1) + "</get_buttons></freestars>";
}

// Before any test code runs: sets a virtual screen of 1024 x 768 with no resize pending, empties
// the pointer map and installs the fake tutorial factory.
void ShopFixture::SetUp() {
  g_screen_width = 1024;
  g_screen_height = 768;
  g_screen_size_changed = false;
  pointerMap().clear();
  setTutorialManagerFactory(&makeTutorial);
}

// The shop is purged and destroyed first; the tutorial factory is then removed and the pointer
// released, and the renderer instance is destroyed last.
void ShopFixture::TearDown() {
  if (m_shop) m_shop->purge();
  m_shop.reset();
  g_tool_tip = nullptr;
  m_tips.reset();
  g_perks = nullptr;
  m_perks.reset();
  g_towers_hierarchy = nullptr;
  m_hierarchy.reset();
  g_game_state = nullptr;
  m_progress.reset();
  g_tutorial = nullptr;
  setTutorialManagerFactory(nullptr);
  m_pointer.reset();
  pointerMap().clear();
  g_screen_size_changed = false;
  gfxRenderer::destroyInstance();
}

// The files are written before m_services.start(). The profile, the pointer and the managers that
// restart builds all come after it.
void ShopFixture::start(const ShopData& data, const char* player) {
  m_services.writeData("game/towers_hierarchy.xml", kHierarchy);
  m_services.writeData("common/perks.xml", "<p><perks>" + perk("perk_a0") + perk("perk_a1") + perk("perk_a2") +
                                               perk("perk_b0") + "</perks></p>");
  std::string items;
  // Fourteen notification items, all 400 wide.
  for (Int i = 0; i < 14; ++i) items += "<item width=\"400\"/>";
  m_services.writeData("common/notifications.xml", "<n idle_time=\"1\" speed=\"0 400\"><items>" + items + "</items></n>");
  m_services.writeData("common/tooltip.xml",
                       "<t required_timeout=\"0.5\"><tips><tip text=\"a\" width=\"100\"/><tip text=\"b\" "
                       "width=\"100\"/><tip text=\"c\" width=\"100\"/></tips></t>");
  // With write_shop false, no shop.xml is written at all; an empty shop_layout instead selects
  // shopLayout().
  if (data.write_shop)
    m_services.writeData("shop/shop.xml", data.shop_layout.empty() ? shopLayout() : data.shop_layout);
  m_services.writeData("shop/freestars.xml",
                       data.freestars_layout.empty() ? freeStarsLayout() : data.freestars_layout);
  m_services.start();
  // A profile is made only when a player name is given.
  if (player) new Engine::cProfile(player);
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  restart();
}

void ShopFixture::restart() {
  g_tool_tip = nullptr;
  m_tips.reset();
  g_perks = nullptr;
  m_perks.reset();
  g_towers_hierarchy = nullptr;
  m_hierarchy.reset();
  g_game_state = nullptr;
  // On the first call there is no progress yet, so the services are not restarted. On later calls
  // the old progress is destroyed and the services are restarted before the new game state is
  // built, so values stored by a purge can be read back.
  if (m_progress) {
    m_progress.reset();
    m_services.restart();
  }
  // Each manager is made the global right after it is built.
  m_progress = std::make_unique<cGameState>();
  g_game_state = m_progress.get();
  m_hierarchy = std::make_unique<cTowersHierarchy>();
  g_towers_hierarchy = m_hierarchy.get();
  m_perks = std::make_unique<cPerks>();
  g_perks = m_perks.get();
  m_tips = std::make_unique<cToolTip>();
  g_tool_tip = m_tips.get();
}

// Valid only once the factory has made a tutorial; before that, g_tutorial is null.
cFakeTutorial& ShopFixture::tutorial() { return *g_tutorial; }

// Each of these moves the pointer, refreshes the pointer map, runs one 1/60 s frame of update and
// returns update's result.
Bool ShopFixture::press(const Update& update, Float x, Float y) {
  m_pointer->press(x, y);
  pointerMap().refresh();
  return update(kFrame);
}

Bool ShopFixture::release(const Update& update) {
  m_pointer->release();
  pointerMap().refresh();
  return update(kFrame);
}

Bool ShopFixture::idle(const Update& update) {
  pointerMap().refresh();
  return update(kFrame);
}

// Both frames always run; the result is true if either one returned true, so a close on press or
// on release both count.
Bool ShopFixture::tap(const Update& update, Float x, Float y) {
  const Bool down = press(update, x, y);
  const Bool up = release(update);
  return down || up;
}

// Taps the centre of the rectangle: for example, left 852 and right 892 give x 872.
Bool ShopFixture::tap(const Update& update, const Rect& on) {
  return tap(update, (on.left + on.right) / 2.0f, (on.top + on.bottom) / 2.0f);
}

// Uses the sprite a button currently shows, or an image's sprite; its corners are placed at the
// sprite position plus the widget origin. Any other widget fails the test and yields an empty
// Rect.
Rect ShopFixture::hitRect(guiObject* widget) {
  Rect out;
  gfxSprite* sprite = nullptr;
  if (auto* button = dynamic_cast<guiButton*>(widget)) sprite = button->getCurrentSprite();
  if (auto* image = dynamic_cast<guiImage*>(widget)) sprite = &image->sprite();
  EXPECT_NE(sprite, nullptr);
  if (sprite) sprite->getCorners(*sprite->getPosition() + widget->getOrigin(), out);
  return out;
}

// m_continue is set before precache and load. load is called until it returns true, and the shop
// is drawn once before the test's first frame.
cShop& ShopFixture::openShop(Bool offer_continue) {
  if (m_shop) m_shop->purge();
  m_shop = std::make_unique<cShop>();
  m_shop->m_continue = offer_continue;
  m_shop->precache();
  while (!m_shop->load()) {
  }
  // The lambda reads m_shop on every call, so after openShop runs again it updates the new shop.
  m_update = [this](Float dt) { return m_shop->update(dt); };
  m_shop->draw();
  return *m_shop;
}

// nth counts from 0 among widgets with this id, in manager order; seen grows only on a match, so
// nth 1 is the second close button.
Rect ShopFixture::shopWidget(Int id, UInt nth) const {
  UInt seen = 0;
  guiManager* widgets = m_shop->getManager();
  for (UInt i = 0; i < widgets->size(); ++i)
    if (widgets->at(i)->getId() == id && seen++ == nth) return hitRect(widgets->at(i));
  ADD_FAILURE() << "no widget " << id;
  return Rect();
}

}  // namespace ShopTest
