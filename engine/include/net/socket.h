#pragma once
// A thin value wrapper of one BSD socket. Copies share the descriptor; only
// close ends the connection. Each call keeps the error of its failure in the
// Winsock numbering the transport's decisions are written against.
#include "core/types.h"

namespace Engine {

class cNetAddr;

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

namespace NetError {
constexpr Int kNone = 0;
// A failure the table below does not name.
constexpr Int kOther = 10000;
constexpr Int kInterrupted = 10004;
constexpr Int kAccess = 10013;
constexpr Int kFault = 10014;
constexpr Int kInvalid = 10022;
constexpr Int kTooManyOpen = 10024;
constexpr Int kWouldBlock = 10035;
constexpr Int kInProgress = 10036;
constexpr Int kNotSocket = 10038;
constexpr Int kMessageSize = 10040;
constexpr Int kNoProtocolOption = 10042;
constexpr Int kNotSupported = 10045;
constexpr Int kFamilyNotSupported = 10047;
constexpr Int kAddressInUse = 10048;
constexpr Int kAddressNotAvailable = 10049;
constexpr Int kNetworkDown = 10050;
constexpr Int kNetworkUnreachable = 10051;
constexpr Int kNetworkReset = 10052;
constexpr Int kConnectionAborted = 10053;
constexpr Int kConnectionReset = 10054;
constexpr Int kNoBuffers = 10055;
constexpr Int kAlreadyConnected = 10056;
constexpr Int kNotConnected = 10057;
constexpr Int kShutDown = 10058;
constexpr Int kTimedOut = 10060;
constexpr Int kConnectionRefused = 10061;
constexpr Int kHostUnreachable = 10065;

// The code for a C library errno value.
Int fromErrno(int error);
}  // namespace NetError

class cSocket {
 public:
  static constexpr Int kReadable = 1;
  static constexpr Int kWritable = 2;
  static constexpr Int kException = 4;

  cSocket() = default;
  explicit cSocket(SocketHandle handle) : m_handle(handle) {}
  cSocket(Int family, Int type, Int protocol);

  Bool create(Int family, Int type, Int protocol);
  cSocket accept();
  cSocket accept(cNetAddr& address);
  Bool bind(const cNetAddr& address);
  Bool connect(const cNetAddr& address);
  Bool listen(Int backlog);
  // The handle is invalid afterwards whatever the outcome.
  Bool close();
  // Forgets the handle without closing it.
  void reset();

  Bool getPeerName(cNetAddr& address);
  Bool getSockName(cNetAddr& address);
  Bool getOption(Int level, Int option, Int& value);
  Bool setOption(Int level, Int option, Int value);
  Bool ioctl(unsigned long command, UInt* argument);
  Bool setNonBlocking(Bool non_blocking);

  Int receive(void* buffer, Int size, Int flags);
  Int receiveFrom(cNetAddr& address, void* buffer, Int size, Int flags);
  // Never raises SIGPIPE: a closed peer shows as an error.
  Int send(const void* data, Int length, Int flags);
  Int sendTo(const cNetAddr& address, const void* data, Int length, Int flags);
  // Blocking loops that move everything, sleeping 1 ms while the socket
  // would block; true only when every byte moved.
  Bool sendAll(const void* data, Int length, Int flags);
  Bool receiveAll(void* buffer, Int size, Int flags);
  Bool shutdown(Int how);

  Bool isReadable();
  // Waits up to the given time; on return the two values hold the time spent.
  Bool waitReadable(Int& microseconds, Int& seconds);
  Bool waitReadableForever();
  // A connect that failed shows as "not writable" with its error kept.
  Bool isWritable(Int microseconds = 0, Int seconds = 0);
  Bool hasException(Int microseconds, Int seconds);
  // kReadable, kWritable and kException added up; 0 when none or on failure.
  Int poll(Int microseconds, Int seconds);

  Int getReuseAddress();
  Bool setReuseAddress(Int reuse);
  Int getSendBufferSize();
  Int getReceiveBufferSize();
  // These two return the error code, 0 on success.
  Int setSendBufferSize(Int size);
  Int setReceiveBufferSize(Int size);

  SocketHandle getHandle() const { return m_handle; }
  Int getError() const { return m_error; }
  Bool isValid() const { return m_handle != kInvalidSocket; }
  Bool isConnectionLost() const;

 private:
  Bool succeeded(int result);
  Int pollEvents(short events, int timeout_ms);

  SocketHandle m_handle = kInvalidSocket;
  Int m_error = NetError::kNone;
};

// Seconds and microseconds since 1 January 1970 from the system time.
void currentTimeOfDay(LongLong& seconds, Int& microseconds);

}  // namespace Engine
