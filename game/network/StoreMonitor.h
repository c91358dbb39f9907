// The in-store monitors: every cabinet of a shop runs one as a job of the game's pool, exchanging
// the 1024-byte sHostStatus with the other side. cStoreServerMonitor finds the shop's server
// box by broadcast, learns its pair from the box and keeps both alive; cStorePairLinkMonitor
// links seats 1 and 2 directly. Both switch the store match mode (the primary seat hosts the
// store match server and lets it run from the monitor job) and carry the live-cast requests
// and controls between the pair.
//
// Senders are checked: the pair link takes records only from its pair's address; the server-box
// monitor takes the box's answer from anyone only while it searches, afterwards only records
// of the box and of its pair, and answers status queries from anyone. A refused live cast is
// answered to its source only when the record's own address names that source.
//
// The cabinet around the monitor (settings, clocks, the application's state) is reached
// through iStoreMonitorHost, so that tests run the monitors on their own clocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "game/app/NetLiveRaceInfo.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/network/HostStatus.h"
#include "game/network/Socket.h"
#include "game/util/JobDesc.h"
#include "game/util/SingletonSupport.h"

class cStoreMatchServer;

enum CMD_LIVECAST_CTRL : uint32_t {
  kLIVECAST_WATCHER_READY = 1,
  kLIVECAST_REFUSED = 2,
  kLIVECAST_WATCHER_CANCELS = 3,
  kLIVECAST_CASTER_STARTS = 0x1001,
  kLIVECAST_CASTER_ENDS = 0x1002,
};

class iStoreMonitorHost {
public:
  virtual ~iStoreMonitorHost() = default;
  virtual bool useServerBox() const = 0;
  virtual int32_t seat() const = 0;
  // STORE_NETMONITOR_PORT of the pair link.
  virtual uint16_t monitorPort() const = 0;
  virtual uint16_t storeDbPort() const = 0;
  virtual uint32_t releaseVersion() const = 0;
  virtual uint16_t placeId() const = 0;
  // The cabinet's serial text, NUL-terminated.
  virtual void serial(char out[32]) const = 0;
  // The own IPv4 address in host order.
  virtual uint32_t ownAddress() const = 0;
  virtual uint32_t appModeWord() const = 0;
  virtual bool isRootSequenceRunning() const = 0;
  // The wall clock in seconds (time()).
  virtual int32_t nowSeconds() const = 0;
  // The store database client goes to the box.
  virtual void pointStoreDatabase(uint32_t address, uint16_t port) = 0;
};

// The host over the application, its settings and the online service.
iStoreMonitorHost* defaultStoreMonitorHost();

class cStoreMonitor : public tSingletonSupport<cStoreMonitor> {
public:
  static constexpr int32_t kIdlePeriodMs = 500;
  static constexpr int32_t kServerPeriodMs = 10;
  static constexpr uint32_t kSeatAddressBase = 0xC0A84230u;  // 192.168.66.48

  enum LINK_STATE : int32_t { kLINK_NOT_STARTED = 0, kLINK_STARTING = 1, kLINK_RUNNING = 2, kLINK_STOPPED = 3 };
  enum PAIR_STATE : int32_t { kPAIR_ALONE = 0, kPAIR_SEARCHING = 1, kPAIR_CANDIDATE = 2, kPAIR_LINKED = 3 };
  enum ERROR_CODE : int32_t {
    kERROR_NONE = 0,
    kERROR_NO_BOX = 1,
    kERROR_SEAT_USED_TWICE = 2,
    kERROR_NO_PAIR = 3,
    kERROR_VERSION = 5,
  };
  enum LIVECAST_STATE : int32_t { kLIVECAST_IDLE = 0, kLIVECAST_CASTING = 1, kLIVECAST_WATCHING = 2 };

  explicit cStoreMonitor(iStoreMonitorHost* host);
  virtual ~cStoreMonitor();
  cStoreMonitor(const cStoreMonitor&) = delete;
  cStoreMonitor& operator=(const cStoreMonitor&) = delete;

