// soundgen: synthesises the default data set's sound effects and music.
//
//   soundgen <data folder> <name>...   writes each named sound below the folder
//   soundgen --list                    prints every name it can make
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue.h"

namespace {

bool writeSound(const std::filesystem::path& folder, const SoundGen::SoundRecipe& recipe) {
  const std::filesystem::path path = folder / recipe.name;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const std::string bytes = SoundGen::renderSound(recipe);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const SoundGen::SoundRecipe& recipe : SoundGen::catalogue()) std::printf("%s\n", recipe.name);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: soundgen <data folder> <name>...\n       soundgen --list\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const SoundGen::SoundRecipe* recipe = SoundGen::findSound(argv[i]);
    if (!recipe) {
      std::fprintf(stderr, "soundgen: no sound named %s\n", argv[i]);
      return 1;
    }
    if (!writeSound(folder, *recipe)) return 1;
  }
  return 0;
}
