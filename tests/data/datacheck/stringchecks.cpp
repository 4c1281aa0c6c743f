// S1-S7: every string key the data names resolves, every text can be shown
// by the fonts that show it, formats hold exactly their conversions, and
// captions and wrapped texts fit their space.
#include <algorithm>
#include <cmath>
#include <map>

#include "checks.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

struct KeyUse {
  std::string file;
  std::string path;
  std::string key;
  std::vector<std::string> fonts;  // the fonts that show it
};

const std::map<std::string, std::string>& formatKeys() {
  static const std::map<std::string, std::string> keys = {
      {"sel.world_stars", "%d%d"}, {"sel.mission_stars", "%d%d"}, {"sel.score", "%d"},
      {"hero.buy_text", "%d%d"},   {"hero.need_stars", "%d"},     {"profile.delete_confirm", "%s"}};
  return keys;
}

bool localized(const cElement& e) { return e.get("localized") != "0"; }

// A text the game shows in place of a layout's own while the player's
// progress is not saved: the exit question's, and the notes of the reset's
// and the deletion's confirmations.
struct Replacement {
  const char* file;
  const char* key;
  const char* shown;
};
const Replacement kReplacements[] = {
    {"mainmenu/confirmation_exit.xml", "exit.text", "exit.text_unsaved"},
    {"options/confirmation.xml", "opt.reset_note", "opt.reset_note_unsaved"},
    {"mainmenu/profiles.xml", "profile.delete_note", "profile.delete_note_unsaved"},
};

std::vector<std::string> fontsOf(const cElement& root) {
  std::set<std::string> fonts;
  root.walk([&](const cElement& e) {
    if (e.has("font")) fonts.insert(e.get("font"));
  });
  return {fonts.begin(), fonts.end()};
}

// The keys of localized fonts, and the keys the game later hands to
// localized fonts: hint texts, loading tips and the shop's level buttons.
std::vector<KeyUse> collectKeys(const cDataSet& data) {
  std::vector<KeyUse> uses;
  for (const auto& document : data.documents()) {
    const std::string& file = document.first;  // named, not bound: lambdas capture it
    const auto& root = document.second;
    if (file == "sys/strings.xml") continue;
    const std::vector<std::string> file_fonts = fontsOf(*root);
    root->walk([&](const cElement& e) {
      if (e.has("font") && localized(e)) {
        for (const char* attribute : {"string", "string_before", "string_after"})
          if (!e.get(attribute).empty()) uses.push_back({file, e.path(), e.get(attribute), {e.get("font")}});
        for (const Replacement& r : kReplacements)
          if (file == r.file && e.get("string") == r.key) uses.push_back({file, e.path(), r.shown, {e.get("font")}});
      }
      const cElement* parent = e.parent();
      const std::string parent_tag = parent ? parent->tag() : std::string();
      if ((parent_tag == "tips" || parent_tag == "tip") && e.has("text"))
        uses.push_back({file, e.path(), e.get("text"), file_fonts});
      if (file == "shop/shop.xml" && parent_tag == "towers")
        for (const char* attribute : {"title", "description", "description_1", "description_2"})
          if (!e.get(attribute).empty()) uses.push_back({file, e.path(), e.get(attribute), file_fonts});
    });
  }
  return uses;
}

std::string conversions(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '%') {
      out += text.substr(i, 2);
      ++i;
    }
  return out;
}

bool isKey(const std::string& key) {
  return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._") == std::string::npos;
}

void checkFontCharacters(const cDataSet& data, cFindings& f, const KeyUse& use, const std::string& text) {
  for (const std::string& name : use.fonts) {
    const Font& font = data.font(name);
    if (!font.parsed) continue;
    for (unsigned code : decodeUtf8(text))
      if (!font.holds(code)) {
        f.error("S3", use.file, use.path,
                "\"" + use.key + "\" uses character " + std::to_string(code) + ", which " + name + " does not hold");
        break;
      }
  }
}

