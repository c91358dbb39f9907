/*
 * Lets the player choose one of the race photos, compresses it to a GIF and uploads it. onTick
 * goes from loading through a wait to the selection and then the upload, which ends on a result or
 * error message. Compression and upload are two jobs handed to the screenshot database, the second
 * started only after the first has ended. They work on the compressor and the record held here, so
 * both jobs are stopped before those are deleted. pSlotTable links the photos of the session with
 * the slots on the screen and is used again to find the chosen photo.
 */
#include "game/sequence/aftergame/SeqScreenShot.h"

#include <cstring>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/GameSession.h"
#include "game/effect/SSCompressor.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/ScreenshotDB.h"
#include "game/race_screens/VostScreenShotSelect.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostProgressBar.h"
#include "game/util/GIFImage.h"

// The network error messages of the upload, by error number 6031 to 6036.
namespace rscDialogMessagesUTF8 {

// n has to be a plain number, since # turns it into text and joins it with the strings around it.
#define SS_ERROR_TITLE(n) "ネットワークエラー $t[0:8]$p[8](" #n ")$p$t "
#define SS_ERROR_RECORD(n)                                                                                \
  sDialogMsg {                                                                                            \
    3, true, {SS_ERROR_TITLE(n), "スクリーンショットのデータ送信はできませんが、撮影権は残ります。 ", nullptr, \
              nullptr, nullptr, nullptr},                                                                 \
        {"未定義 ", "SOME INFORMATION... :-( ", nullptr, nullptr, nullptr, nullptr},                        \
  }
const sDialogMsg screen_shot_networkerr[kScreenShotErrors] = {SS_ERROR_RECORD(6031), SS_ERROR_RECORD(6032),
                                                              SS_ERROR_RECORD(6033), SS_ERROR_RECORD(6034),
                                                              SS_ERROR_RECORD(6035), SS_ERROR_RECORD(6036)};
#undef SS_ERROR_RECORD
#undef SS_ERROR_TITLE
// errorMessage indexes the table by the distance from kErrorFailed, so the table must have exactly
// one entry per error number in the range.
static_assert(seqScreenShot::kErrorRefused3 - seqScreenShot::kErrorFailed + 1 == kScreenShotErrors);

}  // namespace rscDialogMessagesUTF8

namespace {

cVostManager* vost() { return cVostManager::g_pVostManager; }

cVostTopBar* topBar() {
  cVostManager* m = vost();
  return m != nullptr ? m->getTopBar() : nullptr;
}

uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}

// A job that never went to the pool marked done with a failure.
void failJob(cJobDesc& job) {
  // The result is written before the state, because the state is what pollJobs and tickUpload wait
  // for before they go on. A job failed here then runs through the same path as one that failed in
  // the pool.
  job.slResult = cScreenshotDB::kRESULT_FAILED;
  job.setState(cJobDesc::kSTATE_DONE);
}

}  // namespace

seqScreenShot::seqScreenShot() {
  compressJob.reset();
  uploadJob.reset();
  pRecord = new cScreenshotData();
  const cGameSession* s = cGameSession::_pInstance;
  if (s != nullptr && s->pPlayer != nullptr) ulPlayerID = static_cast<uint32_t>(s->pPlayer->playerData.userID);
  // The record points at a member of this sequence and not at the player, so the sequence must
  // outlive the use of the record.
  pRecord->pPlayerID = &ulPlayerID;
  const uint32_t flags = s != nullptr ? s->ulFlags2 : 0u;
  // The flag is left out only when bits 1 and 2 are both set: 0x6 leaves it out, while 0x2, 0x4 or
  // 0 set it.
  if ((flags & 0x6u) != 0x6u) pRecord->ulFlags |= cScreenshotData::kFLAG_SESSION;
  pRecord->ulFlags |= cScreenshotData::kFLAG_DIGEST;
  pCompressor = new cSSCompressor();
  ulPhotoCount = s != nullptr ? s->getSSTextureCount() : 0u;
  // Without photos the table stays null, which tickLoading and chosenPhoto test for.
  if (ulPhotoCount > 0) pSlotTable = new int32_t[ulPhotoCount]();
}

seqScreenShot::~seqScreenShot() {
  // A job a worker may still hold keeps its descriptor and its data until it lets go.
  seqcommon::stopJob(compressJob);
  seqcommon::stopJob(uploadJob);
  if (pSelect != nullptr) pSelect->destroy();
  delete pSelect;
  delete pProgressBar;
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
  }
  delete pRecord;
  delete pCompressor;
  delete[] pSlotTable;
}

void seqScreenShot::makeName() {
  setName("ScreenShot");
}

