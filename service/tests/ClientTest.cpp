// The service client against a scripted online-service host in the test's private network,
// with an injected clock (wall clock and calendar move together).
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"
#include "tools/servers/HttpServer.h"
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using servers::ScriptedHttpServer;
using servers::ScriptedReply;
using servers::serviceReply;

namespace {

std::atomic<int64_t> g_now{0};  // seconds since 1970, the cabinet's local time read as UTC

void fakeTmr(int32_t t[2]) {
  t[0] = static_cast<int32_t>(g_now.load());
  t[1] = 0;
}

void fakeRtc(ovAbExRtcDate* d) {
  const time_t t = static_cast<time_t>(g_now.load());
  tm g{};
  gmtime_r(&t, &g);
  *d = {g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec};
}

int64_t at(int y, int mo, int d, int h, int mi, int s) {
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return timegm(&t);
}

ovAbExAddrSlot slot(const char* text) {
  ovAbExAddrSlot s{};
  in_addr a{};
  inet_pton(AF_INET, text, &a);
  std::memcpy(s.bytes, &a.s_addr, 4);
  return s;
}

class ClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    g_now = at(2024, 5, 6, 12, 0, 0);
    ovAbExSysSetClock(fakeTmr, fakeRtc);
    work_.resize(330120);
    param_.pGameId = "KWZP";
    param_.pGameVer = "3.00";
    param_.pSerialId = serial_.c_str();
    param_.nFamily = 4;
    param_.router = slot("10.0.0.1");
    param_.authServer = slot("10.0.0.2");
    param_.billServer = slot("10.0.0.3");
    param_.nHops = -1;
    server_ = std::make_unique<ScriptedHttpServer>("10.0.0.2", 80, [this](const std::string& request) {
      return answer(request);
    });
    ASSERT_TRUE(server_->listening());
  }
  void TearDown() override {
    ovAbExFinish();
    server_.reset();
    ovAbExSysSetClock(nullptr, nullptr);
  }

  // The host's answers: authentication by the set stat value, the server clock an hour ahead.
  ScriptedReply answer(const std::string& request) {
    if (request.find("POST /sys/servlet/DownloadOrder ") == 0)
      return ScriptedReply{{serviceReply("stat=1&uri=http://files.example/pkg&size=10", true)}};
    const time_t server = static_cast<time_t>(g_now.load() + offset_.load());
    tm g{};
    gmtime_r(&server, &g);
    char text[512];
    std::snprintf(text, sizeof(text),
                  "stat=%d&uri=http://files.example/&host=dl.example&name=Store%%20One&nickname=Nick&"
                  "year=%d&month=%d&day=%d&hour=%d&minute=%d&second=%d&place_id=1A2B",
                  stat_.load(), g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec);
    return ScriptedReply{{serviceReply(text, true)}};
  }

  int32_t init(uint32_t mode = 0) { return ovAbExInit(work_.data(), &mode, &param_); }

  // One frame as the wrapper runs it: a step, then the status.
  int32_t frame() {
    ovAbExExecServer();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return ovAbExGetStat();
  }

  // Frames until the status is wanted (bounded); the statuses seen, in order, without repeats.
  std::vector<int32_t> runUntil(int32_t wanted, int maxFrames = 0) {
    std::vector<int32_t> seen;
    // Without a frame count the bound is wall-clock time: the peer's thread answers when a
    // loaded machine schedules it, however many frames that takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; maxFrames > 0 ? i < maxFrames : std::chrono::steady_clock::now() < deadline; ++i) {
      const int32_t s = frame();
      if (seen.empty() || seen.back() != s) seen.push_back(s);
      if (s == wanted) break;
    }
    return seen;
  }

  static bool contains(const std::vector<int32_t>& v, int32_t x) {
    for (int32_t y : v)
      if (y == x) return true;
    return false;
  }

  std::string serial_ = "A0000000123";
  std::vector<unsigned char> work_;
  ovAbExInitParam param_{};
  std::unique_ptr<ScriptedHttpServer> server_;
  std::atomic<int> stat_{1};
  std::atomic<int64_t> offset_{3600};  // read by the host's thread
};

