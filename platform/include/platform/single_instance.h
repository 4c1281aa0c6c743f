#pragma once
// One running instance per folder and program name.
//
// The first instance holds a lock file and listens on a Unix socket, both in
// the folder given: the game gives its writable folder, so the lock guards
// the data it is about whatever session a start comes from. A second start
// connects, asks the first to show its window and exits. The listener
// accepts only peers of the same user id and only the one request byte.
#include <functional>
#include <memory>
#include <vector>

#include "core/types.h"

namespace Platform {

class cSingleInstance {
 public:
  enum class eResult { First, OtherRunning };

  // `name` becomes the lock and socket names in `folder`.
  cSingleInstance(const String& folder, const String& name);
  ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  // Takes the lock, or when another instance holds it, sends it the
  // activation request.
  eResult acquire();
  // Handles pending activation requests without waiting: `on_activate`
  // runs once per request. A connection whose byte has not arrived is read
  // again at the next polls.
  void poll(const std::function<void()>& on_activate);

 private:
  // An accepted connection of the same user whose byte has not come yet.
  struct Pending {
    Int fd;
    Int polls_left;
  };
  // How many polls (frames) a connection may stay silent, and how many may
  // wait at once; others are closed.
  static constexpr Int kPendingPolls = 300;
  static constexpr std::size_t kMaxPending = 8;

  String m_lock_path;
  String m_socket_path;
  Int m_lock_fd = -1;
  Int m_listen_fd = -1;
  std::vector<Pending> m_pending;
};

}  // namespace Platform
