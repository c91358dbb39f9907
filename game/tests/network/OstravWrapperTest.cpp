// The online-service wrapper in the test's private network: a veth pair stands for the
// cabinet's Ethernet (eth0's carrier follows eth1), the fake service host answers on
// 10.0.0.2:80, and the shutdown service and the download fetcher are local fakes.
#include "game/app/Application.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetworkClock.h"
#include "game/network/NetworkSettings.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/PlayerDB.h"
#include "game/tests/fakes/PlayerDataFakes.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/System.h"
#include "service/ServiceSettings.h"
#include "service/ovAbEx.h"
#include "tools/servers/HttpServer.h"
#include "tools/servers/ServiceHost.h"
#include "service/tests/CorpusSeeds.h"
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using servers::ScriptedHttpServer;
using servers::ScriptedReply;
using servers::serviceReply;

namespace {

// Names the tests' resolver knows; every other name fails the lookup.
int testResolver(const char* name, in_addr* address, bool* found) {
  const struct {
    const char* name;
    const char* address;
  } table[] = {{"router.store", "10.0.0.1"}, {"auth.service", "10.0.0.2"}, {"bill.service", "10.0.0.3"},
               {"home.router", "192.168.0.1"}};
  for (const auto& e : table) {
    if (std::strcmp(name, e.name) != 0) continue;
    inet_pton(AF_INET, e.address, address);
    *found = true;
    return 0;
  }
  if (inet_pton(AF_INET, name, address) == 1) {
    *found = true;
    return 0;
  }
  return 1;
}

std::atomic<uint32_t> g_frame{0};
uint32_t frameClock() { return g_frame.load(); }

class RefuseTilde : public iOnlineFontCheck {
public:
  bool checkFitEnableToWrite(const char* text) const override { return std::strchr(text, '~') == nullptr; }
};

void noSleep(uint32_t) { std::this_thread::sleep_for(std::chrono::microseconds(100)); }

class OstravWrapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    if (!servicetest::addVethPair("eth0", "eth1", "192.168.66.10", &reason)) GTEST_SKIP() << reason;
    servicetest::setLinkUp("eth1", true);
    servicetest::setLinkUp("eth0", true);
    if (!servicetest::waitForRunning("eth0", true)) GTEST_SKIP() << "the veth pair's carrier never came up";
    network::setResolverFunction(testResolver);
    network::NetworkSettings s;
    s.routerHost = "router.store";
    network::setNetworkSettings(s);
    ServiceSettings service;
    service.authHost = "auth.service";
    service.billingHost = "bill.service";
    setServiceSettings(service);
    previousSleep_ = network::setSleepFunction(noSleep);
    cOstravWrapper::setFrameClock(frameClock);
    cOstravWrapper::resetWatchReportForTest();
    cPlayerDB::_pInstance = &playerDB_;
    online_seam::installFontCheck(&font_);
    orvo::cBackup_eeprom::isGetFirstDHCP = false;
    wrapper_ = std::make_unique<cOstravWrapper>();
  }
  void TearDown() override {
    if (wrapper_) wrapper_->terminate();
    wrapper_.reset();
    server_.reset();
    cPlayerDB::_pInstance = nullptr;
    online_seam::installFontCheck(nullptr);
    cOstravWrapper::setFrameClock(nullptr);
    network::setSleepFunction(previousSleep_);
    network::setResolverFunction(nullptr);
    network::setNetworkSettings(network::NetworkSettings());
    setServiceSettings(ServiceSettings());
  }

  void serve(const std::string& text) {
    reply_ = text;
    server_ = std::make_unique<ScriptedHttpServer>("10.0.0.2", 80, [this](const std::string&) {
      return ScriptedReply{{serviceReply(reply_, true)}};
    });
    ASSERT_TRUE(server_->listening());
  }

  // Frames until pred holds (bounded).
  // Frames with a pause each, so that what a peer sends has arrived.
  void spin(int n) {
    for (int i = 0; i < n; ++i) {
      wrapper_->execute();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  template <typename P>
  bool frames(P pred, int max = 20000) {
    for (int i = 0; i < max; ++i) {
      wrapper_->execute();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  bool waitFor(const std::function<bool()>& pred) {
    for (int i = 0; i < 20000; ++i) {
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  static std::string authReply(const std::string& extra) {
    return "stat=1&uri=http://files.example/base/&host=dl.example&year=2024&month=5&day=6&hour=12&minute=0&"
           "second=0&" +
           extra;
  }

  network::SleepFunction previousSleep_ = nullptr;
  // The player database singleton the wrapper reports to; it notes every request.
  playerdata_fakes::FakePlayerDB playerDB_;
  int reports() const { return static_cast<int>(std::count(playerDB_.calls.begin(), playerDB_.calls.end(), "reportSLS")); }
  RefuseTilde font_;
  std::unique_ptr<cOstravWrapper> wrapper_;
  std::unique_ptr<ScriptedHttpServer> server_;
  std::string reply_;
};

TEST_F(OstravWrapperTest, ConstructionHoldsTheOfflineStore) {
  const cOstravWrapper& w = *wrapper_;
  const unsigned char nick[] = {0x83, 0x49, 0x83, 0x74, 0x83, 0x89, 0x83, 0x43, 0x83, 0x93, 0x93, 0x58, 0x95, 0xDC, 0};
  EXPECT_EQ(std::memcmp(w._szStoreNickName, nick, sizeof(nick)), 0);
  EXPECT_STREQ(w._szStoreName, "");
  EXPECT_EQ(w._nPrefCode, 53);
  EXPECT_EQ(w._nPlaceId, 0xF000u);
  EXPECT_EQ(w._nTimeZone, 9);
  EXPECT_EQ(w._nNetError.load(), 599);
  EXPECT_EQ(w._nRouterAddr, 0x7F000001u);
  EXPECT_EQ(wrapper_->sendBillingRequest(OSTRAV_ID_BILLING_ITEM_PLAY, 1), 3);
}

TEST_F(OstravWrapperTest, AuthenticationFillsTheStoreFields) {
  cSystem system;
  cSystem::_pInstance = &system;
  serve(authReply("country=KOR&timezone=3&nickname=Nick%23name&name=Store%20One&region_name0=Seoul&"
                  "place_id=1A2B&region0=11&setting=1"));
  const time_t before = time(nullptr);
  wrapper_->initialize(false);
  ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; })) << wrapper_->_nNetError.load();
  const time_t after = time(nullptr);
  EXPECT_EQ(wrapper_->_nNetError.load(), 599);
  EXPECT_EQ(wrapper_->_nRouterAddr, 0x0A000001u);
  EXPECT_EQ(wrapper_->_nAuthServerAddr, 0x0A000002u);
  EXPECT_EQ(wrapper_->_nBillingServerAddr, 0x0A000003u);
  EXPECT_STREQ(wrapper_->_szUri, "http://files.example/base/");
  EXPECT_STREQ(wrapper_->_szHost, "dl.example");
  // "name=" finds the first field whose text holds it: here the nickname's.
  EXPECT_STREQ(wrapper_->_szStoreName, "Nick#name");
  EXPECT_STREQ(wrapper_->_szStoreNickName, "Nickname") << "a '#' is dropped";
  EXPECT_STREQ(wrapper_->_szRegionName, "Seoul");
  EXPECT_STREQ(wrapper_->_szCountry, "KOR");
  EXPECT_EQ(wrapper_->_nPrefCode, 49);
  EXPECT_EQ(wrapper_->_nTimeZone, 9) << "the country table wins over \"timezone=\"";
  EXPECT_EQ(wrapper_->_nPlaceId, 0x1A2Bu);
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(playerDB_.calls.size(), 1u) << "the report is the only request";
  EXPECT_EQ(playerDB_.records.back(), nullptr);
  EXPECT_EQ(wrapper_->_jobDesc.getState(), cJobDesc::kSTATE_DONE) << "the report runs on the wrapper's descriptor";
  tm t{};
  t.tm_year = 124;
  t.tm_mon = 4;
  t.tm_mday = 6;
  t.tm_hour = 12;
  // The service's clock runs on from the reply with the cabinet's: by the time it is read it
  // may have passed into the next second (or more on a loaded machine).
  const int32_t replied = static_cast<int32_t>(mktime(&t));
  EXPECT_GE(wrapper_->_tServerTime, replied);
  EXPECT_LE(wrapper_->_tServerTime, replied + static_cast<int32_t>(after - before));
  const int64_t expected = static_cast<int64_t>(wrapper_->_tServerTime) - time(nullptr);
  EXPECT_NEAR(system.slSystemTimeOffset, expected, 5);
  // Further frames keep the authentication without another report.
  for (int i = 0; i < 50; ++i) wrapper_->execute();
  EXPECT_EQ(reports(), 1);
  // A lost authentication restores the offline store once.
  wrapper_->_bAuthorized = false;
  wrapper_->checkAuthResult(101);
  EXPECT_EQ(wrapper_->_nPlaceId, 0xF000u);
  EXPECT_STREQ(wrapper_->_szStoreName, "");
  EXPECT_EQ(static_cast<unsigned char>(wrapper_->_szStoreNickName[0]), 0x83);
  wrapper_->terminate();
  cSystem::_pInstance = nullptr;
}

// The report goes to the player database singleton when there is one: once for each
// authentication gained (the daily revalidation gains it again), never while it holds.
TEST_F(OstravWrapperTest, EachGainedAuthenticationReportsOnceToThePlayerDatabase) {
  cPlayerDB::_pInstance = nullptr;
  serve(authReply("name=Shop"));
  wrapper_->initialize(false);
  ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; })) << wrapper_->_nNetError.load();
  EXPECT_EQ(wrapper_->_jobDesc.getState(), cJobDesc::kSTATE_IDLE) << "no database, no report";
  spin(20);

  cPlayerDB::_pInstance = &playerDB_;
  for (int gained = 1; gained <= 2; ++gained) {
    SCOPED_TRACE(gained);
    wrapper_->_bAuthorized = false;  // as after a revalidation that has not answered yet
    ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; }));
    spin(20);
    EXPECT_EQ(reports(), gained);
  }
  EXPECT_EQ(playerDB_.calls.size(), 2u);
  wrapper_->terminate();
}

