/*
 * Walks a parsed layout tree depth first. At each element it expands the button or checkbox macro
 * first, then the sprite and face macros, and then checks sibling tags. Only after that does it
 * recurse into the children. A button expansion adds a <button> child whose state elements carry
 * sprite attributes. That child comes first among the nodes, so the recursion reaches it and
 * expands those sprites too. Each macro attribute is replaced at its own place in the attribute
 * list, and lookups against the shared sprite, face and style tables throw on unknown names.
 */
#include "baker.h"

#include <set>

#include "numbers.h"
#include "xml.h"

namespace XmlBake {

namespace {

// Lists the game reads by index: their children must share one tag, since
// the engine sorts children by tag before counting.
const std::set<std::string> kIndexedLists = {"worlds", "pathes", "extra_tower_places", "objectslist",
                                              "objects", "waves", "items", "tips", "slots", "pages",
                                              "get_buttons"};

// State children are emitted in this order, whatever order the style's sorted map holds.
const char* const kStateOrder[] = {"out", "pressed", "disabled", "out2", "pressed2", "disabled2"};

// Throws when an attribute the macro would write is already given by hand, instead of keeping one
// of the two silently.
void refuseGiven(const DataKit::cXmlElement& element, const std::string& macro,
                 std::initializer_list<const char*> names, const std::string& where) {
  for (const char* name : names)
    if (element.has(name))
      throw cBakeError(where + ": <" + element.tag() + "> gives " + name + " and the " + macro + " macro that sets it");
}

}  // namespace

std::string cBaker::bake(const std::string& text, const std::string& source) const {
  DataKit::XmlDocument document = DataKit::parseXml(text, source);
  bakeElement(*document.root, source);
  return DataKit::writeXml(document);
}

// The order matters: checkSiblingTags sees the <button> child that expandButton has just inserted.
void cBaker::bakeElement(DataKit::cXmlElement& element, const std::string& source) const {
  const std::string where = source + ":" + std::to_string(element.line());
  if (element.has("button") || element.has("checkbox")) expandButton(element, where);
  if (element.has("sprite")) expandSprite(element, where);
  if (element.has("face")) expandFace(element, where);
  checkSiblingTags(element, where);
  for (DataKit::cXmlElement* child : element.children()) bakeElement(*child, source);
}

void cBaker::expandSprite(DataKit::cXmlElement& element, const std::string& where) const {
  const std::string name = element.get("sprite");
  const DataKit::SpriteInfo* sprite = m_sprites.find(name);
  if (!sprite) throw cBakeError(where + ": unknown sprite " + name);
  refuseGiven(element, "sprite", {"texture", "rect"}, where);
  // New attributes start where the sprite attribute was, so the document keeps its order.
  std::size_t at = element.indexOf("sprite");
  element.remove("sprite");
  element.insert(at++, "texture", sprite->texture);
  element.insert(at++, "rect", std::to_string(sprite->x) + " " + std::to_string(sprite->y) + " " +
                                   std::to_string(sprite->w) + " " + std::to_string(sprite->h));
  // A hand-written hotspot is kept and takes priority over the sprite's own.
  if (!element.has("hotspot"))
    element.insert(at++, "hotspot", DataKit::formatNumber(sprite->hotspot_x) + " " + DataKit::formatNumber(sprite->hotspot_y));
  // Frames are written only for animations of more than one frame and only when not already given.
  if (sprite->frames > 1 && !element.has("frames")) element.insert(at++, "frames", std::to_string(sprite->frames));
  // What the game may leave undrawn: the picture hides all beneath it, or
  // its middle is clear.
  if (sprite->opaque) element.insert(at++, "opaque", "1");
  // This is the last insert, so the index is not advanced.
  if (!sprite->clear.empty()) element.insert(at, "clear", DataKit::formatClearBands(sprite->clear));
}

void cBaker::expandFace(DataKit::cXmlElement& element, const std::string& where) const {
  const std::string name = element.get("face");
  const DataKit::Face* face = DataKit::findFace(m_faces, name);
  if (!face) throw cBakeError(where + ": unknown face " + name);
  refuseGiven(element, "face", {"font", "texture", "spacewidth"}, where);
  std::size_t at = element.indexOf("face");
  element.remove("face");
  element.insert(at++, "font", face->fontFile());
  element.insert(at++, "texture", face->textureFile());
  element.insert(at, "spacewidth", DataKit::formatNumber(face->spacewidth));
}

void cBaker::expandButton(DataKit::cXmlElement& element, const std::string& where) const {
  if (element.has("button") && element.has("checkbox"))
    throw cBakeError(where + ": <" + element.tag() + "> is both a button and a checkbox");
  const bool checkbox = element.has("checkbox");
  const std::string macro = checkbox ? "checkbox" : "button";
  const std::string name = element.get(macro);
  const ButtonStyle* style = m_styles.find(name);
  if (!style) throw cBakeError(where + ": unknown " + macro + " style " + name);
  if (style->checkbox != checkbox)
    throw cBakeError(where + ": style " + name + " is not a " + macro + " style");
  // An existing <button> child would sit beside the generated one, so it is refused.
  if (element.child("button")) throw cBakeError(where + ": <" + element.tag() + "> has a button child and the " + macro + " macro");
  const std::string position = element.get("position");
  const std::string anchor = element.get("anchor");
  // A state written on the element overrides the style's initial state.
  const std::string state = element.has("state") ? element.get("state") : style->state;
  // Presence is recorded before the attributes are removed, because get cannot tell absent from
  // empty.
  const bool has_position = element.has("position"), has_anchor = element.has("anchor");
  element.remove(macro);
  element.remove("position");
  element.remove("anchor");
  element.remove("state");

  DataKit::XmlNode node;
  node.element = std::make_unique<DataKit::cXmlElement>("button");
  node.element->setLine(element.line());
  DataKit::cXmlElement& button = *node.element;
  // Only check boxes carry a state, and an empty state writes nothing.
  if (checkbox && !state.empty()) button.set("state", state);
  for (const char* tag : kStateOrder) {
    const auto it = style->states.find(tag);
    if (it == style->states.end()) continue;
    DataKit::cXmlElement& sprite = button.append(tag);
    sprite.setLine(element.line());
    sprite.set("sprite", it->second);
    if (has_anchor) sprite.set("anchor", anchor);
    if (has_position) sprite.set("position", position);
  }
  // The button goes in as the first node, ahead of any existing children.
  element.nodes().insert(element.nodes().begin(), std::move(node));
}

void cBaker::checkSiblingTags(const DataKit::cXmlElement& element, const std::string& where) const {
  const std::vector<DataKit::cXmlElement*> children = element.children();
  // With fewer than two children there is nothing that could mix tags.
  if (children.size() < 2) return;
  bool indexed = kIndexedLists.count(element.tag()) > 0;
  // Frame lists are read in sorted-tag order; one <frame> among other
  // children is a single sprite of that name (the loading bar's frame).
  int frames = 0;
  for (const DataKit::cXmlElement* child : children) frames += child->tag() == "frame" ? 1 : 0;
  // Two or more <frame> children make any element an indexed list.
  if (frames > 1) indexed = true;
  if (!indexed) return;
  for (const DataKit::cXmlElement* child : children)
    if (child->tag() != children.front()->tag())
      throw cBakeError(where + ": the list <" + element.tag() + "> mixes <" + children.front()->tag() + "> and <" +
                       child->tag() + ">: it is read by index, so its children need one tag");
}

}  // namespace XmlBake
