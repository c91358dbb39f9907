// The part replay editor without a course: the recording and replay of the input nodes, the
// slots in memory and in files, the curve operations and fits, the messages and the export.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/AdvClip.h"
#include "game/input/Ui.h"
#include "game/tests/CorpusSeeds.h"

namespace {

using Edit = seqPartReplayEdit;

// Tests the recording itself: 960 input nodes written by recordFrame(), played back by
// replayFrame() and edited as curves. Loading an unused slot is the usual way in, because it gives
// an all-zero recording in the recorded state without a course or a car. Curve operations work on
// the selected curve between the two carets, so both are set before an operation. The file tests
// add a working directory of their own for slot files and exported clips. The last tests cover the
// fuzz seeds and the developer tool entry.
class TestUi : public cUi {
protected:
  // Neutral values: these tests write the fields of ui_ by hand and pass it straight to
  // recordFrame() or replayFrame().
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// Each test gets a new editor, so slots, messages and carets start fresh. PartReplayFiles builds
// on this class and calls this SetUp() from its own.
class PartReplayEdit : public ::testing::Test {
protected:
  void SetUp() override { edit_ = std::make_unique<Edit>(); }

  // Records 960 frames whose accelerator counts the frame and steering falls from 100.
  void record() {
    edit_->quickLoadReplayFromSlot(0);  // state 2 over zeros
    // Takes the recorded state away again, while setReplay() still writes the nodes. The result is
    // an editor with values in its curves but no recording, which quickSaveReplayToSlot() refuses
    // to save.
    edit_->forgetReplay();
    for (int32_t f = 0; f < Edit::kFrames; ++f) {
      edit_->setReplay(Edit::kCURVE_ACCEL, f, f & 0xFF);
    }
  }
  // Writes one curve over all 960 frames and leaves the others alone.
  void fill(long curve, long value) {
    for (int32_t f = 0; f < Edit::kFrames; ++f) edit_->setReplay(curve, f, value);
  }