// 0 means that no error number applies; this holds for a successful upload as well as for results
// not listed. An unexpected answer shares the number of the second refusal.
int32_t seqScreenShot::errorNumber(int32_t uploadResult) {
  switch (uploadResult) {
    case cScreenshotDB::kRESULT_FAILED: return kErrorFailed;
    case cScreenshotDB::kRESULT_CONNECT: return kErrorConnect;
    case cScreenshotDB::kRESULT_REFUSED_1: return kErrorRefused1;
    case cScreenshotDB::kRESULT_REFUSED_2:
    case cScreenshotDB::kRESULT_UNEXPECTED: return kErrorRefused2;
    case cScreenshotDB::kRESULT_REFUSED_3: return kErrorRefused3;
    default: return 0;
  }
}

const sDialogMsg* seqScreenShot::errorMessage(int32_t number) {
  // Numbers outside the range, including the 0 from errorNumber, give null. The first error number
  // maps to entry 0, the third to entry 2.
  if (number < kErrorFailed || number > kErrorRefused3) return nullptr;
  return &rscDialogMessagesUTF8::screen_shot_networkerr[number - kErrorFailed];
}

void seqScreenShot::openDialog(const sDialogMsg& msg) {
  cVostManager* m = vost();
  if (m == nullptr) return;
  m->createMessageDialog();
  if (cVostMessageDialog* d = m->getMessageDialog()) {
    d->set(msg);
    d->start();
  }
}

void seqScreenShot::closeDialog() {
  cVostManager* m = vost();
  cVostMessageDialog* d = m != nullptr ? m->getMessageDialog() : nullptr;
  // Does nothing for a dialog that isn't open or is already closing, so finishUpload and the last
  // step may both call it.
  if (d != nullptr && d->isStart() && !d->bClosing) d->end();
}

void seqScreenShot::onCreate(void*) {
  // Both descriptors start clean, since pollJobs reads their state to decide how far the work is.
  seqcommon::resetJob(compressJob);
  seqcommon::resetJob(uploadJob);
  if (cVostManager* m = vost()) {
    if (cVostBackGround* back = m->getBackGround()) {
      back->setColorBlue();
      back->changeRewardBackAnim();
    }
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setTopBar_DispSystemWait();
      bar->setHeadLineColorBlue();
      bar->setHeadLineString(kHeadline);
    }
    m->makeVostGuide();
    if (cVostGuide* guide = m->getGuide()) guide->startGuide(0, static_cast<int32_t>(kGuidePattern));
  }
  seqcommon::setLamps(kLampPattern);
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  setPhase(kPHASE_LOADING);
}

void seqScreenShot::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOADING: tickLoading(); break;
    case kPHASE_SELECT: tickSelect(); break;
    case kPHASE_UPLOAD: tickUpload(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqScreenShot::onExit(void*) {
  // Both jobs stopped before the compressor and the record they use go.
  seqcommon::stopJob(compressJob);
  seqcommon::stopJob(uploadJob);
  seqcommon::lampsOff();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->stopGuide();
    if (cVostBackGround* back = m->getBackGround()) back->changeNormalBackAnim();
  }
  // The selection screen goes before the resource storage whose data it was initialized with. It
  // may already be null, as tickUpload deletes it before the final message.
  if (pSelect != nullptr) pSelect->destroy();
  delete pSelect;
  pSelect = nullptr;
  if (pProgressBar != nullptr) {
    pProgressBar->destroy();
    delete pProgressBar;
    pProgressBar = nullptr;
  }
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
  delete pRecord;
  pRecord = nullptr;
  delete pCompressor;
  pCompressor = nullptr;
  delete[] pSlotTable;
  // All pointers are set to null so that the destructor, which releases the same members, finds
  // nothing left.
  pSlotTable = nullptr;
}

// Leads to the next phase after waitMs and gives that phase a deadline of deadlineMs. tickSelect
// depends on this, as it reads slDeadline without setting it.
void seqScreenShot::startWait(int32_t next, int32_t waitMs, int32_t deadlineMs) {
  slWaitNext = next;
  slWaitMs = waitMs;
  slWaitDeadline = deadlineMs;
  setPhase(kPHASE_WAIT);
}

// Phase 4.
void seqScreenShot::tickWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(slWaitMs);
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  slDeadline = seqcommon::deadlineIn(slWaitDeadline);
  setPhase(slWaitNext);
}

