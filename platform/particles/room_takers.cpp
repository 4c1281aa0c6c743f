/*
 * Marks which loaded files take the library's room, measured by live particle weight or by covered
 * area, so each can be noted as limited.
 */
#include <algorithm>

#include "file_data.h"

namespace PyroParticles {

void noteRoomTakers(LibraryCore& core) {
  FileData* most = nullptr;
  double mostShare = 0.0;
  bool named = false;
  for (FileData* file : core.files) {
    const double particles = static_cast<double>(file->liveWeight) / kMaxLibraryParticles;
    const double area =
        core.areaBound > 0 ? static_cast<double>(file->liveArea) / static_cast<double>(core.areaBound) : 0.0;
    const double share = std::max(particles, area);
    if (share >= kRoomTakerShare) {
      file->noteLimited();
      named = true;
    }
    if (share > mostShare) {
      most = file;
      mostShare = share;
    }
  }
  // When no file reaches kRoomTakerShare, the one with the largest share is noted instead; when
  // every share is zero, none is.
  if (!named && most) most->noteLimited();
}

}  // namespace PyroParticles