TEST_F(OstravWrapperTest, ReplyFieldsAsOneTable) {
  const struct {
    const char* name;
    std::string extra;
    const char* storeName;
    const char* nick;
    int32_t pref;
    int32_t zone;
    uint32_t place;
  } cases[] = {
      {"unlisted country", "country=USA&timezone=-5&name=Shop&nickname=N", "Shop", "N", 53, 8, 0xF000},
      {"no country", "timezone=2&name=Shop", "Shop", nullptr, 53, 8, 0xF000},
      {"japan keeps the region", "country=JPN&timezone=0&place_id=ff", "", nullptr, 53, 9, 0xFF},
      {"taiwan", "country=TWN", "", nullptr, 52, 8, 0xF000},
      {"font refuses the name", "country=CHN&name=A~B&nickname=x~", "", "", 47, 8, 0xF000},
      {"forty characters", "name=S&nickname=" + std::string(40, 'n'), "S", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 53, 8,
       0xF000},
      {"five with a hash", "name=S&nickname=ab#cd", "S", "abcd", 53, 8, 0xF000},
      {"name finds the nickname first", "nickname=ab&name=S", "ab", "ab", 53, 8, 0xF000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper_ = std::make_unique<cOstravWrapper>();
    server_.reset();
    serve(authReply(c.extra));
    wrapper_->initialize(false);
    ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; }));
    EXPECT_STREQ(wrapper_->_szStoreName, c.storeName);
    if (c.nick != nullptr) {
      EXPECT_STREQ(wrapper_->_szStoreNickName, c.nick);
    }
    EXPECT_EQ(wrapper_->_nPrefCode, c.pref);
    EXPECT_EQ(wrapper_->_nTimeZone, c.zone);
    EXPECT_EQ(wrapper_->_nPlaceId, c.place);
    wrapper_->terminate();
  }
}

