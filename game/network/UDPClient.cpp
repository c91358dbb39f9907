// The peer-to-peer UDP client: sockets, the receive job and its dispatch by tag.
#include "game/network/UDPClient.h"

#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "game/app/seam/StoreMonitor.h"
#include "game/network/NetworkClock.h"
#include "game/network/UDPWatcher.h"
#include "game/util/JobThread.h"
#include "game/util/RingQueueBuffer.h"
#include "game/util/LittleEndian.h"

namespace {

using le::put16;
using le::put32;
using le::get32;

// Holds a mutex for the length of a scope, so the early returns in addWatcher, dispatch and the
// others release it too. Copying is deleted because a second owner would unlock the same mutex
// again.
class cLock {
public:
  explicit cLock(pthread_mutex_t* m) : m_(m) { pthread_mutex_lock(m_); }
  ~cLock() { pthread_mutex_unlock(m_); }
  cLock(const cLock&) = delete;
  cLock& operator=(const cLock&) = delete;

private:
  pthread_mutex_t* m_;
};


// An entry counts as set once its IPv4 address is nonzero; the port is not looked at.
bool isSet(const cHostEntry& e) { return e._addr.sin_addr.s_addr != 0; }

}  // namespace

cUDPClient::cUDPClient() {
  std::memset(&lastPing, 0, sizeof(lastPing));
}

// destroy stops the receive job first, so no notification is in progress when the table is
// emptied. The watchers are unlinked, not deleted: one that outlives the client finds pClient null
// in its destructor and does not call back.
cUDPClient::~cUDPClient() {
  destroy();
  cLock lock(&jobDesc.mutex);
  clearWatchers();
}

void cUDPClient::clearWatchers() {
  for (auto& [tag, watcher] : watchers) watcher->pClient = nullptr;
  watchers.clear();
}

// Puts the client back to its starting state. It overwrites the socket and ring pointers without
// releasing them, so it belongs before create or after destroy. The accepted senders, the drop
// counters and slTimeBase keep their values.
bool cUDPClient::initialize() {
  bRunning = true;
  pUnclaimed = nullptr;
  pSendSocket = nullptr;
  pRecvSocket = nullptr;
  pICMPSocket = nullptr;
  slSleepMs = 5;
  {
    cLock lock(&jobDesc.mutex);
    clearWatchers();
  }
  bSendPortConfirmed = false;
  bRecvPortConfirmed = false;
  slReplyCount = 0;
  slDelaySum = 0;
  bSent = false;
  slKeepAlive0 = 0;
  slKeepAlive1 = 0;
  std::memset(&lastPing, 0, sizeof(lastPing));
  return true;
}

// The endpoints are set before the job is queued, so the first datagrams from these addresses
// already pass the sender check. After a false return the sockets and the ring stay allocated
// until destroy releases them.
bool cUDPClient::create(const cHostEntry& own, const cHostEntry& server) {
  setRegistrationTarget(own);
  setDataPeer(own);
  setServerEntry(server);

  pSendSocket = new cUDPSocket();
  pSendSocket->open();
  pRecvSocket = new cUDPSocket();
  pRecvSocket->open();
  pICMPSocket = new cICMPSocket();
  pICMPSocket->open();
  pICMPSocket->_nSequence = 1;

  pRecvSocket->bindAny(ntohs(own._addr.sin_port));
  // Both sockets may broadcast: the in-store traffic goes to the shop network's broadcast too.
  for (cUDPSocket* s : {pSendSocket, pRecvSocket}) {
    if (s->_nDescriptor == -1) continue;
    const int yes = 1;
    ::setsockopt(s->_nDescriptor, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes));
  }

  pUnclaimed = new cRingQueueBuffer(kUnclaimedSlot, kUnclaimedCount);

  cJobThread* pool = cJobThread::getInstance();
  if (pool == nullptr) return false;
  // A descriptor left over from a finished run has to be reset before it can be queued again; an
  // idle one is left alone.
  if (jobDesc.isFinished() && jobDesc.getState() != cJobDesc::kSTATE_IDLE) jobDesc.reset();
  jobDesc.pJobFunc = &cUDPClient::watchThread;
  jobDesc.pArg = this;
  // Must be set before addJob: a worker may start at once, and watchThread leaves its loop as soon
  // as it reads false, which is what terminate left here.
  bRunning = true;
  const bool queued = pool->addJob(&jobDesc);
  bJobQueued = queued;
  return queued;
}

