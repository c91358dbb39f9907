// The sequence framework: recording sequences log every handler with the frame it ran in, and
// each scenario of the table drives a small tree through the manager's frames and compares
// the whole log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Sequence.h"

namespace {

struct Log {
  int frame = 0;
  std::vector<std::string> events;
  void add(const std::string& text) { events.push_back(std::to_string(frame) + " " + text); }
};

class Rec : public cSequence {
public:
  Rec(Log* log, std::string name, int32_t priority = kDefaultPriority) : log_(log), name_(std::move(name)) {
    slPriority = priority;
  }
  ~Rec() override {
    if (log_ != nullptr) log_->add(name_ + " deleted");
  }
  void onCreate(void*) override { add("create"); }
  void onTick(void*) override {
    add("tick");
    if (tick) tick(*this);
  }
  void onExit(void*) override { add("exit"); }
  void onUpdate(void*) override {
    if (passes) add("update");
  }
  void onDraw(void*) override {
    if (passes) add("draw");
  }
  void childTerminationHandler(long child, long result) override {
    add("child " + std::to_string(child) + " " + std::to_string(result));
    if (childEnded) childEnded(*this);
  }
  bool parentSignalHandler(long sender, long signal, void*) override {
    add("signal " + std::to_string(sender) + " " + std::to_string(signal));
    return consumes;
  }

  std::function<void(Rec&)> tick;
  std::function<void(Rec&)> childEnded;
  bool passes = false;
  bool consumes = false;

private:
  void add(const std::string& what) {
    if (log_ != nullptr) log_->add(name_ + " " + what);
  }
  Log* log_;
  std::string name_;
};

class SequenceTest : public ::testing::Test {
protected:
  SequenceTest() { modules_.clear(); }
  Rec* make(const std::string& name, int32_t priority = cSequence::kDefaultPriority) {
    return new Rec(&log_, name, priority);
  }
  // A sequence that logs nothing, to fill slots.
  int32_t filler() { return manager_.regist(new Rec(nullptr, ""), -1, false); }
  void frames(int n, bool paused = false) {
    for (int i = 0; i < n; ++i) {
      ++log_.frame;
      manager_.routine(paused);
    }
  }
  std::vector<std::string> take() {
    std::vector<std::string> events;
    events.swap(log_.events);
    return events;
  }

