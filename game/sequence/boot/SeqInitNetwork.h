// seqInitNetwork: the network start-up of a cabinet on the store's server box. It checks the
// DHCP lease and the store routers, brings up the in-store LAN monitor, measures the hops to
// the store router, waits for the network service's authentication, corrects the cabinet's
// clock, checks the game servers and refreshes the ranking tables. No failure stops the chain:
// every one ends in a degraded state (stand-alone, store-only, offline) or in an error that
// stays on screen (the test mode and the root's watches stay active).
//
// The clock correction never sets the host's clock: the difference goes into the cabinet
// system's time offset (local time = system time + offset), the application's start time
// moves by as much and the game clock restarts at 0.
//
// Phases: 0 start, 1 DHCP check, 3 store routers, 4 network error, 5 in-store LAN, 6 in-store
// LAN error, 7 router hops, 8 service authentication, 9 authentication failed, 10 clock
// correction, 11 to 13 the database, match and event servers, 14 ranking update, 15 end.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "cabinet/Osinfo.h"
#include "game/app/Sequence.h"

class cVostErrorDialog;

class seqInitNetwork : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_START = 0,
    kPHASE_DHCP = 1,
    kPHASE_ROUTERS = 3,
    kPHASE_NETWORK_ERROR = 4,
    kPHASE_LAN = 5,
    kPHASE_LAN_ERROR = 6,
    kPHASE_HOPS = 7,
    kPHASE_AUTH = 8,
    kPHASE_AUTH_FAILED = 9,
    kPHASE_CLOCK = 10,
    kPHASE_DB_SERVER = 11,
    kPHASE_MATCH_SERVER = 12,
    kPHASE_EVENT_SERVER = 13,
    kPHASE_RANKING = 14,
    kPHASE_END = 15,
  };
  static constexpr int32_t kDhcpLimitMs = 30000;
  static constexpr int32_t kRouterLimitMs = 30000;
  static constexpr int32_t kErrorShownMs = 5000;
  static constexpr int32_t kLanLimitMs = 180000;
  static constexpr int32_t kLanUpLimitMs = 30000;
  static constexpr int32_t kAuthLimitMs = 30000;
  static constexpr int32_t kAuthFailedMs = 5000;
  static constexpr int32_t kClockWaitMs = 30000;
  static constexpr uint32_t kTraceWorkBytes = 4240;
  static constexpr int32_t kTraceTicksMax = 166;
  static constexpr int32_t kClockToleranceS = 15;
  // The store subnet 192.168.66.0/24 with its gateway and name server .254, and the address a
  // refused lease leaves on the interface (192.168.37.1), as dotted-quad words.
  static constexpr uint32_t kStoreSubnet = 0xC0A84200u;
  static constexpr uint32_t kStoreNetmask = 0xFFFFFF00u;
  static constexpr uint32_t kStoreGateway = 0xC0A842FEu;
  static constexpr uint32_t kRefusedAddress = 0xC0A82501u;

  seqInitNetwork();
  ~seqInitNetwork() override;

  // ---- The decisions, for the tests ----
  // The lease is the store's (addresses in network byte order).
  static bool isStoreLease(const AM_OSINFO_NETWORK_PROPERTY& lease);
  // The router check's verdict: kWAIT (still 127.0.0.1), kOK, or an error code (504, 505).
  enum ROUTER_VERDICT : int32_t { kROUTER_WAIT = -1, kROUTER_OK = 0 };
  static int32_t routerVerdict(uint32_t router, bool broadbandKnown, uint32_t broadband);
  // The clock difference in seconds and whether it needs the correction (|d| > 15).
  static int32_t clockDifference(int32_t zoneHour, int32_t offsetSeconds) { return (zoneHour - 9) * 3600 + offsetSeconds; }
  static bool needsClockCorrection(int32_t difference) { return difference > kClockToleranceS || difference < -kClockToleranceS; }
  // The LAN error's code, whether it continues, and whether the store LAN counts as ready.
  struct sLanError {
    int32_t code;
    bool continues;
    bool storeReady;
  };
  static sLanError lanError(int32_t monitorError);

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  void makeName() override;

  // ---- Fields ----
  cVostErrorDialog* pErrorDialog = nullptr;
  int32_t slErrorKind = 0;
  int32_t slDeadline = 0;
  int32_t slErrorCode = 0;
  int32_t slLanErrorNext = kPHASE_END;
  int32_t slCounter = 0;
  int32_t slHops = 0;
  std::unique_ptr<uint8_t[]> pTraceWork;
  bool bStoreLanReady = false;
  bool bAuthorized = false;
  bool bErrorContinues = false;
  bool bOffline = false;
  // The real-time deadline of the clock correction's wait (wall-clock ms).
  int32_t slRealDeadline = 0;

private:
  void tickDhcp();
  void tickRouters();
  void tickNetworkError();
  void tickLan();
  void tickLanError();
  void tickHops();
  void tickAuth();
  void tickClock();
  void tickServer(int32_t server, int32_t next);
  // Shows the error of slErrorCode (the message dialog closed first).
  void showError();
  void disposeError();
  // The error shown long enough to continue; then the "Initializing" dialog again.
  bool errorShownEnough();
  void failLease();
  void setPhaseNow(int32_t phase) { setPhase(phase); }
};
