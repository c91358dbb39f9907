/*
 * Runs the match between the two seats of a store network, from login to the common start time.
 * initialize builds the match client and the UDP client, then entry queues matchingThread, which
 * takes a server command and advances slProgress through step on each pass. The job rests at some
 * progress values until the game's side moves it on, through requestOpponentInfo or a poll of
 * getStartTime. Once the job runs, slProgress, the result and pClient are shared under the job
 * mutex, and the job deletes pClient when it ends.
 */
#include "game/network/MatchInterfaceStoreNet.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkClock.h"
#include "game/network/OstravWrapper.h"
#include "game/network/StoreMatchClient.h"
#include "game/network/StoreMonitor.h"
#include "game/network/UDPClient.h"
#include "game/playerdata/Player.h"
#include "game/util/Config.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"
#include "platform/Trace.h"

namespace {

// Holds the job mutex for a scope, so the early returns below release it too. Code that already
// holds it must not call a getter that locks again; boostLocked exists for that case.
struct Locked {
  explicit Locked(cJobDesc& job) : m(&job.mutex) { pthread_mutex_lock(m); }
  ~Locked() { pthread_mutex_unlock(m); }
  pthread_mutex_t* m;
};

// The signed difference keeps the test right when the 32-bit clock wraps. With a deadline of
// 0xFFFFFFF0, a clock of 0x10 gives +32, passed, and 0xFFFFFFE0 gives -16, not yet. It holds while
// the two lie less than 2^31 apart.
bool deadlinePassed(uint32_t deadline) {
  return static_cast<int32_t>(static_cast<uint32_t>(network::networkGameTime()) - deadline) >= 0;
}

}  // namespace

cMatchInterfaceStoreNet::cMatchInterfaceStoreNet() = default;

// The job is stopped first because its thread works on this object through pArg. A client that
// initialize made but no job consumed is freed by the last call.
cMatchInterfaceStoreNet::~cMatchInterfaceStoreNet() {
  stopMatching();
  cleanup();
  destroyClient();
}

// Ends the job without telling the server. The lock must be released before the wait, since the
// job needs the mutex to see kPROGRESS_LEFT. The wait is bounded: at most 301 sleeps of 10.
void cMatchInterfaceStoreNet::stopMatching() {
  if (jobDesc.isFinished()) return;
  {
    Locked lock(jobDesc);
    slProgress = kPROGRESS_LEFT;
  }
  for (int i = 0; i < 301 && !jobDesc.isFinished(); ++i) network::networkSleep(10);
}

// Without a monitor the network counts as healthy; with one, all four conditions must hold.
bool cMatchInterfaceStoreNet::isStoreNetworkHealthy() const {
  const cNetStatMonitor* m = cNetStatMonitor::getInstance();
  if (m == nullptr) return true;
  return m->bEth0Carrier && !m->bStoreUnconfirmed && m->bStoreLinked && m->bStoreMatchReady;
}

bool cMatchInterfaceStoreNet::isPrimarySeat() const {
  const cStoreMonitor* m = cStoreMonitor::getInstance();
  return m != nullptr && m->isPrimarySeat();
}

uint32_t cMatchInterfaceStoreNet::ownAddress() const {
  const cStoreMonitor* m = cStoreMonitor::getInstance();
  return m != nullptr && m->getOwnHost() != nullptr ? m->getOwnHost()->ulAddress : 0;
}

// In host byte order, hence the htonl in initialize; 0 means that no pair host is known.
uint32_t cMatchInterfaceStoreNet::pairAddress() const {
  const cStoreMonitor* m = cStoreMonitor::getInstance();
  return m != nullptr && m->getPairHost() != nullptr ? m->getPairHost()->ulAddress : 0;
}

void cMatchInterfaceStoreNet::setStoreMatchMode(bool on) {
  if (cStoreMonitor* m = cStoreMonitor::getInstance()) m->setEnableStoreMatchMode(on);
}

void cMatchInterfaceStoreNet::destroyClient() {
  delete pClient;
  pClient = nullptr;
}

