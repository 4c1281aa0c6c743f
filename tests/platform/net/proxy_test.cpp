/*
 * Platform::proxySource() reports no proxy and fails both reads until setProxySource installs a
 * replacement. Passing nullptr restores that default, so the test leaves the global source as it
 * found it.
 */
#include "platform/net/proxy.h"

#include <gtest/gtest.h>

namespace {

class FixedProxy : public Platform::iProxySource {
 public:
  // Always succeeds, with fixed values.
  Bool readProxyServer(WString& server) override {
    server = L"10.0.0.1:8080";
    return true;
  }
  Bool readProxyEnable(UInt& enable) override {
    enable = 1;
    return true;
  }
};

}  // namespace

TEST(PlatformProxy, NoneByDefaultAndReplaceable) {
  WString server = L"kept";
  UInt enable = 7;
  EXPECT_FALSE(Platform::proxySource().readProxyServer(server));
  EXPECT_FALSE(Platform::proxySource().readProxyEnable(enable));

  FixedProxy fixed;
  Platform::setProxySource(&fixed);
  EXPECT_TRUE(Platform::proxySource().readProxyServer(server));
  EXPECT_EQ(server, L"10.0.0.1:8080");
  EXPECT_TRUE(Platform::proxySource().readProxyEnable(enable));
  EXPECT_EQ(enable, 1u);

  Platform::setProxySource(nullptr);
  EXPECT_FALSE(Platform::proxySource().readProxyServer(server));
}
