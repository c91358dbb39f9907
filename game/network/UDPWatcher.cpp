// The UDP client's notifiers and watchers.
#include "game/network/UDPWatcher.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/seam/MatchInterface.h"
#include "game/network/NetworkClock.h"
#include "game/network/UDPClient.h"
#include "game/util/RingQueueBuffer.h"
#include "game/util/LittleEndian.h"

namespace {

using le::put16;
using le::put32;
using le::get16;
using le::get32;


// The game clock cut to 32 bits, the width of the time fields in the packets.
uint32_t now() { return static_cast<uint32_t>(network::networkGameTime()); }

// The client's table lock, when there is a client.
class cTableLock {
public:
  // With no client there is no table and no receive job to guard against, so a null client simply
  // means no locking.
  explicit cTableLock(cUDPClient* client) : m_(client != nullptr ? &client->jobDesc.mutex : nullptr) {
    if (m_ != nullptr) pthread_mutex_lock(m_);
  }
  ~cTableLock() {
    if (m_ != nullptr) pthread_mutex_unlock(m_);
  }
  cTableLock(const cTableLock&) = delete;
  cTableLock& operator=(const cTableLock&) = delete;

private:
  pthread_mutex_t* m_;
};

// The session's match interface, when a battle has one.
iMatchInterface* matchInterface() {
  const cGameSession* session = cGameSession::getInstance();
  return session != nullptr ? session->pMatchInterface : nullptr;
}

// Without a session or a match interface the packet stays as it was written, and decode leaves it
// alone in the same way.
void encode(uint8_t* packet) {
  if (iMatchInterface* match = matchInterface()) match->encodePacket(packet);
}

void decode(uint8_t* packet, long length) {
  if (iMatchInterface* match = matchInterface()) match->decodePacket(packet, length);
}

// The head the trace packet and the registration open with: tag, length, stamp and both ids.
template <class T>
void writeHead(const T& p, uint8_t* out) {
  put16(out, p.usTag);
  put16(out + 2, p.usLength);
  put32(out + 4, p.ulStamp);
  put32(out + 8, p.ulIdA);
  put32(out + 12, p.ulIdB);
}

template <class T>
void readHead(T* p, const uint8_t* in) {
  p->usTag = get16(in);
  p->usLength = get16(in + 2);
  p->ulStamp = get32(in + 4);
  p->ulIdA = get32(in + 8);
  p->ulIdB = get32(in + 12);
}

}  // namespace

void sUDPDelivery::write(uint8_t* out) const {
  // The address and the port are already in network order: their bytes go out as they are.
  std::memcpy(out, &ulAddress, 4);
  // ulPort holds the 16-bit port widened to 32 bits. On a little-endian machine port 5000
  // therefore goes out as 0x13 0x88 0x00 0x00.
  std::memcpy(out + 4, &ulPort, 4);
  put32(out + 8, ulLength);
  put32(out + 12, ulTime);
}

// ---- cUDPNotifier ----------------------------------------------------------------------------

cUDPNotifier::cUDPNotifier(uint16_t tag, int32_t recordLength)
    : slRecordLength(recordLength < 0 ? 0
                     : recordLength > sUDPDelivery::kMaxDatagram ? sUDPDelivery::kMaxDatagram
                                                                 : recordLength),
      usTag(tag) {}

// Leaving the client comes first: forgetWatcher waits for the table lock, so a notification in
// progress has finished with the buffer before it is deleted.
cUDPNotifier::~cUDPNotifier() {
  leaveClient();
  delete[] pucBuffer;
}

// A null pClient means never registered, already removed, or the client is gone; there is then no
// table entry to erase. This also makes a repeated call do nothing.
void cUDPNotifier::leaveClient() {
  if (pClient != nullptr) pClient->forgetWatcher(this);
}

void cUDPNotifier::init() {
  std::lock_guard<std::mutex> lock(bufferMutex);
  // An existing buffer is kept when the watcher is registered again. The extra byte keeps the
  // allocation nonempty even for a record length of 0.
  if (pucBuffer == nullptr) pucBuffer = new uint8_t[static_cast<size_t>(slRecordLength) + 1]();
}

