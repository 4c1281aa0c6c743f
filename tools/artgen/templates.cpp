/*
 * Expands recipe templates in two passes over an element tree. expandEach replaces each <each> by
 * substituted copies of its child elements and recurses into everything it keeps. evaluateAll then
 * rewrites every attribute holding "{=" through evaluateExpressions. cExpression is a
 * recursive-descent reader for those pieces: sum calls product, which calls unary, giving * and /
 * precedence over + and -, so "2+3*4" is 14. cloneElement makes the copies that substitution
 * changes, so the <each> body itself is left as parsed.
 */
#include "templates.h"

#include <cctype>

#include "numbers.h"
#include "xml.h"

namespace ArtGen {

namespace {

class cExpression {
 public:
  cExpression(const std::string& text, const std::string& where) : m_text(text), m_where(where) {}
  double evaluate() {
    const double value = sum();
    skip();
    // Anything left over fails; "2 3" reads 2 and stops at "3".
    if (m_pos != m_text.size()) fail();
    return value;
  }

 private:
  [[noreturn]] void fail() const { throw DataKit::cXmlError(m_where + ": bad expression '" + m_text + "'"); }
  void skip() {
    while (m_pos < m_text.size() && m_text[m_pos] == ' ') ++m_pos;
  }
  // Left to right, so "8-2-1" is 5.
  double sum() {
    double value = product();
    for (;;) {
      skip();
      if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
        const char op = m_text[m_pos++];
        const double rhs = product();
        value = op == '+' ? value + rhs : value - rhs;
      } else {
        return value;
      }
    }
  }
  double product() {
    double value = unary();
    for (;;) {
      skip();
      if (m_pos < m_text.size() && (m_text[m_pos] == '*' || m_text[m_pos] == '/')) {
        const char op = m_text[m_pos++];
        const double rhs = unary();
        // Division by zero fails instead of giving an infinity.
        if (op == '/' && rhs == 0.0) fail();
        value = op == '*' ? value * rhs : value / rhs;
      } else {
        return value;
      }
    }
  }
  double unary() {
    skip();
    // Minus binds tighter than * and / and may repeat: "--2" is 2.
    if (m_pos < m_text.size() && m_text[m_pos] == '-') {
      ++m_pos;
      return -unary();
    }
    if (m_pos < m_text.size() && m_text[m_pos] == '(') {
      ++m_pos;
      const double value = sum();
      skip();
      if (m_pos >= m_text.size() || m_text[m_pos] != ')') fail();
      ++m_pos;
      return value;
    }
    // A number is the longest run of digits and dots. An empty run, as in "2+" or "*3", fails, and
    // so does a run parseNumber rejects, such as "1.2.3".
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.')) ++m_pos;
    const auto value = DataKit::parseNumber(m_text.substr(start, m_pos - start));
    if (!value) fail();
    return *value;
  }

