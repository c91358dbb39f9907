// cPlayerDB_C's entry points and its record requests; the ranking requests are in
// PlayerDB_ranking.cpp.
#include "game/playerdata/PlayerDB_C.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/MatchInterface.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/OstravWrapper.h"
#include "game/network/StoreMonitor.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"

using namespace playerdb;
using Client = Vynt_Net_Client_Base;

// ---- Helpers ----

int32_t getSeatNo_for_DB() {
  // 0 stands for no seat known: no monitor yet, or neither host entry holding a number in 1..15.
  const cStoreMonitor* monitor = cStoreMonitor::getInstance();
  if (monitor == nullptr) return 0;
  // The cabinet's own entry comes first, but only once the link has been started. A seat outside
  // 1..15 is not returned; the search goes on to the box host.
  if (monitor->slLinkState.load() != cStoreMonitor::kLINK_NOT_STARTED) {
    const sHostStatus* own = monitor->getOwnHost();
    if (own != nullptr && own->ucSeat >= 1 && own->ucSeat <= 15) return own->ucSeat;
  }
  const sHostStatus* box = monitor->getBoxHost();
  // The box entry counts only while bit 0 of its flags is set, so a seat number standing there
  // without the bit still gives 0.
  if (box != nullptr && (box->ulFlags & 1u) != 0 && box->ucSeat >= 1 && box->ucSeat <= 15) return box->ucSeat;
  return 0;
}

void modifyFlagByMobileFlag(uint32_t* flags, uint8_t kind, uint8_t mobile) { applyMembership(flags, kind, mobile); }

namespace playerdb {

// The requests share the client's one send buffer and one receive buffer, so the lock must be held
// from before the message is written until the reply has been read. Each job function below makes
// it a local ahead of its first write, and every early return then releases it.
cRequestLock::cRequestLock(Client* client) : client_(client) { pthread_mutex_lock(&client_->mutex); }
cRequestLock::~cRequestLock() { pthread_mutex_unlock(&client_->mutex); }

// With watchJob false the client is given a null job and so has no job state to look at during the
// exchange.
int32_t exchange(cJobDesc* job, Client* client, bool local, bool watchJob) {
  return client->runRequest(watchJob ? job : nullptr, local);
}

}  // namespace playerdb