TEST_F(ClientTest, InitRefusals) {
  const struct {
    const char* name;
    void (*change)(ovAbExInitParam*);
    int32_t result;
  } cases[] = {
      {"family 6", [](ovAbExInitParam* p) { p->nFamily = 6; }, -97},
      {"router on loopback", [](ovAbExInitParam* p) { p->router = slot("127.0.0.1"); }, -97},
      {"router in 0/8", [](ovAbExInitParam* p) { p->router = slot("0.1.2.3"); }, -97},
      {"auth host 240/4", [](ovAbExInitParam* p) { p->authServer = slot("240.0.0.1"); }, -97},
      {"hops 100", [](ovAbExInitParam* p) { p->nHops = 100; }, -97},
      {"hops -2", [](ovAbExInitParam* p) { p->nHops = -2; }, -97},
      {"version of 6", [](ovAbExInitParam* p) { p->pGameVer = "3.0000"; }, -97},
      {"game id of 9", [](ovAbExInitParam* p) { p->pGameId = "ABCDEFGHI"; }, -97},
      {"serial of 12", [](ovAbExInitParam* p) { p->pSerialId = "A00000001234"; }, -97},
      {"no game id", [](ovAbExInitParam* p) { p->pGameId = nullptr; }, -97},
  };
  for (const auto& c : cases) {
    ovAbExInitParam p = param_;
    c.change(&p);
    uint32_t mode = 0;
    EXPECT_EQ(ovAbExInit(work_.data(), &mode, &p), c.result) << c.name;
    EXPECT_EQ(ovAbExGetStat(), -199) << c.name;
    EXPECT_EQ(ovAbExAuthRequest(), -99) << c.name;
  }
  uint32_t mode = 2;
  EXPECT_EQ(ovAbExInit(work_.data(), &mode, &param_), -97);
  mode = 0;
  EXPECT_EQ(ovAbExInit(nullptr, &mode, &param_), -98);
  EXPECT_EQ(ovAbExInit(work_.data(), nullptr, &param_), -97);
  EXPECT_EQ(ovAbExInit(work_.data(), &mode, nullptr), -97);
  ovAbExInitParam bill = param_;
  bill.billServer = slot("127.0.0.9");
  mode = 1;
  EXPECT_EQ(ovAbExInit(work_.data(), &mode, &bill), -97);
  mode = 0;
  EXPECT_EQ(ovAbExInit(work_.data(), &mode, &bill), 0) << "the billing host only counts in mode 1";
}

TEST_F(ClientTest, AuthenticatesAndReadsTheReply) {
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(abgInfo.nSpread60, 6);
  EXPECT_EQ(abgInfo.nSpread300, 246);
  EXPECT_STREQ(abgInfo.sysInfo.szIpText, "10.0.0.1");
  EXPECT_EQ(ovAbExGetStat(), 101);
  const std::vector<int32_t> seen = runUntil(103);
  ASSERT_EQ(seen.back(), 103);
  EXPECT_EQ(seen.front(), 102);
  char* value = nullptr;
  ASSERT_EQ(ovAbExGetAuthResponse("uri=", &value), 0);
  EXPECT_STREQ(value, "http://files.example/");
  ASSERT_EQ(ovAbExGetAuthResponse("name=", &value), 0);
  EXPECT_STREQ(value, "Store One");
  ASSERT_EQ(ovAbExGetAuthResponse("place_id=", &value), 0);
  EXPECT_STREQ(value, "1A2B");
  EXPECT_EQ(ovAbExGetAuthResponse("absent=", &value), -97);
  EXPECT_EQ(ovAbExGetAuthResponse("=", &value), -97);
  EXPECT_EQ(ovAbExGetAuthResponse("a=b=", &value), -97);
  EXPECT_EQ(ovAbExGetAuthResponse("uri", &value), -97);
  // The server clock runs an hour ahead of the cabinet's.
  EXPECT_EQ(abgInfo.nClockSign, 1);
  EXPECT_EQ(abgInfo.nClockOffset, 3600);
  ovAbExRtcDate date{};
  ASSERT_EQ(ovAbExGetServerTime(&date), 0);
  EXPECT_EQ(date.hour, 13);
  // The request on the wire.
  const std::vector<std::string> requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].find("POST /sys/servlet/PowerOn HTTP/1.0\r\nConnection: Close\r\nPragma: DFI\r\n"
                             "User-Agent: KESTRAVON/ver1.0\r\nHost: localhost\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "),
            0u)
      << requests[0];
}

