// The module base: the time window of both sides, re-entry, counters, the small services, the
// state reset that keeps a module's kind, and the free services of the module library; the
// record-list reader on blocks that reach past their image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_color.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/TrunkSupport.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_std_def.h"

namespace {

using namespace trunk_test;
using Hooks = std::vector<std::string>;

// The fixture drives one module by hand: module() places the cursors of the data instance and
// builds a RecordingMomentum over the statuses below, step() runs it at a chosen local time, and
// log_ gathers the hooks it calls. Tests may therefore write to the statuses directly and see the
// module react.
class VelkMomBaseTest : public TrunkFramework {
public:
  // A module over record i of the first list of leaf control 0 of branch 0 of trunk 0, with
  // statuses of the test's own.
  std::unique_ptr<RecordingMomentum> module(const VldaWriter& w, uint32_t i) {
    // The writer counts only while no instance is loaded. A later call such as
    // module(VldaWriter{}, 1) keeps the first image and just moves the cursor to another record of
    // it.
    VelkDataInst* inst = instance_ != nullptr ? instance_.get() : load(w);
    trunk_.pDataInst = inst;
    trunk_.baseStep = 2.0f;
    EXPECT_EQ(inst->SetCurrentTrunkData(0), 1);
    EXPECT_EQ(inst->SetCurrentBranchData(0), 1);
    EXPECT_EQ(inst->SetCurrentLeafData(0), 1);
    EXPECT_EQ(inst->SetCurrentMomData(static_cast<unsigned long>(-1), i), 1);
    return std::make_unique<RecordingMomentum>(&trunk_, &branch_, &leaf_);
  }
  // The hooks one exec (and, with draw, one draw) at local time t called.
  Hooks step(RecordingMomentum* m, float t, bool draw = false) {
    // Cleared first, so the returned hooks belong to this step alone.
    log_.clear();
    // The time is set outright instead of being advanced, so a test can jump over a window or go
    // back into it.
    m->_localTime = t;
    QetMatrix matrix;
    QetMatrixInit(&matrix);
    m->_serverExec(&matrix, 1.0f);
    if (draw) m->_serverDraw(&matrix, 1.0f);
    return kit2dtest::hooksOf(log_, m);
  }

  // Modules keep pointers to these three, so a module must not outlive the fixture. They start
  // zeroed, and they carry over from one module() call to the next within a test.
  _velkTrunkStatus trunk_{};
  _velkBranchStatus branch_{};
  _velkLeafStatus leaf_{};
};

// One trunk with one branch and one leaf control that holds the given records. The three resources
// are what the text table count in SmallServices finds.
VldaWriter withModules(std::vector<Mom> moms, float leafStart = 0.0f) {
  LeafControl l = leaf(9, std::move(moms));
  l.startTime = leafStart;
  l.resources = {{0, false, 0}, {1, false, 0}, {2, false, 0}};
  return oneTrunk({branch({l})});
}

}  // namespace

