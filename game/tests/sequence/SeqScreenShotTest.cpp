// The photo step driven frame by frame on the 2D layer with the game clock, the session's photos
// and a screenshot database whose jobs end with the results the test scripts: the slots of the
// photos, the 15-second choice, the cursor, the message of each upload result, the 123-second
// limit and the last wait that START shortens.
#include <gtest/gtest.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "files/FileManager.h"
#include "game/effect/SSCompressor.h"
#include "game/playerdata/ScreenshotDB.h"
#include "game/race_screens/VostScreenShotSelect.h"
#include "game/sequence/aftergame/SeqScreenShot.h"
#include "game/tests/sequence/EntryFixture.h"

namespace entry_test {
namespace {

// Jobs done at once: the compression with the compressor as it is, the upload with the
// scripted result (or left running when `hang` is set).
class ScriptedScreenshotDB : public cScreenshotDB {
public:
  // The object takes over the static instance pointer here and the destructor clears it. Only one
  // may live at a time: destroying a second would leave the pointer null for the first.
  ScriptedScreenshotDB() { _pInstance = this; }
  ~ScriptedScreenshotDB() override { _pInstance = nullptr; }
  // The job is already done when this returns, so a caller polling its state need not wait for a
  // thread. The compressor is only recorded, and slResult stays as it was.
  int32_t compressImageData(cJobDesc* job, cSSCompressor* compressor) override {
    ++compressCalls;
    lastCompressor = compressor;
    job->setState(cJobDesc::kSTATE_DONE);
    return 0;
  }
  int32_t updateImageData(cJobDesc* job, cScreenshotData* data) override {
    ++uploadCalls;
    // A copy of the flags, so a test can still check them once the sequence has ended.
    lastFlags = data->ulFlags;
    if (hang) {
      // A job on the pool that runs until it is asked to stop.
      job->pJobFunc = [](cJobDesc* j) -> int32_t {
        while (!j->isStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The hang test expects 13 in the job at the end, so 99 shows up if the job's own ending
        // is what remains there.
        j->slResult = 99;
        return 0;
      };
      cJobThread::_pInstance->addJob(job);
      return 0;
    }
    // Progress and result are written before the state, so whoever sees the job done also finds
    // its result.
    data->slProgress = 100;
    job->slResult = result;
    job->setState(cJobDesc::kSTATE_DONE);
    return 0;
  }
  int32_t result = 0;
  bool hang = false;
  int compressCalls = 0;
  int uploadCalls = 0;
  cSSCompressor* lastCompressor = nullptr;
  uint32_t lastFlags = 0;
};

class ScreenShotStep : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp, so it has to be asked for
    // here before its members are used.
    if (HasFatalFailure()) return;
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
  }
  void TearDown() override {
    // The sequences go before the textures, because the select screen of a running one points at
    // the session's photos. The session may be null when the set-up failed.
    seqs_.reset();
    if (session_ != nullptr) session_->destroySSTextures();
    EntryFixture::TearDown();
  }
  // Two landscape photos, then two portrait ones, as the race captures them.
  void takePhotos() {
    // The order of creation gives the session's indices: 0 and 1 are landscape, 2 and 3 portrait.
    // The slot test relies on it.
    for (int i = 0; i < 2; ++i) ASSERT_NE(session_->createSSTexture(320, 240), nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_NE(session_->createSSTexture(240, 320), nullptr);
  }
  seqScreenShot* begin() {
    // seq_ is kept to recognise the sequence by address in runUntilEnd. Everything else goes
    // through seq(), which asks the manager for what is in the slot now.
    seq_ = new seqScreenShot();
    slot_ = seqs_->regist(seq_, -1, true);
    return seq_;
  }
  // Null both for an empty slot and for a sequence of another class.
  seqScreenShot* seq() const { return dynamic_cast<seqScreenShot*>(seqs_->getSequence(slot_)); }
  void frame(uint32_t pressed = 0, int32_t ms = kFrameMs) {
    gorlan::FileManager::_pInstance->execute();
    step(pressed, 0, ms);
  }
  // Frames until the phase is current; the game time they took (-1 when not within limit).
  int32_t runUntilPhase(int32_t phase, int limit = 2000) {
    int32_t ms = 0;
    for (int i = 0; i < limit; ++i) {
      seqScreenShot* s = seq();
      if (s == nullptr) return -1;
      // Checked before the frame runs, so a phase that is already current gives 0. A phase entered
      // and left within one frame is missed.
      if (s->slPhase == phase) return ms;
      frame();
      ms += kFrameMs;
    }
    return -1;
  }
  // Frames until the sequence has gone; the game time they took (-1 when not within limit).
  int32_t runUntilEnd(int limit = 4000, uint32_t pressed = 0) {
    int32_t ms = 0;
    for (int i = 0; i < limit; ++i) {
      seqScreenShot* s = seq();
      // Another sequence in the same slot also counts as the end, hence the comparison with seq_.
      if (s == nullptr || s != seq_) return ms;
      frame(pressed);
      ms += kFrameMs;
    }
    return -1;
  }
  // The title of the message dialog's record in force.
  std::string dialogTitle() const {
    const cVostMessageDialog* d = dialog();
    // A dialog that is missing or not started gives an empty title, so searches for a message fail
    // instead of finding an old one.
    return d != nullptr && d->isStart() ? d->getTitle() : "";
  }

  ScriptedScreenshotDB db_ss_;
  seqScreenShot* seq_ = nullptr;
  int32_t slot_ = -1;
};

TEST_F(ScreenShotStep, PhotosStandInTheirSlotsAndWithoutInputSlotZeroIsTakenAfterFifteenAndAHalfSeconds) {
  takePhotos();
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_WAIT), 0);
  seqScreenShot* s = seq();
  ASSERT_NE(s->pSlotTable, nullptr);
  // The portrait photos, session indices 2 and 3, fill the first two slots and the landscape ones
  // the last two.
  EXPECT_EQ(std::vector<int32_t>(s->pSlotTable, s->pSlotTable + 4), (std::vector<int32_t>{2, 3, 0, 1}));
  ASSERT_NE(s->pSelect, nullptr);
  EXPECT_EQ(s->pSelect->apShot[0], session_->getSSTexture(2));
  EXPECT_EQ(s->pSelect->apShot[2], session_->getSSTexture(0));
  const int32_t ms = runUntilPhase(seqScreenShot::kPHASE_UPLOAD);
  // Time is counted from the wait phase in whole frames, so up to three frames of lateness are
  // allowed.
  EXPECT_GE(ms, 15500);
  EXPECT_LE(ms, 15500 + 3 * kFrameMs);
  EXPECT_EQ(seq()->slCursor, 0);
  EXPECT_EQ(sound_.count("kettei_norm"), 1);
  ASSERT_GE(runUntilEnd(), 0);
  EXPECT_EQ(db_ss_.compressCalls, 1);
  EXPECT_EQ(db_ss_.uploadCalls, 1);
}