  Log log_;
  cAppModules modules_;
  cSequenceManager manager_{&modules_};
};

using Lines = std::vector<std::string>;

struct Scenario {
  const char* name;
  std::function<void(SequenceTest&, cSequenceManager&, Log&)> run;
  Lines expected;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class SequenceScenarioTest : public SequenceTest, public ::testing::WithParamInterface<Scenario> {
public:
  Rec* makeRec(const std::string& name, int32_t priority = cSequence::kDefaultPriority) { return make(name, priority); }
  int32_t fill() { return filler(); }
  void run(int n, bool paused = false) { frames(n, paused); }
};

const Scenario kScenarios[] = {
    {"KillInFrameNExitsNextAndIsRemovedTheFrameAfterWithTheNewChildTicking",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       Rec* root = s.makeRec("R");
       const int32_t r = m.regist(root, -1, false);
       Rec* a = s.makeRec("A");
       a->tick = [](Rec& self) {
         if (self.slWork0++ == 1) {
           self.slResult = 7;
           self.kill();
         }
       };
       m.regist(a, r, false);
       root->childEnded = [&s, &m, r](Rec&) { m.regist(s.makeRec("B"), r, false); };
       s.run(4);
     },
     {"1 R create", "1 R tick", "1 A create", "1 A tick", "2 R tick", "2 A tick", "3 R tick", "3 A exit",
      "4 R child 1 7", "4 A deleted", "4 R tick", "4 B create", "4 B tick"}},
    {"KilledBeforeItsFirstTickExitsWithoutCreate",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       Rec* a = s.makeRec("A");
       m.regist(a, -1, false);
       a->kill();
       s.run(2);
     },
     {"1 A exit", "2 A deleted"}},
    {"RemovalOfANeverTickedSequenceRunsNeitherCreateNorExit",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       const int32_t a = m.regist(s.makeRec("A"), r, false);
       m._doTerminate(a);
     },
     {"0 R child 1 0", "0 A deleted"}},
    {"DeadParentWithARunningChildKillsTheChildAndIsRemovedAfterItUnnotified",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       Rec* p = s.makeRec("P");
       p->tick = [](Rec& self) {
         if (self.slWork0++ == 1) self.kill();
       };
       const int32_t ph = m.regist(p, r, false);
       m.regist(s.makeRec("C"), ph, false);
       s.run(6);
     },
     {"1 R create", "1 R tick", "1 P create", "1 P tick", "1 C create", "1 C tick", "2 R tick", "2 P tick",
      "2 C tick", "3 R tick", "3 P exit", "3 C tick", "4 R tick", "4 C exit", "5 C deleted", "5 R tick",
      "6 R child 1 0", "6 P deleted", "6 R tick"}},
    {"PausedFramesSkipTicksButUpdateDrawAndRemoveFinishedSequences",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       Rec* a = s.makeRec("A");
       a->passes = true;
       m.regist(a, -1, false);
       Rec* b = s.makeRec("B");
       b->tick = [](Rec& self) { self.kill(); };
       m.regist(b, -1, false);
       s.run(2);
       s.run(2, true);
     },
     {"1 A create", "1 A tick", "1 B create", "1 B tick", "1 A update", "1 A draw", "2 A tick", "2 B exit",
      "2 A update", "2 A draw", "3 B deleted", "3 A update", "3 A draw", "4 A update", "4 A draw"}},
    {"EqualPrioritiesRunInSlotOrderAfterWrapAndLowerPrioritiesFirst",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       for (int i = 0; i <= 200; ++i) s.fill();  // slots 0 to 200, the cursor on 200
       m._doTerminate(5);
       Rec* p = s.makeRec("P");
       EXPECT_EQ(m.regist(p, -1, false), 201);
       Rec* early = s.makeRec("E", 10);
       EXPECT_EQ(m.regist(early, -1, false), 202);
       while (m.getCursor() != 255) s.fill();
       Rec* q = s.makeRec("Q");
       EXPECT_EQ(m.regist(q, -1, false), 5);  // wrapped round to the freed slot
       s.run(2);
     },
     {"1 E create", "1 E tick", "1 Q create", "1 Q tick", "1 P create", "1 P tick", "2 E tick", "2 Q tick",
      "2 P tick"}},
    {"ASignalConsumedByOneChildStillReachesItsSiblingsSubtree",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       const int32_t c1 = m.regist(s.makeRec("C1"), r, false);  // older: second in the list
       Rec* c2 = s.makeRec("C2");
       c2->consumes = true;
       const int32_t c2h = m.regist(c2, r, false);  // newest: first in the list
       m.regist(s.makeRec("G1"), c1, false);
       m.regist(s.makeRec("G2"), c2h, false);
       m.relaySignal(9, r, 3, nullptr);
     },
     {"0 C2 signal 9 3", "0 C1 signal 9 3", "0 G1 signal 9 3"}},
    {"ForceTerminateOfTheRootRemovesEveryDescendantChildrenFirstWithoutNotices",
     [](SequenceTest& t, cSequenceManager& m, Log& log) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       const int32_t a = m.regist(s.makeRec("A"), r, false);
       m.regist(s.makeRec("AA"), a, false);
       m.regist(s.makeRec("B"), r, false);
       s.run(1);
       log.events.clear();
       m.forceTerminate(r);
       m.sort();
       EXPECT_EQ(m.slOrderCount, 1);
       EXPECT_EQ(m.getSequence(r)->slFirstChild, -1);
       EXPECT_FALSE(m.bNoNotify);
       EXPECT_EQ(m.slForceDepth, 0);
       s.run(1);
     },
     {"1 B exit", "1 B deleted", "1 AA exit", "1 AA deleted", "1 A exit", "1 A deleted", "2 R tick"}},
    {"The257thRegistrationIsRefusedDeletedAndLeavesTheParentAlone",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       const int32_t child = m.regist(s.makeRec("C"), r, false);
       while (m.getCursor() != 255) s.fill();
       EXPECT_EQ(m.regist(s.makeRec("X"), r, false), -1);
       EXPECT_EQ(m.getSequence(r)->slFirstChild, child);
       EXPECT_EQ(m.getSequence(child)->slNextSibling, -1);
     },
     {"0 X deleted"}},
    {"AParentHandleNamingNoSequenceCountsAsNone",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t a = m.regist(s.makeRec("A"), 77, false);
       EXPECT_EQ(m.getSequence(a)->slParent, -1);
       m._doTerminate(a);
     },
     {"0 A deleted"}},
    {"AParentHandleBeyond32BitsNamesNoSlot",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       const int32_t a = m.regist(s.makeRec("A"), 0x100000000L + r, false);
       EXPECT_EQ(m.getSequence(a)->slParent, -1);
       EXPECT_EQ(m.getSequence(r)->slFirstChild, -1);
       EXPECT_EQ(m.getSequence(0x100000000L + r), nullptr);
       m._doTerminate(a);
     },
     {"0 A deleted"}},
    {"AChildNoticeThatForceTerminatesItsOwnLineLeavesTheEndingChildToItsRemoval",
     [](SequenceTest& t, cSequenceManager& m, Log& log) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       Rec* root = s.makeRec("R");
       const int32_t r = m.regist(root, -1, false);
       Rec* a = s.makeRec("A");
       a->tick = [](Rec& self) { self.kill(); };
       const int32_t ah = m.regist(a, r, false);
       m.regist(s.makeRec("B"), r, false);
       root->childEnded = [&s, &m, &log, r, ah](Rec&) {
         m.forceTerminate(r);
         log.add(std::string("R sees A ") + (m.getSequence(ah) != nullptr ? "still there" : "gone"));
         m.regist(s.makeRec("E"), r, false);
       };
       s.run(3);
       EXPECT_EQ(m.getSequence(ah), nullptr);
       const cSequence* e = m.getSequence(m.getSequence(r)->slFirstChild);
       ASSERT_NE(e, nullptr);
       EXPECT_EQ(e->slNextSibling, -1);
     },
     {"1 R create", "1 R tick", "1 A create", "1 A tick", "1 B create", "1 B tick", "2 R tick", "2 A exit",
      "2 B tick", "3 R child 1 0", "3 B exit", "3 B deleted", "3 R sees A still there", "3 A deleted",
      "3 R tick", "3 E create", "3 E tick"}},
    {"AChildNoticeThatRemovesTheEndingChildAgainDeletesItOnce",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       Rec* root = s.makeRec("R");
       const int32_t r = m.regist(root, -1, false);
       Rec* a = s.makeRec("A");
       const int32_t ah = m.regist(a, r, false);
       root->childEnded = [&m, ah](Rec&) {
         m.killSequence(ah);
         m._doTerminate(ah);
       };
       s.run(1);
       m._doTerminate(ah);
       EXPECT_EQ(m.getSequence(ah), nullptr);
       EXPECT_EQ(m.getSequence(r)->slFirstChild, -1);
     },
     {"1 R create", "1 R tick", "1 A create", "1 A tick", "1 A exit", "1 R child 1 0", "1 A deleted"}},
    // The parent itself goes while it hears of its child: the ending child is not unlinked from
    // the deleted parent (AddressSanitizer sees any touch of it) and is deleted once.
    {"AChildNoticeThatForceTerminatesTheParentsOwnParentLeavesNoLinkToUndo",
     [](SequenceTest& t, cSequenceManager& m, Log&) {
       auto& s = static_cast<SequenceScenarioTest&>(t);
       const int32_t r = m.regist(s.makeRec("R"), -1, false);
       Rec* p = s.makeRec("P");
       const int32_t ph = m.regist(p, r, false);
       Rec* a = s.makeRec("A");
       a->tick = [](Rec& self) { self.kill(); };
       const int32_t ah = m.regist(a, ph, false);
       p->childEnded = [&m, r](Rec&) { m.forceTerminate(r); };
       s.run(4);
       EXPECT_EQ(m.getSequence(ph), nullptr);
       EXPECT_EQ(m.getSequence(ah), nullptr);
       EXPECT_EQ(m.getSequence(r)->slFirstChild, -1);
     },
     {"1 R create", "1 R tick", "1 P create", "1 P tick", "1 A create", "1 A tick", "2 R tick", "2 P tick",
      "2 A exit", "3 P child 2 0", "3 P exit", "3 P deleted", "3 A deleted", "3 R tick", "4 R tick"}},
};

