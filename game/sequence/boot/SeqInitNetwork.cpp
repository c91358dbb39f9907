// The network start-up of a cabinet on the store's server box.
#include "game/sequence/boot/SeqInitNetwork.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "cabinet/Backup.h"
#include "cabinet/SysData.h"
#include "engine/system/Fix.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/attract/SeqUpdateRankTable.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkError.h"
#include "game/network/NetworkSettings.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "service/ovtr.h"

namespace {

// Takes the cabinet from a bare network interface to checked game servers, one phase at a time.
// onTick hands each frame to the current phase's method, which does its set-up while bPhaseChanged
// is true, then polls and picks the next phase. Failures leave their code in slErrorCode and pass
// through one of two error phases, which either go on in a reduced state or keep the error on
// screen. slDeadline is shared by the phases, so each one that uses it sets it first.
// bStoreLanReady and bOffline carry the outcome forward, and onExit passes the first on to the
// monitors.
constexpr uint32_t kLoopback = 0x7F000001u;

// The host's address as a dotted-quad word; 0 when it does not resolve.
uint32_t resolve(const std::string& host) {
  cHostEntry entry;
  if (entry.determine(host.c_str(), 0) != 0) return 0;
  // Host byte order, so that callers can test the first octet with a shift by 24.
  return ntohl(entry._addr.sin_addr.s_addr);
}

cNetStatMonitor* monitor() { return cNetStatMonitor::_pInstance; }
cStoreMonitor* lanMonitor() { return cStoreMonitor::_pInstance; }

int32_t wallMs() { return cTimer::getWallClock(); }

}  // namespace

seqInitNetwork::seqInitNetwork() = default;

seqInitNetwork::~seqInitNetwork() {
  disposeError();
  // The work buffer exists only while a traceroute is open, so it doubles as the sign that the
  // tracer still has to be stopped before its memory goes.
  if (pTraceWork != nullptr) {
    ovtrAbort();
    ovtrFinalize();
  }
}

void seqInitNetwork::makeName() { setName("InitNetwork"); }

bool seqInitNetwork::isStoreLease(const AM_OSINFO_NETWORK_PROPERTY& lease) {
  return (ntohl(lease.address) & kStoreNetmask) == kStoreSubnet && ntohl(lease.netmask) == kStoreNetmask &&
         ntohl(lease.gateway) == kStoreGateway && ntohl(lease.dns[0]) == kStoreGateway;
}

int32_t seqInitNetwork::routerVerdict(uint32_t router, bool broadbandKnown, uint32_t broadband) {
  if (router == kLoopback) return kROUTER_WAIT;
  if ((router >> 24) != 10) return sNetworkErrorCode::kROUTER;
  if (!broadbandKnown || broadband != router) return sNetworkErrorCode::kLINE;
  return kROUTER_OK;
}

// Translates the store monitor's error number. Only 1 and 3 let the start-up go on, and only 3,
// the pair cabinet, still counts the store LAN as ready. Numbers without a case, such as 4, become
// the unknown error, which stays on screen.
seqInitNetwork::sLanError seqInitNetwork::lanError(int32_t monitorError) {
  switch (monitorError) {
    case 1:
      return {sNetworkErrorCode::kSERVER_BOX, true, false};
    case 2:
      return {sNetworkErrorCode::kSEAT_NUMBER, false, false};
    case 3:
      return {sNetworkErrorCode::kPAIR_CABINET, true, true};
    case 5:
      return {sNetworkErrorCode::kPAIR_VERSION, false, false};
    default:
      return {sNetworkErrorCode::kUNKNOWN, false, false};
  }
}

void seqInitNetwork::onCreate(void*) { setPhase(kPHASE_START); }

void seqInitNetwork::disposeError() {
  if (pErrorDialog == nullptr) return;
  cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
}

