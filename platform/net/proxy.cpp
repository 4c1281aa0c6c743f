/*
 * Holds the process-wide proxy settings source, which reports no proxy until it is replaced.
 */
#include "platform/net/proxy.h"

namespace Platform {

namespace {

class cNoProxySource : public iProxySource {
 public:
  Bool readProxyServer(WString&) override { return false; }
  Bool readProxyEnable(UInt&) override { return false; }
};

cNoProxySource g_no_proxy;
iProxySource* g_source = &g_no_proxy;

}  // namespace

iProxySource& proxySource() { return *g_source; }
// Passing null restores the built-in source that reports no proxy.
void setProxySource(iProxySource* replacement) { g_source = replacement ? replacement : &g_no_proxy; }

}  // namespace Platform