TEST_P(SequenceScenarioTest, Runs) {
  GetParam().run(*this, manager_, log_);
  EXPECT_EQ(take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SequenceScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, PhaseChangesTakeEffectAtTheNextTickAndResetTheStep) {
  struct Phased : cSequence {
    std::vector<std::pair<int32_t, bool>> seen;
    void onTick(void*) override {
      seen.emplace_back(slPhase, bPhaseChanged);
      ++slStep;
      if (seen.size() == 2) slNextPhase = 3;
    }
  };
  auto* s = new Phased;
  manager_.regist(s, -1, false);
  frames(4);
  const std::vector<std::pair<int32_t, bool>> expected = {{-10, true}, {-10, false}, {3, true}, {3, false}};
  EXPECT_EQ(s->seen, expected);
  EXPECT_EQ(s->slStep, 2);  // reset when phase 3 began, then two ticks
  ASSERT_NE(s->strName, nullptr);
  char expectedName[40];
  std::snprintf(expectedName, sizeof expectedName, "cSequence [%p]", static_cast<void*>(s));
  EXPECT_STREQ(s->strName, expectedName);
}

TEST_F(SequenceTest, SetPhaseBeforeCreationStartsThereAndLaterWaitsForTheNextTick) {
  struct Phased : cSequence {
    std::vector<std::pair<int32_t, int32_t>> seen;  // phase and step at each tick
    void onTick(void*) override {
      seen.emplace_back(slPhase, slStep);
      ++slStep;
      if (seen.size() == 2) {
        setPhase(7);
        EXPECT_EQ(slPhase, 5);  // a running sequence keeps its phase until the next tick
      }
    }
  };
  auto* s = new Phased;
  s->slStep = 9;
  s->setPhase(5);
  EXPECT_EQ(s->slPhase, 5);
  EXPECT_EQ(s->slStep, 0);
  manager_.regist(s, -1, false);
  frames(3);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{5, 0}, {5, 1}, {7, 0}};
  EXPECT_EQ(s->seen, expected);
}

