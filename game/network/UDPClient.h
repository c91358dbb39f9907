// cUDPClient: the one UDP endpoint through which the cabinet exchanges race traffic with another
// cabinet (the online match, the in-store match, the live race). It owns a send socket, a bound
// receive socket and a raw ICMP socket, receives on a job of the game's pool and hands each
// datagram to the watcher registered for its 16-bit tag (offset 0 of every datagram; offset 2
// the sender's length, offset 4 the sender's stamp: its game clock less its time base).
//
// Only datagrams from an address the client was given are dispatched: the two create entries,
// and every peer, relay or server endpoint its users set afterwards (the address alone: NAT
// changes ports). Datagrams shorter than the 8-byte head are dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "game/network/Socket.h"
#include "game/util/JobDesc.h"
#include "game/util/SingletonSupport.h"

class cRingQueueBuffer;
class cUDPNotifier;

class cUDPClient : public tSingletonSupport<cUDPClient> {
public:
  static constexpr int32_t kHeadSize = 8;
  static constexpr int32_t kDatagramSize = 1472;
  static constexpr int32_t kUnclaimedSlot = 32;
  static constexpr int32_t kUnclaimedCount = 64;
  static constexpr uint16_t kTAG_REGISTRATION = 0x5052;
  static constexpr uint16_t kTAG_PING = 0x5047;
  static constexpr uint16_t kTAG_TRACE = 0x5452;
  static constexpr uint16_t kTAG_KEEPALIVE = 0x4B41;

  cUDPClient();
  virtual ~cUDPClient();
  cUDPClient(const cUDPClient&) = delete;
  cUDPClient& operator=(const cUDPClient&) = delete;

  bool initialize();
  // own: the registration target and data peer, whose port the receive socket binds; server:
  // the server entry. True when the receive job was queued.
  bool create(const cHostEntry& own, const cHostEntry& server);
  static int32_t watchThread(cJobDesc* job);

  cUDPNotifier* addWatcher(cUDPNotifier* watcher);
  bool removeWatcher(cUDPNotifier* watcher);
  // Erases the entry only while it still holds that very object: a watcher going away while
  // registered (its destructor) leaves no pointer to dead memory behind, and the receive job
  // never writes into it once this returned.
  void forgetWatcher(const cUDPNotifier* watcher);

  long send(void* data, long length, cHostEntry* destination);
  long receiverSend(const cHostEntry* destination, void* data, long length);
  bool sendRegistrationSend(uint32_t id);
  bool sendRegistrationRecv(uint32_t id);
  bool sendHolePunching_SV(uint32_t id);
  bool sendFirstPacket(uint32_t id);
  long send_KeepAlive(cHostEntry* destination, uint32_t id);

  void terminate();
  void destroy();
  // A new receive socket bound to port in place of the current one, the receive job stopped
  // around the change; port 0 leaves the client without one. False when the bind failed (the
  // client is then without a receive socket too).
  bool replaceReceiveSocket(uint16_t port);

  // The endpoints the users set; each also admits its address as a sender.
  void setRegistrationTarget(const cHostEntry& entry);
  void setDataPeer(const cHostEntry& entry);
  void setServerEntry(const cHostEntry& entry);
  // A relay or another peer whose datagrams are to be dispatched.
  void addAcceptedSender(const cHostEntry& entry);
  bool isAcceptedSender(uint32_t addressNetworkOrder);

  // One received datagram through the table, as the receive job does it: false when it was
  // dropped (foreign sender or shorter than the head). now: the receive time.
  bool dispatch(const cHostEntry& from, const void* datagram, long length, uint32_t now);
  // The oldest summary of a datagram no watcher claimed (32 bytes); false when none.
  bool getUnclaimed(void* out);

  const cHostEntry& getRegistrationTarget() const { return registrationTarget; }
  const cHostEntry& getDataPeer() const { return dataPeer; }
  // The server entry follows every sender on the receive job: a copy taken under its lock.
  cHostEntry getServerEntry() const;
  bool isRunning() const { return bRunning; }
  uint32_t getForeignCount() const { return ulForeignCount; }
  uint32_t getShortCount() const { return ulShortCount; }
  // The receive socket's bound port (host order), 0 when none.
  uint16_t getBoundPort() const;

  // Fields in the client's order.
  std::atomic<bool> bRunning{false};
  std::map<uint16_t, cUDPNotifier*> watchers;
  uint32_t ulLastStamp = 0;
  int32_t slSleepMs = 5;
  cJobDesc jobDesc;
  int32_t slTimeBase = 0;
  cHostEntry registrationTarget;
  cHostEntry dataPeer;
  cHostEntry serverEntry;
  cUDPSocket* pSendSocket = nullptr;
  cUDPSocket* pRecvSocket = nullptr;
  cRingQueueBuffer* pUnclaimed = nullptr;
  cICMPSocket* pICMPSocket = nullptr;
  PING_PACKET lastPing{};
  // Kept for the online matching, cleared by initialize.
  bool bSendPortConfirmed = false;
  bool bRecvPortConfirmed = false;
  int32_t slReplyCount = 0;
  int32_t slDelaySum = 0;
  std::atomic<bool> bSent{false};
  int32_t slKeepAlive0 = 0;
  int32_t slKeepAlive1 = 0;

private:
  void stampDatagram(void* data, long length) const;
  long sendThrough(cUDPSocket* socket, const cHostEntry& destination, const void* data, long length);
  bool sendRegistration(cUDPSocket* socket, const cHostEntry& destination, uint32_t id, uint16_t kind,
                        uint32_t clock);
  // One pass of the receive loop: true when a datagram was read.
  bool receiveOnce();
  void receivePingOnce();
  void waitForJob();
  // Empties the table and unlinks every watcher from this client (table lock held).
  void clearWatchers();

  bool bJobQueued = false;
  std::vector<uint32_t> acceptedSenders;  // network order, guarded by the job mutex
  uint32_t ulForeignCount = 0;
  uint32_t ulShortCount = 0;
  uint8_t aucDatagram[kDatagramSize + 16] = {};
};
