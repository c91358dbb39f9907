// Fuzzes the UDP client's dispatch: the input's first byte chooses the sender (bit 0: the pair
// or a stranger) and which of the three trace-tag watchers is registered (bits 1-2), the rest
// is cut into datagrams by its own length bytes (two bytes little-endian, then that many) and
// each goes through the receive job's dispatch to every watcher kind. The client has no
// sockets: answers fail quietly, as on a closed socket.
#include <arpa/inet.h>

#include <cstdint>
#include <cstring>

#include "game/network/NetworkClock.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/util/RingQueueBuffer.h"

namespace {

int32_t fixedClock() { return 123456; }

cHostEntry entry(const char* address) {
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_port = htons(13346);
  inet_pton(AF_INET, address, &e._addr.sin_addr);
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  network::setGameClockFunction(fixedClock);
  const uint8_t choice = data[0];
  cUDPClient client;
  cUDPClient::_pInstance = &client;
  client.initialize();
  client.pUnclaimed = new cRingQueueBuffer(cUDPClient::kUnclaimedSlot, cUDPClient::kUnclaimedCount);
  const cHostEntry pair = entry("192.168.66.50");
  client.setDataPeer(pair);
  const cHostEntry from = (choice & 1) != 0 ? entry("192.168.66.77") : pair;

  cUDPWatcher registration(0x5052, 24, 64);
  cUDPWatcher condition(0x4353, 33, 64);
  cUDPNotifier goal(0x474C, 32);
  cUDPVecicleKelmWatcher vehicle(0x01020304u);
  cUDPWatcher live(0x564C, 160, 64);
  cUDPPingWatcher ping(pair);
  cUDPTraceWatcher trace;
  cP2PConditionTestWatcher loadTest(256, 64, 5, 400);
  cUDPHolePunchingWatcher punching;
  cUDPNotifier* kinds[] = {&registration, &condition, &goal, &vehicle, &live, &ping};
  for (cUDPNotifier* n : kinds) client.addWatcher(n);
  cUDPNotifier* traceKinds[] = {&trace, &loadTest, &punching};
  client.addWatcher(traceKinds[((choice >> 1) & 3) % 3]);

  size_t at = 1;
  uint8_t out[1488];
  while (at + 2 <= size) {
    size_t n = static_cast<size_t>(data[at] | data[at + 1] << 8);
    at += 2;
    if (n > size - at) n = size - at;
    client.dispatch(from, data + at, static_cast<long>(n), static_cast<uint32_t>(fixedClock()));
    at += n;
    for (cUDPNotifier* w : kinds) w->getData(out);
    for (cUDPNotifier* w : traceKinds) w->getData(out);
    client.getUnclaimed(out);
  }
  (void)loadTest.isComplete();
  client.destroy();
  cUDPClient::_pInstance = nullptr;
  return 0;
}
