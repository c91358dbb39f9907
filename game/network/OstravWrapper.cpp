// The online-service wrapper: construction, the start-up thread, the frame step and the
// authentication's fields.
#include "game/network/OstravWrapper.h"

#include "game/app/Application.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetworkClock.h"
#include "game/network/NetworkSettings.h"
#include "game/playerdata/PlayerDB.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/System.h"
#include "platform/Platform.h"
#include "service/ServiceSettings.h"
#include "service/ovAbEx.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The offline store's nickname (Shift_JIS).
const unsigned char kOfflineNickName[] = {0x83, 0x49, 0x83, 0x74, 0x83, 0x89, 0x83, 0x43,
                                          0x83, 0x93, 0x93, 0x58, 0x95, 0xDC, 0x00};

pthread_t g_startupThread;
bool g_startupJoinable = false;  // main thread only
std::atomic<bool> g_startupRunning{false};
char g_szSerialId[12] = {};

struct CountryRow {
  const char* code;
  int32_t prefCode;  // -1: unchanged
  int32_t timeZone;
};
const CountryRow kCountries[] = {{"JPN", -1, 9}, {"CHN", 47, 8}, {"HKG", 48, 8}, {"KOR", 49, 9},
                                 {"MYS", 50, 8}, {"SGP", 51, 8}, {"TWN", 52, 8}};

bool isLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