TEST_F(OstravWrapperTest, NicknameRuleKeepsShiftJisPairs) {
  char out[40];
  // A lead byte and its trail count two; the 30-byte walk may end after a pair.
  std::string text;
  for (int i = 0; i < 16; ++i) text += "\x83\x41";
  wrapper_->copyStoreNickName(out, text.c_str());
  EXPECT_EQ(std::strlen(out), 30u);
  wrapper_->copyStoreNickName(out, "\x83" "#b");  // no valid trail: the bytes stand alone
  EXPECT_STREQ(out, "\x83" "b");
}

TEST_F(OstravWrapperTest, LateLinkKeepsError500) {
  servicetest::setLinkUp("eth1", false);
  ASSERT_TRUE(servicetest::waitForRunning("eth0", false)) << "eth0 must have lost its carrier first";
  serve(authReply(""));
  wrapper_->initialize(false);
  ASSERT_TRUE(waitFor([&] { return wrapper_->_nNetError.load() == 500; }));
  EXPECT_FALSE(wrapper_->_bServiceStarted.load());
  servicetest::setLinkUp("eth1", true);
  ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; }));
  EXPECT_EQ(wrapper_->_nNetError.load(), 500) << "the first failure stays";
}

TEST_F(OstravWrapperTest, StartUpErrors) {
  const struct {
    const char* name;
    const char* router;
    const char* auth;
    int32_t error;
  } cases[] = {
      {"router not resolved", "missing.router", "auth.service", 504},
      {"router outside 10/8", "home.router", "auth.service", 507},
      {"auth host not resolved", "router.store", "missing.auth", 506},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    network::NetworkSettings s = network::networkSettings();
    s.routerHost = c.router;
    network::setNetworkSettings(s);
    ServiceSettings service = serviceSettings();
    service.authHost = c.auth;
    setServiceSettings(service);
    wrapper_ = std::make_unique<cOstravWrapper>();
    wrapper_->initialize(false);
    ASSERT_TRUE(waitFor([&] { return wrapper_->_nNetError.load() == c.error; }));
    spin(20);
    EXPECT_FALSE(wrapper_->_bServiceStarted.load());
    // terminate stops the thread while it retries, then frees the areas.
    wrapper_->terminate();
    EXPECT_EQ(wrapper_->_pClientWork, nullptr);
  }
}