namespace {

// Points into the shared receive buffer: good only under the request lock and until the next
// exchange overwrites it. Whatever must last is copied into the record.
const uint8_t* reply(const Client* c) { return c->recvBuffer; }
constexpr size_t kReplySize = Client::kBufferSize;

// A failed exchange: 4 when stopped, else the job's failure code.
int32_t failure(const cJobDesc* job, int32_t code) { return job->isStopRequested() ? cPlayerDB_C::kRESULT_FAILED : code; }

// Null until there is a session; callers test it, and without a manager the update stamps are
// simply not kept.
cPlayerDataManager* sessionManager() {
  cGameSession* s = cGameSession::getInstance();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

// A job with one message out and a type-1 answer; apply reads it.
template <typename Apply>
int32_t simpleJob(cJobDesc* job, Client* client, int32_t failCode, Apply apply) {
  // apply runs only after a completed exchange and still under the caller's lock, so it may read
  // the reply in place. What it returns becomes the job's result.
  const int32_t status = exchange(job, client, false);
  if (status != Client::kSTATUS_DONE) return failure(job, failCode);
  return apply(reply(client));
}

// The per-car time-attack slots of a garage from a user record: a zero time also empties the
// slot's car.
void applyCarSlots(cGarage& garage, const Vynt_DB_down_user_common& rec) {
  // Goes over every car row and all 32 courses whatever the garage's car count, so rows beyond the
  // count are overwritten too.
  for (int32_t c = 0; c < cGarage::kCarMax; ++c) {
    for (int32_t s = 0; s < kCourseIndices; ++s) {
      sTimeAttackRecord& r = garage.records[c][s];
      r.time = rec.carSlotTime(c, s);
      // A nonzero time keeps the carID the slot already had, since only the time is taken from the
      // user record here.
      if (r.time == 0) r.carID = 0xFFFF;
    }
  }
}

// Takes one snapshot for both messages of updateRecord. The battle report is built from it after
// the session's pending battle value has been cleared, so reading the session again at that point
// would lose the value.
sUpdateContext gatherUpdateContext(const cPlayerData& d) {
  sUpdateContext c;
  cGameSession* s = cGameSession::getInstance();
  // Without a session the struct's defaults go out, such as result kind -1 and course key
  // 0xFFFF00FF.
  if (s == nullptr) return c;
  c.sessionID = s->ulSessionID;
  c.modeWord = s->ulModeWord;
  c.flags = s->ulFlags;
  c.flags2 = s->ulFlags2;
  c.subMode = s->usSubMode;
  c.continueCount = s->slContinueCount;
  c.inStore = s->slInStore;
  c.resultKind = s->slResult;
  c.sessionCourseKey = s->ulResultCourseKey;
  c.pendingBattleValue = s->slPendingBattleValue;
  c.raceMark = s->ucRaceMark;
  c.opponentUserID = s->opponentRecord.slCharaID;
  if (s->pMatchInterface != nullptr) c.matchingWaitTime = s->pMatchInterface->getMatchingWaitTime();
  if (s->pRace != nullptr) {
    // Tells the writers that the race fields below are filled; without a race they keep their
    // defaults.
    c.hasRace = true;
    c.raceCourseKey = s->pRace->resultRecord.ulCourseKey;
    c.raceElapsed = s->pRace->fElapsedTime;
    c.raceResult = s->pRace->resultRecord;
  }
  if (s->pPlayerDataManager != nullptr) {
    c.tempPasswordFlag = s->pPlayerDataManager->ucTempPasswordFlag;
    // The password is taken only while its flag is set; otherwise -1 goes along, whatever the
    // manager still holds.
    c.tempPassword = c.tempPasswordFlag != 0 ? s->pPlayerDataManager->slTempPassword : -1;
    // Comes from the manager's server copy, not from the record being sent.
    c.serverEventMark = s->pPlayerDataManager->serverData.eventProgress.ucByte2 != 0;
  }
  if (s->pPlayer != nullptr) c.avatarChanged = s->pPlayer->playerData.avatar.changed != 0;
  (void)d;
  return c;
}

}  // namespace

// ---- Gates and entry points ----

bool cPlayerDB_C::isOnline() {
  const cNetStatMonitor* m = cNetStatMonitor::getInstance();
  return m != nullptr && m->isOstravAuthorized();
}

bool cPlayerDB_C::isStoreReady() {
  // The store's own rankings need no authorization, so this gate can be open while isOnline is
  // closed.
  const cNetStatMonitor* m = cNetStatMonitor::getInstance();
  return m != nullptr && m->isReady();
}

bool cPlayerDB_C::isOnlineRanking() {
  const cNetStatMonitor* m = cNetStatMonitor::getInstance();
  // The strictest gate. The record requests pass with the authorization alone, and a dead database
  // server then shows up as a failed exchange; online rankings are refused before they are queued.
  return m != nullptr && m->isReady() && m->isOstravAuthorized() && m->abServerAlive[iNetStatHost::kSERVER_DB];
}

int32_t cPlayerDB_C::submit(cJobDesc* job, bool gate, cJobDesc::JobFunc func, void* arg, uint32_t param, void* arg2) {
  // Returns 0 when the job was queued and 1 when it was not. The gate is looked at once, here; a
  // connection lost later is reported by the job itself.
  if (job == nullptr) return 1;
  cJobThread* pool = cJobThread::getInstance();
  if (!gate || pool == nullptr) {
    // A refused job never reaches the pool, so it is finished here: an idle job moves to done so
    // that a caller polling its state sees an end. A job in any other state keeps that state.
    job->slResult = kRESULT_REFUSED;
    if (job->getState() == cJobDesc::kSTATE_IDLE) job->setState(cJobDesc::kSTATE_DONE);
    return 1;
  }
  // Every field must be set before addJob, because a pool thread may start the job at once. The
  // arguments are kept as plain pointers, so what they point at must outlive the job.
  job->pJobFunc = func;
  job->pArg = arg;
  job->ulParam = param;
  job->pArg2 = arg2;
  pool->addJob(job);
  return 0;
}

// submit overwrites ulParam and pArg2, so the job's own values are handed back to it; a plain null
// would lose the caller's garage. The null tests are needed because these arguments are evaluated
// before submit checks the job.
int32_t cPlayerDB_C::get(cJobDesc* job, cPlayerData* data) {
  // The garage to fill was put into the second data pointer by the caller.
  return submit(job, isOnline(), getRecord, data, job != nullptr ? job->ulParam : 0, job != nullptr ? job->pArg2 : nullptr);
}
int32_t cPlayerDB_C::getEnemy(cJobDesc* job, cPlayerData* data, int32_t carIndex) {
  return submit(job, isOnline(), getEnemyRecord, data, static_cast<uint32_t>(carIndex), nullptr);
}
int32_t cPlayerDB_C::update(cJobDesc* job, cPlayerData* data) { return submit(job, isOnline(), updateRecord, data, 0, nullptr); }
int32_t cPlayerDB_C::create(cJobDesc* job, cPlayerData* data) { return submit(job, isOnline(), createRecord, data, 0, nullptr); }
// Here pArg is the time record and pArg2 the player's data, unlike the record requests, which
// carry the data in pArg.
int32_t cPlayerDB_C::checkTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) {
  return submit(job, isOnlineRanking(), checkTARank, record, courseKey, data);
}
int32_t cPlayerDB_C::checkLocalTARanking(cJobDesc* job, cPlayerData* data, cRecordData* record, uint32_t courseKey) {
  return submit(job, isStoreReady(), checkLocalTARank, record, courseKey, data);
}
// The online and the store's own table requests share one job function; ulParam 0 or 1 tells them
// apart, and the gate changes with it.
int32_t cPlayerDB_C::updateCarBestRecord(cJobDesc* job) { return submit(job, isOnlineRanking(), getCarBest, nullptr, 0, nullptr); }
uint8_t cPlayerDB_C::updateTenBestRecord(cJobDesc* job) {
  return static_cast<uint8_t>(updateTenBestRecord(job, false, nullptr) & 0xFF);
}
int32_t cPlayerDB_C::updateTenBestRecord(cJobDesc* job, bool withPlayer, cPlayerData* data) {
  // The player is passed only when asked for and present; otherwise pArg2 is null, as in the
  // one-argument form.
  return submit(job, isOnlineRanking(), getTenBest, nullptr, 0, withPlayer && data != nullptr ? data : nullptr);
}
int32_t cPlayerDB_C::updateLocalCarBestRecord(cJobDesc* job) { return submit(job, isStoreReady(), getCarBest, nullptr, 1, nullptr); }
int32_t cPlayerDB_C::updateLocalTenBestRecord(cJobDesc* job) { return submit(job, isStoreReady(), getTenBest, nullptr, 1, nullptr); }
// Both numbers are read through their pointers when the job runs, not now, so they must stay in
// place and unchanged until it is done.
int32_t cPlayerDB_C::inherit(cJobDesc* job, uint32_t* first, uint32_t* second) {
  return submit(job, isOnline(), inheritCard, first, 0, second);
}
int32_t cPlayerDB_C::reissue(cJobDesc* job, uint32_t value) { return submit(job, isOnline(), cardReissue, nullptr, value, nullptr); }
int32_t cPlayerDB_C::reissueCheck(cJobDesc* job, uint32_t cardID, cPlayerData* data) {
  return submit(job, isOnline(), cardReissueCheck, data, cardID, nullptr);
}
int32_t cPlayerDB_C::garageUpdate(cJobDesc* job, cPlayerData* data) { return submit(job, isOnline(), garageCarUpdate, data, 0, nullptr); }
int32_t cPlayerDB_C::getRecover(cJobDesc* job, uint32_t cardID, cPlayerData* data) {
  return submit(job, isOnline(), getRecoverData, data, cardID, nullptr);
}
// results needs room for five values: four from the reply and a fifth that the job sets to -1.
int32_t cPlayerDB_C::getConfig(cJobDesc* job, int32_t* results, int32_t* kept) {
  return submit(job, isOnline(), getConfigData, results, 0, kept);
}
int32_t cPlayerDB_C::reportSLS(cJobDesc* job) { return submit(job, isOnline(), exeReportSLS, nullptr, 0, nullptr); }
int32_t cPlayerDB_C::mergeTA(cJobDesc* job) { return submit(job, isOnline(), mergeLocalTA, nullptr, 0, nullptr); }
// length travels in pArg and the bytes in pArg2; both are read only when the job runs.
int32_t cPlayerDB_C::upBinaryImage(cJobDesc* job, uint8_t* data, int32_t* length) {
  return submit(job, isOnline(), upBinImage, length, 0, data);
}
int32_t cPlayerDB_C::checkUserVersionUP(cJobDesc* job, cPlayerData* data) {
  return submit(job, isOnline(), checkUserVerUp, data, 0, nullptr);
}
int32_t cPlayerDB_C::updateUserVersion(cJobDesc* job, cPlayerData* data) {
  return submit(job, isOnline(), upUserVer, data, 0, nullptr);
}

