/*
 * Holds an IPv4 socket address in network byte order and fills it from numbers, dotted text,
 * service names and host-name lookups. The constructors start from INADDR_NONE and throw
 * kBadAddress on text they cannot parse, while the setters return false. Service text is tried as
 * a decimal port first, then looked up by name.
 */
#include "net/netaddr.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

namespace Engine {

namespace {

// A decimal number up to 65,535 and nothing else.
Bool parsePort(const String& text, UInt16& port) {
  // Allowing at most five digits keeps the value below 100000, so it cannot overflow before the
  // range check; "080" passes as 80, and "65536" fails.
  if (text.empty() || text.size() > 5) return false;
  UInt value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<UInt>(c - '0');
  }
  if (value > 0xFFFF) return false;
  port = static_cast<UInt16>(value);
  return true;
}

Bool onlyCharacters(const String& text, const char* allowed) {
  return text.find_first_not_of(allowed) == String::npos;
}

// inet_aton also accepts shorter forms such as "10.1"; the callers here check the characters
// before calling it.
Bool parseDotted(const String& text, in_addr& address) { return inet_aton(text.c_str(), &address) != 0; }

}  // namespace

// INADDR_NONE means no address until one is set.
cNetAddrIn::cNetAddrIn() : cNetAddr(&m_sin, sizeof(sockaddr_in)) {
  m_sin.sin_family = AF_INET;
  m_sin.sin_addr.s_addr = INADDR_NONE;
}

cNetAddrIn::cNetAddrIn(UInt address, UInt16 port) : cNetAddrIn() {
  setAddress(address);
  setPort(port);
}

cNetAddrIn::cNetAddrIn(const String& address, UInt16 port) : cNetAddrIn() {
  if (!isDottedAddress(address)) throw kBadAddress;
  setAddress(address, port);
}

cNetAddrIn::cNetAddrIn(const String& address_and_port) : cNetAddrIn() {
  if (!parseAddressAndPort(address_and_port)) throw kBadAddress;
}

// The base is pointed at this object's own storage, not at the other object's, and then the bytes
// are copied.
cNetAddrIn::cNetAddrIn(const cNetAddrIn& other) : cNetAddr(&m_sin, other.m_len), m_sin(other.m_sin) {}

cNetAddrIn& cNetAddrIn::operator=(const cNetAddrIn& other) {
  // The base pointer stays on this object's storage; only the bytes and the length are copied.
  m_sin = other.m_sin;
  m_len = other.m_len;
  return *this;
}

UInt16 cNetAddrIn::getPort() const { return ntohs(m_sin.sin_port); }
void cNetAddrIn::setPort(UInt16 port) { m_sin.sin_port = htons(port); }
UInt cNetAddrIn::getAddress() const { return ntohl(m_sin.sin_addr.s_addr); }
void cNetAddrIn::setAddress(UInt address) { m_sin.sin_addr.s_addr = htonl(address); }

String cNetAddrIn::toString() const {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &m_sin.sin_addr, text, sizeof text);
  return text;
}

Bool cNetAddrIn::isDottedAddress(const String& text) {
  in_addr address{};
  return !text.empty() && onlyCharacters(text, "0123456789.") && parseDotted(text, address);
}

Bool cNetAddrIn::isDottedAddressWithPort(const String& text) {
  if (text.empty() || !onlyCharacters(text, "0123456789.:")) return false;
  const std::size_t colon = text.find(':');
  // Only the first colon splits the text; a second colon stays in the port text, which parsePort
  // rejects.
  if (colon == String::npos || colon + 1 == text.size()) return false;
  UInt16 port = 0;
  in_addr address{};
  return parsePort(text.substr(colon + 1), port) && parseDotted(text.substr(0, colon), address);
}

Bool cNetAddrIn::isAsciiName(const String& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 128) return false;
  return true;
}

Bool cNetAddrIn::setAddress(const String& text) {
  if (text.empty()) {
    // Empty text clears the address to INADDR_NONE and counts as success.
    m_sin.sin_addr.s_addr = INADDR_NONE;
    return true;
  }
  if (!isDottedAddress(text)) return false;
  return parseDotted(text, m_sin.sin_addr);
}

Bool cNetAddrIn::setAddress(const String& text, UInt16 port) {
  // The port is set even when the address text is rejected.
  setPort(port);
  return setAddress(text);
}

Bool cNetAddrIn::setServiceFrom(const String& text, const char* protocol) {
  if (text.empty()) return false;
  UInt16 port = 0;
  if (parsePort(text, port)) {
    setPort(port);
    return true;
  }
  const servent* entry = getservbyname(text.c_str(), protocol);
  if (!entry) return false;
  // getservbyname already returns the port in network order, so it is stored unchanged; a null
  // protocol matches any protocol.
  m_sin.sin_port = static_cast<in_port_t>(entry->s_port);
  return true;
}

Bool cNetAddrIn::setService(const String& text) { return setServiceFrom(text, nullptr); }
Bool cNetAddrIn::setService(const String& text, const String& protocol) {
  return setServiceFrom(text, protocol.c_str());
}

Bool cNetAddrIn::setAddressAndService(const String& address, const String& service) {
  // Both parts are always tried, service first, so if one fails the other is still applied.
  const Bool service_set = setService(service);
  const Bool address_set = setAddress(address);
  return service_set && address_set;
}

Bool cNetAddrIn::resolve(const String& name) {
  if (!isAsciiName(name)) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* answer = nullptr;
  // Only IPv4 answers are requested and only the first is used; on failure the stored address is
  // left unchanged.
  if (getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0 || !answer) return false;
  Bool found = false;
  if (answer->ai_addr && answer->ai_addrlen >= sizeof(sockaddr_in)) {
    m_sin.sin_addr = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr;
    found = true;
  }
  freeaddrinfo(answer);
  return found;
}

Bool cNetAddrIn::resolve(const String& name, UInt16 port) {
  setPort(port);
  return resolve(name);
}

Bool cNetAddrIn::resolveWithService(const String& name, const String& service) {
  // The service is set only after the name resolves.
  return resolve(name) && setService(service);
}

Bool cNetAddrIn::setHostAndService(const String& text) {
  const std::size_t colon = text.find(':');
  if (colon == String::npos || colon + 1 == text.size()) return false;
  // Splits at the first colon and sets the service before the lookup, so a failed lookup still
  // leaves the port changed.
  return setService(text.substr(colon + 1)) && resolve(text.substr(0, colon));
}

Bool cNetAddrIn::parseAddressAndPort(const String& text) {
  if (!isDottedAddressWithPort(text)) return false;
  const std::size_t colon = text.find(':');
  return setAddress(text.substr(0, colon)) && setService(text.substr(colon + 1));
}

}  // namespace Engine
