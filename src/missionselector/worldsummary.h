#pragma once
// What the selectors show of a world without loading it for battle: its
// title, the file of its missions, how many missions it has and the stars
// they pay for the best grade (the first money_finish value of each).
//
// A world index outside "game/worlds.xml", a world without a path or a file
// that cannot be read gives no missions and no stars.
#include "core/types.h"

namespace Engine {
class iXML;
}

class cWorldSummary {
 public:
  // The world at that child index of the element worlds of "game/worlds.xml".
  static cWorldSummary read(Int world);
  // The missions of the world file named by the path.
  static cWorldSummary readFile(const String& path);
  // The path of a world element (its attribute path, UTF-8).
  static String pathOf(const Engine::iXML& world);

  WString m_title;
  Int m_mission_count = 0;
  Int m_total_stars = 0;
};
