#include <cerrno>

#include "net/socket.h"

namespace Engine {
namespace NetError {

Int fromErrno(int error) {
  switch (error) {
    case 0: return kNone;
    // A connect still under way is the same "try again later" as a full
    // buffer.
    case EWOULDBLOCK: case EINPROGRESS: case EALREADY: return kWouldBlock;
    case EINTR: return kInterrupted;
    case EBADF: return kNotSocket;
    case ENOTSOCK: return kNotSocket;
    case EACCES: return kAccess;
    case EFAULT: return kFault;
    case EINVAL: return kInvalid;
    case EMFILE: case ENFILE: return kTooManyOpen;
    case EMSGSIZE: return kMessageSize;
    case ENOPROTOOPT: return kNoProtocolOption;
    case EOPNOTSUPP: return kNotSupported;
    case EAFNOSUPPORT: return kFamilyNotSupported;
    case EADDRINUSE: return kAddressInUse;
    case EADDRNOTAVAIL: return kAddressNotAvailable;
    case ENETDOWN: return kNetworkDown;
    case ENETUNREACH: return kNetworkUnreachable;
    case ENETRESET: return kNetworkReset;
    case ECONNABORTED: return kConnectionAborted;
    // Writing to a connection the peer has closed is a reset connection.
    case ECONNRESET: case EPIPE: return kConnectionReset;
    case ENOBUFS: case ENOMEM: return kNoBuffers;
    case EISCONN: return kAlreadyConnected;
    case ENOTCONN: return kNotConnected;
    case ESHUTDOWN: return kShutDown;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kConnectionRefused;
    case EHOSTUNREACH: return kHostUnreachable;
    default: return kOther;
  }
}

}  // namespace NetError
}  // namespace Engine