// ---- Record requests ----

int32_t cPlayerDB_C::getRecord(cJobDesc* job) {
  // Like the other job functions here, this one returns 0 whatever happens; the outcome is in
  // job->slResult.
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  auto* garage = static_cast<cGarage*>(job->pArg2);
  cPlayerDataManager* manager = sessionManager();
  cRequestLock lock(client);
  // Kept in a local because the reply is judged against the stamp that went out, and
  // DBcommon_into_PlayerData can change the manager's stamps before that test.
  const uint32_t sent = manager != nullptr ? manager->cardUpdateStamp : 0;
  writeGet(client->sendBuffer, *data, sent);
  if (exchange(job, client, false) != Client::kSTATUS_DONE) {
    job->slResult = failure(job, kRESULT_FAILED);
    return 0;
  }
  // Both a plain user record (10) and one with a garage behind it (22) answer this request; the
  // type decides below whether cars are read.
  const int16_t type = messageType(reply(client), kReplySize);
  Vynt_DB_down_user_common rec;
  if ((type != kMSG_USER && type != kMSG_USER_GARAGE) || !readUserCommon(reply(client), kReplySize, &rec)) {
    job->slResult = kRESULT_GET_OTHER;
    return 0;
  }
  // The refusals are tested before anything is copied, so status 2, 4 or 5 leaves the player's
  // record as it was.
  if (rec.status() == 2 || rec.status() == 4) {
    job->slResult = kRESULT_REFUSED_2_4;
    return 0;
  }
  if (rec.status() == 5) {
    job->slResult = kRESULT_REFUSED_5;
    return 0;
  }
  DBcommon_into_PlayerData(data, &rec, manager);
  // The times go into the caller's garage, not data->garage, and they do so for either message
  // type.
  if (garage != nullptr) applyCarSlots(*garage, rec);
  // Penalty: all counts under their limits forgive the level; a server count below the
  // card's marks the notice.
  const uint8_t l1 = rec.limit1(), l2 = rec.limit2(), r1 = rec.refCount1(), r2 = rec.refCount2();
  uint8_t level = rec.penaltyLevel();
  // Limit 1 bounds the card's power-off count and the first server count, limit 2 the net-cut
  // count and the second. The tests are strict: with limits 3 and 5, counts of 2 and 4 on both
  // sides give level 0, but a single 3 against limit 3 keeps the server's level. A limit of 0
  // therefore never forgives.
  if (data->powerOffCount < l1 && data->netCutCount < l2 && r1 < l1 && r2 < l2) level = 0;
  // The notice does not depend on the level: with the limits above, a server count of 1 against 2
  // power-offs on the card gives level 0 plus the notice bit.
  data->cheatPenalty = static_cast<uint8_t>(level | (r1 < data->powerOffCount ? cPlayerData::kCheatNoticeBit : 0));
  // A server count of 0 is taken as 10, so the field is never 0 after this line.
  data->recoverCount = rec.recoverCount() == 0 ? 10 : rec.recoverCount();
  if (manager != nullptr) {
    // The server's stamp stands only if the reply echoes the stamp sent and its second stamp is
    // newer; otherwise both stamps are made equal. With 100 sent, a reply of 100 and 103 leaves it
    // alone, while 100 and 100, or 98 and 105, level the two.
    if (!(rec.firstStamp() == sent && rec.secondStamp() > sent)) manager->serverUpdateStamp = manager->cardUpdateStamp;
  }
  job->slResult = kRESULT_DONE;
  if (type == kMSG_USER_GARAGE) {
    // Offset 278 is where carStickers begins, four ids per car; these replace the ids inside the
    // garage's own car records.
    if (garage != nullptr) readGarageCars(reply(client), kReplySize, type, *garage, rec.bytes + 278);
  } else {
    // After a done result, a null pArg2 tells the caller that the reply carried no cars and its
    // garage received times only.
    job->pArg2 = nullptr;
  }
  return 0;
}

