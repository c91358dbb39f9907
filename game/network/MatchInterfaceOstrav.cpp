/*
 * Runs an online match as a state machine on a pool thread. entry queues matchingThread, which
 * calls runPass until progress is left, finished or failed; a pass takes at most one server
 * message, gives it to react for what can come in several states, then lets step do the current
 * state's work. The callers' methods and the job share their state under jobDesc.mutex, while what
 * the UDP watchers collect is read under the UDP client's own mutex, taken inside the first.
 * initialize must come before entry, and cleanup may run only while no job does.
 */
#include "game/network/MatchInterfaceOstrav.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/system/System.h"
#include "game/app/GameSession.h"
#include "game/network/NetworkClock.h"
#include "game/network/OstravWrapper.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/network/VyntMatch.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/util/Config.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"

namespace {

// Holds the mutex for a scope, so every early return releases it. Copying is deleted because a
// copy would unlock a second time.
struct Locked {
  explicit Locked(pthread_mutex_t* mutex) : m(mutex) { pthread_mutex_lock(m); }
  ~Locked() { pthread_mutex_unlock(m); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  pthread_mutex_t* m;
};

// Takes address and port in host order and stores them in network order, as the socket calls
// expect; values already in network order must not be passed.
cHostEntry endpoint(uint32_t addressHostOrder, uint16_t port) {
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_addr.s_addr = htonl(addressHostOrder);
  e._addr.sin_port = htons(port);
  return e;
}

// The opponent-record request's descriptor: one for the whole run of the game, as the player
// database keeps the pointer until the request is done.
cJobDesc& recordJob() {
  static cJobDesc job;
  return job;
}

// A field of room bytes (terminated or not) into a 65-byte text, at most 64 characters.
void copyText(char out[65], const char* in, size_t room) {
  // The cap of 64 keeps out[64] free for the NUL when a longer field has no terminator.
  size_t n = 0;
  while (n < room && n < 64 && in[n] != '\0') ++n;
  std::memcpy(out, in, n);
  out[n] = '\0';
}

}  // namespace

cMatchInterfaceOstrav::cMatchInterfaceOstrav() = default;

cMatchInterfaceOstrav::~cMatchInterfaceOstrav() {
  if (jobDesc.getState() != cJobDesc::kSTATE_IDLE && !jobDesc.isFinished()) {
    {
      // The lock covers only the assignment. Holding it during the wait below would block the pass
      // that has to see the new progress.
      Locked lock(&jobDesc.mutex);
      slProgress = kPROGRESS_LEFT;
    }
    // The job ends within a pass once it sees progress 0; it must not outlive the interface.
    while (!jobDesc.isFinished()) network::networkSleep(10);
  }
  cleanup();
}

uint32_t cMatchInterfaceOstrav::now() const { return static_cast<uint32_t>(network::networkGameTime()); }

// With a deadline of 0xFFFFFFF0 and a clock of 0x10 the difference is 0x20, so the deadline has
// passed; a clock just before it gives a negative number. This holds for waits shorter than 2^31
// ms.
bool cMatchInterfaceOstrav::passed(uint32_t deadline) const {
  // Unsigned difference: the game clock may wrap between setting and testing the deadline.
  return static_cast<int32_t>(now() - deadline) >= 0;
}

void cMatchInterfaceOstrav::setProgress(int32_t progress) {
  // progressChanged hears only of real changes, and before the new value is stored. While the job
  // runs, the caller must hold the mutex.
  if (progress != slProgress) progressChanged(slProgress, progress);
  slProgress = progress;
}

uint32_t cMatchInterfaceOstrav::routerClock() const { return _sSystem::getTime(); }

// ---- the operations ------------------------------------------------------------------------

int32_t cMatchInterfaceOstrav::initialize() {
  cConfig* c = cSystem::getConfig();
  if (c != nullptr) {
    // Each initialize moves on to the next port pair: with a count of 3 the index goes 0, 1, 2, 0.
    // A count of 0 keeps it at 0.
    const uint16_t next = static_cast<uint16_t>(c->usMatchPortPairIndex + 1);
    c->usMatchPortPairIndex = next < c->usMatchPortPairCount ? next : 0;
  }
  if (jobDesc.isFinished()) jobDesc.reset();
  slProgress = kPROGRESS_LEFT;
  bEntered = 1;
  bStart = false;
  // Frees what an earlier initialize made, so the interface can be set up again without leaking
  // sockets or clients.
  cleanup();
  pTCP = new Vynt_TCP_Match();
  pUDP = new Vynt_UDP_Match();
  pUDP->sock.open();
  pUDPClient = new cUDPClient();
  pUDPClient->initialize();
  // The watchers send through the client of the battle.
  if (cUDPClient::getInstance() == nullptr) cUDPClient::_pInstance = pUDPClient;
  cHostEntry send;
  cHostEntry recv;
  if (c != nullptr) {
    // A pair takes two port numbers, so index 2 adds 4 to both the send and the receive port.
    const unsigned shift = 2u * c->usMatchPortPairIndex;
    send.determine(c->strMatchServerAddr, static_cast<unsigned short>(c->usMatchServerPortUdpSend + shift));
    recv.determine(c->strMatchServerAddr, static_cast<unsigned short>(c->usMatchServerPortUdpRecv + shift));
  }
  slMatchingWaitTime = -1;
  return pUDPClient->create(send, recv) ? 1 : 0;
}

void cMatchInterfaceOstrav::cleanup() {
  if (pUDPClient != nullptr) {
    // The watchers go first, as dropWatcher unregisters them through the client that is destroyed
    // next.
    dropAllWatchers();
    pUDPClient->destroy();
    // Only this interface's own registration is withdrawn; another client that is the current
    // instance stays.
    if (cUDPClient::getInstance() == pUDPClient) cUDPClient::_pInstance = nullptr;
    delete pUDPClient;
    pUDPClient = nullptr;
  }
  if (pUDP != nullptr) {
    if (pUDP->sock._nDescriptor != -1) ::close(pUDP->sock._nDescriptor);
    pUDP->sock._nDescriptor = -1;
    delete pUDP;
    pUDP = nullptr;
  }
  delete pTCP;
  pTCP = nullptr;
}

int32_t cMatchInterfaceOstrav::entry() {
  // A second entry is refused while a job is queued or running, since both would work on the same
  // descriptor and sockets.
  if (jobDesc.getState() != cJobDesc::kSTATE_IDLE && !jobDesc.isFinished()) return 0;
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr || pTCP == nullptr) return 0;
  jobDesc.reset();
  setProgress(kPROGRESS_CONNECT);
  jobDesc.pJobFunc = matchingThread;
  jobDesc.pArg = this;
  jobDesc.slResult = 0;
  // Everything the job reads is set before it is queued.
  bEntered = 1;
  pool->addJob(&jobDesc);
  return 1;
}

