// The race test's player-card stub: a small state machine over the card interface that waits
// for a card, reads its record into a memory image, offers the image's three car slots, and on
// request writes the image back and ejects the card. Every card operation is a job of the card
// interface; the stub starts one request at a time and polls its descriptor's state word.
//
// The image comes from a card: the car count byte is clamped to the three slots before any slot
// is used, and the slots go through the car's stored form, never a cast.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/util/JobDesc.h"

struct cCarSpec;

class cRaceTestCard {
public:
  static constexpr uint32_t kImageSize = 1334;
  static constexpr uint32_t kCountOffset = 86;
  static constexpr uint32_t kSlots = 3;
  static constexpr uint32_t kSlotOffset[kSlots] = {176, 272, 368};
  static constexpr uint32_t kBodyOffset = 176;
  static constexpr uint32_t kCancelWaitMs = 15000;
  static constexpr uint32_t kCancelPollMs = 10;
  static constexpr unsigned long kWriteRegion = 17;

  enum STATE : uint32_t {
    kSTATE_IDLE = 0,
    kSTATE_EJECTING = 1,
    kSTATE_WAITING = 2,         // waiting for a card
    kSTATE_READ_BASIC = 3,      // reading the basic data
    kSTATE_READ_PROGRESS = 4,   // reading the progress and extended data
    kSTATE_WRITE_FLAG = 5,      // writing the flag word
    kSTATE_WRITE_DATA = 6,      // writing the data
  };

  // cancelWaitMs: how long destroy waits for a cancelled job.
  explicit cRaceTestCard(uint32_t cancelWaitMs = kCancelWaitMs);
  ~cRaceTestCard();
  cRaceTestCard(const cRaceTestCard&) = delete;
  cRaceTestCard& operator=(const cRaceTestCard&) = delete;

  void initialize();
  // Cancels a running job and waits for it (at most the cancel wait), then releases the image.
  // An image that a job still writes into is kept until that job has ended.
  void destroy();
  // One step of the state table.
  void update();

  bool isBusy() const { return ulState != kSTATE_IDLE && ulState != kSTATE_WAITING; }
  uint32_t getState() const { return ulState; }
  // The image's car count, at most three; 0 without an image.
  uint32_t getCarNumber() const;
  bool isEnableRead() const { return bReadable && isCardLoaded(); }
  bool eject();
  bool write();
  // Slots 0 to 2; larger slots and a null car change nothing.
  void setCarSpec(unsigned long slot, const cCarSpec* spec);
  bool addCarSpec(const cCarSpec* spec);
  // False (the car untouched) for a slot above 2 or without an image.
  bool getCarSpec(unsigned long slot, cCarSpec& spec) const;

  const uint8_t* getImage() const { return pImage; }
  uint8_t* getImage() { return pImage; }
  const cJobDesc& getJob() const { return job; }
  cJobDesc& getJob() { return job; }
  uint32_t getFlagWord() const { return ulFlag; }
  // An image kept for a job that had not ended when the stub was shut down.
  const uint8_t* getRetiredImage() const { return pRetired; }

  // A card is in the unit (the card interface's card state is not "none").
  static bool isCardLoaded();

private:
  bool jobDone() const { return job.getState() == cJobDesc::kSTATE_DONE; }
  // Frees the kept image once its job has ended.
  void releaseRetired();

  uint8_t* pImage = nullptr;
  cJobDesc job;
  uint32_t ulState = kSTATE_IDLE;
  bool bReadable = false;
  uint32_t ulFlag = 0;
  uint8_t* pRetired = nullptr;
  uint32_t ulCancelWaitMs;
};
