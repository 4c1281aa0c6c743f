#include "proxy_values.h"

#include "math/encoding.h"
#include "platform/net/proxy.h"

namespace Engine {

namespace {

// The value's buffer holds 260 UTF-16 units with the terminator; a longer
// text counts as unreadable rather than being cut into another host.
constexpr std::size_t kMaxServerUnits = 259;

Int parsePort(const WString& text) {
  UInt value = 0;
  for (const wchar_t unit : text) {
    if (unit < L'0' || unit > L'9') break;
    value = value * 10 + static_cast<UInt>(unit - L'0');
    if (value > 0xFFFF) return 0;
  }
  return static_cast<Int>(value);
}

}  // namespace

void readProxyValues(String& host, Int& port, Bool& enabled) {
  host.clear();
  port = 0;
  enabled = false;
  Platform::iProxySource& source = Platform::proxySource();
  WString server;
  if (!source.readProxyServer(server) || server.size() > kMaxServerUnits) return;
  const std::size_t colon = server.find(L':');
  host = utf16ToUtf8(server.data(), colon == WString::npos ? server.size() : colon);
  if (colon != WString::npos) port = parsePort(server.substr(colon + 1));
  UInt enable = 0;
  enabled = source.readProxyEnable(enable) && (enable & 0xFFFF) == 1;
}

}  // namespace Engine