void cMatchInterfaceOstrav::leave() {
  {
    Locked lock(&jobDesc.mutex);
    // Nothing is left to leave here. A failed match does go on and becomes LEFT.
    if (slProgress == kPROGRESS_FINISHED || slProgress == kPROGRESS_LEFT) return;
    setProgress(kPROGRESS_LEFT);
    if (pTCP != nullptr) pTCP->com_Leav();
  }
  // Waits at most about 3 s (301 times 10 ms), with the mutex released so that the job can notice
  // LEFT. The method returns after that time even if the job has not ended.
  for (int i = 0; i < 301 && jobDesc.getState() != cJobDesc::kSTATE_IDLE && !jobDesc.isFinished(); ++i)
    network::networkSleep(10);
}

bool cMatchInterfaceOstrav::requestOpponentInfo() {
  Locked lock(&jobDesc.mutex);
  // Only a match that has just been decided accepts the request; the record itself is fetched by
  // step on the job's thread.
  if (slProgress != kPROGRESS_MATCHED) return false;
  setProgress(kPROGRESS_INFO_REQUESTED);
  return true;
}

int32_t cMatchInterfaceOstrav::getProgress() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return slProgress;
}

int32_t cMatchInterfaceOstrav::getResult() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  const int32_t p = slProgress;
  // Before the end the stored result is not final, so callers get 0 until the progress says left,
  // finished or failed.
  if (p == kPROGRESS_LEFT || p == kPROGRESS_FINISHED || p == kPROGRESS_FAILED) return jobDesc.slResult;
  return 0;
}

void cMatchInterfaceOstrav::sendCourseSelectReady() {
  Locked lock(&jobDesc.mutex);
  if (pTCP != nullptr) pTCP->com_SelectCourseReady();
}

// The order of the progress numbers matters: 18, 19 and 20 count as decided, while left (0) and
// failed (-1) do not.
bool cMatchInterfaceOstrav::isCourseDecided() const { return getProgress() > kPROGRESS_COURSE; }

void cMatchInterfaceOstrav::sendCourseNumber(int32_t course, bool flag) {
  Locked lock(&jobDesc.mutex);
  if (pTCP != nullptr) pTCP->com_SelectCourse(static_cast<uint32_t>(course), flag);
}

int32_t cMatchInterfaceOstrav::getCourseNumber() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return pTCP != nullptr ? static_cast<int32_t>(ulCourse) : kNO_COURSE;
}

bool cMatchInterfaceOstrav::isBoostEnable() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return ulBoost != 0;
}

void cMatchInterfaceOstrav::sendRaceStartReady() {
  Locked lock(&jobDesc.mutex);
  if (pTCP != nullptr) pTCP->com_Game();
}

int32_t cMatchInterfaceOstrav::getStartTime() const {
  auto* self = const_cast<cMatchInterfaceOstrav*>(this);
  Locked lock(&self->jobDesc.mutex);
  // Both the start message and a positive time are needed; otherwise the caller gets -1 and the
  // progress stays.
  if (!bStart || slStartTime <= 0) return -1;
  // Only a match waiting for its start moves on; a finished or failed one keeps its end.
  if (self->slProgress == kPROGRESS_COURSE_DECIDED) self->setProgress(kPROGRESS_STARTED);
  return slStartTime;
}

int32_t cMatchInterfaceOstrav::encodePacket(void* packet) {
  return pUDP != nullptr ? pUDP->encode_udp(packet) : 0;
}

void cMatchInterfaceOstrav::decodePacket(void* packet, long length) {
  if (pUDP != nullptr) pUDP->decode_udp(packet, length);
}

void cMatchInterfaceOstrav::abort() {
  if (pUDPClient == nullptr) return;
  uint8_t packet[16] = {};
  le::put16(packet, vmatch::kUDP_ABORT);
  le::put16(packet + 2, 16);
  const cGameSession* s = cGameSession::getInstance();
  if (s != nullptr && s->pMatchInterface != nullptr) s->pMatchInterface->encodePacket(packet);
  cHostEntry peer = pUDPClient->getDataPeer();
  pUDPClient->send(packet, 16, &peer);
}

