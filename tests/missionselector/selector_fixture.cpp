/*
 * Builds the data every selector test runs on and drives its frames. missions() and the two
 * constant fragments feed selectionLayout(), and start() writes them into the services' data
 * before starting the services, then creates the pointer, the progress and the parsed layout.
 * SetUp() fixes the virtual screen at 1024 x 768 and empties the pointer map. TearDown() undoes
 * start() in reverse, clearing the global progress pointer first. press(), move(), release() and
 * idle() each run one frame of kFrame seconds after refreshing the pointer map.
 */
#include "selector_fixture.h"

#include "common/appservices.h"
#include "common/pointermap.h"
#include "logic/profile.h"
#include "system/gfxrenderer.h"

namespace SelectorTest {

namespace {

// A count of zero or less gives an empty string, so the world holds no missions; money_finish goes
// into the attribute verbatim, unescaped.
std::string missions(Int count, const char* money_finish) {
  std::string text;
  for (Int i = 0; i < count; ++i) text += std::string("<mission money_finish=\"") + money_finish + "\"/>";
  return text;
}

// All three worlds share the same 320-pixel icon with its hotspot at the centre; only the first
// two have a title.
const char* const kWorlds =
    "<world_list><worlds>"
    "<world path=\"game/world_0.xml\"><icon rect=\"0 0 320 320\" hotspot=\"160 160\"/>"
    "<title string=\"Vale\" localized=\"0\" position=\"0 170\"/></world>"
    "<world path=\"game/world_1.xml\"><icon rect=\"0 0 320 320\" hotspot=\"160 160\"/>"
    "<title string=\"Pass\" localized=\"0\" position=\"0 170\"/></world>"
    "<world path=\"game/world_2.xml\"><icon rect=\"0 0 320 320\" hotspot=\"160 160\"/></world>"
    "</worlds></world_list>";

// Shared by both selector elements, so the marker's row at y 700 is the same on either strip.
const char* const kPageMarker =
    "<page_marker position_y=\"700\" delta=\"30\"><marker rect=\"0 0 20 20\" frames=\"2\"/></page_marker>";

}  // namespace

// Options are spliced into the attributes as raw text, so a test can put empty, huge or
// non-numeric values into the data; with both selector flags off, only the background, the buttons
// and the sounds remain.
std::string selectionLayout(const LayoutOptions& options) {
  std::string text =
      "<selectionmanager>"
      "<background rect=\"0 0 1024 768\"/>"
      "<btnback><button><out rect=\"0 0 80 80\" position=\"0 688\"/></button></btnback>"
      "<btnshop><button><out rect=\"0 0 200 60\" position=\"824 708\"/></button></btnshop>"
      "<sounds click=\"sounds/select.wav\"/>";
  if (options.world_selector)
    text += "<world_selector icons_per_page=\"" + options.icons_per_page + "\" icons_delta=\"" +
            options.icons_delta + "\" icon_zero_scale=\"" + options.icon_zero_scale +
            "\" slider_speed=\"3000\" slider_threshold=\"100\">"
            "<lock rect=\"0 0 96 112\" hotspot=\"48 56\"/>"
            "<comming_soon rect=\"0 0 220 64\" hotspot=\"110 32\"/>"
            "<info_stars string=\"%d/%d\" localized=\"0\" position=\"0 -200\"/>" +
            kPageMarker + "</world_selector>";
  // The percent signs stay doubled in the XML, because this is a plain C++ literal and no format
  // string.
  if (options.mission_selector)
    text += "<mission_selector icons_scheme=\"" + options.icons_scheme +
            "\" icons_padding=\"" + options.icons_padding + "\" icons_delta=\"0 40\" slider_speed=\"3000\" slider_threshold=\"100\">"
            "<icons rect=\"0 0 96 96\" hotspot=\"48 48\" frames=\"5\"/>"
            "<world_title localized=\"0\"/>"
            "<info_stars string=\"Stars: %d/%d\" localized=\"0\"/>"
            "<info_score string=\"Score: %d %s 100%%\" localized=\"0\"/>"
            "<mission_number localized=\"0\" delta=\"0 -14\"/>" +
            kPageMarker + "</mission_selector>";
  return text + "</selectionmanager>";
}

// Runs before each test; entries an earlier test left in the pointer map are dropped here.
void SelectorFixture::SetUp() {
  g_screen_width = 1024;
  g_screen_height = 768;
  g_screen_size_changed = false;
  pointerMap().clear();
}

// The global is nulled before the progress it points to is destroyed, so it never dangles; the map
// is cleared again once the pointer that fed it is gone.
void SelectorFixture::TearDown() {
  g_game_state = nullptr;
  m_progress.reset();
  m_layout.reset();
  m_pointer.reset();
  pointerMap().clear();
  g_screen_size_changed = false;
  gfxRenderer::destroyInstance();
}

// The files must exist before m_services.start() reads the data; the layout is still parsed into
// m_layout when layout_file is false, so layout() works without the file.
void SelectorFixture::start(const LayoutOptions& options, const char* player) {
  m_services.writeData("game/worlds.xml", kWorlds);
  // 14 missions at 5 stars each at best give the 70 the strip shows; world_1's two missions at 4
  // give 8.
  m_services.writeData("game/world_0.xml", "<world>" + missions(14, "5 3 1") + "</world>");
  m_services.writeData("game/world_1.xml", "<world>" + missions(2, "4 2 1") + "</world>");
  m_services.writeData("game/world_2.xml", "<world>" + missions(3, "9 9 9") + "</world>");
  const std::string text = selectionLayout(options);
  if (options.layout_file) m_services.writeData("missionselector/selectionmanager.xml", text);
  m_services.start();
  // A profile is made only when a player is named.
  if (player) new Engine::cProfile(player);
  m_pointer = std::make_unique<SystemTest::cTestPointer>();
  m_progress = std::make_unique<cGameState>();
  g_game_state = m_progress.get();
  m_layout = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
}

// The pointer and the parsed layout carry over; only the services and the progress are new, in the
// same null-then-reset order as TearDown().
void SelectorFixture::restart() {
  g_game_state = nullptr;
  m_progress.reset();
  m_services.restart();
  m_progress = std::make_unique<cGameState>();
  g_game_state = m_progress.get();
}

Engine::iXML* SelectorFixture::layout() { return m_layout.get(); }

// The map is refreshed after the pointer changes, so the update of this same frame sees the press;
// the update's result is returned unchanged.
Int SelectorFixture::press(const Update& update, Float x, Float y) {
  m_pointer->press(x, y);
  pointerMap().refresh();
  return update(kFrame);
}

Int SelectorFixture::move(const Update& update, Float x, Float y) {
  m_pointer->move(x, y);
  pointerMap().refresh();
  return update(kFrame);
}

Int SelectorFixture::release(const Update& update) {
  m_pointer->release();
  pointerMap().refresh();
  return update(kFrame);
}

Int SelectorFixture::idle(const Update& update) {
  pointerMap().refresh();
  return update(kFrame);
}

// The press frame and the release frame each run for kFrame; a selector that picks on release
// gives 0 + 1.
Int SelectorFixture::tap(const Update& update, Float x, Float y) {
  const Int down = press(update, x, y);
  return down + release(update);
}

}  // namespace SelectorTest
