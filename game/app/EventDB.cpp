// The event server's request jobs and the request object that starts them.
#include "game/app/EventDB.h"

#include <memory>
#include <mutex>

#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/EventReply.h"
#include "game/app/seam/EventServerClient.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/util/JobThread.h"
#include "platform/Platform.h"

namespace {

// Milliseconds between two steps of the client. It also bounds how late a stop request is noticed
// while the client is busy, to about one sleep plus one exe() call.
constexpr unsigned kPollMs = 5;

void addJob(cJobDesc* job, cJobDesc::JobFunc function, void* arg, void* arg2) {
  job->pArg = arg;
  job->pArg2 = arg2;
  job->pJobFunc = function;
  // Queueing comes last because a worker may start the job at once, so its arguments and function
  // must already be in place.
  if (cJobThread::_pInstance != nullptr) cJobThread::_pInstance->addJob(job);
}

// Without an online values object the struct keeps the defaults it was built with, and the request
// is still written from them.
event_reply::sCabinet cabinet() {
  event_reply::sCabinet c;
  if (const iOnlineValues* values = iOnlineValues::get(); values != nullptr) {
    c.slRegionNumber = values->getRegionNumber();
    c.slTimeZone = values->getTimeZone();
  }
  return c;
}

// Holds the client's mutex for one whole exchange.
class Exchange {
public:
  // The client must not be null, so each job function tests it before building an Exchange.
  // Locking here and unlocking in the destructor keeps the mutex held across every return path,
  // including while the reply is being mapped.
  explicit Exchange(iEventServerClient* client) : client_(client) { client_->lock(); }
  ~Exchange() { client_->unlock(); }
  // A copy would unlock the same mutex a second time when destroyed.
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // The whole exchange: write(area, capacity) fills the request (false: it does not fit), then
  // a reply of the command expected, within the bytes received, goes to map(reply, length),
  // false when it refuses the reply. 0, 4 (no exchange) or 5 (a wrong or refused reply).
  template <class Write, class Map>
  int32_t ask(cJobDesc* job, Write write, int16_t command, Map map) {
    // A request that does not fit ends here as 4, before anything is started on the client.
    if (!write(client_->getRequestBuffer(), client_->getRequestCapacity())) return cEventDB::kRESULT_NETWORK;
    const int32_t result = run(job);
    if (result != cEventDB::kRESULT_OK) return result;
    const uint8_t* reply = client_->getReplyBuffer();
    // A null reply counts as length 0, so it fails the next test and gives 5 without being read.
    // That test also demands two bytes before get_com_type looks at the command.
    const size_t length = reply != nullptr ? client_->getReceivedLength() : 0;
    if (length < 2 || client_->get_com_type(reply) != command) return cEventDB::kRESULT_WRONG_REPLY;
    return map(reply, length) ? cEventDB::kRESULT_OK : cEventDB::kRESULT_WRONG_REPLY;
  }

private:
  // Starts the request and steps the client while it works; a job asked to stop closes the
  // socket and gives up. 0 when the reply has come, else 4.
  int32_t run(cJobDesc* job) {
    client_->Start_Command();
    for (;;) {
      // The client is stepped before the stop flag is tested, so an exchange that finishes on this
      // step reports its own outcome even when a stop was requested meanwhile.
      const int32_t status = client_->exe();
      if (status != iEventServerClient::kEXE_BUSY) {
        return status == iEventServerClient::kEXE_DONE ? cEventDB::kRESULT_OK : cEventDB::kRESULT_NETWORK;
      }
      if (job->isStopRequested()) {
        client_->closeSocket();
        return cEventDB::kRESULT_NETWORK;
      }
      zuvo::Platform::sleep(kPollMs);
    }
  }

  // Borrowed from iEventServerClient::get(); the destructor unlocks it but does not delete it.
  iEventServerClient* client_;
};

// Clears a record under the record lock, so readers see no event while the request runs.
void clearPublished(cEventInfo* info) {
  std::lock_guard<std::mutex> hold(cEventManager::recordLock());
  info->clear();
}

}  // namespace

// Only queues the work and returns. The record pointer is kept raw in the job, so the record must
// outlive the job, and the outcome is read from slResult, not from the 0 returned here.
int32_t cEventDB_C::get(cJobDesc* job, cEventInfo* info) {
  addJob(job, getEvent, info, nullptr);
  return 0;
}

int32_t cEventDB_C::getAdvertiseInfo(cJobDesc* job, cEventInfo* next, cEventResult* result) {
  addJob(job, getAdv_Info, next, result);
  return 0;
}

int32_t cEventDB_C::getPersonalResult(cJobDesc* job, cEventInfo* info, iPlayerRecord* player) {
  addJob(job, getResult_Personal, info, player);
  return 0;
}

