#include "net/transition.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "core/platform.h"
#include "core/timer.h"
#include "net/netaddr.h"
#include "proxy_values.h"

namespace Engine {

void cSockTransition::Request::rewind() {
  m_request.setSocket(nullptr);
  m_tunnel.setSocket(nullptr);
  m_answer.setSocket(nullptr);
  m_answer.reset();
  m_request.rewind();
  m_request_sent = false;
  m_sending = false;
  m_connection = 0;
}

cSockTransition::cSockTransition() : m_clock_reading(getTimeMs()) {}

cSockTransition::~cSockTransition() {
  closeSocket();
  m_requests.clear();
}

LongLong cSockTransition::now() {
  const UInt reading = getTimeMs();
  m_clock_ms += static_cast<UInt>(reading - m_clock_reading);
  m_clock_reading = reading;
  return static_cast<LongLong>(m_clock_ms / 1000);
}

Bool cSockTransition::timedOut(LongLong since) { return now() - since >= kTimeoutSeconds; }

void cSockTransition::start(const String& host, Int port) {
  // Only dotted addresses can be connected to; say so now rather than on
  // the first connection inside a frame.
  if (!cNetAddrIn::isDottedAddress(host)) throw cNetAddrIn::kBadAddress;
  m_proxy_enabled = false;
  m_first_done = false;
  m_first_sent = false;
  m_host = host;
  m_port = port;
  m_requests.clear();
  readProxyValues(m_proxy_host, m_proxy_port, m_proxy_enabled);
  // A connection of an earlier start would otherwise stay open unowned.
  closeSocket();
  m_active = true;
  m_receiving = false;
}

cSockTransition::Request& cSockTransition::makeRequest(Bool at_front, Int user_value, Int user_param, Bool resend,
                                                       CompleteHandler on_complete, Bool clock_at_connect) {
  Request request;
  request.m_request.m_user_value = user_value;
  request.m_request.m_user_param = user_param;
  request.m_request.m_on_complete = std::move(on_complete);
  request.m_resend = resend;
  request.m_clock_at_connect = clock_at_connect;
  request.m_via_proxy = m_proxy_enabled;
  request.m_serial = ++m_next_serial;
  const auto where = at_front ? m_requests.begin() : m_requests.end();
  return *m_requests.insert(where, std::move(request));
}

cSockTransition::Request& cSockTransition::createRequest(Int user_value, Int user_param, Bool resend,
                                                         CompleteHandler on_complete, Bool clock_at_connect) {
  return makeRequest(false, user_value, user_param, resend, std::move(on_complete), clock_at_connect);
}

cSockTransition::Request& cSockTransition::createRequestAtFront(Int user_value, Int user_param, Bool resend,
                                                                CompleteHandler on_complete, Bool clock_at_connect) {
  return makeRequest(true, user_value, user_param, resend, std::move(on_complete), clock_at_connect);
}

void cSockTransition::disconnect() {
  closeSocket();
  m_requests.clear();
  m_active = false;
}

void cSockTransition::clearRequests() { m_requests.clear(); }

void cSockTransition::closeSocket() {
  if (m_socket.isValid()) m_socket.close();
}

cSockTransition::Request* cSockTransition::headRequest() {
  return m_requests.empty() ? nullptr : &m_requests.front();
}

std::list<cSockTransition::Request>::iterator cSockTransition::find(std::uint64_t serial) {
  for (auto it = m_requests.begin(); it != m_requests.end(); ++it)
    if (it->m_serial == serial) return it;
  return m_requests.end();
}

void cSockTransition::update() {
  if (!m_active) return;
  if (m_requests.empty() || m_receiving) {
    receive();
  } else {
    Request& request = m_requests.front();
    Bool ready = true;
    if (!m_socket.isValid())
      ready = connect(request);
    else if (request.m_connection != m_connection)
      attach(request);
    if (ready) {
      if (!m_first_done)
        processFirstRequest(request);
      else
        processHeadRequest(request);
    }
  }
  iTime* time = iTime::instance();
  m_round_trip_countdown -= time ? time->getDelta() : 0.0f;
  if (m_round_trip_countdown <= 0.0f) computeRoundTrip(headRequest());
}

void cSockTransition::attach(Request& request) {
  // A request that was (partly) sent on an earlier connection starts over:
  // the new connection has seen none of its bytes.
  request.rewind();
  request.m_request.setSocket(&m_socket);
  request.m_answer.setSocket(&m_socket);
  request.m_tunnel.setSocket(&m_socket);
  request.m_connection = m_connection;
  request.m_request.m_start_time = now();
  request.m_tunnel.m_start_time = request.m_request.m_start_time;
}

Bool cSockTransition::connect(Request& request) {
  const cNetAddrIn address(m_host, static_cast<UInt16>(m_port));
  cSocket socket(AF_INET, SOCK_STREAM, 0);
  if (!socket.isValid()) {
    // Without a socket no attempt can time out: report it like a lost
    // connection instead of retrying every frame.
    onConnectionFailed(socket);
    return false;
  }
  socket.setNonBlocking(true);
  socket.setOption(IPPROTO_TCP, TCP_NODELAY, 1);
  // Completion shows later as writability.
  socket.connect(address);
  m_socket = socket;
  ++m_connection;
  attach(request);
  if (request.m_via_proxy) {
    // Prepared for a proxy, but connections always go to the server itself.
    request.m_tunnel.reset();
    const String text = "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
    archiveValue(request.m_tunnel, text.c_str());
    request.m_connect_sent = false;
  }
  return true;
}

void cSockTransition::processFirstRequest(Request& request) {
  const std::uint64_t serial = request.m_serial;
  if (!m_first_sent) {
    if (request.m_request.isWritable()) {
      const Int result = request.m_request.sendData();
      if (result == 1) {
        m_first_sent = true;
        request.m_answer.reset();
        request.m_answer.setSocket(&m_socket);
        request.m_answer.m_start_time = now();
      } else if (result == -1) {
        // The request did not go out: that is a failure, not an exchange.
        m_first_done = true;
        complete(serial, nullptr, -1);
      }
      return;
    }
    const Int error = request.m_request.getSocket().getError();
    if ((error != NetError::kNone && error != NetError::kWouldBlock) || timedOut(request.m_request.m_start_time)) {
      m_first_done = true;
      complete(serial, nullptr, -1);
    }
    return;
  }
  if (request.m_answer.isReadable()) {
    const Int result = request.m_answer.receiveData();
    if (result == 1) {
      m_first_done = true;
      if (request.m_answer.getSize() == 1) m_proxy_enabled = false;
      // An empty frame is the server closing: the next request needs a new
      // connection.
      if (request.m_answer.getSize() == 0) closeSocket();
      complete(serial, nullptr, 1);
    } else if (result == -1 && request.m_answer.getSocket().getError() != NetError::kWouldBlock) {
      m_first_done = true;
      closeSocket();
      complete(serial, nullptr, 1);
    }
  } else if (timedOut(request.m_answer.m_start_time)) {
    m_first_done = true;
    complete(serial, nullptr, 1);
  }
}

void cSockTransition::processHeadRequest(Request& request) {
  const std::uint64_t serial = request.m_serial;
  if (!request.m_request_sent) {
    if (request.m_request.isWritable()) {
      request.m_sending = true;
      const Int result = request.m_request.sendData();
      if (result == 1) {
        request.m_request_sent = true;
        request.m_answer.reset();
        request.m_answer.m_start_time = now();
      } else if (result == -1) {
        onConnectionFailed(request.m_request.getSocket());
      }
    } else if (timedOut(request.m_request.m_start_time)) {
      onTimeout(serial);
    }
    return;
  }
  if (!request.m_answer.isReadable()) {
    if (timedOut(request.m_answer.m_start_time)) onTimeout(serial);
    return;
  }
  const Int result = request.m_answer.receiveData();
  const cSocket record = request.m_answer.getSocket();
  if (result == 1 && request.m_answer.getSize() == 0) {
    // The server closed the connection before answering.
    const Bool resend = request.m_resend;
    complete(serial, nullptr, -1);
    if (resend) handOver(serial);
    return;
  }
  if ((result == -1 && record.getError() != NetError::kWouldBlock) || (result == 0 && record.isConnectionLost())) {
    onConnectionFailed(record);
    return;
  }
  if (result == 1) complete(serial, &request.m_answer, 1);
  // Still waiting (a frame of the server's own, or part of one): the time
  // runs on whatever arrives, or a server sending without end would keep
  // the request waiting forever.
  const auto waiting = find(serial);
  if (waiting != m_requests.end() && timedOut(waiting->m_answer.m_start_time)) onTimeout(serial);
}

void cSockTransition::complete(std::uint64_t serial, cSockRecvPacket* answer, Int status) {
  auto it = find(serial);
  if (it == m_requests.end()) return;
  const CompleteHandler handler = it->m_request.m_on_complete;
  const Int user_value = it->m_request.m_user_value;
  const Int user_param = it->m_request.m_user_param;
  if (status == -1) {
    if (handler) {
      handler(user_value, user_param, nullptr, -1);
      if (Request* head = headRequest())
        addRoundTripSample(static_cast<Float>(now() - head->m_request.m_start_time), head);
    }
    // The request stays at the head; the next update connects again for it.
    closeSocket();
    return;
  }
  if (answer) {
    std::uint8_t type = 0;
    archiveValue(*answer, type);
    if (type != 0) {
      // A message of the server's own: the request goes on waiting. The
      // packet is cleared either way so the next frame is read from its
      // header.
      cSockRecvPacket frame = *answer;
      answer->reset();
      if (m_on_message) {
        const MessageHandler on_message = m_on_message;
        on_message(type, frame);
      }
      return;
    }
  }
  // Taken out of the queue first (its answer stays where it is), so nothing
  // the handler does to the queue can pull the request from under it.
  std::list<Request> done;
  done.splice(done.begin(), m_requests, it);
  if (handler) {
    handler(user_value, user_param, answer, 1);
    Request& request = done.front();
    addRoundTripSample(static_cast<Float>(now() - request.m_request.m_start_time), &request);
  }
}

void cSockTransition::handOver(std::uint64_t serial) {
  const auto it = find(serial);
  if (it == m_requests.end()) return;
  const Request copy = *it;
  m_requests.clear();
  if (m_on_resend) {
    const ResendHandler on_resend = m_on_resend;
    on_resend(copy);
  }
}

void cSockTransition::onTimeout(std::uint64_t serial) {
  auto it = find(serial);
  if (it == m_requests.end()) return;
  const CompleteHandler handler = it->m_request.m_on_complete;
  if (handler) handler(it->m_request.m_user_value, it->m_request.m_user_param, nullptr, -1);
  closeSocket();
  it = find(serial);
  if (it == m_requests.end()) return;
  if (it->m_resend)
    handOver(serial);
  else
    m_requests.erase(it);
}

void cSockTransition::onConnectionFailed(cSocket record) {
  const Bool lost = record.isConnectionLost();
  closeSocket();
  m_requests.clear();
  if (m_on_connection_lost) {
    const ConnectionLostHandler on_lost = m_on_connection_lost;
    on_lost(lost);
  }
}

void cSockTransition::receive() {
  m_receiving = true;
  if (!m_socket.isValid()) {
    m_receiving = false;
    return;
  }
  if (m_packet_connection != m_connection) {
    m_packet.reset();
    m_packet.setSocket(&m_socket);
    m_packet_connection = m_connection;
  }
  if (!m_packet.isReadable()) {
    m_receiving = m_packet.hasStarted();
    return;
  }
  const Int result = m_packet.receiveData();
  if (result == 1) {
    m_receiving = false;
    if (m_packet.getSize() == 0) {
      // The server closed the connection.
      closeSocket();
      m_packet.reset();
      return;
    }
    std::uint8_t type = 0;
    archiveValue(m_packet, type);
    cSockRecvPacket frame = m_packet;
    m_packet.reset();
    // An answer here has no request waiting for it (none was sent while
    // this frame arrived): it is dropped, and queued requests stay.
    if (type != 0 && m_on_message) {
      const MessageHandler on_message = m_on_message;
      on_message(type, frame);
    }
    return;
  }
  if (result == -1 || m_packet.getSocket().isConnectionLost()) {
    // Nothing more can arrive on this connection.
    m_receiving = false;
    closeSocket();
    m_packet.reset();
  }
}

void cSockTransition::computeRoundTrip(const Request* head) {
  Float sum = 0.0f;
  Int count = m_round_trip_count;
  for (Int i = 0; i < count; ++i) sum += m_round_trip_samples[i];
  if (head && head->m_sending) {
    sum += static_cast<Float>(now() - head->m_request.m_start_time);
    ++count;
  }
  if (count > 0) m_round_trip = sum / static_cast<Float>(count);
  m_round_trip_count = 0;
  m_round_trip_countdown = m_round_trip_period;
}

void cSockTransition::addRoundTripSample(Float seconds, const Request* head) {
  if (m_round_trip_count < kMaxRoundTripSamples)
    m_round_trip_samples[m_round_trip_count++] = seconds;
  else
    computeRoundTrip(head);
}

}  // namespace Engine
