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

// Only the socket this instance bound goes: anything laid at its name since
// (a user's file, another program's socket) is not the game's to remove.
// A file made in its place may get its inode number again, but not the
// same change time as well.
void cSingleInstance::removeOwnSocket() {
  struct stat there {};
  if (fstatat(m_folder_fd, m_socket_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return;
  const Bool own = S_ISSOCK(there.st_mode) && there.st_dev == m_socket_made.st_dev &&
                   there.st_ino == m_socket_made.st_ino && there.st_ctim.tv_sec == m_socket_made.st_ctim.tv_sec &&
                   there.st_ctim.tv_nsec == m_socket_made.st_ctim.tv_nsec;
  if (own) {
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
    if (!worthAnotherTry(error)) break;
  }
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
    ready = m_listen_fd >= 0 && bind(m_listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listen_fd, 4) == 0 && fchmodat(m_folder_fd, m_socket_name.c_str(), 0600, 0) == 0 &&
            fstatat(m_folder_fd, m_socket_name.c_str(), &m_socket_made, AT_SYMLINK_NOFOLLOW) == 0;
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