int32_t cMatchInterfaceOstrav::getEntryID() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  // Both cabinets compare the same two ids from opposite sides, so they get opposite answers: own
  // 12 and peer 7 give 1 here and 0 there. The answer has meaning only once takeDecision has
  // stored the peer's id.
  return ulOwnUdpId > ulPeerUdpId ? 1 : 0;
}

uint32_t cMatchInterfaceOstrav::getOwnUdpId() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return ulOwnUdpId;
}

int32_t cMatchInterfaceOstrav::getAttempt() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return slAttempt;
}

int32_t cMatchInterfaceOstrav::getRebindStep() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return slRebind;
}

bool cMatchInterfaceOstrav::hasStartFlag() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return bStart;
}

cMatchInterfaceOstrav::sRouterCounts cMatchInterfaceOstrav::getRouterCounts() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return {ulRouterReplies, ulRouterPings, ulRouterLongest};
}

uint16_t cMatchInterfaceOstrav::getReceivePort() const {
  Locked lock(&const_cast<cJobDesc&>(jobDesc).mutex);
  return pUDPClient != nullptr ? pUDPClient->getBoundPort() : 0;
}

// ---- watchers ------------------------------------------------------------------------------

void cMatchInterfaceOstrav::dropWatcher(cUDPWatcher** watcher) {
  if (*watcher == nullptr) return;
  // After removeWatcher the receive job no longer reaches it (it dispatches under the same lock).
  if (pUDPClient != nullptr) pUDPClient->removeWatcher(*watcher);
  delete *watcher;
  *watcher = nullptr;
}

void cMatchInterfaceOstrav::dropTraceWatchers() {
  // dropWatcher needs the address of a base-class pointer, which that of pPunch or pTest is not.
  // Hence the copy in w, and the member is set to null by hand.
  cUDPWatcher* w = pPunch;
  dropWatcher(&w);
  pPunch = nullptr;
  w = pTest;
  dropWatcher(&w);
  pTest = nullptr;
}

void cMatchInterfaceOstrav::dropAllWatchers() {
  dropWatcher(&pRegistration);
  dropTraceWatchers();
  cUDPWatcher* w = pPing;
  dropWatcher(&w);
  pPing = nullptr;
}

int32_t cMatchInterfaceOstrav::pingReplies() const {
  if (pPing == nullptr || pUDPClient == nullptr) return 0;
  // The receive job updates the count under the client's mutex, not under the one a pass holds.
  Locked lock(&pUDPClient->jobDesc.mutex);
  return pPing->slCount;
}

// ---- the job -------------------------------------------------------------------------------

void cMatchInterfaceOstrav::fail(int32_t result) {
  jobDesc.slResult = result;
  setProgress(kPROGRESS_FAILED);
}

// An ordered end: besides a match carried through, a server that was not reached and a refused
// entry end here. fail is for a match that breaks off later.
void cMatchInterfaceOstrav::finish(int32_t result) {
  jobDesc.slResult = result;
  setProgress(kPROGRESS_FINISHED);
}

void cMatchInterfaceOstrav::restart() {
  pTCP->disconnect();
  pTCP->init();
  // The raised count leaves fewer failed connects before the connect state gives up.
  ++slAttempt;
  setProgress(kPROGRESS_CONNECT);
}

void cMatchInterfaceOstrav::setProgressForPass(int32_t progress) {
  Locked lock(&jobDesc.mutex);
  setProgress(progress);
  // The new state gets a fresh deadline and keep-alive time, so the next pass does not act on old
  // ones. Unlike setProgress, this method takes the mutex itself.
  ulDeadline = now() + kKeepAliveMs;
  ulLastKeepAlive = now();
}

int32_t cMatchInterfaceOstrav::runPass() {
  // Held for the whole pass, so a leave or a request from the game falls between two passes and
  // not into one. step and its helpers therefore use the fields directly.
  Locked lock(&jobDesc.mutex);
  const int32_t p = slProgress;
  if (pTCP == nullptr) return p;
  if (pUDPClient != nullptr) pUDPClient->bSent = false;
  if (p == kPROGRESS_SYNC || p == kPROGRESS_COURSE) routerCheck();
  int16_t type = vmatch::kMSG_NONE;
  // Tests slProgress anew rather than p, because routerCheck may just have failed the match. Up to
  // the entry state nothing is read here; the login message is taken by way of connect.
  if (slProgress > kPROGRESS_ENTRY && slProgress != kPROGRESS_FAILED) {
    const int32_t r = pTCP->recv_tcp();
    if (r == Vynt_TCP_Match::kRESULT_LOST) {
      // Nothing more can come from the server: the matching cannot go on.
      fail(kRESULT_NETWORK);
    } else {
      type = pTCP->getExtractedType();
      react(type);
    }
  }
  // react may already have changed the state, and step then works on the new one with the same
  // message type.
  if (slProgress != kPROGRESS_FAILED) step(type);
  if (slProgress > kPROGRESS_LOGIN_WAIT) keepAlive();
  return slProgress;
}

void cMatchInterfaceOstrav::keepAlive() {
  if (pUDPClient == nullptr) return;
  if (now() - ulLastKeepAlive <= kKeepAliveMs) return;
  // After a relayed decision this entry is the relay's second port, so the keep-alive follows the
  // connection there.
  cHostEntry server = pUDPClient->getServerEntry();
  pUDPClient->send_KeepAlive(&server, ulOwnUdpId);
  ulLastKeepAlive = now();
}

