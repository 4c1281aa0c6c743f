#pragma once
// Network packets. A frame on the wire is a 2-byte little-endian body length
// L followed by L body bytes, so a body holds at most 65,535 bytes. Packets
// move a part at a time, whenever the socket is ready, on non-blocking
// sockets polled once per frame.
#include <cstdint>
#include <vector>

#include "net/archive.h"
#include "net/socket.h"

namespace Engine {

// An outgoing frame: written like an archive, then sent part by part. It
// sends exactly the bytes written, header included.
class cSockSendPacket : public iArch {
 public:
  static constexpr Int kInitialBytes = 1024;
  static constexpr Int kGrowth = 256;

  cSockSendPacket();

  void serialize(void* data, UInt size) override;
  Int getPosition() override { return m_position; }
  Int getSize() override { return m_size; }
  void setPosition(UInt position) override;

  // 1 when everything is sent, 0 to try again later, -1 when the connection
  // is gone.
  Int sendData();
  void reset();
  // Sends again from the first byte; the written bytes stay.
  void rewind();
  // Writes the body length of everything after the first two bytes into
  // them (a caller writes a 16-bit placeholder first); false, and nothing
  // written, when there is no header room or the body exceeds 65,535 bytes.
  Bool sealFrame();

  void setSocket(const cSocket* socket);
  cSocket& getSocket() { return m_socket; }
  const cSocket& getSocket() const { return m_socket; }
  Bool isWritable() { return m_socket.isWritable(); }

  Int getSent() const { return m_sent; }
  std::size_t getCapacity() const { return m_bytes.size(); }
  const std::uint8_t* getBytes() const { return m_bytes.data(); }

 private:
  void ensureCapacity(std::size_t end);

  std::vector<std::uint8_t> m_bytes;
  Int m_position = 0;
  Int m_sent = 0;
  Int m_size = 0;
  cSocket m_socket;
};

// An incoming frame: received header then body, then read like an archive.
class cSockRecvPacket : public iArch {
 public:
  static constexpr Int kInitialBytes = 1024;
  static constexpr Int kStateComplete = 1;
  static constexpr Int kStateRead = 2;

  cSockRecvPacket();

  // Copies what is left of the frame, at most size bytes; the rest of data
  // is left as it was.
  void serialize(void* data, UInt size) override;
  Int getPosition() override { return m_position; }
  Int getSize() override { return m_size; }
  void setPosition(UInt position) override;

  // 1 when a frame is complete (size 0: the peer closed the connection,
  // also in the middle of a frame), 0 while incomplete or to try again
  // later, -1 when the connection was reset. A call after a complete frame
  // starts the next one.
  Int receiveData();
  void reset();
  // Takes the bytes received so far as the whole frame.
  void finish();

  void setSocket(const cSocket* socket);
  cSocket& getSocket() { return m_socket; }
  const cSocket& getSocket() const { return m_socket; }
  Bool usesSocket(SocketHandle handle) const { return m_socket.getHandle() == handle; }
  Bool isReadable() { return m_socket.isReadable(); }

  Int getState() const { return m_state; }
  // Part of a frame (header or body) has arrived.
  Bool hasStarted() const;
  const std::uint8_t* getData() const { return m_bytes.data(); }

 private:
  Int receiveHeader();
  Int completeFrame();

  std::vector<std::uint8_t> m_bytes;
  Int m_received = 0;
  Int m_size = 0;
  Int m_position = 0;
  Int m_state = kStateRead;
  cSocket m_socket;
  std::uint8_t m_header[2] = {0, 0};
  Int m_header_received = 0;
  Bool m_complete = false;
};

}  // namespace Engine