void copyText(char* dst, size_t capacity, const char* src) {
  const size_t n = strnlen(src, capacity - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

bool testStart() { return cApplication::pInst != nullptr && cApplication::pInst->bTestFlag; }

bool onlineNetwork() {
  const cSystem* system = cSystem::getInstance();
  return system == nullptr || system->ucOnlineNetwork != 0;
}

// The gate of the test start: the network must be set up and the first lease obtained.
bool gateOpen() { return !testStart() || (onlineNetwork() && orvo::cBackup_eeprom::isGetFirstDHCP); }

void setNetError(cOstravWrapper* w, int32_t error) {
  int32_t none = cOstravWrapper::kNetErrorNone;
  w->_nNetError.compare_exchange_strong(none, error);
}

// Sleeps between attempts; false once the thread is told to end.
bool pause() {
  if (g_isTerminate.load()) return false;
  network::networkSleep(5);
  return !g_isTerminate.load();
}

void putAddress(ovAbExAddrSlot* slot, uint32_t hostOrder) {
  std::memset(slot, 0, sizeof(*slot));
  const uint32_t net = htonl(hostOrder);
  std::memcpy(slot->bytes, &net, 4);
}

int32_t toTime(const ovAbExRtcDate& d) {
  tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  t.tm_isdst = 0;
  return static_cast<int32_t>(static_cast<int64_t>(mktime(&t)));
}

void startupBody(cOstravWrapper* w) {
  if (w->_bServiceStarted.load(std::memory_order_acquire)) return;
  // 1. The link.
  while (!cOstravWrapper::isEthLinkUp(network::networkSettings().interfaceName.c_str())) {
    setNetError(w, 500);
    if (!pause()) return;
  }
  // 2. The store router, which must sit in 10.0.0.0/8.
  for (;;) {
    if (gateOpen()) {
      cHostEntry e;
      if (e.determine(network::networkSettings().routerHost.c_str(), 0) != 0) {
        setNetError(w, 504);
      } else if ((ntohl(e._addr.sin_addr.s_addr) >> 24) == 10) {
        w->_nRouterAddr = ntohl(e._addr.sin_addr.s_addr);
        break;
      } else {
        setNetError(w, 507);
      }
    }
    if (!pause()) return;
  }
  // 3. The authentication host.
  for (;;) {
    if (gateOpen()) {
      cHostEntry e;
      if (e.determine(serviceSettings().authHost.c_str(), 0) == 0) {
        w->_nAuthServerAddr = ntohl(e._addr.sin_addr.s_addr);
        break;
      }
      setNetError(w, 506);
    }
    if (!pause()) return;
  }
  // 4. The billing host (no error code of its own).
  for (;;) {
    if (gateOpen()) {
      cHostEntry e;
      if (e.determine(serviceSettings().billingHost.c_str(), 0) == 0) {
        w->_nBillingServerAddr = ntohl(e._addr.sin_addr.s_addr);
        break;
      }
    }
    if (!pause()) return;
  }
  // 5, 6. The identity: the client takes at most 11 characters of the cabinet's id.
  const cSystem* system = cSystem::getInstance();
  copyText(g_szSerialId, sizeof(g_szSerialId), system != nullptr ? system->Arcade.getBoardId() : "");
  std::printf("Kestravon SerialID:%s\n", g_szSerialId);
  std::memset(&w->_initParam, 0, sizeof(w->_initParam));
  w->_initParam.pGameId = "KWZP";
  w->_initParam.pGameVer = "3.00";
  w->_initParam.pSerialId = g_szSerialId;
  w->_initParam.nFamily = 4;
  putAddress(&w->_initParam.router, w->_nRouterAddr);
  putAddress(&w->_initParam.authServer, w->_nAuthServerAddr);
  putAddress(&w->_initParam.billServer, w->_nBillingServerAddr);
  w->_initParam.nHops = w->_nRouterHops == 0 ? -1 : w->_nRouterHops;
  // 7 to 10.
  if (!onlineNetwork()) return;
  w->_nClientMode = 0;
  if (ovAbExInit(w->_pClientWork, &w->_nClientMode, &w->_initParam) < 0) return;
  std::memset(&w->_option, 0, sizeof(w->_option));
  w->_option.a = 1;
  int32_t rc = ovAbExSetOption(3, &w->_option);
  if (rc >= 0) {
    std::memset(&w->_option, 0, sizeof(w->_option));
    w->_option.pArea = w->_pCompressWork;
    rc = ovAbExSetOption(8, &w->_option);
  }
  if (rc < 0) {
    ovAbExFinish();
    return;
  }
  w->_bServiceStarted.store(true, std::memory_order_release);
}

}  // namespace

int g_fdWatchShutdown = -1;
cUDPSocket* g_pWatchReport = nullptr;
std::atomic<bool> g_isTerminate{false};
cHostEntry g_hostEntry_gfetcher_broadcast;
cHostEntry g_hostEntry_gfetcher;
char g_aszTitleNetwork[64] = "192.168.66.0/24";
uint8_t g_OstravTransReport[44] = {};

void* thread_startup(void* wrapper) {
  startupBody(static_cast<cOstravWrapper*>(wrapper));
  g_startupRunning = false;
  return nullptr;
}

cOstravWrapper::cOstravWrapper() { setOfflineStoreInfo(); }

cOstravWrapper::~cOstravWrapper() = default;

void cOstravWrapper::setOfflineStoreInfo() {
  _szUri[0] = '\0';
  _szHost[0] = '\0';
  std::memcpy(_szStoreNickName, kOfflineNickName, sizeof(kOfflineNickName));
  _szStoreName[0] = '\0';
  _szRegionName[0] = '\0';
  _nPrefCode = 53;
  _nPlaceId = kNoPlace;
}

void cOstravWrapper::initialize(bool noThread) {
  if (_pClientWork == nullptr) _pClientWork = zuvo::Platform::raw_malloc(kClientWorkSize);
  if (_pClientWork == nullptr) return;
  if (_pCompressWork == nullptr) _pCompressWork = zuvo::Platform::raw_malloc(kCompressWorkSize);
  if (_pCompressWork == nullptr) return;
  initWatchReport();
  openWatchShutdown();
  _bNoThread = noThread;
  if (noThread) return;
  // A second start (the test start) never runs two start-up threads at once.
  if (g_startupRunning.load()) return;
  if (g_startupJoinable) {
    pthread_join(g_startupThread, nullptr);
    g_startupJoinable = false;
  }
  g_isTerminate = false;
  g_startupRunning = true;
  if (pthread_create(&g_startupThread, nullptr, thread_startup, this) == 0) {
    g_startupJoinable = true;
  } else {
    g_startupRunning = false;
  }
}

void cOstravWrapper::terminate() {
  if (g_fdWatchShutdown >= 0) ::close(g_fdWatchShutdown);
  g_fdWatchShutdown = -1;
  delete g_pWatchReport;
  g_pWatchReport = nullptr;
  g_isTerminate = true;
  // The work areas go only once the start-up thread can no longer be inside the client.
  if (g_startupJoinable) {
    pthread_join(g_startupThread, nullptr);
    g_startupJoinable = false;
  }
  ovAbExFinish();
  _bServiceStarted = false;
  zuvo::Platform::raw_free(_pCompressWork);
  zuvo::Platform::raw_free(_pClientWork);
  _pCompressWork = nullptr;
  _pClientWork = nullptr;
}

void cOstravWrapper::execute() {
  execWatchReport();
  execWatchShutdown();
  if (!_bServiceStarted.load(std::memory_order_acquire) || _bNoThread) return;
  ovAbExExecServer();
  const long stat = ovAbExGetStat();
  const bool wasAuthorized = _bAuthorized;
  if (stat == -499 || stat == 101) {
    _bAuthorized = false;
    checkAuthResult(stat);
  } else if (!_bAuthorized) {
    checkAuthResult(stat);
  } else {
    if (stat == 104) _bBillingPending = false;
    return;
  }
  if (_bAuthorized && !wasAuthorized) {
    if (cSystem* system = cSystem::getInstance(); system != nullptr)
      system->slSystemTimeOffset = static_cast<int32_t>(static_cast<int64_t>(_tServerTime) - time(nullptr));
    if (cPlayerDB* db = cPlayerDB::getInstance(); db != nullptr) db->reportSLS(&_jobDesc);
  }
}

void cOstravWrapper::checkAuthResult(long stat) {
  if (stat == 103) {
    checkAuthResponce();
    ovAbExRtcDate date{};
    const int32_t rc = ovAbExGetServerTime(&date);
    if (rc == 0) {
      _tServerTime = toTime(date);
      _bAuthorized = true;
      return;
    }
    std::printf("### ovAbExGetServerTime() Error %ld ###\n", static_cast<long>(rc));
  } else if (stat == -497) {
    stat = ovAbExGetLastError();
  }
  (void)stat;
  if (_bAuthorized) return;
  if (_nPlaceId != kNoPlace) setOfflineStoreInfo();
}

bool cOstravWrapper::checkAuthResponce() {
  char* v = nullptr;
  auto get = [&v](const char* key) { return ovAbExGetAuthResponse(key, &v) == 0 && v != nullptr && *v != '\0'; };
  if (get("country=")) copyText(_szCountry, 4, v);
  if (get("uri=")) copyText(_szUri, sizeof(_szUri), v);
  if (get("host=")) copyText(_szHost, sizeof(_szHost), v);
  if (get("name=")) {
    if (online_seam::checkFitEnableToWrite(v)) {
      copyText(_szStoreName, sizeof(_szStoreName), v);
    } else {
      _szStoreName[0] = '\0';
    }
  }
  if (get("nickname=")) {
    if (online_seam::checkFitEnableToWrite(v)) {
      copyStoreNickName(_szStoreNickName, v);
    } else {
      _szStoreNickName[0] = '\0';
    }
  }
  if (get("region0=")) (void)std::strtol(v, nullptr, 10);
  if (get("region_name0=")) copyText(_szRegionName, sizeof(_szRegionName), v);
  get("region_name1=");
  get("region_name2=");
  get("region_name3=");
  if (get("place_id=")) {
    char hex[64];
    std::snprintf(hex, sizeof(hex), "0x%.60s", v);
    _nPlaceId = static_cast<uint32_t>(std::strtoul(hex, nullptr, 16));
  }
  get("setting=");
  if (get("country=")) copyText(_szCountry, 4, v);
  if (get("timezone=")) {
    long tz = std::strtol(v, nullptr, 10);
    if (tz < -24) tz = -24;
    if (tz > 24) tz = 24;
    _nTimeZone = static_cast<int32_t>(tz);
  }
  const CountryRow* row = nullptr;
  for (const CountryRow& c : kCountries)
    if (row == nullptr && std::strncmp(_szCountry, c.code, 3) == 0) row = &c;
  if (row == nullptr) {
    _nPrefCode = 53;
    _nTimeZone = 8;
  } else {
    if (row->prefCode >= 0) _nPrefCode = row->prefCode;
    _nTimeZone = row->timeZone;
  }
  return true;
}

void cOstravWrapper::copyStoreNickName(char* dst, const char* src) const {
  size_t used = 0;
  size_t out = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  while (s[used] != '\0' && used < 30) {
    const unsigned char c = s[used];
    if (isLead(c) && isTrail(s[used + 1])) {
      dst[out++] = static_cast<char>(c);
      dst[out++] = static_cast<char>(s[used + 1]);
      used += 2;
      continue;
    }
    if (c != '#') dst[out++] = static_cast<char>(c);
    ++used;
  }
  dst[out] = '\0';
}

long cOstravWrapper::checkBillingResult(long result) {
  if (result == -697 || result == -597) result = ovAbExGetLastError();
  if (result < 0) {
    _bBillingPending = false;
    _bBillingRequested = false;
  }
  return result;
}

long cOstravWrapper::sendBillingRequest(OSTRAV_ID_BILLING_ITEM, long) { return 3; }

bool cOstravWrapper::isEthLinkUp(const char* ifname) {
  if (ifname == nullptr) return false;
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ifreq req{};
  std::strncpy(req.ifr_name, ifname, IFNAMSIZ - 1);
  const bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0 && (req.ifr_flags & IFF_UP) != 0 &&
                  (req.ifr_flags & IFF_RUNNING) != 0;
  ::close(fd);
  return ok;
}

bool cOstravWrapper::availableWatchShutdown() const { return g_fdWatchShutdown >= 0; }
