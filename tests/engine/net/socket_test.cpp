/*
 * Tests cSocket over the loopback: how errno maps to NetError codes, readiness reports, byte
 * transfer, resets, refused connects, options and buffer sizes, copies sharing a handle, and the
 * time-of-day helper. Connected starts a LoopbackServer, connects a client, and waits until the
 * server has accepted it. Only after that does it make the client non-blocking, so each test
 * begins with an established connection.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <cerrno>

#include "net/netaddr.h"
#include "net/socket.h"
#include "net_fixtures.h"

using namespace Engine;

TEST(NetSocket, ErrnoBecomesTheCodesTheTransportTests) {
  const struct {
    int error;
    Int code;
  } cases[] = {
      {0, 0},
      {EAGAIN, NetError::kWouldBlock},
      {EINPROGRESS, NetError::kWouldBlock},
      {EINTR, NetError::kInterrupted},
      {EBADF, NetError::kNotSocket},
      {ENETDOWN, NetError::kNetworkDown},
      {ENETRESET, NetError::kNetworkReset},
      {ECONNABORTED, NetError::kConnectionAborted},
      {ECONNRESET, NetError::kConnectionReset},
      {EPIPE, NetError::kConnectionReset},
      {ENOTCONN, NetError::kNotConnected},
      {ESHUTDOWN, NetError::kShutDown},
      {ETIMEDOUT, NetError::kTimedOut},
      {ECONNREFUSED, NetError::kConnectionRefused},
      {ENOENT, NetError::kOther},
  };
  // EAGAIN and EINPROGRESS both mean try later, EPIPE counts as a reset, and an errno with no case
  // of its own becomes kOther. Each errno is streamed, so a failure names itself.
  for (const auto& c : cases) EXPECT_EQ(NetError::fromErrno(c.error), c.code) << c.error;
}

namespace {

// A listening server, a connected client and the accepted server side.
struct Connected {
  Connected() : m_client(AF_INET, SOCK_STREAM, 0) {
    EXPECT_TRUE(m_client.connect(cNetAddrIn(0x7F000001u, m_server.port())));
    EXPECT_TRUE(m_server.awaitClient());
    // The client turns non-blocking only after the server has accepted it.
    m_client.setNonBlocking(true);
  }
  ~Connected() { m_client.close(); }
  NetTest::LoopbackServer m_server;
  cSocket m_client;
};

}  // namespace

TEST(NetSocket, ConnectedLoopbackMovesBytesAndReportsReadiness) {
  Connected link;
  EXPECT_TRUE(link.m_client.isWritable());
  EXPECT_FALSE(link.m_client.isReadable());
  // poll with a zero wait returns a bitmask, and before the server sends only kWritable is set; a
  // receive then fails with kWouldBlock, which is not a lost connection.
  EXPECT_EQ(link.m_client.poll(0, 0), cSocket::kWritable);
  char buffer[8];
  EXPECT_EQ(link.m_client.receive(buffer, sizeof buffer, 0), -1);
  EXPECT_EQ(link.m_client.getError(), NetError::kWouldBlock);
  EXPECT_FALSE(link.m_client.isConnectionLost());

  link.m_server.send("hello");
  Int us = 0, s = 60;
  // us and s hold the longest wait, 60 seconds here; the next test shows that they come back
  // holding the time spent.
  EXPECT_TRUE(link.m_client.waitReadable(us, s));
  EXPECT_EQ(link.m_client.poll(0, 0), cSocket::kReadable | cSocket::kWritable);
  EXPECT_TRUE(link.m_client.receiveAll(buffer, 5, 0));
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_TRUE(link.m_client.sendAll("abc", 3, 0));
  cNetAddrIn peer;
  EXPECT_TRUE(link.m_client.getPeerName(peer));
  EXPECT_EQ(peer.getPort(), link.m_server.port());
  EXPECT_EQ(peer.toString(), "127.0.0.1");
}

// The time spent, not the time left (none): at least the 20 ms waited,
// however much longer a busy machine took.
TEST(NetSocket, WaitReadableReportsTheTimeSpent) {
  Connected link;
  Int us = 20000, s = 0;
  EXPECT_FALSE(link.m_client.waitReadable(us, s));
  // Seconds and microseconds are combined into one total, and anything from 15 ms up passes.
  EXPECT_GE(s * 1000000LL + us, 15000);
}

TEST(NetSocket, ResetPeerIsALostConnection) {
  Connected link;
  link.m_server.resetClient();
  char buffer[4];
  // The reset arrives on its own schedule, so the test waits for readability before it receives.
  ASSERT_TRUE(NetTest::eventually([&] { return link.m_client.isReadable(); }));
  EXPECT_EQ(link.m_client.receive(buffer, sizeof buffer, 0), -1);
  EXPECT_EQ(link.m_client.getError(), NetError::kConnectionReset);
  EXPECT_TRUE(link.m_client.isConnectionLost());
}

TEST(NetSocket, RefusedConnectIsNeverWritable) {
  UInt16 port = 0;
  {
    // The server closes when this block ends, leaving a port with no listener.
    NetTest::LoopbackServer gone;
    port = gone.port();
  }
  cSocket socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_TRUE(socket.setNonBlocking(true));
  socket.connect(cNetAddrIn(0x7F000001u, port));
  // Until the refusal arrives the connect is under way: no error yet.
  bool writable = false;
  ASSERT_TRUE(NetTest::eventually([&] {
    writable = socket.isWritable();
    // The wait ends at writability or at any error other than none or would-block.
    return writable || (socket.getError() != NetError::kNone && socket.getError() != NetError::kWouldBlock);
  }));
  EXPECT_FALSE(writable);
  EXPECT_NE(socket.getError(), NetError::kNone);
  EXPECT_NE(socket.getError(), NetError::kWouldBlock);
  socket.close();
}

TEST(NetSocket, OptionsAndBuffers) {
  cSocket socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_TRUE(socket.isValid());
  EXPECT_TRUE(socket.setOption(IPPROTO_TCP, TCP_NODELAY, 1));
  Int value = 0;
  EXPECT_TRUE(socket.getOption(IPPROTO_TCP, TCP_NODELAY, value));
  EXPECT_NE(value, 0);
  EXPECT_TRUE(socket.setReuseAddress(1));
  EXPECT_NE(socket.getReuseAddress(), 0);
  // The buffer setters return 0 on success, and the sizes read back are checked as at least the
  // size asked for.
  EXPECT_EQ(socket.setSendBufferSize(8192), 0);
  EXPECT_GE(socket.getSendBufferSize(), 8192);
  EXPECT_EQ(socket.setReceiveBufferSize(8192), 0);
  EXPECT_GE(socket.getReceiveBufferSize(), 8192);
  EXPECT_TRUE(socket.close());
  EXPECT_FALSE(socket.isValid());
  // A second close fails and leaves kNotSocket, and options read 0 on a closed socket.
  EXPECT_FALSE(socket.close());
  EXPECT_EQ(socket.getError(), NetError::kNotSocket);
  EXPECT_EQ(socket.getReuseAddress(), 0);
}

TEST(NetSocket, CopiesShareTheHandleAndResetForgetsIt) {
  cSocket socket(AF_INET, SOCK_STREAM, 0);
  cSocket copy = socket;
  EXPECT_EQ(copy.getHandle(), socket.getHandle());
  // reset forgets the handle without closing it, so the original can still close it, and the
  // copy's error is 0.
  copy.reset();
  EXPECT_FALSE(copy.isValid());
  EXPECT_EQ(copy.getError(), 0);
  EXPECT_TRUE(socket.close());
}

TEST(NetSocket, CurrentTimeOfDayIsAfter2020) {
  LongLong seconds = 0;
  Int microseconds = -1;
  currentTimeOfDay(seconds, microseconds);
  EXPECT_GT(seconds, 1577836800);
  EXPECT_GE(microseconds, 0);
  EXPECT_LT(microseconds, 1000000);
}
