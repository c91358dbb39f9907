// seqCreateCard: sells and issues a new player card and sets up the new player. It offers the
// card (for coins, or free), takes the coins, draws a blank card out of the card unit's
// stocker, checks it, lets the player choose a male or female avatar and enter a driver name,
// confirms the home area, reminds the player that the card comes out after the game, and
// starts the card's first write. Results: 1 no card was bought (the play goes on without
// card), 2 a new card was made; after a drawn card that is not a fresh one it stays on the
// error screen (the staff must be called).
//
// Card operations run on the play's card job descriptor (not owned) and are polled once per
// frame. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cJobDesc;
class cVostCardEntry;
class cVostCardInput;
class cVostCoinDialog;
class cVostErrorDialog;
struct sDialogMsg;

// The notice to take the new card out of the card unit.
namespace rscDialogMessagesUTF8 {
extern const sDialogMsg create_card_take_out;
}  // namespace rscDialogMessagesUTF8
struct sPrefInfo;
namespace _sSerial {
class _sTexture;
}

class seqCreateCard : public cSequence {
public:
  enum RESULT : int32_t { kRESULT_NO_CARD = 1, kRESULT_NEW_CARD = 2 };
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_BUY = 1,
    kPHASE_COIN_WAIT = 2,
    kPHASE_TAKE_OUT = 3,
    kPHASE_DRAW_OUT = 4,
    kPHASE_CHECK = 5,
    kPHASE_LOAD = 6,
    kPHASE_NAME = 7,
    kPHASE_AVATAR = 8,
    kPHASE_HOME_AREA = 9,
    kPHASE_HOME_SELECT = 10,
    kPHASE_CONFIRM = 11,
    kPHASE_FEED_ERROR = 12,
    kPHASE_CHECK_ERROR = 13,
    kPHASE_STOCK_EMPTY = 14,
    kPHASE_END = 15,
  };
  static constexpr int32_t kAvatarParts = 7;
  static constexpr int32_t kNameBytes = 13;  // 12 bytes of Shift-JIS and the NUL
  static constexpr int32_t kCheckErrorCode = 407;
  // The first write's mode.
  static constexpr uint32_t kFirstWriteMode = 0x11;
  static constexpr int32_t kOfferSeconds = 15;
  static constexpr int32_t kCoinSeconds = 25;
  static constexpr int32_t kWarnSeconds = 6;
  // The default avatars' part numbers, male then female.
  static const int32_t kMaleParts[kAvatarParts];
  static const int32_t kFemaleParts[kAvatarParts];

  // The avatar choice: "男性" then "女性"; the cursor is the gender (0 male, 1 female).
  class cAvatarSelect : public tSelector<char*> {
  public:
    cAvatarSelect();
  };
  // The manual home-area choice: one item per display position of the prefecture table.
  class cHomeAreaSelect : public tSelector<const sPrefInfo> {};

  explicit seqCreateCard(cJobDesc* cardJob);
  ~seqCreateCard() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // ---- Members ----
  cJobDesc* pCardJob = nullptr;
  int32_t slReturnPhase = -1;
  int32_t slStepDeadline = 0;
  int32_t slPhaseStart = 0;
  int32_t slCoinDeadline = 0;
  int32_t slLastCoins = 0;
  char szEnteredName[kNameBytes] = {};
  bool bDecided = false;
  bool bOffline = false;
  int32_t slForeignArea = 0;  // kept, not used by the steps
  _sSerial::_sTexture* pMaleAvatar = nullptr;
  _sSerial::_sTexture* pFemaleAvatar = nullptr;
  cVostCardEntry* pCardEntry = nullptr;
  cVostCardInput* pCardInput = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  cVostCoinDialog* pCoinDialog = nullptr;
  // The name grid's cell last written to the flow log (page, column and row packed); -1 none.
  int32_t slLoggedCell = -1;
  cHomeAreaSelect* pHomeAreaSelect = nullptr;
  // The avatar selector while the avatar step runs.
  static inline cAvatarSelect* s_pAvatarSelect = nullptr;

  // ---- Steps (SeqCreateCard_steps.cpp, SeqCreateCard_driver.cpp) ----
  void tickInitialize();
  void tickBuyCard();
  void tickCoinWait();
  void tickTakeOut();
  void tickDrawOut();
  void tickCheckCard();
  void tickLoad();
  void tickAvatar();
  void tickNameEntry();
  // The letter under the name grid's cursor into the flow log ("row Letter: <letter>") as the
  // grid comes in and at each move: a driver from outside sees where each of its presses took
  // the cursor.
  void logNameCursor();
  void tickHomeArea();
  void tickHomeSelect();
  void tickConfirm();
  void tickFeedError();
  void tickCheckError();
  void tickStockEmpty();

  // The play goes offline (once) when the network is not usable.
  void goOfflineIfDown();
  // The player leaves without card: card kind 0, card bit cleared, result 1, phase 15.
  void endWithoutCard();
  void countIssue();
  // The error dialog with the code and the issue-failure texts, "miss".
  void showIssueError(int32_t code);
  void releaseScreens();
};