void seqInitNetwork::showError() {
  boot::closeDialog();
  disposeError();
  pErrorDialog = cVostErrorDialog::createErrorDialog();
  sErrorMsg message{};
  // The kind is stored even when no dialog could be made, because tickNetworkError decides from it
  // whether the start-up may go on.
  slErrorKind = searchNetworkErrorMsg(message, static_cast<sNetworkErrorCode::enumNetworkErrorCode>(slErrorCode));
  if (pErrorDialog != nullptr) {
    pErrorDialog->set(slErrorCode, message);
    pErrorDialog->start();
  }
  // From here slDeadline times the error display; the limit of the phase that failed is gone.
  slDeadline = boot::gameTime() + kErrorShownMs;
}

// Has side effects once the time is up: it stops the dialog and brings the initializing message
// back. Callers therefore ask only for errors that may continue, and change phase as soon as it
// returns true. The stopped dialog object is kept until disposeError.
bool seqInitNetwork::errorShownEnough() {
  if (boot::gameTime() - slDeadline < 0) return false;
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  boot::showDialog(boot::initializingMessage());
  return true;
}

void seqInitNetwork::failLease() {
  slErrorCode = sNetworkErrorCode::kDHCP;
  // Replaces the refused lease's address on the interface; the call takes network byte order,
  // hence htonl on both words.
  amOsinfoModifyNetworkAdr(htonl(kRefusedAddress), htonl(kStoreNetmask));
  setPhase(kPHASE_NETWORK_ERROR);
}

void seqInitNetwork::tickDhcp() {
  const cNetStatMonitor* m = monitor();
  // Preconditions, checked once on entry: a carrier on the interface and DHCP enabled in the
  // backup record. Either one missing goes to the error phase directly, without failLease, so the
  // interface address is not touched.
  if (bPhaseChanged) {
    if (m == nullptr || !m->bEth0Carrier) {
      slErrorCode = sNetworkErrorCode::kDHCP;
      setPhase(kPHASE_NETWORK_ERROR);
      return;
    }
    AM_SYSDATA_NETWORK_ETH0 eth0{};
    // An unreadable record is rebuilt from defaults and written back, and the flag test below then
    // works on those defaults.
    if (amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth0) < 0) {
      amSysData_InitNetwork0(&eth0);
      amBackupRecordWriteDup(&eth0, &amSysDataRecord_Eth0);
    }
    if ((eth0.flags & AM_SYSDATA_ETH0_FLAG_DHCP) == 0) {
      slErrorCode = sNetworkErrorCode::kDHCP;
      setPhase(kPHASE_NETWORK_ERROR);
      return;
    }
    // One new DHCP request is allowed before a failed answer counts as final.
    slCounter = 1;
    slDeadline = boot::gameTime() + kDhcpLimitMs;
  }
  AM_OSINFO_NETWORK_PROPERTY lease{};
  const int32_t answer = amOsinfoGetNetworkProperty(&lease);
  if (answer == -2) return;
  if (answer == 0) {
    if (!isStoreLease(lease)) {
      failLease();
      return;
    }
    slErrorCode = 0;
    // Sockets are set up only after the lease has passed, and before any later phase uses the
    // network.
    cSocket::initialize();
    bStoreLanReady = true;
    setPhase(boot::useServerBox() ? kPHASE_ROUTERS : kPHASE_LAN);
    return;
  }
  if (answer == -1) {
    // The first -1 takes the counter from 1 to 0 and asks again; the second one refuses the lease.
    if (slCounter > 0) {
      --slCounter;
      amOsinfoGetParamByDhcp(0);
      return;
    }
    failLease();
    return;
  }
  // Reached by answers other than 0, -1 and -2: they are polled until the 30 s limit.
  if (boot::gameTime() - slDeadline >= 0) failLease();
}