// The stand-in authentication host: the wrapper authorises with its shop record, and the
// service time it reports is this machine's clock, so the clock correction finds no difference.
TEST_F(OstravWrapperTest, AuthorisesWithTheStandInHost) {
  cSystem system;
  cSystem::_pInstance = &system;
  servers::ShopRecord shop;
  shop.name = "Stand In Shop";
  shop.nickname = "StandIn";
  shop.placeId = 0x2A3B;
  shop.country = "KOR";
  shop.regionName = "Seoul";
  servers::ServiceHost host(shop);
  ASSERT_TRUE(host.start("10.0.0.2", 80));
  wrapper_->initialize(false);
  ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; })) << wrapper_->_nNetError.load();
  EXPECT_STREQ(wrapper_->_szStoreName, "Stand In Shop");
  EXPECT_STREQ(wrapper_->_szStoreNickName, "StandIn");
  EXPECT_STREQ(wrapper_->_szRegionName, "Seoul");
  EXPECT_STREQ(wrapper_->_szCountry, "KOR");
  EXPECT_EQ(wrapper_->_nPlaceId, 0x2A3Bu);
  EXPECT_EQ(wrapper_->_nPrefCode, 49);
  EXPECT_NEAR(static_cast<double>(wrapper_->_tServerTime), static_cast<double>(time(nullptr)), 15.0);
  EXPECT_LE(std::abs(system.slSystemTimeOffset), 15);
  EXPECT_EQ(host.requests(), 1);
  EXPECT_EQ(reports(), 1);
  wrapper_->terminate();
  host.stop();
  cSystem::_pInstance = nullptr;
  // What is not an HTTP request is answered as a bad one, with nothing of the record.
  for (const char* request : {"", "HELLO\r\n\r\n", "GET /auth\r\n\r\n"}) {
    const std::string r = host.reply(request, 0);
    EXPECT_EQ(r.rfind("HTTP/1.0 400", 0), 0u) << request;
    EXPECT_EQ(r.find("Stand"), std::string::npos) << request;
  }
}

