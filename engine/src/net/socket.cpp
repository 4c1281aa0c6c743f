/*
 * Wraps a POSIX socket handle. Every call goes through succeeded, which stores the mapped errno,
 * or kNone, in m_error, so getError reflects the latest call. Waits use poll with timeouts given
 * in microseconds and seconds, rounded up to whole milliseconds. Sends add MSG_NOSIGNAL, so a
 * closed peer shows up as an error rather than a signal.
 */
#include "net/socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform.h"
#include "net/netaddr.h"

namespace Engine {

namespace {

int toMilliseconds(Int microseconds, Int seconds) {
  // Microseconds round up: 1500 us and 0 s give 2 ms. Negative totals become 0, and the result is
  // capped at the largest int.
  const LongLong ms = static_cast<LongLong>(seconds) * 1000 + (static_cast<LongLong>(microseconds) + 999) / 1000;
  if (ms < 0) return 0;
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}

// Repeats a partial send or receive (`step` moves bytes from an offset on)
// until `length` bytes have moved: a would-block waits a millisecond and
// tries again, an end (0) or another error stops.
template <class Step>
Bool moveAll(const cSocket& socket, Int length, Step step) {
  Int done = 0;
  while (done < length) {
    const Int moved = step(done);
    if (moved < 0) {
      // Only a would-block is retried; any other error ends the transfer as failed.
      if (socket.getError() != NetError::kWouldBlock) return false;
      sleepMs(1);
      continue;
    }
    // An end from the peer stops the loop early, and the count check below then reports failure.
    if (moved == 0) break;
    done += moved;
  }
  return done == length;
}

}  // namespace

cSocket::cSocket(Int family, Int type, Int protocol) { create(family, type, protocol); }

Bool cSocket::succeeded(int result) {
  m_error = result < 0 ? NetError::fromErrno(errno) : NetError::kNone;
  return result >= 0;
}

Bool cSocket::create(Int family, Int type, Int protocol) {
  // SOCK_CLOEXEC keeps the handle from passing into programs started with exec.
  m_handle = ::socket(family, type | SOCK_CLOEXEC, protocol);
  return succeeded(m_handle);
}

cSocket cSocket::accept() {
  const int handle = ::accept4(m_handle, nullptr, nullptr, SOCK_CLOEXEC);
  succeeded(handle);
  // A failed accept returns a default socket, and the error stays on this one.
  return handle < 0 ? cSocket() : cSocket(handle);
}

cSocket cSocket::accept(cNetAddr& address) {
  // The length is reset to the full storage so the kernel may fill all of it, and afterwards it is
  // set to what the kernel wrote.
  address.resetLength();
  socklen_t length = static_cast<socklen_t>(address.getLength());
  const int handle = ::accept4(m_handle, address.getAddr(), &length, SOCK_CLOEXEC);
  if (succeeded(handle)) address.setLength(static_cast<Int>(length));
  return handle < 0 ? cSocket() : cSocket(handle);
}

Bool cSocket::bind(const cNetAddr& address) {
  return succeeded(::bind(m_handle, address.getAddr(), static_cast<socklen_t>(address.getLength())));
}

Bool cSocket::connect(const cNetAddr& address) {
  return succeeded(::connect(m_handle, address.getAddr(), static_cast<socklen_t>(address.getLength())));
}

Bool cSocket::listen(Int backlog) { return succeeded(::listen(m_handle, backlog)); }

Bool cSocket::close() {
  const Bool closed = succeeded(::close(m_handle));
  // The handle is dropped even when close fails, so a second close cannot reach the same handle.
  m_handle = kInvalidSocket;
  return closed;
}

void cSocket::reset() {
  // Forgets the handle without closing it.
  m_handle = kInvalidSocket;
  m_error = NetError::kNone;
}

Bool cSocket::getPeerName(cNetAddr& address) {
  address.resetLength();
  socklen_t length = static_cast<socklen_t>(address.getLength());
  const Bool done = succeeded(::getpeername(m_handle, address.getAddr(), &length));
  if (done) address.setLength(static_cast<Int>(length));
  return done;
}

Bool cSocket::getSockName(cNetAddr& address) {
  address.resetLength();
  socklen_t length = static_cast<socklen_t>(address.getLength());
  const Bool done = succeeded(::getsockname(m_handle, address.getAddr(), &length));
  if (done) address.setLength(static_cast<Int>(length));
  return done;
}

Bool cSocket::getOption(Int level, Int option, Int& value) {
  int raw = 0;
  socklen_t length = sizeof raw;
  const Bool done = succeeded(::getsockopt(m_handle, level, option, &raw, &length));
  if (done) value = raw;
  return done;
}

Bool cSocket::setOption(Int level, Int option, Int value) {
  const int raw = value;
  return succeeded(::setsockopt(m_handle, level, option, &raw, sizeof raw));
}

Bool cSocket::ioctl(unsigned long command, UInt* argument) {
  // The kernel takes an int here, so the UInt is passed through one in both directions.
  int raw = argument ? static_cast<int>(*argument) : 0;
  const Bool done = succeeded(::ioctl(m_handle, command, &raw));
  if (done && argument) *argument = static_cast<UInt>(raw);
  return done;
}

Bool cSocket::setNonBlocking(Bool non_blocking) {
  UInt on = non_blocking ? 1u : 0u;
  return ioctl(FIONBIO, &on);
}

Int cSocket::receive(void* buffer, Int size, Int flags) {
  const ssize_t got = ::recv(m_handle, buffer, static_cast<std::size_t>(size), flags);
  succeeded(static_cast<int>(got));
  return static_cast<Int>(got);
}

Int cSocket::receiveFrom(cNetAddr& address, void* buffer, Int size, Int flags) {
  address.resetLength();
  socklen_t length = static_cast<socklen_t>(address.getLength());
  const ssize_t got = ::recvfrom(m_handle, buffer, static_cast<std::size_t>(size), flags, address.getAddr(), &length);
  if (succeeded(static_cast<int>(got))) address.setLength(static_cast<Int>(length));
  return static_cast<Int>(got);
}

Int cSocket::send(const void* data, Int length, Int flags) {
  const ssize_t sent = ::send(m_handle, data, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL);
  succeeded(static_cast<int>(sent));
  return static_cast<Int>(sent);
}

Int cSocket::sendTo(const cNetAddr& address, const void* data, Int length, Int flags) {
  const ssize_t sent = ::sendto(m_handle, data, static_cast<std::size_t>(length), flags | MSG_NOSIGNAL,
                                address.getAddr(), static_cast<socklen_t>(address.getLength()));
  succeeded(static_cast<int>(sent));
  return static_cast<Int>(sent);
}

Bool cSocket::sendAll(const void* data, Int length, Int flags) {
  const char* bytes = static_cast<const char*>(data);
  // The lambda offsets into the data by the bytes already sent.
  return moveAll(*this, length, [&](Int done) { return send(bytes + done, length - done, flags); });
}

Bool cSocket::receiveAll(void* buffer, Int size, Int flags) {
  char* bytes = static_cast<char*>(buffer);
  return moveAll(*this, size, [&](Int done) { return receive(bytes + done, size - done, flags); });
}

Bool cSocket::shutdown(Int how) { return succeeded(::shutdown(m_handle, how)); }

Int cSocket::pollEvents(short events, int timeout_ms) {
  pollfd entry{m_handle, events, 0};
  int result;
  do {
    result = ::poll(&entry, 1, timeout_ms);
  } while (result < 0 && errno == EINTR && timeout_ms == 0);
  // A timeout and a failure both give 0; getError tells them apart, since a timeout leaves kNone.
  if (!succeeded(result) || result == 0) return 0;
  // POLLNVAL means the handle is not open.
  if (entry.revents & POLLNVAL) {
    m_error = NetError::kNotSocket;
    return 0;
  }
  return entry.revents;
}

// Hangup and error count as readable, so the next receive reports them.
Bool cSocket::isReadable() { return (pollEvents(POLLIN, 0) & (POLLIN | POLLHUP | POLLERR)) != 0; }

// Both arguments come in as the wait limit and go out as the time actually spent, not the time
// left: 1,250,000 us spent returns 1 second and 250000 microseconds.
Bool cSocket::waitReadable(Int& microseconds, Int& seconds) {
  LongLong start_s = 0;
  Int start_us = 0;
  currentTimeOfDay(start_s, start_us);
  const Bool readable = (pollEvents(POLLIN, toMilliseconds(microseconds, seconds)) & (POLLIN | POLLHUP | POLLERR)) != 0;
  LongLong end_s = 0;
  Int end_us = 0;
  currentTimeOfDay(end_s, end_us);
  LongLong spent = (end_s - start_s) * 1000000 + (end_us - start_us);
  // A wall clock that is set back could make the span negative; in that case it is taken as 0.
  if (spent < 0) spent = 0;
  seconds = static_cast<Int>(spent / 1000000);
  microseconds = static_cast<Int>(spent % 1000000);
  return readable;
}

Bool cSocket::waitReadableForever() { return (pollEvents(POLLIN, -1) & (POLLIN | POLLHUP | POLLERR)) != 0; }

Bool cSocket::isWritable(Int microseconds, Int seconds) {
  const Int events = pollEvents(POLLOUT, toMilliseconds(microseconds, seconds));
  // A failed connect (or a reset connection) cannot be written: keep its
  // error as the result of the check.
  if (events & POLLERR) {
    int pending = 0;
    socklen_t length = sizeof pending;
    const bool read = ::getsockopt(m_handle, SOL_SOCKET, SO_ERROR, &pending, &length) == 0;
    // SO_ERROR gives the connection's own pending failure; when it cannot be read or is 0,
    // kNotConnected is recorded.
    m_error = read && pending != 0 ? NetError::fromErrno(pending) : NetError::kNotConnected;
    return false;
  }
  if (events & POLLHUP) {
    m_error = NetError::kNotConnected;
    return false;
  }
  return (events & POLLOUT) != 0;
}

Bool cSocket::hasException(Int microseconds, Int seconds) {
  return (pollEvents(POLLPRI, toMilliseconds(microseconds, seconds)) & (POLLPRI | POLLERR)) != 0;
}

Int cSocket::poll(Int microseconds, Int seconds) {
  const Int events = pollEvents(POLLIN | POLLOUT | POLLPRI, toMilliseconds(microseconds, seconds));
  Int found = 0;
  if (events & (POLLIN | POLLHUP | POLLERR)) found |= kReadable;
  // Writable only when there is no error or hangup, matching isWritable.
  if ((events & POLLOUT) && !(events & (POLLERR | POLLHUP))) found |= kWritable;
  // An error also counts as an exception, as it does in hasException.
  if (events & (POLLPRI | POLLERR)) found |= kException;
  return found;
}

Int cSocket::getReuseAddress() {
  Int value = 0;
  // A failed read gives 0, the same as the option being off.
  return getOption(SOL_SOCKET, SO_REUSEADDR, value) ? value : 0;
}

Bool cSocket::setReuseAddress(Int reuse) { return setOption(SOL_SOCKET, SO_REUSEADDR, reuse); }

Int cSocket::getSendBufferSize() {
  Int value = 0;
  getOption(SOL_SOCKET, SO_SNDBUF, value);
  return value;
}

Int cSocket::getReceiveBufferSize() {
  Int value = 0;
  getOption(SOL_SOCKET, SO_RCVBUF, value);
  return value;
}

Int cSocket::setSendBufferSize(Int size) {
  setOption(SOL_SOCKET, SO_SNDBUF, size);
  // Returns the error code, kNone on success, rather than a Bool.
  return m_error;
}

Int cSocket::setReceiveBufferSize(Int size) {
  setOption(SOL_SOCKET, SO_RCVBUF, size);
  return m_error;
}

Bool cSocket::isConnectionLost() const {
  // Only these errors count as a lost link; the others, such as would-block or a timeout, return
  // false.
  switch (m_error) {
    case NetError::kNetworkDown:
    case NetError::kNetworkReset:
    case NetError::kConnectionAborted:
    case NetError::kConnectionReset:
    case NetError::kShutDown:
      return true;
    default:
      return false;
  }
}

void currentTimeOfDay(LongLong& seconds, Int& microseconds) {
  timeval now{};
  // Wall-clock time can jump, which is why waitReadable clamps negative spans.
  gettimeofday(&now, nullptr);
  seconds = static_cast<LongLong>(now.tv_sec);
  microseconds = static_cast<Int>(now.tv_usec);
}

}  // namespace Engine