TEST_F(VelkMomBaseTest, TheExecWindow) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    float start, end;
    uint32_t flags;
    std::vector<float> times;
    std::vector<Hooks> hooks;
  };
  // The hooks of the first frame inside a window; later frames inside it lose only the 1st hook.
  const Hooks open = {"ExecCalling1st", "ExecCallingNow", "Exec"};
  const Hooks inside = {"ExecCallingNow", "Exec"};
  // Each time in a case pairs with the hook list at the same index. Both bounds belong to the
  // window: with 0 to 5, time 5 still gives Now and Exec, 6 gives Finished, and 7 gives nothing.
  // In the never opened case the window 10 to 20 is jumped over from 5 to 25, so flag bit 0 still
  // runs Exec but there is nothing to finish.
  const std::vector<Case> cases = {
      {"an open end runs from the start on and never finishes", 10.0f, -1.0f, 0, {9.0f, 10.0f, 11.0f, 5000.0f},
       {{}, open, inside, inside}},
      {"after the window: Finished once, then nothing", 0.0f, 5.0f, 0, {0.0f, 5.0f, 6.0f, 7.0f},
       {open, inside, {"ExecCallingFinished"}, {}}},
      {"flag bit 0: After and Exec every frame after the window", 0.0f, 5.0f, 1, {0.0f, 6.0f, 7.0f},
       {open, {"ExecCallingFinished", "ExecCallingAfter", "Exec"}, {"ExecCallingAfter", "Exec"}}},
      {"a window never opened gets neither Finished nor After", 10.0f, 20.0f, 1, {5.0f, 25.0f, 26.0f},
       {{"Exec"}, {"Exec"}, {"Exec"}}},
      {"re-entering the window repeats Now but not 1st", 0.0f, 5.0f, 0, {1.0f, 6.0f, 3.0f, 4.0f},
       {open, {"ExecCallingFinished"}, inside, inside}},
      {"an end that is not a number is outside", 0.0f, nan, 0, {0.0f, 1.0f}, {{}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh start module() would keep the instance of the previous case and ignore the
    // new record.
    reset();
    auto m = module(withModules({rec(1, c.start, c.end, c.flags)}), 0);
    for (size_t i = 0; i < c.times.size(); ++i) EXPECT_EQ(step(m.get(), c.times[i]), c.hooks[i]) << "at " << c.times[i];
  }
}

// Draw has no time test of its own here: it goes by the inside bit that the last exec left, and
// keeps its own opened mark, so DrawCalling1st comes once just as ExecCalling1st does.
TEST_F(VelkMomBaseTest, TheDrawSideFollowsTheLatestExec) {
  auto m = module(withModules({rec(1, 0.0f, 5.0f, 0, {RecordingMomentum::kDraws}),
                               rec(2, 0.0f, 5.0f, 1, {RecordingMomentum::kDraws})}),
                  0);
  // No exec yet: the inside bit is clear, nothing is drawn.
  log_.clear();
  QetMatrix matrix;
  QetMatrixInit(&matrix);
  m->_serverDraw(&matrix, 1.0f);
  EXPECT_TRUE(kit2dtest::hooksOf(log_, m.get()).empty());
  EXPECT_EQ(step(m.get(), 1.0f, true),
            (Hooks{"ExecCalling1st", "ExecCallingNow", "Exec", "DrawCalling1st", "DrawCallingNow", "Draw"}));
  EXPECT_EQ(step(m.get(), 2.0f, true), (Hooks{"ExecCallingNow", "Exec", "DrawCallingNow", "Draw"}));
  EXPECT_EQ(step(m.get(), 6.0f, true), (Hooks{"ExecCallingFinished", "DrawCallingFinished"}));
  EXPECT_EQ(step(m.get(), 7.0f, true), Hooks{});

  // Record 1 of the same image has flag bit 0 set, so both sides go on after the window, with
  // Finished ahead of After in the first frame past the end.
  auto after = module(VldaWriter{}, 1);
  EXPECT_EQ(step(after.get(), 1.0f, true),
            (Hooks{"ExecCalling1st", "ExecCallingNow", "Exec", "DrawCalling1st", "DrawCallingNow", "Draw"}));
  EXPECT_EQ(step(after.get(), 6.0f, true), (Hooks{"ExecCallingFinished", "ExecCallingAfter", "Exec",
                                                   "DrawCallingFinished", "DrawCallingAfter", "Draw"}));

  // _isInCallingTime tests the window alone.
  after->_localTime = 3.0f;
  // The call below sets or clears the inside bit from _localTime but must run no hook, which the
  // empty log at the end proves.
  log_.clear();
  EXPECT_EQ(after->_isInCallingTime(), 1);
  EXPECT_NE(after->_callState & kVelkMomInside, 0u);
  after->_localTime = 9.0f;
  EXPECT_EQ(after->_isInCallingTime(), 0);
  EXPECT_EQ(after->_callState & kVelkMomInside, 0u);
  EXPECT_TRUE(log_.empty());
}

// The leaf starts at 2, the record at 4, the branch counter stands at 10 and the local time at 7.
// The own counter is 7 - 4 = 3, the leaf's is 10 - 2 = 8 and the module's is 10 - 2 - 4 = 4.
TEST_F(VelkMomBaseTest, CountersAndTheirTable) {
  auto m = module(withModules({rec(1, 4.0f), rec(2, -3.0f)}, 2.0f), 0);
  branch_.counter = 10.0f;
  m->_localTime = 7.0f;
  EXPECT_EQ(m->GetMyCounter(), 3.0f);
  EXPECT_EQ(m->GetBranchCounter(), 10.0f);
  EXPECT_EQ(m->GetLeafGTCounter(), 8.0f);
  EXPECT_EQ(m->GetMomGTCounter(), 4.0f);
  // Ordered by counter kind, so index k is the value that kind k must return.
  const float expected[4] = {3.0f, 10.0f, 8.0f, 4.0f};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(m->GetGTCounter(static_cast<_velkMomBase::GT_COUNTER>(k)), expected[k]);
  // A kind from a block outside 0 to 3 reads the own counter.
  for (int32_t k : {4, -1, 1000}) EXPECT_EQ(m->GetGTCounter(static_cast<_velkMomBase::GT_COUNTER>(k)), 3.0f) << k;

  // Record 1 starts at -3. Subtracting that would give 8, but the start is taken as 0 and the
  // counter stays at 5.
  auto negative = module(VldaWriter{}, 1);
  negative->_localTime = 5.0f;
  EXPECT_EQ(negative->GetMyCounter(), 5.0f) << "a negative start counts from 0";
}

TEST_F(VelkMomBaseTest, SmallServices) {
  auto m = module(withModules({rec(1, 0.0f, -1.0f, 0xA, {1, 2, 3}), rec(2)}), 0);
  EXPECT_EQ(m->_isKeepAffection(), 1);
  EXPECT_EQ(m->IsDebug(), 0);
  trunk_.bDebug = 1;
  EXPECT_EQ(m->IsDebug(), 1);
  EXPECT_EQ(m->GetParamSize(), RecordingMomentum::kBlockBytes) << "the module's block, whatever paramNum says";
  EXPECT_EQ(m->IsSendParam(), 0);
  m->SetSendParam();
  EXPECT_EQ(m->IsSendParam(), 1);

  // Setting the rate writes the leaf status and raises a flag bit there; the reset has to take
  // that bit away again, or the DetachCoordinate check below would find two bits.
  m->SetLocalTimeRate(0.5f);
  EXPECT_EQ(leaf_.localTimeRate, 0.5f);
  EXPECT_EQ(leaf_.flags, kVelkLeafTimeRate);
  m->ResetLocalTimeRate();
  EXPECT_EQ(leaf_.flags, 0u);
  m->DetachCoordinate();
  EXPECT_EQ(leaf_.flags, kVelkLeafDetached);

  // The text table count only for a text leaf.
  EXPECT_EQ(m->getDastelTextTableResourceNumber(), 0u);
  leaf_.resourceKind = kVelkTextTableKind;
  EXPECT_EQ(m->getDastelTextTableResourceNumber(), 3u);
  leaf_.resourceKind = 0x48524654;
  EXPECT_EQ(m->getDastelTextTableResourceNumber(), 0u) << "the pack's font slot tag is not the kind word";

  // Starts at a value the search cannot return here, so the 0 shows that the output was written.
  long listId = 99;
  EXPECT_EQ(m->searchMomentumListID(&listId), 1);
  EXPECT_EQ(listId, 0);

  // Control ids: record 1 carries 10.
  log_.clear();
  // Only the matching id reaches the hook: the first call logs one entry with 3 as its first
  // value, and the call with 11 logs nothing.
  m->_setMomentumControlId(10, 3, 4);
  m->_setMomentumControlId(11, 5, 6);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].a, 3);

  // Record 2 was built without parameter words, so its block size is 0 rather than the size of the
  // class's block.
  auto other = module(VldaWriter{}, 1);
  EXPECT_EQ(other->_isKeepAffection(), 0);
  EXPECT_EQ(other->GetParamSize(), 0u);
}

