// fxgen: makes the data set's particle effects from their recipes.
//
//   fxgen --recipes <effects.xml> --out <folder> --manifest <file>
//
// Writes particles/particles.xml and one effect file per effect below the
// folder and lists them in the manifest.
#include <cstdio>
#include <string>

#include "files.h"
#include "recipe.h"

int main(int argc, char** argv) {
  if (argc != 7 || std::string(argv[1]) != "--recipes" || std::string(argv[3]) != "--out" ||
      std::string(argv[5]) != "--manifest") {
    std::fprintf(stderr, "usage: fxgen --recipes <effects.xml> --out <folder> --manifest <file>\n");
    return 2;
  }
  try {
    const std::string recipes = argv[2];
    const DataKit::XmlDocument document = DataKit::readXmlFile(recipes);
    const FxGen::EffectList list = FxGen::readRecipes(*document.root, recipes);
    DataKit::cOutputs outputs(argv[4]);
    for (const FxGen::EffectRecipe& effect : list.effects) {
      const std::vector<std::uint8_t> bytes =
          PyroParticles::writeEffectFile(FxGen::makeEffectFile(effect, list.atlas));
      outputs.write(effect.fileName, std::string(bytes.begin(), bytes.end()));
    }
    outputs.write("particles/particles.xml", FxGen::makeEffectList(list));
    outputs.writeManifest(argv[6]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fxgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
