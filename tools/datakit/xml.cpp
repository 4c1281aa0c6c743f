/*
 * A small XML reader and writer that keeps what it reads close to the source text. cParser walks
 * the text with one position, recursing through parseElement and parseContent. Attribute values
 * stay escaped, and text, comments, CDATA and processing instructions stay as raw nodes. The text
 * before and after the root is kept as prolog and epilog. writeTo rebuilds the document from those
 * pieces, so an unchanged tree writes back the same apart from tag spacing, attribute quotes and
 * empty elements. cXmlElement keeps attributes in order as escaped text: get unescapes, set and
 * insert escape, and setRaw stores the text as given.
 */
#include "xml.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "files.h"

namespace DataKit {

namespace {

// One to four bytes by size of the code point; U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Bytes from 0x80 up count as name characters, so UTF-8 names pass whole.
bool isNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':' || u >= 0x80;
}

class cParser {
 public:
  cParser(const std::string& text, const std::string& source) : m_text(text), m_source(source) {}

  XmlDocument parse() {
    XmlDocument document;
    const std::size_t start = m_pos;
    skipMisc();
    // The prolog keeps the leading white space, declaration, comments and doctype as written.
    document.prolog = m_text.substr(start, m_pos - start);
    if (m_pos >= m_text.size() || m_text[m_pos] != '<') fail("no root element");
    document.root = parseElement();
    const std::size_t end = m_pos;
    skipMisc();
    if (m_pos != m_text.size()) fail("content after the root element");
    // The epilog starts just after the root's end tag, so trailing white space and comments are
    // kept too.
    document.epilog = m_text.substr(end);
    return document;
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    // The line is counted from the start of the text to the failing position, clamped to the
    // text's end.
    const int line = 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + std::min(m_pos, m_text.size()), '\n'));
    throw cXmlError(m_source + ":" + std::to_string(line) + ": " + reason);
  }

  bool startsWith(const char* s) const { return m_text.compare(m_pos, std::char_traits<char>::length(s), s) == 0; }

  // Returns the position just past `s`, so callers jump over the whole construct; a missing end
  // marker, as in an unclosed comment, fails.
  std::size_t find(const char* s) const {
    const std::size_t at = m_text.find(s, m_pos);
    if (at == std::string::npos) fail(std::string("missing '") + s + "'");
    return at + std::char_traits<char>::length(s);
  }

  // White space, comments, processing instructions and a doctype.
  void skipMisc() {
    for (;;) {
      while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
      // Loops because these may come in any order and number.
      if (startsWith("<?")) m_pos = find("?>");
      else if (startsWith("<!--")) m_pos = find("-->");
      else if (startsWith("<!DOCTYPE")) m_pos = find(">");
      else return;
    }
  }

  std::string parseName() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && isNameChar(m_text[m_pos])) ++m_pos;
    if (m_pos == start) fail("a name was expected");
    return m_text.substr(start, m_pos - start);
  }

  void skipSpace() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
  }

  std::unique_ptr<cXmlElement> parseElement() {
    // Counted at the '<', so an element's line is where its start tag begins.
    const int line = 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + m_pos, '\n'));
    ++m_pos;  // '<'
    auto element = std::make_unique<cXmlElement>(parseName());
    element->setLine(line);
    for (;;) {
      skipSpace();
      if (m_pos >= m_text.size()) fail("unterminated start tag <" + element->tag() + ">");
      // A self-closing tag returns with no nodes.
      if (startsWith("/>")) {
        m_pos += 2;
        return element;
      }
      if (m_text[m_pos] == '>') {
        ++m_pos;
        break;
      }
      const std::string name = parseName();
      skipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != '=') fail("'=' expected after attribute " + name);
      ++m_pos;
      skipSpace();
      if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\'')) fail("quoted value expected for " + name);
      // A value ends at the next matching quote, so the other kind of quote may appear inside it.
      const char quote = m_text[m_pos++];
      const std::size_t end = m_text.find(quote, m_pos);
      if (end == std::string::npos) fail("unterminated value of " + name);
      const std::string raw = m_text.substr(m_pos, end - m_pos);
      if (raw.find('<') != std::string::npos) fail("'<' inside the value of " + name);
      if (element->has(name)) fail("attribute " + name + " given twice");
      const std::string value = unescapeXml(raw, m_source);  // validates the references
      // Double-quoted text is kept as written. Single-quoted text is unescaped and escaped again,
      // since it may hold '"' and writeTo always uses double quotes: a='say "hi"' is stored as say
      // &quot;hi&quot;.
      element->setRaw(name, quote == '"' ? raw : escapeXml(value));
      m_pos = end + 1;
    }
    parseContent(*element);
    return element;
  }

  void parseContent(cXmlElement& element) {
    for (;;) {
      if (m_pos >= m_text.size()) fail("element <" + element.tag() + "> is not closed");
      // The end tag must name this element; white space may come before its '>'.
      if (startsWith("</")) {
        m_pos += 2;
        const std::string name = parseName();
        if (name != element.tag()) fail("</" + name + "> closes <" + element.tag() + ">");
        skipSpace();
        if (m_pos >= m_text.size() || m_text[m_pos] != '>') fail("'>' expected");
        ++m_pos;
        return;
      }
      const std::size_t start = m_pos;
      // Comments, CDATA sections and processing instructions become raw nodes starting with '<',
      // which is how text() tells them from text.
      if (startsWith("<!--")) m_pos = find("-->");
      else if (startsWith("<![CDATA[")) m_pos = find("]]>");
      else if (startsWith("<?")) m_pos = find("?>");
      else if (m_text[m_pos] == '<') {
        XmlNode node;
        node.element = parseElement();
        element.nodes().push_back(std::move(node));
        continue;
      } else {
        while (m_pos < m_text.size() && m_text[m_pos] != '<') ++m_pos;
        // Text is stored raw but unescaped once here, so a bad reference fails naming the file.
        unescapeXml(m_text.substr(start, m_pos - start), m_source);
      }
      XmlNode node;
      node.raw = m_text.substr(start, m_pos - start);
      element.nodes().push_back(std::move(node));
    }
  }

  const std::string& m_text;
  const std::string& m_source;
  std::size_t m_pos = 0;
};

