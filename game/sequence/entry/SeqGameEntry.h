// seqGameEntry: the first step of a play under seqGame. It leads the player from the start of
// the play to the choice of the game mode: card entry or a play without card, a new card, the
// previous event report, the start menu, the status view, the garage and tune shop, the car
// select and the data update that writes the results to the card and the player database.
// It draws nothing; every step is a child, and the dispatcher only decides which child
// follows which result. It ends itself in phase 10 (result 0).
//
// Phases name the running child: 1 card entry, 2 new card, 3 car select, 4 previous event
// report, 5 start menu, 6 status view, 7 garage, 8 tune shop, 9 data update, 10 none (the
// dispatcher ends), 11 none (it ends at once when a result arrives).
//
// A result the table does not list creates no child and leaves the phase unchanged.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cJobDesc;

class seqGameEntry : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_USER_ENTRY = 1,
    kPHASE_CREATE_CARD = 2,
    kPHASE_CAR_SELECT = 3,
    kPHASE_PREV_EVENT = 4,
    kPHASE_START_MENU = 5,
    kPHASE_USER_CHECK = 6,
    kPHASE_GARAGE = 7,
    kPHASE_CUSTOM_SHOP = 8,
    kPHASE_USER_UPDATE = 9,
    kPHASE_END = 10,
    kPHASE_END_AT_ONCE = 11,
  };
  static constexpr uint32_t kPlayState = 0x02010000;
  static constexpr const char* kSelectSong = "SONG:SELECT01";
  // The garage's buy-a-car billing item, and the play-log bit it sets.
  static constexpr int32_t kBillingNewCar = 3;
  static constexpr uint32_t kPlayLogNewCar = 1u << 31;

  explicit seqGameEntry(cJobDesc* cardJob);

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  void makeName() override;

  cJobDesc* pCardJob = nullptr;
  bool bDataUpdated = false;

private:
  // Sets the phase and registers the child; a step that could not be made ends at once with
  // the neutral result given.
  void go(int32_t phase, cSequence* child, int32_t pendingResult = 0);
  // The player's data, the card data manager and the top bar's player panel reset (a play
  // without card).
  void resetPlayer();
};
