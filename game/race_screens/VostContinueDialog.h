// The screens of the continue step after a story race or a time-attack run:
//   cVost3SelectContinueDialog: the three-choice dialog (two ways on, or the end) with its cursor,
//     the explanation of the choice under it and the decision animation; its type says which
//     situation it serves (0 story won, 1 story lost, 2 time attack).
//   cVostContinue_NextRival: after a won story race, the next rival's name, portrait and, for a
//     stage boss, a blurred background, loaded as pictures into the dialog resource.
//   cVostContinue_Advice: after a lost story race, two lines of driving advice chosen from the
//     race log against thresholds that depend on the rival (VostContinueAdvice.cpp).
// The owning sequences hold the cursor and call setCursor on every move.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostMsg.h"

class cRaceLogger;
class cVostEffect;
namespace _sSerial {
class _sSceneDatabase;
}

namespace rscMessagesUTF8::nscVostContinueDialog {
extern const sMsgOne messeage0;
extern const sMsgOne messeage1;
extern const sMsgOne messeage2;
extern const sMsgOne messeage3;
extern const sMsgOne messeage4;
extern const sMsgOne messeage5;
}  // namespace rscMessagesUTF8::nscVostContinueDialog

class cVost3SelectContinueDialog {
public:
  enum DIALOG_TYPE : int32_t { kSTORY_WIN = 0, kSTORY_LOSE = 1, kTIME_ATTACK = 2 };
  static constexpr int32_t kChoices = 3;

  cVost3SelectContinueDialog() = default;
  ~cVost3SelectContinueDialog();
  cVost3SelectContinueDialog(const cVost3SelectContinueDialog&) = delete;
  cVost3SelectContinueDialog& operator=(const cVost3SelectContinueDialog&) = delete;

  // Records the type; for types 0 to 2 makes the dialog effect, started and hidden.
  void initialize(DIALOG_TYPE type);
  void startDialog();
  // The cursor clamped to 0..2; its list, explanation and headline.
  void setCursor(long cursor);
  // The decided choice's list (0, 1, 4 + cursor).
  void decideDialog();
  void endDialog();

  // The explanation of a type at a cursor (null for a type outside 0 to 2).
  static const sMsgOne* explanation(int32_t type, int32_t cursor);

  cVostEffect* pEffect = nullptr;
  int32_t slType = -1;
  int32_t slCursor = 0;
};

class cVostContinue_NextRival {
public:
  static constexpr int32_t kGroups = 8;
  static constexpr long kNameSlot = 1;
  static constexpr long kPortraitSlot = 10;
  static constexpr long kBlurSlot = 11;

  cVostContinue_NextRival() = default;
  ~cVostContinue_NextRival();
  cVostContinue_NextRival(const cVostContinue_NextRival&) = delete;
  cVostContinue_NextRival& operator=(const cVostContinue_NextRival&) = delete;

  // The preview of the rival `rivalNumber` of the course group (0 to 7; another group loads no
  // picture), with the blurred background for a boss; shown at once.
  void initialize(long group, long rivalNumber, bool boss);

  // The picture files of a group (false outside 0 to 7) and the name row of the rival.
  struct sFiles {
    char name[128];
    char portrait[128];
    char blur[128];
    long nameRow;
  };
  static bool filesOf(long group, long rivalNumber, bool chinese, sFiles& out);

  cVostEffect* pEffect = nullptr;
  _sSerial::_sSceneDatabase* pNameDB = nullptr;
  _sSerial::_sSceneDatabase* pPortraitDB = nullptr;
  _sSerial::_sSceneDatabase* pBlurDB = nullptr;
};

class cVostContinue_Advice {
public:
  static constexpr int32_t kRows = 9;
  static constexpr int32_t kCommonAdvices = 5;
  static constexpr int32_t kRivalAdvices = 27;
  static constexpr uint32_t kLineSize = 256;

  struct sRivalAdviceParam {
    const char* rivalKey;
    float fullThrottle;  // percent
    float hardBraking;   // percent
    float cornering;
    float bothPedals;  // percent
    float steering;
    int32_t advice[3];
  };
  struct sAdviceMessage {
    const char* tipId;
    sMsgOne first;
    sMsgOne second;
  };
  static const sRivalAdviceParam rival_advice_param[kRows];
  static sAdviceMessage common_advice_message_j[kCommonAdvices];
  static sAdviceMessage rival_advice_message_j[kRivalAdvices];

  // The advice effect, started on branch 3 and hidden.
  cVostContinue_Advice();
  ~cVostContinue_Advice();
  cVostContinue_Advice(const cVostContinue_Advice&) = delete;
  cVostContinue_Advice& operator=(const cVostContinue_Advice&) = delete;

  // The row of the rival's advice thresholds, or -1.
  static long isRivalFound(const char* rivalKey);
  // Chooses the advice for the row from the log and shows it; a row outside 0 to 8 (or no log)
  // shows nothing.
  void startDisp(long row, const cRaceLogger* log);
  // Shows the two lines (each cut to 255 bytes).
  void startDisp(const sMsgOne& first, const sMsgOne& second);
  // The closing list; the two lines again.
  void endDisp();

  cVostEffect* pEffect = nullptr;
  char szFirst[kLineSize] = {};
  char szSecond[kLineSize] = {};
  int32_t slAdvice = -1;
  bool bCommon = false;
};