void seqInitNetwork::tickRouters() {
  if (bPhaseChanged) slDeadline = boot::gameTime() + kRouterLimitMs;
  const network::NetworkSettings& settings = network::networkSettings();
  const uint32_t router = resolve(settings.routerHost);
  // The broadband name is looked up only when the router is already in 10.x.x.x; otherwise the
  // verdict does not depend on it.
  const uint32_t broadband = router != 0 && (router >> 24) == 10 ? resolve(settings.broadbandHost) : 0;
  // An unresolved router is an error at once. Only the loopback address is waited on, for up to 30
  // s, and then becomes the same router error.
  const int32_t verdict = router == 0 ? sNetworkErrorCode::kROUTER : routerVerdict(router, broadband != 0, broadband);
  if (verdict == kROUTER_WAIT) {
    if (boot::gameTime() - slDeadline < 0) return;
    slErrorCode = sNetworkErrorCode::kROUTER;
  } else if (verdict == kROUTER_OK) {
    setPhase(kPHASE_LAN);
    return;
  } else {
    slErrorCode = verdict;
  }
  setPhase(kPHASE_NETWORK_ERROR);
}

void seqInitNetwork::tickNetworkError() {
  // Must run before the test below, since showError sets slErrorKind.
  if (bPhaseChanged) showError();
  // 505 comes again every 5 s; the other codes of the continuing kind go on after it.
  const bool continues = slErrorKind == kNETWORK_ERROR_WITHOUT || slErrorCode == sNetworkErrorCode::kLINE;
  // An error that does not continue returns here every tick, so the phase holds with its dialog
  // up.
  if (!continues || !errorShownEnough()) return;
  switch (slErrorCode) {
    case sNetworkErrorCode::kDHCP:
    case sNetworkErrorCode::kIP_ADDRESS:
      // With no usable address the remaining phases are skipped; the cleared flag makes onExit
      // force stand-alone mode.
      bStoreLanReady = false;
      bAuthorized = false;
      setPhase(kPHASE_END);
      return;
    case sNetworkErrorCode::kROUTER:
      bAuthorized = false;
      // The store LAN can still work without the router, so the start-up goes on; tickLan and
      // tickAuth read this flag to leave out the hop count and the wait for authentication.
      bOffline = true;
      setPhase(kPHASE_LAN);
      return;
    case sNetworkErrorCode::kLINE:
      disposeError();
      // Entering the same phase again makes bPhaseChanged true once more, which shows the error
      // anew with a fresh 5 s.
      setPhase(kPHASE_NETWORK_ERROR);
      return;
    default:
      setPhase(kPHASE_END);
      return;
  }
}

void seqInitNetwork::tickLan() {
  cNetStatMonitor* m = monitor();
  cStoreMonitor* lan = lanMonitor();
  if (bPhaseChanged) {
    if (m != nullptr) m->bStoreUnconfirmed = false;
    if (!boot::useServerBox()) bOffline = true;
    if (boot::seatNumber() <= 0 || lan == nullptr) {
      if (boot::useServerBox()) setPhase(kPHASE_LAN_ERROR);
      return;
    }
    slDeadline = boot::gameTime() + kLanLimitMs;
    lan->initialize();
  }
  if (boot::seatNumber() <= 0 || lan == nullptr) return;
  const int32_t now = boot::gameTime();
  const int32_t state = lan->slLinkState.load();
  if (state == cStoreMonitor::kLINK_RUNNING) {
    // Once the link runs, at most 30 s remain for finding the pair. With a deadline of 180000 and
    // the link up at 20000, it drops to 50000; up at 170000, the 10000 ms left are kept. Later
    // ticks find less than 30 s left and change nothing.
    if (slDeadline - now > kLanUpLimitMs) slDeadline = now + kLanUpLimitMs;
    const int32_t pair = lan->slPairState.load();
    // Any pair state other than these two counts as settled, whether or not a pair was found.
    if (pair != cStoreMonitor::kPAIR_SEARCHING && pair != cStoreMonitor::kPAIR_CANDIDATE) {
      bStoreLanReady = true;
      setPhase(bOffline ? kPHASE_AUTH : kPHASE_HOPS);
      return;
    }
  } else if (state == cStoreMonitor::kLINK_STOPPED || lan->slErrorCode.load() != 0) {
    setPhase(kPHASE_LAN_ERROR);
    return;
  }
  if (now - slDeadline < 0) return;
  // Gives tickLanError a cause to read, without overwriting one the monitor has already recorded.
  if (lan->slErrorCode.load() == 0) lan->slErrorCode = cStoreMonitor::kERROR_NO_PAIR;
  setPhase(kPHASE_LAN_ERROR);
}