int32_t cPlayerDB_C::getEnemyRecord(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  const auto carIndex = static_cast<int32_t>(job->ulParam);
  cRequestLock lock(client);
  // The record's userID must be set before the job is queued: it is the key of the request, and
  // the same record is then filled from the answer.
  writeGetEnemy(client->sendBuffer, static_cast<uint32_t>(data->userID), carIndex);
  // A failed exchange ends as kRESULT_GET_OTHER here, an answer readEnemy refuses as
  // kRESULT_OTHER.
  job->slResult = simpleJob(job, client, kRESULT_GET_OTHER, [&](const uint8_t* in) {
    return readEnemy(in, kReplySize, *data, carIndex) ? kRESULT_DONE : kRESULT_OTHER;
  });
  return 0;
}

int32_t cPlayerDB_C::updateRecord(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cPlayerDataManager* manager = sessionManager();
  cRequestLock lock(client);
  cGarage& g = data->garage;
  // writeUpdate sends the record as it is, so the ranges are enforced here. Three cars allow 0..2;
  // with no car, count - 1 would be -1, and the max lifts it to 0 because std::clamp needs an
  // upper bound not below the lower one.
  g.current = static_cast<int16_t>(std::clamp<int32_t>(g.current, 0, std::max<int32_t>(g.count - 1, 0)));
  data->storyRounds = static_cast<int16_t>(std::clamp<int32_t>(data->storyRounds, 0, cPlayerData::kStoryRoundsMax));
  const sUpdateContext ctx = gatherUpdateContext(*data);
  writeUpdate(client->sendBuffer, *data, ctx);
  // The won item and the pending battle value go out once. They are cleared as soon as the message
  // is built, before the exchange, and a failed exchange does not bring them back.
  data->avatar.wonItem = -1;
  if (cGameSession* s = cGameSession::getInstance(); s != nullptr) s->slPendingBattleValue = -1;
  // When the update itself does not get through, the battle report is not tried and the stamp
  // stays.
  if (exchange(job, client, false) != Client::kSTATUS_DONE) {
    job->slResult = failure(job, kRESULT_FAILED);
    return 0;
  }
  uint32_t stamp = 0;
  // The second value of the answer is the server's new update stamp, which the next get sends back
  // for comparison.
  if (readDone(reply(client), kReplySize, nullptr, &stamp)) {
    job->slResult = kRESULT_DONE;
    if (manager != nullptr) manager->cardUpdateStamp = stamp;
  } else {
    job->slResult = kRESULT_OTHER;
    // The exchange completed but gave no stamp, so the cabinet moves its own on by 3, for example
    // from 100 to 103.
    if (manager != nullptr) manager->cardUpdateStamp += 3;
  }
  // This second exchange reuses the same buffers, which is why the stamp was taken from the first
  // reply beforehand. Its answer is not read; only a failed exchange counts, and it turns even a
  // done update into kRESULT_FAILED while the new stamp stays.
  if (writeBattleReport(client->sendBuffer, *data, ctx)) {
    if (exchange(job, client, false) != Client::kSTATUS_DONE) job->slResult = kRESULT_FAILED;
  }
  return 0;
}

