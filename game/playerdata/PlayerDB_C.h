// cPlayerDB_C: the player database over the game-server clients. Each entry point checks its
// gate on the network status monitor (online: the service authorised; store: link, start-up
// wait and in-store network; online ranking: both and the database server found reachable),
// binds its job function and arguments to the caller's descriptor and queues it on the job
// pool. A job holds its client's request mutex for the whole request, writes its message into
// the client's send buffer, runs the exchange (a stop or cancel while waiting closes the socket
// and ends with 4), reads the reply and writes the caller's records.
//
// The ranking jobs keep the backup memory's ten-best and car-best tables up to date; each table
// is stored under the backup's mutex (the screens read the tables on the main thread) and the
// backup written once at the end of the job.
#pragma once

#include <cstdint>

#include "game/playerdata/PlayerDB.h"
#include "game/util/JobDesc.h"

class Vynt_Net_Client_Base;

class cPlayerDB_C : public cPlayerDB {
public:
  // Job result codes.
  enum RESULT : int32_t {
    kRESULT_DONE = 0,
    kRESULT_GET_OTHER = 3,  // get: another reply; getEnemy: the exchange failed
    kRESULT_FAILED = 4,     // the exchange failed, or the job was stopped
    kRESULT_OTHER = 5,      // another reply than expected
    kRESULT_REFUSED_2_4 = 6,
    kRESULT_REFUSED_5 = 7,
    kRESULT_RANKED = 12,
  };
  static constexpr uint32_t kPollMs = 5;

  cPlayerDB_C() = default;
  ~cPlayerDB_C() override = default;

  int32_t get(cJobDesc* job, cPlayerData* data) override;
  int32_t getEnemy(cJobDesc* job, cPlayerData* data, int32_t carIndex) override;
  int32_t update(cJobDesc* job, cPlayerData* data) override;
  int32_t create(cJobDesc* job, cPlayerData* data) override;
  int32_t checkTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) override;
  int32_t checkLocalTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) override;
  int32_t updateCarBestRecord(cJobDesc* job) override;
  uint8_t updateTenBestRecord(cJobDesc* job) override;
  int32_t updateTenBestRecord(cJobDesc* job, bool withPlayer, cPlayerData* data) override;
  int32_t updateLocalCarBestRecord(cJobDesc* job) override;
  int32_t updateLocalTenBestRecord(cJobDesc* job) override;
  int32_t inherit(cJobDesc* job, uint32_t* first, uint32_t* second) override;
  int32_t reissue(cJobDesc* job, uint32_t value) override;
  int32_t reissueCheck(cJobDesc* job, uint32_t cardID, cPlayerData* data) override;
  int32_t garageUpdate(cJobDesc* job, cPlayerData* data) override;
  int32_t getRecover(cJobDesc* job, uint32_t cardID, cPlayerData* data) override;
  int32_t getConfig(cJobDesc* job, int32_t* results, int32_t* kept) override;
  int32_t reportSLS(cJobDesc* job) override;
  int32_t mergeTA(cJobDesc* job) override;
  int32_t upBinaryImage(cJobDesc* job, uint8_t* data, int32_t* length) override;
  int32_t checkUserVersionUP(cJobDesc* job, cPlayerData* data) override;
  int32_t updateUserVersion(cJobDesc* job, cPlayerData* data) override;

  // The gates.
  static bool isOnline();
  static bool isStoreReady();
  static bool isOnlineRanking();

  // The job functions.
  static int32_t getRecord(cJobDesc* job);
  static int32_t getEnemyRecord(cJobDesc* job);
  static int32_t updateRecord(cJobDesc* job);
  static int32_t createRecord(cJobDesc* job);
  static int32_t checkTARank(cJobDesc* job);
  static int32_t checkLocalTARank(cJobDesc* job);
  static int32_t getCarBest(cJobDesc* job);
  static int32_t getTenBest(cJobDesc* job);
  static int32_t inheritCard(cJobDesc* job);
  static int32_t cardReissue(cJobDesc* job);
  static int32_t cardReissueCheck(cJobDesc* job);
  static int32_t garageCarUpdate(cJobDesc* job);
  static int32_t getRecoverData(cJobDesc* job);
  static int32_t getConfigData(cJobDesc* job);
  static int32_t exeReportSLS(cJobDesc* job);
  static int32_t mergeLocalTA(cJobDesc* job);
  static int32_t upBinImage(cJobDesc* job);
  static int32_t checkUserVerUp(cJobDesc* job);
  static int32_t upUserVer(cJobDesc* job);

  // What the requests read and set of the application: the clock-adjustment value the
  // bookkeeping report sends and the volume profile (1..3) the configuration download sets
  // (0 until then).
  static inline int32_t slClockAdjust = 0;
  static inline uint16_t usVolumeProfile = 0;

private:
  // Closed gate: result 13 and, for an idle job, done; 1. Open: bound and queued; 0.
  static int32_t submit(cJobDesc* job, bool gate, cJobDesc::JobFunc func, void* arg, uint32_t param, void* arg2);
};

// The cabinet's seat number for database messages (1..15, 0 none).
int32_t getSeatNo_for_DB();
void modifyFlagByMobileFlag(uint32_t* flags, uint8_t kind, uint8_t mobile);

namespace playerdb {
// Holds a client's request mutex for the whole job.
class cRequestLock {
public:
  explicit cRequestLock(Vynt_Net_Client_Base* client);
  ~cRequestLock();
  cRequestLock(const cRequestLock&) = delete;
  cRequestLock& operator=(const cRequestLock&) = delete;

private:
  Vynt_Net_Client_Base* client_;
};

// The exchange of a job on a client whose request mutex it holds: the client's status, or
// kSTATUS_TIMEOUT with the socket closed when the job was stopped while waiting (watchJob).
int32_t exchange(cJobDesc* job, Vynt_Net_Client_Base* client, bool local, bool watchJob = true);
}  // namespace playerdb