bool cUDPNotifier::dropShort(long length) {
  // Both limits count: with a record length of 4, a 6-byte datagram would satisfy the first test,
  // yet readStamp needs bytes 4 to 7.
  if (length >= slRecordLength && length >= cUDPClient::kHeadSize) return false;
  ++ulShortCount;
  return true;
}

uint32_t cUDPNotifier::readStamp(const uint8_t* datagram) { return get32(datagram + 4); }

// Called by the client with the delivery head in front of the datagram, while length counts the
// datagram alone. There is one slot: a newer record replaces an unread one.
void cUDPNotifier::notify(void* record, long length) {
  if (record == nullptr || dropShort(length)) return;
  uint8_t* datagram = static_cast<uint8_t*>(record) + sUDPDelivery::kHeadSize;
  // Runs before bufferMutex is taken, so an override may call getData or hasNewData without
  // locking that mutex twice.
  const bool consumed = onReceive(datagram);
  std::lock_guard<std::mutex> lock(bufferMutex);
  bNewData = true;
  // Just the record length is copied: of a 40-byte datagram for a 32-byte record the last 8 bytes
  // are dropped.
  if (!consumed && pucBuffer != nullptr) std::memcpy(pucBuffer, datagram, static_cast<size_t>(slRecordLength));
  ulLastStamp = readStamp(datagram);
}

bool cUDPNotifier::onReceive(void*) { return false; }

// Hands each stored record out once, and out must have room for slRecordLength bytes. A null out
// leaves the record pending.
bool cUDPNotifier::getData(void* out) {
  std::lock_guard<std::mutex> lock(bufferMutex);
  if (!bNewData || out == nullptr || pucBuffer == nullptr) return false;
  std::memcpy(out, pucBuffer, static_cast<size_t>(slRecordLength));
  bNewData = false;
  return true;
}

bool cUDPNotifier::hasNewData() {
  std::lock_guard<std::mutex> lock(bufferMutex);
  return bNewData;
}

// ---- cUDPWatcher -----------------------------------------------------------------------------

cUDPWatcher::cUDPWatcher(uint16_t tag, int32_t recordLength, int32_t capacity)
    : cUDPNotifier(tag, recordLength), slCapacity(capacity) {}

// The base destructor would leave the client too late, after the ring was deleted. Its own call
// then finds pClient null and does nothing.
cUDPWatcher::~cUDPWatcher() {
  leaveClient();
  delete pRing;
}

void cUDPWatcher::init() {
  // The ring is made once and survives removal, so records still queued can be read after the
  // watcher is registered again.
  if (pRing == nullptr) pRing = new cRingQueueBuffer(slRecordLength, slCapacity);
}

// Queues records in the ring instead of overwriting a single slot as the base does, so several can
// wait between two reads.
void cUDPWatcher::notify(void* record, long length) {
  if (record == nullptr || dropShort(length)) return;
  uint8_t* datagram = static_cast<uint8_t*>(record) + sUDPDelivery::kHeadSize;
  if (!onReceive(datagram) && pRing != nullptr) {
    // The ring is given the full received length, not the record length, and a negative answer is
    // counted as a refusal.
    if (pRing->add(datagram, static_cast<int32_t>(length)) < 0) ++ulRefusedCount;
  }
  ulLastStamp = readStamp(datagram);
}

bool cUDPWatcher::getData(void* out) { return pRing != nullptr && out != nullptr && pRing->get(out); }

// ---- cUDPVecicleKelmWatcher ------------------------------------------------------------------

cUDPVecicleKelmWatcher::cUDPVecicleKelmWatcher(uint32_t expectedId, uint16_t tag, int32_t capacity)
    : cUDPWatcher(tag, kRecordLength, capacity), ulExpectedId(expectedId) {}

