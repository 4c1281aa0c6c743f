#pragma once
// What one mission of a world file may make the battle build: bounds far
// above what the shipped missions ask (docs/files.md gives both), so that
// the costliest mission within all of them still loads its battle in a
// fraction of a second and little memory, and answers a click within a
// second while every enemy it sends is on the field. A world file with a
// mission past any of them is refused whole as damaged, when it is read.
#include <cstddef>

#include "core/types.h"

namespace MissionBounds {

constexpr std::size_t kPaths = 32;
constexpr std::size_t kPathPoints = 256;
// The samples a path's base points can give (cPath::samplesAtMost), for
// one path and for all the mission's paths; a segment keeps at most 1,001.
constexpr std::size_t kPathSamples = 65536;
constexpr std::size_t kMissionSamples = 262144;
constexpr std::size_t kExtraPlaces = 64;
constexpr std::size_t kPrototypes = 16;
constexpr std::size_t kObjects = 256;
constexpr std::size_t kWaves = 100;
// Entries of a wave, each spawning at most one enemy an update.
constexpr std::size_t kWaveEntries = 100;
// The count of one entry (a larger one is logged and keeps 0) and the
// enemies of all a wave's entries together.
constexpr UInt kEntryCount = 250;
constexpr std::size_t kWaveEnemies = 250;

}  // namespace MissionBounds