void seqInitNetwork::tickLanError() {
  if (bPhaseChanged) {
    const cStoreMonitor* lan = lanMonitor();
    sLanError e{sNetworkErrorCode::kUNKNOWN, false, false};
    // Without a seat number or a monitor there is no cause to read, so the unknown error stands
    // and does not continue.
    if (boot::seatNumber() > 0 && lan != nullptr) e = lanError(lan->slErrorCode.load());
    slErrorCode = e.code;
    bErrorContinues = e.continues;
    // Overrides the ready flag set after the DHCP check, so a LAN failure can take it back.
    bStoreLanReady = e.storeReady;
    slLanErrorNext = boot::useServerBox() ? kPHASE_AUTH : kPHASE_RANKING;
    showError();
  }
  if (bErrorContinues && errorShownEnough()) setPhase(slLanErrorNext);
}

// Counts the hops to the store router. The count is only passed on to the service wrapper, so an
// unresolved host, an idle tracer or a timeout yields 0 and the start-up continues.
void seqInitNetwork::tickHops() {
  if (bPhaseChanged) {
    pTraceWork = std::make_unique<uint8_t[]>(kTraceWorkBytes);
    ovtrInitialize(pTraceWork.get(), kTraceWorkBytes);
    ovtrSetProbes(3);
    ovtrSetMaxTimeToLive(10);
    ovtrSetProbes(3);
    cHostEntry target;
    if (target.determine(network::networkSettings().routerHost.c_str(), 0) == 0) {
      ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&target._addr));
    }
    slCounter = 0;
  }
  const int32_t status = ovtrServer();
  bool finished = true;
  if (status == OVTR_STATUS_FINISHED) {
    uint32_t hops = 0;
    ovtrGetResult(&hops);
    slHops = static_cast<int32_t>(hops);
  } else if (status == OVTR_STATUS_NONE) {
    slHops = 0;
  } else if (++slCounter > kTraceTicksMax) {
    ovtrAbort();
    slHops = 0;
  } else {
    finished = false;
  }
  if (!finished) return;
  // Finalize comes before the reset because the tracer works in this buffer.
  ovtrFinalize();
  pTraceWork.reset();
  setPhase(kPHASE_AUTH);
}

void seqInitNetwork::tickAuth() {
  cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
  if (bPhaseChanged) {
    if (wrapper != nullptr) {
      // The wrapper is initialized in offline mode too; the phase then goes straight to the
      // ranking without waiting for an answer.
      wrapper->initialize(bOffline);
      wrapper->_nRouterHops = slHops;
    }
    slDeadline = boot::gameTime() + kAuthLimitMs;
    if (bOffline) {
      setPhase(kPHASE_RANKING);
      return;
    }
  }
  // A missing wrapper can never authorize, so it runs into the 30 s limit like a refusal.
  if (wrapper != nullptr && wrapper->_bAuthorized) {
    bAuthorized = true;
    if (!bStoreLanReady) {
      setPhase(kPHASE_END);
      return;
    }
    const cSystem* system = cSystem::_pInstance;
    // Zone 9 with offset 0 gives 0 and skips the correction; zone 10 with offset 0 gives 3600,
    // above the 15 s tolerance, and goes to the clock phase.
    const int32_t d = clockDifference(wrapper->_nTimeZone, system != nullptr ? system->slSystemTimeOffset : 0);
    setPhase(needsClockCorrection(d) ? kPHASE_CLOCK : kPHASE_DB_SERVER);
    return;
  }
  if (boot::gameTime() - slDeadline < 0) return;
  slDeadline = boot::gameTime() + kAuthFailedMs;
  setPhase(kPHASE_AUTH_FAILED);
}