  std::unique_ptr<Edit> edit_;
  TestUi ui_;
};

TEST_F(PartReplayEdit, RecordingTakesExactly960FramesAndThenReplaysFromNodeZero) {
  Edit recorder;
  recorder.quickLoadReplayFromSlot(0);
  recorder.forgetReplay();
  EXPECT_EQ(recorder.getReplayState(), Edit::kREPLAY_EMPTY);
  for (int32_t f = 0; f < Edit::kFrames; ++f) {
    // The cast keeps the low byte, so frame 300 is recorded as 44. The steering below runs from 0
    // to -99 and starts over every 100 frames, so frame 150 holds -50.
    ui_.ucAccel = static_cast<uint8_t>(f);
    ui_.scSteer = static_cast<int8_t>(-(f % 100));
    // Each key is down for a single frame, which separates the two kinds of node value: a shift is
    // stored for that frame only, whereas the headlight flag stays set from frame 7 to the end.
    ui_.ulTrg = f == 5 ? Edit::kBIT_SHIFT_UP : f == 6 ? Edit::kBIT_SHIFT_DOWN : f == 7 ? Edit::kBIT_HEADLIGHT : 0u;
    // Checked before each frame, so the recording must still be running when the 960th frame goes
    // in.
    ASSERT_NE(recorder.getReplayState(), Edit::kREPLAY_RECORDED) << "frame " << f;
    EXPECT_EQ(recorder.getFrameCounter(), f);
    recorder.recordFrame(ui_);
  }
  EXPECT_EQ(recorder.getReplayState(), Edit::kREPLAY_RECORDED) << "the 960th frame ends the recording";
  EXPECT_EQ(recorder.getFrameCounter(), 0) << "and the replay starts at node 0";
  const Edit::REPLAYNODE* nodes = recorder.getReplayBuf();
  EXPECT_EQ(nodes[300].ucAccel, 300 & 0xFF);
  EXPECT_EQ(nodes[150].scSteer, -50);
  EXPECT_EQ(nodes[5].scShift, 1);
  EXPECT_EQ(nodes[6].scShift, -1);
  EXPECT_EQ(nodes[4].scShift, 0);
  EXPECT_EQ(nodes[6].ucFlags, 0);
  EXPECT_EQ(nodes[7].ucFlags, 1) << "the headlight key toggles the light and the node keeps it";
  EXPECT_EQ(nodes[959].ucFlags, 1);
}

TEST_F(PartReplayEdit, ReplayWritesTheShiftBitsAsTheNodeSays) {
  struct Case {
    int8_t shift;
    uint32_t before, after;
  };
  // A shift sets its own bit and leaves the opposite one, so 0x10000 with a downshift becomes
  // 0x18000. Only a node without a shift clears the pair, and bit 0 in the second case shows that
  // other keys survive.
  const Case cases[] = {
      {1, 0x8000u, 0x18000u},  // up sets 0x10000 and leaves 0x8000
      {0, 0x18001u, 0x1u},     // none clears both
      {-1, 0x10000u, 0x18000u},
  };
  edit_->quickLoadReplayFromSlot(0);
  for (const Case& c : cases) {
    // The node has to be filled before replayFrame(), which reads the one at the counter and then
    // moves on.
    edit_->getReplayBuf()[edit_->getFrameCounter()].scShift = c.shift;
    edit_->getReplayBuf()[edit_->getFrameCounter()].ucAccel = 77;
    ui_.ulTrg = c.before;
    edit_->replayFrame(ui_);
    EXPECT_EQ(ui_.ulTrg, c.after) << int(c.shift);
    EXPECT_EQ(ui_.ucAccel, 77);
  }
  // After node 959 the counter is 0 again.
  for (int32_t f = edit_->getFrameCounter(); f < Edit::kFrames; ++f) edit_->replayFrame(ui_);
  EXPECT_EQ(edit_->getFrameCounter(), 0);
  EXPECT_EQ(edit_->getReplayState(), Edit::kREPLAY_RECORDED);
}

TEST_F(PartReplayEdit, SlotsKeepARecordingAndAnEmptySlotStartsAtTheOriginWithSeedZero) {
  record();
  edit_->quickSaveReplayToSlot(2);
  EXPECT_EQ(edit_->getSlot(2).nodes[100].ucAccel, 0) << "no save without a recording";
  // An unused slot loads as zeros but counts as a recording, and that is what makes the next save
  // to slot 2 work.
  edit_->quickLoadReplayFromSlot(3);  // state 2
  fill(Edit::kCURVE_BRAKE, 42);
  edit_->quickSaveReplayToSlot(2);
  // An index past the last slot is ignored, so slot 2 keeps its content.
  edit_->quickSaveReplayToSlot(7);  // no such slot
  // Clears the curve in the editor, so the 42 read below must come out of the slot.
  fill(Edit::kCURVE_BRAKE, 0);
  edit_->quickLoadReplayFromSlot(2);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_BRAKE, 500), 42);
  edit_->quickLoadReplayFromSlot(0);
  EXPECT_EQ(edit_->getHeader().ulSeed, 0u);
  EXPECT_EQ(edit_->getHeader().afStart[0], 0.0f);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_BRAKE, 500), 0);
  EXPECT_EQ(edit_->getFrameCounter(), 0);
  EXPECT_EQ(edit_->getReplayState(), Edit::kREPLAY_RECORDED);
}

TEST_F(PartReplayEdit, CurveValuesAreReadSignedOnlyForSteeringAndOtherCurvesAreNothing) {
  edit_->setReplay(Edit::kCURVE_ACCEL, 3, 200);
  edit_->setReplay(Edit::kCURVE_STEER, 3, -100);
  // 3 is not one of the curves: the write is ignored and reading gives 0.
  edit_->setReplay(3, 3, 55);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 3), 200);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 3), -100);
  EXPECT_EQ(edit_->getReplay(3, 3), 0);
  // Only the low byte is stored, so 0x1FF reads back as 255. Nothing is clamped at this level; the
  // caret operations do that before they write.
  edit_->setReplay(Edit::kCURVE_BRAKE, 3, 0x1FF);  // the low byte
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_BRAKE, 3), 255);
  edit_->setCalc(Edit::kCURVE_STEER, 9, -5);
  EXPECT_EQ(edit_->getCalc(Edit::kCURVE_STEER, 9), -5);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 9), 0) << "the calculation buffer is its own";
}

