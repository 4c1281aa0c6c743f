/*
 * These tests drive cSockTransition, a single-instance queue of framed requests sent over TCP,
 * against a loopback server, with a fake clock for its timeouts and fake time and proxy sources
 * where a test needs them. The NetTransport fixture builds each request with ask() and records
 * every completion through recorder(). It then alternates the transport's update with the server's
 * pump until a condition holds. firstExchange() completes the first exchange after start, because
 * that exchange ends differently from later ones. Most tests begin with it and then look only at
 * what follows.
 */
#include "net/transition.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../core/fake_clock.h"
#include "core/timer.h"
#include "net_fixtures.h"
#include "platform/net/proxy.h"

using namespace Engine;
using NetTest::frame;

namespace {

// A frame clock whose delta the test sets.
class FakeTime : public iTime {
 public:
  void update() override {}
  void reset() override {}
  Float getDelta() override { return m_delta; }
  Float getRealDelta() override { return m_delta; }
  Float getTimeScale() override { return 1.0f; }
  void setTimeScale(Float) override {}
  Float getMinFps() override { return 15.0f; }
  void setMinFps(Float) override {}
  Float getFrameTime() override { return m_delta; }
  Float getFps() override { return 60.0f; }
  Float getTime() override { return 0.0f; }
  // Reports a frame as due on every call, so no update is held back waiting for a frame.
  Bool takeFrameDue() override { return true; }
  Bool setFrameDue(Bool) override { return true; }
  // Each delta getter returns this value, so a test can decide how much time one update sees.
  Float m_delta = 0.0f;
};

class FakeProxy : public Platform::iProxySource {
 public:
  // Registers itself as the platform's proxy source for as long as it lives; the destructor sets
  // nullptr back so later tests see no source.
  FakeProxy() { Platform::setProxySource(this); }
  ~FakeProxy() override { Platform::setProxySource(nullptr); }
  // Hands out m_server and returns m_has_server, letting a case say the setting could not be read
  // while still supplying text.
  Bool readProxyServer(WString& server) override {
    server = m_server;
    return m_has_server;
  }
  // As with the server: m_has_enable false makes the read fail whatever m_enable holds.
  Bool readProxyEnable(UInt& enable) override {
    enable = m_enable;
    return m_has_enable;
  }
  Bool m_has_server = true;
  WString m_server;
  Bool m_has_enable = true;
  UInt m_enable = 1;
};

// One completion as seen by the handler; position stays -1 and rest stays empty when the answer is
// null.
struct Completion {
  Int value;
  Int param;
  Int status;
  bool has_answer;
  Int position;
  std::string rest;
};

class NetTransport : public ::testing::Test {
 protected:
  // Copies the answer's unread bytes, from getPosition to getSize, while the call runs, so later
  // checks need nothing of the packet itself.
  cSockTransition::CompleteHandler recorder() {
    return [this](Int value, Int param, cSockRecvPacket* answer, Int status) {
      Completion call{value, param, status, answer != nullptr, -1, ""};
      if (answer) {
        call.position = answer->getPosition();
        const auto* data = reinterpret_cast<const char*>(answer->getData());
        call.rest.assign(data + call.position, data + answer->getSize());
      }
      m_calls.push_back(call);
    };
  }

  // The param is always value * 10, so ask(5, ...) completes with param 50; front puts the request
  // ahead of those already queued.
  cSockTransition::Request& ask(Int value, const std::string& body, bool resend = false, bool front = false) {
    cSockTransition::Request& request = front ? m_transport.createRequestAtFront(value, value * 10, resend, recorder(), false)
                                              : m_transport.createRequest(value, value * 10, resend, recorder(), false);
    // Two bytes of length come before the body; the resend test skips exactly these two to read
    // the body back.
    UInt16 length = 0;
    archiveValue(request.m_request, length);
    std::string bytes = body;
    request.m_request.serialize(bytes.data(), static_cast<UInt>(bytes.size()));
    EXPECT_TRUE(request.m_request.sealFrame());
    return request;
  }

