// The network status monitor over a scripted cabinet (FakeHost) and a recording icon, its
// server checks against a game server on the shop's private network that answers or stays
// silent, and the settings-file download over a replaced downloader.
#include "game/network/NetStatMonitor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/network/MD5.h"
#include "game/network/NetworkClock.h"
#include "game/network/seam/CommIcon.h"
#include "game/tests/network/StoreNetFixture.h"
#include "game/util/JobDesc.h"

namespace {

using storenet_test::entry;
using storenet_test::Peer;
using storenet_test::put32;

std::atomic<int32_t> g_ms{100000};
int32_t testClock() { return g_ms.load(); }

class FakeHost : public iNetStatHost {
public:
  bool testFlag() const override { return test; }
  bool useServerBox() const override { return serverBox; }
  bool isEthLinkUp() const override {
    ++carrierReads;
    return carrier;
  }
  bool isAuthorized() const override { return authorised; }
  int32_t wallSeconds() const override { return seconds; }
  void countCarrierLoss() override { ++losses; }
  bool serverAddress(SERVER, const char** host, uint16_t* port) const override {
    *host = "192.168.66.50";
    *port = serverPort;
    return true;
  }
  int32_t eventEntriable() const override { return entriable; }
  int32_t storeLinkState() const override { return link; }
  int32_t storePairState() const override { return pairState; }
  const char* downloadPath() const override { return "http://box/"; }

  bool test = false;
  bool serverBox = true;
  bool carrier = true;
  bool authorised = true;
  int32_t seconds = 1000;
  mutable int carrierReads = 0;
  int losses = 0;
  uint16_t serverPort = 47000;
  int32_t entriable = 0;
  int32_t link = 2;
  int32_t pairState = 3;
};

class RecordingIcon : public iCommIcon {
public:
  void setStoreMatch(int32_t v) override { store = v; }
  void setOnlineMatch(int32_t v) override { online = v; }
  void setService(int32_t v) override { service = v; }
  void setEvent(int32_t v) override { event = v; }
  void swap() override { ++swaps; }
  int32_t store = -1, online = -1, service = -1, event = -1;
  int swaps = 0;
};

class NetStatTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = network::setGameClockFunction(testClock);
    g_ms = 100000;
    iCommIcon::install(&icon_);
  }
  void TearDown() override {
    iCommIcon::install(nullptr);
    network::setGameClockFunction(previous_);
  }
  network::GameClockFunction previous_ = nullptr;
  FakeHost host_;
  RecordingIcon icon_;
};

TEST_F(NetStatTest, AuthorisationNeedsTheCarrierAndAConfirmedStoreNetwork) {
  cNetStatMonitor monitor(&host_);
  monitor.initialize();
  EXPECT_FALSE(monitor.isOstravAuthorized()) << "unconfirmed at first";
  monitor.execute();
  EXPECT_TRUE(monitor.isOstravAuthorized()) << "a linked store with a box confirms it";
  host_.carrier = false;
  host_.seconds += 2;
  monitor.execute();
  EXPECT_FALSE(monitor.isOstravAuthorized()) << "the cable is out, whatever the service said";
  EXPECT_FALSE(monitor.hasEthernetCarrier());
}