void checkUses(const cDataSet& data, cFindings& f, const std::vector<KeyUse>& uses) {
  for (const KeyUse& use : uses) {
    if (!isKey(use.key)) {
      f.error("S2", use.file, use.path, "\"" + use.key + "\" is not a key (a-z, 0-9, '.', '_')");
      continue;
    }
    const std::string* text = data.translation(use.key);
    if (!text) {
      f.error("S1", use.file, use.path, "the key \"" + use.key + "\" is not in sys/strings.xml");
      continue;
    }
    checkFontCharacters(data, f, use, *text);
  }
  // Texts shown as written: their characters must be in their own font.
  data.walkAll([&](const std::string& file, const cElement& e) {
    if (e.has("font") && !localized(e) && !e.get("string").empty())
      checkFontCharacters(data, f, {file, e.path(), e.get("string"), {e.get("font")}}, e.get("string"));
  });
}

void checkTable(const cDataSet& data, cFindings& f, const std::vector<KeyUse>& uses) {
  const std::string file = "sys/strings.xml";
  std::set<std::string> keys, used;
  for (const KeyUse& use : uses) used.insert(use.key);
  for (const StringEntry& s : data.strings()) {
    const std::string path = "s \"" + s.key + "\"";
    if (!isKey(s.key)) f.error("S2", file, path, "the key is not a-z, 0-9, '.', '_'");
    if (!keys.insert(s.key).second) f.error("S5", file, path, "the key is defined twice");
    const std::vector<unsigned> codes = decodeUtf8(s.text);
    const auto blank = [](unsigned c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (s.text.empty() || blank(codes.front()) || blank(codes.back()))
      f.error("S5", file, path, "the translation is empty or has white space around it");
    for (unsigned c : codes)
      if (!((c >= 32 && c <= 126) || (c >= 160 && c <= 255))) {
        f.error("S3", file, path, "character " + std::to_string(c) + " is in no font");
        break;
      }
    const auto format = formatKeys().find(s.key);
    const std::string expected = format == formatKeys().end() ? std::string() : format->second;
    if (conversions(s.text) != expected)
      f.error("S4", file, path, "holds the conversions \"" + conversions(s.text) + "\", \"" + expected + "\" expected");
    if (!used.count(s.key)) f.warning("S6", file, path, "no file names this key");
  }
  for (const auto& [key, conversions_expected] : formatKeys())
    if (!keys.count(key)) f.error("S4", file, "", "the format key \"" + key + "\" is missing");
}

// A caption is at most its button's width less 16; a wrapped text's lines
// fit the height of its box.
void checkFit(const cDataSet& data, cFindings& f) {
  data.walkAll([&](const std::string& file, const cElement& e) {
    if (!e.has("font")) return;
    const std::string key = e.get("string");
    const std::string* text = localized(e) ? data.translation(key) : &key;
    if (!text || text->empty()) return;
    const cTextMeasure measure(data, e);
    if (!measure.valid()) return;
    const cElement* owner = e.parent();
    while (owner && owner->tag() == "caption") owner = owner->parent();
    const cElement* out = owner ? owner->at("button/out") : nullptr;
    const auto rect = out ? out->numbers("rect") : std::nullopt;
    // Only a caption drawn on its button (not one beside a check box).
    const auto offset = e.numbers("position").value_or(std::vector<double>{0, 0});
    const bool on_button = rect && rect->size() == 4 && offset.size() == 2 && std::fabs(offset[0]) < (*rect)[2] / 2 &&
                           std::fabs(offset[1]) < (*rect)[3] / 2;
    if (e.tag() == "caption" && on_button) {
      const double width = measure.width(*text);
      if (width > (*rect)[2] - 16)
        f.warning("S7", file, e.path(),
                  "\"" + key + "\" is " + describe({width}) + " px wide, its button " + describe({(*rect)[2]}) + " px");
    }
    const auto size = e.numbers("size");
    if (e.get("multiline") == "1" && size && size->size() == 2) {
      const int lines = measure.wrappedLines(*text, (*size)[0]);
      const double height = lines * measure.lineHeight();
      if (height > (*size)[1] + 0.5)
        f.warning("S7", file, e.path(),
                  "\"" + key + "\" needs " + std::to_string(lines) + " lines (" + describe({height}) +
                      " px) in a box " + describe({(*size)[1]}) + " px high");
    }
  });
}

// A wrapped text's position is the left edge of its box, which centres or
// wraps the lines; the box lies inside the dialog that holds the text.
void checkBoxes(const cDataSet& data, cFindings& f) {
  data.walkAll([&](const std::string& file, const cElement& e) {
    const auto size = e.numbers("size");
    const auto position = e.numbers("position");
    if (e.get("multiline") != "1" || !size || size->size() != 2 || (*size)[0] <= 0 || !position ||
        position->size() != 2 || e.number("anchor").value_or(0) != 0)
      return;
    const cElement* dialog = e.parent();
    while (dialog && !dialog->has("bounding_box")) dialog = dialog->parent();
    const auto box = dialog ? dialog->numbers("bounding_box") : std::nullopt;
    if (!box || box->size() != 2) return;
    const double left = (*position)[0], right = left + (*size)[0];
    if (left < 0 || right > (*box)[0])
      f.error("S7", file, e.path(),
              "the text's box runs from x " + describe({left}) + " to " + describe({right}) + ", outside its " +
                  describe({(*box)[0]}) + " px dialog (the position is the box's left edge)");
  });
}

// A dialog's text and the one shown in its place stay inside the dialog's
// panel and end above its buttons (the text hangs from its position, one
// line per "/n"; a button's picture hangs from its hotspot).
void checkReplacements(const cDataSet& data, cFindings& f) {
  constexpr double kPanelFrame = 16;
  for (const Replacement& r : kReplacements) {
    const cElement* root = data.xml(r.file);
    if (!root) continue;
    root->walk([&](const cElement& e) {
      const auto at = e.numbers("position");
      if (!e.has("font") || e.get("string") != r.key || !at || at->size() != 2) return;
      // The dialog that holds the text (a file may hold a dialog in a dialog).
      const cElement* dialog = &e;
      while (dialog && !dialog->has("bounding_box")) dialog = dialog->parent();
      const auto box = dialog ? dialog->numbers("bounding_box") : std::nullopt;
      if (!box || box->size() != 2) return;
      double buttons_top = (*box)[1];
      for (const char* tag : {"btnleft", "btnright"}) {
        const cElement* out = dialog->at(std::string(tag) + "/button/out");
        const auto place = out ? out->numbers("position") : std::nullopt;
        const auto hotspot = out ? out->numbers("hotspot").value_or(std::vector<double>{0, 0}) : std::vector<double>{};
        if (place && place->size() == 2 && hotspot.size() == 2)
          buttons_top = std::min(buttons_top, (*place)[1] - hotspot[1]);
      }
      const cTextMeasure measure(data, e);
      if (!measure.valid()) return;
      for (const char* key : {r.key, r.shown}) {
        const std::string* text = data.translation(key);
        if (!text) continue;
        const double width = measure.width(*text);
        std::size_t lines = 1;
        for (std::size_t i = text->find("/n"); i != std::string::npos; i = text->find("/n", i + 2)) ++lines;
        const double bottom = (*at)[1] + static_cast<double>(lines) * measure.lineHeight();
        if (width > (*box)[0] - 2 * kPanelFrame)
          f.error("S7", r.file, e.path(),
                  "\"" + std::string(key) + "\" is " + describe({width}) + " px wide, the panel " +
                      describe({(*box)[0] - 2 * kPanelFrame}) + " px inside its frame");
        if (bottom > buttons_top)
          f.error("S7", r.file, e.path(),
                  "\"" + std::string(key) + "\" ends at y " + describe({bottom}) + ", below the buttons' top " +
                      describe({buttons_top}));
      }
    });
  }
}

}  // namespace

void checkStrings(const cDataSet& data, cFindings& findings) {
  const std::vector<KeyUse> uses = collectKeys(data);
  checkUses(data, findings, uses);
  checkTable(data, findings, uses);
  checkFit(data, findings);
  checkBoxes(data, findings);
  checkReplacements(data, findings);
}

}  // namespace DataCheck