// Returning true means consumed, so a record whose id at offset 8 differs from the expected one is
// counted but never queued. A matching one returns false and goes into the ring.
bool cUDPVecicleKelmWatcher::onReceive(void* datagram) {
  ++ulReceiveCount;
  return get32(static_cast<const uint8_t*>(datagram) + 8) != ulExpectedId;
}

// ---- cUDPPingWatcher -------------------------------------------------------------------------

cUDPPingWatcher::cUDPPingWatcher(const cHostEntry& entry, int32_t capacity)
    : cUDPWatcher(kTag, kRecordLength, capacity), target(entry) {}

long cUDPPingWatcher::send() {
  cUDPClient* client = cUDPClient::getInstance();
  if (client == nullptr) return 0;
  uint8_t packet[kRecordLength] = {};
  put16(packet, kTag);
  put16(packet + 2, kRecordLength);
  put32(packet + 16, now());
  // encode comes after the fields are filled in. The client's send then writes the stamp over
  // bytes 4 to 7, so the stamp is not covered by the encoding.
  encode(packet);
  return client->send(packet, kRecordLength, &target);
}

// The times are the peer's words: every sum and difference of them wraps round in 32 bits, as
// the clocks themselves do, and none overflows.
bool cUDPPingWatcher::onReceive(void* datagram) {
  const auto* bytes = static_cast<const uint8_t*>(datagram);
  const uint32_t t = now();
  // The delay is measured against the time at offset 16, where send puts the clock. With t 1000
  // and 960 in the packet it is 40.
  const int32_t delay = network::wrappedDifference(t, get32(bytes + 16));
  // The offset is taken from the shortest delay seen, where the assumption that half of it was
  // spent each way is least disturbed by queuing. With delay 40 and a peer stamp of 5000 it
  // becomes 1000 - 5000 - 20 = -4020. An equal delay keeps the earlier offset.
  if (delay < slMinDelay) {
    slMinDelay = delay;
    slClockOffset = network::wrappedDifference(t, get32(bytes + 4), static_cast<uint32_t>(delay / 2));
  }
  slCount = network::wrappedSum(slCount, 1);
  slDelaySum = network::wrappedSum(slDelaySum, delay);
  return true;
}

// ---- the trace packet ------------------------------------------------------------------------

void sUDPTracePacket::write(uint8_t* out) const {
  // Clears the whole packet first, so any byte no field covers goes out as zero and not as stack
  // contents. out must hold kSize bytes. read uses the same offsets, and the two must change
  // together.
  std::memset(out, 0, kSize);
  writeHead(*this, out);
  put32(out + 16, ulOriginTime);
  put32(out + 20, ulAnswerStamp);
  put32(out + 24, ulAnswerTime);
  put32(out + 28, ulOriginReceive);
  put16(out + 32, usInterval);
  put16(out + 34, usSendsLeft);
}

void sUDPTracePacket::read(const uint8_t* in) {
  readHead(this, in);
  ulOriginTime = get32(in + 16);
  ulAnswerStamp = get32(in + 20);
  ulAnswerTime = get32(in + 24);
  ulOriginReceive = get32(in + 28);
  usInterval = get16(in + 32);
  usSendsLeft = get16(in + 34);
}

sUDPTracePacket sUDPTracePacket::request(uint32_t t) {
  sUDPTracePacket p;
  p.ulOriginTime = t;
  return p;
}

// Sends the request back with its origin time untouched, so the requester can subtract it from its
// own clock without the two clocks agreeing. The ids are swapped because sender and receiver
// change roles.
void network::answerTraceRequest(cUDPClient* client, const sUDPTracePacket& request, uint32_t t) {
  if (client == nullptr) return;
  sUDPTracePacket answer = request;
  answer.ulAnswerTime = t;
  answer.ulAnswerStamp = t;
  // On the wire this value is replaced: the client's send stamps bytes 4 to 7 with the clock less
  // its time base.
  answer.ulStamp = t;
  answer.ulIdA = request.ulIdB;
  answer.ulIdB = request.ulIdA;
  uint8_t out[sUDPTracePacket::kSize];
  answer.write(out);
  // The answer goes to the configured data peer, not to the address the request came from. A copy
  // is needed since send takes a non-const pointer.
  cHostEntry peer = client->getDataPeer();
  client->send(out, sUDPTracePacket::kSize, &peer);
}