TEST_F(SequenceTest, KillIsIgnoredOnceExitingOrDeadAndKillSequenceSparesParents) {
  Rec* a = make("A");
  const int32_t ah = manager_.regist(a, -1, false);
  manager_.regist(make("B"), ah, false);
  manager_.killSequence(ah);  // has a child: nothing
  EXPECT_NE(manager_.getSequence(ah), nullptr);
  a->slState = cSequence::kSTATE_DEAD;
  a->kill();
  EXPECT_FALSE(a->bPending);
  a->slState = cSequence::kSTATE_NEW;
  take();
}

// The frame's calls of the renderer seam: no draw pass once the tree is empty.
class RecordingRenderer : public iAppRenderer {
public:
  std::vector<std::string> calls;
  void tickGPUTimer() override { calls.push_back("tick"); }
  void beginUpdate(bool frameTime) override { calls.push_back(frameTime ? "beginUpdate 1" : "beginUpdate 0"); }
  void endUpdate() override { calls.push_back("endUpdate"); }
  void beginDraw() override { calls.push_back("beginDraw"); }
  void endDraw() override { calls.push_back("endDraw"); }
  void createTexture(_sSerial::_sTexture*, unsigned long, unsigned long, unsigned char) override {}
  void destroyTexture(_sSerial::_sTexture*) override {}
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t, const void*, uint32_t) override {}
};

TEST_F(SequenceTest, NoDrawPassOnceTheTreeIsEmptyAndPausedFramesTakeNoFrameTime) {
  RecordingRenderer renderer;
  modules_.renderer.pSeam = &renderer;
  Rec* a = make("A");
  a->passes = true;
  a->tick = [](Rec& self) { self.kill(); };
  manager_.regist(a, -1, false);
  frames(1, true);
  frames(3);
  // Removed by the sweep of frame 4, after that frame's order was built: frame 5 is the first
  // to find the tree empty.
  EXPECT_EQ(manager_.slOrderCount, 1);
  frames(1);
  EXPECT_EQ(manager_.slOrderCount, 0);
  std::vector<std::string> expected = {"beginUpdate 0", "endUpdate", "beginDraw", "endDraw"};
  for (int i = 0; i < 3; ++i) {
    for (const char* call : {"beginUpdate 1", "endUpdate", "beginDraw", "endDraw"}) expected.emplace_back(call);
  }
  expected.emplace_back("beginUpdate 1");
  expected.emplace_back("endUpdate");
  EXPECT_EQ(renderer.calls, expected);
  EXPECT_EQ(take(), (Lines{"2 A create", "2 A tick", "2 A update", "2 A draw", "3 A exit", "4 A deleted"}));
}

}  // namespace

namespace {

// The run order is the one the neighbour-swapping bubble sort over the slots gives, whatever
// the priorities and the free slots.
TEST(SequenceOrder, MatchesTheBubbleSortOverAscendingSlots) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 20; ++round) {
    cAppModules modules;
    modules.clear();
    cSequenceManager manager(&modules);
    for (int i = 0; i < cSequenceManager::kSlotCount; ++i) {
      auto* s = new cSequence;
      s->slPriority = static_cast<int32_t>(next() % (round < 10 ? 5 : 1000)) - 2;
      manager.regist(s, -1, false);
    }
    for (int i = 0; i < 40; ++i) manager._doTerminate(static_cast<long>(next() % cSequenceManager::kSlotCount));
    std::vector<int32_t> reference;
    for (int32_t slot = 0; slot < cSequenceManager::kSlotCount; ++slot) {
      if (manager.getSequence(slot) != nullptr) reference.push_back(slot);
    }
    auto priority = [&manager](int32_t h) { return manager.getSequence(h)->slPriority; };
    int32_t end = static_cast<int32_t>(reference.size()) - 1;
    while (end > 0) {
      int32_t last = -1;
      for (int32_t i = 0; i < end; ++i) {
        if (priority(reference[i]) > priority(reference[i + 1])) {
          std::swap(reference[i], reference[i + 1]);
          last = i;
        }
      }
      if (last <= 0) break;
      end = last;
    }
    manager.sort();
    ASSERT_EQ(manager.slOrderCount, static_cast<int32_t>(reference.size()));
    EXPECT_EQ(std::vector<int32_t>(manager.slOrder, manager.slOrder + manager.slOrderCount), reference) << round;
  }
}

}  // namespace
