#pragma once
// The default data set's sounds: each name (relative to the data folder)
// with its format and the recipe that synthesises it.
#include <string>
#include <vector>

#include "wave_writer.h"

namespace SoundGen {

struct SoundRecipe {
  const char* name;
  PcmFormat format;
  std::vector<float> (*make)(std::uint32_t rate);
};

const std::vector<SoundRecipe>& catalogue();
// Null for a name the catalogue does not hold.
const SoundRecipe* findSound(const std::string& name);
// The finished file of one recipe.
std::string renderSound(const SoundRecipe& recipe);

}  // namespace SoundGen
