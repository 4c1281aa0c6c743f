#pragma once
// One running instance per folder.
//
// The first instance locks the folder given itself and listens on a Unix
// socket inside it: the game gives its writable folder, so the lock guards
// the data it is about whatever session or program name a start comes
// from, and whatever lies at any name in the folder. A second start
// connects, asks the first to show its window and exits. The listener
// accepts only peers of the same user id and only the one request byte.
//
// Names are reached through the folder's descriptor, so the folder's path
// may be longer than a Unix socket's address holds, and a folder moved
// while the game runs keeps its lock and its socket.
//
// A start that cannot make sure it is alone on the folder (the folder
// cannot be opened, or its holder does not answer) is refused with the
// reason: it must not run beside a copy that saves into the same files.
#include <sys/stat.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/types.h"

namespace Platform {

class cSingleInstance {
 public:
  // Refused: the folder cannot be opened (and so not locked), or another
  // process holds its lock and could not be asked; refusal() says which.
  enum class eResult { First, OtherRunning, Refused };

  // `name` followed by ".sock" names the socket in `folder`. With
  // `folder_handle` (a descriptor of that folder, O_PATH will do, kept open
  // by the caller until acquire returns) the folder locked is the one the
  // handle holds, wherever the path points by then.
  cSingleInstance(const String& folder, const String& name, Int folder_handle = -1);
  virtual ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  // Takes the lock, or when another instance holds it, sends it the
  // activation request. A first instance that cannot take it is tried
  // kAskTries times, kAskPauseMs apart on the platform clock (a second in
  // all), then given up: a start never waits longer on another.
  eResult acquire();
  // Removes the socket this instance made, and only it: anything laid at
  // its name since stays, with a note. Releases the lock. The destructor
  // does it too.
  void release();
  // Handles pending activation requests without waiting: `on_activate`
  // runs once per request. A connection whose byte has not arrived is read
  // again at the next polls.
  void poll(const std::function<void()>& on_activate);

  // What acquire and release met and the log should tell, one sentence
  // each: something at the socket's name left as it is, a lock or a
  // listener that could not be had.
  const std::vector<String>& notes() const { return m_notes; }
  // Why acquire refused the start, naming the folder and the cause; empty
  // unless it did.
  const String& refusal() const { return m_refusal; }

  static constexpr Int kAskTries = 50;
  static constexpr UInt kAskPauseMs = 20;

  // The points inside acquire where another start (or anything else) may
  // come in: the folder open but not locked yet, locked but not listened on
  // yet, and the socket bound but not yet made private. Tests run another
  // start there, or lay something at the socket's name, through the hook.
  enum class eStep { FolderOpened, Locked, Bound };
  void setStepHook(std::function<void(eStep)> hook) { m_step_hook = std::move(hook); }

 protected:
  // Opens the folder for its lock: a descriptor, or -1 with errno set.
  // Tests replace it to meet what an ordinary user meets (a folder's mode
  // or owner), which root never does.
  virtual Int openFolder() const;
  // Whether this process may make names in the opened folder: 0, or why
  // not (errno). Tests replace it as openFolder.
  virtual Int folderWriteError() const;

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

  Bool takeLock();
  // False when the holder could not be asked: the refusal says so.
  Bool askFirst();
  void removeOwnSocket();
  void listen();
  // The socket's address: its path, or through the folder's descriptor when
  // the path is too long or no longer names the folder.
  String socketAddress() const;
  Bool pathNamesFolder() const;
  void note(const String& text);
  void step(eStep reached);

  String m_folder;
  String m_socket_name;
  Int m_folder_handle;
  Int m_folder_fd = -1;
  Int m_listen_fd = -1;
  // What was bound at the socket's name, told apart from anything laid
  // there later.
  struct statx m_socket_made {};
  std::vector<Pending> m_pending;
  std::vector<String> m_notes;
  String m_refusal;
  std::function<void(eStep)> m_step_hook;
};

}  // namespace Platform
