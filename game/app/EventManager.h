// cEventManager: what the cabinet knows about events, in one singleton (reached through
// tSingletonSupport<cEventManager>::_pInstance): the current event, the next event, the
// player's personal result of the previous event and the top ten of the last event. Jobs on the
// job pool fill the records from the event server (game/app/EventDB.h); the manager starts
// them, fills a record's display texts from the event name table on first use, says whether
// the current event can be entered now and checks a player's car against the event regulation.
//
// The jobs write their records on pool workers and the main thread reads them: a job builds
// its result in a private record and publishes it under recordLock() when it ends; the getters
// fill the display texts under the same lock. The entry window's two minutes are written by the
// event updater's worker and read by the main thread as whole 32-bit values.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "game/app/EventInfo.h"
#include "game/app/EventNameComposer.h"
#include "game/util/SingletonSupport.h"

class cJobDesc;
class iPlayerRecord;

// The titles of a two-round event in UTF-8: the frame and the two round names, in their
// Japanese texts whatever the edition.
namespace rscMessagesUTF8::nscEventManager {
extern const char titleFrame[];  // "%s 【 %s】 "
extern const char qualify[];     // "地方予選 "
extern const char final[];       // "全国決勝 "
}  // namespace rscMessagesUTF8::nscEventManager

// One row of the regulation table: the car table's model code of a regulated car and the bit
// of the 64-bit regulation it carries (row j: bit j, rows 32 and above in the high word).
struct sEventRegulationRow {
  const char* code;
  uint32_t ulLowMask;
  uint32_t ulHighMask;
};
constexpr int32_t kEventRegulationRows = 53;
// Rows holding "Resv" are free; no car code equals it.
extern const sEventRegulationRow evRegTable[kEventRegulationRows];

class cEventManager : public tSingletonSupport<cEventManager> {
public:
  // checkEventEntriable.
  enum ENTRY : int32_t {
    kENTRY_OPEN = 0,       // the event can be entered now
    kENTRY_CLOSED = 1,     // closed at this hour, open on a later day
    kENTRY_NONE = 2,       // no event, or closed for good on its last day
    kENTRY_NOT_READY = 3,  // the network is not ready for events
  };
  // isRegurationFulfilled.
  enum REGULATION : int32_t {
    kREG_OK = 0,
    kREG_PLAYED = 1,          // a single-entry event already played
    kREG_NOT_QUALIFIED = 2,   // the final, the player did not qualify
    kREG_STATUS = 3,          // the player's status bit 0 is required
    kREG_TRANSMISSION = 4,    // the car's transmission flag is refused
    kREG_CARFLAG_SET = 5,     // CarFlag bit 16 is refused
    kREG_CARFLAG_CLEAR = 6,   // CarFlag bit 16 is required
    kREG_CAR = 7,             // the car is not allowed (or not in the car table)
  };

  // The four records cleared; no composer yet.
  cEventManager();
  virtual ~cEventManager();
  cEventManager(const cEventManager&) = delete;
  cEventManager& operator=(const cEventManager&) = delete;

  // Makes the composer and reads the event name files.
  void initialize();
  // Deletes the composer.
  void terminate();

  // Start the jobs (cEventDB::get, getAdvertiseInfo, getPersonalResult); false without the
  // event server's request object.
  bool requestEventInfo(cJobDesc* job);
  bool requestAdvertiseEventInfo(cJobDesc* job);
  bool requestPersonalEventResult(cJobDesc* job, iPlayerRecord* player);

  // The records, their missing display texts filled first.
  cEventInfo* getCurrentEventInfo();
  cEventInfo* getNextEventInfo();
  cEventInfo* getPersonalEventResultInfo();
  cEventResult* getEventResult();

  bool extractTitleName(const sNetEventName& name, char* dst, unsigned len) const;
  bool extractTitleNameUTF8(const sNetEventName& name, char* dst, unsigned len) const;

  int32_t checkEventEntriable();
  // The regulation code of the player's current car; the caller passes the current event's
  // regulation.
  int32_t isRegurationFulfilled(unsigned long long regulation, const iPlayerRecord* player);
  // The current event's entry window in minutes of the day (0 when not given).
  void calcEventRunningMinutes();

  // Taken by the jobs when they publish a record and by the getters around the display texts.
  static std::mutex& recordLock();

  cEventNameComposer* pComposer = nullptr;
  cEventInfo current;
  cEventInfo next;
  cEventInfo personal;
  cEventResult last;
  std::atomic<int32_t> slOpenMinute{0};
  std::atomic<int32_t> slCloseMinute{0};

private:
  // Fills the six display texts that are still empty.
  void checkInfoStrings(cEventInfoBase& info);
  template <class Record>
  Record* withTexts(Record& record);
};
