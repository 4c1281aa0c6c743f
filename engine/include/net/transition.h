#pragma once
// The engine's client of a request/response protocol over one TCP
// connection. The owner queues requests, each a complete frame with a
// completion handler; the transport connects when there is work, sends the
// head request, waits for its answer (a body beginning with the byte 0),
// hands it to the handler and goes on with the next. Bodies beginning with
// any other byte are messages of the server's own and go to the message
// handler. Driven once per frame by update; nothing ever blocks.
#include <cstdint>
#include <functional>
#include <list>
#include <utility>

#include "core/singleton.h"
#include "core/types.h"
#include "net/packets.h"

namespace Engine {

class cSockTransition : public cSingleton<cSockTransition> {
 public:
  static constexpr Int kTimeoutSeconds = 15;
  static constexpr Int kMaxRoundTripSamples = 10;
  static constexpr Float kRoundTripPeriod = 5.0f;

  // (user value, user param, answer or null, status): status 1 for an
  // answer (read position just after its leading 0) or for the end of the
  // first exchange (null), -1 for a failure (null).
  using CompleteHandler = std::function<void(Int, Int, cSockRecvPacket*, Int)>;

  class cSendPacket : public cSockSendPacket {
   public:
    Int m_user_value = 0;
    Int m_user_param = 0;
    CompleteHandler m_on_complete;
    // Whole seconds on the transport's clock.
    LongLong m_start_time = 0;
  };

  class cRecvPacket : public cSockRecvPacket {
   public:
    LongLong m_start_time = 0;
  };

  struct Request {
    // Makes the request sendable again from its first byte.
    void rewind();

    cSendPacket m_request;
    cSendPacket m_tunnel;
    cRecvPacket m_answer;
    Bool m_request_sent = false;
    Bool m_via_proxy = false;
    Bool m_connect_sent = false;
    Bool m_clock_at_connect = false;
    Bool m_resend = false;
    Bool m_sending = false;
    // Which request and which connection: descriptors are reused after a
    // close, so handles alone cannot tell connections apart.
    std::uint64_t m_serial = 0;
    std::uint64_t m_connection = 0;
  };

  using ResendHandler = std::function<void(const Request&)>;
  using ConnectionLostHandler = std::function<void(Bool)>;
  using MessageHandler = std::function<void(std::uint8_t, cSockRecvPacket&)>;

  cSockTransition();
  ~cSockTransition() override;

  // host must be dotted IPv4 text; anything else throws
  // cNetAddrIn::kBadAddress.
  void start(const String& host, Int port);
  Request& createRequest(Int user_value, Int user_param, Bool resend, CompleteHandler on_complete,
                         Bool clock_at_connect);
  Request& createRequestAtFront(Int user_value, Int user_param, Bool resend, CompleteHandler on_complete,
                                Bool clock_at_connect);
  void update();
  void disconnect();
  void clearRequests();

  void setResendHandler(ResendHandler handler) { m_on_resend = std::move(handler); }
  void setConnectionLostHandler(ConnectionLostHandler handler) { m_on_connection_lost = std::move(handler); }
  void setMessageHandler(MessageHandler handler) { m_on_message = std::move(handler); }

  // The average round-trip time in seconds.
  Float getRoundTrip() const { return m_round_trip; }
  Int getRoundTripSampleCount() const { return m_round_trip_count; }
  Bool isActive() const { return m_active; }
  Bool isConnected() const { return m_socket.isValid(); }
  Bool isFirstExchangeDone() const { return m_first_done; }
  std::size_t getRequestCount() const { return m_requests.size(); }
  const String& getProxyHost() const { return m_proxy_host; }
  Int getProxyPort() const { return m_proxy_port; }
  Bool isProxyEnabled() const { return m_proxy_enabled; }

 private:
  Request& makeRequest(Bool at_front, Int user_value, Int user_param, Bool resend, CompleteHandler on_complete,
                       Bool clock_at_connect);
  Bool connect(Request& request);
  void attach(Request& request);
  void processFirstRequest(Request& request);
  void processHeadRequest(Request& request);
  void receive();
  void complete(std::uint64_t serial, cSockRecvPacket* answer, Int status);
  void onTimeout(std::uint64_t serial);
  void onConnectionFailed(cSocket record);
  void handOver(std::uint64_t serial);
  void closeSocket();
  Bool timedOut(LongLong since);
  void computeRoundTrip(const Request* head);
  void addRoundTripSample(Float seconds, const Request* head);
  Request* headRequest();
  std::list<Request>::iterator find(std::uint64_t serial);
  LongLong now();

  std::list<Request> m_requests;
  cSocket m_socket;
  Int m_port = 0;
  String m_host;
  Int m_proxy_port = 0;
  String m_proxy_host;
  Bool m_proxy_enabled = false;
  Bool m_first_done = false;
  Bool m_first_sent = false;
  Bool m_receiving = false;
  cRecvPacket m_packet;
  Bool m_active = false;
  ResendHandler m_on_resend;
  ConnectionLostHandler m_on_connection_lost;
  MessageHandler m_on_message;
  Int m_round_trip_count = 0;
  Float m_round_trip_samples[kMaxRoundTripSamples] = {};
  Float m_round_trip = 0.0f;
  Float m_round_trip_countdown = kRoundTripPeriod;
  Float m_round_trip_period = kRoundTripPeriod;

  std::uint64_t m_next_serial = 0;
  std::uint64_t m_connection = 0;
  std::uint64_t m_packet_connection = 0;
  // Monotonic milliseconds, widened from the wrapping 32-bit clock.
  std::uint64_t m_clock_ms = 0;
  UInt m_clock_reading = 0;
};

}  // namespace Engine
