// seqSlotViewer ("seqSlotViewer"): the avatar-item slot machine of the game on its own, so that
// every kind of player and every item set can be tried without a card or a race. The panel
// "1st Setting" (cTestController) chooses the conditions and the starting avatar, "Slot
// Setting" (cItemSetter) the ten slots' items; then one whole turn plays as the game plays it:
// the reels spin until start, stop on the prize, the prize is shown on the avatar, the player
// accepts or refuses it within 99 s, and a closing message follows. Nothing of a player is
// changed: the play is only shown.
//
// Phases: 1 conditions, 2 slot contents, 0 prepare, 3 spin, 4 stop, 5 accept, 6 / 7 the
// closing message (changed / not changed), 8 exit, 9 end. The leave key (Escape on port 1) or
// the window's close request ends it in any phase. Without a renderer debugger the panels are
// never shown and the viewer stays in phase 1 until the leave key.
//
// The settings are class-wide and kept from one run to the next as the panel's selections.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cVostMyCharaSlot;
class cTestController;
class cItemSetter;
namespace _sSerial {
class _sTexture;
}

class seqSlotViewer : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_SET_DATA = 1,
    kPHASE_SET_ITEM = 2,
    kPHASE_START = 3,
    kPHASE_STOP = 4,
    kPHASE_GET_IT = 5,
    kPHASE_CHANGE = 6,
    kPHASE_NO_CHANGE = 7,
    kPHASE_EXIT = 8,
    kPHASE_KILL = 9,
  };
  // The starting avatars of the conditions panel.
  enum CHARA : int32_t { kCHARA_DEFAULT = 0, kCHARA_NONE = 1, kCHARA_RANDOM = 2 };

  static constexpr int32_t kSlots = 10;
  static constexpr int32_t kAvatarItems = 7;
  static constexpr int32_t kNameBytes = 128;
  static constexpr int32_t kHeadline = 5;
  static constexpr int32_t kMarkDelayMs = 570;
  static constexpr int32_t kStopAllowedMs = 1000;
  static constexpr int32_t kDecideMs = 2000;
  static constexpr int32_t kShowPrizeMs = 4000;
  static constexpr int32_t kAnswerMs = 99000;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kAnsweredMs = 1000;
  static constexpr int32_t kMessageMs = 5000;
  static constexpr int32_t kCloseMs = 500;
  static constexpr int32_t kExitMs = 500;
  static constexpr float kDialogY = -116.0f;
  static constexpr uint32_t kQuestionLamps = 0xC080;
  static constexpr uint32_t kMessageLamps = 0x80;
  // The pressed-word bits the viewer reads.
  static constexpr uint32_t kBTN_START = 0x1;
  static constexpr uint32_t kBTN_ACCEL = 0x10;
  static constexpr uint32_t kBTN_LEFT = 0x80;
  static constexpr uint32_t kBTN_RIGHT = 0x100;

  // The default avatars by body type (0 male, 1 female).
  static const int32_t kDefaultAvatar[2][kAvatarItems];
  // The first and last item id of each entry of a random avatar, by body type.
  static const int32_t kRandomRange[2][kAvatarItems][2];

  // ---- Class-wide settings, kept from one run to the next ----
  static inline int32_t _typeID = 0;           // 0 male, 1 female body
  static inline bool _fMobileCharged = false;  // a paying member: paid items obtainable
  static inline int32_t _patch = 0;            // release stage 0 .. 4 of the catalogue
  static inline int32_t _event = 0;            // present (event) items: 1 on, 0 off
  static inline int32_t _charaType = 0;        // starting avatar (CHARA)

  struct sSlot {
    uint16_t usItemId = 0;
    char szName[kNameBytes] = {};
    char szName2[kNameBytes] = {};
  };

  seqSlotViewer();
  ~seqSlotViewer() override;
  seqSlotViewer(const seqSlotViewer&) = delete;
  seqSlotViewer& operator=(const seqSlotViewer&) = delete;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // The seven entries of the starting avatar of a kind for a body type; a random avatar draws
  // one number per entry from the engine's generator, in entry order.
  static void startingAvatar(int32_t charaType, int32_t typeID, int32_t items[kAvatarItems]);
  void tickSetData();
  void tickSetItem();
  void tickInitialize();
  void tickStart();
  void tickStop();
  void tickGetIt();
  void tickChange();
  void tickNoChange();
  void tickExit();

  // ---- Members, in order ----
  cVostMyCharaSlot* pSlot = nullptr;  // owned
  bool bAnswer = true;                // the dialog's choice: true accept
  int32_t slTimer = 0;
  int32_t slDeadline = 0;
  int32_t slCountdown = kWarningSeconds;
  int32_t aslBaseAvatar[kAvatarItems] = {};
  int32_t aslAvatar[kAvatarItems] = {};
  int32_t slReplaced = 0;
  sSlot aSlot[kSlots];
  _sSerial::_sTexture* pAvatarBefore = nullptr;          // owned
  _sSerial::_sTexture* apAvatar[kSlots] = {};            // owned
  cTestController* pTestController = nullptr;  // owned while phase 1 runs
  cItemSetter* pItemSetter = nullptr;          // owned while phase 2 runs

private:
  // The picture on the machine's frame that the viewer changes.
  void showPicture(_sSerial::_sTexture* picture);
  // The closing message of phases 6 and 7 (the message, the wait that ends it).
  void tickMessage(bool changed);
  void releasePictures();
  void deleteSlot();
  // The time since the timer exceeds ms.
  bool waited(int32_t ms) const;
  bool isLeaveKey() const;
};
