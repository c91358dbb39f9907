// The receivers of the peer-to-peer UDP client: a cUDPNotifier keeps the latest record of its
// tag, a cUDPWatcher a ring of them, and the watchers below answer or measure what arrives
// before (or instead of) queuing it. The receive job calls notify under the client's table
// lock; the game thread polls getData.
//
// A datagram shorter than the record length never reaches onReceive or a buffer: it is dropped
// and counted, so every ring slot and every record holds one whole datagram of the tag and the
// watchers read their fixed offsets inside what arrived.
#pragma once

#include <cstdint>
#include <mutex>

#include "game/network/Socket.h"

class cRingQueueBuffer;
class cUDPClient;

// The 16-byte head the receive job puts in front of every datagram it hands a watcher.
struct sUDPDelivery {
  static constexpr int32_t kHeadSize = 16;
  static constexpr int32_t kMaxDatagram = 1472;

  uint32_t ulAddress = 0;  // sender IPv4, network byte order
  uint32_t ulPort = 0;     // sender port, network byte order in the low 16 bits
  uint32_t ulLength = 0;   // the datagram's own length word (offset 2), zero-extended
  uint32_t ulTime = 0;     // receive time: the game clock (ms)

  // Writes the head in its wire order into out[0..15].
  void write(uint8_t* out) const;
};

class cUDPNotifier {
public:
  cUDPNotifier(uint16_t tag, int32_t recordLength);
  virtual ~cUDPNotifier();
  cUDPNotifier(const cUDPNotifier&) = delete;
  cUDPNotifier& operator=(const cUDPNotifier&) = delete;

  // Allocates the record buffer (called by addWatcher once the tag was free).
  virtual void init();
  // record: a delivery record (16-byte head, then the datagram); length: the datagram's length.
  virtual void notify(void* record, long length);
  // Sees the datagram before it is kept; true consumes it (nothing kept).
  virtual bool onReceive(void* datagram);
  // The kept record into out (record-length bytes); false when nothing new arrived.
  virtual bool getData(void* out);

  uint16_t getTag() const { return usTag; }
  int32_t getRecordLength() const { return slRecordLength; }
  uint32_t getLastStamp() const { return ulLastStamp; }
  bool hasNewData();
  // Datagrams dropped for being shorter than the record length.
  uint32_t getShortCount() const { return ulShortCount; }

protected:
  // True (and counted) when a datagram of that length may not be looked at.
  bool dropShort(long length);
  static uint32_t readStamp(const uint8_t* datagram);

  uint32_t ulLastStamp = 0;
  int32_t slRecordLength;
  uint16_t usTag;
  uint8_t* pucBuffer = nullptr;
  bool bNewData = false;
  uint32_t ulShortCount = 0;
  // The buffer and flag are written on the receive job and read on the game thread.
  std::mutex bufferMutex;

  // Takes the entry out of the client's table, waiting for a dispatch into it to end. Each
  // destructor calls it before it frees what notify writes.
  void leaveClient();

private:
  friend class cUDPClient;
  // The client whose table holds this object, set and cleared under that client's table lock.
  cUDPClient* pClient = nullptr;
};

class cUDPWatcher : public cUDPNotifier {
public:
  cUDPWatcher(uint16_t tag, int32_t recordLength, int32_t capacity);
  ~cUDPWatcher() override;

  void init() override;
  void notify(void* record, long length) override;
  // The oldest queued record; false when the ring is empty.
  bool getData(void* out) override;

  int32_t getCapacity() const { return slCapacity; }
  // Records the ring refused (a datagram longer than its slot).
  uint32_t getRefusedCount() const { return ulRefusedCount; }

protected:
  cRingQueueBuffer* pRing = nullptr;
  int32_t slCapacity;
  uint32_t ulRefusedCount = 0;
};

// The own-car state of the opponent (tag 0x564D, 112 bytes): only the expected sender's.
class cUDPVecicleKelmWatcher : public cUDPWatcher {
public:
  static constexpr uint16_t kTag = 0x564D;
  static constexpr int32_t kRecordLength = 112;

  explicit cUDPVecicleKelmWatcher(uint32_t expectedId, uint16_t tag = kTag, int32_t capacity = 64);
  bool onReceive(void* datagram) override;

  uint32_t ulExpectedId;
  uint32_t ulReceiveCount = 0;
};

// Round trips to a target (tag 0x5047, 32 bytes) and the clock offset of the best one.
class cUDPPingWatcher : public cUDPWatcher {
public:
  static constexpr uint16_t kTag = 0x5047;
  static constexpr int32_t kRecordLength = 32;

