// cCardIF: the card interface, the one object through which the game reaches the card unit
// (Card()). Long operations are requests (req...) that queue a job on the game's job pool and
// report through the caller's job descriptor and the public state below; short operations are
// plain calls. The base class answers every operation with a harmless default; cRealCardIF
// drives the unit, cFileCardIF keeps cards as files.
//
// It also owns the card record's container: 667 little-endian words (1,334 bytes), a header of
// words 0 to 87 and a body of 88 to 666, protected by five CRC-16 blocks, and the penalty
// counters in the card's flag word.
//
// Threads: a job writes the state members on a worker while the game thread reads them each
// frame; the ones read while a job runs (_busy, _status, _card_state, _printer_progress) are
// atomics, the rest is published by the descriptor's done state.
#pragma once

#include "game/app/seam/CardIF.h"
#include "game/input/InterfaceSupport.h"
#include "game/playerdata/PrintImage.h"
#include "game/util/JobDesc.h"

#include <atomic>
#include <cstdint>

enum DATA_ACCESS_REGION : int {
  kDAR_HEADER = 0,
  kDAR_BODY = 1,
  kDAR_HEADER_SIDE_CHECK = 2,  // the header, with the wrong-side check
  kDAR_WHOLE = 3,
  kDAR_PLEVO_HEADER = 4,  // the predecessor edition's card
  kDAR_PLEVO_BODY = 5,
  kDAR_PLEVO_HEADER_SIDE_CHECK = 6,
  kDAR_PLEVO_WHOLE = 7,
};

class cCardIF : public tInterfaceSupport<cCardIF>, public iCardIF {
public:
  static constexpr uint32_t kRecordWords = 667;
  static constexpr uint32_t kRecordSize = 1334;
  static constexpr uint32_t kHeaderSize = 176;
  static constexpr uint32_t kBodySize = 1158;
  static constexpr uint32_t kPlevoBodySize = 1632;
  static constexpr uint32_t kPlevoRecordSize = 1808;

  // _polling_state
  enum { kPOLL_UNUSABLE = -1, kPOLL_NONE = 0, kPOLL_INITIALIZING = 1, kPOLL_EJECTING = 2, kPOLL_DONE = 3 };
  // _card_state
  enum {
    kCARD_NONE = 0,
    kCARD_TAKEN_IN = 1,
    kCARD_WRONG_SIDE = 2,
    kCARD_NEW = 3,
    kCARD_REISSUED = 4,
    kCARD_DATA = 5,
    kCARD_UNFINISHED = 6,
    kCARD_USED_UP = 7,
  };
  // _status
  enum {
    kSTATUS_DONE = 1,
    kSTATUS_FAILED = 2,
    kSTATUS_INITIALIZING = 3,
    kSTATUS_LOADING = 4,
    kSTATUS_READING = 5,
    kSTATUS_WRITING = 6,
    kSTATUS_EJECTING = 7,
    kSTATUS_DRAWING_OUT = 8,
    kSTATUS_INTERIM = 9,
    kSTATUS_CLEANING = 10,
    kSTATUS_PRINTING = 11,
    kSTATUS_PRINTING_LAST = 12,
    kSTATUS_VOIDING = 13,
    kSTATUS_CLOSING = 14,
  };

  cCardIF() = default;
  ~cCardIF() override = default;

  bool initPolling(long elapsed) override;

