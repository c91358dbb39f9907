// cPlayerDB: the game's client of the online player database, one singleton
// (tSingletonSupport<cPlayerDB>) that the application makes at start-up. Every request is
// asynchronous: the caller owns the job descriptor, calls an entry point and polls the
// descriptor until it is done, then reads its result word and the records it passed. An entry
// point only checks that the network allows the request and queues it; a request the network
// refuses is done at once with result 13 (and returns 1), a queued one returns 0.
//
// The records and the descriptor stay alive and untouched by the caller until the job is done.
#pragma once

#include <cstdint>

#include "game/util/SingletonSupport.h"

class cJobDesc;
class cPlayerData;
class cRecordData;

class cPlayerDB : public tSingletonSupport<cPlayerDB> {
public:
  // The result word of a request the network refused.
  static constexpr int32_t kRESULT_REFUSED = 13;

  virtual ~cPlayerDB() = default;

  // The record of data->userID (with the garage when the job's second data pointer names one).
  virtual int32_t get(cJobDesc* job, cPlayerData* data) = 0;
  // An opponent's record and one of its cars for an online battle.
  virtual int32_t getEnemy(cJobDesc* job, cPlayerData* data, int32_t carIndex) = 0;
  virtual int32_t update(cJobDesc* job, cPlayerData* data) = 0;
  virtual int32_t create(cJobDesc* job, cPlayerData* data) = 0;
  virtual int32_t checkTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) = 0;
  virtual int32_t checkLocalTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) = 0;
  virtual int32_t updateCarBestRecord(cJobDesc* job) = 0;
  // The three-argument form with (false, null); the low byte of its result.
  virtual uint8_t updateTenBestRecord(cJobDesc* job) = 0;
  virtual int32_t updateTenBestRecord(cJobDesc* job, bool withPlayer, cPlayerData* data) = 0;
  virtual int32_t updateLocalCarBestRecord(cJobDesc* job) = 0;
  virtual int32_t updateLocalTenBestRecord(cJobDesc* job) = 0;
  virtual int32_t inherit(cJobDesc* job, uint32_t* first, uint32_t* second) = 0;
  virtual int32_t reissue(cJobDesc* job, uint32_t value) = 0;
  virtual int32_t reissueCheck(cJobDesc* job, uint32_t cardID, cPlayerData* data) = 0;
  virtual int32_t garageUpdate(cJobDesc* job, cPlayerData* data) = 0;
  virtual int32_t getRecover(cJobDesc* job, uint32_t cardID, cPlayerData* data) = 0;
  // Five values into results: the reply's four and -1, the mark of a finished download.
  virtual int32_t getConfig(cJobDesc* job, int32_t* results, int32_t* kept) = 0;
  virtual int32_t reportSLS(cJobDesc* job) = 0;
  virtual int32_t mergeTA(cJobDesc* job) = 0;
  // At most 4088 of length bytes are sent.
  virtual int32_t upBinaryImage(cJobDesc* job, uint8_t* data, int32_t* length) = 0;
  virtual int32_t checkUserVersionUP(cJobDesc* job, cPlayerData* data) = 0;
  virtual int32_t updateUserVersion(cJobDesc* job, cPlayerData* data) = 0;

protected:
  cPlayerDB() = default;
};
