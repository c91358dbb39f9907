// The player database tests' network: the private loopback namespace, the test key table, the
// two player-database clients pointed at a certified game-server fake and a plain store-server
// fake, a job pool of two workers and a network status monitor whose gates the test opens and
// closes. Replies are scripted per connection; the servers record what they received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/network/NetStatMonitor.h"
#include "game/network/VyntCrypt.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerDB_C.h"
#include "tools/servers/ScriptedServers.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "service/tests/NetNamespace.h"

namespace playerdata_test {

class GateHost : public iNetStatHost {
public:
  bool testFlag() const override { return false; }
  bool useServerBox() const override { return true; }
  bool isEthLinkUp() const override { return true; }
  bool isAuthorized() const override { return authorised; }
  int32_t wallSeconds() const override { return 1000; }
  void countCarrierLoss() override {}
  bool serverAddress(SERVER, const char**, uint16_t*) const override { return false; }
  int32_t eventEntriable() const override { return 0; }
  int32_t storeLinkState() const override { return 2; }
  int32_t storePairState() const override { return 3; }
  const char* downloadPath() const override { return ""; }
  bool authorised = true;
};

class PlayerDBNet {
public:
  // False (with the reason) when the private network cannot be had.
  bool start(std::string* reason) {
    if (!servicetest::enterPrivateNetwork(reason)) return false;
    servers::installTestKeyTable();
    previousIdentity_ = network::setIdentityFunction(identity);
    if (!game.start() || !store.start()) {
      *reason = "no loopback listener";
      return false;
    }
    pVynt_db_client = new Vynt_Net_Client_Base();
    pVynt_db_local_client = new Vynt_Net_Client_Base();
    if (pVynt_db_client->sock._peer.determine("127.0.0.1", game.port()) != 0 ||
        pVynt_db_local_client->sock._peer.determine("127.0.0.1", store.port()) != 0) {
      *reason = "no loopback peer";
      return false;
    }
    monitor = std::make_unique<cNetStatMonitor>(&host);
    monitor->bEth0Carrier = true;
    monitor->bStoreUnconfirmed = false;
    monitor->bStoreLinked = true;
    monitor->abServerAlive[iNetStatHost::kSERVER_DB] = true;
    cNetStatMonitor::_pInstance = monitor.get();
    pool = std::make_unique<cJobThread>();
    pool->initialize(2);
    cJobThread::_pInstance = pool.get();
    started_ = true;
    return true;
  }
  void stop() {
    pool.reset();
    cJobThread::_pInstance = nullptr;
    cNetStatMonitor::_pInstance = nullptr;
    monitor.reset();
    delete pVynt_db_client;
    delete pVynt_db_local_client;
    pVynt_db_client = pVynt_db_local_client = nullptr;
    game.stop();
    store.stop();
    if (started_) network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
  }

  // A script answering the plain reply; the game server reads the command's encrypted length.
  static servers::ConnectionScript answer(int16_t commandType, std::vector<uint8_t> reply, bool plain = false) {
    servers::ConnectionScript s;
    const int n = playerdb::messageSize(commandType);
    s.commandWireBytes = plain ? n : (n + 15) / 16 * 16;
    s.replyType = static_cast<int16_t>(reply.size() >= 2 ? reply[0] | reply[1] << 8 : 0);
    s.replyLength = static_cast<int>(reply.size());
    s.reply = std::move(reply);
    return s;
  }
  // Waits (bounded in real time) until the job is no longer queued or running.
  static bool wait(cJobDesc& job) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      const uint32_t s = job.getState();
      if (s == cJobDesc::kSTATE_DONE || s == cJobDesc::kSTATE_CANCELLED) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The plain command the server received on connection n.
  static std::vector<uint8_t> command(servers::CertifyingServer& server, size_t n, bool plain = false) {
    const std::vector<servers::ConnectionRecord> r = server.records();
    if (n >= r.size()) return {};
    return plain ? r[n].commandWire : r[n].commandPlain;
  }

  GateHost host;
  servers::ScriptedGameServer game;
  servers::ScriptedStoreServer store;
  std::unique_ptr<cNetStatMonitor> monitor;
  std::unique_ptr<cJobThread> pool;

private:
  static network::CertificationIdentity identity() {
    network::CertificationIdentity id{};
    std::memcpy(id.identifier, "A1B2C3D4E5F6", 12);
    id.placeId = 0x1234;
    id.clockDifference = -1;
    return id;
  }
  network::IdentityFunction previousIdentity_ = nullptr;
  bool started_ = false;
};

}  // namespace playerdata_test