// One row per curve operation: curve, fill value, range, operation, frames to check.
TEST_F(PartReplayEdit, CurveOperationsOverTheCaretRange) {
  struct Check {
    int32_t frame;
    long value;
  };
  struct Case {
    const char* what;
    long curve;
    long fill;
    int32_t start, end;
    void (*op)(Edit&);
    std::vector<Check> checks;
    int32_t newStart, newEnd;
  };
  // Pedals are held within 0 to 255 and steering within -127 to 127, so 250 + 8 = 258 gives 255
  // and -125 - 8 = -133 gives -127. A shift that would push the range past either end of the
  // buffer is refused whole: the carets don't move.
  const std::vector<Case> cases = {
      {"set 300 on Accel", Edit::kCURVE_ACCEL, 0, 10, 12, [](Edit& e) { e.setCaretRange(300); },
       {{9, 0}, {10, 255}, {12, 255}, {13, 0}}, 10, 12},
      {"set -200 on Steer", Edit::kCURVE_STEER, 0, 0, 0, [](Edit& e) { e.setCaretRange(-200); }, {{0, -127}, {1, 0}}, 0, 0},
      {"add +8 to 250", Edit::kCURVE_ACCEL, 250, 5, 6, [](Edit& e) { e.addCaretRange(8); }, {{5, 255}, {7, 250}}, 5, 6},
      {"add -8 to -125", Edit::kCURVE_STEER, -125, 5, 6, [](Edit& e) { e.addCaretRange(-8); }, {{6, -127}}, 5, 6},
      {"add -1 on Brake", Edit::kCURVE_BRAKE, 0, 5, 6, [](Edit& e) { e.addCaretRange(-1); }, {{6, 0}}, 5, 6},
      {"shift 0", Edit::kCURVE_ACCEL, 1, 10, 20, [](Edit& e) { e.shiftCaretRange(0); }, {{10, 1}}, 10, 20},
      {"shift past the end", Edit::kCURVE_ACCEL, 1, 950, 959, [](Edit& e) { e.shiftCaretRange(1); }, {{959, 1}}, 950, 959},
      {"shift past the start", Edit::kCURVE_ACCEL, 1, 0, 3, [](Edit& e) { e.shiftCaretRange(-1); }, {{0, 1}}, 0, 3},
  };
  for (const Case& c : cases) {
    Edit edit;
    for (int32_t f = 0; f < Edit::kFrames; ++f) edit.setReplay(c.curve, f, c.fill);
    // The operations take their curve from the selection and their frames from the carets, so both
    // are in place before the call.
    edit.setSelectedCurve(static_cast<int32_t>(c.curve));
    edit.setCaret(c.start, c.end);
    c.op(edit);
    for (const Check& k : c.checks) EXPECT_EQ(edit.getReplay(c.curve, k.frame), k.value) << c.what << " frame " << k.frame;
    EXPECT_EQ(edit.getCaretStart(), c.newStart) << c.what;
    EXPECT_EQ(edit.getCaretEnd(), c.newEnd) << c.what;
  }
}

TEST_F(PartReplayEdit, ShiftMovesTheValuesAndTheRangeAndRepeatsTheVacatedEnd) {
  // The remainder keeps every value below 200, so it fits in a byte and neighbouring frames differ
  // except where it starts over.
  for (int32_t f = 0; f < Edit::kFrames; ++f) edit_->setReplay(Edit::kCURVE_ACCEL, f, f % 200);
  edit_->setReplay(Edit::kCURVE_BRAKE, 10, 99);
  // No curve is selected in this test; a new editor starts on the accelerator.
  edit_->setCaret(10, 20);
  // Each value moves one frame later, and frame 20's value lands on 21. The carets move along, so
  // the next shift takes the same values again.
  edit_->shiftCaretRange(1);
  for (int32_t f = 11; f <= 21; ++f) EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, f), f - 1) << f;
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 10), 10) << "the old value of frame 10 stays";
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_BRAKE, 10), 99) << "only the selected curve moves";
  EXPECT_EQ(edit_->getCaretStart(), 11);
  EXPECT_EQ(edit_->getCaretEnd(), 21);
  edit_->shiftCaretRange(-1);
  for (int32_t f = 10; f <= 20; ++f) EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, f), f) << f;
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 21), 20) << "the vacated end repeats the range's last value";
  // Near the end: a range ending at 958 moves to 959 and no further.
  edit_->setCaret(950, 958);
  edit_->shiftCaretRange(1);
  EXPECT_EQ(edit_->getCaretEnd(), 959);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 959), 958 % 200);
  edit_->shiftCaretRange(1);
  EXPECT_EQ(edit_->getCaretEnd(), 959);
}

