#pragma once
// The default data set's sounds: each name (relative to the data folder)
// with its format, the recipe that synthesises it and the kind whose
// loudness it is levelled to.
#include <string>
#include <vector>

#include "levels.h"
#include "wave_writer.h"

namespace SoundGen {

struct SoundRecipe {
  const char* name;
  PcmFormat format;
  std::vector<float> (*make)(std::uint32_t rate);
  SoundKind kind;
};

const std::vector<SoundRecipe>& catalogue();
// Null for a name the catalogue does not hold.
const SoundRecipe* findSound(const std::string& name);
// The finished file of one recipe, levelled to its kind.
std::string renderSound(const SoundRecipe& recipe);

}  // namespace SoundGen