// Phase 1.
void seqScreenShot::tickLoading() {
  if (pResource != nullptr && !pResource->isCompletedLoad()) {
    // Each tick loads only for the given budget; the screen is built in the tick that completes
    // the load.
    pResource->updateLoadingState(kLoadBudgetMs);
    if (!pResource->isCompletedLoad()) return;
  }
  pSelect = new cVostScreenShotSelect();
  const char* path = VOST_GAMEPATH(kResource);
  pSelect->initialize(pResource != nullptr ? pResource->getVelkDataInst(path) : nullptr, 0, 1.0f);
  slCursor = 0;
  const cGameSession* s = cGameSession::_pInstance;
  // Slots 0 and 1 take photos taller than wide, slots 2 and 3 the others, including square ones
  // and null textures. Photos that are tall, wide, tall, tall get the slots 0, 2, 1 and -1.
  int32_t portrait = 0;
  int32_t landscape = 2;
  for (uint32_t i = 0; s != nullptr && pSlotTable != nullptr && i < ulPhotoCount; ++i) {
    _sSerial::_sTexture* photo = s->getSSTexture(i);
    const bool tall = photo != nullptr && photo->height > photo->width;
    // A reference, so that next++ below advances the counter of this photo's shape.
    int32_t& next = tall ? portrait : landscape;
    const int32_t limit = tall ? 2 : 4;
    // More photos of one shape than its two slots: the extra ones get no slot.
    pSlotTable[i] = next < limit ? next++ : -1;
    if (pSlotTable[i] >= 0) pSelect->setScreenShotTexture(pSlotTable[i], photo);
  }
  pSelect->open();
  startWait(kPHASE_SELECT, kOpenWaitMs, kSelectMs);
}

// Phase 2.
void seqScreenShot::tickSelect() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (bar != nullptr) {
      bar->startTimer(kSelectMs / 1000, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
  }
  const int32_t left = slDeadline - seqcommon::now();
  // Rounded down to whole seconds and held at 0 once the deadline has passed.
  if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const uint32_t keys = pressed();
  const bool expired = seqcommon::isTimeReached(slDeadline);
  if (!expired && (keys & (kBTN_LEFT | kBTN_RIGHT)) != 0) {
    // Adding kSlots before subtracting 1 keeps the left side from going negative, so left from
    // slot 0 leads to the last slot. The cursor may also rest on a slot without a photo, which
    // chosenPhoto answers with null.
    slCursor = (keys & kBTN_LEFT) != 0 ? (slCursor + kSlots - 1) % kSlots : (slCursor + 1) % kSlots;
    seqcommon::playCue("cursol_move");
    if (pSelect != nullptr) pSelect->changeCursor(slCursor);
    return;
  }
  // When the time is up the slot under the cursor is taken without a key press.
  if (!expired && (keys & (kBTN_ACCEL | cUi::kBTN_START)) == 0) return;
  seqcommon::playCue("kettei_norm");
  if (pSelect != nullptr) pSelect->decide();
  if (bar != nullptr) bar->setTopBar_DispSystemWait();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->setGuidePattern(static_cast<int32_t>(kGuideDecided));
  }
  seqcommon::lampsOff();
  setPhase(kPHASE_UPLOAD);
}

_sSerial::_sTexture* seqScreenShot::chosenPhoto() const {
  const cGameSession* s = cGameSession::_pInstance;
  if (s == nullptr || pSlotTable == nullptr) return nullptr;
  for (uint32_t i = 0; i < ulPhotoCount; ++i) {
    // Extra photos hold -1 in the table and can't match, since the cursor stays between 0 and
    // kSlots - 1.
    if (pSlotTable[i] == slCursor) return s->getSSTexture(i);
  }
  return nullptr;
}

// Moves the two jobs on by at most one stage each per call. tickUpload calls it again until the
// upload state is kUPLOAD_RUNNING.
void seqScreenShot::pollJobs() {
  cScreenshotDB* db = cScreenshotDB::_pInstance;
  if (slCompressState == kCOMPRESS_NONE) {
    _sSerial::_sTexture* photo = chosenPhoto();
    if (photo == nullptr || pCompressor == nullptr) {
      // With no photo there is nothing to compress, so the upload job is failed on the spot.
      // Setting the upload state to running as well keeps the second half from handing the job to
      // the database, and tickUpload then finds a finished job and shows its error.
      slCompressState = kCOMPRESS_READY;
      failJob(uploadJob);
      slUploadState = kUPLOAD_RUNNING;
    } else {
      // The compressor has to know its photo before the job that uses it is handed over.
      pCompressor->initialize(photo);
      if (db != nullptr) {
        db->compressImageData(&compressJob, pCompressor);
      } else {
        // Marked done, so the next call leaves the compress stage instead of waiting for a job
        // that was never started.
        failJob(compressJob);
      }
      slCompressState = kCOMPRESS_RUNNING;
    }
  } else if (slCompressState == kCOMPRESS_RUNNING && compressJob.getState() == cJobDesc::kSTATE_DONE) {
    const cGIFImage* gif = pCompressor != nullptr ? pCompressor->getGIF() : nullptr;
    // When no GIF is available the record gets a null image and length 0, and the upload stage
    // follows all the same.
    pRecord->pImage = gif != nullptr ? gif->getOutput() : nullptr;
    pRecord->slImageLength = gif != nullptr ? static_cast<int32_t>(gif->getOutputBytes()) : 0;
    slCompressState = kCOMPRESS_READY;
  }
  // Not an else branch: the call that finds the compression done also starts the upload.
  if (slUploadState == kUPLOAD_NONE && slCompressState == kCOMPRESS_READY) {
    if (db != nullptr) {
      db->updateImageData(&uploadJob, pRecord);
    } else {
      failJob(uploadJob);
    }
    slUploadState = kUPLOAD_RUNNING;
  }
}

