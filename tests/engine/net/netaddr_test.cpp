/*
 * Tests cNetAddrIn, an IPv4 address with a port. It checks which texts pass as a dotted address
 * with or without a port, and that constructors store port and address in network order. It also
 * checks which text constructors throw a C string, and how the address, service and host setters
 * change the fields or leave them alone on failure. Lookups of service names depend on the system
 * services database, and the test skips them when there is no http entry.
 */
#include <gtest/gtest.h>
#include <netdb.h>

#include "net/netaddr.h"

using namespace Engine;

TEST(NetAddrIn, DottedAddressWithPort) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"127.0.0.1:80", true},      {"10.1.2.3:65535", true}, {"127.0.0.1:", false},
      {"127.0.0.1:70000", false},  {"localhost:80", false},  {"", false},
      {"127.0.0.1", false},        {":80", false},           {"1.2.3.4:8a", false},
      {"1.2.3.4:80:81", false},    {"1.2.3.4.5:80", false},
  };
  // Only four dotted numbers, a colon and a port up to 65535 pass; names, missing parts, extra
  // fields and non-digits fail. Each case's text is streamed, so a failure names itself.
  for (const auto& c : cases) EXPECT_EQ(cNetAddrIn::isDottedAddressWithPort(c.text), c.accepted) << c.text;
}

TEST(NetAddrIn, DottedAddress) {
  EXPECT_TRUE(cNetAddrIn::isDottedAddress("192.168.0.1"));
  EXPECT_FALSE(cNetAddrIn::isDottedAddress(""));
  EXPECT_FALSE(cNetAddrIn::isDottedAddress("example.org"));
  EXPECT_FALSE(cNetAddrIn::isDottedAddress("1.2.3.256"));
  EXPECT_FALSE(cNetAddrIn::isDottedAddress(" 1.2.3.4"));
}

TEST(NetAddrIn, ConstructionAndByteOrder) {
  const cNetAddrIn none;
  EXPECT_EQ(none.getPort(), 0);
  // A default address has port 0, address 0xFFFFFFFF and length 16, the size of the sockaddr_in
  // that getAddr exposes.
  EXPECT_EQ(none.getAddress(), 0xFFFFFFFFu);
  EXPECT_EQ(none.getLength(), 16);

  cNetAddrIn address(0x7F000001u, 8080);
  EXPECT_EQ(address.toString(), "127.0.0.1");
  EXPECT_EQ(address.getPort(), 8080);
  // The raw structure holds the port at offsets 2 and 3 and the address at 4 to 7, both
  // big-endian: 8080 is 0x1F90, so the bytes are 1F then 90.
  const auto* raw = reinterpret_cast<const unsigned char*>(address.getAddr());
  EXPECT_EQ(raw[2], 0x1F);  // port in network order
  EXPECT_EQ(raw[3], 0x90);
  EXPECT_EQ(raw[4], 127);
  EXPECT_EQ(raw[7], 1);

  const cNetAddrIn text("10.0.0.2", 25);
  EXPECT_EQ(text.getAddress(), 0x0A000002u);
  const cNetAddrIn joined(String("10.0.0.3:443"));
  EXPECT_EQ(joined.toString(), "10.0.0.3");
  EXPECT_EQ(joined.getPort(), 443);

  // Copies keep pointing at their own structure.
  cNetAddrIn copy(joined);
  copy.setPort(1);
  EXPECT_EQ(joined.getPort(), 443);
  EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(copy.getAddr())->sin_port, htons(1));
}

TEST(NetAddrIn, TextConstructorsThrowForOtherText) {
  const char* thrown = nullptr;
  try {
    cNetAddrIn address("example.org", 80);
  } catch (const char* text) {
    thrown = text;
  }
  ASSERT_NE(thrown, nullptr);
  // A host name is not resolved by this constructor; it throws a fixed C string, as do a text
  // without a port and a port above 65535.
  EXPECT_STREQ(thrown, "0 == EDefaultAddress for cNetAddrIn");
  EXPECT_THROW(cNetAddrIn(String("1.2.3.4")), const char*);
  EXPECT_THROW(cNetAddrIn(String("1.2.3.4:99999")), const char*);
}

TEST(NetAddrIn, SetAddress) {
  cNetAddrIn address(0x01020304u, 1);
  // A failed setAddress keeps the previous address, while an empty text succeeds and restores the
  // default 0xFFFFFFFF.
  EXPECT_FALSE(address.setAddress(String("host")));
  EXPECT_EQ(address.getAddress(), 0x01020304u);
  EXPECT_TRUE(address.setAddress(String("")));
  EXPECT_EQ(address.getAddress(), 0xFFFFFFFFu);
  EXPECT_TRUE(address.setAddress("5.6.7.8", 99));
  EXPECT_EQ(address.getAddress(), 0x05060708u);
  EXPECT_EQ(address.getPort(), 99);
}

TEST(NetAddrIn, ServicesByNumberAndByName) {
  cNetAddrIn address;
  // A numeric service sets the port directly; an empty or unknown name fails and keeps the port
  // already set.
  EXPECT_FALSE(address.setService(""));
  EXPECT_TRUE(address.setService("8080"));
  EXPECT_EQ(address.getPort(), 8080);
  EXPECT_FALSE(address.setService("no-such-service-here"));
  EXPECT_EQ(address.getPort(), 8080);
  // Named services need the system database, so the rest of the test is skipped when it has no
  // http entry.
  if (getservbyname("http", "tcp") == nullptr) GTEST_SKIP() << "no services database";
  EXPECT_TRUE(address.setService("http", "tcp"));
  EXPECT_EQ(address.getPort(), 80);
  EXPECT_TRUE(address.setAddressAndService("1.1.1.1", "http"));
  EXPECT_FALSE(address.setAddressAndService("one", "http"));
}

TEST(NetAddrIn, ResolveTakesOnlyAsciiNames) {
  EXPECT_TRUE(cNetAddrIn::isAsciiName("abc-1.example"));
  EXPECT_FALSE(cNetAddrIn::isAsciiName("caf\xC3\xA9"));
  cNetAddrIn address;
  // resolve refuses names with non-ASCII bytes such as UTF-8, and a dotted text sets both address
  // and port.
  EXPECT_FALSE(address.resolve("caf\xC3\xA9"));
  EXPECT_TRUE(address.resolve("127.0.0.1", 7));
  EXPECT_EQ(address.getAddress(), 0x7F000001u);
  EXPECT_EQ(address.getPort(), 7);
  EXPECT_TRUE(address.setHostAndService("127.0.0.2:9"));
  EXPECT_EQ(address.getAddress(), 0x7F000002u);
  EXPECT_EQ(address.getPort(), 9);
  // setHostAndService fails unless a port follows the colon.
  EXPECT_FALSE(address.setHostAndService("127.0.0.1"));
  EXPECT_FALSE(address.setHostAndService("127.0.0.1:"));
}