TEST_F(OstravWrapperTest, TestStartWaitsForTheFirstLease) {
  cApplication app;
  app.bTestFlag = true;
  serve(authReply(""));
  wrapper_->initialize(false);
  for (int i = 0; i < 200; ++i) wrapper_->execute();
  EXPECT_FALSE(wrapper_->_bServiceStarted.load());
  EXPECT_EQ(wrapper_->_nNetError.load(), 599);
  wrapper_->terminate();
  // With the first lease the test start goes on.
  orvo::cBackup_eeprom::isGetFirstDHCP = true;
  wrapper_->initialize(false);
  ASSERT_TRUE(frames([&] { return wrapper_->_bAuthorized; }));
  // The test start initialises again: the second start-up thread ends at once.
  void* work = wrapper_->_pClientWork;
  wrapper_->initialize(false);
  for (int i = 0; i < 100; ++i) wrapper_->execute();
  EXPECT_TRUE(wrapper_->_bAuthorized);
  EXPECT_EQ(wrapper_->_pClientWork, work) << "the work areas are reused";
  EXPECT_EQ(server_->connections(), 1);
  wrapper_->terminate();
  orvo::cBackup_eeprom::isGetFirstDHCP = false;
}

// The local shutdown service: accepts one watch connection and exchanges words with it.
class ShutdownService {
public:
  ShutdownService() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(40004);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
    listen(listen_, 1);
  }
  ~ShutdownService() {
    if (peer_ >= 0) close(peer_);
    close(listen_);
  }
  bool accept() {
    pollfd p{listen_, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    peer_ = ::accept(listen_, nullptr, nullptr);
    if (peer_ < 0) return false;
    // Small words go out at once rather than waiting for the previous word's delayed ack.
    const int one = 1;
    setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return true;
  }
  void send(const void* data, size_t n) { ::send(peer_, data, n, MSG_NOSIGNAL); }
  // The 4-byte answer (little-endian), or 0 when none came within two seconds; eof tells a
  // closed end. The wrapper answers from its frames, so step runs one between the polls.
  uint32_t answer(const std::function<void()>& step, bool* eof = nullptr) {
    uint8_t b[4];
    size_t have = 0;
    for (int i = 0; i < 200 && have < 4; ++i) {
      step();
      pollfd p{peer_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = recv(peer_, b + have, 4 - have, 0);
      if (n <= 0) {
        if (eof != nullptr) *eof = true;
        break;
      }
      have += static_cast<size_t>(n);
    }
    if (have < 4) return 0;
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  }
  void closePeer() {
    close(peer_);
    peer_ = -1;
  }

private:
  int listen_ = -1;
  int peer_ = -1;
};

TEST_F(OstravWrapperTest, ShutdownWatchAnswers) {
  ShutdownService service;
  wrapper_->initialize(true);
  ASSERT_TRUE(service.accept());
  ASSERT_TRUE(wrapper_->availableWatchShutdown());
  const uint8_t request[4] = {0x01, 0x00, 0x00, 0xFF};
  // Refused while the attract sequence is not running, with the word split in two.
  service.send(request, 1);
  spin(20);
  service.send(request + 1, 3);
  spin(20);
  const auto step = [&] { wrapper_->execute(); };
  EXPECT_EQ(service.answer(step), 0xFF01FF01u);
  EXPECT_TRUE(wrapper_->availableWatchShutdown());
  EXPECT_FALSE(wrapper_->_bShutdownAccepted);
  // Another word is ignored.
  const uint8_t other[4] = {1, 2, 3, 4};
  service.send(other, 4);
  spin(20);
  // Allowed: accepted and the link shut down.
  wrapper_->_bShutdownAllowed = true;
  service.send(request, 4);
  bool eof = false;
  EXPECT_EQ(service.answer(step, &eof), 0xFE010001u);
  EXPECT_TRUE(wrapper_->_bShutdownAccepted);
  EXPECT_TRUE(frames([&] { return !wrapper_->availableWatchShutdown(); }))
      << "the shut link reads its end and closes";
}

TEST_F(OstravWrapperTest, ShutdownWatchClosesWithThePeerAndIsOptional) {
  {
    ShutdownService service;
    wrapper_->initialize(true);
    ASSERT_TRUE(service.accept());
    service.closePeer();
    for (int i = 0; i < 50 && wrapper_->availableWatchShutdown(); ++i) wrapper_->execute();
    EXPECT_FALSE(wrapper_->availableWatchShutdown());
  }
  wrapper_->terminate();
  wrapper_ = std::make_unique<cOstravWrapper>();
  wrapper_->initialize(true);  // nobody listens: no watch
  EXPECT_FALSE(wrapper_->availableWatchShutdown());
}

// The store's download fetcher: answers the search and sends reports.
class Fetcher {
public:
  explicit Fetcher(const char* address) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof(one));
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(40005);
    inet_pton(AF_INET, address, &sin.sin_addr);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) == 0;
  }
  ~Fetcher() { close(fd_); }
  bool bound() const { return bound_; }
  // The next datagram's sender, or false.
  bool receive(sockaddr_in* from, std::string* data) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 500) <= 0) return false;
    char buf[512];
    socklen_t len = sizeof(*from);
    const ssize_t n = recvfrom(fd_, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(from), &len);
    if (n < 0) return false;
    data->assign(buf, static_cast<size_t>(n));
    return true;
  }
  void sendTo(const sockaddr_in& to, const std::string& data) {
    sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }

