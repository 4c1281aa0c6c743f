// Frames and values from an untrusted peer: whatever arrives, the frame
// reader and the value functions stay inside the bytes received.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/packets.h"

using namespace Engine;

namespace {

// Reads the body as values, each chosen by a leading kind byte.
void readValues(cSockRecvPacket& packet) {
  for (int i = 0; i < 4096 && !packet.isEnd(); ++i) {
    std::uint8_t kind = 0;
    archiveValue(packet, kind);
    switch (kind % 6) {
      case 0: {
        String text;
        archiveValue(packet, text);
        break;
      }
      case 1: {
        WString text;
        archiveValue(packet, text);
        break;
      }
      case 2: {
        UInt value = 0;
        archiveValue(packet, value);
        break;
      }
      case 3: {
        double value = 0;
        archiveValue(packet, value);
        break;
      }
      case 4: {
        Point value;
        archiveValue(packet, value);
        break;
      }
      default: {
        std::uint16_t value = 0;
        archiveValue(packet, value);
        break;
      }
    }
    if (packet.getPosition() > packet.getSize()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Stays below a local socket's buffer, so writing never waits.
  if (size > 60000) return 0;
  int handles[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, handles) != 0) return 0;
  cSocket reader(handles[0]);
  cSocket writer(handles[1]);
  reader.setNonBlocking(true);
  writer.sendAll(data, static_cast<Int>(size), 0);
  writer.close();

  cSockRecvPacket packet;
  packet.setSocket(&reader);
  for (std::size_t call = 0; call < size + 8; ++call) {
    const Int result = packet.receiveData();
    if (result != 1) continue;
    if (packet.getSize() == 0) break;
    if (packet.getSize() > 0xFFFF || packet.getPosition() != 0) std::abort();
    readValues(packet);
  }
  reader.close();
  return 0;
}
