// Delayed callbacks on the game clock: when they fire, cancelling, the slot limit, pausing and
// requests made from a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Timer.h"
#include "game/tests/app/ClockFixture.h"
#include "game/util/DelayCallbackManager.h"

namespace {

struct Fired {
  std::string name;
  int32_t type;
  int32_t at;  // game time
};

class DelayCallbackTest : public clock_test::ClockFixture {
protected:
  static void record(void* user, int32_t type, const char* name) {
    static_cast<DelayCallbackTest*>(user)->fired.push_back({name, type, cTimer::getGameTime()});
  }

  bool request(const char* name, int32_t delay, DELAY_CALLBACK_TYPE type = DELAY_CALLBACK_TYPE_SOUND) {
    return manager.requestCallback(name, delay, &DelayCallbackTest::record, this, type);
  }

  // Frames of 16 ms, each followed by the manager's update.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame(16);
      manager.update();
    }
  }

  cDelayCallbackManager manager;
  std::vector<Fired> fired;
};

TEST_F(DelayCallbackTest, FiresOnceOnTheFirstUpdateStrictlyPastItsDueTime) {
  ASSERT_TRUE(request("stamp", 500));
  EXPECT_EQ(manager.getUsedCount(), 1);
  // Frames land exactly on 500: it is not yet due there.
  for (int i = 0; i < 5; ++i) {
    frame(100);
    manager.update();
  }
  EXPECT_TRUE(fired.empty());
  frame(1);
  manager.update();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].name, "stamp");
  EXPECT_EQ(fired[0].type, DELAY_CALLBACK_TYPE_SOUND);
  EXPECT_EQ(fired[0].at, 501);
  run(100);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(manager.getUsedCount(), 0);
}

TEST_F(DelayCallbackTest, DelayZeroFiresOnTheNextFrameThatMovesTime) {
  ASSERT_TRUE(request("now", 0));
  manager.update();  // same frame: not past due
  frame(0);
  manager.update();
  EXPECT_TRUE(fired.empty());
  frame(1);
  manager.update();
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(DelayCallbackTest, CancelByNameByTypeAndAll) {
  ASSERT_TRUE(request("rank", 100));
  ASSERT_TRUE(request("rank", 200));
  ASSERT_TRUE(request("card", 100, DELAY_CALLBACK_TYPE_DEFAULT));
  ASSERT_TRUE(request("frame", 100));
  manager.cancelCallback("rank");
  EXPECT_EQ(manager.getUsedCount(), 2);
  manager.cancelCallback(DELAY_CALLBACK_TYPE_DEFAULT);
  EXPECT_EQ(manager.getUsedCount(), 1);
  run(20);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].name, "frame");
  ASSERT_TRUE(request("a", 10));
  ASSERT_TRUE(request("b", 10));
  manager.cancelCallbackAll();
  EXPECT_EQ(manager.getUsedCount(), 0);
  run(5);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(DelayCallbackTest, NamesAreCutTo31Characters) {
  const std::string longName(40, 'n');
  ASSERT_TRUE(request(longName.c_str(), 10));
  manager.cancelCallback(longName.substr(0, 31).c_str());
  EXPECT_EQ(manager.getUsedCount(), 0);
  ASSERT_TRUE(request(longName.c_str(), 10));
  run(2);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].name, longName.substr(0, 31));
}

TEST_F(DelayCallbackTest, The65thRequestIsRefused) {
  for (int i = 0; i < cDelayCallbackManager::kSlotCount; ++i) {
    ASSERT_TRUE(request(("cue" + std::to_string(i)).c_str(), 50 + i)) << i;
  }
  EXPECT_FALSE(request("one more", 10));
  EXPECT_EQ(manager.getUsedCount(), 64);
  // Type 0 marks a free slot and can never be requested.
  manager.cancelCallback("cue0");
  EXPECT_FALSE(request("zero", 10, DELAY_CALLBACK_TYPE_NONE));
  EXPECT_TRUE(request("one more", 10));
  run(10);
  EXPECT_EQ(fired.size(), 64u);
}

TEST_F(DelayCallbackTest, NothingFallsDueWhilePaused) {
  ASSERT_TRUE(request("pause", 100));
  cTimer::pause();
  run(50);
  EXPECT_TRUE(fired.empty());
  cTimer::resume();
  run(7);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].at, 112);
}

// Requests again from its own callback, with the delay given in the user data.
struct Chain {
  cDelayCallbackManager* manager;
  std::vector<int32_t> times;
  int32_t delay;
  static void again(void* user, int32_t, const char* name) {
    Chain* chain = static_cast<Chain*>(user);
    chain->times.push_back(cTimer::getGameTime());
    if (chain->times.size() < 3) chain->manager->requestCallback(name, chain->delay, &Chain::again, user, DELAY_CALLBACK_TYPE_SOUND);
  }
  static void cancelSelf(void* user, int32_t, const char* name) {
    Chain* chain = static_cast<Chain*>(user);
    chain->times.push_back(cTimer::getGameTime());
    chain->manager->cancelCallback(name);
  }
};

