// The wrapper's two local watches: the TCP link to the cabinet's shutdown service and the UDP
// report exchange with the store's download fetcher.
#include "engine/system/System.h"
#include "game/network/NetworkSettings.h"
#include "game/network/OstravWrapper.h"
#include "service/ovAbEx.h"

#include <arpa/inet.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

enum : int32_t { kLooking = 1, kKnown = 2 };

int32_t enmReportState = kLooking;
int32_t nErrNum = 0;  // failed sends to the fetcher; never reset
uint32_t nTimePrev = 0;
uint32_t g_storeNet = 0;   // host order
uint32_t g_storeMask = 0;  // host order
uint8_t g_shutdownWord[4] = {};
int32_t g_shutdownHave = 0;

uint32_t engineFrameTime() { return _sSystem::getFrameTime(); }
cOstravWrapper::FrameClock g_frameClock = engineFrameTime;

bool readable(int fd) {
  if (fd < 0 || fd >= FD_SETSIZE) return false;
  fd_set r;
  FD_ZERO(&r);
  FD_SET(fd, &r);
  timeval tv{0, 0};
  return ::select(fd + 1, &r, nullptr, nullptr, &tv) > 0;
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t storedWord(int offset) {
  uint32_t v;
  std::memcpy(&v, g_OstravTransReport + offset, 4);
  return v;
}

bool sendByte(const cHostEntry& to) {
  if (g_pWatchReport == nullptr || g_pWatchReport->_nDescriptor < 0) return false;
  const uint8_t one = 1;
  return ::sendto(g_pWatchReport->_nDescriptor, &one, 1, 0, reinterpret_cast<const sockaddr*>(&to._addr),
                  sizeof(to._addr)) == 1;
}

bool insideStoreNetwork(const cHostEntry& e) {
  return (ntohl(e._addr.sin_addr.s_addr) & g_storeMask) == g_storeNet;
}

int64_t nowSeconds(const cOstravWrapper* w) {
  ovAbExRtcDate d{};
  if (w->_bServiceStarted.load(std::memory_order_acquire) && ovAbExGetServerTime(&d) == 0) {
    tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    t.tm_isdst = 0;
    return static_cast<int64_t>(mktime(&t));
  }
  return static_cast<int64_t>(time(nullptr));
}

}  // namespace

bool decodeTransReport(const uint8_t* data, long size, uint8_t out[44]) {
  if (data == nullptr || out == nullptr || size < 43) return false;
  auto store = [out](int offset, uint32_t v) { std::memcpy(out + offset, &v, 4); };
  out[0] = data[0];
  store(4, be32(data + 1));
  store(8, be32(data + 5));
  store(12, be32(data + 9));
  store(16, be32(data + 17));
  store(20, be32(data + 21));
  store(24, be32(data + 25));
  store(36, be32(data + 29));
  store(28, be32(data + 33));
  store(32, be32(data + 37));
  out[40] = data[41];
  out[41] = data[42];
  return true;
}

void cOstravWrapper::setFrameClock(FrameClock clock) { g_frameClock = clock != nullptr ? clock : engineFrameTime; }

void cOstravWrapper::resetWatchReportForTest() {
  enmReportState = kLooking;
  nErrNum = 0;
  nTimePrev = 0;
  g_shutdownHave = 0;
  std::memset(g_OstravTransReport, 0, sizeof(g_OstravTransReport));
}

// ---- Shutdown watch ------------------------------------------------------------------------

void cOstravWrapper::openWatchShutdown() {
  if (g_fdWatchShutdown >= 0) return;
  const network::NetworkSettings& s = network::networkSettings();
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(s.shutdownPort);
  if (inet_pton(AF_INET, s.shutdownHost.c_str(), &sin.sin_addr) != 1) return;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&sin), sizeof(sin)) != 0) {
    ::close(fd);
    return;
  }
  g_fdWatchShutdown = fd;
  g_shutdownHave = 0;
}

