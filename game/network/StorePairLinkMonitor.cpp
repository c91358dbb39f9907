// The pair-link monitor: seats 1 and 2 of a shop without a server box, linked directly.
#include <arpa/inet.h>

#include <cstdlib>

#include "game/network/NetworkClock.h"
#include "game/network/StoreMatchServer.h"
#include "game/network/StoreMonitor.h"
#include "game/util/JobThread.h"

// Links the two seats by a three-step exchange of records: a searching seat sends a request about
// once a second, the other accepts and becomes a candidate, the accepted seat links and confirms,
// and the confirmation links the candidate. The job's pass reads waiting records first, then runs
// the server, the request timer, the keepalive and the silence check on the state they left.
// initialize() must set the addresses before passes are of use, and passMutex keeps it apart from
// a running pass. Silence drops a linked pair back to searching.
cStorePairLinkMonitor::cStorePairLinkMonitor(iStoreMonitorHost* host) : cStoreMonitor(host) {
  own = sHostStatus();
  pair = sHostStatus();
  box = sHostStatus();
}

// The job works through a pointer to this object, so it has to end before the members go.
cStorePairLinkMonitor::~cStorePairLinkMonitor() { destroy(); }

bool cStorePairLinkMonitor::initialize() {
  {
    // Initialized at the program's start and again by the start-up's pair-link step: each time
    // the pairing starts over, its 16 requests counted anew. A job already running keeps
    // running, over the state set up here; no pass of it sees the set-up half done.
    std::lock_guard<std::mutex> lock(passMutex);
    slLinkState = kLINK_STARTING;
    slPairState = kPAIR_ALONE;
    slErrorCode = kERROR_NONE;
    slRequestCount = 0;
    slLastRequest = 0;
    slPassCount = 0;
    const int32_t seat = pHost->seat();
    own.ucSeat = static_cast<uint8_t>(seat);
    // Seat 0 has no partner: the link counts as running at once and the call succeeds without
    // opening a socket or queuing a job.
    if (seat == 0) {
      slLinkState = kLINK_RUNNING;
      return true;
    }
    usPort = pHost->monitorPort();
    own.ulAddress = pHost->ownAddress();
    own.ulFlags = 0;
    own.cGroup = 'Z';
    own.usPlaceId = 0;
    fillSerial();

    const uint32_t pairAddress = seat == 1 ? kSeatAddressBase + 2 : kSeatAddressBase + 1;
    pairEntry._addr.sin_family = AF_INET;
    pairEntry._addr.sin_port = htons(usPort);
    pairEntry._addr.sin_addr.s_addr = htonl(pairAddress);
    pair.ulAddress = pairAddress;

    // The socket of a running job stays: the job may be about to read it.
    if (getBoundPort() != usPort) openSocket(usPort);
    // Made before the state leaves kPAIR_ALONE, because runsServer() is true for seat 1 from then
    // on.
    if (seat == 1) makeServer();
    slPairState = kPAIR_SEARCHING;
  }
  // Without a pool the monitor is set up but its passes are its owner's to run.
  return startJob(&cStorePairLinkMonitor::monitorJob, 0);
}

void cStorePairLinkMonitor::terminate() {
  // Cleared before the wait, which has no limit here: the job's loop ends on this flag. The caller
  // must not hold passMutex, which the job needs to finish its pass.
  bJobRunning = false;
  waitForJob(0);
}

void cStorePairLinkMonitor::destroy() {
  if (bJobRunning || bJobQueued) terminate();
  // Only after the job has ended, since its passes use both the server and the socket.
  stopServer();
  closeSocket();
}

void cStorePairLinkMonitor::setAcceptPairingMode() {
  // With the link already running, pass() no longer counts requests, so the search goes on without
  // the limit of 16.
  slLinkState = kLINK_RUNNING;
  slPairState = kPAIR_SEARCHING;
}

void cStorePairLinkMonitor::forceStandAloneMode() {
  slLinkState = kLINK_RUNNING;
  slPairState = kPAIR_ALONE;
}

// Narrower than runsServer(), which holds for seat 1 while it is still searching or a candidate.
bool cStorePairLinkMonitor::isPrimarySeat() const { return slPairState == kPAIR_LINKED && own.ucSeat == 1; }

bool cStorePairLinkMonitor::pairDestination(uint32_t* address, uint16_t* port) const {
  if (pairEntry._addr.sin_addr.s_addr == 0) return false;
  *address = ntohl(pairEntry._addr.sin_addr.s_addr);
  *port = ntohs(pairEntry._addr.sin_port);
  return true;
}

int32_t cStorePairLinkMonitor::monitorJob(cJobDesc* job) {
  auto* self = static_cast<cStorePairLinkMonitor*>(job->pArg);
  while (self->bJobRunning && !job->isStopRequested()) {
    self->pass();
    self->sleepPeriod();
  }
  job->slResult = 0;
  return 0;
}