  // Pumps until `done` holds; false after `rounds` rounds without it.
  template <class Done>
  bool pumpUntil(Done done, int rounds = NetTest::kPatience) {
    // Each round updates the transport first, so data it writes can reach the server in the same
    // round's pump.
    for (int i = 0; i < rounds; ++i) {
      m_transport.update();
      m_server.pump();
      if (done()) return true;
      NetTest::pause();
    }
    return false;
  }

  void pumpFor(int rounds) {
    // The condition never holds, so this runs exactly `rounds` rounds and its false result carries
    // no meaning.
    pumpUntil([] { return false; }, rounds);
  }

  // Returns an empty string, with a failure recorded, when no frame arrives within the patience.
  std::string serverReceives() {
    std::string body;
    EXPECT_TRUE(pumpUntil([&] { return m_server.takeFrame(body); }));
    return body;
  }

  void start() { m_transport.start("127.0.0.1", m_server.port()); }

  // The first exchange after start, answered; its completion is forgotten.
  void firstExchange(UInt advance_ms = 0) {
    start();
    ask(0, "hello");
    EXPECT_EQ(serverReceives(), "hello");
    // The clock moves between the server reading the request and answering, so the first
    // round-trip sample is advance_ms long; 2000 gives 2 s.
    m_clock.m_now += advance_ms;
    // Every answer starts with a zero byte; frames that start with another byte are messages.
    m_server.send(frame(std::string("\0ok", 3)));
    EXPECT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
    EXPECT_TRUE(m_transport.isFirstExchangeDone());
    // Forgotten so that each test's own completions start at index 0.
    m_calls.clear();
  }

  // Members are built in declaration order, so the clock and server exist before m_transport and
  // are destroyed after it.
  FakeClock m_clock;
  NetTest::LoopbackServer m_server;
  cSockTransition m_transport;
  std::vector<Completion> m_calls;
};

}  // namespace

TEST_F(NetTransport, OneInstanceAndDottedHostsOnly) {
  const char* thrown = nullptr;
  try {
    // The fixture already holds an instance, so constructing a second one throws a const char*.
    cSockTransition second;
  } catch (const char* text) {
    thrown = text;
  }
  ASSERT_NE(thrown, nullptr);
  EXPECT_STREQ(thrown, "Object already exist.");
  EXPECT_EQ(cSockTransition::instance(), &m_transport);
  // A host not in dotted-number form makes start throw, and the transport stays inactive.
  EXPECT_THROW(m_transport.start("example.org", 80), const char*);
  EXPECT_FALSE(m_transport.isActive());
}

TEST_F(NetTransport, NothingHappensBeforeStartOrAfterDisconnect) {
  // Before start the request waits in the queue and nothing connects; start then empties the
  // queue.
  ask(1, "idle");
  pumpFor(20);
  EXPECT_EQ(m_server.accepted(), 0);
  EXPECT_EQ(m_transport.getRequestCount(), 1u);

  start();
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
  ask(1, "hello");
  EXPECT_EQ(serverReceives(), "hello");
  // Disconnect empties the queue and stops the transport; requests asked after it never connect or
  // complete.
  m_transport.disconnect();
  EXPECT_FALSE(m_transport.isActive());
  EXPECT_FALSE(m_transport.isConnected());
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
  ask(2, "after");
  pumpFor(20);
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(m_server.accepted(), 1);
}

