// cPlayerDB_C's ranking requests: the rank of a fresh time-attack record on the game server or
// the store server, the newer ten-best and car-best tables of both, and the merge of the
// cabinet's store-level tables with the store server's. The tables live in the backup memory;
// each one is stored under the backup's mutex (the screens read them on the main thread), and
// the backup is written once at the end of a job that did not fail on the wire.
#include <pthread.h>

#include <algorithm>
#include <mutex>

#include "game/app/RecordData.h"
#include "game/network/NetworkClock.h"
#include "game/network/OstravWrapper.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/playerdata/PlayerData.h"
#include "game/util/LittleEndian.h"
#include "game/util/Ranker.h"
#include "game/util/System.h"

using namespace playerdb;
using Client = Vynt_Net_Client_Base;

namespace {

// Passed to the reply readers as the size of the receive buffer, so it is the buffer's capacity
// and not the length of the reply that arrived.
constexpr size_t kReplySize = Client::kBufferSize;
// Upper limit on the requests of one ten-best job. Without it a server that kept answering with
// full replies would hold the job, and the client's request mutex, without end.
constexpr int32_t kTenBestPassesMax = 11;

// Null when there is no system instance. The helpers below then store nothing and give 0 for
// dates, so a job can still run its exchanges.
cBackup* backup() {
  cSystem* s = cSystem::getInstance();
  return s != nullptr ? &s->Backup : nullptr;
}

void writeBackup() {
  if (cBackup* b = backup(); b != nullptr) b->update();
}

// Mode 1 is the store server; any other value selects the online one. The backup's tables are
// split by the same mode number.
Client* clientOf(uint32_t mode) { return mode == 1 ? pVynt_db_local_client : pVynt_db_client; }

// Seat 3 gives 1 << 3 = 0x0008. With no seat number (0) the result is bit 0, so the mask is never
// empty.
uint16_t seatBit() { return static_cast<uint16_t>(1u << getSeatNo_for_DB()); }

// The latest date of a table's wire records.
template <size_t N, size_t W>
uint32_t latestDate(const uint8_t (&records)[N][W], bool carBest) {
  // The date sits at byte 20 of a car-best record and byte 8 of a ten-best one. Records whose
  // dates are all 0 give 0.
  uint32_t latest = 0;
  for (const auto& r : records) latest = std::max(latest, le::get32(r + (carBest ? 20 : 8)));
  return latest;
}

// A received table into the backup records of a mode and course, under the backup's mutex.
// The latest date of its records.
uint32_t storeTenBest(int32_t mode, const sTenBestTable& t) {
  cBackup* b = backup();
  if (b == nullptr) return 0;
  const uint32_t key = courseKeyOfIndex(t.courseIndex);
  const uint32_t latest = latestDate(t.records, false);
  // The dates are worked out from the received copy before this, so the mutex is held only while
  // the rows change. It must be free again before setTenBestTime, which locks it itself: a
  // std::mutex cannot be taken twice by one thread.
  std::lock_guard<std::mutex> lock(b->getMutex());
  for (int32_t n = 0; n < kTenBestRows; ++n) {
    cRanker* r = b->getTenBestRecord(mode, key, n);
    if (r == nullptr) continue;
    rankerFromWire(*r, t.records[n], false);
    // The table carries one set of three section times, which goes to its first row; the splits of
    // the other rows are not set from it here.
    if (n == 0) std::copy(t.sections, t.sections + 3, r->ulSplit);
  }
  return latest;
}

// Works as storeTenBest does, with one row for each car-best index and no section times. The
// caller passes the returned date on to setCarBestTime; storing alone leaves the table's update
// time as it was.
uint32_t storeCarBest(int32_t mode, const sCarBestTable& t) {
  cBackup* b = backup();
  if (b == nullptr) return 0;
  const uint32_t key = courseKeyOfIndex(t.courseIndex);
  const uint32_t latest = latestDate(t.records, true);
  std::lock_guard<std::mutex> lock(b->getMutex());
  for (int32_t n = 0; n < kCarBestRows; ++n) {
    cRanker* r = b->getCarBestRecordByIndex(mode, key, n);
    if (r != nullptr) rankerFromWire(*r, t.records[n], true);
  }
  return latest;
}

// Locks the backup itself, so call it after the store function has returned and never with the
// mutex held.
void setTenBestTime(int32_t mode, uint32_t index, uint32_t time) {
  cBackup* b = backup();
  if (b == nullptr) return;
  std::lock_guard<std::mutex> lock(b->getMutex());
  b->setTenBestUpdateTime(mode, courseKeyOfIndex(index), time);
}

void setCarBestTime(int32_t mode, uint32_t index, uint32_t time) {
  cBackup* b = backup();
  if (b == nullptr) return;
  std::lock_guard<std::mutex> lock(b->getMutex());
  b->setCarBestUpdateTime(mode, courseKeyOfIndex(index), time);
}

// Fills the whole array, one entry for each course index, since the request message takes all of
// them. Without a backup each time is 0.
void readTimes(int32_t mode, bool carBest, uint32_t times[kCourseIndices]) {
  cBackup* b = backup();
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    const uint32_t key = courseKeyOfIndex(static_cast<uint32_t>(i));
    times[i] = b == nullptr ? 0 : (carBest ? b->getCarBestUpdateTime(mode, key) : b->getTenBestUpdateTime(mode, key));
  }
}

