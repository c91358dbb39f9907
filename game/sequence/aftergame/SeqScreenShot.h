// seqScreenShot: the photo step after a race. It shows the session's race photos (portrait ones
// in slots 0 and 1, the others in slots 2 and 3), lets the player choose one within 15 seconds,
// has the chosen one compressed with its caption and uploaded to the screenshot server through
// the screenshot database, with a progress bar and a final message for the result. The result
// code is always 0.
//
// Phases: 1 loading, 4 the generic wait, 2 selection, 3 compress and upload, 5 end. The
// compressor is polled every 3 s; the upload gets 123 s before it is stopped.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/util/JobDesc.h"

class cResourceStorage;
class cScreenshotData;
class cSSCompressor;
class cVostProgressBar;
class cVostScreenShotSelect;
namespace _sSerial {
class _sTexture;
}

// The upload's network error messages, by error number 6031 to 6036 (kind 3, gray-out).
namespace rscDialogMessagesUTF8 {
constexpr int32_t kScreenShotErrors = 6;
extern const sDialogMsg screen_shot_networkerr[kScreenShotErrors];
}  // namespace rscDialogMessagesUTF8

class seqScreenShot : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOADING = 1,
    kPHASE_SELECT = 2,
    kPHASE_UPLOAD = 3,
    kPHASE_WAIT = 4,
    kPHASE_END = 5,
  };
  enum COMPRESS_STATE : int32_t { kCOMPRESS_NONE = 0, kCOMPRESS_RUNNING = 1, kCOMPRESS_READY = 2 };
  enum UPLOAD_STATE : int32_t { kUPLOAD_NONE = 0, kUPLOAD_RUNNING = 1, kUPLOAD_ANSWERED = 2, kUPLOAD_TIMED_OUT = 3 };
  static constexpr const char* kResource = "Gsss_screenshot_m_R8";
  static constexpr int32_t kSlots = 4;
  static constexpr int32_t kOpenWaitMs = 500;
  static constexpr int32_t kSelectMs = 15000;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kStepMs = 1000;
  static constexpr int32_t kPollMs = 3000;
  static constexpr int32_t kUploadLimitMs = 123000;
  static constexpr int32_t kMessageMs = 5000;
  static constexpr int32_t kLoadBudgetMs = 10;
  static constexpr int32_t kHeadline = 29;
  static constexpr uint32_t kLampPattern = 0xC080;
  static constexpr uint32_t kGuidePattern = 0x10001;
  static constexpr uint32_t kGuideDecided = 0x10000;
  // Inputs.
  static constexpr uint32_t kBTN_LEFT = 0x80;
  static constexpr uint32_t kBTN_RIGHT = 0x100;
  static constexpr uint32_t kBTN_ACCEL = 0x10;
  // The error numbers shown for the upload's outcomes.
  static constexpr int32_t kErrorFailed = 6031;
  static constexpr int32_t kErrorTimeOut = 6032;
  static constexpr int32_t kErrorConnect = 6033;
  static constexpr int32_t kErrorRefused1 = 6034;
  static constexpr int32_t kErrorRefused2 = 6035;
  static constexpr int32_t kErrorRefused3 = 6036;

  seqScreenShot();
  ~seqScreenShot() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // The error number shown for an upload job's result; 0 for a result without a message.
  static int32_t errorNumber(int32_t uploadResult);
  // The message of an error number (6031 to 6036); null for another number.
  static const sDialogMsg* errorMessage(int32_t number);

  // ---- Members ----
  cJobDesc compressJob;
  cJobDesc uploadJob;
  cVostScreenShotSelect* pSelect = nullptr;
  cVostProgressBar* pProgressBar = nullptr;
  cResourceStorage* pResource = nullptr;
  cScreenshotData* pRecord = nullptr;
  uint32_t ulPlayerID = 0;
  cSSCompressor* pCompressor = nullptr;
  int32_t* pSlotTable = nullptr;  // the slot of each session photo; null without photos
  uint32_t ulPhotoCount = 0;
  int32_t slCursor = 0;
  int32_t slCompressState = kCOMPRESS_NONE;
  int32_t slUploadState = kUPLOAD_NONE;
  int32_t slDeadline = 0;
  int32_t slUploadLimit = 0;
  int32_t slUploadStart = 0;
  int32_t slWaitNext = 0;
  int32_t slWaitMs = 0;
  int32_t slWaitDeadline = 0;

private:
  void tickLoading();
  void tickSelect();
  void tickUpload();
  void tickWait();
  void startWait(int32_t next, int32_t waitMs, int32_t deadlineMs);
  void pollJobs();
  void finishUpload();
  // The session photo in the slot under the cursor; null when there is none.
  _sSerial::_sTexture* chosenPhoto() const;
  static void openDialog(const sDialogMsg& msg);
  static void closeDialog();
};
