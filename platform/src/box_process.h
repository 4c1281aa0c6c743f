#pragma once
// The process a message box waits in. Under X, SDL shows a box from a child
// process and waits for it: while the game watches for one, a process
// forked is the box's. It ends with the game, and a termination signal ends
// it, so that the wait returns and the game goes on to its orderly end.

namespace Platform {

// Watches for the box's process while it lives; only one at a time (boxes
// are shown one after the other, from the window thread).
class cBoxProcessWatch {
 public:
  cBoxProcessWatch();
  ~cBoxProcessWatch();
  cBoxProcessWatch(const cBoxProcessWatch&) = delete;
  cBoxProcessWatch& operator=(const cBoxProcessWatch&) = delete;
};

// From the termination signals' handler (async-signal-safe): ends the box's
// process, now or, when it is still being forked, as soon as it starts.
void endBoxProcess();

}  // namespace Platform