TEST_F(DelayCallbackTest, ARequestFromACallbackFiresInALaterUpdate) {
  for (int32_t delay : {0, -1000}) {
    SCOPED_TRACE(delay);
    Chain chain{&manager, {}, delay};
    // With a free slot in front of it.
    ASSERT_TRUE(request("filler", 1000000));
    ASSERT_TRUE(manager.requestCallback("chain", 0, &Chain::again, &chain, DELAY_CALLBACK_TYPE_SOUND));
    ASSERT_TRUE(request("filler2", 1000000));
    manager.cancelCallback("filler");
    const int32_t start = cTimer::getGameTime();
    for (int i = 0; i < 5; ++i) {
      frame(16);
      manager.update();
    }
    EXPECT_EQ(chain.times, (std::vector<int32_t>{start + 16, start + 32, start + 48}));
    manager.cancelCallbackAll();
  }
}

// Two requests from one callback: the second lands in a slot behind the running one, which the
// same update is still to visit.
struct Pair {
  cDelayCallbackManager* manager;
  std::vector<std::string> fired;
  static void first(void* user, int32_t, const char*) {
    Pair* pair = static_cast<Pair*>(user);
    pair->fired.push_back("first");
    pair->manager->requestCallback("a", -500, &Pair::later, user, DELAY_CALLBACK_TYPE_SOUND);
    pair->manager->requestCallback("b", -500, &Pair::later, user, DELAY_CALLBACK_TYPE_SOUND);
  }
  static void later(void* user, int32_t, const char* name) { static_cast<Pair*>(user)->fired.push_back(name); }
};

TEST_F(DelayCallbackTest, RequestsBehindTheRunningSlotWaitForTheNextUpdate) {
  Pair pair{&manager, {}};
  // Slots: 0 keep, 1 first, 2 free, 3 keep2. Firing slot 1 frees it: "a" takes it, "b" slot 2,
  // which the update reaches before it has visited as many slots as were in use.
  ASSERT_TRUE(request("keep", 1000000));
  ASSERT_TRUE(manager.requestCallback("first", 0, &Pair::first, &pair, DELAY_CALLBACK_TYPE_SOUND));
  ASSERT_TRUE(request("gap", 1000000));
  ASSERT_TRUE(request("keep2", 1000000));
  manager.cancelCallback("gap");
  frame(16);
  manager.update();
  EXPECT_EQ(pair.fired, (std::vector<std::string>{"first"}));
  frame(16);
  manager.update();
  EXPECT_EQ(pair.fired, (std::vector<std::string>{"first", "a", "b"}));
}

// Requests made from a callback into free slots ahead of a due slot: the due slot still fires
// in the same update, as the visit counts only the slots in use when it began.
TEST_F(DelayCallbackTest, RequestsFromACallbackDoNotHideADueSlotBehindThem) {
  Pair pair{&manager, {}};
  // Slots: 0 first, 1 and 2 free, 3 due.
  ASSERT_TRUE(manager.requestCallback("first", 0, &Pair::first, &pair, DELAY_CALLBACK_TYPE_SOUND));
  ASSERT_TRUE(request("gap1", 1000000));
  ASSERT_TRUE(request("gap2", 1000000));
  ASSERT_TRUE(manager.requestCallback("due", 0, &Pair::later, &pair, DELAY_CALLBACK_TYPE_SOUND));
  manager.cancelCallback("gap1");
  manager.cancelCallback("gap2");
  frame(16);
  manager.update();
  EXPECT_EQ(pair.fired, (std::vector<std::string>{"first", "due"}));
  frame(16);
  manager.update();
  EXPECT_EQ(pair.fired, (std::vector<std::string>{"first", "due", "a", "b"}));
  EXPECT_EQ(manager.getUsedCount(), 0);
}

TEST_F(DelayCallbackTest, ACallbackThatCancelsItsOwnNameKeepsTheCount) {
  Chain chain{&manager, {}, 0};
  ASSERT_TRUE(manager.requestCallback("self", 0, &Chain::cancelSelf, &chain, DELAY_CALLBACK_TYPE_SOUND));
  ASSERT_TRUE(request("other", 1000));
  run(1);
  EXPECT_EQ(chain.times.size(), 1u);
  EXPECT_EQ(manager.getUsedCount(), 1);
  run(70);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].name, "other");
  EXPECT_EQ(manager.getUsedCount(), 0);
}

}  // namespace
