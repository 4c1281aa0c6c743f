/*
 * Builds the cElement tree from the engine's XML reader and answers the queries the rules make on
 * it. fromEngine copies tag, text and UTF-8 attributes, then recurses into each child, giving it a
 * path step numbered among its same-tag siblings and a parent pointer to the element that owns it.
 * number and numbers parse attribute text with parseNumbers; child, children and at look only at
 * direct children, at taking one step per tag.
 */
#include "element.h"

#include <cstdlib>

#include "math/encoding.h"
#include "xml/ixml.h"

namespace DataCheck {

std::unique_ptr<cElement> cElement::fromEngine(const Engine::iXML& xml, const std::string& tag,
                                               const std::string& path) {
  auto element = std::make_unique<cElement>();
  element->m_tag = tag;
  element->m_path = path;
  element->m_text = xml.getString();
  for (auto it = xml.getAttributes().begin(); it != xml.getAttributes().end(); ++it) {
    String name, value;
    utf16ToUtf8String(it->first, name);
    utf16ToUtf8String(it->second, value);
    element->m_attributes[name] = value;
  }
  // Counts children per tag so far: children e, x, e get steps e[0], x[0], e[1].
  std::map<std::string, int> seen;
  for (UInt i = 0; i < xml.getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    String child_tag;
    // A child the reader cannot hand back is skipped before seen counts it, so the indexes stay
    // dense.
    if (!xml.getChildAt(i, child, &child_tag) || !child) continue;
    const std::string step = child_tag + "[" + std::to_string(seen[child_tag]++) + "]";
    // Under the root, whose path is empty, a child's path is just its step.
    auto converted = fromEngine(*child, child_tag, path.empty() ? step : path + "/" + step);
    // The pointer stays valid because the unique_ptr moves, not the element it owns.
    converted->m_parent = element.get();
    element->m_children.push_back(std::move(converted));
  }
  return element;
}

std::string cElement::get(const std::string& name) const {
  const auto it = m_attributes.find(name);
  return it == m_attributes.end() ? std::string() : it->second;
}

// "1 2.5" gives {1, 2.5}; "1  2", " 1" and "1 " give nothing through an empty piece or trailing
// space, "" gives nothing because out stays empty, and "1x" gives nothing because strtod stops
// before the end.
std::optional<std::vector<double>> parseNumbers(const std::string& text) {
  std::vector<double> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find(' ', i);
    const std::string piece = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (piece.empty()) return std::nullopt;
    char* stop = nullptr;
    const double value = std::strtod(piece.c_str(), &stop);
    if (stop != piece.c_str() + piece.size()) return std::nullopt;
    out.push_back(value);
    if (end == std::string::npos) break;
    i = end + 1;
    if (i == text.size()) return std::nullopt;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<double>> cElement::numbers(const std::string& name) const {
  if (!has(name)) return std::nullopt;
  return parseNumbers(get(name));
}

std::optional<double> cElement::number(const std::string& name) const {
  const auto values = numbers(name);
  // "1 2" gives nothing here although numbers gives two values.
  if (!values || values->size() != 1) return std::nullopt;
  return values->front();
}

const cElement* cElement::child(const std::string& tag) const {
  for (const auto& c : m_children)
    if (c->m_tag == tag) return c.get();
  return nullptr;
}

std::vector<const cElement*> cElement::children(const std::string& tag) const {
  std::vector<const cElement*> out;
  for (const auto& c : m_children)
    if (c->m_tag == tag) out.push_back(c.get());
  return out;
}

// "button/out" finds the first button child, then its first out child; a missing step leaves
// current null and ends the loop.
const cElement* cElement::at(const std::string& tags) const {
  const cElement* current = this;
  std::size_t i = 0;
  while (current && i <= tags.size()) {
    const std::size_t end = tags.find('/', i);
    current = current->child(tags.substr(i, end == std::string::npos ? std::string::npos : end - i));
    if (end == std::string::npos) break;
    i = end + 1;
  }
  return current;
}

}  // namespace DataCheck