uint16_t cUDPClient::getBoundPort() const { return pRecvSocket != nullptr ? pRecvSocket->getBoundPort() : 0; }

// ---- senders admitted ------------------------------------------------------------------------

void cUDPClient::addAcceptedSender(const cHostEntry& entry) {
  if (!isSet(entry)) return;
  cLock lock(&jobDesc.mutex);
  const uint32_t address = entry._addr.sin_addr.s_addr;
  // Callers may admit the same peer again and again, as holePunching does on each call, without
  // the list growing.
  if (std::find(acceptedSenders.begin(), acceptedSenders.end(), address) == acceptedSenders.end())
    acceptedSenders.push_back(address);
}

bool cUDPClient::isAcceptedSender(uint32_t addressNetworkOrder) {
  cLock lock(&jobDesc.mutex);
  return std::find(acceptedSenders.begin(), acceptedSenders.end(), addressNetworkOrder) != acceptedSenders.end();
}

void cUDPClient::setRegistrationTarget(const cHostEntry& entry) {
  registrationTarget = entry;
  addAcceptedSender(entry);
}

void cUDPClient::setDataPeer(const cHostEntry& entry) {
  dataPeer = entry;
  addAcceptedSender(entry);
}

void cUDPClient::setServerEntry(const cHostEntry& entry) {
  {
    // The lock ends with this block because addAcceptedSender takes the same mutex itself.
    cLock lock(&jobDesc.mutex);
    serverEntry = entry;
  }
  addAcceptedSender(entry);
}

cHostEntry cUDPClient::getServerEntry() const {
  cLock lock(const_cast<pthread_mutex_t*>(&jobDesc.mutex));
  return serverEntry;
}

// ---- watchers --------------------------------------------------------------------------------

cUDPNotifier* cUDPClient::addWatcher(cUDPNotifier* watcher) {
  if (watcher == nullptr) return nullptr;
  cLock lock(&jobDesc.mutex);
  // One watcher per tag: the first keeps its place and the newcomer gets nullptr, without init
  // having run. The trace, condition test and hole punching watchers share one tag, so only one of
  // them can be registered at a time.
  if (watchers.count(watcher->getTag()) != 0) return nullptr;
  // The lock is held until the watcher is stored and linked, so the receive job cannot notify it
  // before its storage exists.
  watcher->init();
  watchers.emplace(watcher->getTag(), watcher);
  watcher->pClient = this;
  return watcher;
}

bool cUDPClient::removeWatcher(cUDPNotifier* watcher) {
  if (watcher == nullptr) return false;
  cLock lock(&jobDesc.mutex);
  // The lookup goes by tag alone, and the object unlinked is the one the table holds.
  // forgetWatcher compares the object as well.
  const auto it = watchers.find(watcher->getTag());
  if (it == watchers.end()) return false;
  it->second->pClient = nullptr;
  watchers.erase(it);
  return true;
}

void cUDPClient::forgetWatcher(const cUDPNotifier* watcher) {
  cLock lock(&jobDesc.mutex);
  const auto it = watchers.find(watcher->getTag());
  if (it == watchers.end() || it->second != watcher) return;
  it->second->pClient = nullptr;
  watchers.erase(it);
}

// ---- dispatch --------------------------------------------------------------------------------