void cMatchInterfaceOstrav::routerCheck() {
  // The first call only sets the time of the first ping.
  if (!bPingDeadlineSet) {
    bPingDeadlineSet = true;
    ulPingDeadline = now() + kRouterFirstPingMs;
  }
  if (pICMP == nullptr) return;
  PING_PACKET reply;
  while (pICMP->receivePing(&reply) >= static_cast<long>(sizeof reply)) {
    // On a raw socket the cabinet also reads its own requests and every other echo traffic:
    // only an echo reply (type 0) of the router to the last request counts.
    if ((reply.ipHeader[0] & 0x0F) != 5 || reply.type != 0) continue;
    uint32_t source;
    // Bytes 12 to 15 of an IPv4 header are the source address. They are in network order, as is
    // ulRouterAddress, so the two compare without conversion.
    std::memcpy(&source, reply.ipHeader + 12, 4);
    // Comparing the sequence drops a late reply to an earlier ping, whose time would be measured
    // wrongly against the current one.
    if (ulRouterAddress == 0 || source != ulRouterAddress || reply.sequence != usLastPingSequence) continue;
    ++ulRouterReplies;
    const uint32_t trip = routerClock() - reply.timeStamp;
    if (trip > ulRouterLongest) ulRouterLongest = trip;
    // Only a trip inside this window ends the match; a shorter or longer one just enters the
    // counts and the longest time.
    if (trip >= kRouterSlowMinMs && trip <= kRouterSlowMaxMs) {
      if (cGameSession* s = cGameSession::getInstance()) s->bNetworkTrouble = true;
      fail(kRESULT_NETWORK);
      return;
    }
  }
  if (!passed(ulPingDeadline)) return;
  const cConfig* c = cSystem::getConfig();
  const char* host = c != nullptr ? c->strRouterHost : "localhost";
  // The router's address is looked up once and kept; while the lookup fails it is tried again
  // before each ping.
  if (ulRouterAddress == 0) {
    cHostEntry router;
    if (router.determine(host, 0) == 0) ulRouterAddress = router._addr.sin_addr.s_addr;
  }
  if (pICMP->sendPing(host, 0, 0) > 0) {
    ++ulRouterPings;
    // Remembered only when a ping went out, since replies are matched against it.
    usLastPingSequence = pICMP->_nSequence;
  }
  ulPingDeadline = now() + kRouterPingMs;
}

void cMatchInterfaceOstrav::react(int16_t type) {
  switch (type) {
    case vmatch::kMSG_OFFER:
      // A new offer replaces the one being worked on. In the offer-wait state step takes it
      // instead, so one message is not taken twice.
      if (slProgress == kPROGRESS_PUNCH || slProgress == kPROGRESS_TEST || slProgress == kPROGRESS_DECISION)
        takeOffer();
      break;
    case vmatch::kMSG_WITHDRAWN:
      // Once the match is decided a withdrawal is fatal. From offer-wait up to the decision it
      // only drops the trial connection and waits for the next offer.
      if (slProgress > kPROGRESS_DECISION) {
        fail(kRESULT_NETWORK);
      } else if (slProgress >= kPROGRESS_OFFER_WAIT) {
        jobDesc.slResult = kRESULT_NONE;
        dropTraceWatchers();
        setProgress(kPROGRESS_OFFER_WAIT);
      }
      break;
    case vmatch::kMSG_SYNC:
      // Kept as a flag because the message can arrive before the state that waits for it; the
      // synchronisation state finds it set later.
      bSyncReady = true;
      break;
    case vmatch::kMSG_COURSE:
      if (vmatch::decodeCourseMessage(pTCP->getMessage(), pTCP->getMessageLength(), vmatch::kMSG_COURSE, &ulCourse,
                                      &ulBoost))
        bCourseReady = true;
      break;
    case vmatch::kMSG_START: {
      uint32_t start = 0;
      if (vmatch::decodeWordMessage(pTCP->getMessage(), pTCP->getMessageLength(), vmatch::kMSG_START, &start)) {
        slStartTime = static_cast<int32_t>(start);
        bStart = true;
      }
      break;
    }
    default:
      break;
  }
}

void cMatchInterfaceOstrav::takeOffer() {
  // When keepOffer refuses, the state, the peer and the watchers stay as they are.
  if (bEntered == 0 || !pTCP->keepOffer()) return;
  const vmatch::sOffer& o = pTCP->getOffer();
  if (cSystem* sys = cSystem::getInstance()) {
    for (int i = 0; i < 4; ++i) sys->ascHandlingAdjust[i] = o.tuning[i];
  }
  if (pUDPClient != nullptr) {
    // The client must know the peer and accept its punch address before the punch watcher starts
    // waiting for an answer.
    pUDPClient->setDataPeer(endpoint(o.peerAddress, o.peerPort));
    pUDPClient->addAcceptedSender(pTCP->getPunchEntry());
  }
  if (pUDP != nullptr) pUDP->peer = endpoint(o.peerAddress, o.peerPort);
  dropTraceWatchers();
  if (pUDPClient != nullptr) {
    pPunch = new cUDPHolePunchingWatcher();
    if (pUDPClient->addWatcher(pPunch) == nullptr) {
      // A watcher the client did not take still belongs to this class and is deleted here. The
      // pass then has nothing to punch with and only runs to its deadline.
      delete pPunch;
      pPunch = nullptr;
    }
  }
  ulDeadline = now() + kPunchWaitMs;
  // A multiple of the interval makes the modulo test in step true at once, so the first punch goes
  // out in the next pass that reaches it.
  slPass = kPassInterval;
  setProgress(kPROGRESS_PUNCH);
}

