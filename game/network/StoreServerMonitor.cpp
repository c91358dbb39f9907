// The server-box monitor: the cabinet finds the shop's box by broadcast, learns its pair from
// the box and keeps both alive.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/network/NetworkClock.h"
#include "game/network/NetworkSettings.h"
#include "game/network/StoreMatchServer.h"
#include "game/network/StoreMonitor.h"
#include "game/util/JobThread.h"

namespace {

// The broadcast address of a "a.b.c.d/n" network; 0xFFFFFFFF when the text is not one. hostBitsZero
// tells whether the text named the network itself.
uint32_t broadcastOf(const std::string& network, bool* hostBitsZero) {
  *hostBitsZero = false;
  const size_t slash = network.find('/');
  if (slash == std::string::npos) return 0xFFFFFFFFu;
  in_addr a{};
  if (inet_pton(AF_INET, network.substr(0, slash).c_str(), &a) != 1) return 0xFFFFFFFFu;
  char* end = nullptr;
  const long bits = std::strtol(network.c_str() + slash + 1, &end, 10);
  if (end == nullptr || *end != '\0' || bits < 0 || bits > 32) return 0xFFFFFFFFu;
  const uint32_t mask = bits == 0 ? 0u : 0xFFFFFFFFu << (32 - bits);
  const uint32_t address = ntohl(a.s_addr);
  *hostBitsZero = (address & ~mask) == 0;
  return address | ~mask;
}

char groupOfSeat(int32_t seat) { return seat >= 1 ? static_cast<char>('A' + (seat - 1) / 2) : 'Z'; }

}  // namespace

cStoreServerMonitor::cStoreServerMonitor(iStoreMonitorHost* host) : cStoreMonitor(host) {
  own.clear();
  pair.clear();
  box.clear();
}

cStoreServerMonitor::~cStoreServerMonitor() { destroy(); }

bool cStoreServerMonitor::initialize() {
  if (!pHost->useServerBox()) return false;
  {
    // The monitor is initialized at the program's start and again by the start-up's LAN step:
    // each time it starts over, the search for the box (and its 30 s limit) with the next pass.
    // A job already running keeps running, over the state set up here; no pass of it sees the
    // set-up half done.
    std::lock_guard<std::mutex> lock(passMutex);
    usPort = kPort;
    own.ulAddress = pHost->ownAddress();
    own.ulFlags = sHostStatus::kFLAG_SERVER_BOX;
    own.usPlaceId = pHost->placeId();
    const int32_t seat = pHost->seat();
    own.ucSeat = static_cast<uint8_t>(seat);
    own.cGroup = groupOfSeat(seat);
    fillSerial();
    own.ulParam = pHost->releaseVersion();
    slLinkState = kLINK_STARTING;
    slPairState = kPAIR_ALONE;
    slErrorCode = kERROR_NONE;
    box.reset();
    pair.reset();
    slBoxClockOffset = 0;
    slPairClockOffset = 0;
    slAliveCounter = 0;
    slPassCount = 0;
    stopServer();
    bPrimarySeat = false;
    bSetUp = false;
    // The socket of a running job stays: the job may be about to read it.
    if (getBoundPort() != usPort) openSocket(usPort);
  }
  // Without a pool the monitor is set up but its passes are its owner's to run.
  return startJob(&cStoreServerMonitor::monitorJob, kTerminateTries);
}

void cStoreServerMonitor::terminate() {
  bJobRunning = false;
  waitForJob(kTerminateTries);
}

void cStoreServerMonitor::destroy() {
  if (bJobRunning || bJobQueued) terminate();
  // After the time limit a job may still be running: it keeps the socket, the records and the
  // server until it has ended (a later destroy frees them).
  if (bJobQueued) return;
  stopServer();
  closeSocket();
}

bool cStoreServerMonitor::isPrimarySeat() const {
  return slLinkState == kLINK_RUNNING && slPairState == kPAIR_LINKED && bPrimarySeat;
}

bool cStoreServerMonitor::pairDestination(uint32_t* address, uint16_t* port) const {
  if (pair.ulAddress == 0 || pair.ulAddress == 0xFFFFFFFFu) return false;
  *address = pair.ulAddress;
  *port = kPort;
  return true;
}

