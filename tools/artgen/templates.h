#pragma once
// Recipe templates: <each var="p" values="a,1 b,2">...</each> repeats its
// children once per value with "{p}" (first field), "{p.1}" (second field,
// and so on) and "{p#}" (the index) replaced in every attribute; then every
// "{= expression}" (numbers, + - * /, parentheses) is replaced by its value.
#include <memory>
#include <string>

namespace DataKit {
class cXmlElement;
}

namespace ArtGen {

// Expands every <each> below the element in place; throws DataKit::cXmlError
// on a bad expression or an <each> without var.
void expandTemplates(DataKit::cXmlElement& element, const std::string& source);
std::unique_ptr<DataKit::cXmlElement> cloneElement(const DataKit::cXmlElement& element);
// Evaluates "{= ...}" pieces of a text.
std::string evaluateExpressions(const std::string& text, const std::string& where);

}  // namespace ArtGen