TEST_F(ClientTest, RefusalIsReportedOnceThenRetriedAfterTheWait) {
  stat_ = -1;
  ASSERT_EQ(init(), 0);
  std::vector<int32_t> seen = runUntil(-499);
  ASSERT_EQ(seen.back(), -499);
  EXPECT_EQ(frame(), 105);
  EXPECT_EQ(ovAbExAuthRequest(), -92);
  // 15 minutes and the 6-second spread: still waiting at the limit, free just past it.
  g_now += 900 + 6;
  EXPECT_EQ(frame(), 105);
  EXPECT_EQ(server_->connections(), 1);
  g_now += 1;
  EXPECT_EQ(frame(), 105) << "reported once more as it ends";
  stat_ = 1;
  seen = runUntil(103);
  EXPECT_EQ(seen.front(), 101);
  EXPECT_EQ(seen.back(), 103);
  EXPECT_EQ(server_->connections(), 2);
  EXPECT_EQ(frame(), 103);
}

TEST_F(ClientTest, WithoutAutoReauthenticationAFailureDropsTheRequest) {
  stat_ = -2;
  ASSERT_EQ(init(), 0);
  ovAbExOption opt{};
  opt.a = 0;
  ASSERT_EQ(ovAbExSetOption(1, &opt), 0);
  EXPECT_EQ(runUntil(-499).back(), -499);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(abgCmdList.pHead, nullptr);
  g_now += 3600;
  runUntil(101, 10);
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(server_->connections(), 1);
}

TEST_F(ClientTest, OptionRules) {
  ASSERT_EQ(init(), 0);
  ovAbExOption opt{};
  opt.a = 3;
  EXPECT_EQ(ovAbExSetOption(3, &opt), -97);
  EXPECT_EQ(ovAbExSetOption(9, &opt), -97);
  EXPECT_EQ(ovAbExSetOption(3, nullptr), -97);
  opt.a = 1;
  EXPECT_EQ(ovAbExSetOption(2, &opt), -97);
  EXPECT_EQ(ovAbExSetOption(7, &opt), -95);
  opt = {};
  opt.a = 1000;
  opt.b = 70000;
  opt.c = -5;
  ASSERT_EQ(ovAbExSetOption(6, &opt), 0);
  EXPECT_EQ(abgInfo.nAuthTimeout[0], 60000u);
  EXPECT_EQ(abgInfo.nAuthTimeout[1], 70000u);
  EXPECT_EQ(abgInfo.nAuthTimeout[2], 60000u);
  ovAbExExecServer();
  opt = {};
  opt.a = 1;
  EXPECT_EQ(ovAbExSetOption(1, &opt), -96);
  EXPECT_EQ(ovAbExSetOption(8, &opt), -96);
  opt.a = 1000;
  EXPECT_EQ(ovAbExSetOption(4, &opt), 0);
  EXPECT_EQ(abgInfo.nRetryWait, 1000u + 6000u);
  opt.a = 3600001;
  EXPECT_EQ(ovAbExSetOption(4, &opt), -97);
  opt = {};
  opt.a = 23;
  opt.b = 59;
  opt.c = 59;
  EXPECT_EQ(ovAbExSetOption(5, &opt), 0);
  opt.a = 24;
  EXPECT_EQ(ovAbExSetOption(5, &opt), -97);
}

