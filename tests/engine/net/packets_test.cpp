/*
 * Tests the framed send and receive packets over a local socket pair or a loopback server. A send
 * packet grows its buffer as bytes are written and can seek back to fill in a 2-byte length. Its
 * sendData returns 1 once everything has gone out, 0 when the socket would block and -1 when the
 * peer is gone. A receive packet gathers a 2-byte little-endian length and then the body over as
 * many receiveData calls as it takes, returning 0 until the frame is whole. It skips empty frames,
 * turns a closed peer into an empty frame, and keeps positions and reads inside the frame.
 */
#include <gtest/gtest.h>

#include "net/netaddr.h"
#include "net/packets.h"
#include "net_fixtures.h"

using namespace Engine;
using NetTest::SocketPair;

TEST(NetSendPacket, GrowsPastItsBufferWith256Spare) {
  cSockSendPacket packet;
  // Writing 3000 bytes into the 1024-byte buffer makes the capacity the 3000 needed plus 256.
  EXPECT_EQ(packet.getCapacity(), 1024u);
  std::string bytes(3000, 'x');
  packet.serialize(bytes.data(), 3000);
  EXPECT_EQ(packet.getCapacity(), 3256u);
  EXPECT_EQ(packet.getSize(), 3000);
  EXPECT_EQ(packet.getPosition(), 3000);
}

TEST(NetSendPacket, LengthFieldFilledInAfterwards) {
  cSockSendPacket packet;
  UInt16 length = 0;
  archiveValue(packet, length);
  archiveValue(packet, "body");
  // Seeking back to 0 and writing again overwrites the placeholder, and the size stays at the 6
  // bytes of the furthest write.
  packet.setPosition(0);
  length = 4;
  archiveValue(packet, length);
  EXPECT_EQ(packet.getSize(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.getBytes()), 6), std::string("\x04\x00" "body", 6));
}

TEST(NetSendPacket, SetPositionGrowsButKeepsTheSize) {
  cSockSendPacket packet;
  // Seeking past the capacity grows the buffer to 2000 + 256, but the size counts only bytes
  // written, and a zero-length write adds none.
  packet.setPosition(2000);
  EXPECT_EQ(packet.getCapacity(), 2256u);
  EXPECT_EQ(packet.getSize(), 0);
  packet.serialize(nullptr, 0);
  EXPECT_EQ(packet.getSize(), 0);
}

TEST(NetSendPacket, SealFrameWritesTheBodyLength) {
  cSockSendPacket packet;
  // sealFrame fails when there is no room for the 2-byte length; otherwise it stores the count of
  // bytes after the first two, for example 3 for abc.
  EXPECT_FALSE(packet.sealFrame());
  UInt16 placeholder = 0xFFFF;
  archiveValue(packet, placeholder);
  archiveValue(packet, "abc");
  EXPECT_TRUE(packet.sealFrame());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.getBytes()), 5), std::string("\x03\x00" "abc", 5));

  cSockSendPacket largest;
  std::string body(65535, 'b');
  archiveValue(largest, placeholder);
  largest.serialize(body.data(), 65535);
  // 65535 body bytes is the largest length that fits, giving FF FF; one more byte makes sealFrame
  // fail.
  EXPECT_TRUE(largest.sealFrame());
  EXPECT_EQ(largest.getBytes()[0], 0xFF);
  EXPECT_EQ(largest.getBytes()[1], 0xFF);
  archiveValue(largest, "!");
  EXPECT_FALSE(largest.sealFrame());
}

TEST(NetSendPacket, SendsEverythingThenReportsALostPeer) {
  SocketPair pair;
  cSockSendPacket packet;
  packet.setSocket(&pair.m_near);
  archiveValue(packet, "ping");
  EXPECT_EQ(packet.sendData(), 1);
  char got[8] = {};
  EXPECT_TRUE(pair.m_far.receiveAll(got, 4, 0));
  EXPECT_EQ(std::string(got, 4), "ping");
  // With nothing new written, a second sendData still reports 1.
  EXPECT_EQ(packet.sendData(), 1);

  pair.m_far.close();
  packet.reset();
  archiveValue(packet, "more");
  // After the far end closes, sending returns -1 and the socket's error is kConnectionReset.
  EXPECT_EQ(packet.sendData(), -1);
  EXPECT_EQ(packet.getSocket().getError(), NetError::kConnectionReset);
}