void writeTo(const cXmlElement& element, std::string& out) {
  out += '<';
  out += element.tag();
  for (const auto& attribute : element.rawAttributes()) {
    out += ' ';
    out += attribute.first;
    out += "=\"";
    out += attribute.second;
    out += '"';
  }
  // An element with no nodes is written self-closed, so "<a></a>" comes back as "<a/>".
  if (element.nodes().empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const XmlNode& node : element.nodes()) {
    if (node.element) writeTo(*node.element, out);
    else out += node.raw;
  }
  out += "</";
  out += element.tag();
  out += '>';
}

}  // namespace

bool cXmlElement::has(const std::string& name) const { return indexOf(name) != std::string::npos; }

// Linear search in attribute order; npos when the name is absent.
std::size_t cXmlElement::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < m_attributes.size(); ++i)
    if (m_attributes[i].first == name) return i;
  return std::string::npos;
}

std::string cXmlElement::get(const std::string& name, const std::string& fallback) const {
  const std::size_t i = indexOf(name);
  // Unescaped on every read, with errors naming the tag; the fallback is returned as given.
  return i == std::string::npos ? fallback : unescapeXml(m_attributes[i].second, m_tag);
}

void cXmlElement::set(const std::string& name, const std::string& value) {
  insert(m_attributes.size(), name, value);
}

// An existing name keeps its place and takes the new value, ignoring `index`; otherwise the index
// is clamped, so any large index appends.
void cXmlElement::insert(std::size_t index, const std::string& name, const std::string& value) {
  const std::size_t at = indexOf(name);
  if (at != std::string::npos) {
    m_attributes[at].second = escapeXml(value);
    return;
  }
  index = std::min(index, m_attributes.size());
  m_attributes.insert(m_attributes.begin() + static_cast<std::ptrdiff_t>(index), {name, escapeXml(value)});
}