TEST_F(ClientTest, OptionEightPrebuildsBothBodies) {
  ASSERT_EQ(init(), 0);
  std::vector<unsigned char> area(307200);
  ovAbExOption opt{};
  opt.pArea = area.data();
  ASSERT_EQ(ovAbExSetOption(8, &opt), 0);
  EXPECT_NE(abgInfo.pAuthBody[0], '\0');
  EXPECT_NE(abgInfo.pDlBody[0], '\0');
  opt.pArea = nullptr;
  EXPECT_EQ(ovAbExSetOption(8, &opt), -97);
  // The frames only copy the cached bodies: authentication and download instruction work.
  ASSERT_EQ(runUntil(103).back(), 103);
  ASSERT_EQ(ovAbExDlInstrRequest(), 0);
  ASSERT_EQ(runUntil(107).back(), 107);
  EXPECT_EQ(frame(), 104);
}

TEST_F(ClientTest, DownloadInstructionIsReportedOnceThenIdle) {
  ASSERT_EQ(init(), 0);
  char* uri = nullptr;
  EXPECT_EQ(ovAbExDlInstrRequest(), -94);
  EXPECT_EQ(ovAbExGetDlInstrFileUri(&uri), -94);
  ASSERT_EQ(runUntil(103).back(), 103);
  EXPECT_EQ(ovAbExGetDlInstrFileUri(&uri), -84);
  ASSERT_EQ(ovAbExDlInstrRequest(), 0);
  const std::vector<int32_t> seen = runUntil(107);
  ASSERT_EQ(seen.back(), 107);
  EXPECT_TRUE(contains(seen, 106));
  EXPECT_EQ(frame(), 104);
  EXPECT_EQ(frame(), 104);
  ASSERT_EQ(ovAbExGetDlInstrFileUri(&uri), 0);
  EXPECT_STREQ(uri, "http://files.example/pkg");
  EXPECT_EQ(ovAbExGetDlInstrFileUri(nullptr), -97);
}

