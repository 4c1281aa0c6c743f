#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

cSingleInstance::cSingleInstance(const String& folder, const String& name)
    : m_lock_path(folder + "/" + name + ".lock"), m_socket_path(folder + "/" + name + ".sock") {}

cSingleInstance::~cSingleInstance() {
  for (const Pending& pending : m_pending) close(pending.fd);
  if (m_listen_fd >= 0) {
    close(m_listen_fd);
    unlink(m_socket_path.c_str());
  }
  if (m_lock_fd >= 0) close(m_lock_fd);
}

cSingleInstance::eResult cSingleInstance::acquire() {
  m_lock_fd = open(m_lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_lock_fd < 0) return eResult::First;  // no lock possible: run anyway
  if (flock(m_lock_fd, LOCK_EX | LOCK_NB) != 0) {
    close(m_lock_fd);
    m_lock_fd = -1;
    sockaddr_un address;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && fillAddress(address, m_socket_path) &&
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const char request = kActivateRequest;
      (void)!write(fd, &request, 1);
    }
    if (fd >= 0) close(fd);
    return eResult::OtherRunning;
  }
  sockaddr_un address;
  if (!fillAddress(address, m_socket_path)) return eResult::First;
  unlink(m_socket_path.c_str());  // left by an instance that crashed; we hold the lock
  m_listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_listen_fd < 0) return eResult::First;
  if (bind(m_listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen_fd, 4) != 0) {
    close(m_listen_fd);
    m_listen_fd = -1;
  } else {
    chmod(m_socket_path.c_str(), 0600);
  }
  return eResult::First;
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
