#pragma once
// Socket addresses: the base the socket calls take, and IPv4.
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/types.h"

namespace Engine {

class cNetAddr {
 public:
  virtual ~cNetAddr() = default;
  // Sets the length back to the full structure before a call fills it in.
  virtual void resetLength() = 0;

  sockaddr* getAddr() { return static_cast<sockaddr*>(m_addr); }
  const sockaddr* getAddr() const { return static_cast<const sockaddr*>(m_addr); }
  Int getLength() const { return m_len; }
  void setLength(Int length) { m_len = length; }

 protected:
  cNetAddr(void* address, Int length) : m_addr(address), m_len(length) {}
  cNetAddr(const cNetAddr&) = delete;
  cNetAddr& operator=(const cNetAddr&) = delete;

  void* m_addr;
  Int m_len;
};

class cNetAddrIn : public cNetAddr {
 public:
  static constexpr const char* kBadAddress = "0 == EDefaultAddress for cNetAddrIn";

  // Port 0, address 255.255.255.255.
  cNetAddrIn();
  // Host byte order.
  cNetAddrIn(UInt address, UInt16 port);
  // A dotted address; throws kBadAddress otherwise.
  cNetAddrIn(const String& address, UInt16 port);
  // "dotted:port"; throws kBadAddress otherwise.
  explicit cNetAddrIn(const String& address_and_port);
  cNetAddrIn(const cNetAddrIn& other);
  cNetAddrIn& operator=(const cNetAddrIn& other);

  void resetLength() override { m_len = sizeof(sockaddr_in); }

  UInt16 getPort() const;
  void setPort(UInt16 port);
  UInt getAddress() const;
  void setAddress(UInt address);
  String toString() const;

  static Bool isDottedAddress(const String& text);
  static Bool isDottedAddressWithPort(const String& text);
  static Bool isAsciiName(const String& text);

  // Empty text: 255.255.255.255.
  Bool setAddress(const String& text);
  Bool setAddress(const String& text, UInt16 port);
  // A decimal port up to 65,535, else a name from the services database.
  Bool setService(const String& text);
  Bool setService(const String& text, const String& protocol);
  Bool setAddressAndService(const String& address, const String& service);
  Bool resolve(const String& name);
  Bool resolve(const String& name, UInt16 port);
  Bool resolveWithService(const String& name, const String& service);
  // "host:service", split at the first colon.
  Bool setHostAndService(const String& text);
  // "dotted:port".
  Bool parseAddressAndPort(const String& text);

 private:
  Bool setServiceFrom(const String& text, const char* protocol);

  sockaddr_in m_sin{};
};

}  // namespace Engine