private:
  int fd_ = -1;
  bool bound_ = false;
};

std::string report(uint32_t total, uint32_t done, uint8_t state, uint32_t deadline, size_t length = 43) {
  std::string r(length, '\0');
  auto be = [&r](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      if (at + static_cast<size_t>(i) < r.size()) r[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  };
  r[0] = 7;
  be(9, total);
  be(17, done);
  be(37, deadline);
  if (length > 42) r[42] = static_cast<char>(state);
  return r;
}

TEST_F(OstravWrapperTest, ReportWatchFindsTheFetcherAndFollowsItsReports) {
  Fetcher fetcher("0.0.0.0");
  ASSERT_TRUE(fetcher.bound());
  wrapper_->initialize(true);
  g_frame = 10000;
  wrapper_->execute();  // within the first 30 s: nothing
  sockaddr_in from{};
  std::string data;
  EXPECT_FALSE(fetcher.receive(&from, &data));
  g_frame = 30000;
  wrapper_->execute();
  ASSERT_TRUE(fetcher.receive(&from, &data)) << "the search reaches the store network's broadcast";
  EXPECT_EQ(data, std::string(1, '\x01'));
  // A stranger outside the store network is not taken for the fetcher.
  Fetcher stranger("10.0.0.2");
  sockaddr_in strangerTo = from;
  {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in bindTo{};
    bindTo.sin_family = AF_INET;
    inet_pton(AF_INET, "10.0.0.2", &bindTo.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&bindTo), sizeof(bindTo));
    sendto(s, "x", 1, 0, reinterpret_cast<const sockaddr*>(&strangerTo), sizeof(strangerTo));
    close(s);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  g_frame = 60000;
  wrapper_->execute();  // takes the stranger's datagram and ignores it
  EXPECT_EQ(ntohl(g_hostEntry_gfetcher._addr.sin_addr.s_addr), 0xC0A842FFu) << "still the broadcast address";
  g_frame = 90000;
  wrapper_->execute();
  ASSERT_TRUE(fetcher.receive(&from, &data)) << "still looking: another broadcast";
  fetcher.sendTo(from, "here");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  g_frame = 100000;
  wrapper_->execute();
  EXPECT_EQ(ntohl(g_hostEntry_gfetcher._addr.sin_addr.s_addr), 0xC0A842FFu) << "30 s have not passed";
  g_frame = 120000;
  wrapper_->execute();
  EXPECT_EQ(ntohl(g_hostEntry_gfetcher._addr.sin_addr.s_addr), 0xC0A8420Au);
  // Known: one byte every 30 s to the fetcher from the new socket.
  g_frame = 150000;
  wrapper_->execute();
  ASSERT_TRUE(fetcher.receive(&from, &data));
  EXPECT_EQ(data, std::string(1, '\x01'));
  // A short report is ignored; an unfinished transfer past its time sets the flag.
  fetcher.sendTo(from, report(10, 3, 4, 1000, 42));
  g_frame = 180000;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  wrapper_->execute();
  EXPECT_FALSE(wrapper_->_bTransferOverdue);
  fetcher.sendTo(from, report(10, 10, 4, 1000));
  g_frame = 210000;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  wrapper_->execute();
  EXPECT_FALSE(wrapper_->_bTransferOverdue) << "finished";
  fetcher.sendTo(from, report(10, 3, 3, 1000));
  g_frame = 240000;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  wrapper_->execute();
  EXPECT_FALSE(wrapper_->_bTransferOverdue) << "state 3";
  fetcher.sendTo(from, report(10, 3, 5, 0xF0000000u));
  g_frame = 270000;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  wrapper_->execute();
  EXPECT_FALSE(wrapper_->_bTransferOverdue) << "not yet due";
  fetcher.sendTo(from, report(10, 3, 5, 1000));
  g_frame = 300000;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  wrapper_->execute();
  EXPECT_TRUE(wrapper_->_bTransferOverdue);
  uint32_t total;
  std::memcpy(&total, g_OstravTransReport + 12, 4);
  EXPECT_EQ(total, 10u);
  EXPECT_EQ(g_OstravTransReport[41], 5);
}

TEST_F(OstravWrapperTest, OpenUrlCases) {
  std::atomic<int> mode{0};
  ScriptedHttpServer server("10.0.0.2", 8080, [&](const std::string&) {
    switch (mode.load()) {
      case 0:
        return ScriptedReply{{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nnews of the day\n"}};
      case 1:
        return ScriptedReply{{"HTTP/1.0 200 OK\r\n\r\nno final line feed"}};
      case 2:
        return ScriptedReply{{"HTTP/1.0 200 OK\r\nServer: x\n"}, true};
      default:
        return ScriptedReply{{}, false, true};
    }
  });
  ASSERT_TRUE(server.listening());
  char dst[64];
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/news.txt", dst, sizeof(dst)), 16);
  EXPECT_STREQ(dst, "news of the day\n");
  char small[6];
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/news.txt", small, sizeof(small)), 16);
  EXPECT_STREQ(small, "news ");
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080", dst, sizeof(dst)), 16);
  const std::vector<std::string> seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "GET /news.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(seen[2], "GET  HTTP/1.0\r\n\r\n") << "no path: an empty one";
  mode = 1;
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/a", dst, sizeof(dst)), 18) << "ends at the close";
  EXPECT_STREQ(dst, "no final line feed");
  mode = 2;
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/a", dst, sizeof(dst)), -96) << "no blank line";
  server.release();
  mode = 3;
  network::NetworkSettings s = network::networkSettings();
  s.openUrlLimitMs = 100;
  network::setNetworkSettings(s);
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/a", dst, sizeof(dst)), -96) << "the time limit";
  server.release();
  EXPECT_EQ(cHttpHelper::openURL("https://10.0.0.2/a", dst, sizeof(dst)), -94);
  EXPECT_EQ(cHttpHelper::openURL("http://", dst, sizeof(dst)), -94);
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/a", dst, 0), -94);
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8080/a", nullptr, 5), -94);
  EXPECT_EQ(cHttpHelper::openURL("http://10.0.0.2:8081/a", dst, sizeof(dst)), -98) << "refused";
  EXPECT_EQ(cHttpHelper::openURL("http://missing.host/a", dst, sizeof(dst)), -98);
}


// The wrapper fuzz target's seeds: what the fakes above send. With
// VANTOR_WRITE_NETWORK_CORPUS=1 the test writes them; otherwise it checks the committed ones.
TEST(NetworkCorpusTest, WrapperSeeds) {
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"report", std::string(1, '\0') + report(10, 3, 5, 1000)},
      {"report_short", std::string(1, '\0') + report(10, 3, 5, 1000, 42)},
      {"auth", std::string(1, '\x01') +
                   "stat=1&uri=http://files.example/base/&host=dl.example&year=2024&month=5&day=6&hour=12&"
                   "minute=0&second=0&country=KOR&timezone=3&nickname=Nick%23name&name=Store%20One&"
                   "region_name0=Seoul&place_id=1A2B"},
      {"url", std::string(1, '\x02') + "http://10.0.0.2:8080/news.txt"},
      {"url_no_path", std::string(1, '\x02') + "http://host:8080"},
      {"reply", std::string(1, '\x03') + "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nnews of the day\n"},
  };
  servicetest::checkOrWriteSeeds(std::string(GAME_CORPUS_DIR) + "/network_wrapper", seeds, "VANTOR_WRITE_NETWORK_CORPUS");
}

TEST(NetworkReaderTest, ReportAndUrlSplit) {
  uint8_t out[44] = {};
  const std::string r = report(0x01020304, 5, 4, 77);
  EXPECT_FALSE(decodeTransReport(reinterpret_cast<const uint8_t*>(r.data()), 42, out));
  ASSERT_TRUE(decodeTransReport(reinterpret_cast<const uint8_t*>(r.data()), 43, out));
  uint32_t w;
  std::memcpy(&w, out + 12, 4);
  EXPECT_EQ(w, 0x01020304u);
  std::memcpy(&w, out + 32, 4);
  EXPECT_EQ(w, 77u);
  EXPECT_EQ(out[41], 4);
  char host[512];
  char path[512];
  unsigned long port = 0;
  ASSERT_TRUE(cHttpHelper::splitURL("http://h:8080", host, &port, path));
  EXPECT_STREQ(host, "h");
  EXPECT_EQ(port, 8080u);
  EXPECT_STREQ(path, "");
  ASSERT_TRUE(cHttpHelper::splitURL("http://h/a:b", host, &port, path));
  EXPECT_EQ(port, 80u);
  EXPECT_STREQ(path, "/a:b");
  EXPECT_FALSE(cHttpHelper::splitURL("http://h:80x/", host, &port, path));
  EXPECT_FALSE(cHttpHelper::splitURL("http://:80/", host, &port, path));
  char dst[8];
  EXPECT_EQ(cHttpHelper::takeBody("HTTP/1.0 200 OK\r\n\r\nab\0cd", 24, dst, sizeof(dst)), 5);
  EXPECT_STREQ(dst, "ab");
}

}  // namespace