void sUDPRegistration::write(uint8_t* out) const {
  std::memset(out, 0, kSize);
  writeHead(*this, out);
  put16(out + 16, usKind);
  put16(out + 18, usFlags);
  put32(out + 20, ulClock);
}

void sUDPRegistration::read(const uint8_t* in) {
  readHead(this, in);
  usKind = get16(in + 16);
  usFlags = get16(in + 18);
  ulClock = get32(in + 20);
}

// ---- cUDPTraceWatcher ------------------------------------------------------------------------

cUDPTraceWatcher::cUDPTraceWatcher(int32_t capacity)
    : cUDPWatcher(sUDPTracePacket::kTag, sUDPTracePacket::kSize, capacity) {}

long cUDPTraceWatcher::send() {
  cUDPClient* client = cUDPClient::getInstance();
  if (client == nullptr) return 0;
  uint8_t packet[sUDPTracePacket::kSize];
  sUDPTracePacket::request(now()).write(packet);
  encode(packet);
  cHostEntry peer = client->getDataPeer();
  return client->send(packet, sUDPTracePacket::kSize, &peer);
}

bool cUDPTraceWatcher::onReceive(void* datagram) {
  auto* bytes = static_cast<uint8_t*>(datagram);
  // Decodes in place, before any field is read. dispatch passes watchers a copy of the datagram,
  // so the client's own last stamp is still read from the bytes as received.
  decode(bytes, sUDPTracePacket::kSize);
  sUDPTracePacket packet;
  packet.read(bytes);
  const uint32_t t = now();
  if (!packet.isRequest()) {
    // The arrival time is written into the raw bytes at the place of ulOriginReceive, because
    // those bytes are what the ring stores. Whoever reads the reply later then has the real
    // arrival time, not the time of reading.
    put32(bytes + 28, t);
    return false;
  }
  cUDPClient* client = cUDPClient::getInstance();
  if (client == nullptr) return true;
  sUDPTracePacket answer = packet;
  answer.ulAnswerTime = t;
  // Here the answer stamp carries the request's own stamp back, whereas answerTraceRequest fills
  // it with the answering time.
  answer.ulAnswerStamp = packet.ulStamp;
  answer.ulIdA = packet.ulIdB;
  answer.ulIdB = packet.ulIdA;
  uint8_t out[sUDPTracePacket::kSize];
  answer.write(out);
  encode(out);
  cHostEntry peer = client->getDataPeer();
  client->send(out, sUDPTracePacket::kSize, &peer);
  return true;
}

// ---- cP2PConditionTestWatcher ----------------------------------------------------------------

cP2PConditionTestWatcher::cP2PConditionTestWatcher(uint32_t startInterval, uint32_t minInterval, uint32_t burstSize,
                                                   uint32_t waitAfterFinish, int32_t capacity)
    : cUDPWatcher(sUDPTracePacket::kTag, sUDPTracePacket::kSize, capacity),
      ulStartInterval(startInterval),
      ulMinInterval(minInterval),
      ulBurstSize(burstSize),
      ulInterval(startInterval),
      ulSendsLeft(burstSize),
      ulThreshold(now()),
      ulWaitAfterFinish(waitAfterFinish) {}

