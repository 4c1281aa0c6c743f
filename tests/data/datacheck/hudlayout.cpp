/*
 * Lays out the HUD pieces of three files at one screen width and collects a named box for each.
 * The constructor reads game.xml, statistic.xml and towers_bar.xml in turn, setting m_file before
 * each file's pieces are added. Buttons take their button/out position anchored to the width and
 * the picture there; texts are measured with a widest sample. A missing file, element or malformed
 * position drops that piece without a finding.
 */
#include "hudlayout.h"

#include "textmeasure.h"

namespace DataCheck {

cHud::cHud(const cDataSet& data, double width) : m_data(data), m_width(width) {
  m_file = "game/game.xml";
  if (const cElement* game = data.xml(m_file))
    for (const char* name : {"btnback", "btnpause", "btnspeedup"}) button(game->child(name), name);
  m_file = "game/statistic.xml";
  if (const cElement* statistic = data.xml(m_file)) {
    for (const char* name : {"btnmoney", "btnlives"}) button(statistic->child(name), name);
    // Samples stand for the widest text each field shows.
    text(statistic->child("money"), 0, 0, "+9999", "money");
    text(statistic->child("lives"), 0, 0, "+99", "lives");
    if (const cElement* wave = statistic->child("wave")) {
      const std::string* before = data.translation(wave->get("string_before"));
      // A string_before with no translation leaves the sample as "99/99".
      text(wave, 0, 0, (before ? *before : std::string()) + "99/99", "wave");
    }
  }
  m_file = "game/towers_bar.xml";
  if (const cElement* bar = data.xml(m_file)) {
    const cElement* slots = bar->child("slots");
    for (const cElement* slot : slots ? slots->children("slot") : std::vector<const cElement*>()) {
      button(slot, "tower button " + slot->path());
      const cElement* out = slot->at("button/out");
      const auto at = out ? out->numbers("position") : std::nullopt;
      // The price sits at the slot button's unanchored position, anchored with the button's
      // anchor, plus the price's own position as an offset.
      if (at && at->size() == 2)
        text(slot->child("price"), (*at)[0], (*at)[1], "9999", "price " + slot->path(),
             static_cast<int>(out->number("anchor").value_or(0)));
    }
    if (const cElement* hero = bar->child("hero")) heroSlots(*hero);
  }
}

void cHud::button(const cElement* element, const std::string& name) {
  const cElement* out = element ? element->at("button/out") : nullptr;
  const auto position = out ? out->numbers("position") : std::nullopt;
  // Without two position numbers the button adds no item.
  if (!position || position->size() != 2) return;
  double x = (*position)[0], y = (*position)[1];
  anchoredPoint(static_cast<int>(out->number("anchor").value_or(0)), m_width, x, y);
  if (const auto box = pictureAt(*out, x, y)) add(name, *box);
}

void cHud::text(const cElement* element, double base_x, double base_y, const std::string& sample,
                const std::string& name, int anchor) {
  if (!element) return;
  // A missing position counts as 0 0.
  const auto position = element->numbers("position").value_or(std::vector<double>{0, 0});
  if (position.size() != 2) return;
  const cTextMeasure measure(m_data, *element);
  if (!measure.valid()) return;
  double x = base_x, y = base_y;
  // With a negative anchor the element's own position is anchored; otherwise the base point is
  // anchored and the position added after it.
  if (anchor < 0) {
    x = position[0];
    y = position[1];
    anchoredPoint(static_cast<int>(element->number("anchor").value_or(0)), m_width, x, y);
  } else {
    anchoredPoint(anchor, m_width, x, y);
    x += position[0];
    y += position[1];
  }
  add(name, textAt(measure, *element, x, y, sample));
}

// Slot i sits at start + i * delta before anchoring: start 10 20 and delta 50 0 put slot 2 at 110
// 20. A missing slots_total gives no slots.
void cHud::heroSlots(const cElement& hero) {
  const int anchor = static_cast<int>(hero.number("anchor").value_or(0));
  const auto start = hero.numbers("start_pos").value_or(std::vector<double>{0, 0});
  const auto delta = hero.numbers("icons_delta").value_or(std::vector<double>{0, 0});
  const int total = static_cast<int>(hero.number("slots_total").value_or(0));
  const cElement* slot = hero.child("slot");
  if (slot && start.size() == 2 && delta.size() == 2)
    for (int i = 0; i < total; ++i) {
      double x = start[0] + i * delta[0], y = start[1] + i * delta[1];
      anchoredPoint(anchor, m_width, x, y);
      if (const auto box = pictureAt(*slot, x, y)) add("hero slot " + std::to_string(i), *box);
    }
  button(hero.child("slot_additional"), "hero slot purchase");
}

}  // namespace DataCheck
