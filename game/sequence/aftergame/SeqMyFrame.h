// seqMyFrame: the choice of a new card frame after the stamp card awarded one. Three candidates
// are drawn from the frame calendars (one of kind 0 or 1, one of kind 2, one of kind 3, in an
// order the player's card id and stamp count decide); the player sees each on a plain figure
// and on the own avatar and picks one or keeps the current frame within 16 seconds. The choice
// goes into the player's avatar record when the step ends; for a network member the frame left
// (or kept) is marked in the frame collection.
//
// Phases: 1 loading, 4 the generic wait, 2 choice, 3 confirmation, 5 end.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <ctime>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cResourceStorage;
class cVostMyFrame;
struct sDialogMsg;
namespace _sSerial {
class _sTexture;
}

// One item of the choice: the frame id, its name and its preview.
struct cMyFrame {
  static constexpr int32_t kNameLength = 34;
  uint8_t ucID = 255;
  char szName[kNameLength + 1] = {};
  _sSerial::_sTexture* pTexture = nullptr;
};

class MyFrameSelector : public tSelector<cMyFrame> {};

class seqMyFrame : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOADING = 1,
    kPHASE_CHOICE = 2,
    kPHASE_CONFIRM = 3,
    kPHASE_WAIT = 4,
    kPHASE_END = 5,
  };
  static constexpr const char* kResource = "MYF010_myframe_n_R8";
  static constexpr const char* kKeepText = "付け替えない";
  static constexpr int32_t kCandidates = 3;
  static constexpr int32_t kItems = 4;
  static constexpr int32_t kOpenWaitMs = 1500;
  static constexpr int32_t kChoiceMs = 16000;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kCueDelayMs = 500;
  static constexpr int32_t kHeadline = 25;
  static constexpr int32_t kLoadBudgetMs = 10;
  static constexpr int32_t kFallbackYear = 2009;
  static constexpr uint32_t kLampPattern = 0xC080;
  static constexpr uint32_t kBTN_LEFT = 0x200;
  static constexpr uint32_t kBTN_RIGHT = 0x400;
  static constexpr uint32_t kBTN_ACCEL = 0x10;
  static constexpr uint32_t kPLAYER_NET_MEMBER = 1u << 31;
  // The six orders of the three candidate positions.
  static const int32_t kOrders[6][3];

  seqMyFrame() = default;
  ~seqMyFrame() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // The three candidates for the cabinet's local time now.
  void getNewMyFrameID();
  // One frame of the kind for the month from the file of the year (the fallback year's file
  // when it cannot be read; 255 when neither can), drawn with the next random number.
  static uint8_t getNewMyFrameID(int32_t year, int32_t month, int32_t kind);
  // The month and year from which frames are offered on a local date: from the 15th the next
  // month's (December moves to January of the next year).
  static void offerMonth(const std::tm& local, int32_t& year, int32_t& month);
  // The frame collection's mark of a frame (id 0 is never marked).
  static void markCollected(uint8_t* collection, uint8_t id);
  // The design a frame id shows (0 when the frame data has no header of that id), and its
  // name on the frame screen ("" for design 0 and ids past the screen's designs).
  static int32_t frameDesign(uint8_t id);
  static const char* designName(int32_t design);
  // The confirmation after a choice, one step per call (step and deadline are the caller's):
  // 500 ms on the message dialog shows the message (the dialog made first when makeDialog),
  // 1000 ms later the start lamp lights; 2000 ms later the dialog and the frame screen close,
  // and 1000 ms after that it is over. Start, once the lamp is lit, ends it at once (the
  // dialog forced shut). True when the confirmation is over.
  static bool confirmStep(int32_t& step, int32_t& deadline, cVostMyFrame* frame, const sDialogMsg& message,
                          bool makeDialog, bool start);

  // Where the calendars are looked for; null: "./data". Tests put their folder here.
  static inline const char* _pDataDir = nullptr;

  // ---- Members ----
  cVostMyFrame* pMyFrame = nullptr;
  cResourceStorage* pResource = nullptr;
  MyFrameSelector* pSelector = nullptr;
  cMyFrame aItems[kItems];
  uint8_t ucCurrentFrame = 255;
  uint8_t ucChosenFrame = 255;
  uint8_t aucCandidate[kCandidates] = {255, 255, 255};
  char aszName[kCandidates][cMyFrame::kNameLength + 1] = {};
  bool bNetMember = false;
  bool bStockFull = false;
  bool bChosen = false;  // a choice was made (an early end keeps the frame)
  int32_t slDeadline = 0;
  int32_t slWaitNext = 0;
  int32_t slWaitMs = 0;
  int32_t slWaitDeadline = 0;
  // The avatar textures made for the frame screen, which owns them.
  _sSerial::_sTexture* pOldAvatar = nullptr;
  _sSerial::_sTexture* apMix[kCandidates] = {};

private:
  void tickLoading();
  void tickWait();
  void tickChoice();
  void tickConfirm();
  void startWait(int32_t next, int32_t waitMs, int32_t deadlineMs);
  void writeChoice();
  void releaseTextures();
};
