/*
 * Reads what a world summary needs straight from the data. pathOf takes a world element's path,
 * readFile counts the missions of that file and sums their first reward values, and read finds the
 * world's element in the worlds list and pairs its title with the result of readFile. Every
 * failure returns the zeroed summary.
 */
#include "missionselector/worldsummary.h"

#include <algorithm>
#include <climits>

#include "game/world/world.h"
#include "game/world/worldfile.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace {

const char* const kWorldsFile = "game/worlds.xml";

Engine::cXML* loadDocument(const String& name) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // An empty name is never requested and yields null.
  return resources && !name.empty() ? resources->getXML(name) : nullptr;
}

}  // namespace

String cWorldSummary::pathOf(const Engine::iXML& world) {
  String path;
  fromString(path, world.getAttribute(L"path"));
  return path;
}

cWorldSummary cWorldSummary::readFile(const String& path) {
  cWorldSummary summary;
  Engine::cXML* document = loadWorldFile(path);
  if (!document) return summary;
  const UInt count = document->getChildCount();
  // Counts every child, including those later skipped as unreadable.
  summary.m_mission_count = static_cast<Int>(count);
  // Summed wide and clamped: the rewards are the data's numbers.
  LongLong total = 0;
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* mission = nullptr;
    if (!document->getChildAt(i, mission, nullptr) || !mission) continue;
    total += cWorld::readRewards(*mission, path.c_str())[0];
  }
  // Clamped into Int range, so rewards summing past INT_MAX report INT_MAX.
  summary.m_total_stars = static_cast<Int>(std::clamp<LongLong>(total, INT_MIN, INT_MAX));
  document->release();
  return summary;
}

cWorldSummary cWorldSummary::read(Int world) {
  cWorldSummary summary;
  Engine::cXML* worlds_document = loadDocument(kWorldsFile);
  if (!worlds_document) return summary;
  Engine::iXML* worlds = nullptr;
  Engine::iXML* element = nullptr;
  // Negative indices are rejected before the cast to UInt could turn them into huge ones.
  if (world >= 0 && worlds_document->getChild("worlds", worlds) &&
      worlds->getChildAt(static_cast<UInt>(world), element, nullptr) && element) {
    const String path = pathOf(*element);
    Engine::iXML* title = nullptr;
    // A world without a title element gets an empty title.
    const WString name = element->getChild("title", title) ? title->getAttribute(L"string") : WString();
    summary = readFile(path);
    summary.m_title = name;
  }
  worlds_document->release();
  return summary;
}
