// cRealCardIF: the card interface of the cabinet, which drives the card unit through its
// service (sBrisaLib). Requests check their preconditions on the caller's thread and queue a
// job; the job posts its commands, polls for their end (1 ms) and leaves its outcome in the
// descriptor's result and the state members. One job is in flight at a time, by protocol.
//
// Shut-down: terminate cancels while a job runs, but no longer than kTerminateWaitMs after its
// first cancel; then it asks the job to stop, which ends its poll with _status 2 and its
// failure result. A dead or stalled service thus never keeps the program from ending.
//
// A service that is gone (killed) leaves the unit marked alive and the command it took
// unanswered. The service moves its poll count on at every poll, also while it waits for a
// card or writes one, so a job counts its own polls in which that count stood still: after
// _silent_poll_limit of them the unit does not answer, and the job ends as for a unit that is
// not alive (card error 423, result 0x7FFF0008), saying so on the console; a command of its
// own that no service took it takes back, so that a service taking the mailbox over later does
// not serve it behind the game's back. Until the count
// moves again (a service took the mailbox over) the unit reads as not alive and every job
// ends so at once.
#pragma once

#include "game/playerdata/CardIF.h"

#include <atomic>
#include <cstdint>

class sBrisaLib;

// The one client of the card unit, made by initialize.
extern sBrisaLib* _pSbrisa;

// Job results.
enum CARD_JOB_RESULT : uint32_t {
  kCARD_JOB_OK = 0,
  kCARD_JOB_UNIT_149 = 1,  // also: a load took no card in
  kCARD_JOB_NOT_POSTED = 2,
  kCARD_JOB_NO_CARD = 0x7FFF0000,
  kCARD_JOB_RET_131 = 0x7FFF0001,
  kCARD_JOB_RET_129 = 0x7FFF0002,  // also: _status was not done when the request came
  kCARD_JOB_CARD_PRESENCE = 0x7FFF0003,
  kCARD_JOB_STOCK_EMPTY = 0x7FFF0005,
  kCARD_JOB_PRINT_IMAGE = 0x7FFF0006,
  kCARD_JOB_UNIT_DEAD = 0x7FFF0008,
  kCARD_JOB_LOAD_FAILED = 0x7FFE0000,
  kCARD_JOB_CLEAN_FAILED = 0x7FFE0001,
  kCARD_JOB_EJECT_FAILED = 0x7FFE0002,
  kCARD_JOB_READ_FAILED = 0x7FFE0003,
  kCARD_JOB_WRITE_FAILED = 0x7FFE0004,
  kCARD_JOB_PRINT_FAILED = 0x7FFE0005,
};

class cRealCardIF : public cCardIF {
public:
  static constexpr int kTerminateWaitMs = 2000;
  // The job's polls (1 ms each, so at least 10 s) without a poll of the service.
  static constexpr int kSilentPollLimit = 10000;

  // The polls of one wait in which the service's poll count stood still.
  class cUnitWatch {
  public:
    explicit cUnitWatch(uint32_t servicePolls) : m_Last(servicePolls) {}
    // One poll of the wait with the service's count at servicePolls: true once limit polls in
    // a row found it where it was.
    bool isSilent(uint32_t servicePolls, int limit) {
      if (servicePolls != m_Last) {
        m_Last = servicePolls;
        m_Still = 0;
        return false;
      }
      return ++m_Still >= limit;
    }
    uint32_t last() const { return m_Last; }

  private:
    uint32_t m_Last;
    int m_Still = 0;
  };

  cRealCardIF() = default;
  ~cRealCardIF() override;

  void initialize() override;
  void terminate() override;
  bool termPolling(long elapsed) override {
    (void)elapsed;
    return true;
  }
  void execute() override {}

