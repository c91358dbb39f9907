// The store monitors' common part: the socket, the own record's sends, the store match mode
// and the live cast.
#include "game/network/StoreMonitor.h"

#include <arpa/inet.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/network/LiveRaceInfo.h"
#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchServer.h"
#include "game/util/JobThread.h"

// Sends this cabinet's status record, takes in the records of others, and runs both the store
// match server and the live cast handshake with the pair. Every outgoing message passes through
// sendOwn, which updates and sends the one shared record under sendMutex. Server calls go through
// serverMutex, and starting or stopping the server also changes the job's sleep period. The live
// cast moves between idle, casting and watching, driven by local calls on one side and the pair's
// control codes on the other.
cStoreMonitor::cStoreMonitor(iStoreMonitorHost* host) : pHost(host) { network::clearLiveRaceInfo(liveRaceInfo); }

// Each global pointer is cleared only if it still refers to this object, so a monitor installed
// later is left in place.
cStoreMonitor::~cStoreMonitor() {
  if (tSingletonSupport<cStoreMonitor>::_pInstance == this) tSingletonSupport<cStoreMonitor>::_pInstance = nullptr;
  if (iStoreMonitor::get() == &seam_) iStoreMonitor::install(nullptr);
}

// Gives 0 when there is no pair destination.
uint32_t cStoreMonitor::cSeam::getPairHost() const {
  uint32_t address = 0;
  uint16_t port = 0;
  return m_->pairDestination(&address, &port) ? address : 0;
}

void cStoreMonitor::fillSerial() {
  // The serial without its fifth character, at most 15 characters so the text never reaches
  // the flags.
  char serial[32] = {};
  pHost->serial(serial);
  // Ends the text even if the host filled all 32 bytes.
  serial[sizeof(serial) - 1] = '\0';
  char cut[sHostStatus::kSerialSize] = {};
  size_t n = 0;
  for (size_t i = 0; serial[i] != '\0' && n < sHostStatus::kSerialSize - 1; ++i) {
    // Index 4 is the fifth character: "ABCDE1234" becomes "ABCD1234".
    if (i == 4) continue;
    cut[n++] = serial[i];
  }
  std::memcpy(own.szSerial, cut, sizeof(cut));
}

// Replaces any earlier socket. After a failed open the object stays, so senders must test the
// descriptor as well as the pointer.
bool cStoreMonitor::openSocket(uint16_t port) {
  closeSocket();
  pSocket = new cUDPSocket();
  if (pSocket->open() != 0) return false;
  return pSocket->bindAny(port);
}

void cStoreMonitor::closeSocket() {
  delete pSocket;
  pSocket = nullptr;
}

uint16_t cStoreMonitor::getBoundPort() const { return pSocket != nullptr ? pSocket->getBoundPort() : 0; }

