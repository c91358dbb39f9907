// seqGameAfter: the steps after the race mode of one play: the race photo, the event sticker,
// the event stamp card, the card frame and, always last, the user exit that writes the card
// back, prints and ejects it. At its first tick it decides which steps this play gets (the
// full queue only when the play is online-ready), runs them one after another as its
// children and ends after the last (result 0). It has no screen of its own.
//
// A stamp card that awarded a card frame (bit 17 of the session's status word) gets the frame
// select inserted right after it.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/app/Sequence.h"

class cJobDesc;

class seqGameAfter : public cSequence {
public:
  enum STEP : int32_t {
    kSTEP_NONE = 0,
    kSTEP_PHOTO = 1,
    kSTEP_STICKER = 2,
    kSTEP_STAMP = 3,
    kSTEP_FRAME = 4,
    kSTEP_USER_EXIT = 5,
    kSTEP_END = 6,
  };
  static constexpr uint32_t kSTATUS_OFFLINE = 1u << 31;
  static constexpr uint32_t kSTATUS_FRAME_AWARDED = 1u << 17;
  static constexpr uint32_t kFLAG_PHOTO = 1u << 1;
  static constexpr uint32_t kFLAG_EVENT_ENTRY = 1u << 5;
  static constexpr uint32_t kAWARD_STICKER = 1u << 12;
  static constexpr uint32_t kSTAMP_DONE = 1u << 15;

  explicit seqGameAfter(cJobDesc* cardJob) : pCardJob(cardJob) {}

  // The play may use the network: no offline mark in the session and the network fully up.
  static bool isOnlineReady();
  // The queue for this play (kinds in order, ending with kSTEP_END).
  static std::vector<int32_t> buildQueue();

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void childTerminationHandler(long childSlot, long result) override;
  void makeName() override;

  cJobDesc* pCardJob;
  std::vector<int32_t> queue;
  size_t cursor = 0;

private:
  void startNext();
};
