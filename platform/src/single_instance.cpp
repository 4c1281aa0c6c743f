#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/clock.h"

namespace Platform {

namespace {

constexpr char kActivateRequest = 'A';

Bool fillAddress(sockaddr_un& address, const String& path) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

String errorText(int error) { return std::strerror(error); }

// What lies at a name of the folder, a link itself and not its target.
Bool statAt(int folder, const String& name, struct statx& info) {
  return statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID | STATX_INO | STATX_BTIME, &info) == 0;
}

// The socket made, told by what a chmod or a chown of it leaves as it was:
// its node, that it is a socket of ours, and its birth where the file
// system keeps one (a file made in its place may get the inode number
// again, not the birth).
Bool sameSocket(const struct statx& there, const struct statx& made) {
  const Bool births = (there.stx_mask & made.stx_mask & STATX_BTIME) != 0;
  return S_ISSOCK(there.stx_mode) && there.stx_uid == geteuid() && there.stx_dev_major == made.stx_dev_major &&
         there.stx_dev_minor == made.stx_dev_minor && there.stx_ino == made.stx_ino &&
         (!births || (there.stx_btime.tv_sec == made.stx_btime.tv_sec &&
                      there.stx_btime.tv_nsec == made.stx_btime.tv_nsec));
}

// The first instance may still be between its lock and its listener, or
// its queue of requests may be full for a moment.
Bool worthAnotherTry(int error) {
  return error == EAGAIN || error == ECONNREFUSED || error == ENOENT || error == EINTR;
}

}  // namespace

cSingleInstance::cSingleInstance(const String& folder, const String& name, Int folder_handle)
    : m_folder(!folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder),
      m_socket_name(name + ".sock"),
      m_folder_handle(folder_handle) {}

cSingleInstance::~cSingleInstance() { release(); }

void cSingleInstance::release() {
  for (const Pending& pending : m_pending) close(pending.fd);
  m_pending.clear();
  if (m_listen_fd >= 0) {
    close(m_listen_fd);
    m_listen_fd = -1;
    removeOwnSocket();
  }
  if (m_folder_fd >= 0) close(m_folder_fd);
  m_folder_fd = -1;
}

