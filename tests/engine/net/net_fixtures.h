#pragma once
// Helpers of the network tests: frames as bytes, a connected socket pair,
// and a server on 127.0.0.1 pumped in the test's own thread.
#include <functional>
#include <string>

#include "net/packets.h"
#include "net/socket.h"

namespace NetTest {

// The 2-byte little-endian length, then the body.
std::string frame(const std::string& body);

// Two connected local stream sockets, non-blocking, closed at the end.
struct SocketPair {
  SocketPair();
  ~SocketPair();
  // Writes all bytes into the far end.
  void write(const std::string& bytes);
  Engine::cSocket m_near;
  Engine::cSocket m_far;
};

// Collects one frame with receiveData, giving up after a bounded number of
// tries; returns the last result.
int receive(Engine::cSockRecvPacket& packet, int tries = 50);

// The frame's body as bytes.
std::string body(Engine::cSockRecvPacket& packet);

// Pauses a millisecond of real time (test clocks may be fake).
void pause();

// Rounds a test waits for what must happen on the loopback (bytes, a close,
// a refusal), a millisecond apart: a minute at the least, so that only a
// fault, never a busy machine, runs out of them.
constexpr int kPatience = 60000;

// Calls `step` until it returns true, pausing between calls; false once
// kPatience calls returned false.
bool eventually(const std::function<bool()>& step);

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  UInt16 port() const { return m_port; }
  // Accepts a waiting client and reads what it has sent; a client that
  // closed is let go.
  void pump();
  // Pumps until a client is connected; false when none comes.
  bool awaitClient();
  // Takes one complete frame's body out of what has arrived.
  bool takeFrame(std::string& body);
  bool hasClient() const { return m_client.isValid(); }
  int accepted() const { return m_accepted; }
  void send(const std::string& bytes);
  void closeClient();
  // Closes with a reset instead of an orderly end.
  void resetClient();

 private:
  Engine::cSocket m_listener;
  Engine::cSocket m_client;
  UInt16 m_port = 0;
  std::string m_inbox;
  int m_accepted = 0;
};

}  // namespace NetTest
