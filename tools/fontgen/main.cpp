// fontgen: makes the bitmap fonts of the data set.
//
//   fontgen <face.ttf> <pixel height> <out.fnt> <out.png>
//       one plain font (the engine test's fixture)
//   fontgen --faces <fonts.xml> --font-dir <folder> --out <stage> --manifest <file>
//       every face of the faces table, as fonts/<face>.fnt and .png
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "face_table.h"
#include "files.h"
#include "font_maker.h"
#include "xml.h"

namespace {

int makeFaces(std::map<std::string, std::string>& options) {
  const std::string table = options["--faces"];
  const std::vector<DataKit::Face> faces = DataKit::readFaceTable(DataKit::readFile(table), table);
  DataKit::cOutputs outputs(options["--out"]);
  for (const DataKit::Face& face : faces) {
    FontGen::FontOptions font;
    font.face_path = options["--font-dir"] + "/" + face.source;
    font.pixel_height = face.pixel_height;
    font.outline = face.outline;
    font.texture_width = face.texture_width;
    font.extra = FontGen::decodeUtf8(face.extra);
    const FontGen::FontFiles files = FontGen::makeFont(font);
    outputs.write(face.fontFile(), files.fnt);
    outputs.write(face.textureFile(), files.png);
  }
  outputs.writeManifest(options["--manifest"]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 9 && std::string(argv[1]) == "--faces") {
      std::map<std::string, std::string> options;
      for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
      if (options.count("--font-dir") && options.count("--out") && options.count("--manifest")) return makeFaces(options);
    } else if (argc == 5) {
      FontGen::FontOptions font;
      font.face_path = argv[1];
      font.pixel_height = std::atoi(argv[2]);
      const FontGen::FontFiles files = FontGen::makeFont(font);
      DataKit::writeFileAtomic(argv[3], files.fnt);
      DataKit::writeFileAtomic(argv[4], files.png);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: fontgen <face.ttf> <pixel height> <out.fnt> <out.png>\n"
               "       fontgen --faces <fonts.xml> --font-dir <folder> --out <stage> --manifest <file>\n");
  return 2;
}