// Address and port are in host order. The lock covers both the change of the record and the send,
// so that two threads can't mix their type and parameter.
void cStoreMonitor::sendOwn(uint32_t type, uint32_t address, uint16_t port, const uint32_t* param,
                            const cNetLiveRaceInfo* payload) {
  std::lock_guard<std::mutex> lock(sendMutex);
  own.ulType = type;
  own.slTime = pHost->nowSeconds();
  // With a null param the record keeps, and sends, the parameter of an earlier message.
  if (param != nullptr) own.ulParam = *param;
  uint8_t out[sHostStatus::kSize];
  own.write(out);
  // Written after own.write, which would otherwise overwrite the payload area.
  if (payload != nullptr) network::writeLiveRaceInfo(*payload, out + sHostStatus::kPayloadOffset);
  if (pSocket == nullptr || pSocket->_nDescriptor == -1) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  ::sendto(pSocket->_nDescriptor, out, sizeof(out), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

// Without a pair destination nothing is sent and the record stays unchanged.
void cStoreMonitor::sendOwnToPair(uint32_t type, const uint32_t* param, const cNetLiveRaceInfo* payload) {
  uint32_t address = 0;
  uint16_t port = 0;
  if (!pairDestination(&address, &port)) return;
  sendOwn(type, address, port, param, payload);
}

void cStoreMonitor::drainSocket() {
  if (pSocket == nullptr) return;
  uint8_t bytes[sHostStatus::kSize];
  // bJobRunning is tested on each round, so that a steady flow of datagrams can't hold up the end
  // of the job.
  while (bJobRunning && pSocket->polling() != 0) {
    cHostEntry from;
    const long n = pSocket->receiveFrom(&from, bytes, sizeof(bytes));
    if (n <= 0) return;
    processDatagram(from, bytes, static_cast<size_t>(n));
  }
}

// A short datagram is laid over the start of the last one and the rest is kept from before, so it
// is taken only from the sender of that last one; otherwise two cabinets' records would be mixed.
// The first datagram must therefore be whole. Refused ones only raise ulShortCount.
bool cStoreMonitor::takeDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size, sHostStatus& r) {
  const uint32_t sender = from._addr.sin_addr.s_addr;
  const bool whole = size >= sHostStatus::kSize;
  if (bytes == nullptr || size < sHostStatus::kMinSize || (!whole && (!bLastDatagram || sender != ulLastSender))) {
    ++ulShortCount;
    return false;
  }
  std::memcpy(aucLastDatagram, bytes, whole ? sHostStatus::kSize : size);
  ulLastSender = sender;
  bLastDatagram = true;
  // Reads the merged buffer at full size, not the bytes just received.
  return r.read(aucLastDatagram, sizeof aucLastDatagram);
}

// A period of 0 or less gives up the processor without sleeping.
void cStoreMonitor::sleepPeriod() const {
  if (slPeriodMs > 0)
    network::networkSleep(static_cast<uint32_t>(slPeriodMs));
  else
    sched_yield();
}

// A limit of 0 waits without end; otherwise each try sleeps 500 ms, so a limit of 4 waits about
// two seconds. If the limit runs out, bJobQueued stays true, which startJob takes as a job still
// ending.
void cStoreMonitor::waitForJob(int32_t limit) {
  // A job never queued never ends; nothing to wait for then.
  if (!bJobQueued) return;
  for (int32_t tries = 0; limit == 0 || tries < limit; ++tries) {
    const uint32_t state = jobDesc.getState();
    if (state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_CANCELLED || state == cJobDesc::kSTATE_IDLE) {
      bJobQueued = false;
      return;
    }
    // A job still waiting in the queue is withdrawn, so there is no need to wait for it to run.
    if (state == cJobDesc::kSTATE_QUEUED && cJobThread::getInstance() != nullptr &&
        cJobThread::getInstance()->cancelJob(&jobDesc)) {
      bJobQueued = false;
      return;
    }
    network::networkSleep(500);
  }
}

bool cStoreMonitor::startJob(cJobDesc::JobFunc func, int32_t waitLimit) {
  // Queued but no longer running means a stop was asked for and the job may not have ended yet.
  if (!bJobRunning && bJobQueued) {
    waitForJob(waitLimit);
    // Still ending: it keeps the descriptor; no second job beside it.
    if (bJobQueued) return false;
  }
  bJobRunning = true;
  // The job is already live, so a repeated start succeeds without queuing it again.
  if (bJobQueued && !jobDesc.isFinished()) return true;
  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr) return false;
  // A descriptor used before has to be reset before it is filled in and queued again.
  if (jobDesc.isFinished() && jobDesc.getState() != cJobDesc::kSTATE_IDLE) jobDesc.reset();
  jobDesc.pJobFunc = func;
  jobDesc.pArg = this;
  bJobQueued = pool->addJob(&jobDesc);
  return bJobQueued;
}

// ---- store match mode ------------------------------------------------------------------------

void cStoreMonitor::makeServer() {
  // The mutex is recursive because stopServer locks it again within this call.
  std::lock_guard<std::recursive_mutex> lock(serverMutex);
  stopServer();
  pServer = new cStoreMatchServer();
}

void cStoreMonitor::stopServer() {
  std::lock_guard<std::recursive_mutex> lock(serverMutex);
  if (pServer == nullptr) return;
  // Only a running server still has entrants to notify; shutdown sends them the notice before the
  // object goes.
  if (pServer->slState == cStoreMatchServer::kSTATE_RUNNING) pServer->shutdown();
  delete pServer;
  pServer = nullptr;
  bServerActive = false;
  slStoreMatchRequests = 0;
  slPeriodMs = kIdlePeriodMs;
}

void cStoreMonitor::runServer() {
  std::lock_guard<std::recursive_mutex> lock(serverMutex);
  if (!bServerActive || pServer == nullptr) return;
  uint32_t address = 0;
  uint16_t port = 0;
  pairDestination(&address, &port);
  // Set anew before each run, so that a change of pair applies to the next login.
  pServer->setLoginHosts(own.ulAddress, address);
  pServer->execute();
}

// Each bit is one party's request; bit 0 is this cabinet's. The first request starts the server
// and the last one withdrawn shuts it down: with bits 0 and 1 the mask goes 1, 3, then 2 and 0 as
// they are withdrawn. The server object is kept for the next start.
void cStoreMonitor::setRequest(int32_t bit, bool on) {
  std::lock_guard<std::recursive_mutex> lock(serverMutex);
  if (pServer == nullptr) return;
  const int32_t mask = 1 << bit;
  if (on) {
    // A second request must not call start again, as that would clear the logins and steps of a
    // match under way.
    if (slStoreMatchRequests == 0) {
      uint32_t address = 0;
      uint16_t port = 0;
      pairDestination(&address, &port);
      pServer->setLoginHosts(own.ulAddress, address);
      pServer->start(bit == 0 ? kSERVER_STARTER_OWN : kSERVER_STARTER_PAIR);
      bServerActive = true;
      slPeriodMs = kServerPeriodMs;
    }
    slStoreMatchRequests = slStoreMatchRequests | mask;
    return;
  }
  // Withdrawing a request that isn't held does nothing, so the server isn't shut down twice.
  if ((slStoreMatchRequests & mask) == 0) return;
  slStoreMatchRequests = slStoreMatchRequests & ~mask;
  if (slStoreMatchRequests != 0) return;
  pServer->shutdown();
  bServerActive = false;
  slPeriodMs = kIdlePeriodMs;
}

