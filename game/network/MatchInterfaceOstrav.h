// cMatchInterfaceOstrav: the match interface of a battle between cabinets of different shops.
// Its job logs in to the online match server over the certified TCP connection, registers the
// cabinet's UDP endpoint, enters, takes an offer, punches a hole towards the offered peer, tests
// the connection, waits for the server's decision (direct, or through a relay), fetches the
// opponent's record, measures the clock offset to the opponent and follows the course
// selection to the common start time. Race datagrams are enciphered with the session key the
// server hands to both sides; the key is a secret and is never printed.
#pragma once

#include <cstdint>

#include "game/network/MatchInterface.h"
#include "game/network/Socket.h"
#include "game/util/JobDesc.h"

class Vynt_TCP_Match;
class Vynt_UDP_Match;
class cUDPClient;
class cUDPWatcher;
class cUDPPingWatcher;
class cUDPHolePunchingWatcher;
class cP2PConditionTestWatcher;
class cICMPSocket;
struct PING_PACKET;
namespace vmatch {
struct sEntryRecord;
}

class cMatchInterfaceOstrav : public cMatchInterface {
public:
  static constexpr uint32_t kRegistrationWaitMs = 7000;
  static constexpr uint32_t kEntryWaitMs = 20000;
  static constexpr uint32_t kPunchWaitMs = 20000;
  static constexpr uint32_t kTestWaitMs = 30000;
  static constexpr uint32_t kDecisionWaitMs = 20000;
  static constexpr uint32_t kRecordWaitMs = 15000;
  static constexpr uint32_t kSyncWaitMs = 30000;
  static constexpr uint32_t kCourseWaitMs = 90000;
  static constexpr uint32_t kKeepAliveMs = 5000;
  static constexpr uint32_t kRouterFirstPingMs = 5000;
  static constexpr uint32_t kRouterPingMs = 1000;
  static constexpr uint32_t kRouterSlowMinMs = 1001;
  static constexpr uint32_t kRouterSlowMaxMs = 99999;
  static constexpr int32_t kConnectAttempts = 2;
  static constexpr int32_t kPassInterval = 6;
  static constexpr uint16_t kRebindBase = 10000;
  static constexpr int32_t kRebindSteps = 10;
  static constexpr int32_t kRebindGivenUp = 100;
  // Bits of a registration answer's flags (the u16 after its kind).
  static constexpr uint16_t kREG_SEND = 1;
  static constexpr uint16_t kREG_RECV = 2;

  cMatchInterfaceOstrav();
  ~cMatchInterfaceOstrav() override;

  int32_t initialize() override;
  void cleanup() override;
  int32_t entry() override;
  void leave() override;
  bool requestOpponentInfo() override;
  int32_t getProgress() const override;
  int32_t getResult() const override;
  void sendCourseSelectReady() override;
  bool isCourseDecided() const override;
  void sendCourseNumber(int32_t course, bool flag) override;
  int32_t getCourseNumber() const override;
  bool isBoostEnable() const override;
  void sendRaceStartReady() override;
  int32_t getStartTime() const override;
  int32_t encodePacket(void* packet) override;
  void decodePacket(void* packet, long length) override;
  void abort() override;
  // The side with the greater UDP id of the two the match server handed out: 1, the other 0.
  int32_t getEntryID() const override;

  static int32_t matchingThread(cJobDesc* job);

  // One pass of the job at the current progress, as the loop runs it (the fuzz target drives
  // the reactions to server messages through it); the progress it leaves.
  int32_t runPass();
  // Puts the interface at a progress, as if the job had reached it after the login.
  void setProgressForPass(int32_t progress);

  Vynt_TCP_Match* getTCP() const { return pTCP; }
  Vynt_UDP_Match* getUDP() const { return pUDP; }
  cUDPClient* getUDPClient() const { return pUDPClient; }
  cJobDesc& getJob() { return jobDesc; }
  // The job's state, read under the job mutex.
  uint32_t getOwnUdpId() const;
  int32_t getAttempt() const;
  int32_t getRebindStep() const;
  bool hasStartFlag() const;
  // The router check's counters while the job runs: replies, pings sent, longest round trip.
  struct sRouterCounts {
    uint32_t replies;
    uint32_t pings;
    uint32_t longest;
  };
  sRouterCounts getRouterCounts() const;
  // The port the UDP client receives on (0 without a receive socket).
  uint16_t getReceivePort() const;

protected:
  // The clock of the router's echo stamps (ms); the ICMP socket stamps with the system's.
  virtual uint32_t routerClock() const;
  // Every change of the progress, under the job mutex (tests record the path).
  virtual void progressChanged(int32_t /*from*/, int32_t /*to*/) {}

private:
  void setProgress(int32_t progress);
  uint32_t now() const;
  bool passed(uint32_t deadline) const;
  void react(int16_t type);
  void step(int16_t type);
  void routerCheck();
  void keepAlive();
  void restart();
  void takeOffer();
  void takeDecision(bool relayed);
  void buildEntry(vmatch::sEntryRecord* record);
  void rebindReceiveSocket();
  void dropTraceWatchers();
  void dropWatcher(cUDPWatcher** watcher);
  void dropAllWatchers();
  int32_t pingReplies() const;
  void fail(int32_t result);
  void finish(int32_t result);

  cJobDesc jobDesc;
  Vynt_TCP_Match* pTCP = nullptr;
  Vynt_UDP_Match* pUDP = nullptr;
  bool bStart = false;

  cUDPClient* pUDPClient = nullptr;
  cICMPSocket* pICMP = nullptr;
  cUDPWatcher* pRegistration = nullptr;
  cUDPHolePunchingWatcher* pPunch = nullptr;
  cP2PConditionTestWatcher* pTest = nullptr;
  cUDPPingWatcher* pPing = nullptr;
  int32_t slAttempt = 0;
  int32_t slRebind = 1;
  uint32_t ulDeadline = 0;
  int32_t slPass = 0;
  uint32_t ulOwnUdpId = 0;
  uint32_t ulPeerUdpId = 0;
  bool bSyncReady = false;
  bool bCourseReady = false;
  uint32_t ulCourse = static_cast<uint32_t>(kNO_COURSE);
  uint32_t ulBoost = 0;
  int32_t slStartTime = -1;
  bool bPingDeadlineSet = false;
  uint32_t ulPingDeadline = 0;
  uint16_t usLastPingSequence = 0;
  uint32_t ulRouterAddress = 0;  // network order, 0 until resolved
  uint32_t ulLastKeepAlive = 0;
};
