// C22, C23: texts that share the screen keep a clear gap from each other,
// measured with the shipped fonts and their widest contents.
//
// C22, the won mission's dialog: no label, counted number, medal or icon
// lies on another, nor beside another nearer than the gap (a score counts
// up to six digits), and each stays inside the dialog's box. The dialog is centred and drawn at
// its own size, so what holds inside its box holds on every screen; the box
// itself lies inside each screen the design supports.
//
// C23, the first mission's pause hint: the balloon of hint 0, pointing at
// the pause toggle, keeps clear of the paused banner on every screen the
// design supports, so that both read while the battle waits for Play.
#include <cmath>
#include <string>
#include <vector>

#include "checks.h"
#include "layoutgeometry.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

// The clear gap between two texts, or a text and a picture.
constexpr double kGap = 8;
// The widest score the dialog counts, and the widest of its small counts.
const char* const kWidestScore = "999999";
const char* const kWidestSmallCount = "99";
// The hint that points at the pause toggle.
constexpr std::size_t kPauseHint = 0;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

Box grown(const Box& b, double margin) { return b.shrunk(-margin); }
std::string span(const Box& b) { return describe({std::round(b.left)}) + ".." + describe({std::round(b.right)}); }
Box widened(const Box& b, double margin) { return {b.left - margin, b.top, b.right + margin, b.bottom}; }

struct Item {
  std::string name;  // the element's path
  std::string tag;
  Box box;
};

// What a dialog's element shows, in the dialog's box: a text (a label's
// translated string, or the widest number a counter reaches) or a picture.
// The backdrop and the panel (statics "a_...") and the buttons are left out.
void collectItems(const cDataSet& data, const cElement& parent, std::vector<Item>& items) {
  for (const auto& child : parent.children()) {
    const cElement& e = *child;
    if (startsWith(e.tag(), "a_") || e.child("button")) continue;
    if (e.tag() == "static" || e.tag() == "statistic") {
      collectItems(data, e, items);
      continue;
    }
    const auto at = e.numbers("position");
    if (!at || at->size() != 2) continue;
    if (e.has("font")) {
      const cTextMeasure measure(data, e);
      if (!measure.valid()) continue;
      std::string sample = e.tag() == "mission_number" || e.tag() == "stars_mission" ? kWidestSmallCount : kWidestScore;
      if (e.has("string")) {
        const std::string* text = data.translation(e.get("string"));
        sample = text ? *text : e.get("string");
      }
      items.push_back({e.path(), e.tag(), textAt(measure, e, (*at)[0], (*at)[1], sample)});
    } else if (const auto box = pictureAt(e, (*at)[0], (*at)[1])) {
      items.push_back({e.path(), e.tag(), *box});
    }
  }
}

void checkResultDialog(const cDataSet& data, cFindings& f) {
  const char* const file = "game/next_mission.xml";
  const cElement* dialog = data.xml(file);
  const auto size = dialog ? dialog->numbers("bounding_box") : std::nullopt;
  if (!size || size->size() != 2) return;
  const Box box{0, 0, (*size)[0], (*size)[1]};
  std::vector<Item> items;
  collectItems(data, *dialog, items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (!a.box.inside(box)) f.error("C22", file, a.name, "reaches out of the dialog's box");
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      // The medals are one picture, of the grade won.
      if (startsWith(a.tag, "award_") && startsWith(b.tag, "award_")) continue;
      if (widened(a.box, kGap / 2).overlaps(widened(b.box, kGap / 2)))
        f.error("C22", file, a.name,
                "comes within " + describe({kGap}) + " px of the " + b.tag + " (x " + span(a.box) + " and " +
                    span(b.box) + ")");
    }
  }
  for (double width : kScreenWidths)
    if (box.right > width || box.bottom > kMapHeight) f.error("C22", file, "", "the dialog is larger than" + on(width));
}

// The balloon of a hint pointing at a screen point: its three parts, its
// arrow and its wrapped text, as the tool tip lays them out.
std::vector<Box> balloonAt(const cDataSet& data, const cElement& variant, double width, const std::string& text,
                           double x, double y, double screen_width) {
  std::vector<Box> parts;
  const double arrow_delta = variant.number("arrow_delta").value_or(0);
  const bool left_half = x < screen_width / 2;
  const double left = left_half ? x - arrow_delta : x - (width - arrow_delta);
  if (const cElement* e = variant.child("left"))
    if (const auto b = pictureAt(*e, left, y)) parts.push_back(*b);
  if (const cElement* e = variant.child("middle"))
    if (auto b = pictureAt(*e, left, y)) {
      b->right = b->left + width;
      parts.push_back(*b);
    }
  if (const cElement* e = variant.child("right"))
    if (const auto b = pictureAt(*e, left + width, y)) parts.push_back(*b);
  if (const cElement* e = variant.child("arrow"))
    if (const auto b = pictureAt(*e, left + (left_half ? arrow_delta : width - arrow_delta), y)) parts.push_back(*b);
  const cElement* font = variant.child("text");
  const auto offset = font ? font->numbers("position") : std::nullopt;
  if (font && offset && offset->size() == 2) {
    const cTextMeasure measure(data, *font);
    if (measure.valid()) {
      const double top = y + (*offset)[1], start = left + (*offset)[0];
      parts.push_back({start, top, start + width, top + measure.wrappedLines(text, width) * measure.lineHeight()});
    }
  }
  return parts;
}

void checkPauseHint(const cDataSet& data, cFindings& f) {
  const char* const file = "game/game.xml";
  const cElement* game = data.xml(file);
  const cElement* tips = data.xml("common/tooltip.xml");
  const cElement* toggle = game ? game->at("btnpause/button/out") : nullptr;
  const cElement* banner = game ? game->child("btnpausetitle") : nullptr;
  const cElement* list = tips ? tips->child("tips") : nullptr;
  const auto at = toggle ? toggle->numbers("position") : std::nullopt;
  const auto banner_at = banner ? banner->numbers("position") : std::nullopt;
  if (!list || list->children().size() <= kPauseHint || !at || at->size() != 2 || !banner_at || banner_at->size() != 2)
    return;
  const cElement& hint = *list->children()[kPauseHint];
  const std::string* hint_text = data.translation(hint.get("text"));
  const std::string* banner_text = data.translation(banner->get("string"));
  const cTextMeasure banner_measure(data, *banner);
  if (!banner_measure.valid()) return;
  for (double width : kScreenWidths) {
    double x = (*at)[0], y = (*at)[1];
    anchoredPoint(static_cast<int>(toggle->number("anchor").value_or(0)), width, x, y);
    const cElement* variant = tips->at(y < kMapHeight / 2 ? "background/background_up" : "background/background_dn");
    if (!variant) continue;
    double bx = (*banner_at)[0], by = (*banner_at)[1];
    anchoredPoint(static_cast<int>(banner->number("anchor").value_or(0)), width, bx, by);
    const Box title =
        grown(textAt(banner_measure, *banner, bx, by, banner_text ? *banner_text : banner->get("string")), kGap);
    for (const Box& part : balloonAt(data, *variant, hint.number("width").value_or(0),
                                     hint_text ? *hint_text : hint.get("text"), x, y, width))
      if (part.overlaps(title)) {
        f.error("C23", file, banner->path(), "the paused banner lies on the pause hint's balloon" + on(width));
        break;
      }
  }
}

}  // namespace

void checkTextClearance(const cDataSet& data, cFindings& findings) {
  checkResultDialog(data, findings);
  checkPauseHint(data, findings);
}

}  // namespace DataCheck
