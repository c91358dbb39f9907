// seqNetAvatarSlot: the avatar-part slot machine both battle roots run when ten avatar points
// made a part due. The ten-item lottery is drawn, the reels spin until START (from a second
// after they came up) or stop by themselves, the prize of lottery slot 0 is shown with a
// preview of the avatar wearing it, and the player answers whether to put it on (10 s, yes
// when nothing is pressed). Phases: 0 initialise, 1 spin, 2 stop, 3 the question, 4 put on, 5
// kept, 6 exit, 7 kill. Result 0.
//
// The prize takes the first of the seven worn positions that is empty, holds an item of no
// valid part or an item of the prize's part (that item is the replaced one); with no such
// position the worn items stay as they are even on yes.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/playerdata/Avatar.h"

class cVostMyCharaSlot;
class cPlayerData;
namespace _sSerial {
class _sTexture;
}

class seqNetAvatarSlot : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_START = 1,
    kPHASE_STOP = 2,
    kPHASE_GET_IT = 3,
    kPHASE_CHANGE = 4,
    kPHASE_NO_CHANGE = 5,
    kPHASE_EXIT = 6,
    kPHASE_KILL = 7,
  };
  static constexpr int32_t kNameSize = 128;
  static constexpr int32_t kMarkDelayMs = 570;
  static constexpr int32_t kStopAllowedMs = 1000;
  static constexpr int32_t kSelfStopMs = 7001;
  static constexpr int32_t kAnswerMs = 10000;
  static constexpr float kDialogY = -116.0f;

  // The patch level and the event mask the lottery is drawn for.
  static inline int _systemPatch = 4;
  static inline uint32_t _systemEvent = 0;

  seqNetAvatarSlot() = default;
  ~seqNetAvatarSlot() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;

  void tickInitialize();
  void tickStart();
  void tickStop();
  void tickGetIt();
  void tickChange();
  void tickNoChange();
  void tickExit();

  // Where the prize goes among the seven worn items (after is changed); the position, or -1
  // when none qualifies. replaced: the item the prize takes the place of (0 none).
  static int32_t placePrize(int32_t prize, int32_t after[kAVATAR_ITEMS], int32_t& replaced);

  // ---- Fields ----
  cVostMyCharaSlot* pSlot = nullptr;
  int32_t aslSlotItem[10] = {};
  char aszName1[10][kNameSize] = {};
  char aszName2[10][kNameSize] = {};
  int32_t slPrize = 0;
  int32_t aslBefore[kAVATAR_ITEMS] = {};
  int32_t aslAfter[kAVATAR_ITEMS] = {};
  int32_t slReplaced = 0;
  _sSerial::_sTexture* pPreview = nullptr;
  bool bYes = true;
  bool bDecided = false;
  int32_t slMark = 0;
  int32_t slDeadline = 0;
  int32_t slWarning = 6;

private:
  void showAvatar(bool preview);
  void decide();
  bool noticeStep(int32_t dialogDoneStep);
  cPlayerData* player() const;
};