TEST_F(PartReplayEdit, LinearDrawsAStraightLineAndLeavesAOneFrameRange) {
  edit_->setReplay(Edit::kCURVE_ACCEL, 10, 0);
  edit_->setReplay(Edit::kCURVE_ACCEL, 20, 100);
  // A value far off the line: the operation uses just the two end frames and must overwrite this
  // one.
  edit_->setReplay(Edit::kCURVE_ACCEL, 15, 222);
  edit_->setCaret(10, 20);
  edit_->linearizeCaretRange();
  for (int32_t f = 10; f <= 20; ++f) EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, f), 10 * (f - 10)) << f;
  // Falling on steering: 10 down to -10 over 3 frames truncates toward zero.
  edit_->setSelectedCurve(Edit::kCURVE_STEER);
  // The division is done in integers before the start value is added: -20 / 3 is -6, so frame 1
  // gets 4. Truncating the exact 3.33 would give 3.
  edit_->setReplay(Edit::kCURVE_STEER, 0, 10);
  edit_->setReplay(Edit::kCURVE_STEER, 3, -10);
  edit_->setCaret(0, 3);
  edit_->linearizeCaretRange();
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 1), 4);   // 10 + (-20 / 3)
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 2), -3);  // 10 + (-40 / 3)
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 3), -10);
  // A one-frame range has a length of 0, which the slope would have to divide by, so the operation
  // leaves it as it is.
  edit_->setCaret(1, 1);
  edit_->linearizeCaretRange();
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_STEER, 1), 4);
}

TEST_F(PartReplayEdit, WaveletWindowsAndFits) {
  // Takes the distance between the carets, not the number of frames, and returns the smallest
  // power of two strictly above it. An exact power therefore doubles: 128 gives 256.
  EXPECT_EQ(Edit::windowSize(4), 8);
  EXPECT_EQ(Edit::windowSize(1), 2);
  EXPECT_EQ(Edit::windowSize(127), 128);
  EXPECT_EQ(Edit::windowSize(128), 256);
  // The window of a 5-frame range: N 8 and origin (start + end) / 2 - 4.
  {
    Edit edit;
    cWavelet w;
    Edit::WAVELETHANDLE h{};
    // The distance is 4, so N is 8. The origin is (100 + 104) / 2 - 4 = 98, and the window 98 to
    // 105 holds the whole range.
    edit.setCaret(100, 104);
    ASSERT_TRUE(edit.beginWavelet(h, w, 2));
    EXPECT_EQ(w.getSampleCount(), 8);
    EXPECT_EQ(h.slOrigin, 98);
    edit.endWavelet(h, w);
    EXPECT_EQ(w.getSamples(), nullptr) << "the wavelet is released";
  }
  // A constant curve is fitted exactly.
  fill(Edit::kCURVE_ACCEL, 100);
  edit_->setCaret(200, 300);
  edit_->doWaveletCaretRange(8);
  for (int32_t f = 200; f <= 300; ++f) ASSERT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, f), 100) << f;
  // "Wvl+" raises it by 8 up to the truncation.
  edit_->addWaveletCaretRange(8, 8.0f);
  for (int32_t f = 200; f <= 300; ++f) {
    const long v = edit_->getReplay(Edit::kCURVE_ACCEL, f);
    // The fit is computed in floating point and then cut to an integer, so a result just below 108
    // is stored as 107. Both are accepted.
    ASSERT_TRUE(v == 108 || v == 107) << f << ": " << v;
  }
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 199), 100) << "outside the range nothing changes";
  // Near the top the fit stops at 255.
  fill(Edit::kCURVE_ACCEL, 250);
  edit_->addWaveletCaretRange(8, 8.0f);
  EXPECT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, 250), 255);
  // A window at the buffer's start samples node 0 for its frames before 0.
  edit_->setSelectedCurve(Edit::kCURVE_STEER);
  fill(Edit::kCURVE_STEER, -40);
  // The distance 6 gives N 8 and the origin 3 - 4 = -1, so one sample lies before the buffer and
  // takes node 0's value.
  edit_->setCaret(0, 6);
  edit_->doWaveletCaretRange(2);
  const long first = edit_->getReplay(Edit::kCURVE_STEER, 0);
  EXPECT_TRUE(first == -40 || first == -39) << first << ": the fit truncates toward zero";
  // Refusals leave a message, so an empty list shows that every fit above was carried out.
  EXPECT_EQ(edit_->messageCount(), 0);
}