int32_t cStoreServerMonitor::monitorJob(cJobDesc* job) {
  auto* self = static_cast<cStoreServerMonitor*>(job->pArg);
  while (self->bJobRunning && !job->isStopRequested()) {
    self->pass();
    self->sleepPeriod();
  }
  job->slResult = 0;
  return 0;
}

void cStoreServerMonitor::pass() {
  std::lock_guard<std::mutex> lock(passMutex);
  // The box search (and its 30 s limit) begins with the first pass that has the carrier: the
  // monitor runs from the program's start, the network only from the start-up's network step,
  // which an operator's prompt before it can put off for longer than the limit.
  const iNetStatMonitor* status = iNetStatMonitor::get();
  if (status != nullptr && !status->hasEthernetCarrier()) return;
  if (!bSetUp) {
    bSetUp = true;
    slLastBoxContact = pHost->nowSeconds();
    bool hostBitsZero = false;
    ulBroadcast = broadcastOf(network::networkSettings().storeNetwork, &hostBitsZero);
    if (hostBitsZero && pSocket != nullptr && pSocket->_nDescriptor != -1) {
      const int yes = 1;
      ::setsockopt(pSocket->_nDescriptor, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes));
    }
  }
  drainSocket();
  if (slPairState == kPAIR_LINKED) runServer();
  const uint32_t mode = pHost->appModeWord();
  const bool started = (mode >> 24) != 0;
  {
    std::lock_guard<std::mutex> lock(sendMutex);
    own.ulFlags = started ? (own.ulFlags | sHostStatus::kFLAG_STARTED) : (own.ulFlags & ~sHostStatus::kFLAG_STARTED);
  }
  const int32_t now = pHost->nowSeconds();
  if (slLinkState == kLINK_STARTING) {
    if (!started && now - slLastBoxContact > kBoxSearchLimitS) slErrorCode = kERROR_NO_BOX;
    const uint32_t version = pHost->releaseVersion();
    sendOwn(sHostStatus::kTYPE_BOX_SEARCH, ulBroadcast, kPort, &version);
  }
  checkHosts();
  {
    std::lock_guard<std::mutex> lock(sendMutex);
    own.slTime = now;
    own.ulModeWord = mode;
  }
  if (slLinkState == kLINK_RUNNING) {
    const int32_t every = slPeriodMs > 0 ? 1000 / slPeriodMs : 1000;
    if (++slPassCount >= every) {
      slPassCount = 0;
      sendOwn(sHostStatus::kTYPE_ALIVE, box.ulAddress, kPort);
      if ((slPairState == kPAIR_SEARCHING || slPairState == kPAIR_CANDIDATE) && own.cGroup != 'Z')
        sendOwn(sHostStatus::kTYPE_PAIRING_REQUEST, box.ulAddress, kPort);
      if (slPairState == kPAIR_CANDIDATE || slPairState == kPAIR_LINKED) sendOwnToPair(sHostStatus::kTYPE_ALIVE);
    }
  }
}

void cStoreServerMonitor::checkHosts() {
  const int32_t now = pHost->nowSeconds();
  // Also while the box is searched for: its record is cleared then, so a grouped cabinet
  // searches for its pair (pair state 1) from the time the clock is past the limit.
  // The box's and the pair's times are their words (network::wrappedDifference).
  if (slLinkState != kLINK_STOPPED &&
      network::wrappedDistance(network::wrappedDifference(now, slBoxClockOffset, box.slTime)) > kSilenceLimitS) {
    const bool lost = slLinkState == kLINK_RUNNING;
    slLinkState = kLINK_STARTING;
    slPairState = own.cGroup != 'Z' ? kPAIR_SEARCHING : kPAIR_ALONE;
    box.reset();
    pair.reset();
    if ((own.ucSeat & 1) != 0) stopServer();
    bPrimarySeat = false;
    // A box lost starts the search again; a search going on keeps its start for the 30 s limit.
    if (lost) slLastBoxContact = now;
  }
  if (slPairState != kPAIR_ALONE && own.cGroup != 'Z' && pair.ulAddress != 0 && pair.ulAddress != 0xFFFFFFFFu &&
      network::wrappedDistance(network::wrappedDifference(now, slPairClockOffset, pair.slTime)) > kSilenceLimitS) {
    slPairState = kPAIR_SEARCHING;
    pair.reset();
  }
}

