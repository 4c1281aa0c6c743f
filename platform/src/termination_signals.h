#pragma once
// Between the termination signals' watch and the message queue.
#include "core/types.h"

namespace Platform {

// True once per termination signal round: the queue then posts WM_QUIT.
Bool takeTerminationQuit();
// The queue handed out WM_QUIT: the frame loop answered and the orderly end
// has begun.
void noteQuitTaken();

}  // namespace Platform