TEST_F(NetTransport, FirstRequestEndsWithANullAnswerEvenWhenAnswered) {
  start();
  ask(5, "hello");
  EXPECT_EQ(serverReceives(), "hello");
  m_server.send(frame(std::string("\0data", 5)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  ASSERT_EQ(m_calls.size(), 1u);
  EXPECT_EQ(m_calls[0].value, 5);
  EXPECT_EQ(m_calls[0].param, 50);
  // The first request completes with status 1 and no answer, even though the server did send data.
  EXPECT_EQ(m_calls[0].status, 1);
  EXPECT_FALSE(m_calls[0].has_answer);
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

// The server ending the first exchange by closing or resetting: the next
// request opens a new connection instead of writing into the dead one.
TEST_F(NetTransport, FirstExchangeEndedByTheServerLeavesNoDeadConnection) {
  // Both passes share one fixture: each start connects once and the next request connects again,
  // so two passes make 4 connections.
  for (const bool reset : {false, true}) {
    m_calls.clear();
    start();
    ask(1, "hello");
    EXPECT_EQ(serverReceives(), "hello");
    if (reset)
      m_server.resetClient();
    else
      m_server.closeClient();
    ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
    EXPECT_EQ(m_calls[0].status, 1);
    EXPECT_FALSE(m_transport.isConnected());
    ask(2, "next");
    EXPECT_EQ(serverReceives(), "next");
    m_server.send(frame(std::string("\0", 1)));
    ASSERT_TRUE(pumpUntil([&] { return m_calls.size() == 2; }));
    EXPECT_EQ(m_calls[1].status, 1);
  }
  EXPECT_EQ(m_server.accepted(), 4);
}

TEST_F(NetTransport, UnansweredFirstRequestEndsAfterFifteenSecondsWithStatusOne) {
  start();
  ask(5, "hello");
  EXPECT_EQ(serverReceives(), "hello");
  // 14999 ms is one short of the timeout; the extra millisecond reaches 15000 and ends the
  // request.
  m_clock.m_now += 14999;
  pumpFor(5);
  EXPECT_TRUE(m_calls.empty());
  m_clock.m_now += 1;
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }, 5));
  EXPECT_EQ(m_calls[0].status, 1);
  EXPECT_FALSE(m_calls[0].has_answer);
}