// The cabinet's store-level tables of a course as the merge message carries them.
void writeOwnTables(uint8_t* out, uint32_t index, uint16_t seat) {
  sTenBestTable ten;
  sCarBestTable car;
  ten.courseIndex = car.courseIndex = static_cast<uint16_t>(index);
  // The masks are read out of the send buffer (bytes 4 + 2 = 6 and 424 + 2 = 426) and the
  // cabinet's bit is added to whatever is there. This has to come before the tables are written to
  // the same places below.
  ten.seatMask = static_cast<uint16_t>(le::get16(out + 4 + 2) | seat);
  car.seatMask = static_cast<uint16_t>(le::get16(out + 424 + 2) | seat);
  if (cBackup* b = backup(); b != nullptr) {
    const uint32_t key = courseKeyOfIndex(index);
    std::lock_guard<std::mutex> lock(b->getMutex());
    for (int32_t n = 0; n < kTenBestRows; ++n) {
      const cRanker* r = b->getTenBestRecord(1, key, n);
      // A row the backup does not have stays as the table's constructor left it, so the message
      // keeps its fixed number of rows.
      if (r == nullptr) continue;
      rankerToWire(ten.records[n], *r, false);
      if (n == 0) std::copy(r->ulSplit, r->ulSplit + 3, ten.sections);
    }
    for (int32_t n = 0; n < kCarBestRows; ++n) {
      const cRanker* r = b->getCarBestRecordByIndex(1, key, n);
      if (r != nullptr) rankerToWire(car.records[n], *r, true);
    }
  }
  le::put16(out, kMSG_MERGE);
  writeTenBestTable(out + 4, ten);
  writeCarBestTable(out + 424, car);
}

// Only kMERGE_FAILED ends the calling job. Stored and skipped courses are treated alike: the job
// goes on with its next table.
enum MERGE_RESULT { kMERGE_FAILED, kMERGE_STORED, kMERGE_SKIPPED };

// One course merged with the store server: false when the exchange failed.
MERGE_RESULT mergeCourse(cJobDesc* job, uint32_t index, bool carBestTime) {
  Client* client = pVynt_db_local_client;
  startMessage(client->sendBuffer, kMSG_MERGE);
  writeOwnTables(client->sendBuffer, index, seatBit());
  if (exchange(job, client, true) != Client::kSTATUS_DONE) return kMERGE_FAILED;
  sTenBestTable ten;
  sCarBestTable car;
  if (!readMerge(client->recvBuffer, kReplySize, &ten, &car)) return kMERGE_SKIPPED;
  // The reply must be for the requested course. Keys are compared, not indexes, so an index that
  // maps to the same key passes; the range test turns away an index past the end of the course
  // list.
  if (courseKeyOfIndex(ten.courseIndex) != courseKeyOfIndex(index) || ten.courseIndex >= kCourseIndices)
    return kMERGE_SKIPPED;
  // From here both tables carry the requested index, so the store functions and the update time
  // address the same course.
  ten.courseIndex = car.courseIndex = static_cast<uint16_t>(index);
  const uint32_t tenLatest = storeTenBest(1, ten);
  const uint32_t carLatest = storeCarBest(1, car);
  // Both tables are stored, but only the time of the kind the calling job is working through moves
  // forward; the other kind keeps its old time.
  if (carBestTime) {
    setCarBestTime(1, index, carLatest);
  } else {
    setTenBestTime(1, index, tenLatest);
  }
  return kMERGE_STORED;
}

