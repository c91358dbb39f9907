// cOstravWrapper: the game's single handle on the online service. It owns the service client's
// work memory, runs a start-up thread that waits for the Ethernet link, resolves the store
// router and the service hosts and starts the client, and then, once per frame, drives the
// client, follows its authentication and copies what the service said about the store into
// plain fields the game reads. Beside that it keeps two local watches: a TCP link to the
// cabinet's shutdown service and a UDP report exchange with the store's download fetcher.
#pragma once

#include "game/network/Socket.h"
#include "game/util/JobDesc.h"
#include "game/util/SingletonSupport.h"
#include "service/ovAbExTypes.h"

#include <atomic>
#include <cstdint>

enum OSTRAV_ID_BILLING_ITEM : int32_t {
  OSTRAV_ID_BILLING_ITEM_PLAY = 0,
  OSTRAV_ID_BILLING_ITEM_1 = 1,
  OSTRAV_ID_BILLING_ITEM_CONTINUE = 2,
  OSTRAV_ID_BILLING_ITEM_3 = 3,
};

class cOstravWrapper : public tSingletonSupport<cOstravWrapper> {
public:
  static constexpr uint32_t kClientWorkSize = 330120;
  static constexpr uint32_t kCompressWorkSize = 307200;
  static constexpr uint32_t kNoPlace = 0xF000;
  static constexpr int32_t kNetErrorNone = 599;

  cOstravWrapper();
  virtual ~cOstravWrapper();
  cOstravWrapper(const cOstravWrapper&) = delete;
  cOstravWrapper& operator=(const cOstravWrapper&) = delete;

  void initialize(bool noThread);
  void execute();
  void terminate();
  bool checkAuthResponce();
  void checkAuthResult(long stat);
  long checkBillingResult(long result);
  long sendBillingRequest(OSTRAV_ID_BILLING_ITEM item, long count);
  void setOfflineStoreInfo();
  void copyStoreNickName(char* dst, const char* src) const;
  static bool isEthLinkUp(const char* ifname);
  bool availableWatchShutdown() const;
  void initWatchReport();
  void execWatchReport();

  std::atomic<bool> _bServiceStarted{false};
  bool _bAuthorized = false;
  bool _bBillingRequested = false;
  bool _bBillingPending = false;
  bool _bInGame = false;
  bool _bShutdownAllowed = false;
  bool _bShutdownAccepted = false;
  bool _bTransferOverdue = false;
  bool _bTestServerMode = false;
  bool _bNoThread = false;
  char _szStoreName[64] = {};
  char _szStoreNickName[40] = {};
  char _szRegionName[40] = {};
  int32_t _nPrefCode = 53;
  uint32_t _nPlaceId = kNoPlace;
  void* _pClientWork = nullptr;
  void* _pCompressWork = nullptr;
  uint32_t _nAuthServerAddr = 0x7F000001;  // 127.0.0.1 until resolved
  uint32_t _nBillingServerAddr = 0x7F000001;
  uint32_t _nRouterAddr = 0x7F000001;
  char _szUri[256] = {};
  char _szHost[256] = {};
  int32_t _tServerTime = 0;
  int32_t _nRouterHops = 0;
  char _szCountry[4] = {};
  int32_t _nTimeZone = 9;
  ovAbExInitParam _initParam{};
  ovAbExOption _option{};
  uint32_t _nClientMode = 0;
  cJobDesc _jobDesc;
  std::atomic<int32_t> _nNetError{kNetErrorNone};

  // The frame clock of the report watch (the engine's frame time unless replaced; tests).
  using FrameClock = uint32_t (*)();
  static void setFrameClock(FrameClock clock);
  // Back to the report watch's first state (tests).
  static void resetWatchReportForTest();

private:
  void openWatchShutdown();
  void execWatchShutdown();
};

// Decodes a fetcher's transfer report (big-endian words) into the 44-byte record layout of
// g_OstravTransReport; false for a datagram too short to be one (under 43 bytes).
bool decodeTransReport(const uint8_t* data, long size, uint8_t out[44]);

// The start-up thread's body (the wrapper is its argument).
void* thread_startup(void* wrapper);

// The unit's state beside the object.
extern int g_fdWatchShutdown;
extern cUDPSocket* g_pWatchReport;
extern std::atomic<bool> g_isTerminate;
extern cHostEntry g_hostEntry_gfetcher_broadcast;
extern cHostEntry g_hostEntry_gfetcher;
extern char g_aszTitleNetwork[64];  // the store network (settings), "192.168.66.0/24" by default
extern uint8_t g_OstravTransReport[44];

// A small blocking HTTP GET (attract-mode news, configuration download).
class cHttpHelper {
public:
  virtual ~cHttpHelper() = default;
  // The body's byte count, or -94 (bad arguments or URL), -98 (no connection), -97 (short
  // send), -96 (receive error, close before a complete head, time limit, no blank line).
  static long openURL(const char* url, char* dst, long size);
  // The URL's host, port and path (after "http://", at most 511 characters); false for a URL
  // openURL refuses with -94. host, path: 512 bytes each.
  static bool splitURL(const char* url, char* host, unsigned long* port, char* path);
  // The reply's body into dst (at most size - 1 bytes, up to its first NUL, terminated): the
  // body's byte count, or -96 without the blank line after the head.
  static long takeBody(const char* reply, unsigned long total, char* dst, long size);
};

// The news text the attract screen downloads.
class cAdvNewsBuffer {
public:
  static constexpr uint32_t kTextSize = 16384;
  virtual ~cAdvNewsBuffer() = default;
  uint32_t ulLastTime = 0;  // system time of the last download, 0 = never
  uint32_t ulSize = 0;
  char strText[kTextSize] = {};
};

struct _sDebug {
  // The debug console print; it prints nothing in this program.
  static void putConsole(const char* fmt, ...);
};