void cOstravWrapper::execWatchShutdown() {
  if (g_fdWatchShutdown < 0 || !readable(g_fdWatchShutdown)) return;
  const ssize_t n = ::recv(g_fdWatchShutdown, g_shutdownWord + g_shutdownHave,
                           static_cast<size_t>(4 - g_shutdownHave), MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) {
    ::close(g_fdWatchShutdown);
    g_fdWatchShutdown = -1;
    g_shutdownHave = 0;
    return;
  }
  // The word may arrive in pieces: it counts once all four bytes are here.
  g_shutdownHave += static_cast<int32_t>(n);
  if (g_shutdownHave < 4) return;
  g_shutdownHave = 0;
  const uint32_t word = static_cast<uint32_t>(g_shutdownWord[0]) | static_cast<uint32_t>(g_shutdownWord[1]) << 8 |
                        static_cast<uint32_t>(g_shutdownWord[2]) << 16 | static_cast<uint32_t>(g_shutdownWord[3]) << 24;
  if (word != 0xFF000001u) return;
  uint8_t answer[4];
  if (_bShutdownAllowed) {
    putLe32(answer, 0xFE010001u);
    ::send(g_fdWatchShutdown, answer, 4, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(g_fdWatchShutdown, SHUT_RDWR);
    _bShutdownAccepted = true;
  } else {
    putLe32(answer, 0xFF01FF01u);
    ::send(g_fdWatchShutdown, answer, 4, MSG_DONTWAIT | MSG_NOSIGNAL);
  }
}

// ---- Report watch --------------------------------------------------------------------------

void cOstravWrapper::initWatchReport() {
  const network::NetworkSettings& s = network::networkSettings();
  std::snprintf(g_aszTitleNetwork, sizeof(g_aszTitleNetwork), "%s", s.storeNetwork.c_str());
  const std::string text = g_aszTitleNetwork;
  const size_t slash = text.find('/');
  in_addr net{};
  int prefix = 24;
  if (slash != std::string::npos) {
    char* end = nullptr;
    const long p = std::strtol(text.c_str() + slash + 1, &end, 10);
    if (*end == '\0' && p >= 0 && p <= 32) prefix = static_cast<int>(p);
  }
  if (inet_pton(AF_INET, text.substr(0, slash).c_str(), &net) != 1) net.s_addr = 0;
  g_storeMask = prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix);
  g_storeNet = ntohl(net.s_addr) & g_storeMask;
  const uint32_t broadcast = g_storeNet | ~g_storeMask;
  for (cHostEntry* e : {&g_hostEntry_gfetcher_broadcast, &g_hostEntry_gfetcher}) {
    std::memset(&e->_addr, 0, sizeof(e->_addr));
    e->_addr.sin_family = AF_INET;
    e->_addr.sin_port = htons(s.fetcherPort);
    e->_addr.sin_addr.s_addr = htonl(broadcast);
  }
  delete g_pWatchReport;
  g_pWatchReport = new cUDPSocket();
  if (g_pWatchReport->open() == 0) {
    const int on = 1;
    ::setsockopt(g_pWatchReport->_nDescriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
  }
}

void cOstravWrapper::execWatchReport() {
  if (g_pWatchReport == nullptr) return;
  const uint32_t now = g_frameClock();
  if (now >= nTimePrev && now - nTimePrev < 30000) return;
  nTimePrev = now;
  uint8_t buf[256];
  cHostEntry from;
  if (enmReportState == kLooking) {
    if (g_pWatchReport->polling() == 0) {
      sendByte(g_hostEntry_gfetcher_broadcast);
      return;
    }
    // Only a sender inside the store network is taken for the fetcher.
    if (g_pWatchReport->receiveFrom(&from, buf, sizeof(buf)) < 0 || !insideStoreNetwork(from)) return;
    delete g_pWatchReport;
    g_hostEntry_gfetcher._addr.sin_addr = from._addr.sin_addr;
    g_hostEntry_gfetcher._addr.sin_port = htons(network::networkSettings().fetcherPort);
    g_pWatchReport = new cUDPSocket();
    g_pWatchReport->open();
    enmReportState = kKnown;
    return;
  }
  if (g_pWatchReport->polling() == 0) {
    if (sendByte(g_hostEntry_gfetcher)) return;
    if (++nErrNum > 5) {
      delete g_pWatchReport;
      g_pWatchReport = nullptr;
      enmReportState = kLooking;
      initWatchReport();
    }
    return;
  }
  std::memset(buf, 0, sizeof(buf));
  const long n = g_pWatchReport->receiveFrom(&from, buf, sizeof(buf));
  // Only the fetcher is heard, and only a whole report counts.
  if (n < 43 || from._addr.sin_addr.s_addr != g_hostEntry_gfetcher._addr.sin_addr.s_addr) return;
  decodeTransReport(buf, n, g_OstravTransReport);
  const uint8_t state = g_OstravTransReport[41];
  if (storedWord(16) < storedWord(12) && (state == 4 || state == 5) &&
      static_cast<int64_t>(storedWord(32)) < nowSeconds(this))
    _bTransferOverdue = true;
}
