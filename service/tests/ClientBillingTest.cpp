// The client's billing mode (never started by the game): the report after authentication,
// play billings with their parameter list and a refusal, against a fake billing host that
// unpacks the bodies with the shared alphabet and scramble.
#include "service/ovAbEx.h"
#include "service/ovAbExCmn.h"
#include "tools/servers/HttpServer.h"
#include "service/tests/NetNamespace.h"
#include "service/tests/TestCabinet.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using servers::ScriptedHttpServer;
using servers::ScriptedReply;
using servers::httpReply;
using servers::serviceReply;

namespace {

ovAbExAddrSlot slot(const char* text) {
  ovAbExAddrSlot s{};
  in_addr a{};
  inet_pton(AF_INET, text, &a);
  std::memcpy(s.bytes, &a.s_addr, 4);
  return s;
}

std::string unpackBilling(const std::string& request) {
  const std::string body = request.substr(request.find("\r\n\r\n") + 4);
  std::vector<char> raw(body.size() + 4);
  const int32_t n = ovAbExSysBase64DecodeEx(raw.data(), body.data(), static_cast<int32_t>(body.size()), abgSbase64);
  std::string text(static_cast<size_t>(n), '\0');
  ovAbExSysCrypt(text.data(), raw.data(), n);
  return text;
}

std::string packBilling(const std::string& text) {
  std::string scrambled(text.size(), '\0');
  ovAbExSysCrypt(scrambled.data(), text.data(), static_cast<int32_t>(text.size()));
  std::string out((text.size() + 2) / 3 * 4, '\0');
  ovAbExSysBase64EncodeEx(out.data(), scrambled.data(), static_cast<int32_t>(text.size()), abgSbase64);
  return out;
}

class ClientBillingTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    if (!cabinet_.started()) GTEST_SKIP() << "no cabinet platform";
    ovAbExSysInitCrcTable();
    auth_ = std::make_unique<ScriptedHttpServer>("10.0.0.2", 80, [](const std::string&) {
      return ScriptedReply{{serviceReply(
          "stat=1&uri=u&host=h&year=2024&month=5&day=6&hour=12&minute=0&second=0", true)}};
    });
    bill_ = std::make_unique<ScriptedHttpServer>("10.0.0.3", 80, [this](const std::string& request) {
      const std::string text = unpackBilling(request);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        bodies_.push_back(text);
      }
      const std::string answer = refuse_.load() ? "st=NG" : "st=OK&bn=A0000000123&ti=10.0.0.1";
      return ScriptedReply{{httpReply("HTTP/1.0 200 OK", {"Content-Type: application/x-torv-stream"},
                                  packBilling(answer))}};
    });
    ASSERT_TRUE(auth_->listening() && bill_->listening());
    work_.resize(330888 + 1024);
    param_.pGameId = "KWZP";
    param_.pGameVer = "3.00";
    param_.pSerialId = "A0000000123";
    param_.nFamily = 4;
    param_.router = slot("10.0.0.1");
    param_.authServer = slot("10.0.0.2");
    param_.billServer = slot("10.0.0.3");
    param_.nHops = 3;
  }
  void TearDown() override {
    ovAbExFinish();
    auth_.reset();
    bill_.reset();
  }

  int32_t frame() {
    ovAbExExecServer();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return ovAbExGetStat();
  }

  // Frames until the queue is empty (bounded in wall-clock time, for the peers' threads to be
  // scheduled on a loaded machine); the statuses seen.
  std::vector<int32_t> drain() {
    std::vector<int32_t> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const int32_t s = frame();
      if (seen.empty() || seen.back() != s) seen.push_back(s);
      if (abgCmdList.pHead == nullptr) break;
    }
    return seen;
  }

  std::vector<std::string> bodies() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
  }

  servicetest::TestCabinet cabinet_;
  std::unique_ptr<ScriptedHttpServer> auth_;
  std::unique_ptr<ScriptedHttpServer> bill_;
  std::atomic<bool> refuse_{false};
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::vector<unsigned char> work_;
  ovAbExInitParam param_{};
};

