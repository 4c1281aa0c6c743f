// xmlbake: bakes the hand-written layouts into the data stage.
//
//   xmlbake --layouts <folder> --styles <styles.xml> --faces <fonts.xml>
//           [--sprites <sprites.xml>] --out <stage folder> --manifest <file>
//
// Every file below the layouts folder goes to the same relative path in the
// stage: XML files baked, others copied. The styles file itself is not
// staged. On any error nothing more is written and the manifest is left
// untouched, so the build runs the bake again.
#include <cstdio>
#include <map>
#include <string>

#include "bake_run.h"

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  if (argc % 2 == 0 || !options.count("--layouts") || !options.count("--styles") || !options.count("--faces") ||
      !options.count("--out") || !options.count("--manifest")) {
    std::fprintf(stderr,
                 "usage: xmlbake --layouts <folder> --styles <styles.xml> --faces <fonts.xml> "
                 "[--sprites <sprites.xml>] --out <stage> --manifest <file>\n");
    return 2;
  }
  XmlBake::BakeRun run;
  run.layouts = options["--layouts"];
  run.styles = options["--styles"];
  run.faces = options["--faces"];
  run.sprites = options["--sprites"];
  run.out = options["--out"];
  run.manifest = options["--manifest"];
  std::string error;
  if (!XmlBake::bakeAll(run, error)) {
    std::fprintf(stderr, "xmlbake: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
