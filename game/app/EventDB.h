// The event server's jobs. cEventDB (the singleton tSingletonSupport<cEventDB>) starts the three
// requests on the job pool; cEventDB_C is its implementation, made by the application with the
// other request objects. Each job holds the event server client's mutex for its whole exchange,
// runs one request, polls its own state every 5 ms while the client works, and maps the reply
// into a private record that it publishes under the manager's record lock when it ends.
//
// Job results (slResult): 0 success (also when the server has no event), 4 network failure,
// time-out or abort, 5 a wrong reply (another command, or shorter than its layout needs).
//
// cEventInfoUpdater refreshes the current and next event at most once per one to two hours: one
// background job that runs the two requests in turn with its own inner job. Updater results: 1
// running, 2 both requests ended, 0 nothing to do, -1 network not ready, -2 aborted or a
// request did not end normally.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/util/JobDesc.h"
#include "game/util/SingletonSupport.h"

class cEventInfo;
class cEventResult;
class iPlayerRecord;

class cEventDB : public tSingletonSupport<cEventDB> {
public:
  enum RESULT : int32_t {
    kRESULT_OK = 0,
    kRESULT_NETWORK = 4,
    kRESULT_WRONG_REPLY = 5,
  };

  virtual ~cEventDB() = default;
  virtual int32_t get(cJobDesc* job, cEventInfo* info) = 0;
  virtual int32_t getAdvertiseInfo(cJobDesc* job, cEventInfo* next, cEventResult* result) = 0;
  virtual int32_t getPersonalResult(cJobDesc* job, cEventInfo* info, iPlayerRecord* player) = 0;
};

class cEventDB_C : public cEventDB {
public:
  // Each sets the job's arguments and function and adds it to the pool; 0.
  int32_t get(cJobDesc* job, cEventInfo* info) override;
  int32_t getAdvertiseInfo(cJobDesc* job, cEventInfo* next, cEventResult* result) override;
  int32_t getPersonalResult(cJobDesc* job, cEventInfo* info, iPlayerRecord* player) override;
};

// The job functions: first argument the record (the next record), second the player data (the
// last result); 0, the outcome in the job's result.
int32_t getEvent(cJobDesc* job);
int32_t getResult_Personal(cJobDesc* job);
int32_t getAdv_Info(cJobDesc* job);

class cEventInfoUpdater {
public:
  enum RESULT : int32_t {
    kRESULT_UP_TO_DATE = 0,
    kRESULT_RUNNING = 1,
    kRESULT_DONE = 2,
    kRESULT_NOT_READY = -1,
    kRESULT_FAILED = -2,
  };
  // An update is due an hour plus the store's place identifier modulo an hour after the last.
  static constexpr uint32_t kUpdateInterval = 3600;

  explicit cEventInfoUpdater(bool force);
  // Stops the updater: cancels (or asks to end) the inner job and looks again every 500 ms
  // until it has ended and the updater job is no longer busy. The caller's job, while it is
  // queued or running for this updater, is cancelled or asked to end and waited for too.
  virtual ~cEventInfoUpdater();
  cEventInfoUpdater(const cEventInfoUpdater&) = delete;
  cEventInfoUpdater& operator=(const cEventInfoUpdater&) = delete;

  // When an update is due, starts it with the caller's job as the updater job (true); else
  // sets the job's result (0, or -1 when the network is not ready), marks an idle job done and
  // returns false.
  bool requestUpdater(cJobDesc* job);
  // The same decision, starting nothing.
  bool checkUpdater(cJobDesc* job);
  static int32_t updaterThread(cJobDesc* job);

  // Operating-system seconds of the last update (the cabinet's time offset not applied); 0 =
  // never.
  static std::atomic<uint32_t> _lastUpdateTime;

  cJobDesc job;
  bool bForce;
  std::atomic<bool> bBusy{false};

private:
  // -1 not ready, 1 due, 0 not due.
  int32_t decide() const;
  // Waits for the inner job; false when it did not end normally.
  bool waitInner(cJobDesc* outer);

  // The caller's job while it is handed to the pool for this updater; null once updaterThread
  // no longer touches the updater.
  std::atomic<cJobDesc*> pOuter_{nullptr};
};
