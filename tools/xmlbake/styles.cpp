/*
 * Parses the styles file into named ButtonStyle entries, rejecting unknown tags, missing or
 * duplicate names, a missing out sprite and any attribute the style kind does not allow. cBaker
 * then looks styles up by name through find.
 */
#include "styles.h"

#include "xml.h"

namespace XmlBake {

namespace {

const char* const kButtonStates[] = {"out", "pressed", "disabled"};
const char* const kCheckStates[] = {"out2", "pressed2", "disabled2"};

}  // namespace

cStyles cStyles::fromXml(const std::string& text, const std::string& source) {
  const DataKit::XmlDocument document = DataKit::parseXml(text, source);
  cStyles styles;
  for (const DataKit::cXmlElement* e : document.root->children()) {
    const std::string where = source + ":" + std::to_string(e->line());
    if (e->tag() != "button" && e->tag() != "checkbox")
      throw DataKit::cXmlError(where + ": <" + e->tag() + "> is neither a button nor a checkbox style");
    ButtonStyle style;
    style.checkbox = e->tag() == "checkbox";
    const std::string name = e->get("name");
    if (name.empty()) throw DataKit::cXmlError(where + ": a style needs a name");
    if (styles.m_styles.count(name)) throw DataKit::cXmlError(where + ": style " + name + " is defined twice");
    // Both kinds take the three plain states; attributes that are absent stay out of the map.
    for (const char* state : kButtonStates)
      if (e->has(state)) style.states[state] = e->get(state);
    if (!style.states.count("out")) throw DataKit::cXmlError(where + ": style " + name + " has no out sprite");
    for (const auto& attribute : e->rawAttributes()) {
      const std::string& key = attribute.first;
      // A button style has no further allowed keys, so out2 or state on a button is reported as
      // unknown.
      bool known = key == "name" || style.states.count(key);
      if (style.checkbox) {
        for (const char* state : kCheckStates)
          if (key == state) {
            style.states[key] = e->get(key);
            known = true;
          }
        if (key == "state") {
          style.state = e->get(key);
          known = true;
        }
      }
      if (!known) throw DataKit::cXmlError(where + ": style " + name + " has an unknown attribute " + key);
    }
    // Only a style that passes every check is stored.
    styles.m_styles[name] = style;
  }
  return styles;
}

const ButtonStyle* cStyles::find(const std::string& name) const {
  const auto it = m_styles.find(name);
  return it == m_styles.end() ? nullptr : &it->second;
}

}  // namespace XmlBake