Int cSingleInstance::openFolder() const {
  return m_folder_handle >= 0 ? openat(m_folder_handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

Int cSingleInstance::folderWriteError() const {
  return faccessat(m_folder_fd, ".", W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Only the socket this instance bound goes: anything laid at its name since
// (a user's file, another program's socket) is not the game's to remove.
// The folder's mode or owner changed while the game runs (a chmod -R) does
// not make it another's.
void cSingleInstance::removeOwnSocket() {
  struct statx there {};
  if (!statAt(m_folder_fd, m_socket_name, there)) return;
  if (sameSocket(there, m_socket_made)) {
    unlinkat(m_folder_fd, m_socket_name.c_str(), 0);
    return;
  }
  note("'" + m_folder + "/" + m_socket_name + "' is no longer the socket the game made: it is left as it is.");
}

cSingleInstance::eResult cSingleInstance::acquire() {
  m_folder_fd = openFolder();
  if (m_folder_fd < 0) {
    // No lock without the folder: nothing could tell a copy that saves
    // into the same files.
    m_refusal = "The folder '" + m_folder + "' cannot be opened (" + errorText(errno) +
                "):\nthe game cannot tell whether another copy of it runs there, and does not start.";
    return eResult::Refused;
  }
  step(eStep::FolderOpened);
  if (!takeLock()) return askFirst() ? eResult::OtherRunning : eResult::Refused;
  step(eStep::Locked);
  listen();
  return eResult::First;
}

// False when another instance holds the lock. The lock is the folder
// itself, through the descriptor already open: it is there whatever lies at
// any name inside, and no start ever removes or makes a file to have it.
Bool cSingleInstance::takeLock() {
  if (flock(m_folder_fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  note("The folder '" + m_folder + "' cannot be locked (" + errorText(errno) +
       "): the game runs without its check for a running copy.");
  return true;
}

Bool cSingleInstance::askFirst() {
  int error = ENAMETOOLONG;
  int write_error = 0;
  for (Int tries = 0; tries < kAskTries; ++tries) {
    if (tries > 0) clock().sleepMs(kAskPauseMs);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      break;
    }
    sockaddr_un address;
    Bool sent = false;
    if (!fillAddress(address, socketAddress())) {
      error = ENAMETOOLONG;
    } else if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      error = errno;
    } else {
      const char request = kActivateRequest;
      sent = send(fd, &request, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
      error = errno;
    }
    close(fd);
    if (sent) return true;
    // No socket in a folder this user may not write: none can ever be made
    // there, so waiting for it is useless.
    if (error == ENOENT && (write_error = folderWriteError()) != 0) break;
    if (!worthAnotherTry(error)) break;
  }
  if (write_error != 0)
    m_refusal = "The folder '" + m_folder + "' cannot be written (" + errorText(write_error) +
                "):\nthe copy of the game that holds it has no socket there to be asked to show its window,\nand "
                "the game does not start beside it.";
  else
    m_refusal = "The folder '" + m_folder + "' is held by another process, which does not answer at '" +
                m_socket_name + "' (" + errorText(error) + "):\nthe game does not start beside it.";
  return false;
}

void cSingleInstance::listen() {
  // We hold the lock: a socket at the name was left by an instance that
  // crashed, and is replaced. Anything else there is the user's, and stays:
  // without the socket a second start only cannot bring this window forward.
  struct stat info {};
  if (fstatat(m_folder_fd, m_socket_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISSOCK(info.st_mode)) {
    note("'" + m_folder + "/" + m_socket_name +
         "' is not a socket: it is left as it is, and a second start cannot bring this window forward.");
    return;
  }
  Bool ready = unlinkat(m_folder_fd, m_socket_name.c_str(), 0) == 0 || errno == ENOENT;
  sockaddr_un address;
  if (ready && !fillAddress(address, socketAddress())) {
    ready = false;
    errno = ENAMETOOLONG;
  }
  if (ready) {
    m_listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ready = m_listen_fd >= 0 && bind(m_listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (ready) step(eStep::Bound);
    // The mode is set on what lies at the name itself: a link laid there
    // since the bind is not followed (the call fails on it).
    ready = ready && ::listen(m_listen_fd, 4) == 0 &&
            fchmodat(m_folder_fd, m_socket_name.c_str(), 0600, AT_SYMLINK_NOFOLLOW) == 0 &&
            statAt(m_folder_fd, m_socket_name, m_socket_made);
  }
  if (ready) return;
  const int error = errno;
  if (m_listen_fd >= 0) {
    close(m_listen_fd);
    m_listen_fd = -1;
  }
  note("'" + m_folder + "/" + m_socket_name + "' cannot be made (" + errorText(error) +
       "): a second start cannot bring this window forward.");
}

String cSingleInstance::socketAddress() const {
  const String path = m_folder + "/" + m_socket_name;
  if (path.size() < sizeof(sockaddr_un::sun_path) && pathNamesFolder()) return path;
  return "/proc/self/fd/" + std::to_string(m_folder_fd) + "/" + m_socket_name;
}

// The folder may have been moved since it was opened, and another put in
// its place: that one is not ours to make a socket in.
Bool cSingleInstance::pathNamesFolder() const {
  struct stat at_path {};
  struct stat held {};
  return stat(m_folder.c_str(), &at_path) == 0 && fstat(m_folder_fd, &held) == 0 && at_path.st_dev == held.st_dev &&
         at_path.st_ino == held.st_ino;
}

void cSingleInstance::note(const String& text) { m_notes.push_back(text); }

void cSingleInstance::step(eStep reached) {
  if (m_step_hook) m_step_hook(reached);
}

// Called from the frame loop: nothing here may wait. A connection whose
// byte has not arrived yet is kept and read on later polls, for a while.
void cSingleInstance::poll(const std::function<void()>& on_activate) {
  if (m_listen_fd < 0) return;
  for (;;) {
    const int fd = accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    ucred peer{};
    socklen_t length = sizeof peer;
    const Bool same_user = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
    if (!same_user || m_pending.size() >= kMaxPending) {
      close(fd);
      continue;
    }
    m_pending.push_back(Pending{fd, kPendingPolls});
  }
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    char request = 0;
    const ssize_t got = recv(it->fd, &request, 1, MSG_DONTWAIT);
    const Bool waiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    if (waiting && --it->polls_left > 0) {
      ++it;
      continue;
    }
    close(it->fd);
    it = m_pending.erase(it);
    if (got == 1 && request == kActivateRequest) on_activate();
  }
}

}  // namespace Platform