  // The operations of every card interface, in this order, with the base's defaults.
  virtual void clearCheatCounter0();
  virtual void clearCheatCounter1();
  virtual void clearCheatCounter2();
  int incCheatConviction() override;
  virtual void printStatus() {}
  virtual int getLeftCount() { return 0; }
  virtual int getCounter(int index) {
    (void)index;
    return 0;
  }
  virtual int setCounter(int index) {
    (void)index;
    return 0;
  }
  virtual int getCardID() { return -1; }
  virtual bool isCardIFAlive() { return false; }
  virtual bool isOutOfStock() { return false; }
  virtual bool isInserted() { return false; }
  virtual void reqInitialize(cJobDesc* job) { (void)job; }
  virtual void reqLoad(cJobDesc* job) { (void)job; }
  virtual void reqEject(cJobDesc* job) { (void)job; }
  virtual void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) {
    (void)job;
    (void)region;
  }
  virtual void reqWrite(cJobDesc* job, unsigned long flags) {
    (void)job;
    (void)flags;
  }
  virtual void reqClose(cJobDesc* job) { (void)job; }
  virtual void reqCleaning(cJobDesc* job) { (void)job; }
  virtual bool reqCancel() { return false; }
  virtual void setIssuerName(char* name) { (void)name; }
  virtual void setInterimCard() {}
  virtual void setVoidStamp() {}
  virtual void setUserName(char* name) { (void)name; }
  virtual void setHomeArea(char* area) { (void)area; }
  virtual void setCharaID(int id) { (void)id; }
  virtual void setClass(int driverClass) { (void)driverClass; }
  virtual void setOccupiedFlag(unsigned long flag, int index) {
    (void)flag;
    (void)index;
  }
  virtual void setAroundCounts(int count) { (void)count; }
  virtual void setAvatar(unsigned char* avatar) { (void)avatar; }
  virtual void clearBmp() {}
  virtual void setExpireCount(int count) { (void)count; }
  virtual void reqSendBuffer(cJobDesc* job) { (void)job; }
  virtual void reqPrint(cJobDesc* job, int flags) {
    (void)job;
    (void)flags;
  }
  virtual void reqCreateInterim(cJobDesc* job) { (void)job; }
  virtual void reqPrintInterim(cJobDesc* job) { (void)job; }
  virtual void dumpCardData(void* buffer, unsigned int length) {
    (void)buffer;
    (void)length;
  }
  virtual void reqVoidCard(cJobDesc* job) { (void)job; }
  virtual void reqVoidStamp(cJobDesc* job) { (void)job; }
  virtual void reqRewriteCard(cJobDesc* job) { (void)job; }
  virtual void reqRewriteCardForEditor(cJobDesc* job) { (void)job; }
  virtual void reqTestCard(cJobDesc* job) { (void)job; }
  virtual void reqDrawout(cJobDesc* job) { (void)job; }
  virtual bool setCleanPrinter() { return true; }
  virtual bool setCleanStocker() { return true; }
  virtual int waitCleaning() { return 1; }
  virtual bool readHeader() { return true; }
  virtual bool rewriteCard(void* record) {
    (void)record;
    return true;
  }
  virtual bool inheritCard(void* record) {
    (void)record;
    return true;
  }
  virtual int pollingCard() { return 1; }
  void reqWriteCheatCounter(cJobDesc* job) override { (void)job; }
  void getErrorCounter(int& a, int& b, int& c, int& d) override { a = b = c = d = 0; }

  // The penalty word of the seam is the flag word.
  uint32_t getPenaltyWord() const override { return _flag; }
  void setPenaltyWord(uint32_t word) override { _flag = word; }

  // Size of a region in bytes (0 above 7), and where it lies in the unit's card buffer.
  static uint32_t getDataSize(DATA_ACCESS_REGION region);
  static uint32_t getDataOffset(DATA_ACCESS_REGION region);
  // CRC-16/MCRF4XX of the words from first up to (not including) last, fed with the low byte
  // of each little-endian word only: the cards in the field were written so.
  static uint16_t CalcCRC(const uint8_t* first, const uint8_t* last);
  // The OR of the bits (0x02 to 0x20) of the blocks whose stored CRC word is wrong.
  static int CheckAllCRC(const void* record);
  static void CalcAllCRC(void* record);

  // Publishes the interface as Card() and as the iCardIF seam; null clears both.
  static void publish(cCardIF* card);

  // What every kind of card interface does with a request and its job. queue hands the job
  // to the game's job pool with this interface as its context (nothing without a pool or a
  // descriptor). refuse answers a request whose precondition failed: _status 2, the error
  // code when it is not 0, the result in the descriptor, nothing queued. endJob leaves a job's
  // outcome: the result and status first, _busy last, so that a reader who sees _busy clear
  // sees them.
  void queue(cJobDesc* job, cJobDesc::JobFunc func, uint32_t parameter);
  void refuse(cJobDesc* job, int errorCode, uint32_t result);
  void endJob(cJobDesc* job, int status, uint32_t result, bool clearBusy = true);

  int _polling_state = kPOLL_NONE;
  bool _wait_insert = false;
  bool _enable = false;
  std::atomic<int> _card_state{kCARD_NONE};
  std::atomic<int> _status{0};
  uint32_t _unit_result = 0;
  int _error_code = 0;
  uint32_t _update_stamp = 0;
  uint32_t _flag = 0;
  uint32_t _generation = 0;
  uint8_t _last_command = 0;
  std::atomic<bool> _busy{false};
  bool _print_error = false;
  // The card face being built.
  cPrintImage _image;

  // 0 to 1000, for the screens.
  static std::atomic<int> _printer_progress;
  static const uint16_t crctable[256];
  // The start-up polling's descriptor.
  static cJobDesc _jobDesc;
};

// The card interface the application made.
cCardIF* Card();