bool cUDPClient::dispatch(const cHostEntry& from, const void* datagram, long length, uint32_t now) {
  // The head must be complete because the tag, length and stamp are read from it below. The upper
  // bound protects the fixed size record buffer; receiveOnce never reads more than that, but
  // dispatch is public.
  if (datagram == nullptr || length < kHeadSize || length > kDatagramSize) {
    ++ulShortCount;
    return false;
  }
  // Held through notify, so a watcher's onReceive runs under the table lock. That is why
  // forgetWatcher, once it returns, guarantees no notification is still using the watcher. Code
  // called from onReceive must not take this mutex again.
  cLock lock(&jobDesc.mutex);
  const uint32_t address = from._addr.sin_addr.s_addr;
  if (std::find(acceptedSenders.begin(), acceptedSenders.end(), address) == acceptedSenders.end()) {
    ++ulForeignCount;
    return false;
  }
  // The server entry follows the sender (its port may have been changed by a NAT).
  serverEntry = from;

  const auto* bytes = static_cast<const uint8_t*>(datagram);
  sUDPDelivery head;
  head.ulAddress = address;
  head.ulPort = from._addr.sin_port;
  // This is the length the sender wrote, low byte first: bytes 0x20 0x01 give 0x0120, or 288. It
  // is only passed on for information; the copies below and notify use the length really received.
  head.ulLength = static_cast<uint32_t>(bytes[2]) | static_cast<uint32_t>(bytes[3]) << 8;
  head.ulTime = now;
  const uint16_t tag = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);

  const auto it = watchers.find(tag);
  if (it != watchers.end()) {
    uint8_t record[sUDPDelivery::kHeadSize + kDatagramSize];
    head.write(record);
    std::memcpy(record + sUDPDelivery::kHeadSize, bytes, static_cast<size_t>(length));
    it->second->notify(record, length);
  } else if (pUnclaimed != nullptr) {
    uint8_t summary[kUnclaimedSlot] = {};
    head.write(summary);
    // Only the start of the datagram fits behind the delivery head in a 32-byte slot. A shorter
    // one is followed by the zeros summary was filled with.
    const long copied = std::min<long>(length, kUnclaimedSlot - sUDPDelivery::kHeadSize);
    std::memcpy(summary + sUDPDelivery::kHeadSize, bytes, static_cast<size_t>(copied));
    pUnclaimed->add(summary, kUnclaimedSlot);
  }
  ulLastStamp = get32(bytes + 4);
  return true;
}

bool cUDPClient::getUnclaimed(void* out) { return pUnclaimed != nullptr && pUnclaimed->get(out); }

bool cUDPClient::receiveOnce() {
  if (pRecvSocket == nullptr || pRecvSocket->_nDescriptor == -1) return false;
  // One non-blocking read per datagram: no readiness test in front of it.
  sockaddr_in source{};
  socklen_t len = sizeof(source);
  // A datagram longer than kDatagramSize is cut to that size by recvfrom and then dispatched as if
  // it were that long.
  const ssize_t n = ::recvfrom(pRecvSocket->_nDescriptor, aucDatagram, kDatagramSize, MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&source), &len);
  // Nothing waiting, a socket error and an empty datagram all end the drain loop for this pass.
  if (n < 1) return false;
  cHostEntry from;
  from._addr = source;
  // The result is ignored on purpose of the loop in watchThread: a dropped datagram was still
  // read, so draining goes on.
  dispatch(from, aucDatagram, static_cast<long>(n), static_cast<uint32_t>(network::networkGameTime()));
  return true;
}

void cUDPClient::receivePingOnce() {
  if (pICMPSocket != nullptr && pICMPSocket->receivePing(&lastPing) > 0) {
    // The field is turned from a time stamp into the time elapsed since it, so after a reply
    // lastPing.timeStamp is a duration.
    lastPing.timeStamp = network::networkTime() - lastPing.timeStamp;
  }
}

int32_t cUDPClient::watchThread(cJobDesc* job) {
  auto* self = static_cast<cUDPClient*>(job->pArg);
  // Either flag ends the job: bRunning is cleared by terminate, the stop request comes through the
  // job itself. Both are tested between passes, so stopping can take up to one sleep longer.
  while (self->bRunning && !job->isStopRequested()) {
    self->receivePingOnce();
    // Every waiting datagram before the next look at the echo socket and before any sleep.
    bool any = false;
    while (self->bRunning && self->receiveOnce()) any = true;
    // Sleeping is left to a pass that found nothing, so a steady stream is read without added
    // delay.
    if (any) continue;
    if (self->slSleepMs > 0)
      network::networkSleep(static_cast<uint32_t>(self->slSleepMs));
    else
      sched_yield();
  }
  job->slResult = 0;
  return 0;
}

