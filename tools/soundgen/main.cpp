// soundgen: synthesises the default data set's sound effects and music.
//
//   soundgen <data folder> <name>...              writes each named sound below the folder
//   soundgen --all <folder> --manifest <file>     writes every sound and lists them
//   soundgen --list                               prints every name it can make
#include <cstdio>
#include <string>

#include "catalogue.h"
#include "files.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: soundgen <data folder> <name>...\n"
               "       soundgen --all <folder> --manifest <file>\n"
               "       soundgen --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) std::printf("%s\n", recipe.name);
    return 0;
  }
  if (argc < 3) return usage();
  try {
    if (std::string(argv[1]) == "--all") {
      if (argc != 5 || std::string(argv[3]) != "--manifest") return usage();
      DataKit::cOutputs outputs(argv[2]);
      for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue())
        outputs.write(recipe.name, SoundGen::renderSound(recipe));
      outputs.writeManifest(argv[4]);
      return 0;
    }
    DataKit::cOutputs outputs(argv[1]);
    for (int i = 2; i < argc; ++i) {
      const SoundGen::SoundRecipe* recipe = SoundGen::findSound(argv[i]);
      if (!recipe) {
        std::fprintf(stderr, "soundgen: no sound named %s\n", argv[i]);
        return 1;
      }
      outputs.write(recipe->name, SoundGen::renderSound(*recipe));
    }
  } catch (const DataKit::cFileError& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
