// cSVAliveChecker against a UDP echo in the test's private network: the probe goes one port
// above the TCP port, carries the game clock, repeats after more than 500 ms, ignores answers
// of the wrong size or from another address, and the deadline wins over a late answer.
#include "game/network/SVAliveChecker.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "game/network/NetworkClock.h"
#include "tools/servers/ScriptedServers.h"
#include "service/tests/NetNamespace.h"

namespace {

std::atomic<int32_t> g_now{0};
int32_t fakeGameTime() { return g_now.load(); }

class SVAliveCheckerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    previous_ = network::setGameClockFunction(fakeGameTime);
    g_now = 1000;
  }
  void TearDown() override { network::setGameClockFunction(previous_); }

  // Steps the checker until its state leaves 0 (bounded in real time; the game clock stands).
  static bool stepUntilDone(cSVAliveChecker& checker) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (checker.getState() == cSVAliveChecker::kSTATE_WAIT) {
      if (std::chrono::steady_clock::now() > until) return false;
      checker.check();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static bool waitFor(const std::atomic<int>& counter, int count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.load() < count) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  network::GameClockFunction previous_ = nullptr;
};

TEST_F(SVAliveCheckerTest, ProbesThePortAboveAndTakesTheEcho) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(11877));
  cSVAliveChecker checker;
  EXPECT_EQ(checker.getResult(), -1);
  EXPECT_EQ(checker.start("127.0.0.1", 11876, 10000), 32);
  EXPECT_EQ(ntohs(checker.getServer()._addr.sin_port), 11877);
  ASSERT_TRUE(stepUntilDone(checker));
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_ANSWERED);
  EXPECT_EQ(checker.getResult(), 1000);
  EXPECT_EQ(checker.getUdpDescriptor(), -1);  // closed once answered
  ASSERT_EQ(echo.stamps().size(), 1u);
}

TEST_F(SVAliveCheckerTest, WrongSizeAndOtherAddressAreIgnored) {
  servers::UdpEcho echo;
  using R = servers::UdpEcho::REPLY;
  ASSERT_TRUE(echo.start(11877, {R::kShort, R::kLong, R::kOtherAddress, R::kEcho}));
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start("127.0.0.1", 11876, 100000), 32);
  // Each probe carries its own clock value; only the fourth is echoed properly, so the result
  // names the fourth probe when the three bad answers were passed over.
  for (int probe = 1; probe < 4; ++probe) {
    ASSERT_TRUE(waitFor(echo.received, probe));
    // Let the bad answer arrive and be read before the next probe.
    pollfd p{checker.getUdpDescriptor(), POLLIN, 0};
    ::poll(&p, 1, 2000);
    checker.check();
    EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_WAIT) << probe;
    g_now += 501;
    checker.check();  // sends the next probe
  }
  ASSERT_TRUE(stepUntilDone(checker));
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_ANSWERED);
  EXPECT_EQ(checker.getResult(), 1000 + 3 * 501);
  EXPECT_EQ(echo.stamps().size(), 4u);
}

TEST_F(SVAliveCheckerTest, ProbeRepeatsOnlyAfterMoreThan500Ms) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(11877, {servers::UdpEcho::kSilent}));
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start("127.0.0.1", 11876, 10000), 32);
  ASSERT_TRUE(waitFor(echo.received, 1));
  g_now = 1500;  // exactly 500 ms: no probe
  checker.check();
  g_now = 1501;
  checker.check();
  ASSERT_TRUE(waitFor(echo.received, 2));
  g_now = 2001;  // 500 ms after the second probe: none
  checker.check();
  g_now = 2002;
  checker.check();
  ASSERT_TRUE(waitFor(echo.received, 3));
  EXPECT_EQ(echo.stamps(), (std::vector<uint32_t>{1000, 1501, 2002}));
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_WAIT);
}

TEST_F(SVAliveCheckerTest, DeadlineWinsOverAnAnswerInTheSameCall) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(11877));
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start("127.0.0.1", 11876, 10000), 32);
  // The answer waits on the socket; the clock then passes the deadline before the next call.
  pollfd p{checker.getUdpDescriptor(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  g_now = 1000 + 10001;
  checker.check();
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_NO_ANSWER);
  EXPECT_EQ(checker.getUdpDescriptor(), -1);
}

TEST_F(SVAliveCheckerTest, SilentServerEndsInState2AtTheDeadline) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(11877, {servers::UdpEcho::kSilent}));
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start("127.0.0.1", 11876, 10000), 32);
  g_now = 11000;  // the deadline itself has not passed
  checker.check();
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_WAIT);
  g_now = 11001;
  checker.check();
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_NO_ANSWER);
  EXPECT_EQ(checker.getResult(), -1);
}

TEST_F(SVAliveCheckerTest, ClockWrapDoesNotEndTheCheckEarly) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(11877, {servers::UdpEcho::kSilent}));
  g_now = 0x7FFFFF00;  // the deadline lies past the clock's wrap
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start("127.0.0.1", 11876, 10000), 32);
  g_now = static_cast<int32_t>(0x7FFFFF00u + 5000u);
  checker.check();
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_WAIT);
  g_now = static_cast<int32_t>(0x7FFFFF00u + 10001u);
  checker.check();
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_NO_ANSWER);
}

}  // namespace
