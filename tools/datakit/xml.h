#pragma once
// A small XML reader and writer for the data tools. It keeps a document as
// written: attributes in their order with their raw (still escaped) values,
// and text, comments and processing instructions as raw pieces, so that a
// file read and written back changes only where a tool changed it.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace DataKit {

class cXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class cXmlElement;

// A child of an element: either an element or a raw piece of markup/text.
struct XmlNode {
  std::unique_ptr<cXmlElement> element;
  std::string raw;
};

class cXmlElement {
 public:
  explicit cXmlElement(std::string tag) : m_tag(std::move(tag)) {}

  const std::string& tag() const { return m_tag; }
  void setTag(std::string tag) { m_tag = std::move(tag); }

  bool has(const std::string& name) const;
  // The decoded value, or `fallback` when the attribute is absent.
  std::string get(const std::string& name, const std::string& fallback = "") const;
  // Sets the value (escaped on writing); a new attribute goes last.
  void set(const std::string& name, const std::string& value);
  // Inserts a new attribute at `index` (clamped), or replaces one in place.
  void insert(std::size_t index, const std::string& name, const std::string& value);
  // Keeps a value exactly as written in the source (already escaped).
  void setRaw(const std::string& name, const std::string& raw);
  void remove(const std::string& name);
  std::size_t indexOf(const std::string& name) const;  // npos when absent
  const std::vector<std::pair<std::string, std::string>>& rawAttributes() const { return m_attributes; }

  std::vector<XmlNode>& nodes() { return m_nodes; }
  const std::vector<XmlNode>& nodes() const { return m_nodes; }
  // Element children only, in document order.
  std::vector<cXmlElement*> children() const;
  std::vector<cXmlElement*> children(const std::string& tag) const;
  cXmlElement* child(const std::string& tag) const;
  cXmlElement& append(const std::string& tag);
  // Concatenated decoded text of the direct text pieces.
  std::string text() const;
  // Where the start tag began in the source, for messages (0 when built).
  int line() const { return m_line; }
  void setLine(int line) { m_line = line; }

 private:
  std::string m_tag;
  std::vector<std::pair<std::string, std::string>> m_attributes;  // raw values
  std::vector<XmlNode> m_nodes;
  int m_line = 0;
};

struct XmlDocument {
  std::string prolog;  // everything before the root element, as written
  std::unique_ptr<cXmlElement> root;
  std::string epilog;  // everything after it
};

// Throws cXmlError "<source>:<line>: <reason>" on malformed input.
XmlDocument parseXml(const std::string& text, const std::string& source);
XmlDocument readXmlFile(const std::string& path);
std::string writeXml(const XmlDocument& document);
std::string writeElement(const cXmlElement& element);

std::string escapeXml(const std::string& text);
// Decodes the five named entities and numeric references (UTF-8 output).
std::string unescapeXml(const std::string& raw, const std::string& where);

}  // namespace DataKit
