/*
 * Loads the styles, faces and optional sprites once, then walks the layouts folder and bakes XML
 * files or copies other files to the output. It writes the manifest only after every file has
 * succeeded.
 */
#include "bake_run.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "baker.h"
#include "files.h"

namespace XmlBake {

namespace {

std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> names;
  // Paths are relative and use forward slashes; sorting fixes the processing order across
  // platforms.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

bool isXml(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0; }

}  // namespace

bool bakeAll(const BakeRun& run, std::string& error) {
  try {
    // All inputs are read before anything is written, so a bad styles or faces file stops the run
    // early.
    const cStyles styles = cStyles::fromXml(DataKit::readFile(run.styles), run.styles);
    const std::vector<DataKit::Face> faces = DataKit::readFaceTable(DataKit::readFile(run.faces), run.faces);
    const DataKit::cSpriteList sprites =
        run.sprites.empty() ? DataKit::cSpriteList() : DataKit::cSpriteList::fromXml(DataKit::readFile(run.sprites), run.sprites);
    const cBaker baker(sprites, faces, styles);
    const std::filesystem::path styles_path = std::filesystem::weakly_canonical(run.styles);
    DataKit::cOutputs outputs(run.out);
    for (const std::string& name : listFiles(run.layouts)) {
      const std::string path = run.layouts + "/" + name;
      // The styles file is skipped when it sits inside the layouts folder.
      if (std::filesystem::weakly_canonical(path) == styles_path) continue;
      // Any upper-case letter in the relative path, including its folders, stops the run.
      if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        throw cBakeError(path + ": data file names are lower-case");
      const std::string bytes = DataKit::readFile(path);
      outputs.write(name, isXml(name) ? baker.bake(bytes, path) : bytes);
    }
    // If any earlier file throws, this line is never reached.
    outputs.writeManifest(run.manifest);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace XmlBake