// Meant to be called repeatedly; it sends at most one trace per call. Each finished burst halves
// the interval and doubles the burst. Start interval 80, minimum 20 and burst 4 give 4 traces at
// 80, 8 at 40 and 16 at 20; the next interval, 10, is below the minimum, so the test ends after
// 28. Burst size and minimum interval must be at least 1.
void cP2PConditionTestWatcher::sendTrace() {
  cUDPClient* client = cUDPClient::getInstance();
  // The counters are shared with onReceive on the receive job, which runs under the table lock.
  cTableLock lock(client);
  if (bFinished) return;
  const uint32_t t = now();
  // The interval must be exceeded, not just reached: after a send at 1000 with interval 80 the
  // next can go at 1081.
  if (t <= ulLastSend + ulInterval) return;
  sUDPTracePacket request = sUDPTracePacket::request(t);
  request.usInterval = static_cast<uint16_t>(ulInterval);
  request.usSendsLeft = static_cast<uint16_t>(ulSendsLeft);
  uint8_t out[sUDPTracePacket::kSize];
  request.write(out);
  if (client != nullptr) {
    cHostEntry peer = client->getDataPeer();
    // Done with the table lock held, which works because neither getDataPeer nor send takes it.
    client->send(out, sUDPTracePacket::kSize, &peer);
  }
  ulLastSend = t;
  --ulSendsLeft;
  ++ulSentCount;
  if (ulSendsLeft == 0) {
    ulInterval >>= 1;
    ulBurstSize <<= 1;
    ulSendsLeft = ulBurstSize;
    if (ulInterval < ulMinInterval) bFinished = true;
  }
}

bool cP2PConditionTestWatcher::onReceive(void* datagram) {
  sUDPTracePacket packet;
  packet.read(static_cast<const uint8_t*>(datagram));
  const uint32_t t = now();
  if (packet.isRequest()) {
    network::answerTraceRequest(cUDPClient::getInstance(), packet, t);
    return true;
  }
  // Replies to traces older than this watcher are ignored, as they would upset both the count and
  // the delay sum.
  if (packet.ulOriginTime >= ulThreshold) {
    ++ulReplyCount;
    ulDelaySum += t - packet.ulOriginTime;
    // Equal counts prove nothing while sending goes on, since replies can catch up between two
    // traces. Only after the last burst does equality mean that no reply is outstanding.
    if (bFinished && ulReplyCount == ulSentCount) bComplete = true;
  }
  return true;
}

bool cP2PConditionTestWatcher::isComplete() const {
  cTableLock lock(cUDPClient::getInstance());
  if (!bFinished) return false;
  // Lost replies must not hold the test open: if 27 of 28 arrive, it completes once more than
  // ulWaitAfterFinish has passed since the last send.
  return bComplete || now() > ulLastSend + ulWaitAfterFinish;
}

// ---- cUDPHolePunchingWatcher -----------------------------------------------------------------

cUDPHolePunchingWatcher::cUDPHolePunchingWatcher(int32_t capacity)
    : cUDPWatcher(sUDPTracePacket::kTag, sUDPTracePacket::kSize, capacity) {}

void cUDPHolePunchingWatcher::holePunching(const cHostEntry* entry) {
  cUDPClient* client = cUDPClient::getInstance();
  if (client != nullptr) {
    // The endpoint being punched towards is a peer of the client from now on.
    if (entry != nullptr) client->addAcceptedSender(*entry);
    uint8_t out[sUDPTracePacket::kSize];
    sUDPTracePacket::request(now()).write(out);
    // Calls 0, 16, 32 and so on go from the receive socket to the given entry; the fifteen between
    // go from the send socket to the data peer. A null entry makes the receive socket's turn send
    // nothing.
    if ((ulSendCounter & 0xFu) == 0) {
      client->receiverSend(entry, out, sUDPTracePacket::kSize);
    } else {
      cHostEntry peer = client->getDataPeer();
      client->send(out, sUDPTracePacket::kSize, &peer);
    }
  }
  ++ulSendCounter;
}

// Requests are answered so the other side learns that its packets arrive; a reply just raises
// bReplySeen. Both are consumed, so nothing reaches the ring.
bool cUDPHolePunchingWatcher::onReceive(void* datagram) {
  sUDPTracePacket packet;
  packet.read(static_cast<const uint8_t*>(datagram));
  if (packet.isRequest()) {
    network::answerTraceRequest(cUDPClient::getInstance(), packet, now());
    return true;
  }
  bReplySeen = true;
  return true;
}