void cMatchInterfaceOstrav::takeDecision(bool relayed) {
  vmatch::sDecision d;
  // The relay flag inside the message must agree with the message type. Otherwise nothing changes,
  // and the decision deadline goes on running.
  if (!vmatch::parseDecision(pTCP->getMessage(), pTCP->getMessageLength(), &d) || d.relayed != relayed) return;
  ulPeerUdpId = d.peerUdpId;
  pTCP->com_Match_OK();
  calcMatchingWaitTime();
  cHostEntry pingTarget = pUDPClient != nullptr ? pUDPClient->getDataPeer() : cHostEntry();
  if (relayed && pUDPClient != nullptr) {
    // In a relayed match the data goes to the relay's first port and the server traffic to its
    // second, under a new own id. This has to come before ulOwnUdpId is handed to pUDP below.
    const cHostEntry first = endpoint(d.relayAddress, d.relayPort0);
    const cHostEntry second = endpoint(d.relayAddress, d.relayPort1);
    pUDPClient->setDataPeer(first);
    pUDPClient->setServerEntry(second);
    pingTarget = first;
    ulOwnUdpId = d.newUdpId;
    pUDPClient->sendHolePunching_SV(ulOwnUdpId);
  }
  const vmatch::sOffer& o = pTCP->getOffer();
  sOpponent record;
  record.slUserId = d.opponentId;
  record.slPeerUdpId = static_cast<int32_t>(d.peerUdpId);
  record.slValueA = d.valueA;
  record.slValueB = d.valueB;
  std::memcpy(record.aucKey, d.key, sizeof record.aucKey);
  record.ucAreaCode = o.areaCode;
  record.ssPlaceId = o.placeId;
  copyField(record.acShopName, o.shopName, sizeof record.acShopName);
  copyField(record.acShopNickname, o.shopNickname, sizeof record.acShopNickname);
  record.ucDriverClass = o.driverClass;
  // The record is built aside and assigned whole, so no value of an earlier opponent remains.
  opponent = record;
  if (pUDP != nullptr) {
    pUDP->setSessionKey(d.key);
    pUDP->ulOwnId = ulOwnUdpId;
    pUDP->ulPeerId = ulPeerUdpId;
    pUDP->peer = pingTarget;
  }
  std::memset(d.key, 0, sizeof d.key);
  if (pUDPClient != nullptr) {
    cUDPWatcher* old = pPing;
    dropWatcher(&old);
    // The ping runs over the path the battle will use, either the peer itself or the relay's first
    // port.
    pPing = new cUDPPingWatcher(pingTarget);
    pPing->slMinDelay = 100000;
    if (pUDPClient->addWatcher(pPing) == nullptr) {
      delete pPing;
      pPing = nullptr;
    }
  }
  setProgress(kPROGRESS_MATCHED);
}

void cMatchInterfaceOstrav::buildEntry(vmatch::sEntryRecord* r) {
  cPlayerData* player = ownPlayerData();
  const cOstravWrapper* w = cOstravWrapper::getInstance();
  if (w != nullptr) {
    r->placeId = w->_nPlaceId;
    r->areaCode = static_cast<uint8_t>(w->_nPrefCode);
    copyText(r->shopName, w->_szStoreName, sizeof w->_szStoreName);
    copyText(r->shopNickname, w->_szStoreNickName, sizeof w->_szStoreNickName);
  }
  // Without a player the entry carries the store's fields only.
  if (player == nullptr) return;
  r->userId = static_cast<uint32_t>(player->userID);
  const int32_t cls = player->driverClass.classIndex;
  r->driverClass = static_cast<uint8_t>(cls);
  r->classState = static_cast<uint8_t>(player->driverClass.state);
  r->classPoints = cls == 16 ? static_cast<uint16_t>(player->driverClass.points) : 0;
  if ((ulModeOptions & 8u) != 0) {
    // The event class from the player's progress in the event: half of it plus one, 1..16.
    int32_t v = static_cast<int32_t>(r->eventProgress) / 2 + 1;
    if (v <= 0) v = 1;
    if (v > 16) v = 16;
    // Bit 7 tells an event class from an ordinary one: 3 is sent as 0x83 here and as 0x03 in the
    // other branch.
    r->matchClass = static_cast<uint8_t>(0x80 | v);
  } else {
    r->matchClass = static_cast<uint8_t>(cls);
  }
  cGarage& g = player->garage;
  if (g.count > 0) {
    // The clamp is written back to the player's garage. With 3 cars an index of 5 becomes 2, and
    // an empty garage is left alone.
    if (g.current < 0) g.current = 0;
    if (g.current >= g.count) g.current = static_cast<int16_t>(g.count - 1);
    r->carIndex = static_cast<uint8_t>(g.current);
  }
  const sBattleRecord& b = player->netBattle;
  // The rate is in hundredths of a percent: 3 wins in 4 games give 7500. The product is 64 bits
  // wide because it would overflow 32 bits from 429,497 wins on, and no games give 0 instead of a
  // division by zero.
  r->winRate = b.games != 0 ? static_cast<uint16_t>(static_cast<uint64_t>(b.wins) * 10000u / b.games) : 0;
  r->wins = static_cast<uint16_t>(b.wins & 0xFFFFu);
  r->streak = b.curStreak;
  r->losingStreak = b.curStreakIsLoss != 0 ? 1 : 0;
}