// Over four slots: left from 0 gives 3, right gives 0, then left, right, right gives 3, 0, 1. Each
// of the five moves makes its sound, the wrapping ones included.
TEST_F(ScreenShotStep, TheCursorWrapsBothWays) {
  takePhotos();
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_SELECT), 0);
  frame(seqScreenShot::kBTN_LEFT);
  EXPECT_EQ(seq()->slCursor, 3);
  frame(seqScreenShot::kBTN_RIGHT);
  EXPECT_EQ(seq()->slCursor, 0);
  frame(seqScreenShot::kBTN_LEFT);
  frame(seqScreenShot::kBTN_RIGHT);
  frame(seqScreenShot::kBTN_RIGHT);
  EXPECT_EQ(seq()->slCursor, 1);
  EXPECT_EQ(sound_.count("cursol_move"), 5);
  frame(cUi::kBTN_START);
  // The phase is checked one frame after the press.
  frame();
  EXPECT_EQ(seq()->slPhase, seqScreenShot::kPHASE_UPLOAD);
  EXPECT_EQ(seq()->pSelect->slCursor, 1);
}

TEST_F(ScreenShotStep, NoPhotosShowTheUploadingDialogThenError6031WithoutAnUpload) {
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_SELECT), 0);
  frame(cUi::kBTN_START);
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_UPLOAD), 0);
  int32_t ms = 0;
  while (dialogTitle().find("アップロード中") == std::string::npos && ms < 5000) {
    frame();
    ms += kFrameMs;
  }
  EXPECT_GE(ms, 950);
  EXPECT_LE(ms, 1100);
  // The count restarts, so the error must come about a second after the uploading dialog, not
  // after the phase began.
  ms = 0;
  while (dialogTitle().find("(6031)") == std::string::npos && ms < 5000) {
    frame();
    ms += kFrameMs;
  }
  EXPECT_GE(ms, 950);
  EXPECT_LE(ms, 1100);
  EXPECT_EQ(db_ss_.compressCalls, 0);
  EXPECT_EQ(db_ss_.uploadCalls, 0);
}

struct ResultCase {
  int32_t result;
  const char* shown;
};