TEST_F(NetTransport, AnswerIsReadFromJustAfterItsLeadingZero) {
  firstExchange();
  ask(7, "question");
  EXPECT_EQ(serverReceives(), "question");
  m_server.send(frame(std::string("\0abc", 4)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].value, 7);
  EXPECT_EQ(m_calls[0].status, 1);
  EXPECT_TRUE(m_calls[0].has_answer);
  // The answer packet is handed over already past its leading zero, at position 1.
  EXPECT_EQ(m_calls[0].position, 1);
  EXPECT_EQ(m_calls[0].rest, "abc");
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

TEST_F(NetTransport, RequestsGoOneAtATimeInQueueOrder) {
  firstExchange();
  ask(1, "one");
  ask(2, "two");
  // front is true, so request 3 goes ahead of 1 and 2, giving the order three, one, two.
  ask(3, "three", false, true);
  for (const char* expected : {"three", "one", "two"}) {
    EXPECT_EQ(serverReceives(), expected);
    // Nothing further goes out before the answer.
    pumpFor(5);
    std::string early;
    EXPECT_FALSE(m_server.takeFrame(early));
    // Each answer repeats its body after the zero, so the third completion's rest is "two".
    m_server.send(frame(std::string("\0", 1) + expected));
  }
  ASSERT_TRUE(pumpUntil([&] { return m_calls.size() == 3; }));
  EXPECT_EQ(m_calls[0].value, 3);
  EXPECT_EQ(m_calls[1].value, 1);
  EXPECT_EQ(m_calls[2].rest, "two");
}

TEST_F(NetTransport, MessagesBeforeTheAnswerGoToTheMessageHandler) {
  firstExchange();
  std::vector<std::pair<int, std::string>> messages;
  m_transport.setMessageHandler([&](std::uint8_t type, cSockRecvPacket& message) {
    String text;
    archiveValue(message, text);
    messages.emplace_back(type, text);
  });
  ask(4, "q");
  EXPECT_EQ(serverReceives(), "q");
  // Type byte 7 leads; the bytes after it are what the handler's archiveValue reads as the string
  // "hi".
  m_server.send(frame(std::string("\x07\x02\x00\x00\x00hi", 7)));
  ASSERT_TRUE(pumpUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages[0], std::make_pair(7, std::string("hi")));
  EXPECT_TRUE(m_calls.empty());
  // A message is not an answer, so the request stays queued until the zero-led frame arrives.
  EXPECT_EQ(m_transport.getRequestCount(), 1u);
  m_server.send(frame(std::string("\0done", 5)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].rest, "done");
}

// Without a message handler a message must not spoil the frames after it.
TEST_F(NetTransport, UnhandledMessagesAreDroppedWholly) {
  firstExchange();
  ask(4, "q");
  EXPECT_EQ(serverReceives(), "q");
  // With no handler set, the message frame is skipped whole, and the frame after it still
  // completes the request.
  m_server.send(frame("\x07zzz") + frame(std::string("\0fine", 5)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].status, 1);
  EXPECT_EQ(m_calls[0].rest, "fine");
}

TEST_F(NetTransport, IdleConnectionDeliversMessagesAndDropsStrayAnswers) {
  firstExchange();
  std::vector<int> types;
  m_transport.setMessageHandler([&](std::uint8_t type, cSockRecvPacket&) { types.push_back(type); });
  // On an idle connection a zero-led frame has no request to complete and is dropped; only types 9
  // and 11 reach the handler, and the connection stays open.
  m_server.send(frame("\x09one") + frame(std::string("\0stray", 6)) + frame("\x0Btwo"));
  ASSERT_TRUE(pumpUntil([&] { return types.size() == 2; }));
  EXPECT_EQ(types, (std::vector<int>{9, 11}));
  EXPECT_TRUE(m_transport.isConnected());
}

// A request queued while an unrelated answer arrives on the idle path is
// not lost with it.
TEST_F(NetTransport, StrayAnswerOnTheIdlePathKeepsTheQueuedRequest) {
  firstExchange();
  int messages = 0;
  m_transport.setMessageHandler([&](std::uint8_t, cSockRecvPacket&) { ++messages; });
  // A message, then the start of the answer, in one write: once the message
  // is read the start is there too, and the next update, idle, reads it.
  m_server.send(frame("\x07") + std::string("\x03\x00\x00", 3));
  ASSERT_TRUE(pumpUntil([&] { return messages == 1; }));
  // This idle update reads the bytes already there before any request is queued.
  m_transport.update();
  ask(8, "late");
  // These two bytes finish the frame begun above; request 8 must still be sent and answered by its
  // own frame.
  m_server.send("ab");
  EXPECT_EQ(serverReceives(), "late");
  m_server.send(frame(std::string("\0mine", 5)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].value, 8);
  EXPECT_EQ(m_calls[0].rest, "mine");
}

TEST_F(NetTransport, IdleConnectionClosedByTheServerIsClosed) {
  firstExchange();
  m_server.closeClient();
  // The close is noticed while idle, and the next request opens a second connection.
  ASSERT_TRUE(pumpUntil([&] { return !m_transport.isConnected(); }));
  ask(2, "again");
  EXPECT_EQ(serverReceives(), "again");
  EXPECT_EQ(m_server.accepted(), 2);
}

TEST_F(NetTransport, ServerClosingBeforeTheAnswerHandsTheRequestToResend) {
  firstExchange();
  std::vector<std::pair<Int, std::string>> resent;
  m_transport.setResendHandler([&](const cSockTransition::Request& copy) {
    const auto* data = reinterpret_cast<const char*>(copy.m_request.getBytes());
    resent.emplace_back(copy.m_request.m_user_value, std::string(data + 2, data + const_cast<cSockTransition::Request&>(copy).m_request.getSize()));
  });
  // Request 3 is marked for resend; request 4 behind it is dropped without a completion, leaving
  // the queue empty and the transport active but disconnected.
  ask(3, "x", true);
  ask(4, "behind");
  EXPECT_EQ(serverReceives(), "x");
  m_server.closeClient();
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].value, 3);
  EXPECT_EQ(m_calls[0].status, -1);
  EXPECT_FALSE(m_calls[0].has_answer);
  ASSERT_EQ(resent.size(), 1u);
  EXPECT_EQ(resent[0], std::make_pair(3, std::string("x")));
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
  EXPECT_FALSE(m_transport.isConnected());
  EXPECT_TRUE(m_transport.isActive());
}

