// The trunk on writer-made trunk data with the recording module: start delays, steps, end
// times, notices, repeats, chains, IsEnd, setFrame and Restart, then the branch operations with
// -1, on empty slots and on trunks that never started; the view and distance tests and the
// exec or draw they skip, and the attribute and lights kept around the branches' draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_light.h"
#include "kit2d/velk_light_server.h"
#include "kit2d/tests/TrunkSupport.h"

namespace {

using namespace trunk_test;

class VelkTrunkTest : public TrunkFramework {};

// One row of a table test. The data is kept as a function, so each row's writer is built only when
// its turn comes, after the previous row was reset. The run function gets the fixture as a
// parameter, which lets the rows stay lambdas without captures and still reach the call log and
// the environment.
struct Case {
  const char* name;
  std::function<VldaWriter()> data;
  std::function<void(VelkTrunkTest&, VelkTrunk*)> run;
};

bool begun(const VelkTrunk* t) { return (t->_flags & kVelkFlagBegun) != 0; }
bool ended(const VelkTrunk* t) { return (t->_flags & kVelkFlagEnded) != 0; }

// A branch created at start with one resources-only leaf running recording module 1.
Branch plain(int32_t id = 0, uint32_t flags = 0x1) { return branch({leaf(9, {rec(1)})}, flags, id); }

// Sets just the three values these rows vary and leaves every other field of the trunk at its
// default. A row that needs another field sets it on the result, as clippedTrunk does.
Trunk trunkWith(float startDelay, float endTime, std::vector<Notice> notices = {}) {
  Trunk t;
  t.startDelay = startDelay;
  t.endTime = endTime;
  t.notices = std::move(notices);
  return t;
}

// Counts the messages that announce a created branch (code 1) and carry the given notice value.
// The test of the code matters, since a trunk notice arrives with code 0 and may carry the same
// number in its first word.
int announced(const std::vector<Message>& m, long a) {
  int n = 0;
  for (const Message& x : m) n += x.code == 1 && x.a == a ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(VelkTrunkTest, EdgeCasesOfTheFrameSteps) {
  const std::vector<Case> cases = {
      {"a start delay of 0 begins in the first exec and runs the branches in it",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, -1.0f)); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         // A lone exec, without draw or post-exec, shows that beginning, making the leaf and
         // running its module all happen inside that one call.
         t->ServerExec(1.0f);
         EXPECT_TRUE(begun(t));
         EXPECT_EQ(f.calls("ExecCalling1st"), 1);
       }},
      {"a start delay of 2.5 with steps of 1 begins in the fourth exec",
       [] { return oneTrunk({plain()}, trunkWith(2.5f, -1.0f)); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         // The expected count fits a delay that is compared before the step is added: the execs
         // see 0, 1 and 2, which are below 2.5, and the fourth sees 3. Adding first would already
         // begin in the third exec.
         for (int i = 0; i < 3; ++i) {
           t->ServerExec(1.0f);
           EXPECT_FALSE(begun(t)) << "exec " << i + 1;
         }
         EXPECT_EQ(f.calls("Exec"), 0);
         t->ServerExec(1.0f);
         EXPECT_TRUE(begun(t));
         EXPECT_EQ(f.calls("Exec"), 1);
       }},
      {"a negative step counts as 0",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, -1.0f)); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // Without the clamp, the trunk time would run backwards to -3, and notices and end times
         // would move away instead of nearer.
         frame(t, -3.0f);
         EXPECT_EQ(t->_status.frameStep, 0.0f);
         EXPECT_EQ(t->_trunkTime, 0.0f);
       }},
      {"a step of 0 never reaches the end time but delivers the notices already due",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, 0.0f, {{0.0f, 4, 5}, {1.0f, 6, 7}})); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // Three frames, so that a notice delivered again in each frame would show up as three
         // messages. With the time held at 0, the notice at 0 is due, the one at 1 is not, and an
         // end time of 0 is still not taken as reached.
         for (int i = 0; i < 3; ++i) frame(t, 0.0f);
         EXPECT_FALSE(ended(t));
         EXPECT_EQ(t->_trunkTime, 0.0f);
         ASSERT_EQ(messages().size(), 1u);
         EXPECT_EQ(messages()[0].code, 0u);
         EXPECT_EQ(messages()[0].a, 4);
       }},
      {"an end time of 0 ends the trunk in the first post-exec with a step",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, 0.0f)); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t, 1.0f);
         EXPECT_TRUE(ended(t));
         // The whole slot table is gone after the end, not just its entries, so code that runs
         // after a post-exec must test the table before it indexes a slot.
         EXPECT_EQ(t->_ppBranch, nullptr) << "the branches go with the end";
         EXPECT_EQ(RecordingMomentum::live, 0);
       }},
      {"a negative end time never ends the trunk",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, -1.0f)); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // Steps of 1 add up exactly in a float, so the time can be compared with 200 without a
         // tolerance.
         for (int i = 0; i < 200; ++i) frame(t, 1.0f);
         EXPECT_FALSE(ended(t));
         EXPECT_EQ(t->_trunkTime, 200.0f);
       }},
      {"notices at 1, 1 and 2 with a step of 5 all fall due in the first post-exec, in order",
       [] { return oneTrunk({plain()}, trunkWith(0.0f, -1.0f, {{1.0f, 1, 10}, {1.0f, 2, 20}, {2.0f, 3, 30}})); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t, 5.0f);
         ASSERT_EQ(messages().size(), 3u);
         for (size_t i = 0; i < 3; ++i) {
           EXPECT_EQ(messages()[i].code, 0u);
           // All three messages carry 5, not the times 1 and 2 the notices were written for: a
           // late notice does not report its own due time.
           EXPECT_EQ(messages()[i].value, 5.0f);
           EXPECT_EQ(messages()[i].a, static_cast<long>(i + 1));
           EXPECT_EQ(messages()[i].b, static_cast<long>(10 * (i + 1)));
         }
         frame(t, 5.0f);
         EXPECT_EQ(messages().size(), 3u) << "each notice once";
       }},
      {"a repeat count of 3 runs the branch three times in all",
       [] {
         // Bit 0x20 is added to the create-at-start bit because the row counts announcements. The
         // notices row above uses 0x1 alone and sees no message of code 1 for its branch.
         Branch b = plain(0, 0x21);
         b.endTime = 2.0f;
         // The count covers the first run as well: 3 means the creation at the start and two more.
         // Three runs of two frames are over after 6 of the 30 frames, so a fourth announcement
         // would have had ample time to appear.
         b.repeatNum = 3;
         b.noticeA = 77;
         return oneTrunk({b});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         for (int i = 0; i < 30; ++i) frame(t);
         EXPECT_EQ(announced(messages(), 77), 3);
         EXPECT_EQ(t->_ppBranch[0], nullptr);
       }},
      {"a repeat count of -1 recreates the branch every time it ends",
       [] {
         Branch b = plain(0, 0x21);
         b.endTime = 2.0f;
         b.repeatNum = -1;
         b.noticeA = 77;
         return oneTrunk({b});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         for (int i = 0; i < 30; ++i) frame(t);
         // Created at the start, then again in the exec after every end: every second frame.
         EXPECT_EQ(announced(messages(), 77), 15);
         // Runs of two frames start in frames 1, 3 and so on up to 29, so the fifteenth has just
         // ended in frame 30. Its slot is still filled, because an ended branch stays there until
         // the next exec replaces or drops it. A filled slot therefore does not prove a running
         // branch.
         EXPECT_NE(t->_ppBranch[0], nullptr);
       }},
      {"repeat counts of 0 and 1 run once",
       [] {
         Branch b0 = plain(0, 0x21);
         b0.endTime = 1.0f;
         b0.repeatNum = 0;
         b0.noticeA = 70;
         // A copy, so the two branches differ in nothing but the repeat count and the notice value
         // by which their announcements are told apart.
         Branch b1 = b0;
         b1.repeatNum = 1;
         b1.noticeA = 71;
         return oneTrunk({b0, b1});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         for (int i = 0; i < 10; ++i) frame(t);
         EXPECT_EQ(announced(messages(), 70), 1);
         EXPECT_EQ(announced(messages(), 71), 1);
         // Both slots end up empty, so a count of 0 behaves like 1 and does not mean endless; here
         // it is -1 that repeats without end.
         EXPECT_EQ(t->_ppBranch[0], nullptr);
         EXPECT_EQ(t->_ppBranch[1], nullptr);
       }},
      {"a chain entry with bit 1 hands over the end matrix, by its word at 4 with or without rotation",
       [] {
         Branch b0 = plain(0, 0x1);
         b0.endTime = 1.0f;
         // In each entry the first value holds the flags, the second is the word that picks the
         // matrix handover and the third is the successor's place in the branch table. Branch 1
         // gets word 0, the translation alone, and branch 2 gets word 1, the whole matrix.
         b0.chains = {{0x2, 0, 1}, {0x2, 1, 2}};
         // Neither successor has the create-at-start bit, so a filled slot 1 or 2 can only come
         // from the chain.
         Branch b1 = plain(1, 0x0);
         Branch b2 = plain(2, 0x0);
         return oneTrunk({b0, b1, b2});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // The trunk matrix turned a quarter about z and moved: the leaf keeps its rotation.
         QetMatrixInit(&t->_status.matrix);
         // A full turn is 65536 in this angle unit, so 16384 is 90 degrees. The rotation is set
         // before the translation, which leaves the move unrotated in the last column.
         QetMatrixRotateZ(&t->_status.matrix, 16384);
         const KfVector move = {5.0f, 6.0f, 7.0f, 0.0f};
         QetMatrixSetTranslate(&t->_status.matrix, &move);
         frame(t);  // the branch ends in this post-exec
         // Ending a branch in the post-exec does not yet create its successors. That is left to
         // the next exec, which is why the row calls one before it looks at the slots again.
         EXPECT_EQ(t->_ppBranch[1], nullptr);
         t->ServerExec(1.0f);
         ASSERT_NE(t->_ppBranch[1], nullptr);
         ASSERT_NE(t->_ppBranch[2], nullptr);
         const QetMatrix& onlyMove = t->_ppBranch[1]->originMatrix;
         const QetMatrix& whole = t->_ppBranch[2]->originMatrix;
         EXPECT_FLOAT_EQ(onlyMove.m[3], 5.0f);
         EXPECT_FLOAT_EQ(onlyMove.m[7], 6.0f);
         EXPECT_FLOAT_EQ(onlyMove.m[11], 7.0f);
         // Elements 0 and 1 are those of the identity, while the translation in elements 3, 7 and
         // 11 came through unchanged.
         EXPECT_FLOAT_EQ(onlyMove.m[0], 1.0f) << "rotation reset";
         EXPECT_FLOAT_EQ(onlyMove.m[1], 0.0f);
         // After a quarter turn about z, element 0 is the cosine, 0, and element 4 the sine, 1.
         // They get a tolerance because they come out of trigonometry, unlike the translation,
         // which was set directly.
         EXPECT_NEAR(whole.m[0], 0.0f, 1e-5f) << "rotation kept";
         EXPECT_NEAR(whole.m[4], 1.0f, 1e-5f);
         EXPECT_FLOAT_EQ(whole.m[3], 5.0f);
         EXPECT_NE(t->_ppBranch[1]->status.state & kVelkBranchStateMatrix, 0u);
         EXPECT_EQ(t->_ppBranch[0], nullptr) << "repeat count 1: the ended branch does not come back";
       }},
      {"IsEnd never answers 1 while no leaf ever became alive",
       // Kind 2 never has its resources: the record emits (first done) but no leaf is made.
       [] { return oneTrunk({branch({leaf(2, {rec(1)})})}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // IsEnd needs to have seen a leaf alive before it can report the end, so a caller that
         // waits for 1 would wait for ever on a trunk like this one.
         for (int i = 0; i < 20; ++i) {
           frame(t);
           EXPECT_EQ(t->IsEnd(), 0) << "frame " << i;
         }
       }},
      {"IsEnd answers 1 once the leaves it saw running have all ended",
       [] {
         LeafControl l = leaf(9, {rec(1)});
         l.lifeMin = 3.0f;
         return oneTrunk({branch({l})});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // The value -1 means no end was seen. The loop is bounded at ten frames, so a trunk that
         // never ends fails the comparison below instead of hanging the test. Frames count from 0,
         // which makes the third one 2.
         int endedAt = -1;
         for (int i = 0; i < 10 && endedAt < 0; ++i) {
           frame(t);
           if (t->IsEnd() != 0) endedAt = i;
         }
         EXPECT_EQ(endedAt, 2) << "the leaf lives three frames and goes in the third post-exec";
       }},
      {"IsEnd waits for a leaf control whose start lies ahead",
       [] {
         LeafControl later = leaf(9, {rec(1)});
         // The second control starts at 5 and one frame has passed, so its leaf is still to come;
         // IsEnd has to take controls that have not emitted into account, not just the leaves that
         // exist.
         later.startTime = 5.0f;
         return oneTrunk({branch({leaf(9, {rec(1)}), later})});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         EXPECT_EQ(t->IsEnd(), 0);
         EXPECT_EQ(t->_bRunning, 1);
       }},
      {"setFrame before the start delay changes nothing",
       [] { return oneTrunk({plain()}, trunkWith(10.0f, -1.0f)); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         // The call neither forces the beginning nor uses up the delay, and no module hook is
         // reached. The empty log also shows that starting the trunk calls no hook by itself.
         t->setFrame(5.0f);
         EXPECT_FALSE(begun(t));
         EXPECT_EQ(t->_delayCount, 0.0f);
         EXPECT_TRUE(f.log_.empty());
       }},
      {"setFrame stands every module at local time frame for the last exec",
       [] { return oneTrunk({branch({leaf(9, {rec(1), rec(2, 0.0f, -1.0f, kVelkMomRecordBaseStep)})})}); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         for (int i = 0; i < 3; ++i) frame(t);
         // Cleared so that the checks below see only the calls made by setFrame and not those of
         // the three ordinary frames.
         f.log_.clear();
         t->setFrame(7.0f);
         ASSERT_FALSE(f.log_.empty());
         const MomCall& last = f.log_.back();
         EXPECT_STREQ(last.hook, "Exec");
         for (const MomCall& c : f.log_) {
           if (std::string(c.hook) == "Init") {
             EXPECT_EQ(c.step, 7.0f);
           }
         }
         int execs = 0;
         // Read from the back, because setFrame may run more than one exec on the way to the frame
         // and only the last one of each module has to stand at 7. The counter then proves that
         // both modules were found, so the loop cannot pass by checking nothing.
         for (auto it = f.log_.rbegin(); it != f.log_.rend() && execs < 2; ++it) {
           if (std::string(it->hook) != "Exec") continue;
           EXPECT_EQ(it->localTime, 7.0f) << "module " << it->id;
           ++execs;
         }
         EXPECT_EQ(execs, 2);
       }},
      {"Restart begins again at once when the delay had passed",
       [] { return oneTrunk({plain()}, trunkWith(2.0f, -1.0f)); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         // Five frames with a delay of 2 carry the trunk well past its beginning before it is
         // restarted.
         for (int i = 0; i < 5; ++i) frame(t);
         const int firsts = f.calls("ExecCalling1st");
         EXPECT_EQ(t->Restart(), 1);
         // Restart takes back the begun flag but not the delay already waited. The single exec
         // that follows is therefore enough to begin, where a fresh trunk with a delay of 2 would
         // still be waiting.
         EXPECT_FALSE(begun(t));
         t->ServerExec(1.0f);
         EXPECT_TRUE(begun(t));
         EXPECT_EQ(f.calls("ExecCalling1st"), firsts + 1) << "a new branch with a new leaf";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An ASSERT inside a row returns from that row's lambda only, so the reset below still runs
    // and the next row starts from a clean log and message list. The trace adds the row's name to
    // any failure.
    VelkTrunk* t = start(c.data());
    c.run(*this, t);
    reset();
  }
}

TEST_F(VelkTrunkTest, ACameraIdPastTheCameraTableSelectsTheDefaultEnvironment) {
  // The id is written after the start and before the frame, since the exec is what reads it and
  // selects the environment. The module still runs, so an id out of range costs the trunk nothing
  // but its choice of camera.
  VelkTrunk* t = start(oneTrunk({plain()}));
  // A module may write any byte there.
  t->_status.cameraId = 200;
  frame(t);
  EXPECT_EQ(g_pEnv, env());
  EXPECT_EQ(calls("Exec"), 1);
}

TEST_F(VelkTrunkTest, RestartAndSetFrameOnATrunkNeverStarted) {
  // Constructed only and given no data: each call has to notice that before it touches branches or
  // time, and the flags must stay 0.
  VelkTrunk never(1.0f);
  EXPECT_EQ(never.Restart(), 0);
  never.setFrame(3.0f);
  EXPECT_EQ(never.IsEnd(), 0);
  EXPECT_EQ(never._flags, 0u);
}

TEST_F(VelkTrunkTest, StartRefusesASecondStartNoInstanceAndAnEntryWithoutRecord) {
  VldaWriter w = oneTrunk({plain()});
  Trunk empty;
  empty.noBlock = true;
  // The table now has entry 0 with a trunk, entry 1 without a block and nothing at 2, which gives
  // the three indexes used below.
  w.trunks.push_back(empty);
  VelkDataInst* inst = load(w);
  VelkTrunk t(1.0f);
  EXPECT_EQ(t.Start(nullptr, 0, nullptr, &server_, nullptr), 0);
  EXPECT_EQ(t.Start(inst, 1, nullptr, &server_, nullptr), 0) << "an entry without a trunk block";
  EXPECT_EQ(t.Start(inst, 2, nullptr, &server_, nullptr), 0) << "past the trunk table";
  // A refused start leaves no trace, so the same trunk can still be started properly. Only after
  // that success is a further start refused.
  EXPECT_EQ(t._flags, 0u);
  EXPECT_EQ(t.Start(inst, 0, nullptr, &server_, nullptr), 1);
  EXPECT_EQ(t.Start(inst, 0, nullptr, &server_, nullptr), 0);
  EXPECT_EQ(t._status.pMomServer, &server_);
}

TEST_F(VelkTrunkTest, BranchOperations) {
  // Branches with the create-at-start bit are in their slots as soon as start returns, so many
  // rows act on them without a frame. Rows that need leaves run a frame first.
  const std::vector<Case> cases = {
      {"StartBranch(id, 0) on a slot holding a branch changes nothing and answers 0",
       [] { return oneTrunk({plain(5)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // With 0 as second argument an occupied slot is left alone, and the unchanged pointer
         // shows that the branch was not rebuilt.
         _velkBranch* before = t->_ppBranch[0];
         EXPECT_EQ(t->StartBranch(5, 0), 0);
         EXPECT_EQ(t->_ppBranch[0], before);
       }},
      {"StartBranch(id, 1) replaces the branch and announces the new one",
       [] { return oneTrunk({plain(5, 0x21)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // Bit 0x20 already announced the branch when the trunk was started, so the count is taken
         // first. The new message is the proof of the replacement; comparing pointers would not
         // do, as the new branch may get the old one's address.
         const size_t before = messages().size();
         EXPECT_EQ(t->StartBranch(5, 1), 1);
         ASSERT_EQ(messages().size(), before + 1);
         EXPECT_EQ(messages().back().code, 1u);
       }},
      {"StartBranch(-1, 0) creates every empty slot",
       [] { return oneTrunk({plain(1, 0), plain(2, 0), plain(3, 1)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // Slot 2 is filled at the start, so -1 has to create slots 0 and 1 and pass over this
         // one. A single branch created is enough for the answer 1.
         _velkBranch* kept = t->_ppBranch[2];
         EXPECT_EQ(t->StartBranch(-1, 0), 1);
         EXPECT_NE(t->_ppBranch[0], nullptr);
         EXPECT_NE(t->_ppBranch[1], nullptr);
         EXPECT_EQ(t->_ppBranch[2], kept);
         EXPECT_EQ(t->StartBranch(9, 1), 0) << "no record of that id";
       }},
      {"StopCreation of a record whose slot is empty answers 1 and changes nothing",
       [] { return oneTrunk({plain(1, 0), plain(2)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // The answer tells whether a record of that id exists, not whether a branch was changed:
         // record 1 exists with an empty slot and gives 1, id 4 has no record and gives 0.
         EXPECT_EQ(t->StopCreation(1), 1);
         EXPECT_EQ(t->_ppBranch[0], nullptr);
         EXPECT_NE(t->_ppBranch[1]->status.state & kVelkBranchStateCreate, 0u);
         EXPECT_EQ(t->StopCreation(4), 0);
       }},
      {"StopCreation(-1) and ResumeCreation(-1) switch every branch's leaf creation",
       [] { return oneTrunk({plain(1), plain(2)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         EXPECT_EQ(t->StopCreation(-1), 1);
         EXPECT_EQ(t->_ppBranch[0]->status.state & kVelkBranchStateCreate, 0u);
         EXPECT_EQ(t->_ppBranch[1]->status.state & kVelkBranchStateCreate, 0u);
         EXPECT_EQ(t->ResumeCreation(-1), 1);
         EXPECT_NE(t->_ppBranch[0]->status.state & kVelkBranchStateCreate, 0u);
         EXPECT_NE(t->_ppBranch[1]->status.state & kVelkBranchStateCreate, 0u);
       }},
      {"ResumeCreation(-1) answers 1 with every slot empty; ResumeCreation(id) 0 without a match",
       [] { return oneTrunk({plain(1, 0)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // For -1 the answer does not depend on whether there was anything to resume, so a caller
         // cannot read it as a sign that a branch exists.
         EXPECT_EQ(t->ResumeCreation(-1), 1);
         EXPECT_EQ(t->ResumeCreation(3), 0);
       }},
      {"SleepBranch and ResumeBranch answer 0 on empty slots, 1 and set the bit on branches",
       [] { return oneTrunk({plain(1, 0), plain(2)}); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         // Unlike StopCreation, which answers for the record, SleepBranch needs a branch in the
         // slot. With -1 the one filled slot is enough for a 1.
         EXPECT_EQ(t->SleepBranch(1), 0);
         EXPECT_EQ(t->SleepBranch(-1), 1);
         EXPECT_NE(t->_ppBranch[1]->_flags & kVelkFlagSleeping, 0u);
         frame(t);
         EXPECT_EQ(f.calls("Exec"), 0) << "a sleeping branch runs nothing";
         EXPECT_EQ(t->ResumeBranch(2), 1);
         EXPECT_EQ(t->_ppBranch[1]->_flags & kVelkFlagSleeping, 0u);
         frame(t);
         EXPECT_EQ(f.calls("Exec"), 1);
       }},
      {"FinishBranch leaves a branch whose first leaf is a camera leaf running and answers 1",
       [] { return oneTrunk({branch({leaf(5, {rec(1)})}, 0x1, 4)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         ASSERT_EQ(leafCount(t, 0), 1);
         // The 1 means that the id was found, not that the branch ended: the flag and the leaf
         // count below show it untouched. A caller who needs the branch gone has to look at its
         // state.
         EXPECT_EQ(t->FinishBranch(4), 1);
         EXPECT_EQ(t->_ppBranch[0]->_flags & kVelkFlagEnded, 0u);
         EXPECT_EQ(leafCount(t, 0), 1);
       }},
      {"FinishBranch with successors: they start in the next exec, and the branch repeats",
       [] {
         Branch b0 = plain(4);
         b0.repeatNum = 2;
         // The last value is 1, the successor's place in the table, although its id is 6. That
         // branch lacks the create-at-start bit, so only the chain can bring it in.
         b0.chains = {{0, 0, 1}};
         return oneTrunk({b0, plain(6, 0)});
       },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         EXPECT_EQ(t->FinishBranch(4), 1);
         // The leaves go at once, but the branch object stays in its slot, marked as ended, until
         // the next exec has started the successors and the repeat.
         EXPECT_NE(t->_ppBranch[0]->_flags & kVelkFlagEnded, 0u);
         EXPECT_EQ(leafCount(t, 0), 0) << "its leaves go at once";
         EXPECT_EQ(t->IsEnd(), 0) << "successors will start";
         t->ServerExec(1.0f);
         ASSERT_NE(t->_ppBranch[1], nullptr);
         ASSERT_NE(t->_ppBranch[0], nullptr);
         EXPECT_EQ(t->_ppBranch[0]->_flags & kVelkFlagEnded, 0u);
         // One of the two runs is over. The recreated branch carries the count on, otherwise it
         // would repeat without end.
         EXPECT_EQ(t->_ppBranch[0]->status.repeatCount, 1);
         EXPECT_EQ(t->FinishBranch(7), 0);
       }},
      {"SetCurrentMomlistId with a leaf-control id no leaf carries rebuilds no chain",
       [] {
         // The leaf control has id 7 and two module lists, its own and one with list id 3. The
         // call below asks for control id 8, so the list exists and only the id fails to match.
         LeafControl l = leaf(9, {rec(1)}, 7);
         MomList other;
         other.momListId = 3;
         other.moms = {rec(2)};
         l.momLists.push_back(other);
         return oneTrunk({branch({l})});
       },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         frame(t);
         const _velkMomBase* chain = t->_ppBranch[0]->status.ppLeafList[0]->status.pMomentum;
         t->SetCurrentMomlistId(-1, 8, 3);
         frame(t);
         // The same chain pointer and a single first-exec call in two frames show that the modules
         // were neither rebuilt nor begun anew.
         EXPECT_EQ(t->_ppBranch[0]->status.ppLeafList[0]->status.pMomentum, chain);
         EXPECT_EQ(f.calls("ExecCalling1st"), 1);
         EXPECT_EQ(f.calls("Swap1"), 1) << "every leaf hears the switch pass";
       }},
      {"SetCurrentMomlistId switches the leaves of that id at the next exec",
       [] {
         LeafControl l = leaf(9, {rec(1)}, 7);
         MomList other;
         other.momListId = 3;
         other.moms = {rec(2)};
         l.momLists.push_back(other);
         return oneTrunk({branch({l})});
       },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         frame(t);
         // Moved away from 1 so that the reset can be seen. It happens inside the call itself,
         // whereas the leaf changes its modules only in the following exec.
         f.env()->_pAttribute->color = XolColorReal{0.5f, 0.5f, 0.5f, 0.5f};
         t->SetCurrentMomlistId(-1, 7, 3);
         EXPECT_EQ(f.env()->_pAttribute->color.r, 1.0f) << "the current attribute's colour is reset";
         frame(t);
         const _velkLeaf* l = t->_ppBranch[0]->status.ppLeafList[0];
         EXPECT_EQ(l->status.momlistId, 3);
         ASSERT_NE(l->status.pMomentum, nullptr);
         EXPECT_EQ(l->status.pMomentum->_pMomRecord.momId(), 2u);
         EXPECT_EQ(f.log_.back().id, 2u);
         int swaps = 0;
         // Counts Swap1 for module 2 alone, so calls to the chain being replaced do not matter;
         // the new module has to hear it exactly once.
         for (const MomCall& c : f.log_) swaps += std::string(c.hook) == "Swap1" && c.id == 2 ? 1 : 0;
         EXPECT_EQ(swaps, 1);
       }},
      {"IsBranchRunning(-1) matches only a record whose id is -1",
       [] { return oneTrunk({plain(3)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         EXPECT_EQ(t->IsBranchRunning(3), 1);
         // Here -1 is an ordinary id to compare with, not a word for all branches as in
         // StartBranch or StopCreation. The next row shows that it matches a record which really
         // has that id.
         EXPECT_EQ(t->IsBranchRunning(-1), 0);
       }},
      {"IsBranchRunning(-1) finds a record of id -1",
       [] { return oneTrunk({plain(-1)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         EXPECT_EQ(t->IsBranchRunning(-1), 1);
       }},
      {"SetMomentumControlId reaches the modules that carry the control id",
       [] { return oneTrunk({branch({leaf(9, {rec(1), rec(2)})}, 0x1, 3)}); },
       [](VelkTrunkTest& f, VelkTrunk* t) {
         frame(t);
         // Control id 20 belongs to module 2, and the first -1 reaches every branch. The second
         // call names branch 4, but the only branch is 3, so module 1 stays untouched; exactly one
         // logged call proves both.
         t->SetMomentumControlId(-1, 20, 8, 9);
         t->SetMomentumControlId(4, 10, 1, 1);
         ASSERT_EQ(f.calls("Control"), 1);
         for (const MomCall& c : f.log_) {
           if (std::string(c.hook) != "Control") continue;
           EXPECT_EQ(c.id, 2u);
           EXPECT_EQ(c.a, 8);
           EXPECT_EQ(c.b, 9);
         }
       }},
      {"ChangeCurrertModel and ChangeCurrertTexture store the choice of the leaf controls of that id",
       [] { return oneTrunk({branch({leaf(9, {}, 4), leaf(9, {}, 5), leaf(9, {}, 4)}, 0x1, 2)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         // No frame is needed, since the choices are kept per leaf control in the branch and not
         // in leaves. Both controls with id 4, at places 0 and 2, take the model 3.
         EXPECT_EQ(t->ChangeCurrertModel(2, 4, 3), 1);
         EXPECT_EQ(t->ChangeCurrertTexture(2, 5, 6), 1);
         EXPECT_EQ(t->ChangeCurrertModel(-1, 5, 9), 1) << "exact ids: -1 matches nothing here";
         const _velkBranchStatus& s = t->_ppBranch[0]->status;
         EXPECT_EQ(s.pModelSelect[0], 3);
         // Still 0 although the third call answered 1, so that answer does not tell whether any
         // leaf control took the choice.
         EXPECT_EQ(s.pModelSelect[1], 0);
         EXPECT_EQ(s.pModelSelect[2], 3);
         EXPECT_EQ(s.pTextureSelect[1], 6);
       }},
      {"the look-ups find the top leaf of slot 0 and of the branch of a data id",
       [] { return oneTrunk({plain(3), branch({leaf(0, {}, 8)}, 0x1, 4)}); },
       [](VelkTrunkTest&, VelkTrunk* t) {
         frame(t);
         EXPECT_EQ(t->_getTopMatrixPtr(), &t->_ppBranch[0]->status.ppLeafList[0]->matrix);
         EXPECT_EQ(t->_getTopObjectPtr(), nullptr) << "a resources-only leaf shows no object";
         EXPECT_EQ(t->_getBranch(4), t->_ppBranch[1]);
         EXPECT_EQ(t->_getBranch(-1), nullptr);
         // Found through the data id 4, whose single leaf shows an object. The search below finds
         // the same object by the pair of branch id and leaf control id, and a wrong control id
         // gives null.
         XolObject3D* object = t->_getObjectPtr(4);
         ASSERT_NE(object, nullptr);
         EXPECT_EQ(t->searchXolObject3D(4, 8), object);
         EXPECT_EQ(t->searchXolObject3D(4, 9), nullptr);
         EXPECT_EQ(t->_getMatrixPtr(7), nullptr);
         EXPECT_EQ(t->IsEnableRunCounter(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(c.data());
    c.run(*this, t);
    reset();
  }
}

TEST_F(VelkTrunkTest, EveryOperationOfATrunkNeverStartedAnswersNothing) {
  VelkTrunk t(1.0f);
  EXPECT_EQ(t.StartBranch(-1, 1), 0);
  EXPECT_EQ(t.StopCreation(-1), 0);
  EXPECT_EQ(t.ResumeCreation(-1), 0);
  EXPECT_EQ(t.SleepBranch(-1), 0);
  EXPECT_EQ(t.ResumeBranch(-1), 0);
  EXPECT_EQ(t.FinishBranch(-1), 0);
  EXPECT_EQ(t.IsBranchRunning(-1), 0);
  EXPECT_EQ(t.ChangeCurrertModel(-1, 0, 1), 0);
  EXPECT_EQ(t.ChangeCurrertTexture(-1, 0, 1), 0);
  EXPECT_EQ(t.IsEnableRunCounter(), 0);
  // On a started trunk SetCurrentMomlistId resets this colour to 1, so the value 0.25 shows
  // whether the call stopped before that side effect.
  env_->_pAttribute->color = XolColorReal{0.25f, 0.25f, 0.25f, 0.25f};
  t.SetCurrentMomlistId(-1, 0, 0);
  EXPECT_EQ(env_->_pAttribute->color.r, 0.25f) << "the environment is not touched";
  t.SetMomentumControlId(-1, 0, 0, 0);
  EXPECT_EQ(t.searchXolObject3D(0, 0), nullptr);
  EXPECT_EQ(t._getBranch(0), nullptr);
  EXPECT_EQ(t._getTopObjectPtr(), nullptr);
  EXPECT_EQ(t._getTopMatrixPtr(), nullptr);
  EXPECT_EQ(t._getTopSpritePtr(), nullptr);
  EXPECT_EQ(t._getObjectPtr(0), nullptr);
  EXPECT_EQ(t._getSpritePtr(0), nullptr);
  // The three frame steps in their usual order must pass over a trunk without data and leave even
  // its flags alone.
  t.ServerExec(1.0f);
  t.ServerDraw();
  t.ServerPostExec();
  EXPECT_EQ(t._flags, 0u);
}

// ---- The trunk's view and distance tests, and what it keeps around the branches' draw ----

namespace {

// A trunk of the given flags whose one branch draws (recording module 1 on a drawing leaf),
// with a view radius of 1 and a far limit of 100 (a squared distance).
VldaWriter clippedTrunk(uint32_t flags) {
  // No delay and no end time, so the distance and view tests alone decide what runs in each frame.
  Trunk t = trunkWith(0.0f, -1.0f);
  t.trunkFlags = flags;
  t.sphereRadius = 1.0f;
  t.farDistance = 100.0f;
  // The module's whole block, since it may lie last in the image.
  std::vector<uint32_t> words(RecordingMomentum::kBlockBytes / 4, 0u);
  words[0] = RecordingMomentum::kDraws;
  return oneTrunk({branch({leaf(8, {rec(1, 0.0f, -1.0f, 0, words)})})}, t);
}

// The trunk's place: d along z from the camera's eye.
void placeFromEye(VelkTrunk* t, const _sCamera& camera, float d) {
  t->_status.matrix.m[3] = camera.vPosition.x;
  t->_status.matrix.m[7] = camera.vPosition.y;
  t->_status.matrix.m[11] = camera.vPosition.z + d;
}

}  // namespace

TEST_F(VelkTrunkTest, TheDistanceTestSkipsTheExecOrTheDrawAndTheViewTestNeverFails) {
  // The last three columns are what the far frame must show: whether the distance flag is set, and
  // whether the exec or the draw is left out. Either of bits 3 and 4 is enough to have the
  // distance tested, but each skips only its own step.
  struct Case {
    const char* name;
    uint32_t flags;
    bool zTested;
    bool execSkipped;
    bool drawSkipped;
  } const cases[] = {
      {"bits 0 and 1: the view test passes every sphere", 0x3, false, false, false},
      {"bit 3: the exec is skipped", 0x8, true, true, false},
      {"bit 4: the draw is skipped", 0x10, true, false, true},
      {"bits 3 and 4: both", 0x18, true, true, true},
      {"all four", 0x1B, true, true, true},
      {"no bit: no test", 0x0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    VelkTrunk* t = start(clippedTrunk(c.flags));
    // Near: the leaf is made and everything runs.
    placeFromEye(t, camera(), 5.0f);
    frame(t);
    EXPECT_EQ(t->_bXYClipOut, 0);
    EXPECT_EQ(t->_bZClipOut, 0);
    ASSERT_EQ(calls("Exec"), 1);
    ASSERT_EQ(calls("Draw"), 1);
    // Beyond the far limit (11 x 11 > 100), and far off the view; a view flag left from
    // before is the latest exec's to set.
    placeFromEye(t, camera(), -11.0f);
    // Set by hand to stand for an old result. It must be cleared in every row, including the one
    // without test bits, or the trunk would stay marked as out of view.
    t->_bXYClipOut = 1;
    frame(t);
    EXPECT_EQ(t->_bXYClipOut, 0);
    EXPECT_EQ(t->_bZClipOut, c.zTested ? 1 : 0);
    // The near frame counted 1, so a skipped step stays at 1 and a step that ran reaches 2. With
    // bit 3 alone the draw still runs, on what the near frame's exec left.
    EXPECT_EQ(calls("Exec"), c.execSkipped ? 1 : 2);
    EXPECT_EQ(calls("Draw"), c.drawSkipped ? 1 : 2);
    // Back inside (9 x 9): the next exec clears the flag, and both run again.
    placeFromEye(t, camera(), 9.0f);
    frame(t);
    // The distance has to be tested even while the exec is skipped; otherwise a trunk that once
    // went too far could never come back.
    EXPECT_EQ(t->_bZClipOut, 0);
    EXPECT_EQ(calls("Exec"), c.execSkipped ? 2 : 3);
    EXPECT_EQ(calls("Draw"), c.drawSkipped ? 2 : 3);
  }
}

TEST_F(VelkTrunkTest, TheDrawAttributeIsRestoredAndTheLightServerPushedAroundTheBranches) {
  // What the branches' draw sees and changes: the light level they draw on and light 0 of it,
  // and the attribute that was current when the trunk began to draw.
  static VelkLightServer* lights = nullptr;
  // Static, because the draw hook below is a lambda without captures and can use local variables
  // only if they have static storage.
  static XolAttribute* trunkAttribute = nullptr;
  static int32_t drawnOn = -1;
  // Notes the light level first and then spoils both states, so that whatever is undone after the
  // draw must have been undone by the trunk.
  RecordingMomentum::onDraw = [](RecordingMomentum*) {
    drawnOn = lights->GetCurrentStackNum();
    lights->GetLight(0)->SetColor(0.25f, 0.25f, 0.25f, 1.0f);
    trunkAttribute->color = XolColorReal{0.5f, 0.5f, 0.5f, 0.5f};
  };
  // Bit 0x40 restores the attribute and bit 0x200 pushes the lights. The four combinations show
  // that neither depends on the other.
  struct Case {
    uint32_t flags;
    bool restored;
    bool pushed;
  } const cases[] = {{0x0, false, false}, {0x40, true, false}, {0x200, false, true}, {0x240, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    reset();
    // A new server for each row, so no level or colour is carried over. It is declared before the
    // trunk, which holds a pointer to it, and so is destroyed after it.
    VelkLightServer server;
    lights = &server;
    VelkDataInst* inst = load(clippedTrunk(c.flags));
    VelkTrunk t(1.0f);
    ASSERT_EQ(t.Start(inst, 0, nullptr, &server_, &server), 1);
    placeFromEye(&t, camera(), 5.0f);
    // The steps are called one by one instead of through the frame helper, because the attribute
    // and the light have to be set between exec and draw. The attribute is fetched after the exec,
    // which selects the environment.
    t.ServerExec(1.0f);
    trunkAttribute = env()->_pAttribute;
    trunkAttribute->color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
    server.GetLight(0)->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    const int32_t before = server.GetCurrentStackNum();
    drawnOn = -1;
    t.ServerDraw();
    ASSERT_EQ(calls("Draw"), 1);
    EXPECT_EQ(drawnOn, c.pushed ? before + 1 : before) << "the level the branches draw on";
    // Read after the draw on the level that is current then. With the push, the branches changed a
    // level that is gone again, and light 0 is still 1; without it, their 0.25 remains.
    EXPECT_EQ(server.GetLight(0)->GetColor()[0], c.pushed ? 1.0f : 0.25f) << "their lights are gone after them";
    // The current attribute is the same object in every row: restoring means putting its contents
    // back, not switching to another one.
    EXPECT_EQ(env()->_pAttribute, trunkAttribute);
    EXPECT_EQ(trunkAttribute->color.r, c.restored ? 1.0f : 0.5f);
    t.ServerPostExec();
  }
  // The hook is static and outlives the test, while the server it writes to was destroyed with its
  // row, so a draw in a later test would write through a dead pointer.
  RecordingMomentum::onDraw = nullptr;
  lights = nullptr;
  trunkAttribute = nullptr;
}
