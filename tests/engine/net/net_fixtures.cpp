#include "net_fixtures.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "net/netaddr.h"

namespace NetTest {

using Engine::cSocket;

std::string frame(const std::string& body) {
  std::string bytes;
  // Only the low 16 bits of the size are kept, so a body must be at most 65535 bytes; a 300-byte
  // body gives the header 2C 01.
  bytes.push_back(static_cast<char>(body.size() & 0xFF));
  bytes.push_back(static_cast<char>((body.size() >> 8) & 0xFF));
  return bytes + body;
}

SocketPair::SocketPair() {
  int handles[2] = {-1, -1};
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, handles), 0);
  m_near = cSocket(handles[0]);
  m_far = cSocket(handles[1]);
  // Only the near end, the one the packets use, is non-blocking.
  m_near.setNonBlocking(true);
}

SocketPair::~SocketPair() {
  if (m_near.isValid()) m_near.close();
  if (m_far.isValid()) m_far.close();
}

void SocketPair::write(const std::string& bytes) {
  ASSERT_TRUE(m_far.sendAll(bytes.data(), static_cast<Int>(bytes.size()), 0));
}

int receive(Engine::cSockRecvPacket& packet, int tries) {
  int result = 0;
  // The loop stops at the first non-zero result, so 1 or -1 ends it at once, and 0 after every try
  // means the frame is still incomplete.
  for (int i = 0; i < tries && result == 0; ++i) result = packet.receiveData();
  return result;
}

std::string body(Engine::cSockRecvPacket& packet) {
  const auto* data = reinterpret_cast<const char*>(packet.getData());
  return std::string(data, data + packet.getSize());
}

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool eventually(const std::function<bool()>& step) {
  for (int i = 0; i < kPatience; ++i) {
    if (step()) return true;
    pause();
  }
  return false;
}

LoopbackServer::LoopbackServer() : m_listener(AF_INET, SOCK_STREAM, 0) {
  // Port 0 lets the system pick a free port, which getSockName then reads back for port().
  Engine::cNetAddrIn address(0x7F000001u, 0);
  m_listener.setReuseAddress(1);
  EXPECT_TRUE(m_listener.bind(address));
  EXPECT_TRUE(m_listener.listen(4));
  m_listener.setNonBlocking(true);
  Engine::cNetAddrIn bound;
  EXPECT_TRUE(m_listener.getSockName(bound));
  m_port = bound.getPort();
}

LoopbackServer::~LoopbackServer() {
  if (m_client.isValid()) m_client.close();
  m_listener.close();
}

void LoopbackServer::pump() {
  // A connection is accepted only when no client is held, so a second one waits until the first
  // goes; each accept clears the inbox and is counted.
  if (!m_client.isValid() && m_listener.isReadable()) {
    m_client = m_listener.accept();
    if (m_client.isValid()) {
      m_client.setNonBlocking(true);
      m_inbox.clear();
      ++m_accepted;
    }
  }
  if (!m_client.isValid()) return;
  char buffer[4096];
  // Each pump makes at most 64 reads of 4096 bytes, and a negative result, such as would-block,
  // ends the round.
  for (int i = 0; i < 64; ++i) {
    const Int got = m_client.receive(buffer, sizeof buffer, 0);
    if (got == 0) {
      // The client has gone; the next one may connect.
      m_client.close();
      return;
    }
    if (got < 0) break;
    m_inbox.append(buffer, static_cast<std::size_t>(got));
  }
}

bool LoopbackServer::awaitClient() {
  return eventually([this] {
    pump();
    return hasClient();
  });
}

bool LoopbackServer::takeFrame(std::string& body) {
  if (m_inbox.size() < 2) return false;
  // For example, an inbox of 03 00 a b c d yields the body abc and leaves d.
  const std::size_t length = static_cast<unsigned char>(m_inbox[0]) | (static_cast<unsigned char>(m_inbox[1]) << 8);
  if (m_inbox.size() < 2 + length) return false;
  body = m_inbox.substr(2, length);
  m_inbox.erase(0, 2 + length);
  return true;
}

void LoopbackServer::send(const std::string& bytes) {
  ASSERT_TRUE(m_client.isValid());
  ASSERT_TRUE(m_client.sendAll(bytes.data(), static_cast<Int>(bytes.size()), 0));
}

void LoopbackServer::closeClient() {
  if (m_client.isValid()) m_client.close();
}

void LoopbackServer::resetClient() {
  if (!m_client.isValid()) return;
  // SO_LINGER switched on with a zero timeout makes close send a reset instead of an orderly end.
  const linger abort{1, 0};
  setsockopt(m_client.getHandle(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  m_client.close();
}

}  // namespace NetTest
