// artgen: draws the data set's sprite sheets, whole pictures and particle
// atlas from the recipes, and writes the sprite list the layouts use.
//
//   artgen --recipes <folder> --font-dir <folder> --out <stage> --sprites <sprites.xml> --manifest <file>
#include <cstdio>
#include <map>
#include <string>

#include "art_run.h"

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  for (const char* required : {"--recipes", "--font-dir", "--out", "--sprites", "--manifest"})
    if (argc != 11 || !options.count(required)) {
      std::fprintf(stderr,
                   "usage: artgen --recipes <folder> --font-dir <folder> --out <stage> --sprites <sprites.xml> "
                   "--manifest <file>\n");
      return 2;
    }
  const ArtGen::ArtRun run{options["--recipes"], options["--font-dir"], options["--out"], options["--sprites"],
                           options["--manifest"]};
  std::string error;
  if (!ArtGen::runArt(run, error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