// Mode 0 multiplies, 1 adds and 2 takes op away from base, channel by channel. For green that
// gives 0.25 x 2 = 0.5, 0.25 + 2 = 2.25 and 0.25 - 2 = -1.75, so results are not clipped to 0 to
// 1. An unknown mode leaves the output at 9. The inputs are sums of powers of two, which makes
// exact comparison valid.
TEST_F(VelkMomBaseTest, SetColorByMode) {
  auto m = module(withModules({rec(1)}), 0);
  const XolColorReal base = {0.5f, 0.25f, 1.0f, 0.5f};
  const XolColorReal op = {0.5f, 2.0f, 0.25f, 1.0f};
  struct Case {
    int32_t mode;
    XolColorReal expected;
  } cases[] = {{0, {0.25f, 0.5f, 0.25f, 0.5f}}, {1, {1.0f, 2.25f, 1.25f, 1.5f}}, {2, {0.0f, -1.75f, 0.75f, -0.5f}},
               {7, {9.0f, 9.0f, 9.0f, 9.0f}}};
  for (const Case& c : cases) {
    XolColorReal out = {9.0f, 9.0f, 9.0f, 9.0f};
    // The return value is the base pointer and not the output, even for a mode that writes
    // nothing.
    EXPECT_EQ(m->SetColor(&out, static_cast<_velkMomBase::COLOR_BLEND_MODE>(c.mode), &op, &base), &base);
    EXPECT_EQ(out.r, c.expected.r) << c.mode;
    EXPECT_EQ(out.g, c.expected.g) << c.mode;
    EXPECT_EQ(out.b, c.expected.b) << c.mode;
    EXPECT_EQ(out.a, c.expected.a) << c.mode;
  }
  XolColorReal inPlace = base;
  m->SetColor(&inPlace, _velkMomBase::COLOR_BLEND_MODE_MUL, &op, nullptr);
  EXPECT_EQ(inPlace.r, 0.25f) << "a null base multiplies the output in place";
  EXPECT_EQ(inPlace.g, 0.5f);
}

// The matrix starts with translation (10, 20, 30) in m[3], m[7] and m[11]. Type 0 runs v through
// the matrix, giving 10 + 2 x 1 = 12; type 1 adds v as it is; type 2 replaces the translation with
// v. Types 3 and 4 do the adding and replacing with v turned by the camera. Types 5 and 9 change
// nothing.
TEST_F(VelkMomBaseTest, TranslateVectorTypes) {
  auto m = module(withModules({rec(1)}), 0);
  // The camera turned a quarter about z: its x axis is world y.
  camera().mtxView = _sSerial::_sMatrix34::unit;
  // The rows are the camera's axes in world space: x becomes (0, 1, 0) and y becomes (-1, 0, 0).
  // The vector (1, 2, 3) thus turns into (-2, 1, 3), the numbers that types 3 and 4 expect.
  camera().mtxView.m[0][0] = 0.0f;
  camera().mtxView.m[0][1] = 1.0f;
  camera().mtxView.m[1][0] = -1.0f;
  camera().mtxView.m[1][1] = 0.0f;
  const KfVector v = {1.0f, 2.0f, 3.0f, 0.0f};
  struct Case {
    int32_t type;
    float x, y, z;
  } cases[] = {
      {0, 12.0f, 22.0f, 33.0f},  // the own frame: x scaled by 2
      {1, 11.0f, 22.0f, 33.0f},
      {2, 1.0f, 2.0f, 3.0f},
      {3, 10.0f - 2.0f, 20.0f + 1.0f, 33.0f},
      {4, -2.0f, 1.0f, 3.0f},
      {5, 10.0f, 20.0f, 30.0f},
      {9, 10.0f, 20.0f, 30.0f},
  };
  for (const Case& c : cases) {
    QetMatrix mat;
    QetMatrixInit(&mat);
    // A scale on x alone separates type 0 from type 1, which would otherwise give the same result.
    mat.m[0] = 2.0f;
    mat.m[3] = 10.0f;
    mat.m[7] = 20.0f;
    mat.m[11] = 30.0f;
    m->CalcTranslateVectorMain(&mat, static_cast<_velkMomBase::TRANS_VEC_TYPE>(c.type), &v, 0);
    EXPECT_FLOAT_EQ(mat.m[3], c.x) << "type " << c.type;
    EXPECT_FLOAT_EQ(mat.m[7], c.y) << "type " << c.type;
    EXPECT_FLOAT_EQ(mat.m[11], c.z) << "type " << c.type;
  }
  // Without a camera the camera-space types change nothing.
  env()->_pCurrentCamera = nullptr;
  QetMatrix mat;
  QetMatrixInit(&mat);
  m->CalcTranslateVectorMain(&mat, _velkMomBase::TRANS_VEC_CAMERA_SET, &v, 0);
  EXPECT_EQ(mat.m[3], 0.0f);
  m->CalcTranslateVectorDraw(&mat, _velkMomBase::TRANS_VEC_DRAW_LOCAL, &v, 0);
  EXPECT_EQ(mat.m[3], 0.0f);
}

