// cNetStatMonitor: whether network play is possible. It watches the Ethernet carrier, follows
// the store monitor and the online service's authorisation, checks on request whether the four
// game servers answer, and keeps the network status icon up to date; stepped once per frame on
// the main thread. The cabinet around it (settings, the wrapper, the bookkeeping, the event
// manager) is reached through iNetStatHost, so that tests run it on their own state.
//
// readConfigFile is the job that downloads a settings file with an MD5 head: the 32 hex digits
// of the body's digest, a line break, the body. A file that changes is kept as ".bak" and the
// new body written through a temporary file renamed over the old, so a failed write loses
// nothing.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/app/seam/OnlineService.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/network/SVAliveChecker.h"
#include "game/util/SingletonSupport.h"

class cJobDesc;

class iNetStatHost {
public:
  enum SERVER : int32_t { kSERVER_DB = 0, kSERVER_MATCH = 1, kSERVER_EVENT = 2, kSERVER_SCREENSHOT = 3 };

  virtual ~iNetStatHost() = default;
  virtual bool testFlag() const = 0;
  virtual bool useServerBox() const = 0;
  virtual bool isEthLinkUp() const = 0;
  virtual bool isAuthorized() const = 0;
  virtual int32_t wallSeconds() const = 0;
  // A carrier loss: a network error of class 0 counted and the backup written.
  virtual void countCarrierLoss() = 0;
  // The server's host and TCP port from the network settings; false when not set.
  virtual bool serverAddress(SERVER server, const char** host, uint16_t* port) const = 0;
  virtual int32_t eventEntriable() const = 0;
  // The store monitor's link and pair states (0 each without one).
  virtual int32_t storeLinkState() const = 0;
  virtual int32_t storePairState() const = 0;
  // The online service's download path ("uri").
  virtual const char* downloadPath() const = 0;
};

iNetStatHost* defaultNetStatHost();

// It answers both of the game's seams on the network's state: the race's iNetStatMonitor and
// the event code's and player data's iNetworkStatus (the application's network-status entry
// installs it for both).
class cNetStatMonitor : public tSingletonSupport<cNetStatMonitor>, public iNetStatMonitor, public iNetworkStatus {
public:
  static constexpr int32_t kServers = 4;
  static constexpr uint32_t kCheckLimitMs = 10000;
  static constexpr int32_t kCarrierIntervalS = 2;
  static int32_t s_slLastCarrierCheck;

  explicit cNetStatMonitor(iNetStatHost* host = nullptr);
  ~cNetStatMonitor() override;
  cNetStatMonitor(const cNetStatMonitor&) = delete;
  cNetStatMonitor& operator=(const cNetStatMonitor&) = delete;

  void initialize();
  void terminate();
  void execute();
  bool isOstravAuthorized() const override;
  void checkStoreNetwork();
  void checkEth0Carrier();
  void checkGameServers();
  void requestCheckDBServer(int32_t retry);
  void requestCheckMatchServer(int32_t retry);
  void requestCheckEventServer(int32_t retry);
  void requestCheckScreenshotServer(int32_t retry);
  void updateCommIcon();

  // iNetStatMonitor: the network is ready (carrier, store network confirmed and linked).
  bool isReady() const override;
  bool hasEthernetCarrier() const override { return bEth0Carrier; }

  // iNetworkStatus: the carrier; the network error pending while the store network is not
  // confirmed; the store network linked; the database, match and event servers' alive flags.
  bool isEthernetLinkUp() const override { return bEth0Carrier; }
  bool isNetworkErrorPending() const override { return bStoreUnconfirmed; }
  bool isStoreNetworkLinked() const override { return bStoreLinked; }
  bool isDBServerAlive() const override { return abServerAlive[iNetStatHost::kSERVER_DB]; }
  bool isMatchServerAlive() const override { return abServerAlive[iNetStatHost::kSERVER_MATCH]; }
  bool isEventServerAlive() const override { return abServerAlive[iNetStatHost::kSERVER_EVENT]; }

  std::atomic<bool> bStoreUnconfirmed{true};
  std::atomic<bool> bStoreLinked{false};
  std::atomic<bool> bStoreMatchReady{false};
  bool abServerAlive[kServers] = {};
  bool abCheckRunning[kServers] = {};
  std::atomic<bool> bEth0Carrier{false};
  int32_t aslRetry[kServers] = {};
  uint32_t aulLastAlive[kServers] = {};
  int32_t slStatusLevel = 0;
  int32_t slOnlineMatchUnavailable = 0;
  int32_t slStoreMatchUnavailable = 0;
  int32_t slEventState = 0;
  int32_t slScreenshotAvailable = 0;
  cSVAliveChecker* apChecker[kServers] = {};
  int32_t slDBClockDifference = -1;

private:
  void requestCheck(iNetStatHost::SERVER server, int32_t retry);
  void startCheck(iNetStatHost::SERVER server);
  iNetStatHost* pHost;
  bool bCarrierChecked = false;
};

namespace network {
constexpr int32_t kConfigFileMax = 16384;
constexpr int32_t kConfigHeadSize = 34;
// Whether a downloaded settings file is valid: longer than its head, and the body's MD5 equals
// the 32 hex digits (either case) at its start.
bool checkConfigDownload(const uint8_t* data, long size);
// The job: pArg is the file name (ending in ".ini"); slResult 0 after an update or an equal
// file, 5 on any failure.
int32_t readConfigFile(cJobDesc* job);
// The download (cHttpHelper::openURL unless replaced; tests).
using DownloadFunction = long (*)(const char* url, char* dst, long size);
DownloadFunction setDownloadFunction(DownloadFunction function);
}  // namespace network
