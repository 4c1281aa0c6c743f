#pragma once
// A thrown text that brings the title of the box that tells it, where its
// own words are that title. A handler that knows no titles catches it as
// the cString<WString> it is and tells its text alone.
#include <string>
#include <utility>

#include "core/cstring.h"

namespace Engine {

class cTitledString : public cString<std::wstring> {
 public:
  cTitledString(std::string title, std::wstring text) : cString(std::move(text)), m_title(std::move(title)) {}
  const std::string& title() const { return m_title; }

 private:
  std::string m_title;
};

// Inside a handler: the title of the box that tells the exception being
// handled, the one a cTitledString brings, else "Error".
std::string titleOfCurrentException();

}  // namespace Engine