int32_t getEvent(cJobDesc* job) {
  // The cast from void* must name the same type that get() stored, and the same holds for both
  // arguments of the other two jobs.
  auto* target = static_cast<cEventInfo*>(job->pArg);
  iEventServerClient* client = iEventServerClient::get();
  if (target == nullptr || client == nullptr) {
    if (target != nullptr) clearPublished(target);
    job->slResult = cEventDB::kRESULT_NETWORK;
    return 0;
  }
  const event_reply::sCabinet cab = cabinet();
  Exchange exchange(client);
  // Cleared only once the client's mutex is held, so a job still waiting its turn leaves the
  // record alone. The order is client mutex first, then record lock; code taking both the other
  // way round could deadlock.
  clearPublished(target);
  job->slResult = exchange.ask(
      job, [&](uint8_t* area, size_t capacity) { return event_reply::writeCurrentRequest(area, capacity, cab); },
      event_reply::kREP_CURRENT, [&](const uint8_t* reply, size_t length) {
        auto mapped = std::make_unique<cEventInfo>();
        {
          // The copy has its own scope so the record lock is released before mapping. Readers are
          // not held up by the parsing, and the later lock of this non-recursive mutex cannot
          // block on itself.
          std::lock_guard<std::mutex> hold(cEventManager::recordLock());
          *mapped = *target;
        }
        // Returning before the publish leaves the shared record as cleared above, and ask() turns
        // the false into 5.
        if (!event_reply::mapCurrentEvent(reply, length, cab, mapped.get())) return false;
        std::lock_guard<std::mutex> hold(cEventManager::recordLock());
        *target = *mapped;
        return true;
      });
  return 0;
}

int32_t getAdv_Info(cJobDesc* job) {
  auto* next = static_cast<cEventInfo*>(job->pArg);
  auto* last = static_cast<cEventResult*>(job->pArg2);
  iEventServerClient* client = iEventServerClient::get();
  if (next == nullptr || last == nullptr || client == nullptr) {
    // One hold covers both records. Either pointer may be the null one, so each is tested by
    // itself.
    std::lock_guard<std::mutex> hold(cEventManager::recordLock());
    if (last != nullptr) last->clear();
    if (next != nullptr) next->clear();
    job->slResult = cEventDB::kRESULT_NETWORK;
    return 0;
  }
  const event_reply::sCabinet cab = cabinet();
  Exchange exchange(client);
  {
    // Both records are cleared under one hold, so a reader taking the record lock cannot find the
    // old last result beside an emptied next event. The publish below pairs them in the same way.
    std::lock_guard<std::mutex> hold(cEventManager::recordLock());
    last->clear();
    next->clear();
  }
  job->slResult = exchange.ask(
      job, [&](uint8_t* area, size_t capacity) { return event_reply::writeAdvertiseRequest(area, capacity, cab); },
      event_reply::kREP_ADVERTISE, [&](const uint8_t* reply, size_t length) {
        auto mappedNext = std::make_unique<cEventInfo>();
        auto mappedLast = std::make_unique<cEventResult>();
        {
          std::lock_guard<std::mutex> hold(cEventManager::recordLock());
          *mappedNext = *next;
          mappedLast->copyFrom(*last);
        }
        if (!event_reply::mapAdvertise(reply, length, cab, mappedNext.get(), mappedLast.get())) return false;
        std::lock_guard<std::mutex> hold(cEventManager::recordLock());
        *next = *mappedNext;
        last->copyFrom(*mappedLast);
        return true;
      });
  return 0;
}

int32_t getResult_Personal(cJobDesc* job) {
  auto* target = static_cast<cEventInfo*>(job->pArg);
  auto* player = static_cast<iPlayerRecord*>(job->pArg2);
  iEventServerClient* client = iEventServerClient::get();
  // Unlike the other two jobs, this one leaves the record as it was when it cannot start. The same
  // goes for result 4 later on, since only a reply that came changes the record.
  if (target == nullptr || client == nullptr) {
    job->slResult = cEventDB::kRESULT_NETWORK;
    return 0;
  }
  // A missing player is allowed: the request then carries identifier 0, the area is 0, and the
  // last event is not stored anywhere.
  const uint32_t playerId = player != nullptr ? player->getPlayerId() : 0;
  const int32_t prefecture = player != nullptr ? player->getArea() : 0;
  Exchange exchange(client);
  job->slResult = exchange.ask(
      job, [&](uint8_t* area, size_t capacity) { return event_reply::writePersonalRequest(area, capacity, playerId); },
      event_reply::kREP_PERSONAL, [&](const uint8_t* reply, size_t length) {
        // A reply has come: the record is cleared whatever it says (clearing keeps its hours).
        auto mapped = std::make_unique<cEventInfo>();
        {
          std::lock_guard<std::mutex> hold(cEventManager::recordLock());
          *mapped = *target;
        }
        // Clears the private copy only, so readers keep seeing the previous event until the mapped
        // one replaces it.
        mapped->clear();
        sPlayerLastEvent copy;
        bool hasResult = false;
        if (!event_reply::mapPersonal(reply, length, prefecture, mapped.get(), &copy, &hasResult)) return false;
        std::lock_guard<std::mutex> hold(cEventManager::recordLock());
        *target = *mapped;
        // Stored under the same hold as the record, and only when the mapping reported a result;
        // otherwise the player's data stays untouched.
        if (hasResult && player != nullptr) player->setLastEvent(copy);
        return true;
      });
  // A refused reply, or one of another command, leaves no event.
  if (job->slResult == cEventDB::kRESULT_WRONG_REPLY) clearPublished(target);
  return 0;
}