void cMatchInterfaceOstrav::rebindReceiveSocket() {
  const cConfig* c = cSystem::getConfig();
  const int32_t seat = c != nullptr ? c->nSeatNumber : 0;
  while (slRebind <= kRebindSteps) {
    // Seats are 16 ports apart, so seat 2 at step 3 tries kRebindBase + 35. The step advances
    // before the attempt, and a later call goes on with the next port.
    const uint16_t port = static_cast<uint16_t>(kRebindBase + 16 * seat + slRebind);
    ++slRebind;
    if (pUDPClient->replaceReceiveSocket(port)) return;
  }
  // Every port of the cabinet's range is taken: the client stays without a receive socket.
  pUDPClient->replaceReceiveSocket(0);
  slAttempt = kRebindGivenUp;
}

void cMatchInterfaceOstrav::step(int16_t type) {
  switch (slProgress) {
    case kPROGRESS_CONNECT: {
      const int32_t r = pTCP->connect();
      // The connection is still being made; the next pass asks again, so the thread does not block
      // here with the mutex held.
      if (r == Vynt_TCP_Match::kRESULT_BUSY) break;
      if (r != Vynt_TCP_Match::kRESULT_DONE) {
        if (++slAttempt < kConnectAttempts) {
          pTCP->disconnect();
          pTCP->init();
        } else {
          finish(kRESULT_UNREACHABLE);
        }
        break;
      }
      // Connected but not yet logged in: the state stays, and a later pass looks for the login
      // message that brings the UDP id.
      if (pTCP->getExtractedType() != vmatch::kMSG_LOGIN) break;
      ulOwnUdpId = pTCP->getUdpId();
      if (pUDPClient != nullptr) {
        dropWatcher(&pRegistration);
        pRegistration = new cUDPWatcher(sUDPRegistration::kTag, sUDPRegistration::kSize, 64);
        if (pUDPClient->addWatcher(pRegistration) == nullptr) {
          delete pRegistration;
          pRegistration = nullptr;
        }
        pUDPClient->sendHolePunching_SV(ulOwnUdpId);
        // The confirmations and delay figures start anew, so the average reported later belongs to
        // this connection alone.
        pUDPClient->bSendPortConfirmed = false;
        pUDPClient->bRecvPortConfirmed = false;
        pUDPClient->slReplyCount = 0;
        pUDPClient->slDelaySum = 0;
      }
      slPass = 0;
      ulDeadline = now() + kRegistrationWaitMs;
      setProgress(kPROGRESS_REGISTER);
      break;
    }
    case kPROGRESS_REGISTER: {
      if (pUDPClient == nullptr) break;
      uint8_t answer[sUDPRegistration::kSize];
      // Empties the watcher of all waiting answers, since several may have come since the last
      // pass.
      while (pRegistration != nullptr && pRegistration->getData(answer)) {
        sUDPRegistration r;
        r.read(answer);
        // The reply's clock is the peer's word (network::wrappedDifference).
        pUDPClient->slDelaySum = network::wrappedSum(pUDPClient->slDelaySum, network::wrappedDifference(now(), r.ulClock));
        ++pUDPClient->slReplyCount;
        if (r.ulIdA != ulOwnUdpId) continue;
        const uint16_t flags = r.usFlags;
        if ((flags & kREG_RECV) != 0) pUDPClient->bRecvPortConfirmed = true;
        if ((flags & kREG_SEND) != 0) pUDPClient->bSendPortConfirmed = true;
      }
      if (pUDPClient->bRecvPortConfirmed && pUDPClient->bSendPortConfirmed) {
        dropWatcher(&pRegistration);
        setProgress(kPROGRESS_ENTRY);
        break;
      }
      if (slPass++ % kPassInterval == 0) {
        // The receive port is registered until the server confirms it, and only then the send
        // port. Each request is repeated every kPassInterval passes.
        if (!pUDPClient->bRecvPortConfirmed)
          pUDPClient->sendRegistrationRecv(ulOwnUdpId);
        else
          pUDPClient->sendRegistrationSend(ulOwnUdpId);
      }
      if (passed(ulDeadline)) {
        pTCP->disconnect();
        pTCP->init();
        const cConfig* c = cSystem::getConfig();
        // After a timeout the port either stays and an attempt is counted, or the receive socket
        // moves to the next port of the seat's range. Both ways lead back to a new connection.
        if (c == nullptr || c->bOwnUdpPortFromHost)
          ++slAttempt;
        else
          rebindReceiveSocket();
        setProgress(kPROGRESS_CONNECT);
      }
      break;
    }
    case kPROGRESS_ENTRY: {
      vmatch::sEntryRecord record;
      buildEntry(&record);
      pTCP->com_Entry(record);
      // takeDecision counts the waiting time from here. A restart passes through this state again
      // and sets it anew.
      slMatchingStartTime = static_cast<int32_t>(systemSeconds());
      if (pUDPClient != nullptr) pUDPClient->sendFirstPacket(ulOwnUdpId);
      ulDeadline = now() + kEntryWaitMs;
      setProgress(kPROGRESS_ENTRY_WAIT);
      break;
    }
    case kPROGRESS_ENTRY_WAIT:
      if (type == vmatch::kMSG_ENTRY_OK) {
        setProgress(kPROGRESS_OFFER_WAIT);
      } else if (type != vmatch::kMSG_NONE) {
        finish(kRESULT_REFUSED);
      } else if (passed(ulDeadline)) {
        restart();
      }
      break;
    case kPROGRESS_OFFER_WAIT:
      if (type == vmatch::kMSG_OFFER) takeOffer();
      break;
    case kPROGRESS_PUNCH:
      if (pPunch != nullptr && pUDPClient != nullptr) {
        bool reached;
        {
          // This scope must close before dropTraceWatchers, which has the client remove the
          // watcher under the same mutex.
          Locked lock(&pUDPClient->jobDesc.mutex);
          reached = pPunch->bReplySeen;
        }
        if (reached) {
          dropTraceWatchers();
          pTest = new cP2PConditionTestWatcher(256, 64, 5, 400, 5);
          if (pUDPClient->addWatcher(pTest) == nullptr) {
            delete pTest;
            pTest = nullptr;
          } else {
            // The watcher is already registered and within the receive job's reach, so its
            // threshold is set under the client's mutex.
            Locked lock(&pUDPClient->jobDesc.mutex);
            pTest->ulThreshold = now();
          }
          ulDeadline = now() + kTestWaitMs;
          setProgress(kPROGRESS_TEST);
          break;
        }
        if (slPass++ % kPassInterval == 0) {
          const cHostEntry punch = pTCP->getPunchEntry();
          pPunch->holePunching(&punch);
        }
      }
      if (passed(ulDeadline)) {
        // The peer was not reached: the server decides on poor conditions.
        pTCP->com_Offer_OK(1000, 50, 0);
        ulDeadline = now() + kDecisionWaitMs;
        setProgress(kPROGRESS_DECISION);
      }
      break;
    case kPROGRESS_TEST: {
      const cConfig* c = cSystem::getConfig();
      // With the test switched off, or without a watcher to run it, the server gets the same fixed
      // figures as after a test that ran out of time.
      if ((c != nullptr && !c->bConnectionTest) || pTest == nullptr || pUDPClient == nullptr) {
        pTCP->com_Offer_OK(1000, 50, 0);
        ulDeadline = now() + kDecisionWaitMs;
        setProgress(kPROGRESS_DECISION);
        break;
      }
      pTest->sendTrace();
      if (pTest->isComplete()) {
        uint32_t replies, probes, total;
        {
          // The three counters are copied under one lock so that they belong to the same moment.
          Locked lock(&pUDPClient->jobDesc.mutex);
          replies = pTest->ulReplyCount;
          probes = pTest->ulSentCount;
          total = pTest->ulDelaySum;
        }
        const uint32_t average = replies != 0 ? total / replies : 10000;
        // Loss is in hundredths of a percent: 48 replies to 50 probes give 2 * 10000 / 50 = 400.
        // Taking the smaller of replies and probes keeps surplus replies from wrapping the
        // unsigned difference. Without a reply the average is set to 10000.
        const uint32_t loss = probes != 0 ? (probes - (replies < probes ? replies : probes)) * 10000 / probes : 0;
        const int32_t count = pUDPClient->slReplyCount;
        const int32_t server = count > 0 ? pUDPClient->slDelaySum / count : 0;
        // The message has 16 bits for each figure; a larger average is held at 0xFFFF, where a
        // plain cast would turn 65537 into 1.
        pTCP->com_Offer_OK(static_cast<uint16_t>(average > 0xFFFF ? 0xFFFF : average), static_cast<uint16_t>(loss),
                           static_cast<uint16_t>(server));
        ulDeadline = now() + kDecisionWaitMs;
        setProgress(kPROGRESS_DECISION);
      } else if (passed(ulDeadline)) {
        pTCP->com_Offer_OK(1000, 50, 0);
        ulDeadline = now() + kDecisionWaitMs;
        setProgress(kPROGRESS_DECISION);
      }
      break;
    }
    case kPROGRESS_DECISION:
      if (type == vmatch::kMSG_DECIDED_DIRECT) {
        takeDecision(false);
      } else if (type == vmatch::kMSG_DECIDED_RELAY) {
        takeDecision(true);
      } else if (passed(ulDeadline)) {
        restart();
      }
      break;
    // Has no deadline of its own: it lasts until the game requests the opponent's record or
    // leaves, the server withdraws the match, or its connection is lost.
    case kPROGRESS_MATCHED:
      break;
    case kPROGRESS_INFO_REQUESTED: {
      cPlayerData* other = opponentPlayerData();
      if (other != nullptr) {
        other->userID = opponent.slUserId;
        char name[64];
        // acShopName may fill its 64 bytes without a terminator, so 63 are copied and the NUL is
        // added here.
        std::memcpy(name, opponent.acShopName, 63);
        name[63] = '\0';
        copyTextField(other->storeName, static_cast<int32_t>(sizeof other->storeName), name);
        other->issuedStore = opponent.ssPlaceId;
        other->storeAreaID = opponent.ucAreaCode;
      }
      cJobDesc& job = recordJob();
      // The descriptor is shared by all matches, so a finished earlier request has to be reset
      // before its state can tell of this one.
      if (job.getState() != cJobDesc::kSTATE_IDLE && job.isFinished()) job.reset();
      job.slResult = 0;
      cPlayerDB* db = cPlayerDB::getInstance();
      if (db != nullptr && other != nullptr) {
        db->getEnemy(&job, other, opponent.slValueA);
      } else {
        // A request that cannot be made is marked done with an error, so the next state reports
        // the missing record and does not wait for a job that was never queued.
        job.slResult = -1;
        job.setState(cJobDesc::kSTATE_DONE);
      }
      if (other != nullptr) other->driverClass.classIndex = opponent.ucDriverClass;
      if (pPing != nullptr) pPing->send();
      ulDeadline = now() + kRecordWaitMs;
      slPass = kPassInterval;
      setProgress(kPROGRESS_INFO_FETCH);
      break;
    }
    case kPROGRESS_INFO_FETCH: {
      if (pPing != nullptr && slPass++ % kPassInterval == 0) pPing->send();
      cJobDesc& job = recordJob();
      // Needs the finished record and at least five ping replies; the pings also supply the clock
      // offset that the next state reads. If either is still missing at the deadline, the match
      // fails.
      if (pingReplies() > 4 && job.getState() == cJobDesc::kSTATE_DONE) {
        if (job.slResult != 0) {
          fail(kRESULT_NO_RECORD);
        } else {
          ulDeadline = now() + kSyncWaitMs;
          setProgress(kPROGRESS_SYNC);
        }
      } else if (passed(ulDeadline)) {
        fail(kRESULT_NETWORK);
      }
      break;
    }
    case kPROGRESS_SYNC:
      if (bSyncReady) {
        if (pPing != nullptr && pUDPClient != nullptr) {
          Locked lock(&pUDPClient->jobDesc.mutex);
          // Read before the ping watcher is dropped below, as the offset goes with it.
          slSyncTimeOffset = pPing->slClockOffset;
        }
        if (pUDPClient != nullptr) pUDPClient->slTimeBase = slSyncTimeOffset;
        dropTraceWatchers();
        cUDPWatcher* w = pPing;
        dropWatcher(&w);
        pPing = nullptr;
        ulDeadline = now() + kCourseWaitMs;
        setProgress(kPROGRESS_COURSE);
      } else if (passed(ulDeadline)) {
        fail(kRESULT_NETWORK);
      }
      break;
    case kPROGRESS_COURSE:
      if (bCourseReady) {
        // The boost setting reaches the session before the progress changes, so whoever sees the
        // course decided finds it in place.
        if (cGameSession* s = cGameSession::getInstance()) s->ucBoost = ulBoost != 0 ? 1 : 0;
        setProgress(kPROGRESS_COURSE_DECIDED);
      } else if (passed(ulDeadline)) {
        fail(kRESULT_NETWORK);
      }
      break;
    // Entered through getStartTime, not from a message: the job idles with the course decided
    // until the game has fetched the start time, and then ends as matched.
    case kPROGRESS_STARTED:
      // The UDP client keeps its own copy of the offset in slTimeBase.
      slSyncTimeOffset = 0;
      finish(kRESULT_MATCHED);
      break;
    default:
      break;
  }
}