TEST(NetSendPacket, FullBufferMeansTryAgainLater) {
  SocketPair pair;
  // A small send buffer and 1 MiB of data make the non-blocking send stop part way: sendData
  // returns 0, getSent keeps the progress and the error is kWouldBlock.
  pair.m_near.setSendBufferSize(4096);
  cSockSendPacket packet;
  packet.setSocket(&pair.m_near);
  std::string bytes(1 << 20, 'z');
  packet.serialize(bytes.data(), static_cast<UInt>(bytes.size()));
  EXPECT_EQ(packet.sendData(), 0);
  EXPECT_GT(packet.getSent(), 0);
  EXPECT_LT(packet.getSent(), packet.getSize());
  EXPECT_EQ(packet.getSocket().getError(), NetError::kWouldBlock);
}

TEST(NetSendPacket, NullSocketGivesAnInvalidRecord) {
  cSockSendPacket packet;
  SocketPair pair;
  packet.setSocket(&pair.m_near);
  // A null socket gives back an invalid socket record, not the one set before.
  packet.setSocket(nullptr);
  EXPECT_FALSE(packet.getSocket().isValid());
}

TEST(NetRecvPacket, HeaderInTwoPartsThenBodyInThreeParts) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  // With nothing in the socket, no frame has started.
  EXPECT_EQ(packet.receiveData(), 0);
  EXPECT_FALSE(packet.hasStarted());

  // The first header byte starts the frame and the second completes the length, little-endian
  // 0x012C, which is 300.
  pair.write(std::string("\x2C", 1));
  EXPECT_EQ(packet.receiveData(), 0);
  EXPECT_TRUE(packet.hasStarted());
  pair.write(std::string("\x01", 1));
  EXPECT_EQ(packet.receiveData(), 0);
  EXPECT_EQ(packet.getSize(), 300);

  const std::string body = std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c');
  pair.write(body.substr(0, 100));
  EXPECT_EQ(packet.receiveData(), 0);
  pair.write(body.substr(100, 100));
  EXPECT_EQ(packet.receiveData(), 0);
  pair.write(body.substr(200, 100));
  EXPECT_EQ(packet.receiveData(), 1);
  EXPECT_EQ(packet.getSize(), 300);
  // On completion the position goes back to 0, so reading starts at the first body byte.
  EXPECT_EQ(packet.getPosition(), 0);
  EXPECT_EQ(packet.getState(), cSockRecvPacket::kStateComplete);
  EXPECT_EQ(NetTest::body(packet), body);
}

TEST(NetRecvPacket, EmptyFramesAreSkippedAndFramesFollowEachOther) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  // The empty frame is passed over, so the first frame returned is "one"; the 65535-byte frame is
  // then given 200 tries.
  pair.write(NetTest::frame("") + NetTest::frame("one") + NetTest::frame(std::string(65535, 'x')) +
             NetTest::frame("two"));
  EXPECT_EQ(NetTest::receive(packet), 1);
  EXPECT_EQ(NetTest::body(packet), "one");
  // Read only partly: the next frame still starts at its own header.
  char first = 0;
  packet.serialize(&first, 1);
  EXPECT_EQ(NetTest::receive(packet, 200), 1);
  EXPECT_EQ(packet.getSize(), 65535);
  EXPECT_EQ(NetTest::receive(packet), 1);
  EXPECT_EQ(NetTest::body(packet), "two");
}