// What the event code and the player data read of the network (iNetworkStatus) is the
// monitor's own state: ready for events only with every flag, fully online without the match
// and event servers; the error stays pending while the store network is unconfirmed.
TEST_F(NetStatTest, TheEventCodesViewOfTheNetworkIsTheMonitorsState) {
  struct Case {
    const char* what;
    bool carrier, confirmed, linked, authorised, db, match, event;
    bool ready, fullyOnline;
  } cases[] = {
      {"everything", true, true, true, true, true, true, true, true, true},
      {"no carrier", false, true, true, true, true, true, true, false, false},
      {"store unconfirmed", true, false, true, true, true, true, true, false, false},
      {"store not linked", true, true, false, true, true, true, true, false, false},
      {"not authorised", true, true, true, false, true, true, true, false, false},
      {"database silent", true, true, true, true, false, true, true, false, false},
      {"match server silent", true, true, true, true, true, false, true, false, true},
      {"event server silent", true, true, true, true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.carrier = c.carrier;
    host.authorised = c.authorised;
    cNetStatMonitor monitor(&host);
    monitor.initialize();
    monitor.bStoreUnconfirmed = !c.confirmed;
    monitor.bStoreLinked = c.linked;
    monitor.abServerAlive[iNetStatHost::kSERVER_DB] = c.db;
    monitor.abServerAlive[iNetStatHost::kSERVER_MATCH] = c.match;
    monitor.abServerAlive[iNetStatHost::kSERVER_EVENT] = c.event;
    const iNetworkStatus& status = monitor;
    EXPECT_EQ(status.isEthernetLinkUp(), c.carrier);
    EXPECT_EQ(status.isNetworkErrorPending(), !c.confirmed);
    EXPECT_EQ(status.isStoreNetworkLinked(), c.linked);
    EXPECT_EQ(status.isOstravAuthorized(), c.carrier && c.confirmed && c.authorised);
    EXPECT_EQ(status.isReadyForEvents(), c.ready);
    EXPECT_EQ(status.isFullyOnline(), c.fullyOnline);
  }
  // A monitor taken down leaves no status behind it.
  {
    auto* monitor = new cNetStatMonitor(&host_);
    iNetworkStatus::install(monitor);
    delete monitor;
    EXPECT_EQ(iNetworkStatus::get(), nullptr);
  }
}

TEST_F(NetStatTest, ACarrierLossIsCountedOnceAndTheCarrierReadAtMostEveryTwoSeconds) {
  cNetStatMonitor monitor(&host_);
  monitor.initialize();
  EXPECT_EQ(host_.carrierReads, 1);
  monitor.execute();
  EXPECT_EQ(host_.carrierReads, 1) << "not again within 2 s";
  host_.carrier = false;
  host_.seconds += 2;
  monitor.execute();
  EXPECT_EQ(host_.losses, 1);
  host_.seconds += 2;
  monitor.execute();
  host_.seconds += 2;
  monitor.execute();
  EXPECT_EQ(host_.losses, 1) << "one loss, one count";
  host_.carrier = true;
  host_.seconds += 2;
  monitor.execute();
  host_.carrier = false;
  host_.seconds += 2;
  monitor.execute();
  EXPECT_EQ(host_.losses, 2);
}

TEST_F(NetStatTest, TheIconValuesFollowTheNetworkState) {
  struct Case {
    bool carrier, linked, authorised, db, match, event, shot, storeReady;
    int32_t entriable;
    int32_t level, service, online, store, eventState, screenshot;
  } cases[] = {
      {true, true, true, true, true, true, true, true, 1, 0, 0, 0, 0, 1, 1},
      {true, true, true, true, true, true, false, true, 0, 0, 0, 0, 0, 0, 0},
      {true, true, true, true, false, true, true, false, 1, 0, 0, 1, 1, 3, 1},
      {true, true, true, false, true, true, true, true, 1, 1, 3, 1, 0, 3, 0},
      {true, true, false, true, true, true, true, true, 1, 2, 3, 1, 0, 3, 0},
      {true, false, true, true, true, true, true, true, 1, 3, 3, 1, 1, 3, 0},
      {false, true, true, true, true, true, true, true, 1, 3, 3, 1, 1, 3, 0},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.carrier = c.carrier;
    host.authorised = c.authorised;
    host.link = c.linked ? 2 : 1;
    host.pairState = c.storeReady ? 3 : 1;
    host.entriable = c.entriable;
    cNetStatMonitor monitor(&host);
    monitor.initialize();
    monitor.bStoreUnconfirmed = false;
    monitor.checkStoreNetwork();
    monitor.abServerAlive[iNetStatHost::kSERVER_DB] = c.db;
    monitor.abServerAlive[iNetStatHost::kSERVER_MATCH] = c.match;
    monitor.abServerAlive[iNetStatHost::kSERVER_EVENT] = c.event;
    monitor.abServerAlive[iNetStatHost::kSERVER_SCREENSHOT] = c.shot;
    const int swaps = icon_.swaps;
    monitor.updateCommIcon();
    EXPECT_EQ(icon_.swaps, swaps + 1);
    EXPECT_EQ(monitor.slStatusLevel, c.level) << &c - cases;
    EXPECT_EQ(icon_.service, c.service) << &c - cases;
    EXPECT_EQ(icon_.online, c.online) << &c - cases;
    EXPECT_EQ(icon_.store, c.store) << &c - cases;
    EXPECT_EQ(icon_.event, c.eventState) << &c - cases;
    EXPECT_EQ(monitor.slScreenshotAvailable, c.screenshot) << &c - cases;
  }
}

TEST_F(NetStatTest, ChecksStartOnlyForABoxShopThatIsOnline) {
  struct Case {
    bool serverBox, test, authorised;
    bool starts;
  } cases[] = {{true, false, true, true}, {false, false, true, false}, {true, true, true, false}, {true, false, false, false}};
  for (const Case& c : cases) {
    FakeHost host;
    host.serverBox = c.serverBox;
    host.test = c.test;
    host.authorised = c.authorised;
    cNetStatMonitor monitor(&host);
    monitor.initialize();
    monitor.bStoreUnconfirmed = false;
    monitor.requestCheckEventServer(1);
    EXPECT_EQ(monitor.abCheckRunning[iNetStatHost::kSERVER_EVENT], c.starts) << &c - cases;
  }
}

// The game server on .50: its alive port is the TCP port + 1.
class ServerCheckTest : public NetStatTest {
protected:
  void SetUp() override {
    NetStatTest::SetUp();
    std::string reason;
    if (!storenet_test::enterShopNetwork(&reason)) GTEST_SKIP() << reason;
    monitor_ = std::make_unique<cNetStatMonitor>(&host_);
    monitor_->initialize();
    monitor_->execute();
    ASSERT_FALSE(monitor_->bStoreUnconfirmed);
  }
  // Steps the frames until the check ends or the clock passed the bound.
  void runUntilDone(int32_t server, int32_t untilMs) {
    while (monitor_->abCheckRunning[server] && g_ms.load() < untilMs) {
      g_ms += 250;
      monitor_->checkGameServers();
    }
  }
  std::unique_ptr<cNetStatMonitor> monitor_;
};

TEST_F(ServerCheckTest, ASilentMatchServerIsTriedTwiceWhenAskedForARetry) {
  testing::internal::CaptureStderr();
  const int32_t start = g_ms.load();
  monitor_->requestCheckMatchServer(1);
  runUntilDone(iNetStatHost::kSERVER_MATCH, start + 15000);
  EXPECT_TRUE(monitor_->abCheckRunning[iNetStatHost::kSERVER_MATCH]) << "the retry runs past the first 10 s";
  runUntilDone(iNetStatHost::kSERVER_MATCH, start + 40000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(monitor_->abCheckRunning[iNetStatHost::kSERVER_MATCH]);
  EXPECT_FALSE(monitor_->abServerAlive[iNetStatHost::kSERVER_MATCH]);
  EXPECT_GT(g_ms.load() - start, 20000);
  EXPECT_EQ(err.find("MT Server RetryCounter exceeded.\n"), err.rfind("MT Server RetryCounter exceeded.\n"));
  EXPECT_NE(err.find("MT Server RetryCounter exceeded.\n"), std::string::npos);
}

TEST_F(ServerCheckTest, WithoutARetryTheDatabaseCheckGivesUpAfterOneTry) {
  testing::internal::CaptureStderr();
  const int32_t start = g_ms.load();
  monitor_->requestCheckDBServer(0);
  runUntilDone(iNetStatHost::kSERVER_DB, start + 40000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LT(g_ms.load() - start, 11000);
  EXPECT_FALSE(monitor_->abServerAlive[iNetStatHost::kSERVER_DB]);
  EXPECT_NE(err.find("DB Server RetryCounter exceeded.\n"), std::string::npos);
}

TEST_F(ServerCheckTest, AnAnsweringDatabaseIsAliveWithItsClockDifference) {
  Peer server("192.168.66.50", static_cast<uint16_t>(host_.serverPort + 1));
  monitor_->requestCheckDBServer(0);
  cHostEntry from;
  auto probe = server.receive(10000, &from);
  ASSERT_EQ(probe.size(), 32u);
  put32(probe.data(), 60000);
  server.sendTo(probe, from);
  g_ms = 100040;
  ASSERT_TRUE(storenet_test::eventually([&] {
    monitor_->checkGameServers();
    return !monitor_->abCheckRunning[iNetStatHost::kSERVER_DB];
  }));
  EXPECT_TRUE(monitor_->abServerAlive[iNetStatHost::kSERVER_DB]);
  EXPECT_EQ(monitor_->slDBClockDifference, 40040);
  EXPECT_EQ(monitor_->aulLastAlive[iNetStatHost::kSERVER_DB], 100040u);
}

// ---- the download ----------------------------------------------------------------------------

std::string g_body;
long fakeDownload(const char*, char* dst, long size) {
  const long n = static_cast<long>(g_body.size()) < size ? static_cast<long>(g_body.size()) : size;
  std::memcpy(dst, g_body.data(), static_cast<size_t>(n));
  return n;
}

std::string withHead(const std::string& body, bool upper = false) {
  uint8_t digest[16];
  md5().generate(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int32_t>(body.size()), digest);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, upper ? "%02X" : "%02x", digest[i]);
  return std::string(hex, 32) + "\r\n" + body;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConfigDownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantor_cfgXXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/GAME.ini";
    previous_ = network::setDownloadFunction(fakeDownload);
  }
  void TearDown() override {
    network::setDownloadFunction(previous_);
    std::system(("rm -rf " + dir_).c_str());
  }
  int32_t run() {
    cJobDesc job;
    job.pArg = const_cast<char*>(path_.c_str());
    network::readConfigFile(&job);
    return job.slResult;
  }
  void writeLocal(const std::string& s) { std::ofstream(path_, std::ios::binary) << s; }

  std::string dir_, path_;
  network::DownloadFunction previous_ = nullptr;
};

TEST_F(ConfigDownloadTest, ABadDigestGivesFiveAndWritesNothing) {
  writeLocal("OLD=1\n");
  g_body = withHead("NEW=2\n");
  g_body[36] ^= 1;  // a body byte the digest no longer covers
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(slurp(path_), "OLD=1\n");
  EXPECT_EQ(slurp(dir_ + "/GAME.bak"), "<none>");
  g_body = std::string(34, '0');
  EXPECT_EQ(run(), 5) << "a head alone is too short";
}

TEST_F(ConfigDownloadTest, AnEqualFileWritesNeitherFileNorBackup) {
  writeLocal("SAME=1\n");
  g_body = withHead("SAME=1\n", true);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(slurp(dir_ + "/GAME.bak"), "<none>");
  EXPECT_EQ(slurp(path_), "SAME=1\n");
}

TEST_F(ConfigDownloadTest, ANewFileKeepsTheOldAsBackup) {
  writeLocal("OLD=1\n");
  g_body = withHead("NEW=2\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(slurp(path_), "NEW=2\n");
  EXPECT_EQ(slurp(dir_ + "/GAME.bak"), "OLD=1\n");
}

TEST_F(ConfigDownloadTest, AnUnwritableTargetGivesFiveAndKeepsTheOldFile) {
  writeLocal("OLD=1\n");
  // The new content cannot be written where it goes first.
  ASSERT_EQ(mkdir((path_ + ".tmp").c_str(), 0700), 0);
  g_body = withHead("NEW=2\n");
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(slurp(path_), "OLD=1\n");
  EXPECT_EQ(slurp(dir_ + "/GAME.bak"), "<none>");
}

TEST_F(ConfigDownloadTest, OnlySettingsFilesAreDownloaded) {
  path_ = dir_ + "/GAME.txt";
  g_body = withHead("X=1\n");
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(slurp(path_), "<none>");
}

}  // namespace