// The cabinet that runs the server sets its own request bit; the other sends its wish to the pair
// as 1 or 0.
void cStoreMonitor::setEnableStoreMatchMode(bool on) {
  if (runsServer()) {
    setRequest(0, on);
    return;
  }
  const uint32_t param = on ? 1u : 0u;
  sendOwnToPair(sHostStatus::kTYPE_STORE_MATCH_MODE, &param);
}

// ---- live cast -------------------------------------------------------------------------------

void cStoreMonitor::requestLiveCasting(const cNetLiveRaceInfo& info) {
  if (slPairState != kPAIR_LINKED) return;
  // Set before the request is sent, because onLiveCastCtrl heeds the watcher's answer only in the
  // casting state.
  slLiveCastState = kLIVECAST_CASTING;
  liveRaceInfo = info;
  bLiveRaceInfo = false;
  sendOwnToPair(sHostStatus::kTYPE_LIVECAST_REQUEST, nullptr, &liveRaceInfo);
}

// Only the message depends on the link; the local state changes even when the pair is gone, so a
// cast can still be ended.
void cStoreMonitor::sendLiveCastingCtrl(CMD_LIVECAST_CTRL code) {
  if (slPairState == kPAIR_LINKED) {
    const uint32_t param = code;
    sendOwnToPair(sHostStatus::kTYPE_LIVECAST_CTRL, &param);
  }
  if (slLiveCastState == kLIVECAST_WATCHING && (code == kLIVECAST_WATCHER_READY || code == kLIVECAST_WATCHER_CANCELS))
    bLiveRaceInfo = false;
  if (slLiveCastState == kLIVECAST_CASTING && code == kLIVECAST_CASTER_ENDS) slLiveCastState = kLIVECAST_IDLE;
}

void cStoreMonitor::onLiveCastRequest(const cHostEntry& from, const sHostStatus& r) {
  own.ulType = sHostStatus::kTYPE_LIVECAST_CTRL;
  // Here the request is only stored. The watcher's answer goes out later through
  // sendLiveCastingCtrl, which also clears bLiveRaceInfo.
  if (pHost->isRootSequenceRunning()) {
    uint8_t payload[sHostStatus::kPayloadSize];
    std::memcpy(payload, r.aucPayload, sizeof(payload));
    network::readLiveRaceInfo(payload, sizeof(payload), liveRaceInfo);
    bLiveRaceInfo = true;
    slLiveCastState = kLIVECAST_WATCHING;
    return;
  }
  bLiveRaceInfo = false;
  // Answered to the source, and only when the record's own address names it.
  const uint32_t source = ntohl(from._addr.sin_addr.s_addr);
  if (r.ulAddress != source) return;
  const uint32_t param = kLIVECAST_REFUSED;
  sendOwn(sHostStatus::kTYPE_LIVECAST_CTRL, source, usPort, &param);
}

// The caster reacts only to the watcher's codes and the watcher only to the caster's; a code that
// doesn't suit the present state changes nothing. In a normal cast the watcher reports ready, the
// caster answers with its start, and each side sets bLiveCastRunning at that point.
void cStoreMonitor::onLiveCastCtrl(const sHostStatus& r) {
  const uint32_t p = r.ulParam;
  if (slLiveCastState == kLIVECAST_CASTING) {
    if (p == kLIVECAST_WATCHER_READY) {
      const uint32_t starts = kLIVECAST_CASTER_STARTS;
      sendOwnToPair(sHostStatus::kTYPE_LIVECAST_CTRL, &starts);
      bLiveCastRunning = true;
    } else if (p == kLIVECAST_WATCHER_CANCELS) {
      slLiveCastState = kLIVECAST_IDLE;
      bLiveCastRunning = false;
    }
  } else if (slLiveCastState == kLIVECAST_WATCHING) {
    if (p == kLIVECAST_CASTER_STARTS) {
      bLiveCastRunning = true;
    } else if (p == kLIVECAST_CASTER_ENDS) {
      slLiveCastState = kLIVECAST_IDLE;
      bLiveCastRunning = false;
      bLiveRaceInfo = false;
    }
  }
}
