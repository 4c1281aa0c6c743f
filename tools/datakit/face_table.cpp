/*
 * Reads the faces table into a list in file order and checks each <face> as it goes. It throws on
 * the first bad entry, naming its file and line, and ignores other child elements. findFace looks
 * a face up by name, for callers and for the duplicate check while reading.
 */
#include "face_table.h"

#include "numbers.h"
#include "xml.h"

namespace DataKit {

std::vector<Face> readFaceTable(const std::string& text, const std::string& source) {
  const XmlDocument document = parseXml(text, source);
  std::vector<Face> faces;
  for (const cXmlElement* e : document.root->children("face")) {
    const std::string where = source + ":" + std::to_string(e->line());
    Face face;
    face.name = e->get("name");
    face.source = e->get("source");
    const auto size = parseNumber(e->get("size"));
    const auto outline = parseNumber(e->get("outline", "0"));
    const auto width = parseNumber(e->get("width", "256"));
    const auto space = parseNumber(e->get("spacewidth"));
    // Only a-z, 0-9 and '_' pass; the name also becomes the .fnt and .png file names.
    if (face.name.empty() || face.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
      throw cXmlError(where + ": a face needs a lower-case name");
    // Checked against the faces read so far, so the second listing of a name is the one reported.
    if (findFace(faces, face.name)) throw cXmlError(where + ": face " + face.name + " is listed twice");
    if (face.source.empty()) throw cXmlError(where + ": face " + face.name + " has no source");
    if (!size || *size < 4 || *size > 128) throw cXmlError(where + ": face " + face.name + " needs a size of 4..128");
    if (!outline || *outline < 0 || *outline > 8) throw cXmlError(where + ": face " + face.name + " needs an outline of 0..8");
    if (!width || (*width != 256 && *width != 512 && *width != 1024))
      throw cXmlError(where + ": face " + face.name + " needs a width of 256, 512 or 1024");
    if (!space || *space <= 0) throw cXmlError(where + ": face " + face.name + " needs a spacewidth above 0");
    // Whole-number fields are truncated, so a size of 14.7 becomes 14.
    face.pixel_height = static_cast<int>(*size);
    face.outline = static_cast<int>(*outline);
    face.texture_width = static_cast<int>(*width);
    face.spacewidth = *space;
    face.extra = e->get("extra");
    faces.push_back(face);
  }
  return faces;
}

// Linear search; the pointer points into `faces` and is invalidated when that vector grows.
const Face* findFace(const std::vector<Face>& faces, const std::string& name) {
  for (const Face& face : faces)
    if (face.name == name) return &face;
  return nullptr;
}

}  // namespace DataKit
