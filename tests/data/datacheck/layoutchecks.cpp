// C9, C10, C14, C16, C17: lists the game reads by index, value forms every
// reader shares, what the bake must leave behind and what is left out.
#include <algorithm>
#include <cctype>
#include <regex>

#include "checks.h"
#include "missionselector/worldselector.h"

namespace DataCheck {

namespace {

// Lists read by index: their children share one tag.
const std::set<std::string> kIndexedLists = {
    "worlds", "pathes", "path",  "extra_tower_places", "objectslist", "objects", "waves", "items",
    "tips",   "slots",  "pages", "get_buttons",        "digits",      "perks",   "sounds"};
// Attributes whose values must be the exact strings "0" or "1" wherever they appear, so "true" or
// "01" is reported.
const std::set<std::string> kBooleans = {"flip_v",     "flip_h", "localized", "multiline",    "use_filter",  "vertical",
                                         "autocenter", "state",  "boss",      "flamethrower", "sound_at_end"};
// Attribute names whose values must be exactly eight hex digits; a six-digit "000000" fails on its
// length alone.
const std::set<std::string> kColours = {"color",          "colour",       "color_good",     "color_wrong",
                                        "color_disabled", "shadow_color", "game_over_color"};
// Attribute names, not tags, that must be gone after the bake: an element called sprite passes, an
// attribute sprite= does not.
const std::set<std::string> kMacros = {"sprite", "face", "button", "checkbox"};
// Parts of a dialog (an element with bounding_box) whose whole subtrees are checked for anchor 0.
const std::set<std::string> kDialogParts = {"static", "btnleft", "btnright", "btncenter"};

// C9: fixed counts the game relies on. A missing file is skipped, but a file present without the
// expected list is reported.
void checkCounts(const cDataSet& data, cFindings& f) {
  if (const cElement* notes = data.xml("common/notifications.xml")) {
    const cElement* items = notes->child("items");
    // Both counts must be 14, so an extra child of any other tag fails even when the item count is
    // right.
    if (!items || items->children("item").size() != 14 || items->children().size() != 14)
      f.error("C9", "common/notifications.xml", "items", "exactly 14 item children (one per achievement)");
  }
  if (const cElement* tips = data.xml("common/tooltip.xml")) {
    const cElement* list = tips->child("tips");
    if (!list || list->children().size() < 6) f.error("C9", "common/tooltip.xml", "tips", "at least 6 tips");
  }
  if (const cElement* digits = data.xml("game/digits.xml")) {
    const cElement* list = digits->child("digits");
    std::set<std::string> names;
    // A missing digits list loops over nothing and leaves names empty, which fails below; the set
    // collapses duplicates, so an eleventh digit named 5 still passes.
    for (const cElement* d : list ? list->children("digit") : std::vector<const cElement*>())
      names.insert(d->get("name"));
    if (names != std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
      f.error("C9", "game/digits.xml", "digits", "ten digits named 0..9");
  }
}

// C10: an element read by index must have children of one tag; elements that are neither indexed
// lists nor animations are left alone.
void checkOneTag(const std::string& file, const cElement& e, cFindings& f) {
  // enemies counts only as the direct child of a wave.
  const bool indexed =
      kIndexedLists.count(e.tag()) || (e.tag() == "enemies" && e.parent() && e.parent()->tag() == "wave");
  // An animation is two or more frame children, or one frame plus an fps attribute.
  const bool frames = e.children("frame").size() > 1 || (e.child("frame") && e.has("fps"));
  if ((!indexed && !frames) || e.children().empty()) return;
  // The first child's tag is the reference: <tips><tip/><hint/></tips> gives "mixes the tags tip
  // and hint".
  const std::string& tag = e.children().front()->tag();
  for (const auto& c : e.children())
    if (c->tag() != tag) {
      // Stopping at the first odd child yields at most one finding per list.
      f.error("C10", file, e.path(), "a list read by index mixes the tags " + tag + " and " + c->tag());
      return;
    }
}

// The cast to unsigned char keeps isxdigit defined for bytes above 127; either letter case passes.
bool isHex8(const std::string& v) {
  return v.size() == 8 &&
         std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

void checkValues(const std::string& file, const cElement& e, cFindings& f) {
  // Matches values made only of digits, signs, dots, commas, spaces and tabs with at least one
  // digit, such as "1,5"; a match that parseNumbers refuses is reported.
  static const std::regex numeric("[-+0-9., \t]*[0-9][-+0-9., \t]*");
  for (const auto& [name, value] : e.attributes()) {
    if (kBooleans.count(name) && value != "0" && value != "1")
      f.error("C14", file, e.path(), name + "=\"" + value + "\" is not a Boolean 0 or 1");
    if (kColours.count(name) && !isHex8(value))
      f.error("C14", file, e.path(), name + "=\"" + value + "\" is not 8 hex digits AARRGGBB");
    // filter is exempt because the edit box keeps it whole, spaces included.
    if (std::regex_match(value, numeric) && !parseNumbers(value) && name != "filter")
      f.error("C14", file, e.path(), name + "=\"" + value + "\" must be numbers with '.' and one space between");
  }
  // An absent attribute passes; a present one must parse and every number in its list must reach
  // minimum, so zoom_in_factor="1.5" fails against 1.75 and frames="0 2" fails on its first
  // number.
  auto positive = [&](const char* name, double minimum) {
    if (!e.has(name)) return;
    const auto values = e.numbers(name);
    bool ok = values.has_value();
    for (double v : values.value_or(std::vector<double>())) ok = ok && v >= minimum;
    if (!ok)
      f.error("C14", file, e.path(), std::string(name) + "=\"" + e.get(name) + "\" is below " + describe({minimum}));
  };
  positive("cell_size", 1);
  positive("item_height", 1);
  positive("diameter", 1);
  positive("icons_per_page", 1);
  positive("icons_scheme", 1);
  positive("frames", 1);
  positive("zoom_in_factor", 1.75);
  // fps is read as one number and must be strictly above 0, unlike the minimums above, so "0"
  // fails.
  if (e.has("fps")) {
    const auto fps = e.number("fps");
    if (!fps || *fps <= 0) f.error("C14", file, e.path(), "fps must be above 0");
  }
  if (e.tag() == "world_selector") {
    positive("icons_delta", 1);
    const auto per_page = e.number("icons_per_page");
    if (per_page && *per_page > cWorldSelector::kMaxIconsPerPage)
      f.error("C14", file, e.path(),
              "icons_per_page=\"" + e.get("icons_per_page") + "\" is above " +
                  std::to_string(cWorldSelector::kMaxIconsPerPage) + ", more than the game shows");
  }
}

void checkBaked(const std::string& file, const cElement& e, cFindings& f) {
  for (const auto& [name, value] : e.attributes())
    if (kMacros.count(name)) f.error("C16", file, e.path(), "the layout macro " + name + "= was not baked");
  // An element with bounding_box is taken as a dialog; inside its parts an absent anchor passes
  // and any value but "0" is reported.
  if (e.has("bounding_box"))
    for (const auto& part : e.children()) {
      if (!kDialogParts.count(part->tag())) continue;
      part->walk([&](const cElement& inner) {
        if (!inner.get("anchor").empty() && inner.get("anchor") != "0")
          f.error("C16", file, inner.path(), "inside a dialog everything is placed with anchor 0");
      });
    }
  // The edit box keeps its whole filter attribute, spaces included.
  if (e.tag() == "editbox" && e.get("localized") != "0")
    f.error("C16", file, e.path(), "an edit box shows typed text: localized=\"0\"");
}

// Under the list/item row every element with a font needs localized="0"; a missing localized
// attribute is reported too.
void checkProfileRows(const cDataSet& data, cFindings& f) {
  const cElement* profiles = data.xml("mainmenu/profiles.xml");
  const cElement* item = profiles ? profiles->at("list/item") : nullptr;
  if (!item) return;
  item->walk([&](const cElement& e) {
    if (e.has("font") && e.get("localized") != "0")
      f.error("C16", "mainmenu/profiles.xml", e.path(), "player names are shown as written: localized=\"0\"");
  });
}

// C17: a point child of the worlds file, any tower_place_on_box in any file, and each existing
// file of cDataSet::notShipped.
void checkLeftOut(const cDataSet& data, cFindings& f) {
  if (const cElement* worlds = data.xml("game/worlds.xml"))
    if (worlds->child("point")) f.error("C17", "game/worlds.xml", "point", "the development aid is not shipped");
  data.walkAll([&](const std::string& file, const cElement& e) {
    if (e.has("tower_place_on_box")) f.error("C17", file, e.path(), "tower_place_on_box is obsolete");
  });
  for (const std::string& name : cDataSet::notShipped())
    if (data.exists(name)) f.error("C17", name, "", "no screen opens it: do not ship it");
}

}  // namespace

// Runs every layout rule and appends to findings; one rule's findings never stop the others.
void checkLayouts(const cDataSet& data, cFindings& findings) {
  checkCounts(data, findings);
  if (const cElement* splash = data.xml("splash/splash.xml"))
    for (const auto& child : splash->children())
      if (child->tag() != "picture")
        findings.error("C10", "splash/splash.xml", child->path(), "the splash lists only pictures");
  // One pass over every element of every file feeds the three per-element rules.
  data.walkAll([&](const std::string& file, const cElement& e) {
    checkOneTag(file, e, findings);
    checkValues(file, e, findings);
    checkBaked(file, e, findings);
  });
  checkProfileRows(data, findings);
  checkLeftOut(data, findings);
}

}  // namespace DataCheck
