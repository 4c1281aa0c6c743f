#include <cstring>

#include "net/packets.h"

namespace Engine {

cSockRecvPacket::cSockRecvPacket() : m_bytes(kInitialBytes, 0) { m_flags = kLoading; }

void cSockRecvPacket::serialize(void* data, UInt size) {
  const UInt left = m_position < m_size ? static_cast<UInt>(m_size - m_position) : 0u;
  const UInt count = size < left ? size : left;
  if (count > 0) std::memcpy(data, m_bytes.data() + m_position, count);
  m_position += static_cast<Int>(count);
  if (m_position >= m_size) m_state = kStateRead;
}

void cSockRecvPacket::setPosition(UInt position) {
  // An empty frame has no last byte to stand on: stay at its start.
  if (position < static_cast<UInt>(m_size))
    m_position = static_cast<Int>(position);
  else
    m_position = m_size > 0 ? m_size - 1 : 0;
}

Bool cSockRecvPacket::hasStarted() const { return !m_complete && (m_header_received > 0 || m_size > 0); }

Int cSockRecvPacket::receiveHeader() {
  const Int got = m_socket.receive(m_header + m_header_received, 2 - m_header_received, 0);
  if (got < 0) return m_socket.getError() == NetError::kConnectionReset ? -1 : 0;
  if (got == 0) return completeFrame();
  m_header_received += got;
  if (m_header_received < 2) return 0;
  m_header_received = 0;
  // The length is at most 65,535, so the body buffer never exceeds that.
  m_size = m_header[0] | (m_header[1] << 8);
  m_bytes.assign(static_cast<std::size_t>(m_size), 0);
  return 0;
}

Int cSockRecvPacket::completeFrame() {
  m_size = m_received;
  m_position = 0;
  m_received = 0;
  m_header_received = 0;
  m_state = kStateComplete;
  m_complete = true;
  return 1;
}

Int cSockRecvPacket::receiveData() {
  // The bytes after a complete frame belong to the next one: start it
  // afresh instead of taking them for the rest of the old body.
  if (m_complete) reset();
  if (m_size == 0) return receiveHeader();
  const Int got = m_socket.receive(m_bytes.data() + m_received, m_size - m_received, 0);
  if (got < 0) return m_socket.getError() == NetError::kConnectionReset ? -1 : 0;
  if (got == 0) {
    // The peer closed inside the body: a cut frame is no frame. It reads as
    // the close itself (size 0), never as a shorter message.
    m_received = 0;
    return completeFrame();
  }
  m_received += got;
  return m_received < m_size ? 0 : completeFrame();
}

void cSockRecvPacket::reset() {
  m_bytes.assign(kInitialBytes, 0);
  m_size = 0;
  m_received = 0;
  m_position = 0;
  m_header_received = 0;
  m_complete = false;
}

void cSockRecvPacket::finish() { completeFrame(); }

void cSockRecvPacket::setSocket(const cSocket* socket) { m_socket = socket ? *socket : cSocket(); }

}  // namespace Engine
