#pragma once
// Button styles (data/layouts/styles.xml): the sprites of each state of a
// button or check box, named once and used by every layout.
#include <map>
#include <string>

namespace XmlBake {

struct ButtonStyle {
  bool checkbox = false;
  // State element tag ("out", "pressed2", ...) -> sprite name, sorted.
  std::map<std::string, std::string> states;
  std::string state;  // initial checked state of a check box; empty = not written
};

class cStyles {
 public:
  // <styles><button name="wide" out=".." pressed=".." disabled=".."/>
  //         <checkbox name="check" out=".." ... out2=".." ... state="0"/></styles>
  // Throws DataKit::cXmlError naming the file.
  static cStyles fromXml(const std::string& text, const std::string& source);
  const ButtonStyle* find(const std::string& name) const;

 private:
  std::map<std::string, ButtonStyle> m_styles;
};

}  // namespace XmlBake