  int getLeftCount() override;
  int getCounter(int index) override;
  int setCounter(int index) override;
  int getCardID() override;
  bool isCardIFAlive() override;
  bool isOutOfStock() override;
  bool isInserted() override;
  void reqInitialize(cJobDesc* job) override;
  void reqLoad(cJobDesc* job) override;
  void reqEject(cJobDesc* job) override;
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override;
  void reqWrite(cJobDesc* job, unsigned long flags) override;
  void reqClose(cJobDesc* job) override;
  void reqCleaning(cJobDesc* job) override;
  bool reqCancel() override;
  void reqCreateInterim(cJobDesc* job) override;
  void dumpCardData(void* buffer, unsigned int length) override;
  void reqVoidCard(cJobDesc* job) override;
  void reqRewriteCard(cJobDesc* job) override;
  void reqRewriteCardForEditor(cJobDesc* job) override;
  void reqDrawout(cJobDesc* job) override;
  bool setCleanPrinter() override;
  bool setCleanStocker() override;
  int waitCleaning() override;
  bool readHeader() override;
  bool rewriteCard(void* record) override;
  bool inheritCard(void* record) override;
  int pollingCard() override;
  void reqWriteCheatCounter(cJobDesc* job) override;
  void getErrorCounter(int& a, int& b, int& c, int& d) override;
  virtual void debugPrint() {}

  // The card face (drawn into _image) and its prints.
  void setIssuerName(char* name) override;
  void setInterimCard() override;
  void setVoidStamp() override;
  void setUserName(char* name) override;
  void setHomeArea(char* area) override;
  void setCharaID(int id) override;
  void setClass(int driverClass) override;
  void setOccupiedFlag(unsigned long flag, int index) override;
  void setAroundCounts(int count) override;
  void setAvatar(unsigned char* avatar) override;
  void clearBmp() override;
  void setExpireCount(int count) override;
  void reqSendBuffer(cJobDesc* job) override;
  void reqPrint(cJobDesc* job, int flags) override;
  void reqPrintInterim(cJobDesc* job) override;
  void reqVoidStamp(cJobDesc* job) override;
  void reqTestCard(cJobDesc* job) override;

  // Whether a process named viderozeruz runs; posts the service's stop command. The game
  // calls neither.
  bool isDaemonEnable();
  int killhim();

  // The command parameter of a write for the caller's write flags.
  static uint32_t writeParameter(uint32_t flags);

  // For the jobs: set by terminate when the running job must stop polling.
  bool isStopRequested() const { return _stop_jobs.load(std::memory_order_acquire); }
  // The service found silent at its poll count servicePolls: the console is told, and the
  // unit reads as not alive until the count moves.
  void markUnitSilent(uint32_t servicePolls, uint8_t command);
  // Whether the service found silent has not polled since.
  bool isUnitSilent() const;
  // The polls a wait allows the service to stand still (tests set fewer).
  int _silent_poll_limit = kSilentPollLimit;
  std::atomic<int> _jobs_running{0};
  // Set by terminate while it closes the client. A job counts itself in _jobs_running first
  // and reads this next (both sequentially consistent), so either terminate waits for it or
  // the job sees the client closing and leaves it alone.
  std::atomic<bool> _closing{false};

private:
  // The short operations' common end of a poll.
  int pollShort(bool copyCard);
  bool postWhole(void* record, uint8_t command, bool rewrite);

  std::atomic<bool> _stop_jobs{false};
  mutable std::atomic<bool> _unit_silent{false};
  std::atomic<uint32_t> _silent_at{0};
};

// The job functions (cJobDesc::JobFunc); the context (pArg) is the interface, the data
// (pArg2) the caller's record buffer.
int32_t initCard(cJobDesc* job);
int32_t loadCard(cJobDesc* job);
int32_t readCard(cJobDesc* job);
int32_t writeCard(cJobDesc* job);
int32_t editorRewriteCard(cJobDesc* job);
int32_t forceRewriteCard(cJobDesc* job);
int32_t writeCheatCounter(cJobDesc* job);
int32_t closeShutter(cJobDesc* job);
int32_t ejectCard(cJobDesc* job);
int32_t drawoutCard(cJobDesc* job);
int32_t createInterimCard(cJobDesc* job);
int32_t voidCard(cJobDesc* job);
int32_t cleanCard(cJobDesc* job);
int32_t printImageCard(cJobDesc* job);
int32_t sendImageCard(cJobDesc* job);
int32_t printInterimCard(cJobDesc* job);
int32_t printVoidStamp(cJobDesc* job);
// The endless print cycle of the unit check; it ends only when the interface stops its jobs.
int32_t __testCard(cJobDesc* job);