TEST_F(PartReplayEdit, AFitRefusesTooLongWindowsAndSmoothingIsOnlyAMessage) {
  // An uneven pattern, so a fit or a smoothing that wrote anything would show against the saved
  // copy.
  for (int32_t f = 0; f < Edit::kFrames; ++f) edit_->setReplay(Edit::kCURVE_ACCEL, f, (f * 37) % 256);
  std::vector<long> before;
  for (int32_t f = 0; f < Edit::kFrames; ++f) before.push_back(edit_->getReplay(Edit::kCURVE_ACCEL, f));
  // The carets 0 and 256 are 256 apart, which asks for a window of 512. A fit takes 256 at most,
  // so it is refused before a node changes.
  edit_->setCaret(0, 256);
  edit_->doWaveletCaretRange(2);
  ASSERT_NE(edit_->lastMessage(), nullptr);
  EXPECT_STREQ(edit_->lastMessage(), "範囲が不正");
  edit_->addWaveletCaretRange(2, 8.0f);
  EXPECT_EQ(edit_->messageCount(), 2);
  edit_->smoothCaretRange();
  EXPECT_STREQ(edit_->lastMessage(), "スムージング未実装");
  for (int32_t f = 0; f < Edit::kFrames; ++f) ASSERT_EQ(edit_->getReplay(Edit::kCURVE_ACCEL, f), before[f]) << f;
  // A range of exactly 256 frames is fitted.
  edit_->setCaret(0, 255);
  edit_->doWaveletCaretRange(2);
  EXPECT_EQ(edit_->messageCount(), 3);
}

// A window of 32 frames under a knot spacing of 64 reaches only three B-splines: the fit is
// approximate, yet it is made. A jagged curve comes out smooth and inside its own range, a ramp
// stays a ramp, and "Wvl+" and "Wvl-" move the fitted curve by their delta.
TEST_F(PartReplayEdit, AWindowShorterThanTheKnotSpacingIsFittedApproximately) {
  // The carets are 31 apart, so the window has 32 frames and starts at (100 + 131) / 2 - 16 = 99
  // in integers. It ends at 130, one short of the caret's end.
  constexpr int32_t kStart = 100;
  constexpr int32_t kEnd = 131;
  struct Case {
    const char* name;
    long (*curve)(int32_t);
    long low, high;   // the curve's range over the window
    // The fit lies within 3 of the curve itself (the range's last frame lies past the window of
    // 32 and takes the window's last sample).
    bool followsIt;
  };
  // The window starts at frame 99, where the ramp is 18, and the ramp reaches 82 at frame 131.
  // Past frame 217 it would exceed 255 and be stored by its low byte, but that is far from the
  // window.
  const Case cases[] = {
      {"a jagged curve", [](int32_t f) { return f % 2 == 0 ? 90L : 110L; }, 90, 110, false},
      {"a ramp", [](int32_t f) { return f < kStart - 10 ? 0L : 20L + 2L * (f - kStart); }, 18, 82, true},
  };
  for (const Case& c : cases) {
    // The curve after "Wavelet" (delta 0), "Wvl+" and "Wvl-".
    std::vector<long> after[3];
    const float deltas[3] = {0.0f, 8.0f, -8.0f};
    for (int k = 0; k < 3; ++k) {
      // Each delta starts from the untouched curve, so the three results differ by their delta
      // alone and do not build on one another.
      Edit edit;
      edit.setSelectedCurve(Edit::kCURVE_ACCEL);
      for (int32_t f = 0; f < Edit::kFrames; ++f) edit.setReplay(Edit::kCURVE_ACCEL, f, c.curve(f));
      edit.setCaret(kStart, kEnd);
      if (k == 0) {
        edit.doWaveletCaretRange(64);
      } else {
        edit.addWaveletCaretRange(64, deltas[k]);
      }
      EXPECT_EQ(edit.messageCount(), 0) << c.name << ", delta " << deltas[k];
      // The frames on either side of the range must keep the source's values, even though the
      // window samples frame 99.
      EXPECT_EQ(edit.getReplay(Edit::kCURVE_ACCEL, kStart - 1), c.curve(kStart - 1)) << c.name;
      EXPECT_EQ(edit.getReplay(Edit::kCURVE_ACCEL, kEnd + 1), c.curve(kEnd + 1)) << c.name;
      for (int32_t f = kStart; f <= kEnd; ++f) after[k].push_back(edit.getReplay(Edit::kCURVE_ACCEL, f));
    }
    const std::vector<long>& fit = after[0];
    for (size_t i = 0; i < fit.size(); ++i) {
      const int32_t f = kStart + static_cast<int32_t>(i);
      EXPECT_GE(fit[i], c.low) << c.name << ", frame " << f;
      EXPECT_LE(fit[i], c.high) << c.name << ", frame " << f;
      if (i > 0) {
        // The jagged source jumps by 20 at every frame, so steps of at most 3 show that it was
        // smoothed and not copied.
        EXPECT_LE(std::abs(fit[i] - fit[i - 1]), 3) << c.name << ": smooth at frame " << f;
      }
      if (c.followsIt) {
        EXPECT_NEAR(fit[i], c.curve(f), 3) << c.name << ", frame " << f;
      }
      // Both results are truncated separately, which can put their difference 1 off from 8.
      EXPECT_NEAR(after[1][i] - fit[i], 8, 1) << c.name << ": Wvl+ at frame " << f;
      EXPECT_NEAR(fit[i] - after[2][i], 8, 1) << c.name << ": Wvl- at frame " << f;
    }
  }
}

