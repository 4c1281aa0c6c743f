/*
 * Builds an outgoing frame in a growable byte buffer and sends it through its own copy of a
 * socket. sealFrame writes the body length, low byte first, into the first two bytes, so the body
 * has to start after them.
 */
#include <cstring>

#include "net/packets.h"

namespace Engine {

cSockSendPacket::cSockSendPacket() : m_bytes(kInitialBytes, 0) { m_flags = kSaving; }

void cSockSendPacket::ensureCapacity(std::size_t end) {
  // Grows by kGrowth beyond what is needed, so a run of small writes does not resize every time.
  if (end > m_bytes.size()) m_bytes.resize(end + kGrowth, 0);
}

void cSockSendPacket::serialize(void* data, UInt size) {
  if (size == 0) return;
  const std::size_t end = static_cast<std::size_t>(m_position) + size;
  ensureCapacity(end);
  std::memcpy(m_bytes.data() + m_position, data, size);
  if (static_cast<std::size_t>(m_size) < end) m_size = static_cast<Int>(end);
  m_position = static_cast<Int>(end);
}

void cSockSendPacket::setPosition(UInt position) {
  if (position >= m_bytes.size()) m_bytes.resize(static_cast<std::size_t>(position) + kGrowth, 0);
  m_position = static_cast<Int>(position);
}

Int cSockSendPacket::sendData() {
  // m_sent is kept between calls, so after a would-block a later call resumes where this one
  // stopped.
  while (m_sent < m_size) {
    const Int sent = m_socket.send(m_bytes.data() + m_sent, m_size - m_sent, 0);
    if (sent <= 0) {
      if (sent == 0) return 0;
      const Int error = m_socket.getError();
      return error == NetError::kNotConnected || error == NetError::kConnectionReset ? -1 : 0;
    }
    m_sent += sent;
  }
  return 1;
}

void cSockSendPacket::reset() {
  m_bytes.assign(kInitialBytes, 0);
  m_position = 0;
  m_sent = 0;
  m_size = 0;
}

void cSockSendPacket::rewind() {
  // Keeps the bytes and the size so the same frame can be sent again.
  m_position = 0;
  m_sent = 0;
}

Bool cSockSendPacket::sealFrame() {
  if (m_size < 2 || m_size - 2 > 0xFFFF) return false;
  // A 7-byte buffer holds a 5-byte body, which is stored as 05 00.
  const UInt body = static_cast<UInt>(m_size - 2);
  m_bytes[0] = static_cast<std::uint8_t>(body & 0xFF);
  m_bytes[1] = static_cast<std::uint8_t>(body >> 8);
  return true;
}

void cSockSendPacket::setSocket(const cSocket* socket) { m_socket = socket ? *socket : cSocket(); }

}  // namespace Engine
