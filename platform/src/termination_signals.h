#pragma once
// Between the termination signals' watch and the message queue.
#include <csignal>

#include "core/types.h"

namespace Platform {

// The signals that end the game in order: a shutdown or a kill, Ctrl+C, and
// the terminal it was started from closing.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// True once per termination signal round: the queue then posts WM_QUIT.
Bool takeTerminationQuit();
// The queue handed out WM_QUIT: the frame loop answered and the orderly end
// has begun.
void noteQuitTaken();

}  // namespace Platform