// ---- sending ---------------------------------------------------------------------------------

void cUDPClient::stampDatagram(void* data, long length) const {
  if (data == nullptr || length < kHeadSize) return;
  // Unsigned arithmetic lets the stamp wrap: clock 1000 with base 400 gives 600, and with base
  // 1500 gives 4294966796, which is -500 in 32 bits.
  const uint32_t stamp = static_cast<uint32_t>(network::networkGameTime()) - static_cast<uint32_t>(slTimeBase);
  put32(static_cast<uint8_t*>(data) + 4, stamp);
}

long cUDPClient::sendThrough(cUDPSocket* socket, const cHostEntry& destination, const void* data, long length) {
  if (socket == nullptr || socket->_nDescriptor == -1 || data == nullptr || length < 0) return -1;
  return static_cast<long>(::sendto(socket->_nDescriptor, data, static_cast<size_t>(length), 0,
                                    reinterpret_cast<const sockaddr*>(&destination._addr),
                                    sizeof(destination._addr)));
}

long cUDPClient::send(void* data, long length, cHostEntry* destination) {
  const iNetStatMonitor* status = iNetStatMonitor::get();
  // Without a carrier the call returns 0 before the data is stamped or bSent is set, so 0 means
  // not attempted and -1 means failed. If there is no monitor the datagram is sent.
  if (status != nullptr && !status->hasEthernetCarrier()) return 0;
  if (destination == nullptr) return -1;
  stampDatagram(data, length);
  // Records an attempt, not a success: sendThrough may still return -1.
  bSent = true;
  return sendThrough(pSendSocket, *destination, data, length);
}

// Sends from the bound receive socket, so the other side sees the port on which this client
// listens. Unlike send it neither tests the carrier nor sets bSent. The stamp is written into the
// caller's buffer.
long cUDPClient::receiverSend(const cHostEntry* destination, void* data, long length) {
  if (destination == nullptr) return -1;
  stampDatagram(data, length);
  return sendThrough(pRecvSocket, *destination, data, length);
}

// Goes straight to sendThrough, so stampDatagram does not touch the packet and the time travels in
// ulClock. A partial or failed send gives false.
bool cUDPClient::sendRegistration(cUDPSocket* socket, const cHostEntry& destination, uint32_t id, uint16_t kind,
                                  uint32_t clock) {
  sUDPRegistration r;
  r.ulIdA = id;
  r.ulIdB = id;
  r.usKind = kind;
  r.ulClock = clock;
  uint8_t packet[sUDPRegistration::kSize];
  r.write(packet);
  return sendThrough(socket, destination, packet, sizeof(packet)) == static_cast<long>(sizeof(packet));
}

bool cUDPClient::sendRegistrationSend(uint32_t id) {
  return sendRegistration(pSendSocket, registrationTarget, id, 1,
                          static_cast<uint32_t>(network::networkGameTime()));
}

bool cUDPClient::sendRegistrationRecv(uint32_t id) {
  return sendRegistration(pRecvSocket, registrationTarget, id, 2,
                          static_cast<uint32_t>(network::networkGameTime()));
}

// Uses the copy of the server entry, which follows the last accepted sender, and so reaches the
// port that sender was last seen on. The clock field is sent as 0.
bool cUDPClient::sendHolePunching_SV(uint32_t id) { return sendRegistration(pRecvSocket, getServerEntry(), id, 2, 0); }

// Leaves by the receive socket towards the data peer. The stamp at offset 4 stays zero because the
// packet bypasses stampDatagram.
bool cUDPClient::sendFirstPacket(uint32_t id) {
  uint8_t packet[32] = {};
  put16(packet, kTAG_PING);
  put16(packet + 2, 32);
  put32(packet + 8, id);
  put32(packet + 12, id);
  return sendThrough(pRecvSocket, dataPeer, packet, sizeof(packet)) == static_cast<long>(sizeof(packet));
}