// Without the resend mark, the failed request stays at the head with status -1. It is sent again
// on a new connection and completes a second time, now with status 1.
TEST_F(NetTransport, RequestLeftAtTheHeadIsSentAgainOnANewConnection) {
  firstExchange();
  ask(6, "again");
  EXPECT_EQ(serverReceives(), "again");
  m_server.closeClient();
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].status, -1);
  EXPECT_EQ(m_transport.getRequestCount(), 1u);
  EXPECT_EQ(serverReceives(), "again");
  EXPECT_EQ(m_server.accepted(), 2);
  m_server.send(frame(std::string("\0yes", 4)));
  ASSERT_TRUE(pumpUntil([&] { return m_calls.size() == 2; }));
  EXPECT_EQ(m_calls[1].status, 1);
  EXPECT_EQ(m_calls[1].rest, "yes");
}

TEST_F(NetTransport, ResetConnectionDropsTheQueueWithoutHandlers) {
  firstExchange();
  std::vector<Bool> lost;
  // A reset while a request waits calls the lost handler once with true. It completes nothing and
  // empties the queue, and the transport stays active for later requests.
  m_transport.setConnectionLostHandler([&](Bool value) { lost.push_back(value); });
  ask(1, "a");
  ask(2, "b");
  ask(3, "c");
  EXPECT_EQ(serverReceives(), "a");
  m_server.resetClient();
  ASSERT_TRUE(pumpUntil([&] { return !lost.empty(); }));
  EXPECT_EQ(lost, std::vector<Bool>{true});
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
  EXPECT_TRUE(m_transport.isActive());
  ask(4, "d");
  EXPECT_EQ(serverReceives(), "d");
}

TEST_F(NetTransport, UnansweredRequestTimesOutAfterFifteenSeconds) {
  firstExchange();
  ask(1, "slow");
  EXPECT_EQ(serverReceives(), "slow");
  // 14000 ms plus 1000 reaches the 15000 ms timeout; the request ends with -1 and the connection
  // is closed.
  m_clock.m_now += 14000;
  pumpFor(5);
  EXPECT_TRUE(m_calls.empty());
  m_clock.m_now += 1000;
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }, 5));
  EXPECT_EQ(m_calls[0].status, -1);
  EXPECT_FALSE(m_calls[0].has_answer);
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
  EXPECT_FALSE(m_transport.isConnected());
}

// Frames of the server's own keep the socket readable; the request's time
// runs all the same.
TEST_F(NetTransport, AServerFloodingMessagesCannotKeepARequestWaiting) {
  firstExchange();
  int messages = 0;
  m_transport.setMessageHandler([&](std::uint8_t, cSockRecvPacket&) { ++messages; });
  ask(1, "slow");
  EXPECT_EQ(serverReceives(), "slow");
  m_clock.m_now += 15000;
  // The clock is already 15 s ahead, and each round sends another message, for at most 200 rounds;
  // the timeout must still fire while the socket stays readable.
  for (int i = 0; i < 200 && m_calls.empty(); ++i) {
    m_server.send(frame("\x07flood"));
    m_server.pump();
    m_transport.update();
    NetTest::pause();
  }
  ASSERT_EQ(m_calls.size(), 1u);
  EXPECT_EQ(m_calls[0].status, -1);
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

TEST_F(NetTransport, TimedOutRequestMarkedForResendEmptiesTheQueue) {
  firstExchange();
  std::vector<Int> resent;
  m_transport.setResendHandler([&](const cSockTransition::Request& copy) { resent.push_back(copy.m_request.m_user_value); });
  // The timed-out request goes to the resend handler, and request 2 behind it is dropped along
  // with it.
  ask(1, "slow", true);
  ask(2, "next");
  EXPECT_EQ(serverReceives(), "slow");
  m_clock.m_now += 15000;
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }, 5));
  EXPECT_EQ(m_calls[0].status, -1);
  EXPECT_EQ(resent, std::vector<Int>{1});
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

