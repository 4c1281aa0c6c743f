#pragma once
// The display names of the keys, by scan code.
#include <map>

#include "core/types.h"

namespace Engine {

void fillKeyNames(std::map<Int, String>& names);

}  // namespace Engine