void seqInitNetwork::tickClock() {
  if (bPhaseChanged) {
    const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
    cSystem* system = cSystem::_pInstance;
    const int32_t offset = system != nullptr ? system->slSystemTimeOffset : 0;
    const int32_t d = clockDifference(wrapper != nullptr ? wrapper->_nTimeZone : 9, offset);
    // Local time = system time + offset, with the correction applied once.
    if (system != nullptr) system->slSystemTimeOffset = d;
    if (cApplication* app = cApplication::pInst) app->tStartTime += static_cast<uint32_t>(d);
    // The game clock restarts at 0.
    const int32_t realMs = wallMs();
    // All three take the same wall-clock reading so that no jump shows in the next frame's time.
    // Game-time deadlines set earlier mean nothing after this, and the phases that follow do not
    // read slDeadline.
    cTimer::_nFrameTime = realMs;
    cTimer::_nPrev = realMs;
    cTimer::_nBaseOffset = realMs;
    slRealDeadline = realMs + kClockWaitMs;
  }
  // Measured on the wall clock, which the restart above does not affect.
  if (wallMs() - slRealDeadline >= 0) setPhase(kPHASE_DB_SERVER);
}

// Requests one server check on entry and moves on when it stops running. The result is not
// examined here, so a dead server does not hold up the start-up; server also serves as the index
// into the running flags.
void seqInitNetwork::tickServer(int32_t server, int32_t next) {
  cNetStatMonitor* m = monitor();
  if (m == nullptr) {
    setPhase(next);
    return;
  }
  if (bPhaseChanged) {
    switch (server) {
      case iNetStatHost::kSERVER_DB:
        m->requestCheckDBServer(1);
        break;
      case iNetStatHost::kSERVER_MATCH:
        m->requestCheckMatchServer(1);
        break;
      default:
        m->requestCheckEventServer(1);
        break;
    }
  }
  if (!m->abCheckRunning[server]) setPhase(next);
}

void seqInitNetwork::onTick(void*) {
  switch (slPhase) {
    case kPHASE_START:
      if (cNetStatMonitor* m = monitor()) m->initialize();
      setPhase(boot::useServerBox() ? kPHASE_DHCP : kPHASE_LAN);
      return;
    case kPHASE_DHCP:
      tickDhcp();
      return;
    case kPHASE_ROUTERS:
      tickRouters();
      return;
    case kPHASE_NETWORK_ERROR:
      tickNetworkError();
      return;
    case kPHASE_LAN:
      tickLan();
      return;
    case kPHASE_LAN_ERROR:
      tickLanError();
      return;
    case kPHASE_HOPS:
      tickHops();
      return;
    case kPHASE_AUTH:
      tickAuth();
      return;
    case kPHASE_AUTH_FAILED:
      if (boot::gameTime() - slDeadline >= 0) {
        slDeadline = boot::gameTime() + kAuthLimitMs;
        setPhase(kPHASE_RANKING);
      }
      return;
    case kPHASE_CLOCK:
      tickClock();
      return;
    case kPHASE_DB_SERVER:
      tickServer(iNetStatHost::kSERVER_DB, kPHASE_MATCH_SERVER);
      return;
    case kPHASE_MATCH_SERVER:
      tickServer(iNetStatHost::kSERVER_MATCH, kPHASE_EVENT_SERVER);
      return;
    case kPHASE_EVENT_SERVER:
      tickServer(iNetStatHost::kSERVER_EVENT, kPHASE_RANKING);
      return;
    case kPHASE_RANKING:
      // Started once; later ticks do nothing, and childTerminationHandler ends the phase when the
      // child is done.
      if (bPhaseChanged) boot::startChild(*this, new seqUpdateRankTable(false));
      return;
    case kPHASE_END:
      slResult = 0;
      kill();
      return;
    default:
      return;
  }
}