// Returns 1 once the UDP client is created, otherwise 0. On an unhealthy network it stops before
// touching either client. If create fails, the UDP client remains until cleanup or the next
// initialize.
int32_t cMatchInterfaceStoreNet::initialize() {
  if (jobDesc.isFinished()) jobDesc.reset();
  slProgress = kPROGRESS_LEFT;
  if (!isStoreNetworkHealthy()) return 0;
  bEntered = 1;
  destroyClient();
  pClient = new cStoreMatchClient();
  pClient->init();
  cleanup();
  pUDPClient = new cUDPClient();
  cHostEntry pair;
  pair._addr.sin_family = AF_INET;
  pair._addr.sin_addr.s_addr = htonl(pairAddress());
  const cConfig* c = cSystem::getConfig();
  pair._addr.sin_port = htons(c != nullptr ? c->usStoreMatchUdpSend : 0);
  // The battle's watchers and senders (the condition select's selections, the cars, the goal
  // records) reach the pair through the published client: this one, while the battle lasts.
  cUDPClient::_pInstance = pUDPClient;
  return pUDPClient->create(pair, pair) ? 1 : 0;
}

// The published pointer is cleared only if it is this object's client, so another battle's client
// stays published. That happens before the delete, so the pointer never outlives its object.
void cMatchInterfaceStoreNet::cleanup() {
  if (pUDPClient == nullptr) return;
  pUDPClient->destroy();
  if (cUDPClient::getInstance() == pUDPClient) cUDPClient::_pInstance = nullptr;
  delete pUDPClient;
  pUDPClient = nullptr;
}

// Returns 1 when the job is queued. An unfinished job refuses a second entry, because both would
// share jobDesc and pClient.
int32_t cMatchInterfaceStoreNet::entry() {
  if (!isStoreNetworkHealthy()) return 0;
  if (!jobDesc.isFinished()) return 0;
  jobDesc.reset();
  slProgress = kPROGRESS_REQUESTED;
  jobDesc.pJobFunc = matchingThread;
  jobDesc.pArg = this;
  jobDesc.slResult = 0;
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr) return 0;
  // Everything the job reads is set before it is queued.
  bEntered = 1;
  pool->addJob(&jobDesc);
  return 1;
}

// The abort goes out before the progress becomes kPROGRESS_LEFT, under one hold of the mutex:
// after that value the job disconnects and deletes the client. A match already finished or left is
// not touched, so its progress stays readable.
void cMatchInterfaceStoreNet::leave() {
  {
    Locked lock(jobDesc);
    if (slProgress == kPROGRESS_FINISHED || slProgress == kPROGRESS_LEFT) return;
    if (pClient != nullptr) {
      pClient->bLeaving = true;
      pClient->sendCommand(kSMS_ABORT);
    }
    slProgress = kPROGRESS_LEFT;
  }
  for (int i = 0; i < 301 && !jobDesc.isFinished(); ++i) network::networkSleep(10);
}

// step has no case for kPROGRESS_MATCHED, so the job idles there until this call. Any progress
// from that value upward is accepted; a repeated call sends a running job through the info and
// sync steps again.
bool cMatchInterfaceStoreNet::requestOpponentInfo() {
  Locked lock(jobDesc);
  if (slProgress < kPROGRESS_MATCHED) return false;
  slProgress = kPROGRESS_INFO_REQUESTED;
  return true;
}

int32_t cMatchInterfaceStoreNet::getProgress() const {
  auto& job = const_cast<cJobDesc&>(jobDesc);
  Locked lock(job);
  return slProgress;
}

// Reports 0 until an end state is reached. The job writes the result and the end state under one
// hold of the mutex, so the two are seen together.
int32_t cMatchInterfaceStoreNet::getResult() const {
  auto& job = const_cast<cJobDesc&>(jobDesc);
  Locked lock(job);
  const int32_t p = slProgress;
  if (p == kPROGRESS_LEFT || p == kPROGRESS_FINISHED || p == kPROGRESS_FAILED) return jobDesc.slResult;
  return 0;
}

