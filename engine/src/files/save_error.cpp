#include "files/save_error.h"

#include <cerrno>

namespace Engine {

eSaveFault saveFaultOf(Int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return eSaveFault::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS: return eSaveFault::NotPermitted;
    // A name the save may not remove or replace: a folder, or a link the
    // exclusive create refuses.
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case ELOOP: return eSaveFault::Blocked;
    default: return eSaveFault::Other;
  }
}

}  // namespace Engine