void cStorePairLinkMonitor::pass() {
  std::lock_guard<std::mutex> lock(passMutex);
  drainSocket();
  runServer();
  const int32_t nowMs = network::networkGameTime();
  // Compared unsigned, so a clock reading below the last request's counts as a long wait and sends
  // at once: -1 becomes 4294967295.
  if (slPairState == kPAIR_SEARCHING &&
      static_cast<uint32_t>(nowMs - slLastRequest) > static_cast<uint32_t>(kRequestIntervalMs)) {
    sendOwnToPair(sHostStatus::kTYPE_PAIRING_REQUEST);
    slLastRequest = nowMs;
    // Only the start-up search is counted. The 16th request ends the starting state with
    // kERROR_NO_PAIR, but the pair state stays searching, so a seat switched on later still links
    // and clears the error.
    if (slLinkState == kLINK_STARTING && ++slRequestCount >= kRequestsBeforeAlone) {
      slLinkState = kLINK_RUNNING;
      slErrorCode = kERROR_NO_PAIR;
    }
  }
  {
    std::lock_guard<std::mutex> lock(sendMutex);
    own.slTime = pHost->nowSeconds();
    own.ulModeWord = pHost->appModeWord();
  }
  if (slPairState == kPAIR_LINKED) {
    // Passes to about one second: 2 at the idle 500 ms, 100 at 10 ms. A period above 1000 gives 0,
    // which sends on each pass.
    const int32_t every = slPeriodMs > 0 ? 1000 / slPeriodMs : 1000;
    if (++slPassCount >= every) {
      slPassCount = 0;
      sendOwnToPair(sHostStatus::kTYPE_KEEPALIVE);
    }
    // The pair's time is its word (network::wrappedDifference).
    const int32_t silence = network::wrappedDifference(pHost->nowSeconds(), slPairClockOffset, pair.slTime);
    // With an offset of 5 and a last pair time of 1000, a clock of 1016 gives 11 and drops the
    // link, while 1015 gives 10 and keeps it.
    if (silence > kSilenceLimitS) slPairState = kPAIR_SEARCHING;
  }
}

void cStorePairLinkMonitor::processDatagram(const cHostEntry& from, const uint8_t* bytes, size_t size) {
  sHostStatus r;
  if (!takeDatagram(from, bytes, size, r)) return;
  // Only the pair's address speaks to a pair link.
  if (from._addr.sin_addr.s_addr != pairEntry._addr.sin_addr.s_addr) {
    ++ulForeignCount;
    return;
  }
  // Done before the type is looked at, so any record from the pair renews the time the silence
  // check measures from.
  pair = r;
  const int32_t now = pHost->nowSeconds();
  switch (r.ulType) {
    case sHostStatus::kTYPE_PAIRING_REQUEST:
      if (r.ucSeat == own.ucSeat) {
        sendOwnToPair(sHostStatus::kTYPE_SEAT_CONFLICT);
        // A running link keeps searching, so it can recover once the seats differ; one still
        // starting stops, and pass() then sends no more requests.
        if (slLinkState == kLINK_RUNNING) {
          slPairState = kPAIR_SEARCHING;
        } else {
          slLinkState = kLINK_STOPPED;
          slPairState = kPAIR_ALONE;
        }
        slErrorCode = kERROR_SEAT_USED_TWICE;
      } else {
        sendOwnToPair(sHostStatus::kTYPE_PAIRING_ACCEPTED);
        // A candidate sends no requests itself; if the acceptance is lost, the other seat's next
        // request is answered again. A linked seat also falls back to here when its pair starts
        // over.
        slPairState = kPAIR_CANDIDATE;
      }
      break;
    case sHostStatus::kTYPE_PAIRING_ACCEPTED:
      slLinkState = kLINK_RUNNING;
      slPairState = kPAIR_LINKED;
      slErrorCode = kERROR_NONE;
      // The difference between the two cabinets' clocks, kept for the silence check: now 1005 and
      // a record time of 1000 give 5.
      slPairClockOffset = network::wrappedDifference(now, r.slTime);
      sendOwnToPair(sHostStatus::kTYPE_PAIRING_CONFIRMED);
      break;
    case sHostStatus::kTYPE_PAIRING_CONFIRMED:
      slLinkState = kLINK_RUNNING;
      slPairState = kPAIR_LINKED;
      slErrorCode = kERROR_NONE;
      slPairClockOffset = network::wrappedDifference(now, r.slTime);
      slRequestCount = 0;
      break;
    case sHostStatus::kTYPE_STORE_MATCH_MODE:
      // Bit 1 is the pair's request; a parameter other than 1 withdraws it.
      if (runsServer()) setRequest(1, r.ulParam == 1);
      break;
    case sHostStatus::kTYPE_LIVECAST_REQUEST: onLiveCastRequest(from, r); break;
    case sHostStatus::kTYPE_LIVECAST_CTRL: onLiveCastCtrl(r); break;
    // Keepalives end here, as storing the record above was all they needed.
    default: break;
  }
}
