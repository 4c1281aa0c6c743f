/*
 * Checks how values are written to and read from the network packets. A send packet appends each
 * value's bytes little-endian, back to back with nothing between them, and strings carry a 4-byte
 * count while C strings do not. A recv packet, built from a framed body through a socket pair,
 * reads those values back. The tests pin the wire layout, the round trip, and what reads do when
 * the frame holds fewer bytes than a count or a value asks for. written copies out a send packet's
 * bytes, and Received frames a body, writes it and collects it before any test reads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/archive.h"
#include "net/packets.h"
#include "net_fixtures.h"

using namespace Engine;

namespace {

// Copies getSize bytes from the packet's start, so the result holds everything written whatever
// the current position is.
std::string written(cSockSendPacket& packet) {
  const auto* data = reinterpret_cast<const char*>(packet.getBytes());
  return std::string(data, data + packet.getSize());
}

// A recv packet holding body, received through a socket pair.
struct Received {
  // The whole frame is in the socket before receive runs; receive retries receiveData until it is
  // non-zero, and 1 means one complete frame is ready to read.
  explicit Received(const std::string& body) {
    m_pair.write(NetTest::frame(body));
    m_packet.setSocket(&m_pair.m_near);
    EXPECT_EQ(NetTest::receive(m_packet), 1);
  }
  NetTest::SocketPair m_pair;
  cSockRecvPacket m_packet;
};

}  // namespace

TEST(NetArchive, FlagsOfTheArchives) {
  cSockSendPacket send;
  cSockRecvPacket recv;
  EXPECT_TRUE(send.isSaving());
  EXPECT_FALSE(send.isLoading());
  EXPECT_TRUE(recv.isLoading());
  EXPECT_FALSE(recv.isSaving());
  EXPECT_FALSE(send.isFlag4());
}

TEST(NetArchive, ValuesTravelInMemoryOrderWithNothingBetween) {
  cSockSendPacket packet;
  char c = 'A';
  std::uint8_t b = 0xFE;
  std::int16_t s = -2;
  std::uint16_t us = 0x1234;
  std::int32_t i = -1;
  std::uint32_t u = 0xA1B2C3D4u;
  float f = 1.0f;
  std::int64_t l = -2;
  std::uint64_t ul = 0x0102030405060708ull;
  double d = 2.0;
  Point point(3, -4);
  Vector2 vector(0.5f, -1.0f);
  archiveValue(packet, c);
  archiveValue(packet, b);
  archiveValue(packet, s);
  archiveValue(packet, us);
  archiveValue(packet, i);
  archiveValue(packet, u);
  archiveValue(packet, f);
  archiveValue(packet, l);
  archiveValue(packet, ul);
  archiveValue(packet, d);
  archiveValue(packet, point);
  archiveValue(packet, vector);
  // Each value is little-endian and packed with no padding: 0x1234 becomes 34 12 and int16 -2
  // becomes FE FF. Point and Vector2 take two 4-byte fields each, so the 12 values make 58 bytes.
  const std::string expected = std::string("A\xFE\xFE\xFF\x34\x12\xFF\xFF\xFF\xFF\xD4\xC3\xB2\xA1", 14) +
                               std::string("\x00\x00\x80\x3F", 4) + std::string("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
                               std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) +
                               std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8) +
                               std::string("\x03\x00\x00\x00\xFC\xFF\xFF\xFF", 8) +
                               std::string("\x00\x00\x00\x3F\x00\x00\x80\xBF", 8);
  EXPECT_EQ(written(packet), expected);
}

TEST(NetArchive, TextsCarryCountsButCStringsDoNot) {
  cSockSendPacket packet;
  String narrow = "hey";
  WString wide = {L'h', 0x00E9, 0x20AC};
  archiveValue(packet, narrow);
  archiveValue(packet, wide);
  archiveValue(packet, "ab");
  archiveValue(packet, L"\u00e9");
  // String and WString carry a 4-byte count of elements, not bytes, so three wide characters take
  // 4 + 6 bytes at 2 little-endian bytes each. Literals write only their characters, with no count
  // and no terminating zero, so "ab" adds 2 bytes.
  const std::string expected = std::string("\x03\x00\x00\x00hey", 7) +
                               std::string("\x03\x00\x00\x00h\x00\xE9\x00\xAC\x20", 10) + "ab" +
                               std::string("\xE9\x00", 2);
  EXPECT_EQ(written(packet), expected);
}

TEST(NetArchive, RoundTripThroughAFrame) {
  cSockSendPacket out;
  Int number = -123456;
  double real = 3.25;
  String narrow = "name";
  // A surrogate pair and a trailing zero must come back as ordinary elements.
  WString wide = {L'x', 0xD83D, 0xDE00, 0};
  String empty;
  archiveValue(out, number);
  archiveValue(out, real);
  archiveValue(out, narrow);
  archiveValue(out, wide);
  archiveValue(out, empty);
  Received in(written(out));

  Int number_in = 0;
  double real_in = 0;
  // Targets start non-empty to show that reading replaces their contents rather than appending to
  // them.
  String narrow_in = "old";
  WString wide_in;
  String empty_in = "x";
  archiveValue(in.m_packet, number_in);
  archiveValue(in.m_packet, real_in);
  archiveValue(in.m_packet, narrow_in);
  archiveValue(in.m_packet, wide_in);
  // The empty string's 4-byte count is still unread, so the packet is not yet at its end.
  EXPECT_FALSE(in.m_packet.isEnd());
  archiveValue(in.m_packet, empty_in);
  EXPECT_EQ(number_in, number);
  EXPECT_EQ(real_in, real);
  EXPECT_EQ(narrow_in, narrow);
  EXPECT_EQ(wide_in, wide);
  EXPECT_EQ(empty_in, "");
  EXPECT_TRUE(in.m_packet.isEnd());
  // Once every byte is read the state is kStateRead, not the kStateComplete that a packet has
  // right after receiving.
  EXPECT_EQ(in.m_packet.getState(), cSockRecvPacket::kStateRead);
}

TEST(NetArchive, StringWithCountFiveReadsFiveLetters) {
  Received in(std::string("\x05\x00\x00\x00hello", 9));
  String text;
  archiveValue(in.m_packet, text);
  EXPECT_EQ(text, "hello");
}

// A peer's count never sizes the string beyond the bytes that are there.
TEST(NetArchive, CountsBeyondTheFrameAreBoundedByTheBytesLeft) {
  // Each case gives a body, whether to read it wide, and the length expected. A count of
  // 0xFFFFFFFF over three letters gives 3, and a count of 16 with nothing after it gives 0. A huge
  // wide count over 4 bytes gives 2 elements, and 2 bytes, too few for the count itself, give an
  // empty string.
  const struct {
    std::string body;
    bool wide;
    std::size_t length;
  } cases[] = {
      {std::string("\xFF\xFF\xFF\xFF" "abc", 7), false, 3},
      {std::string("\x10\x00\x00\x00", 4), false, 0},
      {std::string("\xFF\xFF\xFF\x7F" "a\x00" "b\x00", 8), true, 2},
      {std::string("\x02\x00", 2), false, 0},
  };
  for (const auto& c : cases) {
    Received in(c.body);
    if (c.wide) {
      WString text;
      archiveValue(in.m_packet, text);
      EXPECT_EQ(text.size(), c.length);
    } else {
      String text;
      archiveValue(in.m_packet, text);
      EXPECT_EQ(text.size(), c.length);
      // Only the first case has letters to compare.
      if (c.length == 3) {
        EXPECT_EQ(text, "abc");
      }
    }
    // Whatever the count, the read uses up the rest of the frame.
    EXPECT_TRUE(in.m_packet.isEnd());
  }
}

TEST(NetArchive, ShortReadsLeaveTheRestOfTheValue) {
  Received in(std::string("\x11\x22", 2));
  UInt value = 0xAABBCCDDu;
  archiveValue(in.m_packet, value);
  // Only the two bytes present are read, into the value's low bytes in little-endian order; the
  // high bytes keep AA BB, so 0xAABBCCDD becomes 0xAABB2211.
  EXPECT_EQ(value, 0xAABB2211u);
  EXPECT_TRUE(in.m_packet.isEnd());
  UInt more = 7;
  // At the end of the frame a further read leaves its target untouched.
  archiveValue(in.m_packet, more);
  EXPECT_EQ(more, 7u);
}

TEST(NetArchive, BaseArchiveHasNoPositionAndIsNeverAtItsEnd) {
  iArch archive;
  EXPECT_EQ(archive.getPosition(), -1);
  EXPECT_EQ(archive.getSize(), -1);
  EXPECT_FALSE(archive.isEnd());
  EXPECT_FALSE(archive.isLoading());
  EXPECT_FALSE(archive.isSaving());
}
