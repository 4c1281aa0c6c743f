#pragma once
// One element of a data file as the engine's XML reader parsed it, copied
// into plain strings so that the rules can walk it freely. Children keep the
// engine's child order (by tag, equal tags in document order); an element's
// path names each step with its index among the siblings of its tag
// ("waves/wave[2]/enemies/e[0]"), which is its place in the file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class iXML;
}

namespace DataCheck {

class cElement {
 public:
  static std::unique_ptr<cElement> fromEngine(const Engine::iXML& xml, const std::string& tag, const std::string& path);

  const std::string& tag() const { return m_tag; }
  const std::string& path() const { return m_path; }
  const std::string& text() const { return m_text; }
  const std::map<std::string, std::string>& attributes() const { return m_attributes; }
  bool has(const std::string& name) const { return m_attributes.count(name) != 0; }
  // The attribute's text, empty when missing.
  std::string get(const std::string& name) const;
  // The attribute read as numbers separated by single spaces; nothing when
  // missing or when a piece is not a number.
  std::optional<std::vector<double>> numbers(const std::string& name) const;
  std::optional<double> number(const std::string& name) const;

  const std::vector<std::unique_ptr<cElement>>& children() const { return m_children; }
  // The first child with the tag, or null.
  const cElement* child(const std::string& tag) const;
  std::vector<const cElement*> children(const std::string& tag) const;
  // The element at a '/'-separated path of tags below this one (first match
  // each step), or null.
  const cElement* at(const std::string& tags) const;
  // Calls f on this element and every descendant, parents first.
  template <typename F>
  void walk(F&& f) const {
    f(*this);
    for (const auto& c : m_children) c->walk(f);
  }
  const cElement* parent() const { return m_parent; }

 private:
  std::string m_tag;
  std::string m_path;
  std::string m_text;
  std::map<std::string, std::string> m_attributes;
  std::vector<std::unique_ptr<cElement>> m_children;
  const cElement* m_parent = nullptr;
};

// Numbers separated by single spaces; nothing when a piece is not a number.
std::optional<std::vector<double>> parseNumbers(const std::string& text);

}  // namespace DataCheck
