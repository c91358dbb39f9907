// seqStoryContinue: how the story goes on after a race. It first shows what comes next (the
// next rival's preview, or driving advice after a loss in the first round), then offers three
// choices under a 10-second countdown and collects a coin payment when a continue costs one.
// Shortly before the closing time, or when the operator allows no continue, it offers nothing.
//
// Results: 1 rematch, 2 leave after a loss, 4 the next rival, 5 another course, 6 end, -1 the
// closing-time notice ended after a loss, -2 no continue allowed after a loss.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class _sSceneManager;
namespace _sSerial {
class _sTexture;
}
class cVost3SelectContinueDialog;
class cVostCoinDialog;
class cVostContinue_Advice;
class cVostContinue_NextRival;

class Continue3Selector : public tSelector<long> {
public:
  explicit Continue3Selector(bool afterLoss);
};

class seqStoryContinue : public cSequence {
public:
  enum QUERY_MODE : int32_t {
    kQUERY_LOST = 1,
    kQUERY_WON = 2,
    kQUERY_CONQUERED = 3,
    kQUERY_ROUND_COMPLETE = 4,
  };
  enum RESULT : int32_t {
    kRESULT_REFUSED = -2,
    kRESULT_CLOSING = -1,
    kRESULT_REMATCH = 1,
    kRESULT_LEAVE = 2,
    kRESULT_QUIT = 3,
    kRESULT_NEXT_RIVAL = 4,
    kRESULT_OTHER_COURSE = 5,
    kRESULT_END = 6,
  };
  enum PHASE : int32_t {
    kPHASE_KILL = 0,
    kPHASE_CLOSING = 1,
    kPHASE_NEXT_RIVAL = 2,
    kPHASE_ADVICE = 3,
    kPHASE_CHOICE = 4,
    kPHASE_PAYMENT = 5,
    kPHASE_WAIT_PAYMENT = 6,
    kPHASE_WAIT_END = 7,
  };
  static constexpr int32_t kCountdownSeconds = 10;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kClosingMinutes = 20;
  static constexpr int32_t kPreviewMs = 1416;
  static constexpr int32_t kBossPreviewMs = 2416;
  static constexpr int32_t kAdviceMs = 2000;
  static constexpr int32_t kNoticeMs = 3000;

  explicit seqStoryContinue(QUERY_MODE mode) : eMode(mode) {}
  ~seqStoryContinue() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  // The result of a choice (0, 1, 2) in a mode.
  static int32_t resultOf(QUERY_MODE mode, int32_t choice);
  // The last race's picture as a full-screen quad on the 2D manager, under the screens. The
  // picture is the renderer's copy of the window's frame, whose rows run from the frame's foot
  // up (as the frame buffer holds them): its first row goes to the window's foot.
  static constexpr long k2DSceneManager = 3;
  static constexpr float kSnapshotDepth = 0.9999f;
  static constexpr uint16_t kSnapshotSortGroup = 0;
  static void drawSnapshot(_sSceneManager* manager, _sSerial::_sTexture* texture, int32_t width, int32_t height);
  // The preview's length for a rival's kind flags.
  static int32_t previewMs(uint32_t kindFlags);

  static inline Continue3Selector* s_pSelector = nullptr;
  // The minutes until the closing time (cSystem's when null); tests put a scripted one here.
  static inline int32_t (*_pMinutesTillCloseTime)() = nullptr;

  // ---- Fields, in order ----
  QUERY_MODE eMode;
  uint32_t ulTickTime = 0;
  int32_t slDeadline = 0;
  int32_t slCoinsSeen = 0;
  bool bClosingSoon = false;
  bool bTaken = false;
  cVost3SelectContinueDialog* pChoiceDialog = nullptr;
  cVostCoinDialog* pCoinDialog = nullptr;
  cVostContinue_NextRival* pPreview = nullptr;
  cVostContinue_Advice* pAdvice = nullptr;
  int32_t slPrepared = kRESULT_END;
  int32_t slPhaseAfterWait = kPHASE_KILL;

private:
  void tickClosing();
  void tickNextRival();
  void tickAdvice();
  void tickChoice();
  void tickPayment();
  void offerChoice(bool afterLoss);
  void showCoinsNeeded();
  void closeAdvice();
};