TEST_F(ClientTest, RevalidationMoments) {
  serial_ = "A0000000000";  // spread 0
  param_.pSerialId = serial_.c_str();
  offset_ = 0;
  g_now = at(2024, 5, 6, 6, 59, 59);
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(runUntil(103).back(), 103);
  uint32_t seven = 0;
  const ovAbExRtcDate today7{2024, 5, 6, 7, 0, 0};
  ASSERT_TRUE(ovAbExSysRtcDateToCount(&today7, &seven));
  EXPECT_EQ(abgInfo.nRevalCount, seven);
  g_now = at(2024, 5, 6, 7, 0, 0);
  ovAbExSetRevalTimeCount();
  EXPECT_EQ(abgInfo.nRevalCount, seven + 86400);
  // Due one second past the moment; the lock holds it, and so does a queued request.
  g_now = at(2024, 5, 6, 6, 59, 59);
  ovAbExSetRevalTimeCount();
  g_now = at(2024, 5, 6, 7, 0, 1);
  ASSERT_EQ(ovAbExLockAuthRevalidation(), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(frame(), 103);
  ASSERT_EQ(ovAbExUnlockAuthRevalidation(), 0);
  EXPECT_EQ(frame(), 101);
  EXPECT_EQ(abgInfo.bAuth, 0);
  EXPECT_EQ(ovAbExLockAuthRevalidation(), -94);
  const std::vector<int32_t> seen = runUntil(103);
  EXPECT_EQ(seen.back(), 103);
  EXPECT_EQ(server_->connections(), 2);
  EXPECT_EQ(abgInfo.nRevalCount, seven + 86400);
}

TEST_F(ClientTest, BusyLockAndFullQueue) {
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(runUntil(103).back(), 103);
  frame();
  frame();  // the authentication request leaves the queue
  ASSERT_EQ(abgCmdList.pHead, nullptr);
  ovAbExSysCsIn(&abgCs);
  EXPECT_EQ(ovAbExGetStat(), -198);
  EXPECT_EQ(ovAbExDlInstrRequest(), -89);
  ovAbExOption opt{};
  EXPECT_EQ(ovAbExSetOption(4, &opt), -89);
  ovAbExExecServer();  // skips the frame
  ovAbExSysCsOut(&abgCs);
  for (int i = 0; i < kOvAbExCmdMax; ++i) ASSERT_EQ(ovAbExDlInstrRequest(), 0) << i;
  EXPECT_EQ(ovAbExDlInstrRequest(), -90);
  int32_t count = 0;
  ovAbExDebugRequest* list = nullptr;
  ASSERT_EQ(ovAbExDebugGetRequestList(&count, &list), 0);
  EXPECT_EQ(count, 64);
  EXPECT_EQ(list[0].nType, 3);
}

TEST_F(ClientTest, BillingCallsNeedModeOne) {
  ASSERT_EQ(init(), 0);
  int32_t out[2];
  EXPECT_EQ(ovAbExBillingRequest(0, 1, ""), -95);
  EXPECT_EQ(ovAbExSetBillingParam(0, 1, ""), -95);
  EXPECT_EQ(ovAbExGetBillingStat(out), -95);
  ovAbExDebugLibInfo info{};
  ASSERT_EQ(ovAbExDebugGetLibInfo(&info), 0);
  EXPECT_EQ(info.nRetryWait, 900000u);
  EXPECT_STREQ(info.szUserAgent, "KESTRAVON/ver1.0");
  EXPECT_EQ(std::string(info.szGameId, 4), "KWZP");
}

TEST(ClientQueueTest, ConversionsAndQueueOrder) {
  abgInfo.nLastError = 110;
  EXPECT_EQ(ovAbExConvHttpErrorCode(0, 0, -100), -498);
  EXPECT_EQ(ovAbExConvHttpErrorCode(1, 1, -100), -698);
  EXPECT_EQ(ovAbExConvHttpErrorCode(1, 0, -100), -598);
  EXPECT_EQ(ovAbExConvHttpErrorCode(2, 0, -100), -798);
  EXPECT_EQ(ovAbExConvHttpErrorCodeBillingStat(-100), -1598);
  abgInfo.nLastError = 111;
  EXPECT_EQ(ovAbExConvHttpErrorCode(0, 0, -100), -497);
  EXPECT_EQ(ovAbExConvHttpErrorCode(2, 0, -300), -198);
  EXPECT_EQ(ovAbExConvHttpErrorCodeBillingStat(-100), -1597);
  EXPECT_EQ(ovAbExConvCmnErrorCode(0, 0, -41), -499);
  EXPECT_EQ(ovAbExConvCmnErrorCode(2, 0, -43), -799);
  EXPECT_EQ(ovAbExConvCmnErrorCode(1, 1, -31), -699);
  EXPECT_EQ(ovAbExConvCmnErrorCode(1, 0, -52), -599);
  EXPECT_EQ(ovAbExConvCmnErrorCode(0, 0, -21), -198);
  EXPECT_EQ(abgLastLibError, -21);
  EXPECT_EQ(ovAbExConvCmnErrorCodeBillingStat(-33), -1599);
  EXPECT_EQ(ovAbExConvCmnErrorCodeBillingStat(-11), -1199);
  abgInfo.nLastError = 0;
  ovAbExInitCmdList();
  ovAbExCmdHandle* a = ovAbExCreateCmdHandle();
  ovAbExCmdHandle* b = ovAbExCreateCmdHandle();
  ovAbExCmdHandle* c = ovAbExCreateCmdHandle();
  ovAbExEntryCmdHandle(a);
  ovAbExEntryCmdHandle(b);
  ovAbExEntryCmdHandle(c);
  ovAbExReleaseCmdHandle(c);
  EXPECT_EQ(abgCmdList.pTail, b);
  ovAbExReleaseCmdHandle(a);
  EXPECT_EQ(ovAbExGetCmdListHead(), b);
  ovAbExDestroyCmdHandle(a);
  EXPECT_EQ(ovAbExCreateCmdHandle(), a) << "the first free handle again";
}

}  // namespace