// The client ends with the job on its thread: every use from the sequences' side holds the job
// mutex, so a client is never used while it is destroyed.
void cMatchInterfaceStoreNet::sendCourseSelectReady() {
  Locked lock(jobDesc);
  if (pClient != nullptr) pClient->sendCommand(kSMS_COURSE_SELECT_READY);
}

bool cMatchInterfaceStoreNet::isCourseDecided() const {
  Locked lock(const_cast<cJobDesc&>(jobDesc));
  return pClient != nullptr && pClient->abReply[cStoreMatchClient::kFLAG_COURSE_DECIDED];
}

void cMatchInterfaceStoreNet::sendCourseNumber(int32_t course, bool flag) {
  Locked lock(jobDesc);
  if (pClient == nullptr) return;
  pktSMServer p;
  p.ulCommand = kSMS_COURSE_NUMBER;
  p.ulLength = 12;
  // The payload is the course, then the flag, as 32-bit little-endian values: course 5 with the
  // flag set gives 05 00 00 00 01 00 00 00.
  le::put32(p.aucPayload, static_cast<uint32_t>(course));
  le::put32(p.aucPayload + 4, flag ? 1u : 0u);
  pClient->sendCommand(p);
}

// The client goes when the job ends, and from then on this returns kNO_COURSE; a caller that needs
// the course later must keep it.
int32_t cMatchInterfaceStoreNet::getCourseNumber() const {
  Locked lock(const_cast<cJobDesc&>(jobDesc));
  return pClient != nullptr ? static_cast<int32_t>(pClient->ulCourse) : kNO_COURSE;
}

bool cMatchInterfaceStoreNet::isBoostEnable() const {
  Locked lock(const_cast<cJobDesc&>(jobDesc));
  return boostLocked();
}

// The caller holds the job mutex, as step does when it calls this.
bool cMatchInterfaceStoreNet::boostLocked() const { return pClient != nullptr && pClient->bBoost; }

void cMatchInterfaceStoreNet::sendRaceStartReady() {
  Locked lock(jobDesc);
  if (pClient != nullptr) pClient->sendCommand(kSMS_RACE_START_READY);
}

// Polling this also drives the job: a positive start time at kPROGRESS_COURSE_DECIDED moves it to
// kPROGRESS_STARTED, and nothing in step does so. For example, 84000 is returned, the next pass
// finishes the match and the client is deleted, after which the answer is -1. Callers should
// therefore keep the first positive value.
int32_t cMatchInterfaceStoreNet::getStartTime() const {
  auto* self = const_cast<cMatchInterfaceStoreNet*>(this);
  Locked lock(self->jobDesc);
  if (pClient == nullptr) return -1;
  const bool started = pClient->abReply[cStoreMatchClient::kFLAG_START_TIME];
  const int32_t start = started ? static_cast<int32_t>(pClient->ulStartTime) : -1;
  zuvo::trace("StartTime : %d", start);
  if (start > 0 && self->slProgress == kPROGRESS_COURSE_DECIDED) self->slProgress = kPROGRESS_STARTED;
  return start;
}

// Needs a packet of at least 13 bytes. Bytes 8 to 11 take the local side and byte 12 the other
// one, or 255 without an opponent: side 1 writes 01 00 00 00, then 00.
int32_t cMatchInterfaceStoreNet::encodePacket(void* packet) {
  if (packet == nullptr) return 0;
  auto* p = static_cast<uint8_t*>(packet);
  const cGameSession* s = cGameSession::getInstance();
  const int32_t side = s != nullptr ? s->slLocalSide : 0;
  le::put32(p + 8, static_cast<uint32_t>(side));
  p[12] = s != nullptr && s->pOpponent != nullptr ? static_cast<uint8_t>((side ^ 1) & 0xFF) : 255;
  return 0;
}

// encodePacket only fills in plain fields, so there is nothing to undo on arrival.
void cMatchInterfaceStoreNet::decodePacket(void*, long) {}

// Sends a single datagram to the peer and leaves the job and its progress alone; ending the job is
// up to leave.
void cMatchInterfaceStoreNet::abort() {
  if (pUDPClient == nullptr) return;
  uint8_t packet[sStoreAbortPacket::kSize];
  const cGameSession* s = cGameSession::getInstance();
  sStoreAbortPacket().encode(packet, s != nullptr ? s->pMatchInterface : nullptr);
  cHostEntry peer = pUDPClient->getDataPeer();
  pUDPClient->send(packet, sStoreAbortPacket::kSize, &peer);
}

