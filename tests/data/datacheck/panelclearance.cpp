// C19: marks keep clear of what they are drawn with. The selected tower's
// panel is laid out around the tower's point on the screen, while the
// tower's own marks (its rank, the upgrade arrow, the health and experience
// bars) are drawn on the map and grow with the camera's zoom: no price of
// the panel may lie on them on any screen the design supports. On the
// shop's pages each level picture, its selection frame and its rank marks
// stay inside the tree's panel, clear of the frame drawn along its edge.
#include "checks.h"
#include "layoutgeometry.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

// The width of the frame drawn along the edge of the shop's tree panel.
constexpr double kPanelFrame = 16;
// The widest price the panel shows.
const char* const kWidestPrice = "9999";

struct Mark {
  std::string name;
  Box box;  // map units around the tower's point
};

// A bar is centred on its point (its picture's hotspot is its left end).
void addBar(const cElement* bar, const std::optional<std::vector<double>>& delta, const std::string& name,
            std::vector<Mark>& marks) {
  const cElement* back = bar ? bar->child("bar_back") : nullptr;
  if (!back || !delta || delta->size() != 2) return;
  const auto rect = back->numbers("rect");
  if (!rect || rect->size() != 4) return;
  const double half = (*rect)[2] / 2;
  marks.push_back({name, Box{-half, (*delta)[1], half, (*delta)[1] + (*rect)[3]}});
}

std::vector<Mark> towerMarks(const cDataSet& data) {
  std::vector<Mark> marks;
  const cElement* bars = data.xml("game/healthbar.xml");
  const cElement* tower = bars ? bars->child("tower") : nullptr;
  if (!tower) return marks;
  if (const cElement* upgrade = tower->child("icon_upgrade"))
    if (const auto box = pictureAt(*upgrade, 0, 0)) marks.push_back({"upgrade arrow", *box});
  addBar(tower, tower->numbers("health_delta"), "health bar", marks);
  for (const char* name : {"experience", "experience_max"}) {
    const cElement* bar = bars->child(name);
    addBar(bar, bar ? bar->numbers("experience_delta") : std::nullopt, std::string(name) + " bar", marks);
  }
  const auto rank_delta = tower->numbers("icon_rank_delta");
  const cElement* perks_file = data.xml("common/perks.xml");
  const cElement* perks = perks_file ? perks_file->child("perks") : nullptr;
  if (!rank_delta || rank_delta->size() != 2 || !perks) return marks;
  // Every perk's rank mark, as one.
  std::optional<Box> ranks;
  for (const auto& perk : perks->children())
    if (const cElement* rank = perk->child("icon_rank"))
      if (const auto box = pictureAt(*rank, (*rank_delta)[0], (*rank_delta)[1]))
        ranks = ranks ? ranks->joined(*box) : *box;
  if (ranks) marks.push_back({"rank mark", *ranks});
  return marks;
}

void checkTowerPanel(const cDataSet& data, cFindings& f) {
  const char* const file = "game/towerinfo.xml";
  const cElement* panel = data.xml(file);
  const cElement* gui = panel ? panel->child("gui") : nullptr;
  if (!gui) return;
  const std::vector<Mark> marks = towerMarks(data);
  const double zoom_max = zoomMax(data);
  for (const auto& button : gui->children()) {
    const cElement* out = button->at("button/out");
    const cElement* price = button->child("price");
    const auto at = out ? out->numbers("position") : std::nullopt;
    const auto offset = price ? price->numbers("position") : std::nullopt;
    if (!at || at->size() != 2 || !offset || offset->size() != 2) continue;
    const cTextMeasure measure(data, *price);
    if (!measure.valid()) continue;
    const Box label = textAt(measure, *price, (*at)[0] + (*offset)[0], (*at)[1] + (*offset)[1], kWidestPrice);
    for (double width : kScreenWidths) {
      const double scale = View(width, zoom_max).zoom;
      for (const Mark& mark : marks)
        if (label.overlaps(mark.box.scaled(scale)))
          f.error("C19", file, price->path(), "the price lies on the selected tower's " + mark.name + on(width));
    }
  }
}

void checkShopPage(const cElement& page, const cElement* perks, cFindings& f) {
  const char* const file = "shop/shop.xml";
  const cElement* background = page.child("background");
  const auto at = background ? background->numbers("position") : std::nullopt;
  if (!at || at->size() != 2) return;
  const auto panel = pictureAt(*background, (*at)[0], (*at)[1]);
  if (!panel) return;
  const Box inside = panel->shrunk(kPanelFrame);
  const auto rank_delta = page.numbers("rank_delta").value_or(std::vector<double>{0, 0});
  const cElement* selection = page.child("selection");
  const cElement* towers = page.child("towers");
  if (!towers || rank_delta.size() != 2) return;
  for (const auto& node : towers->children()) {
    const cElement* out = node->at("button/out");
    const auto p = out ? out->numbers("position") : std::nullopt;
    if (!p || p->size() != 2) continue;
    std::vector<Mark> parts;
    if (const auto box = pictureAt(*out, (*p)[0], (*p)[1])) parts.push_back({"level picture", *box});
    if (selection)
      if (const auto box = pictureAt(*selection, (*p)[0], (*p)[1])) parts.push_back({"selection frame", *box});
    // The three rank marks sit one mark apart, the middle one at the
    // picture plus the page's rank delta.
    const cElement* rank = nullptr;
    if (perks)
      for (const auto& perk : perks->children())
        if (perk->get("name") == node->tag()) rank = perk->child("icon_rank_medium");
    const auto rect = rank ? rank->numbers("rect") : std::nullopt;
    if (rect && rect->size() == 4)
      for (int i = 0; i < 3; ++i)
        if (const auto box = pictureAt(*rank, (*rect)[2] * (i - 1) + rank_delta[0] + (*p)[0], rank_delta[1] + (*p)[1]))
          parts.push_back({"rank mark " + std::to_string(i + 1), *box});
    for (const Mark& part : parts)
      if (!part.box.inside(inside))
        f.error("C19", file, node->path(), "the " + part.name + " reaches the frame of the tree's panel");
  }
}

void checkShop(const cDataSet& data, cFindings& f) {
  const cElement* shop = data.xml("shop/shop.xml");
  const cElement* pages = shop ? shop->at("page_towers/pages") : nullptr;
  const cElement* perks_file = data.xml("common/perks.xml");
  const cElement* perks = perks_file ? perks_file->child("perks") : nullptr;
  for (const cElement* page : pages ? pages->children("page") : std::vector<const cElement*>())
    checkShopPage(*page, perks, f);
}

}  // namespace

void checkPanelClearance(const cDataSet& data, cFindings& findings) {
  checkTowerPanel(data, findings);
  checkShop(data, findings);
}

}  // namespace DataCheck