// A null record or player leaves its part of the message at the struct's defaults; the course key,
// place and time are filled in either way.
void fillRankCheck(sRankCheck& k, const cPlayerData* d, const cRecordData* rec, uint32_t key) {
  k.courseKey = key;
  if (rec != nullptr) {
    k.totalTime = rec->ulTotalTime;
    std::copy(rec->ulSectionTime, rec->ulSectionTime + 3, k.sections);
  }
  if (d != nullptr) {
    k.userID = static_cast<uint32_t>(d->userID);
    k.homeArea = d->homeAreaID;
    k.firstCardID = static_cast<uint32_t>(d->firstCardID);
    k.driverName = d->driverName;
    const cGarage& g = d->garage;
    // All three tests are needed: current may be negative, may lie past the cars held, and count
    // itself is not relied on to stay within the array.
    if (g.current >= 0 && g.current < g.count && g.current < cGarage::kCarMax) {
      k.carID = g.cars[g.current].nCarID;
      k.missionType = static_cast<uint8_t>(g.cars[g.current].getMissionType());
    }
  }
  if (const cOstravWrapper* w = cOstravWrapper::getInstance(); w != nullptr) k.placeID = w->_nPlaceId;
  k.now = cSystem::getInstance() != nullptr ? cSystem::getInstance()->getSystemTime() : cSystem::getSystemTimeNow();
}

// Takes the record from pArg, the player from pArg2 and the course key from ulParam. The outcome
// is in slResult, as the return value is 0 on each path. When the exchange fails or another reply
// comes, the record's rank is left untouched.
int32_t checkRank(cJobDesc* job, uint32_t mode) {
  Client* client = clientOf(mode);
  auto* rec = static_cast<cRecordData*>(job->pArg);
  const auto* data = static_cast<const cPlayerData*>(job->pArg2);
  cRequestLock lock(client);
  sRankCheck k;
  fillRankCheck(k, data, rec, job->ulParam);
  if (mode == 0) {
    writeRankCheck(client->sendBuffer, k);
  } else {
    writeStoreRankCheck(client->sendBuffer, k);
  }
  if (exchange(job, client, mode == 1) != Client::kSTATUS_DONE) {
    job->slResult = cPlayerDB_C::kRESULT_FAILED;
    return 0;
  }
  int32_t rank = 0;
  if (!readRank(client->recvBuffer, kReplySize, &rank)) {
    job->slResult = cPlayerDB_C::kRESULT_OTHER;
    return 0;
  }
  // Online, the unsigned compare catches negative and large values at once: -1 becomes 0xFFFFFFFF
  // and 40000 is over 32767, so both mean no rank, while 32767 is kept. The store server marks it
  // with -1 alone.
  const bool none = mode == 0 ? static_cast<uint32_t>(rank) > 0x7FFFu : rank == -1;
  const uint16_t value = none ? cRecordData::kNoRank : static_cast<uint16_t>(rank);
  // Written even when there is no rank, so that an earlier rank does not stay in the record.
  if (rec != nullptr) (mode == 0 ? rec->usOnlineRank : rec->usStoreRank) = value;
  job->slResult = none ? cPlayerDB_C::kRESULT_DONE : cPlayerDB_C::kRESULT_RANKED;
  return 0;
}

}  // namespace

int32_t cPlayerDB_C::checkTARank(cJobDesc* job) { return checkRank(job, 0); }
int32_t cPlayerDB_C::checkLocalTARank(cJobDesc* job) { return checkRank(job, 1); }

int32_t cPlayerDB_C::getTenBest(cJobDesc* job) {
  const uint32_t mode = job->ulParam == 1 ? 1 : 0;
  Client* client = clientOf(mode);
  const auto* player = static_cast<const cPlayerData*>(job->pArg2);
  // Held across all passes, including the merges, which run on this same client when the mode is
  // 1.
  cRequestLock lock(client);
  const uint16_t seat = seatBit();
  // The request is kept apart from the send buffer, which a merge exchange reuses.
  uint8_t request[268] = {};
  uint32_t times[kCourseIndices];
  readTimes(static_cast<int32_t>(mode), false, times);
  for (int32_t pass = 0; pass < kTenBestPassesMax; ++pass) {
    // Built anew on each pass because times changes: the dates of tables just stored go out with
    // the next request.
    writeTableRequest(request, kMSG_TEN_BEST_REQUEST, seat, times);
    if (player != nullptr) {
      // The flag is true on the first pass only. The event ID is cut to its low 16 bits.
      setTenBestPlayer(request, pass == 0, static_cast<uint16_t>(player->eventProgress.ulEventID & 0xFFFFu),
                       static_cast<uint32_t>(player->userID));
    }
    startMessage(client->sendBuffer, kMSG_TEN_BEST_REQUEST);
    std::copy(request, request + sizeof request, client->sendBuffer);
    if (exchange(job, client, mode == 1) != Client::kSTATUS_DONE) {
      // Tables stored by earlier passes stay in the backup memory, but this path leaves without
      // writing the backup.
      job->slResult = kRESULT_FAILED;
      return 0;
    }
    // The answer's tables are taken out before a merge exchange overwrites the buffer.
    sTenBestTable tables[kTenBestTables];
    const int32_t n = readTenBest(client->recvBuffer, kReplySize, tables);
    if (n < 0) {
      // Another reply ends the job, yet the tables of earlier passes are kept, so they are written
      // first.
      writeBackup();
      job->slResult = kRESULT_OTHER;
      return 0;
    }
    // The count the reply itself carries at byte 2, capped at the array's size. It can differ from
    // n and is used only to decide whether another pass is due.
    const int32_t named = std::min<int32_t>(le::get16(client->recvBuffer + 2), kTenBestTables);
    for (int32_t t = 0; t < n; ++t) {
      const sTenBestTable& table = tables[t];
      // The store server's table does not yet have this cabinet's seat bit, so the cabinet's own
      // records are sent for merging instead of being replaced by the table.
      if (mode == 1 && (table.seatMask & seat) == 0) {
        if (mergeCourse(job, table.courseIndex, false) == kMERGE_FAILED) {
          job->slResult = kRESULT_FAILED;
          return 0;
        }
        continue;
      }
      const uint32_t latest = storeTenBest(static_cast<int32_t>(mode), table);
      setTenBestTime(static_cast<int32_t>(mode), table.courseIndex, latest);
      times[table.courseIndex] = latest;
    }
    // A reply that names fewer tables than fit is the last one; a full one may have more behind
    // it.
    if (named < kTenBestTables) break;
    network::networkSleep(kPollMs);
  }
  writeBackup();
  job->slResult = kRESULT_DONE;
  return 0;
}