TEST_F(NetTransport, RefusedServerFailsTheFirstRequestThenTimesOut) {
  // The port of a server destroyed at the end of this block, so connecting to it is refused.
  UInt16 port = 0;
  {
    NetTest::LoopbackServer gone;
    port = gone.port();
  }
  m_transport.start("127.0.0.1", port);
  ask(1, "hello");
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_EQ(m_calls[0].status, -1);
  // The refused first request completes with -1 but stays queued; only the 15 s timeout ends it a
  // second time and empties the queue.
  EXPECT_EQ(m_transport.getRequestCount(), 1u);
  pumpFor(5);
  EXPECT_EQ(m_calls.size(), 1u);
  m_clock.m_now += 15000;
  ASSERT_TRUE(pumpUntil([&] { return m_calls.size() == 2; }, 5));
  EXPECT_EQ(m_calls[1].status, -1);
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

TEST_F(NetTransport, EleventhAnswerStartsANewAverage) {
  // The first exchange gives one sample of 2 s. Answers 1 to 9 raise the count to 10 while the
  // average stays 0. The tenth resets the count to 0 and publishes 2.0 s.
  firstExchange(2000);
  EXPECT_EQ(m_transport.getRoundTripSampleCount(), 1);
  for (Int i = 1; i <= 10; ++i) {
    ask(i, "r");
    EXPECT_EQ(serverReceives(), "r");
    m_clock.m_now += 2000;
    m_server.send(frame(std::string("\0", 1)));
    ASSERT_TRUE(pumpUntil([&] { return m_calls.size() == static_cast<std::size_t>(i); }));
    if (i < 10) {
      EXPECT_EQ(m_transport.getRoundTripSampleCount(), i + 1);
      EXPECT_EQ(m_transport.getRoundTrip(), 0.0f);
    }
  }
  EXPECT_EQ(m_transport.getRoundTripSampleCount(), 0);
  EXPECT_FLOAT_EQ(m_transport.getRoundTrip(), 2.0f);
}

TEST_F(NetTransport, AveragesEveryFiveSecondsCountTheRequestInFlight) {
  FakeTime time;
  firstExchange();
  EXPECT_EQ(m_transport.getRoundTripSampleCount(), 1);
  ask(1, "wait");
  EXPECT_EQ(serverReceives(), "wait");
  // With 0 ms from the first exchange and 3000 ms in flight, deltas of 4.9 and then 0.1 reach 5 s
  // on the second update, giving (0 + 3) / 2 = 1.5 s.
  m_clock.m_now += 3000;
  time.m_delta = 4.9f;
  m_transport.update();
  EXPECT_EQ(m_transport.getRoundTripSampleCount(), 1);
  time.m_delta = 0.1f;
  m_transport.update();
  EXPECT_EQ(m_transport.getRoundTripSampleCount(), 0);
  EXPECT_FLOAT_EQ(m_transport.getRoundTrip(), 1.5f);
}

TEST_F(NetTransport, ProxyValuesAreKeptButTheServerIsConnectedDirectly) {
  FakeProxy proxy;
  // The host and port are split at the colon; the request carries a CONNECT tunnel text, yet the
  // server receives "hello" directly on its single connection.
  proxy.m_server = L"10.9.8.7:3128";
  start();
  EXPECT_TRUE(m_transport.isProxyEnabled());
  EXPECT_EQ(m_transport.getProxyHost(), "10.9.8.7");
  EXPECT_EQ(m_transport.getProxyPort(), 3128);
  cSockTransition::Request& first = ask(1, "hello");
  EXPECT_TRUE(first.m_via_proxy);
  m_transport.update();
  const std::string connect = "CONNECT 127.0.0.1:" + std::to_string(m_server.port()) + " HTTP/1.0\r\n\r\n";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.m_tunnel.getBytes()), first.m_tunnel.getSize()), connect);
  EXPECT_EQ(serverReceives(), "hello");
  EXPECT_EQ(m_server.accepted(), 1);
  // A one-byte first answer switches the proxy off for later requests.
  m_server.send(frame(std::string("\0", 1)));
  ASSERT_TRUE(pumpUntil([&] { return !m_calls.empty(); }));
  EXPECT_FALSE(m_transport.isProxyEnabled());
  EXPECT_FALSE(ask(2, "later").m_via_proxy);
}

