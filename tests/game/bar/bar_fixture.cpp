/*
 * Builds the towers-bar test fixture on top of the combat fixture. SetUp sets a 1024 x 768 screen,
 * clears the pointer map and writes the bar, hierarchy, tower panel and perk layouts into the
 * services' data. startUi must come after SetUp: it runs the combat start, gives the towers
 * manager a tower panel, installs a new cPerks as g_perks, creates the test pointer and ends with
 * one frame. press, move and release feed the pointer and then refresh the pointer map, so each
 * event is handled before the next call. TearDown undoes this in the reverse order.
 */
#include "bar_fixture.h"

#include "common/appservices.h"
#include "common/pointermap.h"
#include "common/profilekeys.h"
#include "game/controls/towerinfo.h"
#include "system/gfxrenderer.h"

namespace BarTest {

namespace {

// A button of 76 x 76 centred on its position.
#define ORV_BUTTON(position)                                                                              \
  "<button><out rect=\"0 0 76 76\" hotspot=\"38 38\" position=\"" position "\"/>"                    \
  "<pressed rect=\"0 0 76 76\" hotspot=\"38 38\" position=\"" position "\"/>"                        \
  "<disabled rect=\"0 0 76 76\" hotspot=\"38 38\" position=\"" position "\"/></button>"

// The tower panel's layout: a 256-wide range circle and five 56 x 56 buttons, three upgrades with
// negative y offsets and repair and sell with positive ones.
const char* const kTowerInfo =
    "<info border_delta=\"100 120 90 110\">"
    "<range rect=\"0 0 256 256\" hotspot=\"128 128\" diameter=\"256\" color_good=\"6080ff80\" color_wrong=\"60ff6060\"/>"
    "<gui>"
    "<btnupgrade_l><button><out rect=\"0 0 56 56\" position=\"-72 -82\"/></button><price/></btnupgrade_l>"
    "<btnupgrade_c><button><out rect=\"0 0 56 56\" position=\"0 -92\"/></button><price/></btnupgrade_c>"
    "<btnupgrade_r><button><out rect=\"0 0 56 56\" position=\"72 -82\"/></button><price/></btnupgrade_r>"
    "<btnrepair><button><out rect=\"0 0 56 56\" position=\"-62 70\"/></button><price/></btnrepair>"
    "<btnsell><button><out rect=\"0 0 56 56\" position=\"62 70\"/></button><price/></btnsell>"
    "</gui></info>";

// The combat fixture's hierarchy with the perks named.
const char* const kHierarchy =
    "<hierarchy><towers sell_coefficient=\"0.6\" repair_coefficient=\"0.5\" hero_tower_price_coefficient=\"1.5\">"
    "<tower_a tower_name=\"root\" icon_name=\"perk_root\" price=\"100 100 100\" experience=\"100 200 300\""
    " attack_speed=\"2 2 2\" attack_radius=\"100 100 100\" health=\"100 120 140\">"
    "<node tower_name=\"left\" icon_name=\"perk_left\" price=\"100 50 75\" experience=\"400 500 600\""
    " attack_speed=\"2 2 2\" attack_radius=\"150 100 100\" health=\"200 200 200\"/>"
    "<node tower_name=\"right\" icon_name=\"perk_right\" price=\"10 10 10\" experience=\"400 500 600\""
    " attack_speed=\"2 2 2\" attack_radius=\"100 100 100\" health=\"200 200 200\"/>"
    "</tower_a>"
    "<tower_b tower_name=\"twin\" icon_name=\"perk_twin\" price=\"50 50 50\" experience=\"100 200 300\""
    " attack_speed=\"2 2 2\" attack_radius=\"300 300 300\" health=\"100 100 100\"/>"
    "</towers></hierarchy>";

// Builds one perk entry whose five icons share a rect 8 high and width wide. For example,
// perk("perk_left", 11) gives every icon the rect "0 0 11 8", and that width is how the hero slot
// test tells which node's icon was drawn.
std::string perk(const std::string& name, Int width) {
  const std::string rect = "rect=\"0 0 " + std::to_string(width) + " 8\"";
  return "<perk name=\"" + name + "\"><icon_game " + rect + "/><icon_shop " + rect + "/><icon_rank " + rect +
         "/><icon_rank_medium " + rect + "/><icon_rank_big " + rect + "/></perk>";
}

}  // namespace

// Defined outside the anonymous namespace so that the header's extern declaration names this
// definition.
const char* const kTowersBar =
    "<bar hide_delta=\"120\">"
    "<btndone>" ORV_BUTTON("512 700") "</btndone>"
    "<tips><tip text=\"tip_a\"/><tip text=\"tip_b\"/></tips>"
    "<tip delta=\"0 40\" width=\"200\" hide_length=\"5\"/>"
    "<slots>"
    "<slot>" ORV_BUTTON("412 50") "<price position=\"0 30\"/><price_disabled position=\"0 30\"/></slot>"
    "<slot>" ORV_BUTTON("512 50") "<price position=\"0 30\"/><price_disabled position=\"0 30\"/></slot>"
    "</slots>"
    "<hero start_pos=\"700 50\" icons_delta=\"84 0\" rank_delta=\"0 -30\" slots_total=\"3\" slots_in_use=\"1\">"
    "<slot rect=\"0 0 76 76\" hotspot=\"38 38\"/>"
    "<slot_additional price=\"50\">" ORV_BUTTON("0 0") "</slot_additional>"
    "<confirmation_dialog>"
    "<btnleft>" ORV_BUTTON("100 200") "</btnleft><btnright>" ORV_BUTTON("300 200") "</btnright>"
    "<btncenter>" ORV_BUTTON("200 200") "</btncenter>"
    "<description string=\"Buy for %d of %d %s\"/><insufficient string=\"Need %d%%\"/>"
    "</confirmation_dialog></hero></bar>";

#undef ORV_BUTTON

// The files are written here, before startUi or any cTowersBar reads them; HeroSlotsData
// overwrites towers_bar.xml between SetUp and startUi for that reason.
void cBarFixture::SetUp() {
  CombatTest::cCombatFixture::SetUp();
  g_screen_width = 1024;
  g_screen_height = 768;
  // Cleared so that no pending size change is carried into this test.
  g_screen_size_changed = false;
  // Emptied so that no widget registered by an earlier test answers this test's pointer.
  pointerMap().clear();
  m_services.writeData("game/towers_bar.xml", kTowersBar);
  m_services.writeData("game/towers_hierarchy.xml", kHierarchy);
  m_services.writeData("game/towerinfo.xml", kTowerInfo);
  // Only the three type-0 nodes get perks; "twin" (perk_twin) has none.
  m_services.writeData("common/perks.xml", "<p><perks>" + perk("perk_root", 10) + perk("perk_left", 11) +
                                               perk("perk_right", 12) + "</perks></p>");
}

// g_perks is nulled before m_perks is reset, so the global never points at freed perks. The
// pointer and the pointer map are dropped after the combat fixture's teardown, and the renderer
// instance, which a test may have given a recording device, is destroyed last.
void cBarFixture::TearDown() {
  g_perks = nullptr;
  m_perks.reset();
  CombatTest::cCombatFixture::TearDown();
  m_pointer.reset();
  pointerMap().clear();
  gfxRenderer::destroyInstance();
}

void cBarFixture::startUi() {
  start();
  m_towers->setPanel(std::make_unique<cTowerInfo>(m_world.get(), nullptr));
  m_perks = std::make_unique<cPerks>();
  // Published through the global that TearDown clears before freeing it.
  g_perks = m_perks.get();
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  // One refresh with the new pointer in place before any input arrives.
  frame();
}

// Each input helper below ends here, so an event reaches the pointer map within the same call.
void cBarFixture::frame() { pointerMap().refresh(); }

void cBarFixture::press(const Vector2& at) {
  m_pointer->press(at.x, at.y);
  frame();
}

void cBarFixture::move(const Vector2& to) {
  m_pointer->move(to.x, to.y);
  frame();
}

void cBarFixture::release() {
  m_pointer->release();
  frame();
}

// Writes the max sublevel under type 0's profile key for this node, then asks the hierarchy to
// refresh its max sublevels so that the written value is used.
void cBarFixture::unlock(Int node, Int max_sublevel) {
  g_game_state->setInt(formatProfileKey(kKeyTowerMaxSublevel, 0, node), max_sublevel);
  m_hierarchy->refreshMaxSublevels();
}

}  // namespace BarTest