void seqScreenShot::finishUpload() {
  // Clears the progress bar and its dialog away before the caller opens the message with the
  // outcome.
  if (pProgressBar != nullptr) pProgressBar->close();
  closeDialog();
}

// Phase 3.
void seqScreenShot::tickUpload() {
  // The steps are tested one after another, so a tick that finishes one step can go straight on to
  // the next. Step 0 only starts a pause before the dialog appears.
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kStepMs);
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    openDialog(rscDialogMessagesUTF8::prog_screen_shot);
    if (pProgressBar == nullptr) pProgressBar = new cVostProgressBar();
    pProgressBar->open();
    slDeadline = seqcommon::deadlineIn(kStepMs);
    slStep = 2;
  }
  if (slStep == 2) {
    if (pProgressBar != nullptr) pProgressBar->setRate(0.0f);
    if (!seqcommon::isTimeReached(slDeadline)) return;
    // Sets the spacing of the polls: after the first one, pollJobs runs again only when kPollMs
    // have passed. Compressing a photo takes at least two polls, one to start the job and one to
    // find it done.
    slDeadline = seqcommon::deadlineIn(kPollMs);
    pollJobs();
    if (slUploadState != kUPLOAD_RUNNING) return;
    slDeadline = seqcommon::deadlineIn(kPollMs);
    // The upload limit starts only now, so time spent on compression doesn't count against it.
    // slDeadline is set anew and becomes the shortest time step 3 lasts, even if the answer is
    // already there.
    slUploadLimit = seqcommon::deadlineIn(kUploadLimitMs);
    slUploadStart = seqcommon::now();
    slStep = 3;
  }
  if (slStep == 3) {
    if (slUploadState == kUPLOAD_RUNNING) {
      if (uploadJob.getState() == cJobDesc::kSTATE_DONE) {
        // Leaving the running state makes sure the answer is handled once; later ticks only wait
        // for slDeadline.
        slUploadState = kUPLOAD_ANSWERED;
        finishUpload();
        if (uploadJob.slResult == cScreenshotDB::kRESULT_UPLOADED) {
          openDialog(rscDialogMessagesUTF8::get_screen_shot);
        } else if (const sDialogMsg* msg = errorMessage(errorNumber(uploadJob.slResult))) {
          // Reached for results with a known error number. Results without one start the dialog
          // the manager still has, with no new message set.
          openDialog(*msg);
        } else if (cVostManager* m = vost(); m != nullptr && m->getMessageDialog() != nullptr) {
          m->getMessageDialog()->start();
        }
      } else if (seqcommon::isTimeReached(slUploadLimit)) {
        finishUpload();
        // Used without a null test, so kErrorTimeOut must lie within the range that errorMessage
        // accepts.
        openDialog(*errorMessage(kErrorTimeOut));
        seqcommon::stopJob(uploadJob);
        uploadJob.slResult = cScreenshotDB::kRESULT_FAILED;
        // From here on the job is no longer looked at, so a late answer can't replace the time-out
        // message.
        slUploadState = kUPLOAD_TIMED_OUT;
      } else if (pProgressBar != nullptr) {
        // The progress is a percentage, so 50 gives a rate of 0.5. Relaxed order is enough because
        // the number only drives the bar and no other data is read on the strength of it.
        pProgressBar->setRate(static_cast<float>(pRecord->slProgress.load(std::memory_order_relaxed)) / 100.0f);
      }
    }
    // The comparison relies on kUPLOAD_ANSWERED and kUPLOAD_TIMED_OUT being ordered after
    // kUPLOAD_RUNNING.
    if (slUploadState < kUPLOAD_ANSWERED || !seqcommon::isTimeReached(slDeadline)) return;
    if (pSelect != nullptr) pSelect->destroy();
  delete pSelect;
    // Null again, as onExit and the destructor would otherwise destroy the screen a second time.
    pSelect = nullptr;
    slDeadline = seqcommon::deadlineIn(kMessageMs);
    slStep = 4;
    return;
  }
  // Step 4: the message stays until Start is pressed or kMessageMs have passed.
  if (!seqcommon::isStartPressed() && !seqcommon::isTimeReached(slDeadline)) return;
  closeDialog();
  setPhase(kPHASE_END);
}
