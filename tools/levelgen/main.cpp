// levelgen: the data set's world files, mission maps and masks, with paths
// sampled by the game's own path code and waves from the rules.
//
//   levelgen --levels <levels.xml> --enemies <enemies.xml> --art <folder> --font-dir <folder>
//            --sprites <sprites.xml> --out <stage> --manifest <file>
#include <cstdio>
#include <map>
#include <string>

#include "level_run.h"

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  for (const char* required : {"--levels", "--enemies", "--art", "--font-dir", "--sprites", "--out", "--manifest"})
    if (argc != 15 || !options.count(required)) {
      std::fprintf(stderr,
                   "usage: levelgen --levels <levels.xml> --enemies <enemies.xml> --art <folder> --font-dir <folder>\n"
                   "                --sprites <sprites.xml> --out <stage> --manifest <file>\n");
      return 2;
    }
  const LevelGen::LevelRun run{options["--levels"], options["--enemies"], options["--art"], options["--font-dir"],
                               options["--sprites"], options["--out"],    options["--manifest"]};
  std::string error;
  if (!LevelGen::runLevels(run, error)) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