  explicit cUDPPingWatcher(const cHostEntry& target, int32_t capacity = 64);
  // One ping packet to the target through the client; the send's result (0 without a client).
  long send();
  bool onReceive(void* datagram) override;

  int32_t slMinDelay = 0x7FFFFFFF;
  int32_t slClockOffset = 0;
  cHostEntry target;
  int32_t slCount = 0;
  int32_t slDelaySum = 0;
};

// The trace packet (tag 0x5452, 48 bytes) shared by the trace, load-test and hole-punching
// watchers; one reader and one writer of its fields.
struct sUDPTracePacket {
  static constexpr uint16_t kTag = 0x5452;
  static constexpr int32_t kSize = 48;

  uint16_t usTag = kTag;
  uint16_t usLength = kSize;
  uint32_t ulStamp = 0xFFFFFFFFu;
  uint32_t ulIdA = 0;
  uint32_t ulIdB = 0;
  uint32_t ulOriginTime = 0;
  uint32_t ulAnswerStamp = 0xFFFFFFFFu;  // -1 in a request
  uint32_t ulAnswerTime = 0xFFFFFFFFu;   // -1 in a request
  uint32_t ulOriginReceive = 0;
  uint16_t usInterval = 0;
  uint16_t usSendsLeft = 0;

  bool isRequest() const { return ulAnswerStamp == 0xFFFFFFFFu; }
  void write(uint8_t* out) const;   // 48 bytes
  void read(const uint8_t* in);     // 48 bytes
  // A request: origin time now, the rest as built.
  static sUDPTracePacket request(uint32_t now);
};

// The registration with the match server (tag 0x5052, 24 bytes): the cabinet's request from
// either socket, and the server's answer with the flags of what it has confirmed (bit 0 the
// send socket, bit 1 the receive socket) and the request's clock word echoed.
struct sUDPRegistration {
  static constexpr uint16_t kTag = 0x5052;
  static constexpr int32_t kSize = 24;
  static constexpr uint16_t kKIND_SEND = 1;
  static constexpr uint16_t kKIND_RECV = 2;

  uint16_t usTag = kTag;
  uint16_t usLength = kSize;
  uint32_t ulStamp = 0;
  uint32_t ulIdA = 0;
  uint32_t ulIdB = 0;
  uint16_t usKind = 0;
  uint16_t usFlags = 0;
  uint32_t ulClock = 0;

  void write(uint8_t* out) const;  // 24 bytes
  void read(const uint8_t* in);    // 24 bytes
};

class cUDPTraceWatcher : public cUDPWatcher {
public:
  explicit cUDPTraceWatcher(int32_t capacity = 64);
  // A trace request to the client's data peer (encoded through the match interface).
  long send();
  bool onReceive(void* datagram) override;
};

// A load test of the path to the peer: bursts of trace requests at halving intervals.
class cP2PConditionTestWatcher : public cUDPWatcher {
public:
  cP2PConditionTestWatcher(uint32_t startInterval, uint32_t minInterval, uint32_t burstSize,
                           uint32_t waitAfterFinish, int32_t capacity = 64);

  void sendTrace();
  bool onReceive(void* datagram) override;
  bool isComplete() const;

  uint32_t ulStartInterval;
  uint32_t ulMinInterval;
  uint32_t ulLastSend = 0;
  uint32_t ulBurstSize;
  uint32_t aulReserved[2] = {0, 0};
  uint32_t ulInterval;
  uint32_t ulSendsLeft;
  uint32_t ulSentCount = 0;
  uint32_t ulReplyCount = 0;
  uint32_t ulDelaySum = 0;
  uint32_t ulThreshold;
  uint32_t ulReserved2 = 0xFFFFFFFFu;
  bool bFinished = false;
  bool bComplete = false;
  uint32_t ulWaitAfterFinish;
};

class cUDPHolePunchingWatcher : public cUDPWatcher {
public:
  explicit cUDPHolePunchingWatcher(int32_t capacity = 64);

  void holePunching(const cHostEntry* entry);
  bool onReceive(void* datagram) override;

  bool bReplySeen = false;
  uint32_t ulSendCounter = 0;
};

namespace network {
// A trace request answered in place (ids swapped, answer fields and stamp now) and sent plain
// to the client's data peer: the load test's and the hole punching's reply.
void answerTraceRequest(cUDPClient* client, const sUDPTracePacket& request, uint32_t now);
}  // namespace network