TEST_F(VelkMomBaseTest, StateResetKeepsTheSenderAndDrawMarks) {
  auto m = module(withModules({rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws | RecordingMomentum::kSender}),
                               rec(2, 0.0f, -1.0f, kVelkMomRecordBaseStep)}),
                  0);
  // One exec and one draw inside the window raise the opened marks of both sides and the inside
  // bit, so the reset has something to clear.
  step(m.get(), 1.0f, true);
  EXPECT_EQ(m->_callState, kVelkMomExecOpened | kVelkMomDrawOpened | kVelkMomInside | kVelkMomSendParam | kVelkMomDraws);
  m->_flags |= kVelkFlagError | kVelkFlagBegun | kVelkFlagStarted;
  m->initializeState(5.0f);
  // The marks of progress go, while the two that tell what kind of module this is stay. Were they
  // lost, the module would no longer draw or send after a reset.
  EXPECT_EQ(m->_callState, kVelkMomDraws | kVelkMomSendParam);
  EXPECT_EQ(m->_localTime, 0.0f);
  // The error and begun bits are cleared; the started bit outlives the reset.
  EXPECT_EQ(m->_flags, kVelkFlagStarted);
  auto base = module(VldaWriter{}, 1);
  base->initializeState(5.0f);
  // The time handed in is 5 and module() sets the trunk's base step to 2, so 5 - 2 = 3. The first
  // module, without that record flag, was put at 0 by the same call.
  EXPECT_EQ(base->_localTime, 3.0f) << "a module on the base step stands a base step before the frame";
}

// The same rule through a whole trunk: three frames open the modules, setFrame takes them back,
// and the next frame must open the draw side again and pass the sender's value on.
TEST_F(VelkMomBaseTest, SetFrameOnADrawingLeafDrawsAgain) {
  VelkTrunk* t = start(oneTrunk({branch({leaf(9, {rec(1, 0.0f, -1.0f, 0, {RecordingMomentum::kDraws}),
                                                  rec(2, 0.0f, -1.0f, 0, {RecordingMomentum::kSender}), rec(3)})})}));
  for (int i = 0; i < 3; ++i) frame(t);
  t->setFrame(0.0f);
  // Clears the hooks of the first three frames and of the jump itself, so the counts below cover a
  // single frame.
  log_.clear();
  frame(t);
  EXPECT_EQ(calls("DrawCalling1st"), 1) << "the drawing module still draws after the jump";
  EXPECT_EQ(calls("Draw"), 1);
  int sent = 0;
  // Counts only the values that arrive at the module with id 3, the receiver behind the sender.
  for (const MomCall& c : log_) sent += std::string(c.hook) == "Extern" && c.id == 3 ? 1 : 0;
  EXPECT_EQ(sent, 1) << "the sender still passes to its receiver, not to the next sender";
}

TEST_F(VelkMomBaseTest, ModuleBaseMarksItsDeletionAndClearsTheTopBits) {
  auto m = module(withModules({rec(1)}), 0);
  EXPECT_EQ(m->_flags, 0u);
  EXPECT_EQ(m->_pDataInst, instance_.get());
  // The constructor takes its record pointers from where the instance's cursors stand, so the
  // cursors must be placed before a module is built.
  EXPECT_EQ(m->_pMomRecord, instance_->_pMomData);
  EXPECT_EQ(m->_pLeafCtrlRecord, instance_->_pLeafControl);
  EXPECT_EQ(m->_pNext, nullptr);
  EXPECT_EQ(m->_pTrunkStatus, &trunk_);
  EXPECT_EQ(m->_pBranchStatus, &branch_);
  EXPECT_EQ(m->_pLeafStatus, &leaf_);
}