  virtual bool initialize() = 0;
  virtual void terminate() = 0;
  virtual void destroy() = 0;
  virtual void setAcceptPairingMode() {}
  virtual void forceStandAloneMode() {}
  virtual bool isPrimarySeat() const { return false; }
  virtual void setEnableStoreMatchMode(bool on);
  virtual const sHostStatus* getOwnHost() const = 0;
  virtual const sHostStatus* getPairHost() const = 0;
  virtual const sHostStatus* getBoxHost() const { return nullptr; }
  virtual void debugPrint(long, long) {}
  virtual void requestLiveCasting(const cNetLiveRaceInfo& info);
  virtual void sendLiveCastingCtrl(CMD_LIVECAST_CTRL code);

  // One received datagram through the record processing, as the job does it (a short one as
  // takeDatagram reads it; dropped ones are counted).
  virtual void processDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size) = 0;
  uint32_t getShortCount() const { return ulShortCount; }
  uint32_t getForeignCount() const { return ulForeignCount; }
  uint16_t getBoundPort() const;
  // The seam the race reads, over this monitor.
  iStoreMonitor* seam() { return &seam_; }

  // Read directly by the sequences and the other network parts (each one word, read and written
  // whole by the job and the game thread).
  std::atomic<int32_t> slLinkState{kLINK_NOT_STARTED};
  std::atomic<int32_t> slPairState{kPAIR_ALONE};
  std::atomic<int32_t> slErrorCode{kERROR_NONE};
  std::atomic<int32_t> slLiveCastState{kLIVECAST_IDLE};
  cNetLiveRaceInfo liveRaceInfo;
  std::atomic<bool> bLiveRaceInfo{false};
  std::atomic<bool> bLiveCastRunning{false};
  std::atomic<bool> bJobRunning{false};
  cJobDesc jobDesc;
  cUDPSocket* pSocket = nullptr;
  uint16_t usPort = 0;
  std::atomic<int32_t> slPeriodMs{kIdlePeriodMs};
  sHostStatus own;
  sHostStatus pair;
  sHostStatus box;
  int32_t slBoxClockOffset = 0;
  int32_t slPairClockOffset = 0;
  int32_t slAliveCounter = 0;
  cStoreMatchServer* pServer = nullptr;
  std::atomic<bool> bServerActive{false};
  std::atomic<int32_t> slStoreMatchRequests{0};

protected:
  // Whether this cabinet hosts the store match server now.
  virtual bool runsServer() const = 0;
  // Where the pair's records go (host order address, port); false when there is no pair.
  virtual bool pairDestination(uint32_t* address, uint16_t* port) const = 0;

  bool openSocket(uint16_t port);
  void closeSocket();
  // Sends the own record as that type (time = now) to an address (host order) and port.
  void sendOwn(uint32_t type, uint32_t address, uint16_t port, const uint32_t* param = nullptr,
               const cNetLiveRaceInfo* payload = nullptr);
  void sendOwnToPair(uint32_t type, const uint32_t* param = nullptr, const cNetLiveRaceInfo* payload = nullptr);
  // Reads every waiting datagram into processDatagram.
  void drainSocket();
  void runServer();
  void stopServer();
  void makeServer();
  // A store match request bit on or off (bit 0 own, bit 1 the pair's).
  void setRequest(int32_t bit, bool on);
  void onLiveCastRequest(const cHostEntry& from, const sHostStatus& r);
  void onLiveCastCtrl(const sHostStatus& r);
  // The record a datagram gives: a whole one as it is; a shorter one carries its bytes over the
  // previous datagram's, which the fields beyond its end keep, but only when that came from the
  // same sender (another sender's bytes are never mixed into a record) and only when it holds
  // at least the header through the flags word (sHostStatus::kMinSize). False (counted as
  // short) for a datagram that gives no record.
  bool takeDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size, sHostStatus& r);
  // Sleeps the period (a yield for 0).
  void sleepPeriod() const;
  // Waits for the queued job: tries up to limit times (0: no limit), 500 ms apart.
  void waitForJob(int32_t limit);
  // Sets the job running flag and queues the monitor job on the pool, unless the job of an
  // earlier initialize is still on the descriptor: that one runs on (a second one queued on the
  // same descriptor would run passes beside it). A job told to stop is let end first (waitLimit
  // as for waitForJob). False without a pool, or when a stopping job did not end.
  bool startJob(cJobDesc::JobFunc func, int32_t waitLimit);
  void fillSerial();

  iStoreMonitorHost* pHost;
  bool bJobQueued = false;
  uint32_t ulShortCount = 0;
  uint32_t ulForeignCount = 0;
  // The last datagram taken, whole, and its sender's address (network order).
  uint8_t aucLastDatagram[sHostStatus::kSize] = {};
  uint32_t ulLastSender = 0;
  bool bLastDatagram = false;
  int32_t slPassCount = 0;
  std::mutex sendMutex;
  std::recursive_mutex serverMutex;
  // Held over each pass of the job and over initialize, which sets the monitor up again under
  // a running job.
  std::mutex passMutex;