int32_t cMatchInterfaceOstrav::matchingThread(cJobDesc* job) {
  auto* self = static_cast<cMatchInterfaceOstrav*>(job->pArg);
  std::srand(static_cast<unsigned>(network::networkTime()));
  // The return value is not needed; the call constructs the shared descriptor if no earlier match
  // has done so.
  recordJob();
  {
    Locked lock(&self->jobDesc.mutex);
    self->pICMP = new cICMPSocket();
    self->pICMP->open();
    self->ulRouterReplies = 0;
    self->ulRouterPings = 0;
    self->ulRouterLongest = 0;
    self->bPingDeadlineSet = false;
    // The flags and values of a previous match are cleared before the first pass; a leftover flag
    // would let the synchronisation or course state go on at once.
    self->bSyncReady = false;
    self->bCourseReady = false;
    self->bStart = false;
    self->slStartTime = -1;
    self->ulCourse = static_cast<uint32_t>(kNO_COURSE);
    self->ulBoost = 0;
    self->slAttempt = 0;
    self->slRebind = 1;
    self->ulLastKeepAlive = self->now();
    if (self->pTCP != nullptr) self->pTCP->init();
  }
  for (;;) {
    // Tested before the first pass, so a leave that came while the job was still queued ends it
    // without touching the server.
    if (self->getProgress() == kPROGRESS_LEFT) break;
    const int32_t p = self->runPass();
    if (p == kPROGRESS_FINISHED || p == kPROGRESS_FAILED) {
      Locked lock(&self->jobDesc.mutex);
      self->pTCP->disconnect();
      break;
    }
    if (p == kPROGRESS_LEFT) break;
    // Sleeps without the mutex, which gives the game's calls their turn. The passes, and the
    // intervals counted in them, are therefore at least 5 ms apart.
    network::networkSleep(5);
  }
  Locked lock(&self->jobDesc.mutex);
  if (self->pICMP != nullptr) {
    if (self->pICMP->_nDescriptor != -1) ::close(self->pICMP->_nDescriptor);
    self->pICMP->_nDescriptor = -1;
    delete self->pICMP;
    self->pICMP = nullptr;
  }
  // The watchers are dropped while the client still exists; the client and the sockets stay until
  // cleanup.
  self->dropAllWatchers();
  return 0;
}
