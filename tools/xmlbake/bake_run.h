#pragma once
// One run of the layout baker over a whole folder.
#include <string>

namespace XmlBake {

struct BakeRun {
  std::string layouts;   // folder of hand-written files
  std::string styles;    // styles.xml (inside or outside the folder)
  std::string faces;     // fonts.xml
  std::string sprites;   // sprites.xml; empty = no sprites known
  std::string out;       // stage folder
  std::string manifest;  // list of the files written
};

// False with a message naming the file on the first error.
bool bakeAll(const BakeRun& run, std::string& error);

}  // namespace XmlBake
