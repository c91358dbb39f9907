// What the attract screens' tests share: a player database whose ranking downloads are jobs
// the test holds and releases, and a network status monitor whose links the test sets.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/network/NetStatMonitor.h"
#include "game/playerdata/PlayerDB.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

namespace attract_test {

// Every ranking download is queued on the pool; its job waits while `hold` is set (until the
// job is asked to stop), then finishes with `result`. With `refuse` set a call marks its job
// done with 13 at once, as the database does for a server it cannot reach.
class FakeRankingDB : public cPlayerDB {
public:
  FakeRankingDB() { _pInstance = this; }
  ~FakeRankingDB() override {
    if (_pInstance == this) _pInstance = nullptr;
  }

  int32_t get(cJobDesc*, cPlayerData*) override { return 1; }
  int32_t getEnemy(cJobDesc*, cPlayerData*, int32_t) override { return 1; }
  int32_t update(cJobDesc*, cPlayerData*) override { return 1; }
  int32_t create(cJobDesc*, cPlayerData*) override { return 1; }
  int32_t checkTARanking(cJobDesc*, cPlayerData*, cRecordData*, uint32_t) override { return 1; }
  int32_t checkLocalTARanking(cJobDesc*, cPlayerData*, cRecordData*, uint32_t) override { return 1; }
  int32_t updateCarBestRecord(cJobDesc* job) override { return queue(job, "car-best"); }
  uint8_t updateTenBestRecord(cJobDesc* job) override { return static_cast<uint8_t>(queue(job, "ten-best")); }
  int32_t updateTenBestRecord(cJobDesc* job, bool withPlayer, cPlayerData* data) override {
    return queue(job, withPlayer && data != nullptr ? "ten-best with player" : "ten-best");
  }
  int32_t updateLocalCarBestRecord(cJobDesc* job) override { return queue(job, "store car-best"); }
  int32_t updateLocalTenBestRecord(cJobDesc* job) override { return queue(job, "store ten-best"); }
  int32_t inherit(cJobDesc*, uint32_t*, uint32_t*) override { return 1; }
  int32_t reissue(cJobDesc*, uint32_t) override { return 1; }
  int32_t reissueCheck(cJobDesc*, uint32_t, cPlayerData*) override { return 1; }
  int32_t garageUpdate(cJobDesc*, cPlayerData*) override { return 1; }
  int32_t getRecover(cJobDesc*, uint32_t, cPlayerData*) override { return 1; }
  int32_t getConfig(cJobDesc*, int32_t*, int32_t*) override { return 1; }
  int32_t reportSLS(cJobDesc*) override { return 1; }
  int32_t mergeTA(cJobDesc*) override { return 1; }
  int32_t upBinaryImage(cJobDesc*, uint8_t*, int32_t*) override { return 1; }
  int32_t checkUserVersionUP(cJobDesc*, cPlayerData*) override { return 1; }
  int32_t updateUserVersion(cJobDesc*, cPlayerData*) override { return 1; }

  // Waits (bounded in real time) until the job is no longer queued or running.
  static bool settle(const cJobDesc& job) {
    for (int i = 0; i < 20000; ++i) {
      if (job.isFinished()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
  }

  std::vector<std::string> calls;
  std::atomic<bool> hold{false};
  std::atomic<bool> entered{false};
  // While set, a held job does not look at its stop request (a test stages a lost request).
  std::atomic<bool> deaf{false};
  std::atomic<int32_t> result{0};
  bool refuse = false;

private:
  int32_t queue(cJobDesc* job, const char* what) {
    calls.emplace_back(what);
    if (refuse) {
      job->slResult = kRESULT_REFUSED;
      job->setState(cJobDesc::kSTATE_DONE);
      return 1;
    }
    job->pJobFunc = &run;
    job->pArg = this;
    cJobThread::getInstance()->addJob(job);
    return 0;
  }
  static int32_t run(cJobDesc* job) {
    auto* self = static_cast<FakeRankingDB*>(job->pArg);
    self->entered = true;
    while (self->hold && (self->deaf || !job->isStopRequested())) std::this_thread::yield();
    job->slResult = job->isStopRequested() ? 4 : self->result.load();
    return 0;
  }
};

class LinkHost : public iNetStatHost {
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
  bool authorised = false;
};

// The monitor published with the pool; links() sets the store link and the network service.
class Links {
public:
  Links() {
    monitor = std::make_unique<cNetStatMonitor>(&host);
    cNetStatMonitor::_pInstance = monitor.get();
    pool = std::make_unique<cJobThread>();
    pool->initialize(2);
    cJobThread::_pInstance = pool.get();
  }
  ~Links() {
    pool.reset();
    cJobThread::_pInstance = nullptr;
    cNetStatMonitor::_pInstance = nullptr;
  }
  void set(bool store, bool network) {
    monitor->bEth0Carrier = store || network;
    monitor->bStoreUnconfirmed = !(store || network);
    monitor->bStoreLinked = store || network;
    host.authorised = network;
    monitor->abServerAlive[iNetStatHost::kSERVER_DB] = network;
  }
  LinkHost host;
  std::unique_ptr<cNetStatMonitor> monitor;
  std::unique_ptr<cJobThread> pool;
};

}  // namespace attract_test
