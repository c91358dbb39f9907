// Fuzzes the in-store readers; the first byte chooses:
//   0: status records through the server-box monitor's processing
//   1: status records through the pair-link monitor's processing
//   2: match packets through the store match service's handlers and the client's reply
//      handling, then the opponent taken into a player record
//   3: the rest as a live-cast race record through its reader and a live opponent made from it
// The rest is cut into datagrams by two length bytes each; a datagram's first byte picks its
// sender (the box, the pair or a stranger) and the remainder is the datagram. Nothing has a
// socket: answers are dropped.
#include <arpa/inet.h>

#include <cstdint>
#include <cstring>

#include "game/network/LiveRaceInfo.h"
#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchClient.h"
#include "game/network/StoreMatchServer.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/LiveCharacter.h"
#include "game/playerdata/PlayerData.h"

namespace {

int32_t fixedClock() { return 424242; }

class Host : public iStoreMonitorHost {
public:
  bool useServerBox() const override { return true; }
  int32_t seat() const override { return 1; }
  uint16_t monitorPort() const override { return 13345; }
  uint16_t storeDbPort() const override { return 9000; }
  uint32_t releaseVersion() const override { return 1; }
  uint16_t placeId() const override { return 7; }
  void serial(char out[32]) const override { std::strcpy(out, "AAAA-BBBBCCCC"); }
  uint32_t ownAddress() const override { return 0xC0A84231u; }
  uint32_t appModeWord() const override { return 0x01000000u; }
  bool isRootSequenceRunning() const override { return rootRunning; }
  int32_t nowSeconds() const override { return 1000; }
  void pointStoreDatabase(uint32_t, uint16_t) override {}
  bool rootRunning = true;
};

cHostEntry from(uint8_t choice) {
  static const uint32_t hosts[] = {0xC0A8424Du, 0xC0A84232u, 0x0A000001u};
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_port = htons(13346);
  e._addr.sin_addr.s_addr = htonl(hosts[choice % 3]);
  return e;
}

// No answer may leave the fuzzer: the monitor keeps no socket.
void dropSocket(cStoreMonitor& monitor) {
  delete monitor.pSocket;
  monitor.pSocket = nullptr;
}

template <class F>
void eachDatagram(const uint8_t* data, size_t size, F f) {
  size_t at = 0;
  while (at + 3 <= size) {
    size_t n = static_cast<size_t>(data[at] | data[at + 1] << 8);
    const uint8_t who = data[at + 2];
    at += 3;
    if (n > size - at) n = size - at;
    f(from(who), data + at, n);
    at += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  network::setGameClockFunction(fixedClock);
  Host host;
  host.rootRunning = (data[0] & 0x10) == 0;
  const uint8_t* rest = data + 1;
  const size_t restSize = size - 1;
  switch (data[0] & 3) {
    case 0: {
      cStoreServerMonitor monitor(&host);
      monitor.initialize();
      dropSocket(monitor);
      eachDatagram(rest, restSize, [&](const cHostEntry& e, const uint8_t* d, size_t n) {
        monitor.processDatagram(e, d, n);
        monitor.checkHosts();
      });
      (void)monitor.isPrimarySeat();
      break;
    }
    case 1: {
      cStorePairLinkMonitor monitor(&host);
      monitor.initialize();
      dropSocket(monitor);
      eachDatagram(rest, restSize, [&](const cHostEntry& e, const uint8_t* d, size_t n) { monitor.processDatagram(e, d, n); });
      break;
    }
    case 2: {
      cStoreMatchClient client;
      client.server = from(0);
      cStoreMatchServer server;
      server.setLoginHosts(0xC0A8424Du, 0xC0A84232u);
      server.slState = cStoreMatchServer::kSTATE_RUNNING;
      eachDatagram(rest, restSize, [&](const cHostEntry& e, const uint8_t* d, size_t n) {
        server.handlePacket(e, d, n);
        if (server.slState != cStoreMatchServer::kSTATE_RUNNING) server.slState = cStoreMatchServer::kSTATE_RUNNING;
        client.handleReply(e, d, n);
      });
      cPlayerData opponent;
      client.setOpponentInfo(&opponent);
      break;
    }
    default: {
      cNetLiveRaceInfo info;
      if (network::readLiveRaceInfo(rest, restSize, info)) {
        for (const cLiveCharaInfo& c : info.chara) {
          cLiveCharacter live(c);
          (void)std::strlen(live.getName());
          (void)std::strlen(live.getTeamName());
          (void)std::strlen(live.getStoreName());
          (void)std::strlen(live.getBattleComment());
          (void)live.getPrefName();
          (void)live.getDriverClassName();
        }
      }
      break;
    }
  }
  return 0;
}