  // Held by reference, so both strings must outlive the object; evaluateExpressions uses it only
  // within one expression.
  const std::string& m_text;
  const std::string& m_where;
  std::size_t m_pos = 0;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // Searching resumes after the inserted text, so a replacement containing `from` is not replaced
  // again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void substitute(DataKit::cXmlElement& element, const std::string& var, const std::vector<std::string>& fields,
                std::size_t index) {
  // Iterates a copy of the attribute list because setRaw writes into the element's own list.
  for (const auto& attribute : std::vector<std::pair<std::string, std::string>>(element.rawAttributes())) {
    std::string value = attribute.second;
    value = replaceAll(value, "{" + var + "#}", std::to_string(index));
    // Fields 1 and up fill "{var.f}"; "{var.0}" and numbers past the last field stay as written.
    // With the value "a,1", "{p}" is a, "{p.1}" is 1 and "{p#}" is the value's index from 0.
    for (std::size_t f = fields.size(); f-- > 1;) value = replaceAll(value, "{" + var + "." + std::to_string(f) + "}", fields[f]);
    value = replaceAll(value, "{" + var + "}", fields.empty() ? "" : fields[0]);
    element.setRaw(attribute.first, value);
  }
  // Descendants are substituted too, including the var and values of a nested <each>, so an inner
  // list can use the outer value.
  for (DataKit::cXmlElement* child : element.children()) substitute(*child, var, fields, index);
}

void evaluateAll(DataKit::cXmlElement& element, const std::string& source) {
  const std::string where = source + ":" + std::to_string(element.line());
  for (const auto& attribute : std::vector<std::pair<std::string, std::string>>(element.rawAttributes()))
    if (attribute.second.find("{=") != std::string::npos) element.setRaw(attribute.first, evaluateExpressions(attribute.second, where));
  for (DataKit::cXmlElement* child : element.children()) evaluateAll(*child, source);
}

void expandEach(DataKit::cXmlElement& element, const std::string& source) {
  std::vector<DataKit::XmlNode> out;
  for (DataKit::XmlNode& node : element.nodes()) {
    if (!node.element || node.element->tag() != "each") {
      if (node.element) expandEach(*node.element, source);
      out.push_back(std::move(node));
      continue;
    }
    const DataKit::cXmlElement& each = *node.element;
    const std::string where = source + ":" + std::to_string(each.line());
    const std::string var = each.get("var");
    if (var.empty()) throw DataKit::cXmlError(where + ": <each> needs a var");
    // Values are split at white space, and each value at commas into fields; an empty list makes
    // the <each> vanish.
    const std::vector<std::string> values = DataKit::splitWords(each.get("values"));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::vector<std::string> fields = DataKit::splitWords(values[i], ',');
      // Only child elements are copied, so text and comments inside an <each> are dropped.
      for (const DataKit::cXmlElement* child : each.children()) {
        DataKit::XmlNode copy;
        copy.element = cloneElement(*child);
        substitute(*copy.element, var, fields, i);
        if (copy.element->tag() == "each") {
          // A nested <each> is wrapped in a throwaway parent because expandEach only replaces
          // <each> elements found among an element's nodes; the results are spliced into `out`.
          DataKit::cXmlElement holder("holder");
          holder.nodes().push_back(std::move(copy));
          expandEach(holder, source);
          for (DataKit::XmlNode& inner : holder.nodes()) out.push_back(std::move(inner));
        } else {
          expandEach(*copy.element, source);
          out.push_back(std::move(copy));
        }
      }
    }
  }
  element.nodes() = std::move(out);
}

}  // namespace

// Copies the tag, the line, the raw (still escaped) attributes and every node recursively, so the
// copy owns its whole tree.
std::unique_ptr<DataKit::cXmlElement> cloneElement(const DataKit::cXmlElement& element) {
  auto copy = std::make_unique<DataKit::cXmlElement>(element.tag());
  copy->setLine(element.line());
  for (const auto& attribute : element.rawAttributes()) copy->setRaw(attribute.first, attribute.second);
  for (const DataKit::XmlNode& node : element.nodes()) {
    DataKit::XmlNode child;
    if (node.element) child.element = cloneElement(*node.element);
    else child.raw = node.raw;
    copy->nodes().push_back(std::move(child));
  }
  return copy;
}

std::string evaluateExpressions(const std::string& text, const std::string& where) {
  std::string out;
  std::size_t pos = 0;
  // Each "{=" ends at the first '}' after it, so an expression cannot contain braces; text between
  // pieces is copied as is. "x{= 2*3 }y" gives "x6y", and "{= 1/3 }" gives "0.333333" through
  // formatNumber.
  for (std::size_t at = text.find("{="); at != std::string::npos; at = text.find("{=", pos)) {
    const std::size_t end = text.find('}', at);
    if (end == std::string::npos) throw DataKit::cXmlError(where + ": '{=' without '}'");
    out += text.substr(pos, at - pos);
    const std::string expression = text.substr(at + 2, end - at - 2);
    out += DataKit::formatNumber(cExpression(expression, where).evaluate());
    pos = end + 1;
  }
  return out + text.substr(pos);
}

void expandTemplates(DataKit::cXmlElement& element, const std::string& source) {
  // Expansion runs first so that "{= {p.1} * 16 }" becomes "{= 2 * 16 }" before evaluation; the
  // other way round, the '}' of "{p.1}" would end the expression.
  expandEach(element, source);
  evaluateAll(element, source);
}

}  // namespace ArtGen