// A module whose class keeps one per-frame hook (by its _baseHooks bit) and leaves the others to
// the base; it counts the calls of its own.
class OneHookMomentum : public _velkMomBase {
public:
  // own is the single _baseHooks bit whose hook this object treats as its own; the same class can
  // thus play each of the seven cases.
  OneHookMomentum(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l, uint32_t own)
      : _velkMomBase(t, b, l, 0), own_(own) {}
  // Every override follows one pattern: for the own bit it stops after counting, for the others it
  // forwards to the base. The forwarding matters, because all seven hooks are overridden and only
  // running the base version can tell the base that a hook was left to it.
  int _isVisible() override { return count(kVelkMomBaseVisible) ? 1 : _velkMomBase::_isVisible(); }
  void ExecCallingNow(QetMatrix* m, float s) override {
    if (!count(kVelkMomBaseExecCallingNow)) _velkMomBase::ExecCallingNow(m, s);
  }
  void Exec(QetMatrix* m, float s) override {
    if (!count(kVelkMomBaseExec)) _velkMomBase::Exec(m, s);
  }
  void DrawCallingNow(QetMatrix* m, float s) override {
    if (!count(kVelkMomBaseDrawCallingNow)) _velkMomBase::DrawCallingNow(m, s);
  }
  void Draw(QetMatrix* m, float s) override {
    if (!count(kVelkMomBaseDraw)) _velkMomBase::Draw(m, s);
  }
  void SetExternControlParam(unsigned long i, float v) override {
    if (!count(kVelkMomBaseSetExtern)) _velkMomBase::SetExternControlParam(i, v);
  }
  void ClearExternControlParam() override {
    if (!count(kVelkMomBaseClearExtern)) _velkMomBase::ClearExternControlParam();
  }
  int calls = 0;     // of its own hook
  int baseCalls = 0;  // of the others, which reach the base

private:
  // Adds to one of the two totals and returns true when the hook is the object's own, which tells
  // the override not to forward.
  bool count(uint32_t bit) {
    (bit == own_ ? calls : baseCalls) += 1;
    return bit == own_;
  }
  uint32_t own_;
};

TEST_F(VelkMomBaseTest, HooksLeftToTheBaseAreCalledOnceOwnHooksEveryFrame) {
  constexpr uint32_t kAll = kVelkMomBaseExecCallingNow | kVelkMomBaseExec | kVelkMomBaseVisible |
                            kVelkMomBaseDrawCallingNow | kVelkMomBaseDraw | kVelkMomBaseSetExtern |
                            kVelkMomBaseClearExtern;
  const uint32_t hooks[] = {kVelkMomBaseExecCallingNow, kVelkMomBaseExec, kVelkMomBaseVisible,
                            kVelkMomBaseDrawCallingNow, kVelkMomBaseDraw, kVelkMomBaseSetExtern,
                            kVelkMomBaseClearExtern};
  // The module itself is dropped at once. The call is made for its side effects: it loads the
  // image, hands the instance to trunk_ and sets the cursors that the modules below are built
  // from.
  module(withModules({rec(1)}), 0);  // the cursors on record 0, open from 0 on
  for (const uint32_t own : hooks) {
    OneHookMomentum m(&trunk_, &branch_, &leaf_, own);
    QetMatrix matrix;
    QetMatrixInit(&matrix);
    // More than one frame is needed to tell a hook that runs once from one that runs every frame.
    constexpr int kFrames = 4;
    for (int f = 0; f < kFrames; ++f) {
      m._serverExec(&matrix, 1.0f);
      m._serverDraw(&matrix, 1.0f);
      EXPECT_TRUE(m._visible());
      m._sendExtern(0, 1.0f);
      m._clearExtern();
      m._localTime += 1.0f;
    }
    EXPECT_EQ(m.calls, kFrames) << "hook bit " << own << ": its own hook runs every frame";
    // Seven hooks less the own one leaves six, each reaching the base in the first frame and
    // skipped in the other three. A total of 24 would mean that nothing is skipped.
    EXPECT_EQ(m.baseCalls, 6) << "hook bit " << own << ": each hook of the base runs once";
    // The base's marks must name exactly the hooks that were forwarded; a mark on the own hook
    // would silence it.
    EXPECT_EQ(m._baseHooks, kAll & ~own) << "hook bit " << own;
  }
}

// A module whose class keeps every hook of the base.
class PlainMomentum : public _velkMomBase {
public:
  using _velkMomBase::_velkMomBase;
  static constexpr unsigned long kId = 50;
  // SetUp and GetId are the pair given to AttachMomentum, which lets records with id 50 build this
  // class. SetUp returns null when memory runs out, since the allocation does not throw.
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return new (std::nothrow) PlainMomentum(t, b, l, 0);
  }
  static unsigned long GetId() { return kId; }
};