void cMatchInterfaceStoreNet::setProgress(int32_t progress) { slProgress = progress; }

// Makes at most one transition per pass. The caller holds the job mutex and pClient must exist.
// Replies 0 and 1 count as no command.
void cMatchInterfaceStoreNet::step(uint32_t reply) {
  const bool replied = reply > 1;
  const uint32_t now = static_cast<uint32_t>(network::networkGameTime());
  cStoreMatchClient& c = *pClient;
  switch (slProgress) {
    case kPROGRESS_CONNECT:
      c.login(ownPlayerData(), isPrimarySeat() ? 0 : 1);
      ulDeadline = now + kLoginWaitMs;
      setProgress(kPROGRESS_LOGIN_WAIT);
      break;
    case kPROGRESS_LOGIN_WAIT:
      if (reply == kSMS_LOGIN_OK) {
        setProgress(kPROGRESS_ENTRY);
      } else if (!replied && deadlinePassed(ulDeadline)) {
        // slAttempt counts timeouts from 0, so a limit of 3 would allow two reconnects and give up
        // at the third timeout. Returning to kPROGRESS_CONNECT sends the login again on the new
        // connection and renews the deadline.
        if (++slAttempt < kLoginAttempts) {
          c.disconnect();
          network::networkSleep(100);
          c.init();
          c.connect(isPrimarySeat() ? ownAddress() : pairAddress());
          setProgress(kPROGRESS_CONNECT);
        } else {
          jobDesc.slResult = kRESULT_UNREACHABLE;
          setProgress(kPROGRESS_FINISHED);
        }
      }
      break;
    case kPROGRESS_ENTRY:
      c.entry(ownPlayerData(), ulModeOptions);
      setProgress(kPROGRESS_ENTRY_WAIT);
      break;
    case kPROGRESS_ENTRY_WAIT:
      if (!replied) break;
      // The first command to arrive decides: without the entry flag it means refusal, whatever the
      // command was. There is no deadline here, so silence just keeps the job waiting.
      if (!c.abReply[cStoreMatchClient::kFLAG_ENTRY_OK]) {
        jobDesc.slResult = kRESULT_REFUSED;
        setProgress(kPROGRESS_FINISHED);
      } else {
        setProgress(kPROGRESS_OFFER_WAIT);
      }
      break;
    case kPROGRESS_OFFER_WAIT:
      if (replied && bEntered != 0 && c.abReply[cStoreMatchClient::kFLAG_PAIRING]) {
        c.sendCommand(kSMS_OFFER_OK);
        setProgress(kPROGRESS_DECISION);
      }
      break;
    case kPROGRESS_DECISION:
      if (replied && c.abReply[cStoreMatchClient::kFLAG_MATCHED]) {
        if (c.slPlayerIndex == -1) {
          jobDesc.slResult = kRESULT_UNREACHABLE;
          setProgress(kPROGRESS_FINISHED);
        } else {
          // Clearing the whole record keeps fields of an earlier opponent from showing until
          // kPROGRESS_INFO_FETCH fills in the rest.
          opponent = sOpponent();
          opponent.slValueB = c.slPlayerIndex;
          calcMatchingWaitTime();
          setProgress(kPROGRESS_MATCHED);
        }
      }
      break;
    case kPROGRESS_INFO_REQUESTED:
      c.setOpponentInfo(opponentPlayerData());
      setProgress(kPROGRESS_INFO_FETCH);
      break;
    case kPROGRESS_INFO_FETCH: {
      const cGameSession* s = cGameSession::getInstance();
      const cPlayerData* other = opponentPlayerData();
      opponent.slUserId = other != nullptr ? other->userID : -1;
      const int32_t side = s != nullptr ? s->slLocalSide : 0;
      opponent.slPeerUdpId = s != nullptr && s->pOpponent != nullptr ? (side ^ 1) : 255;
      opponent.slValueA = 0;
      // The shop fields come from this cabinet's own wrapper, not from the server.
      if (const cOstravWrapper* w = cOstravWrapper::getInstance()) {
        opponent.ssPlaceId = static_cast<int16_t>(w->_nPlaceId);
        opponent.ucAreaCode = static_cast<uint8_t>(w->_nPrefCode);
        copyField(opponent.acShopName, w->_szStoreName, sizeof opponent.acShopName);
        copyField(opponent.acShopNickname, w->_szStoreNickName, sizeof opponent.acShopNickname);
      }
      setProgress(kPROGRESS_SYNC);
      break;
    }
    case kPROGRESS_SYNC:
      // Copied on every pass, and before the flag is tested, so the pass that leaves this state
      // still takes the latest time base.
      slSyncTimeOffset = c.slTimeBase;
      if (pUDPClient != nullptr) pUDPClient->slTimeBase = c.slTimeBase;
      if (c.abReply[cStoreMatchClient::kFLAG_COURSE_SELECT]) setProgress(kPROGRESS_COURSE);
      break;
    case kPROGRESS_COURSE:
      if (c.abReply[cStoreMatchClient::kFLAG_COURSE_DECIDED]) {
        // The session gets the boost before the progress changes, so whoever waits for
        // kPROGRESS_COURSE_DECIDED finds it set.
        if (cGameSession* s = cGameSession::getInstance()) s->ucBoost = boostLocked() ? 1 : 0;
        setProgress(kPROGRESS_COURSE_DECIDED);
      }
      break;
    case kPROGRESS_STARTED:
      jobDesc.slResult = kRESULT_MATCHED;
      setProgress(kPROGRESS_FINISHED);
      break;
    default:
      break;
  }
}