TEST_F(ClientBillingTest, ReportPlaysAndRefusal) {
  uint32_t mode = 1;
  ASSERT_EQ(ovAbExInit(work_.data(), &mode, &param_), 0);
  EXPECT_EQ(abgInfo.nBillTimeout[0], 70000u);
  ovAbExOption opt{};
  opt.a = 1000;
  opt.b = 80000;
  opt.c = 5;
  ASSERT_EQ(ovAbExSetOption(7, &opt), 0);
  EXPECT_EQ(abgInfo.nBillTimeout[0], 60000u);
  EXPECT_EQ(abgInfo.nBillTimeout[1], 80000u);
  int32_t stat[2];
  EXPECT_EQ(ovAbExGetBillingStat(stat), -94);
  const std::vector<int32_t> seen = drain();
  EXPECT_EQ(seen.back(), 104);
  ASSERT_EQ(bodies().size(), 1u);
  EXPECT_EQ(bodies()[0], "zk=1&gi=KWZP&gv=3.00&bn=A0000000123&ti=10.0.0.1&ss=0&db=0,0,0,0,0,0,0,0");
  // A play with a parameter entry.
  ASSERT_EQ(ovAbExSetBillingParam(5, 7, "&p=1"), 0);
  EXPECT_EQ(ovAbExSetBillingParam(64, 1, ""), -97);
  EXPECT_EQ(ovAbExSetBillingParam(1, 1000000, ""), -97);
  ASSERT_EQ(ovAbExBillingRequest(3, 2, "&tx=a"), 0);
  EXPECT_EQ(ovAbExBillingRequest(0x10040, 1, ""), -97) << "the item is taken as 16 bits";
  EXPECT_EQ(ovAbExBillingRequest(1, 1000000, ""), -97);
  EXPECT_EQ(ovAbExBillingRequest(1, 1, "12345678901234567890123"), -97);
  ASSERT_EQ(ovAbExGetBillingStat(stat), 0);
  EXPECT_EQ(stat[0], 1001);
  EXPECT_EQ(stat[1], 1);
  drain();
  ASSERT_EQ(bodies().size(), 2u);
  EXPECT_EQ(bodies()[1],
            "zk=5&gi=KWZP&gv=3.00&bn=A0000000123&ti=10.0.0.1&sc=3&sn=2&st=2&ss=1&tx=a\nsc=5&sn=7&st=7&p=1");
  // A refused play: reported once, then idle; the billing state says refused.
  refuse_ = true;
  ASSERT_EQ(ovAbExBillingRequest(3, 1, ""), 0);
  const std::vector<int32_t> refused = drain();
  bool sawRefusal = false;
  for (int32_t s : refused) sawRefusal = sawRefusal || s == -599;
  EXPECT_TRUE(sawRefusal);
  EXPECT_EQ(frame(), 104);
  ovAbExDebugLog log{};
  ASSERT_TRUE(ovAbExCmnReadDebugLog(&log));
  EXPECT_EQ(log.counter[0], 1u) << "one successful play since the report";
  EXPECT_EQ(log.counter[1], 1u) << "one failed play";
  EXPECT_EQ(log.counter[5], 1u) << "one refusal";
  ovAbExDebugLibInfo info{};
  ASSERT_EQ(ovAbExDebugGetLibInfo(&info), 0);
  EXPECT_EQ(info.nLastBillStatus, 200);
  EXPECT_EQ(info.nHops, 3);
}

TEST_F(ClientBillingTest, PlayBillingStateFollowsTheRequest) {
  uint32_t mode = 1;
  ASSERT_EQ(ovAbExInit(work_.data(), &mode, &param_), 0);
  drain();
  ASSERT_EQ(ovAbExBillingRequest(1, 1, ""), 0);
  int32_t stat[2];
  int32_t last = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (abgCmdList.pHead != nullptr && std::chrono::steady_clock::now() < deadline) {
    frame();
    if (abgCmdList.pHead != nullptr && ovAbExGetBillingStat(stat) == 0) last = stat[0];
  }
  EXPECT_TRUE(last == 1002 || last == 1003) << last;
  EXPECT_EQ(abgCmdList.pHead, nullptr);
}

}  // namespace