void seqInitNetwork::childTerminationHandler(long, long) {
  if (slNextPhase == kPHASE_RANKING) setPhase(kPHASE_END);
}

void seqInitNetwork::onDraw(void*) {
  // Text is drawn in the lit half of the blink, apart from the profile line below, which takes the
  // dark half so the two alternate.
  if (!boot::isBlinkOn()) {
    // The dark half of the blink: the network profile in the LAN phase.
    const cConfig* c = boot::config();
    if (slPhase == kPHASE_LAN && c != nullptr && c->nServerSet != 0 && c->nServerSet != 4) {
      _sFix::put(boot::fixColumns() - 15, boot::fixRows() + 4, _sFix::kFIX_COLOR_WHITE, "Network Profile ID = %d",
                 c->nServerSet);
    }
    return;
  }
  const int32_t w = boot::fixColumns();
  const int32_t h = boot::fixRows();
  // The offset counts columns left from fixColumns, so longer texts pass larger offsets.
  const auto line = [&](int32_t offset, const char* text, _sFix::FIX_COLOR_TYPE colour = _sFix::kFIX_COLOR_WHITE) {
    _sFix::put(w - offset, h, colour, "%s", text);
  };
  switch (slPhase) {
    case kPHASE_DHCP:
      line(9, "Determining DHCP...");
      return;
    case kPHASE_ROUTERS:
      line(9, "Checking Network...");
      return;
    case kPHASE_LAN: {
      const cStoreMonitor* lan = lanMonitor();
      if (boot::seatNumber() <= 0 || lan == nullptr || lan->slLinkState.load() == cStoreMonitor::kLINK_STOPPED) return;
      if (lan->slLinkState.load() == cStoreMonitor::kLINK_RUNNING) {
        line(15, "Checking IN-SHOP Network...");
      } else {
        line(16, "Initializing IN-SHOP Network...");
      }
      return;
    }
    case kPHASE_HOPS:
      line(12, "Checking Router Hops ...");
      return;
    case kPHASE_AUTH: {
      const cOstravWrapper* wrapper = cOstravWrapper::_pInstance;
      if (wrapper != nullptr && wrapper->_bTestServerMode) {
        line(20, "[TEST SERVER MODE] Ostrav Authorizing...");
      } else {
        line(9, "Ostrav Authorizing...");
      }
      // Drawn one row below the status, so both can be read together.
      if (wrapper != nullptr && wrapper->_nNetError.load() != cOstravWrapper::kNetErrorNone) {
        _sFix::put(w - 8, h + 1, _sFix::kFIX_COLOR_RED, "Network Error %4lu",
                   static_cast<unsigned long>(wrapper->_nNetError.load()));
      }
      return;
    }
    case kPHASE_AUTH_FAILED:
      line(10, "Ostrav Authorize : NG", _sFix::kFIX_COLOR_RED);
      return;
    case kPHASE_CLOCK:
      line(13, "Checking System Timer...");
      return;
    case kPHASE_DB_SERVER:
      line(14, "Checking Game DB Server...");
      return;
    case kPHASE_MATCH_SERVER:
      line(14, "Checking Matching Server...");
      return;
    case kPHASE_EVENT_SERVER:
      line(14, "Checking Event Server...");
      return;
    case kPHASE_RANKING:
      line(12, "Updating Ranking Data...");
      return;
    default:
      return;
  }
}

void seqInitNetwork::onExit(void*) {
  disposeError();
  // seqInitNetworkData::onCreate reads this flag and skips its downloads when it is set.
  if (cNetStatMonitor* m = monitor()) m->bStoreUnconfirmed = !bStoreLanReady;
  if (!bStoreLanReady) {
    if (cStoreMonitor* lan = lanMonitor()) lan->forceStandAloneMode();
  }
}
