// seqUserUpdate: brings the player's server record and card up to date at the start of a play,
// after the card was read or a new card issued: creates the server record of a new card or
// updates one that needs it (three attempts), applies a penalty the entry found on the card,
// writes and prints the card when needed, and shows an accessing dialog meanwhile. Results:
// 0 done (or nothing to do), 2 the server record could not be written (the play goes on
// without it).
//
// Card writes, prints and ejects run on the game root's card job descriptor (not owned); the
// server request and the penalty counters on descriptors of its own, stopped before they go.
// Every job is polled once per frame. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class cVostErrorDialog;

class seqUserUpdate : public cSequence {
public:
  enum RESULT : int32_t { kRESULT_DONE = 0, kRESULT_SERVER_FAILED = 2 };
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_WAIT_ENTRY_CARD = 1,
    kPHASE_CARD_FAILED = 2,
    kPHASE_SERVER = 3,
    kPHASE_CARD_WRITE = 4,
    kPHASE_PENALTY = 5,
    kPHASE_DONE = 6,
    kPHASE_SERVER_FAILED = 7,
    kPHASE_CARD_ERROR = 8,
    kPHASE_EJECT_RETRY = 9,
    kPHASE_EJECT_RESUME = 10,
  };
  static constexpr int32_t kServerAttempts = 3;
  static constexpr uint32_t kNewCardWriteMode = 0x23;
  static constexpr int32_t kDoneMs = 2000;
  static constexpr int32_t kNoticeMs = 5000;

  explicit seqUserUpdate(cJobDesc* cardJob);
  ~seqUserUpdate() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // ---- Members ----
  cJobDesc* cardJob = nullptr;
  cJobDesc serverJob;
  cJobDesc penaltyJob;
  int32_t slAttempts = 0;
  int32_t slDeadline = 0;
  int32_t slErrorCode = 0;
  int32_t slErrorKind = -1;
  int32_t slResumePhase = -1;
  cVostErrorDialog* pErrorDialog = nullptr;
  // Whether phase 1 (or a retry) started a server request; phase 3 waits only for one that was.
  bool bRequestStarted = false;

private:
  void tickInitialize();
  void tickWaitEntryCard();
  void tickCardFailed();
  void tickServer();
  void tickCardWrite();
  void tickPenalty();
  void tickDone();
  void tickServerFailed();
  void tickCardError();
  void tickEject(bool lookAtCard);
  // Starts the create (new card) or update request; whether one was started.
  bool startRequest();
  int32_t penaltyLevel() const;
  void cardFailure(int32_t resumePhase);
};