void cStoreServerMonitor::processDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size) {
  sHostStatus r;
  if (!takeDatagram(from, bytes, size, r)) return;
  if ((r.ulFlags & sHostStatus::kFLAG_SERVER_BOX) == 0) return;
  const uint32_t source = ntohl(from._addr.sin_addr.s_addr);
  const int32_t now = pHost->nowSeconds();

  // Status queries are answered to anyone.
  if (r.ulType == sHostStatus::kTYPE_QUERY) {
    sendOwn(sHostStatus::kTYPE_ALIVE, source, ntohs(from._addr.sin_port));
    return;
  }
  if (slLinkState == kLINK_STARTING && r.ulType == sHostStatus::kTYPE_BOX_ANSWER && r.cKind == 'S' &&
      r.cVersion == 'R') {
    box = r;
    slBoxClockOffset = network::wrappedDifference(now, r.slTime);
    slLastBoxContact = now;
    box.ulAddress = source;
    slLinkState = kLINK_RUNNING;
    pHost->pointStoreDatabase(source, pHost->storeDbPort());
    slPairState = own.cGroup != 'Z' ? kPAIR_SEARCHING : kPAIR_ALONE;
    return;
  }
  // Past the search, only the box and the pair speak to this cabinet.
  const bool fromBox = box.ulAddress != 0 && box.ulAddress != 0xFFFFFFFFu && source == box.ulAddress;
  const bool fromPair = pair.ulAddress != 0 && pair.ulAddress != 0xFFFFFFFFu && source == pair.ulAddress;
  if (!fromBox && !fromPair) {
    ++ulForeignCount;
    return;
  }
  if (r.ulType == sHostStatus::kTYPE_SEAT_CONFLICT && r.ulParam == sHostStatus::kSEAT_CONFLICT_PARAM) {
    slLinkState = kLINK_STOPPED;
    slPairState = kPAIR_ALONE;
    slErrorCode = kERROR_SEAT_USED_TWICE;
    return;
  }
  if (slLinkState == kLINK_RUNNING && r.ulType == sHostStatus::kTYPE_PAIRING_REQUEST) {
    if (r.cVersion != 'R') {
      slLinkState = kLINK_STOPPED;
      slPairState = kPAIR_ALONE;
      slErrorCode = kERROR_VERSION;
      return;
    }
    if (r.cGroup == own.cGroup && r.ucSeat != own.ucSeat) {
      pair = r;
      slPairClockOffset = network::wrappedDifference(now, r.slTime);
      if (slPairState == kPAIR_SEARCHING) {
        slPairState = kPAIR_CANDIDATE;
        slAliveCounter = 0;
      }
    }
  }
  switch (r.ulType) {
    case sHostStatus::kTYPE_STORE_MATCH_MODE:
      if (slPairState == kPAIR_LINKED && r.cGroup == own.cGroup && runsServer()) setRequest(1, r.ulParam == 1);
      break;
    case sHostStatus::kTYPE_LIVECAST_REQUEST: onLiveCastRequest(from, r); break;
    case sHostStatus::kTYPE_LIVECAST_CTRL: onLiveCastCtrl(r); break;
    case sHostStatus::kTYPE_ALIVE: onAlive(from, r); break;
    default: break;
  }
}

void cStoreServerMonitor::onAlive(const cHostEntry& from, const sHostStatus& r) {
  const uint32_t source = ntohl(from._addr.sin_addr.s_addr);
  if (r.ucSeat == 0xFF) {
    box = r;
    box.ulAddress = source;
    return;
  }
  if (r.cGroup != pair.cGroup || r.ucSeat != pair.ucSeat) return;
  if (slPairState == kPAIR_CANDIDATE && ++slAliveCounter > 10) {
    slPairState = kPAIR_LINKED;
    if (slErrorCode == kERROR_NO_PAIR) slErrorCode = kERROR_NONE;
    if ((own.ucSeat & 1) != 0) {
      makeServer();
      bPrimarySeat = true;
    }
  }
  pair = r;
}
