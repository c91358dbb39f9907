// The game's hop count to the store router: a live trace in the test's private network, and
// the 0 of a library that cannot open raw sockets or of a trace that takes too many frames.
#include "game/network/RouterHops.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "service/ovtr.h"
#include "service/tests/NetNamespace.h"

namespace {

// Drives cRouterHopCounter from start through repeated execute calls, one per frame, until it
// reports that it is done. Two tests replace the trace library's system calls with the functions
// below, one replaces the name lookup, and the last sends real probes in a private network. Hooks
// and resolver outlive a single counter, so the tests that install them pass nullptr at their end.
int refuse(int) { return -1; }
int g_fd = 500;
// Gives a new number for each open with no real descriptor behind it; closed accordingly does
// nothing.
int silentOpen(int) { return g_fd++; }
int writable(int) { return 1; }
long sent(int, const void*, uint32_t length, const sockaddr_in*) { return static_cast<long>(length); }
int nothing(int) { return 0; }
void closed(int) {}
// Time stands still at 1000, so only the count of frames can end the slow trace.
uint32_t frozen() { return 1000; }

TEST(RouterHops, WithoutRawSocketsTheGameUsesZeroHops) {
  ovtrSystemHooks hooks{};
  hooks.openSocket = refuse;
  ovtrSetSystemHooks(&hooks);
  cOstravWrapper wrapper;
  cOstravWrapper::_pInstance = &wrapper;
  // Any value but 0 would do: it shows that the counter really writes its 0 here.
  wrapper._nRouterHops = 7;
  network::cRouterHopCounter counter;
  ASSERT_TRUE(counter.start("10.0.0.1"));
  EXPECT_TRUE(counter.execute()) << "the first step fails: done at once";
  EXPECT_EQ(counter.getHops(), 0);
  EXPECT_EQ(wrapper._nRouterHops, 0);
  EXPECT_EQ(ovtrGetStatus(), OVTR_STATUS_NONE) << "the library is finalised";
  // The wrapper lives on this test's stack, so the global pointer must not outlast it.
  cOstravWrapper::_pInstance = nullptr;
  ovtrSetSystemHooks(nullptr);
}

TEST(RouterHops, ASlowTraceIsGivenUpAfter166Frames) {
  const ovtrSystemHooks hooks{silentOpen, writable, sent, nothing, nullptr, closed, frozen};
  ovtrSetSystemHooks(&hooks);
  network::cRouterHopCounter counter;
  ASSERT_TRUE(counter.start("10.0.0.1"));
  int frames = 0;
  while (!counter.execute() && frames < 1000) ++frames;
  // The call that returns true is not counted in the loop: 165 unfinished calls and the last one
  // make 166. The bound of 1000 keeps a counter that never gives up from hanging the test.
  EXPECT_EQ(frames + 1, network::cRouterHopCounter::kFrameLimit);
  EXPECT_EQ(counter.getHops(), 0);
  ovtrSetSystemHooks(nullptr);
}

int unknown(const char*, in_addr*, bool* found) {
  *found = false;
  return 0;
}
int lookupFails(const char*, in_addr*, bool*) { return 2; }

TEST(RouterHops, AnUnknownRouterNameGivesZero) {
  // A lookup that works but finds nothing and a lookup that fails must end alike: start refuses
  // and the counter is already done.
  for (network::ResolverFunction resolver : {unknown, lookupFails}) {
    network::setResolverFunction(resolver);
    network::cRouterHopCounter counter;
    EXPECT_FALSE(counter.start("storerouter"));
    EXPECT_TRUE(counter.isDone());
    EXPECT_EQ(counter.getHops(), 0);
    EXPECT_EQ(ovtrGetStatus(), OVTR_STATUS_NONE);
  }
  network::setResolverFunction(nullptr);
}

TEST(RouterHops, LiveTraceToTheNamespacesRouterIsOneHop) {
  std::string reason;
  if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
  // Opened only to learn whether raw sockets are allowed.
  const int probe = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (probe < 0) GTEST_SKIP() << "no privilege for raw sockets here";
  ::close(probe);
  network::cRouterHopCounter counter;
  ASSERT_TRUE(counter.start("10.0.0.1"));
  // Frames of a few ms each: the answer on lo comes well inside the 166 frames.
  for (int i = 0; i < network::cRouterHopCounter::kFrameLimit && !counter.execute(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(counter.isDone());
  EXPECT_EQ(counter.getHops(), 1);
}

}  // namespace