int32_t cPlayerDB_C::createRecord(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cRequestLock lock(client);
  writeCreate(client->sendBuffer, *data);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    // The time-attack slots are emptied once the exchange completes, before the answer's type is
    // checked; a failed exchange leaves them alone.
    for (auto& car : data->garage.records) {
      for (sTimeAttackRecord& r : car) r.reset();
    }
    uint32_t id = 0;
    if (!readDone(in, kReplySize, &id, nullptr)) return static_cast<int32_t>(kRESULT_OTHER);
    // The server assigns the ID; until a readable answer comes the record keeps the one it had.
    data->userID = static_cast<int32_t>(id);
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::garageCarUpdate(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cPlayerDataManager* manager = sessionManager();
  cRequestLock lock(client);
  writeGarageUpdate(client->sendBuffer, *data);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    uint32_t stamp = 0;
    if (!readDone(in, kReplySize, nullptr, &stamp)) return static_cast<int32_t>(kRESULT_OTHER);
    // Saving the garage renews the same stamp as a full update, but here an unreadable answer
    // leaves it unchanged.
    if (manager != nullptr) manager->cardUpdateStamp = stamp;
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::upUserVer(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cRequestLock lock(client);
  writeVersionUp(client->sendBuffer, *data);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    uint32_t id = 0;
    if (!readDone(in, kReplySize, &id, nullptr)) return static_cast<int32_t>(kRESULT_OTHER);
    // The answer's first value replaces the user ID the request was made with; on any other
    // outcome the old ID stays.
    data->userID = static_cast<int32_t>(id);
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::checkUserVerUp(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cRequestLock lock(client);
  writeWord(client->sendBuffer, kMSG_VERSION_CHECK, static_cast<uint32_t>(data->userID));
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    uint16_t code = 0;
    if (readDone(in, kReplySize, nullptr, nullptr)) return static_cast<int32_t>(kRESULT_DONE);
    // The server's 16-bit code is passed through as the job's result, so in this case the result
    // is the server's number rather than one of the kRESULT constants.
    if (readVersionAnswer(in, kReplySize, &code)) return static_cast<int32_t>(code);
    return static_cast<int32_t>(kRESULT_OTHER);
  });
  return 0;
}

namespace {

// The record, garage and counters of a recover or re-issue-check answer.
void applyRecovered(const uint8_t* in, int16_t type, cPlayerData& d, Vynt_DB_down_user_common& rec, bool emptyFirst) {
  DBcommon_into_PlayerData(&d, &rec, sessionManager());
  // Zeroed so that whatever follows the 20 copied bytes is NUL; kNameSize must be above 20 for a
  // name that uses all of them to end properly.
  char name[cPlayerData::kNameSize] = {};
  std::memcpy(name, rec.bytes + 1212, 20);
  d.setDriverName(name);
  // readGarageCars adds cars and does not replace them, so emptying has to come first. Only the
  // recover answer starts from an empty garage; the re-issue check adds to what the record holds.
  if (emptyFirst) d.garage.init();
  // Only the re-issue answer has a separate sticker block; with null the ids inside the car
  // records are kept.
  const uint8_t* stickers = type == kMSG_REISSUE_ANSWER ? in + 1846 : nullptr;
  readGarageCars(in, kReplySize, type, d.garage, stickers);
  // Done after the garage is emptied and the cars added, so that the times of the user record are
  // the ones that remain.
  applyCarSlots(d.garage, rec);
  // The user record starts at offset 4 and is 1452 bytes long, so this byte and the next are the
  // first two behind it; the cars follow at 1460.
  d.rivalStatus.ulConqueredMask = in[1456];
  d.storyRounds = std::min<int16_t>(in[1457], cPlayerData::kStoryRoundsMax);
  // The sticker block of the re-issue answer, 12 bytes from 1846, pushes the card ID back to 1860;
  // the recover answer has it at 1848.
  d.firstCardID = static_cast<int32_t>(le::get32(in + (type == kMSG_REISSUE_ANSWER ? 1860 : 1848)));
}

}  // namespace

int32_t cPlayerDB_C::getRecoverData(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cRequestLock lock(client);
  writeWord(client->sendBuffer, kMSG_RECOVER, job->ulParam);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    Vynt_DB_down_user_common rec;
    // readUserCommon accepts other message types too, and what lies behind the user record differs
    // between them, so the exact type is tested before the fixed offsets are used.
    if (messageType(in, kReplySize) != kMSG_RECOVER_ANSWER || !readUserCommon(in, kReplySize, &rec))
      return static_cast<int32_t>(kRESULT_OTHER);
    applyRecovered(in, kMSG_RECOVER_ANSWER, *data, rec, true);
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::cardReissueCheck(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* data = static_cast<cPlayerData*>(job->pArg);
  cRequestLock lock(client);
  writeWord(client->sendBuffer, kMSG_REISSUE_CHECK, job->ulParam);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    Vynt_DB_down_user_common rec;
    if (messageType(in, kReplySize) != kMSG_REISSUE_ANSWER || !readUserCommon(in, kReplySize, &rec))
      return static_cast<int32_t>(kRESULT_OTHER);
    // Only code 3 goes on to the record. Codes 1, 2, 4 and 5 each get a result of their own, so
    // the caller can tell the reasons apart, and the player's data stays untouched.
    switch (le::get16(in + 2)) {
      case 1: return 9;
      case 2: return 11;
      case 4: return 8;
      case 5: return 10;
      case 3: break;
      default: return static_cast<int32_t>(kRESULT_OTHER);
    }
    applyRecovered(in, kMSG_REISSUE_ANSWER, *data, rec, false);
    // The card's counts start out equal to the server's, so the notice test in getRecord does not
    // fire on a difference between card and server until one side moves.
    data->powerOffCount = rec.refCount1();
    data->netCutCount = rec.refCount2();
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::cardReissue(cJobDesc* job) {
  Client* client = pVynt_db_client;
  cRequestLock lock(client);
  writeWord(client->sendBuffer, kMSG_REISSUE, job->ulParam);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    // The answer is a plain acknowledgement; its two values are not wanted, hence the null
    // pointers.
    return readDone(in, kReplySize, nullptr, nullptr) ? kRESULT_DONE : kRESULT_OTHER;
  });
  return 0;
}

int32_t cPlayerDB_C::inheritCard(cJobDesc* job) {
  Client* client = pVynt_db_client;
  const auto* first = static_cast<const uint32_t*>(job->pArg);
  const auto* second = static_cast<const uint32_t*>(job->pArg2);
  cRequestLock lock(client);
  cCardIF* card = Card();
  // Missing numbers go out as 0, but a missing card interface as 0xFFFFFFFF.
  writeInherit(client->sendBuffer, first != nullptr ? *first : 0, second != nullptr ? *second : 0,
               card != nullptr ? static_cast<uint32_t>(card->getCardID()) : 0xFFFFFFFFu);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    return readDone(in, kReplySize, nullptr, nullptr) ? kRESULT_DONE : kRESULT_OTHER;
  });
  return 0;
}