TEST(NetRecvPacket, ClosedPeerGivesAnEmptyFrame) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  pair.m_far.close();
  // A closed peer with no bytes pending completes an empty frame rather than returning -1.
  EXPECT_EQ(packet.receiveData(), 1);
  EXPECT_EQ(packet.getSize(), 0);
}

// A frame cut short by the peer is refused: it reads as the close.
TEST(NetRecvPacket, TruncatedFramesAreRefused) {
  // The cuts fall in the header, after 2 bytes of a 5-byte body, and after 1000 bytes of a
  // 65535-byte body; each ends as an empty frame, not as the partial bytes.
  const std::string cuts[] = {std::string("\x05", 1), std::string("\x05\x00" "ab", 4),
                              std::string("\xFF\xFF", 2) + std::string(1000, 'q')};
  for (const std::string& cut : cuts) {
    SocketPair pair;
    cSockRecvPacket packet;
    packet.setSocket(&pair.m_near);
    pair.write(cut);
    pair.m_far.close();
    EXPECT_EQ(NetTest::receive(packet), 1);
    EXPECT_EQ(packet.getSize(), 0);
  }
}

TEST(NetRecvPacket, ResetConnectionIsMinusOne) {
  NetTest::LoopbackServer server;
  cSocket client(AF_INET, SOCK_STREAM, 0);
  ASSERT_TRUE(client.connect(cNetAddrIn(0x7F000001u, server.port())));
  ASSERT_TRUE(server.awaitClient());
  // The server's reset shows as -1 from receiveData once the client turns readable, and the socket
  // then counts the connection as lost.
  server.resetClient();
  client.setNonBlocking(true);
  cSockRecvPacket packet;
  packet.setSocket(&client);
  int result = 0;
  ASSERT_TRUE(NetTest::eventually([&] {
    if (packet.isReadable()) result = packet.receiveData();
    return result != 0;
  }));
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(packet.getSocket().isConnectionLost());
  client.close();
}

TEST(NetRecvPacket, WouldBlockIsTryAgain) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  // With no data, receiveData returns 0 and records kWouldBlock; usesSocket matches the packet to
  // its socket by handle.
  EXPECT_FALSE(packet.isReadable());
  EXPECT_EQ(packet.receiveData(), 0);
  EXPECT_EQ(packet.getSocket().getError(), NetError::kWouldBlock);
  EXPECT_TRUE(packet.usesSocket(pair.m_near.getHandle()));
}

TEST(NetRecvPacket, PositionsStayInsideTheFrame) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  pair.write(NetTest::frame("abcd"));
  ASSERT_EQ(NetTest::receive(packet), 1);
  // setPosition clamps to the last byte, so 100 on a 4-byte frame gives 3; a 4-byte read from
  // there fills only 'd' and leaves the rest of the buffer as it was.
  packet.setPosition(2);
  EXPECT_EQ(packet.getPosition(), 2);
  packet.setPosition(100);
  EXPECT_EQ(packet.getPosition(), 3);
  char rest[4] = {'-', '-', '-', '-'};
  packet.serialize(rest, 4);
  EXPECT_EQ(std::string(rest, 4), "d---");
  EXPECT_TRUE(packet.isEnd());

  cSockRecvPacket empty;
  // A packet without a frame clamps every position to 0 and reads nothing.
  empty.setPosition(5);
  EXPECT_EQ(empty.getPosition(), 0);
  char c = 'k';
  empty.serialize(&c, 1);
  EXPECT_EQ(c, 'k');
}

TEST(NetRecvPacket, FinishTakesTheBytesSoFar) {
  SocketPair pair;
  cSockRecvPacket packet;
  packet.setSocket(&pair.m_near);
  pair.write(std::string("\x0A\x00" "abc", 5));
  // Three tries leave the 10-byte frame incomplete, and finish completes it with the 3 bytes
  // received so far.
  EXPECT_EQ(NetTest::receive(packet, 3), 0);
  packet.finish();
  EXPECT_EQ(packet.getState(), cSockRecvPacket::kStateComplete);
  EXPECT_EQ(NetTest::body(packet), "abc");
}