// The text must already be escaped for a double-quoted attribute; writeTo writes it unchanged.
void cXmlElement::setRaw(const std::string& name, const std::string& raw) {
  const std::size_t at = indexOf(name);
  if (at != std::string::npos) m_attributes[at].second = raw;
  else m_attributes.emplace_back(name, raw);
}

void cXmlElement::remove(const std::string& name) {
  const std::size_t at = indexOf(name);
  if (at != std::string::npos) m_attributes.erase(m_attributes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The pointers are to elements owned by this element's nodes and stay valid until those nodes are
// removed or replaced.
std::vector<cXmlElement*> cXmlElement::children() const {
  std::vector<cXmlElement*> out;
  for (const XmlNode& node : m_nodes)
    if (node.element) out.push_back(node.element.get());
  return out;
}

std::vector<cXmlElement*> cXmlElement::children(const std::string& tag) const {
  std::vector<cXmlElement*> out;
  for (const XmlNode& node : m_nodes)
    if (node.element && node.element->tag() == tag) out.push_back(node.element.get());
  return out;
}

// First child with the tag, or null when there is none.
cXmlElement* cXmlElement::child(const std::string& tag) const {
  for (const XmlNode& node : m_nodes)
    if (node.element && node.element->tag() == tag) return node.element.get();
  return nullptr;
}

cXmlElement& cXmlElement::append(const std::string& tag) {
  XmlNode node;
  node.element = std::make_unique<cXmlElement>(tag);
  m_nodes.push_back(std::move(node));
  // The reference lives as long as the new node stays in m_nodes.
  return *m_nodes.back().element;
}

std::string cXmlElement::text() const {
  std::string out;
  for (const XmlNode& node : m_nodes)
    if (!node.element && node.raw.compare(0, 1, "<") != 0) out += unescapeXml(node.raw, m_tag);
  return out;
}

XmlDocument parseXml(const std::string& text, const std::string& source) { return cParser(text, source).parse(); }

XmlDocument readXmlFile(const std::string& path) { return parseXml(readFile(path), path); }

// A document without a root writes only its prolog and epilog.
std::string writeXml(const XmlDocument& document) {
  std::string out = document.prolog;
  if (document.root) writeTo(*document.root, out);
  out += document.epilog;
  return out;
}

std::string writeElement(const cXmlElement& element) {
  std::string out;
  writeTo(element, out);
  return out;
}

// The single quote is left as is; writeTo puts every value in double quotes.
std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Resolves the five named entities and decimal or hex character references; anything else after
// '&' fails, naming `where`.
std::string unescapeXml(const std::string& raw, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out.push_back(raw[i]);
      continue;
    }
    const std::size_t end = raw.find(';', i);
    if (end == std::string::npos) throw cXmlError(where + ": '&' without ';'");
    const std::string name = raw.substr(i + 1, end - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      // Only a lower-case 'x' marks hex: "&#x41;" and "&#65;" both give 'A'.
      const bool hex = name[1] == 'x';
      const std::string digits = name.substr(hex ? 2 : 1);
      // At most six digits, so stoul cannot overflow; codes of 0 or above 0x10FFFF are rejected
      // next.
      if (digits.empty() || digits.size() > 6 ||
          digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        throw cXmlError(where + ": bad character reference &" + name + ";");
      const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
      if (code == 0 || code > 0x10FFFF) throw cXmlError(where + ": bad character reference &" + name + ";");
      appendUtf8(out, static_cast<std::uint32_t>(code));
    } else {
      throw cXmlError(where + ": unknown entity &" + name + ";");
    }
    // Jumps to the ';'; the loop's increment steps past it.
    i = end;
  }
  return out;
}

}  // namespace DataKit