int32_t cPlayerDB_C::getConfigData(cJobDesc* job) {
  Client* client = pVynt_db_client;
  auto* results = static_cast<int32_t*>(job->pArg);
  cRequestLock lock(client);
  // The request has no fields of its own: startMessage zeroes its whole length and writes the
  // type.
  startMessage(client->sendBuffer, kMSG_CONFIG_REQUEST);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    int32_t v[4];
    if (!readConfig(in, kReplySize, v)) return static_cast<int32_t>(kRESULT_OTHER);
    if (results != nullptr) {
      for (int i = 0; i < 4; ++i) results[i] = v[i];
      results[4] = -1;
    }
    // Zero or a negative value keeps the current profile, and anything above 3 becomes 3, so 5 is
    // stored as 3. This happens even when the caller passed no results.
    if (v[2] > 0) usVolumeProfile = static_cast<uint16_t>(std::min(v[2], 3));
    return static_cast<int32_t>(kRESULT_DONE);
  });
  return 0;
}

int32_t cPlayerDB_C::exeReportSLS(cJobDesc* job) {
  Client* client = pVynt_db_client;
  cRequestLock lock(client);
  sReport r;
  r.seat = static_cast<uint16_t>(getSeatNo_for_DB());
  r.clockAdjust = static_cast<uint32_t>(slClockAdjust);
  if (const cOstravWrapper* w = cOstravWrapper::getInstance(); w != nullptr) {
    r.serverTime = static_cast<uint32_t>(w->_tServerTime);
    r.prefCode = static_cast<uint32_t>(w->_nPrefCode);
  }
  uint8_t book[cBookKeeping::kRecordSize] = {};
  // Without an attached record the buffer stays all zeroes, the same bytes a null pointer would
  // send. The buffer must live until writeReport has run, since the report holds only its address.
  if (cSystem* sys = cSystem::getInstance(); sys != nullptr && sys->Backup.getBookKeeping().isAttached()) {
    sys->Backup.getBookKeeping().copyRecord(book);
  }
  r.bookKeeping = book;
  writeReport(client->sendBuffer, r);
  job->slResult = simpleJob(job, client, kRESULT_FAILED, [&](const uint8_t* in) {
    return readDone(in, kReplySize, nullptr, nullptr) ? kRESULT_DONE : kRESULT_OTHER;
  });
  return 0;
}

int32_t cPlayerDB_C::upBinImage(cJobDesc* job) {
  Client* client = pVynt_db_client;
  const auto* length = static_cast<const int32_t*>(job->pArg);
  const auto* data = static_cast<const uint8_t*>(job->pArg2);
  cRequestLock lock(client);
  // A null length counts as 0. As this exchange does not watch the job, a failure below is not
  // passed through failure(): whatever is not done ends as kRESULT_OTHER.
  writeBinary(client->sendBuffer, data, length != nullptr ? *length : 0);
  // The upload polls without looking at the job's state, whatever the reply.
  job->slResult = exchange(job, client, false, false) == Client::kSTATUS_DONE ? kRESULT_DONE : kRESULT_OTHER;
  return 0;
}