TEST_F(NetTransport, ProxyValuesFromTheUsersSettings) {
  FakeProxy proxy;
  const struct {
    bool has_server;
    WString server;
    bool has_enable;
    UInt enable;
    String host;
    Int port;
    bool enabled;
  } cases[] = {
      {true, L"proxy.lan:8080", true, 1, "proxy.lan", 8080, true},
      {true, L"proxy.lan", true, 1, "proxy.lan", 0, true},
      {true, L"p:80", true, 0x10001, "p", 80, true},
      {true, L"p:80", true, 2, "p", 80, false},
      {true, L"p:80", false, 1, "p", 80, false},
      {true, L"p:99999", true, 0, "p", 0, false},
      {false, L"p:80", true, 1, "", 0, false},
      {true, WString(300, L'h'), true, 1, "", 0, false},
  };
  // Each row restarts the transport with new settings. An enable of 0x10001 counts as on and 2 as
  // off, a port over 65535 leaves 0, and a 300-character server leaves the host empty.
  for (const auto& c : cases) {
    proxy.m_has_server = c.has_server;
    proxy.m_server = c.server;
    proxy.m_has_enable = c.has_enable;
    proxy.m_enable = c.enable;
    start();
    EXPECT_EQ(m_transport.getProxyHost(), c.host);
    EXPECT_EQ(m_transport.getProxyPort(), c.port);
    EXPECT_EQ(m_transport.isProxyEnabled(), c.enabled);
  }
}

// Handlers may change the queue, or stop the transport, while they run.
TEST_F(NetTransport, HandlersMayChangeTheQueueWhileTheyRun) {
  firstExchange();
  std::string read_after_clear;
  cSockTransition::Request& request = m_transport.createRequest(
      1, 0, false,
      [&](Int, Int, cSockRecvPacket* answer, Int status) {
        // The handler clears the queue and asks again while running; request 2 is never sent, yet
        // the answer can still be read after the clear.
        m_transport.clearRequests();
        ask(9, "queued by the handler");
        if (status == 1 && answer) archiveValue(*answer, read_after_clear);
      },
      false);
  UInt16 length = 0;
  archiveValue(request.m_request, length);
  archiveValue(request.m_request, "a");
  ASSERT_TRUE(request.m_request.sealFrame());
  ask(2, "dropped by the handler");
  EXPECT_EQ(serverReceives(), "a");
  m_server.send(frame(std::string("\0\x02\x00\x00\x00ok", 7)));
  EXPECT_EQ(serverReceives(), "queued by the handler");
  EXPECT_EQ(read_after_clear, "ok");
  EXPECT_EQ(m_transport.getRequestCount(), 1u);

  // A message handler that clears the queue removes request 9 without any completion.
  m_transport.setMessageHandler([&](std::uint8_t, cSockRecvPacket&) { m_transport.clearRequests(); });
  m_server.send(frame("\x05"));
  ASSERT_TRUE(pumpUntil([&] { return m_transport.getRequestCount() == 0; }));
  EXPECT_TRUE(m_calls.empty());
}

TEST_F(NetTransport, TimeoutHandlerMayDisconnect) {
  firstExchange();
  std::vector<Int> resent;
  m_transport.setResendHandler([&](const cSockTransition::Request& copy) { resent.push_back(copy.m_request.m_user_value); });
  cSockTransition::Request& request = m_transport.createRequest(
      1, 0, true, [&](Int, Int, cSockRecvPacket*, Int) { m_transport.disconnect(); }, false);
  UInt16 length = 0;
  archiveValue(request.m_request, length);
  archiveValue(request.m_request, "t");
  ASSERT_TRUE(request.m_request.sealFrame());
  EXPECT_EQ(serverReceives(), "t");
  m_clock.m_now += 15000;
  ASSERT_TRUE(pumpUntil([&] { return !m_transport.isActive(); }, 5));
  EXPECT_TRUE(resent.empty());
  EXPECT_EQ(m_transport.getRequestCount(), 0u);
}

TEST(NetTransportDefaults, NoProxyOnThisPlatform) {
  // No fixture instance exists here. Without a proxy source, start leaves the proxy off, and the
  // round trip is 0 before any answer.
  cSockTransition transport;
  transport.start("127.0.0.1", 1);
  EXPECT_FALSE(transport.isProxyEnabled());
  EXPECT_EQ(transport.getProxyHost(), "");
  EXPECT_EQ(transport.getProxyPort(), 0);
  EXPECT_EQ(transport.getRoundTrip(), 0.0f);
}