TEST_F(PartReplayEdit, MessagesLastTheirFramesAndStayInTheList) {
  Edit::cMsgBox box;
  // The count is tested before it is lowered, so a box made with 2 lasts three updates: it sees 2,
  // 1 and then 0, and finishes on the last.
  box.initialize("abc", 2);
  EXPECT_STREQ(box.getText(), "abc");
  box.onUpdate();
  box.onUpdate();
  EXPECT_FALSE(box.isFinished());
  box.onUpdate();  // the value before was 0
  EXPECT_TRUE(box.isFinished());
  // Each of these three calls leaves exactly one message.
  edit_->requestExport();
  EXPECT_FALSE(edit_->loadExportData());
  edit_->loadWireCar();
  EXPECT_EQ(edit_->messageCount(), 3);
  EXPECT_STREQ(edit_->lastMessage(), "Win32限定機能です");
  for (int i = 0; i < 200; ++i) edit_->onUpdate(nullptr);
  EXPECT_EQ(edit_->messageCount(), 3) << "finished messages are never ticked away";
}

class PartReplayFiles : public PartReplayEdit {
protected:
  void SetUp() override {
    PartReplayEdit::SetUp();
    // The test's name in the folder keeps tests that run side by side from using each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("part_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Remembered before the change, so TearDown() can go back. The editor accepts bare file names
    // only, so the working directory decides where its files land.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the folder before removing it: some platforms don't delete a directory that is in use
    // as the current one.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void write(const char* name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the editor opens it.
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_, old_;
};

TEST_F(PartReplayFiles, SlotsSurviveAFileRoundTripAndBadFilesKeepThem) {
  edit_->quickLoadReplayFromSlot(0);
  fill(Edit::kCURVE_STEER, -99);
  edit_->getReplayBuf()[3].scShift = -1;
  edit_->getReplayBuf()[4].ucFlags = 1;
  edit_->quickSaveReplayToSlot(1);
  ASSERT_TRUE(edit_->fileSaveReplaySlots());
  EXPECT_EQ(std::filesystem::file_size(Edit::kDefaultSlotFile), Edit::kSlotFileBytes);
  Edit other;
  ASSERT_TRUE(other.fileLoadReplaySlots());
  EXPECT_EQ(std::memcmp(&other.getSlot(1), &edit_->getSlot(1), sizeof(Edit::sSlot)), 0);
  other.quickLoadReplayFromSlot(1);
  EXPECT_EQ(other.getReplay(Edit::kCURVE_STEER, 900), -99);

  std::ifstream in(Edit::kDefaultSlotFile, std::ios::binary);
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Bad {
    const char* what;
    size_t at;  // byte to change; SIZE_MAX: cut the file
    uint8_t value;
  };
  // The file starts with 12 bytes holding tag, version and count, and each slot with 24 bytes
  // before its nodes. In the first node, steering is byte 2, shift byte 3 and flags byte 4, so the
  // steering case changes byte 12 + 24 + 2 = 38.
  const Bad bads[] = {{"short", SIZE_MAX, 0},          {"tag", 0, 'X'},  {"version", 4, 9}, {"count", 8, 5},
                      {"steering -128", 12 + 24 + 2, 0x80}, {"shift 2", 12 + 24 + 3, 2}, {"flags", 12 + 24 + 4, 0x4}};
  for (const Bad& b : bads) {
    std::vector<uint8_t> bytes = good;
    if (b.at == SIZE_MAX) {
      bytes.resize(bytes.size() - 1);
    } else {
      bytes[b.at] = b.value;
    }
    write("bad.prs", bytes);
    ASSERT_TRUE(other.setSlotFileName("bad.prs"));
    EXPECT_FALSE(other.fileLoadReplaySlots()) << b.what;
    EXPECT_STREQ(other.lastMessage(), "スロットファイルが不正") << b.what;
    // A load must check the whole file before it replaces a slot, so the -99 from the good file is
    // still there after every bad one.
    EXPECT_EQ(other.getSlot(1).nodes[900].scSteer, -99) << b.what << ": the slots stay";
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  write("long.prs", longer);
  ASSERT_TRUE(other.setSlotFileName("long.prs"));
  EXPECT_FALSE(other.fileLoadReplaySlots()) << "a longer file is not a slot file";
  // A file that can't be opened gets a different message from one with bad content.
  ASSERT_TRUE(other.setSlotFileName("missing.prs"));
  EXPECT_FALSE(other.fileLoadReplaySlots());
  EXPECT_STREQ(other.lastMessage(), "スロットファイルのオープンに失敗");
  // Parent folders, absolute paths, separators and an empty name are refused for slots and export
  // alike. A refused name leaves the earlier one in place.
  for (const char* name : {"../x.prs", "/tmp/x.prs", "a/b", "", "..prs"}) {
    EXPECT_FALSE(other.setSlotFileName(name)) << name;
    EXPECT_FALSE(other.armExport(name)) << name;
  }
  EXPECT_STREQ(other.getSlotFileName(), "missing.prs");
}

TEST_F(PartReplayFiles, AnArmedExportCapturesAPassAndWritesAClipThatPlaysBack) {
  edit_->quickLoadReplayFromSlot(0);
  ASSERT_TRUE(edit_->armExport("run.adv"));
  EXPECT_EQ(edit_->getExportState(), 1);
  _sSerial::_sMatrix34 body = _sSerial::_sMatrix34::unit;
  _sSerial::_sMatrix34 wheels[4] = {body, body, body, body};
  for (int32_t f = 0; f < Edit::kFrames; ++f) {
    edit_->replayFrame(ui_);  // frame 0 arms the capture
    if (f == 0) {
      EXPECT_EQ(edit_->getExportState(), 2);
    }
    // replayFrame() has already moved the counter on, so minus 1 gives the frame just played. On
    // the last turn the counter has wrapped to 0 and the record is -1. By then replayFrame() has
    // ended the pass and written the file.
    const long record = edit_->getFrameCounter() - 1;  // -1 after the pass: nothing
    // Each record carries its own number as x, so playing back clip frame 500 must give 500.
    body.m[0][3] = static_cast<float>(record);
    edit_->captureExportFrame(record, body, wheels, record == 7, record == 8);
  }
  EXPECT_EQ(edit_->getExportState(), 0);
  EXPECT_EQ(edit_->getExportBuffer(), nullptr);
  EXPECT_STREQ(edit_->lastMessage(), "エクスポートOK");
  // 76 header bytes and 960 records of 244 bytes make 234316.
  ASSERT_EQ(std::filesystem::file_size("run.adv"), 234316u);
  cAdvClip clip;
  ASSERT_TRUE(clip.initialize("run.adv"));
  EXPECT_EQ(clip.getFrameCount(), 960);
  cCarState state;
  state.init();
  clip.update(500, &state);
  EXPECT_FLOAT_EQ(state.matrix.m[0][3], 500.0f);
  clip.update(0, &state);
  EXPECT_FLOAT_EQ(state.matrix.m[0][3], 0.0f);
  std::ifstream in("run.adv", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Five matrices of 48 bytes fill a record's first 240 bytes, and the flags follow. Record 7 had
  // the first flag, stored as 1, and record 8 the second, stored as 2.
  EXPECT_EQ(bytes[76 + 244 * 7 + 240], 1);
  EXPECT_EQ(bytes[76 + 244 * 8 + 240], 2);
  // The first four bytes hold the frame count; the rest of the header is zero.
  for (size_t i = 4; i < 76; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(PartReplayFiles, AFailedExportKeepsTheBufferForTheNextPass) {
  edit_->quickLoadReplayFromSlot(0);
  std::filesystem::create_directory("busy.adv");  // a folder cannot be opened for writing
  ASSERT_TRUE(edit_->armExport("busy.adv"));
  // Nothing is captured here, and yet the export is tried: replayFrame() alone does it at the end
  // of the pass.
  for (int32_t f = 0; f < Edit::kFrames; ++f) edit_->replayFrame(ui_);
  // The state stays at capturing and the buffer is kept, so a later pass can try again. After a
  // successful export both would be cleared.
  EXPECT_EQ(edit_->getExportState(), 2);
  EXPECT_NE(edit_->getExportBuffer(), nullptr);
  EXPECT_STREQ(edit_->lastMessage(), "エクスポートファイルのオープンに失敗");
  EXPECT_FALSE(Edit().flushExportData()) << "no buffer, no export";
}

}  // namespace

namespace {

// The seeds of the slot file's fuzz target: a saved file, one cut short, one with a steering of
// -128. This test rebuilds them and checks the committed seeds; with VANTOR_WRITE_GAME_CORPUS=1
// it writes them.
TEST(PartReplayEditCorpus, SeedsMatchTheWriter) {
  using Edit = seqPartReplayEdit;
  auto edit = std::make_unique<Edit>();
  edit->quickLoadReplayFromSlot(0);
  for (int32_t f = 0; f < Edit::kFrames; ++f) {
    edit->setReplay(Edit::kCURVE_ACCEL, f, f % 256);
    // The remainder of 255 gives -127 to 127 and so leaves out -128, which the slot loader
    // refuses. The valid seed stays valid.
    edit->setReplay(Edit::kCURVE_STEER, f, (f % 255) - 127);
  }
  edit->getReplayBuf()[10].scShift = 1;
  edit->getReplayBuf()[20].scShift = -1;
  edit->getReplayBuf()[30].ucFlags = 1;
  edit->quickSaveReplayToSlot(2);
  std::vector<uint8_t> saved(Edit::kSlotFileBytes);
  Edit::encodeSlots(edit->getSlots(), saved.data());
  // 100 bytes reach past the file header and the first slot's header but end among its nodes.
  std::vector<uint8_t> cut(saved.begin(), saved.begin() + 100);
  std::vector<uint8_t> steering = saved;
  // The first node's steering byte; 0x80 is -128 when read as signed. Nothing else differs from
  // the valid seed.
  steering[12 + 24 + 2] = 0x80;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"four_slots", saved}, {"cut", cut}, {"steering_128", steering}};
  corpus_seeds::checkOrWrite("devtests_part_replay_slots_fuzz", seeds);
}

}  // namespace

namespace {

TEST(PartReplayEditTool, TheDeveloperEntryStartsItByName) {
  const sDevTool* tool = devtool::byName("seqPartReplayEdit");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->slMode, sDevTool::kNoMode) << "no menu row";
  // The tool creates the sequence through its base type and the caller owns it. The cast then
  // checks that it really is the editor.
  std::unique_ptr<cSequence> made(tool->pfnCreate());
  EXPECT_NE(dynamic_cast<seqPartReplayEdit*>(made.get()), nullptr);
}

}  // namespace
