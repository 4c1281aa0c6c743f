/*
 * Reads a world file through the resource manager and refuses it when any mission would make the
 * battle build more than the bounds allow. cMissionWeigher checks one mission in a fixed order:
 * its paths and their samples, extra places, object prototypes and objects, then its waves and
 * their enemies. It stops at the first count past its bound and logs it. missionsWithinBounds runs
 * a fresh weigher for each mission child, and loadWorldFile releases a refused document and
 * returns null. All log lines pass through logOnce, so one fault text is written only once a run,
 * however often the file is read.
 */
#include "game/world/worldfile.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <vector>

#include "game/world/missionbounds.h"
#include "game/world/path.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

const char* const kWorldsFile = "game/worlds.xml";

// The selectors and the battlefield read a world file again and again (the
// mission grid twice): its fault is told once a run.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first vsnprintf, with a null buffer, only measures the text; the
// second writes it into a string of that length. A negative result (a format error) or empty text
// yields an empty line, which is still logged, once. The set of lines seen lives for the whole
// run.
void logOnce(const char* format, ...) {
  static std::set<String> logged;
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The measuring pass uses up its va_list, so the writing pass needs this copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  String line(length > 0 ? static_cast<std::size_t>(length) : 0u, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  // insert reports a new element only for a line not logged before.
  if (logged.insert(line).second) Engine::logMessage("%s", line.c_str());
}

// Reports the first count past its bound of the mission.
class cMissionWeigher {
 public:
  // m_path is held by reference, so the weigher must not outlive the caller's string; the mission
  // is the zero-based child index.
  cMissionWeigher(const String& path, UInt mission) : m_path(path), m_mission(mission) {}

  // A count equal to its bound still passes.
  Bool within(const char* what, std::size_t count, std::size_t bound) {
    if (count <= bound) return true;
    // Missions are told as the player counts them, from 1.
    logOnce("(EE) File '%s' is refused as damaged: mission %u has %llu %s, above the bound of %llu.", m_path.c_str(),
            m_mission + 1, static_cast<unsigned long long>(count), what, static_cast<unsigned long long>(bound));
    return false;
  }

  Bool childrenWithin(const Engine::iXML& parent, const char* tag, const char* what, std::size_t bound) {
    Engine::iXML* list = nullptr;
    // A missing or null list is within bounds.
    return !parent.getChild(tag, list) || !list || within(what, list->getChildCount(), bound);
  }

  Bool pathsWithin(const Engine::iXML& background) {
    Engine::iXML* paths = nullptr;
    if (!background.getChild("pathes", paths) || !paths) return true;
    if (!within("paths", paths->getChildCount(), MissionBounds::kPaths)) return false;
    std::size_t total = 0;
    std::vector<Vector2> points;
    for (UInt i = 0; i < paths->getChildCount(); ++i) {
      Engine::iXML* path = nullptr;
      if (!paths->getChildAt(i, path, nullptr) || !path) continue;
      // Unreadable point children are skipped, so the samples below are estimated from the points
      // that could be read.
      if (!within("base points in a path", path->getChildCount(), MissionBounds::kPathPoints)) return false;
      points.clear();
      for (UInt j = 0; j < path->getChildCount(); ++j) {
        Engine::iXML* point = nullptr;
        if (!path->getChildAt(j, point, nullptr) || !point) continue;
        Vector2 value;
        fromString(value, point->getAttribute(L"point"));
        points.push_back(value);
      }
      // Each path is checked against its own bound, and the sum over all paths against the
      // mission's bound; two paths of 100 samples weigh 200 toward kMissionSamples.
      const std::size_t samples = cPath::samplesAtMost(points);
      if (!within("path samples in a path", samples, MissionBounds::kPathSamples)) return false;
      total += samples;
    }
    return within("path samples", total, MissionBounds::kMissionSamples);
  }

  Bool wavesWithin(const Engine::iXML& mission) {
    Engine::iXML* waves = nullptr;
    if (!mission.getChild("waves", waves) || !waves) return true;
    if (!within("waves", waves->getChildCount(), MissionBounds::kWaves)) return false;
    for (UInt i = 0; i < waves->getChildCount(); ++i) {
      Engine::iXML* wave = nullptr;
      Engine::iXML* entries = nullptr;
      // A wave that lacks an enemies element is skipped, not refused.
      if (!waves->getChildAt(i, wave, nullptr) || !wave || !wave->getChild("enemies", entries) || !entries) continue;
      if (!within("entries in a wave", entries->getChildCount(), MissionBounds::kWaveEntries)) return false;
      std::size_t enemies = 0;
      for (UInt j = 0; j < entries->getChildCount(); ++j) {
        Engine::iXML* entry = nullptr;
        if (!entries->getChildAt(j, entry, nullptr) || !entry) continue;
        // Read as the wave reads it: a damaged count keeps 0.
        UInt count = 0;
        // Each entry adds at most kEntryCount, so the sum stays bounded by the entries checked
        // above.
        readInRange(*entry, L"count", count, 0u, MissionBounds::kEntryCount, m_path.c_str());
        enemies += count;
      }
      if (!within("enemies in a wave", enemies, MissionBounds::kWaveEnemies)) return false;
    }
    return true;
  }

  // The background checks run only when a background exists, and && stops at the first failure, so
  // a mission logs at most one fault. The waves are weighed even without a background.
  Bool missionWithin(const Engine::iXML& mission) {
    Engine::iXML* background = nullptr;
    if (mission.getChild("background", background) && background &&
        !(pathsWithin(*background) &&
          childrenWithin(*background, "extra_tower_places", "extra tower places", MissionBounds::kExtraPlaces) &&
          childrenWithin(*background, "objectslist", "object prototypes", MissionBounds::kPrototypes) &&
          childrenWithin(*background, "objects", "objects", MissionBounds::kObjects)))
      return false;
    return wavesWithin(mission);
  }

 private:
  const String& m_path;
  UInt m_mission;
};

}  // namespace

// Unreadable children are skipped, and a world without children passes.
Bool missionsWithinBounds(const Engine::iXML& world, const String& path) {
  for (UInt i = 0; i < world.getChildCount(); ++i) {
    Engine::iXML* mission = nullptr;
    if (world.getChildAt(i, mission, nullptr) && mission && !cMissionWeigher(path, i).missionWithin(*mission))
      return false;
  }
  return true;
}

// Without a resource manager, or for an empty path, nothing is read and null is returned. A
// refused document is released here, so the caller has nothing to release.
Engine::cXML* loadWorldFile(const String& path) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources && !path.empty() ? resources->getXML(path) : nullptr;
  if (document && !missionsWithinBounds(*document, path)) {
    document->release();
    return nullptr;
  }
  // The path comes from the world list: a world without missions (a path
  // damaged there, or a world file cut short) is named with both files.
  if (!document || document->getChildCount() == 0)
    logOnce("(EE) File '%s': the world file '%s' holds no missions.", kWorldsFile, path.c_str());
  return document;
}