private:
  class cSeam : public iStoreMonitor {
  public:
    explicit cSeam(cStoreMonitor* m) : m_(m) {}
    int32_t getLinkState() const override { return m_->slPairState; }
    int32_t getLiveCastState() const override { return m_->slLiveCastState; }
    void requestLiveCasting(const cNetLiveRaceInfo& info) override { m_->requestLiveCasting(info); }
    void sendLiveCastingCtrl(CMD_LIVECAST_CTRL code) override {
      m_->sendLiveCastingCtrl(static_cast<::CMD_LIVECAST_CTRL>(code));
    }
    uint32_t getPairHost() const override;

  private:
    cStoreMonitor* m_;
  };
  cSeam seam_{this};
};

class cStoreServerMonitor : public cStoreMonitor {
public:
  static constexpr uint16_t kPort = 13346;
  static constexpr int32_t kSilenceLimitS = 20;
  static constexpr int32_t kBoxSearchLimitS = 30;
  static constexpr int32_t kTerminateTries = 11;

  explicit cStoreServerMonitor(iStoreMonitorHost* host);
  ~cStoreServerMonitor() override;

  bool initialize() override;
  void terminate() override;
  void destroy() override;
  void forceStandAloneMode() override { slPairState = kPAIR_ALONE; }
  bool isPrimarySeat() const override;
  const sHostStatus* getOwnHost() const override { return &own; }
  const sHostStatus* getPairHost() const override { return &pair; }
  const sHostStatus* getBoxHost() const override { return &box; }
  void processDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size) override;

  static int32_t monitorJob(cJobDesc* job);
  // One pass of the job's loop (without the sleep).
  void pass();
  void checkHosts();

  std::atomic<bool> bPrimarySeat{false};
  int32_t slLastBoxContact = 0;

protected:
  bool runsServer() const override { return isPrimarySeat(); }
  bool pairDestination(uint32_t* address, uint16_t* port) const override;

private:
  void onAlive(const cHostEntry& from, const sHostStatus& r);
  uint32_t ulBroadcast = 0xFFFFFFFFu;
  bool bSetUp = false;
};

class cStorePairLinkMonitor : public cStoreMonitor {
public:
  static constexpr int32_t kRequestIntervalMs = 1000;
  static constexpr int32_t kRequestsBeforeAlone = 16;
  static constexpr int32_t kSilenceLimitS = 10;

  explicit cStorePairLinkMonitor(iStoreMonitorHost* host);
  ~cStorePairLinkMonitor() override;

  bool initialize() override;
  void terminate() override;
  void destroy() override;
  void setAcceptPairingMode() override;
  void forceStandAloneMode() override;
  bool isPrimarySeat() const override;
  const sHostStatus* getOwnHost() const override { return &own; }
  const sHostStatus* getPairHost() const override { return &pair; }
  void processDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size) override;

  static int32_t monitorJob(cJobDesc* job);
  void pass();

  cHostEntry pairEntry;
  int32_t slLastRequest = 0;
  int32_t slRequestCount = 0;

protected:
  bool runsServer() const override { return own.ucSeat == 1 && slPairState != kPAIR_ALONE; }
  bool pairDestination(uint32_t* address, uint16_t* port) const override;
};