long cUDPClient::send_KeepAlive(cHostEntry* destination, uint32_t id) {
  if (destination == nullptr) return -1;
  uint8_t packet[16] = {};
  put16(packet, kTAG_KEEPALIVE);
  put16(packet + 2, 16);
  put32(packet + 8, id);
  put32(packet + 12, id);
  return sendThrough(pSendSocket, *destination, packet, sizeof(packet));
}

// ---- shutting down ---------------------------------------------------------------------------

void cUDPClient::waitForJob() {
  // Only a job that was handed to the pool ever reaches a final state; a client that was
  // initialised but never created has nothing to wait for.
  if (!bJobQueued) return;
  for (;;) {
    const uint32_t state = jobDesc.getState();
    if (state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_CANCELLED || state == cJobDesc::kSTATE_IDLE)
      break;
    // A job still waiting in the pool is cancelled instead of being waited for. If cancelling
    // fails, it may just have started, so the state is polled again.
    if (state == cJobDesc::kSTATE_QUEUED && cJobThread::getInstance() != nullptr &&
        cJobThread::getInstance()->cancelJob(&jobDesc))
      break;
    usleep(5000);
  }
  bJobQueued = false;
}

// bRunning is cleared first, otherwise the wait would never see a running job finish. Do not call
// this from the receive job, which would wait for itself, or with the job mutex held, which could
// block dispatch and thus the job.
void cUDPClient::terminate() {
  bRunning = false;
  waitForJob();
}

void cUDPClient::destroy() {
  // The job reads the sockets and the ring, so it must have ended before they are deleted.
  // Pointers are nulled as they go, which makes a second call harmless.
  if (bRunning || bJobQueued) terminate();
  delete pUnclaimed;
  pUnclaimed = nullptr;
  for (cUDPSocket** s : {&pSendSocket, &pRecvSocket}) {
    if (*s == nullptr) continue;
    if ((*s)->_nDescriptor != -1) ::close((*s)->_nDescriptor);
    (*s)->_nDescriptor = -1;
    delete *s;
    *s = nullptr;
  }
  if (pICMPSocket != nullptr) {
    if (pICMPSocket->_nDescriptor != -1) ::close(pICMPSocket->_nDescriptor);
    pICMPSocket->_nDescriptor = -1;
    delete pICMPSocket;
    pICMPSocket = nullptr;
  }
}

bool cUDPClient::replaceReceiveSocket(uint16_t port) {
  // Remembers whether a job was queued, because terminate clears bJobQueued. A client whose job
  // was not queued gets the socket without a job being started.
  const bool restart = bJobQueued;
  if (restart) terminate();
  if (pRecvSocket != nullptr) {
    // The old socket is closed before the new one binds, so the same port can be asked for again.
    if (pRecvSocket->_nDescriptor != -1) ::close(pRecvSocket->_nDescriptor);
    pRecvSocket->_nDescriptor = -1;
    delete pRecvSocket;
    pRecvSocket = nullptr;
  }
  bool bound = false;
  if (port != 0) {
    auto* s = new cUDPSocket();
    if (s->open() == 0 && s->bindAny(port)) {
      pRecvSocket = s;
      bound = true;
    } else {
      if (s->_nDescriptor != -1) ::close(s->_nDescriptor);
      s->_nDescriptor = -1;
      delete s;
    }
  }
  cJobThread* pool = cJobThread::getInstance();
  // The job is restarted even if the bind failed: receiveOnce returns false without a socket,
  // while echo replies are still read.
  if (restart && pool != nullptr) {
    if (jobDesc.isFinished()) jobDesc.reset();
    jobDesc.pJobFunc = &cUDPClient::watchThread;
    jobDesc.pArg = this;
    bRunning = true;
    bJobQueued = pool->addJob(&jobDesc);
  }
  return bound;
}
