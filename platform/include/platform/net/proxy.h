#pragma once
// Where the current user's proxy values come from. Linux keeps no per-user
// proxy record of the kind the transport reads, so the default source has
// none; tests (or a later desktop integration) install their own.
#include "core/types.h"

namespace Platform {

class iProxySource {
 public:
  virtual ~iProxySource() = default;
  // The proxy server text ("host:port"); false when there is none.
  virtual Bool readProxyServer(WString& server) = 0;
  // The proxy switch as stored (1 = on); false when there is none.
  virtual Bool readProxyEnable(UInt& enable) = 0;
};

iProxySource& proxySource();
// Installs a replacement source; nullptr restores the default (no proxy).
void setProxySource(iProxySource* replacement);

}  // namespace Platform