class ScreenShotResults : public ScreenShotStep, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ScreenShotResults, EachUploadResultShowsItsMessage) {
  const ResultCase& c = GetParam();
  db_ss_.result = c.result;
  takePhotos();
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_SELECT), 0);
  frame(cUi::kBTN_START);
  std::string seen;
  // The title is kept when it appears, since the dialog may have closed by the time the loop ends.
  for (int i = 0; i < 400 && seq() != nullptr; ++i) {
    frame();
    if (dialogTitle().find(c.shown) != std::string::npos) seen = dialogTitle();
  }
  EXPECT_NE(seen, "") << c.result;
  EXPECT_EQ(db_ss_.lastFlags, cScreenshotData::kFLAG_SESSION | cScreenshotData::kFLAG_DIGEST);
}

// Results 3 and -1 share one message. 6032 is absent because it comes from the time limit, tested
// below.
INSTANTIATE_TEST_SUITE_P(Results, ScreenShotResults,
                         ::testing::Values(ResultCase{0, "獲得しました"}, ResultCase{13, "(6031)"}, ResultCase{4, "(6033)"},
                                           ResultCase{5, "(6034)"}, ResultCase{3, "(6035)"}, ResultCase{-1, "(6035)"},
                                           ResultCase{2, "(6036)"}));

TEST(ScreenShotErrors, EveryResultHasItsNumber) {
  EXPECT_EQ(seqScreenShot::errorNumber(13), 6031);
  EXPECT_EQ(seqScreenShot::errorNumber(4), 6033);
  EXPECT_EQ(seqScreenShot::errorNumber(5), 6034);
  EXPECT_EQ(seqScreenShot::errorNumber(3), 6035);
  EXPECT_EQ(seqScreenShot::errorNumber(-1), 6035);
  EXPECT_EQ(seqScreenShot::errorNumber(2), 6036);
  EXPECT_EQ(seqScreenShot::errorNumber(0), 0);
  // A result without an error of its own gives 0, just as success does.
  EXPECT_EQ(seqScreenShot::errorNumber(7), 0);
  for (int32_t n = 6031; n <= 6036; ++n) {
    const sDialogMsg* m = seqScreenShot::errorMessage(n);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(std::string(m->japanese[0]).find("(" + std::to_string(n) + ")"), std::string::npos);
    EXPECT_EQ(m->kind, 3);
  }
  EXPECT_EQ(seqScreenShot::errorMessage(6030), nullptr);
  EXPECT_EQ(seqScreenShot::errorMessage(6037), nullptr);
}

TEST_F(ScreenShotStep, AHangingUploadIsStoppedAfter123SecondsWith6032) {
  db_ss_.hang = true;
  session_->flagsWord() = 0x6;  // photo and screenshot flags: the session bit stays clear
  takePhotos();
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_SELECT), 0);
  frame(cUi::kBTN_START);
  int32_t ms = 0;
  while (db_ss_.uploadCalls == 0 && ms < 20000) {
    frame();
    ms += kFrameMs;
  }
  ASSERT_EQ(db_ss_.uploadCalls, 1);
  EXPECT_EQ(db_ss_.lastFlags, cScreenshotData::kFLAG_DIGEST);
  ms = 0;
  while (dialogTitle().find("(6032)") == std::string::npos && ms < 130000) {
    // Half-second frames cover the limit in about 246 steps of game time. The bounds below leave a
    // second on either side.
    frame(0, 500);
    ms += 500;
  }
  EXPECT_GE(ms, 122000);
  EXPECT_LE(ms, 124000);
  EXPECT_EQ(seq()->slUploadState, seqScreenShot::kUPLOAD_TIMED_OUT);
  EXPECT_EQ(seq()->uploadJob.slResult, 13);
}

TEST_F(ScreenShotStep, StartShortensOnlyTheLastWait) {
  db_ss_.result = 0;
  takePhotos();
  begin();
  ASSERT_GE(runUntilPhase(seqScreenShot::kPHASE_SELECT), 0);
  frame(cUi::kBTN_START);
  frame();
  // During the upload START changes nothing.
  for (int i = 0; i < 20; ++i) frame(cUi::kBTN_START);
  EXPECT_EQ(seq()->slPhase, seqScreenShot::kPHASE_UPLOAD);
  while (seq() != nullptr && seq()->slStep < 4) frame();
  ASSERT_NE(seq(), nullptr);
  // START is held out on every frame, so the wait must end within five frames.
  const int32_t ms = runUntilEnd(4000, cUi::kBTN_START);
  EXPECT_LE(ms, 5 * kFrameMs) << "START ends the final wait of 5 s at once";
}

}  // namespace
}  // namespace entry_test