int32_t cMatchInterfaceStoreNet::matchingThread(cJobDesc* job) {
  auto* self = static_cast<cMatchInterfaceStoreNet*>(job->pArg);
  std::srand(static_cast<unsigned>(network::networkTime()));
  {
    Locked lock(self->jobDesc);
    // An earlier job deleted its client on ending, so an entry without a fresh initialize needs a
    // new one.
    if (self->pClient == nullptr) self->pClient = new cStoreMatchClient();
    self->pClient->init();
    // The primary seat connects to its own address and the other seat to the pair's, so both reach
    // the same server.
    self->pClient->connect(self->isPrimarySeat() ? self->ownAddress() : self->pairAddress());
    self->slAttempt = 0;
    // A leave or stop that came while the job was still queued must survive, or the match would
    // start anyway.
    if (self->slProgress != kPROGRESS_LEFT) self->slProgress = kPROGRESS_CONNECT;
  }
  self->setStoreMatchMode(true);
  for (;;) {
    int32_t progress = 0;
    {
      Locked lock(self->jobDesc);
      uint32_t reply = 0;
      if (self->slProgress != kPROGRESS_REQUESTED) reply = self->pClient->receiveCommand();
      // The loss of the server overrides the current progress, and step is skipped so that it
      // cannot replace the failure.
      if (reply == kSMS_SERVER_GOING_AWAY) {
        self->jobDesc.slResult = kRESULT_NETWORK;
        self->slProgress = kPROGRESS_FAILED;
      }
      if (self->slProgress >= kPROGRESS_CONNECT && self->slProgress <= 15) self->pClient->checkLatency();
      if (self->slProgress != kPROGRESS_FAILED) self->step(reply);
      // Copied under the lock so that the exit test can run without it. The sleep lies outside the
      // lock to let the game's side in; a change made meanwhile is seen on the next pass.
      progress = self->slProgress;
    }
    network::networkSleep(5);
    if (progress == kPROGRESS_FINISHED || progress == kPROGRESS_FAILED || progress == kPROGRESS_LEFT) break;
    if (job->isStopRequested()) break;
  }
  {
    Locked lock(self->jobDesc);
    self->pClient->disconnect();
    self->destroyClient();
  }
  // Every way out of the loop passes here, so the mode switched on before it is switched off
  // again.
  self->setStoreMatchMode(false);
  return 0;
}