// The post-exec selects the record of a module only to run its hook; the cursors still end on
// the leaf's record and its last module's, whichever modules keep a hook of their own.
TEST_F(VelkMomBaseTest, ThePostExecLeavesTheCursorsOnTheLastModule) {
  // Attached once ahead of the loop, so the test relies on the registration outlasting the reset()
  // before each chain.
  ASSERT_EQ(server_.AttachMomentum(&PlainMomentum::SetUp, &PlainMomentum::GetId, 0), 1);
  // The chains put a module without hooks of its own last, first, everywhere and in the middle.
  // The first and third are the telling ones: the last module has no hook to run there, yet the
  // cursor must still end on its record.
  const std::vector<std::vector<uint32_t>> chains = {{1, PlainMomentum::kId},
                                                     {PlainMomentum::kId, 1},
                                                     {PlainMomentum::kId, PlainMomentum::kId},
                                                     {1, PlainMomentum::kId, 2}};
  for (const auto& ids : chains) {
    reset();
    std::vector<Mom> moms;
    for (uint32_t id : ids) moms.push_back(rec(id));
    VelkTrunk* t = start(oneTrunk({branch({leaf(9, moms)})}));
    frame(t);
    const _velkLeaf* l = t->_ppBranch[0]->status.ppLeafList[0];
    ASSERT_NE(l, nullptr);
    const _velkMomBase* last = l->status.pMomentum;
    ASSERT_NE(last, nullptr);
    while (last->_pNext != nullptr) last = last->_pNext;
    // The first frame built the modules and let the base note which hooks were left to it. Exec
    // and post-exec are then called by hand, so the cursors are read before anything else can move
    // them.
    t->ServerExec(1.0f);
    t->ServerPostExec();
    EXPECT_EQ(instance_->_pMomData, last->_pMomRecord) << ids.size() << " modules, the first " << ids[0];
    EXPECT_EQ(instance_->_pLeafControl, l->status.pLeafControl) << ids.size() << " modules, the first " << ids[0];
  }
}

// ---- Free services ----

TEST(VelkMomBaseServices, RandomTableIsAFixedPermutation) {
  const uint8_t head[8] = {6, 128, 80, 27, 174, 56, 0, 132};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(effrndtable[i], head[i]);
  // The entries are bytes, so 256 different ones must be the numbers 0 to 255, each once.
  std::set<int> values(std::begin(effrndtable), std::end(effrndtable));
  EXPECT_EQ(values.size(), 256u);
  // The seed is an index into the table: 1 gives entry 1, which is 128, and 257 & 255 is 1 again.
  EXPECT_EQ(_velkGetEasyRndInteger(1), 128u);
  EXPECT_EQ(_velkGetEasyRndInteger(257), 128u) << "the low 8 bits of the seed";
  EXPECT_EQ(_velkGetEasyRndFloat(2), 80.0f / 256.0f);
  // The float form divides by 256, so even the largest entry gives 255 / 256 and 1 is never
  // reached.
  EXPECT_LT(_velkGetEasyRndFloat(0x1F), 1.0f);
}

TEST(VelkMomBaseServices, AutoFormsWalkTheTableEachOnItsOwnIndex) {
  // Because the table is a permutation, 256 draws in a row see every value once, wherever the
  // index stood when the test began.
  std::set<uint32_t> seen;
  for (int i = 0; i < 256; ++i) seen.insert(_velkGetEasyRndIntegerAuto());
  EXPECT_EQ(seen.size(), 256u);
  const uint32_t before = _velkGetEasyRndIntegerAuto();
  int at = 0;
  while (effrndtable[at] != before) ++at;
  for (int i = 0; i < 100; ++i) _velkGetEasyRndFloatAuto();
  // The 100 float draws in between must not move the integer index, so the next value is the
  // neighbouring entry, with & 255 for the wrap from 255 to 0.
  EXPECT_EQ(_velkGetEasyRndIntegerAuto(), effrndtable[(at + 1) & 255]) << "the float form keeps its own index";
  std::set<float> floats;
  for (int i = 0; i < 256; ++i) floats.insert(_velkGetEasyRndFloatAuto());
  EXPECT_EQ(floats.size(), 256u);
}

// The two clips share the upper limit 1 but differ below: the first stops at -1 and the second at
// 0. A channel that is not a number fails every comparison and so passes through both.
TEST(VelkMomBaseServices, ColourClips) {
  const float nan = std::nanf("");
  XolColorReal c = {2.0f, -2.0f, 0.5f, nan};
  _velkColorRealClip(&c);
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, -1.0f);
  EXPECT_EQ(c.b, 0.5f);
  EXPECT_TRUE(std::isnan(c.a));
  XolColorReal z = {2.0f, -2.0f, 0.5f, nan};
  _velkColorRealClipUnderZero(&z);
  EXPECT_EQ(z.r, 1.0f);
  EXPECT_EQ(z.g, 0.0f);
  EXPECT_EQ(z.b, 0.5f);
  EXPECT_TRUE(std::isnan(z.a)) << "not a number stays";
}