int32_t cPlayerDB_C::getCarBest(cJobDesc* job) {
  const uint32_t mode = job->ulParam == 1 ? 1 : 0;
  Client* client = clientOf(mode);
  cRequestLock lock(client);
  const uint16_t seat = seatBit();
  uint8_t request[260] = {};
  uint32_t times[kCourseIndices];
  readTimes(static_cast<int32_t>(mode), true, times);
  // Each reply holds at most one table, and i moves past its course. If i is 0 and course 5
  // arrives, i becomes 5, then 6; if course 3 comes next, i stays 6 and becomes 7. It grows on
  // every pass, so the loop ends even when courses repeat.
  for (int32_t i = 0; i < kCourseIndices;) {
    writeTableRequest(request, kMSG_CAR_BEST_REQUEST, seat, times);
    startMessage(client->sendBuffer, kMSG_CAR_BEST_REQUEST);
    std::copy(request, request + sizeof request, client->sendBuffer);
    if (exchange(job, client, mode == 1) != Client::kSTATUS_DONE) {
      job->slResult = kRESULT_FAILED;
      return 0;
    }
    sCarBestTable table;
    const int32_t n = readCarBest(client->recvBuffer, kReplySize, &table);
    if (n < 0) {
      writeBackup();
      job->slResult = kRESULT_OTHER;
      return 0;
    }
    // No table in the reply means there is nothing newer, and the job ends as done.
    if (n == 0) break;
    const int32_t h = table.courseIndex;
    i = std::max(h, i);
    if (mode == 1 && (table.seatMask & seat) == 0) {
      if (mergeCourse(job, static_cast<uint32_t>(h), true) == kMERGE_FAILED) {
        job->slResult = kRESULT_FAILED;
        return 0;
      }
    } else {
      const uint32_t latest = storeCarBest(static_cast<int32_t>(mode), table);
      setCarBestTime(static_cast<int32_t>(mode), static_cast<uint32_t>(h), latest);
      times[h] = latest;
      network::networkSleep(kPollMs);
    }
    ++i;
  }
  writeBackup();
  job->slResult = kRESULT_DONE;
  return 0;
}

// Goes through all courses without looking at dates or seat masks, and leaves the update times
// alone. Unlike mergeCourse, which skips a course on an unreadable reply, this job ends there.
int32_t cPlayerDB_C::mergeLocalTA(cJobDesc* job) {
  Client* client = pVynt_db_local_client;
  cRequestLock lock(client);
  const uint16_t seat = seatBit();
  for (uint32_t i = 0; i < kCourseIndices; ++i) {
    startMessage(client->sendBuffer, kMSG_MERGE);
    writeOwnTables(client->sendBuffer, i, seat);
    if (exchange(job, client, true) != Client::kSTATUS_DONE) {
      job->slResult = kRESULT_FAILED;
      return 0;
    }
    sTenBestTable ten;
    sCarBestTable car;
    if (!readMerge(client->recvBuffer, kReplySize, &ten, &car)) {
      // Courses merged before this one are already stored, so they are written although the job
      // stops.
      writeBackup();
      job->slResult = kRESULT_OTHER;
      return 0;
    }
    // The answer replaces course i's tables whatever course it names.
    ten.courseIndex = car.courseIndex = static_cast<uint16_t>(i);
    storeTenBest(1, ten);
    storeCarBest(1, car);
    network::networkSleep(kPollMs);
  }
  writeBackup();
  job->slResult = kRESULT_DONE;
  return 0;
}