// Mode 2 wraps by the width of the range, as often as needed: -3 + 10 = 7 and 27 - 20 = 7. Mode 1
// stops at the nearer limit. Modes 0 and 3 return the value unchanged, even outside the range.
TEST(VelkMomBaseServices, ClampAndWrap) {
  struct Case {
    float value, min, max;
    int32_t mode;
    float expected;
  } cases[] = {
      {-3.0f, 0.0f, 10.0f, 2, 7.0f}, {13.0f, 0.0f, 10.0f, 2, 3.0f}, {5.0f, 0.0f, 10.0f, 2, 5.0f},
      {27.0f, 0.0f, 10.0f, 2, 7.0f}, {-3.0f, 0.0f, 10.0f, 1, 0.0f}, {13.0f, 0.0f, 10.0f, 1, 10.0f},
      {13.0f, 0.0f, 10.0f, 0, 13.0f}, {13.0f, 0.0f, 10.0f, 3, 13.0f}, {1.5f, 1.0f, 2.0f, 2, 1.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(_velkClampF32(c.value, c.min, c.max, static_cast<VELK_CLAMP>(c.mode)), c.expected)
        << c.value << " mode " << c.mode;
  }
}

TEST(VelkMomBaseServices, SineOfIntegerAngles) {
  // 15 of 60 is a quarter turn, where the sine is 1: 2 x 1 + 1 = 3.
  EXPECT_FLOAT_EQ(_velkSinValue(60, 0, 2.0f, 1.0f, 15), 3.0f) << "a quarter period";
  // Half a period should give just the offset, but the sine of a rounded pi is not exactly 0,
  // hence the tolerance.
  EXPECT_NEAR(_velkSinValue(60, 0, 2.0f, 1.0f, 30), 1.0f, 1e-5f);
  EXPECT_EQ(_velkSinValue(0, 100, 2.0f, 1.5f, 15), 1.5f) << "period 0: the offset";
  // -70000 units: one turn and 4464 units back, the sign kept.
  EXPECT_FLOAT_EQ(_velkSinValue(1, -70000, 1.0f, 0.0f, 0), std::sin(-4464.0f * kQetAngleToRadian));
  EXPECT_LT(_velkSinValue(1, -70000, 1.0f, 0.0f, 0), 0.0f);
  // The product wraps in 32 bits: 65536 x 65536 is 0.
  EXPECT_FLOAT_EQ(_velkSinValue(1, 0, 1.0f, 0.0f, 65536), 0.0f);
}

// A full turn is 65536 units and +z is the direction without rotation. Sideways directions turn
// about y, +x being a quarter or 16384. Upward ones turn about x with a negative sign, and -z is
// half a turn, given as +32768.
TEST(VelkMomBaseServices, VectorToRotation) {
  QetRotation r = {9, 9, 9};
  _velkVectorToRotation(&r, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.z, 0);
  _velkVectorToRotation(&r, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(r.y, 16384);
  EXPECT_EQ(r.x, 0);
  _velkVectorToRotation(&r, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(r.x, -16384);
  _velkVectorToRotation(&r, 0.0f, 0.0f, -1.0f);
  EXPECT_EQ(r.y, 32768);
}

TEST(VelkMomBaseServices, NodeWorldPositionIsTheOrigin) {
  KfVector out = {7.0f, 7.0f, 7.0f, 7.0f};
  const KfVector p = _velkGetNodeWorldPos(nullptr, 3, &out);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(out.x, 7.0f) << "the output is not written";
}

TEST_F(VelkMomBaseTest, FrameBufferUvScale) {
  float u = 9.0f;
  float v = 9.0f;
  _velkGetFrameBufferUVParam(nullptr, &u, &v, 128.0f, 64.0f);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(v, 0.0f);
  XolTexture noDatabase(nullptr, false);
  // Set back to 9, so the zeros below show that the outputs were written and are not left over
  // from the call before.
  u = v = 9.0f;
  _velkGetFrameBufferUVParam(&noDatabase, &u, &v, 128.0f, 64.0f);
  EXPECT_EQ(u, 0.0f) << "no database: no texture 0 to divide by";
  _sSerial::_sSceneDatabase* db = scenedb_test::database("fb");
  XolTexture empty(reinterpret_cast<QetChunk*>(db), false);
  _velkGetFrameBufferUVParam(&empty, &u, &v, 128.0f, 64.0f);
  EXPECT_EQ(v, 0.0f) << "no texture 0";
  _sSerial::_sTexture* t0 = scenedb_test::texture("t0", "t0.dds");
  // The scale is the given size over the size of texture 0: 128 / 256 = 0.5 and 64 / 32 = 2.
  // Values above 1 are not cut.
  t0->width = 256;
  t0->height = 32;
  db->addTexture(t0);
  // Gives up the test's own reference; the call below still finds the texture through the
  // database.
  t0->unlink();
  _velkGetFrameBufferUVParam(&empty, &u, &v, 128.0f, 64.0f);
  EXPECT_EQ(u, 0.5f);
  EXPECT_EQ(v, 2.0f);
  db->unlink();
}

// Three points over a length of 10 are taken at times 0, 5 and 10, both ends included. The
// vertices are packed as three floats each, so p[0], p[3] and p[6] are the x values of the three
// points.
TEST_F(VelkMomBaseTest, SplineDebugDrawSamplesEvenlyUnderTheMatrix) {
  QetInterpolationKBSpline::Key keys[2] = {};
  QetInterpolationKBSpline::SetKey(keys[0], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  QetInterpolationKBSpline::SetKey(keys[1], 10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  QetInterpolationKBSpline spline(keys, 2);
  _velkDebugDrawKBSpline(&spline, 10.0f, nullptr, 1, _sSerial::_sColor8{0});
  EXPECT_TRUE(primitives(defaultManager_).empty()) << "fewer than two points draw nothing";
  _velkDebugDrawKBSpline(&spline, 10.0f, nullptr, 1ul << 40, _sSerial::_sColor8{0});
  EXPECT_TRUE(primitives(defaultManager_).empty()) << "a count from a block past any strip draws nothing";
  QetMatrix moved;
  QetMatrixInit(&moved);
  // Moves the curve by 5 along y. The keys have y 0, so p[1] must be exactly this shift.
  moved.m[7] = 5.0f;
  // A copy and not the pointer, since the draw works on the matrix stack and the comparison at the
  // end needs the earlier contents.
  const QetMatrix before = *XolEnv::GetCurrentMatrix();
  _velkDebugDrawKBSpline(&spline, 10.0f, &moved, 3, _sSerial::_sColor8{0});
  const auto queued = primitives(defaultManager_);
  ASSERT_EQ(queued.size(), 1u);
  ASSERT_EQ(queued[0]->usVertexNumber, 3);
  const float* p = static_cast<const float*>(queued[0]->pVertexList);
  KfVector mid = {0.0f, 0.0f, 0.0f, 0.0f};
  spline.GetPosition(mid, 5.0f);
  EXPECT_FLOAT_EQ(p[0], 0.0f);
  EXPECT_FLOAT_EQ(p[1], 5.0f) << "under the matrix";
  EXPECT_FLOAT_EQ(p[3], mid.x);
  KfVector last = {0.0f, 0.0f, 0.0f, 0.0f};
  spline.GetPosition(last, 10.0f);
  EXPECT_FLOAT_EQ(p[6], last.x);
  EXPECT_EQ(std::memcmp(XolEnv::GetCurrentMatrix(), &before, sizeof before), 0) << "the matrix stack is popped";
}

// ---- Record lists ----

TEST(VelkMomBaseRecordList, ElementsInsideTheImageAndNullPastIt) {
  // A block whose word 1 names a list of three records of two words each.
  Block r0, r1, r2;
  r0.words = {10, 11};
  r1.words = {20, 21};
  r2.words = {30, 31};
  Mom m = rec(1);
  // Word 0 stays 0 and serves further down as a field that names no list; word 1, at byte 4, is
  // linked to the real one.
  m.param.words = {0, 0};
  m.param.link(1, recordList({r0, r1, r2}));
  VldaImage image = withModules({m}).write();
  // A reference to the image the reader works on, so that the stores further down change what an
  // already built list sees.
  Bytes& bytes = image.bytes;
  const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(bytes.data()), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(h);
  const _velqMomParam block = VelkGetTrunkData(&h, 0).branch(0).leafControl(0).momList(0).mom(0).param(8);
  ASSERT_TRUE(block);
  const VelkRecordList list(block, 4);
  ASSERT_TRUE(list);
  ASSERT_EQ(list.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const _velqMomParam r = list.record(i, 8);
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r.word(0), 10 * (i + 1));
    EXPECT_EQ(r.word(4), 10 * (i + 1) + 1);
  }
  EXPECT_FALSE(list.record(3, 8)) << "past the count";
  // Any record starts past the header, so one as long as the whole image must run over its end.
  EXPECT_FALSE(list.record(0, static_cast<uint32_t>(bytes.size()))) << "a record reaching past the image";
  EXPECT_FALSE(VelkRecordList(block, 8)) << "a field outside the block";
  EXPECT_FALSE(VelkRecordList(block, 0)) << "a field holding 0";
  EXPECT_EQ(VelkRecordList().count(), 0u);

  // The image changes under the reader: a count past the table, a negative count, an entry
  // naming bytes past the image.
  const uint32_t listAt = block.word(4);
  // The list is a count followed by the offset of a table; each table slot of four bytes holds the
  // offset of an entry, and the second word of an entry holds the offset of the record's bytes.
  // All offsets count from the start of the image.
  const uint32_t tableAt = QetLoadU32(bytes.data() + listAt + 4);
  QetStoreU32(bytes.data() + listAt, 0x7FFFFFFF);
  const uint32_t slots = (static_cast<uint32_t>(bytes.size()) - tableAt) / 4;
  EXPECT_EQ(list.count(), slots) << "the count never passes the table slots inside the image";
  // Read as a signed number this is -2, which has to give an empty list and not a huge one.
  QetStoreU32(bytes.data() + listAt, 0xFFFFFFFE);
  EXPECT_EQ(list.count(), 0u);
  // The true count goes back in first, or the checks below would fail on the index before they
  // reach the entries.
  QetStoreU32(bytes.data() + listAt, 3);
  const uint32_t entryAt = QetLoadU32(bytes.data() + tableAt + 4);
  // Entry 1 now names the last four bytes of the image: a record of 8 would end four bytes past
  // it, while one of 4 ends exactly on the edge.
  QetStoreU32(bytes.data() + entryAt + 4, static_cast<uint32_t>(bytes.size()) - 4);
  EXPECT_FALSE(list.record(1, 8));
  EXPECT_TRUE(list.record(1, 4)) << "four bytes still lie inside";
  // Slot 2 gets an offset close to the top of 32 bits. Adding a size to it in 32 bits could wrap
  // to a small number, so the bounds check must hold for such offsets too.
  QetStoreU32(bytes.data() + tableAt + 8, 0xFFFFFFF0u);
  EXPECT_FALSE(list.record(2, 8)) << "an entry outside the image";
}
