// The seat address and the pair link of a cabinet without the server box.
#include "game/sequence/boot/SeqInitPairLink.h"

#include <arpa/inet.h>

#include "cabinet/Osinfo.h"
#include "engine/system/Fix.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkError.h"
#include "game/network/Socket.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/boot/BootCommon.h"

namespace {

cStoreMonitor* lanMonitor() { return cStoreMonitor::_pInstance; }

// Without a monitor this yields 0, which pairError maps to kUNKNOWN, so an error phase entered for
// lack of a monitor shows the unknown error and stays.
int32_t monitorError() {
  const cStoreMonitor* lan = lanMonitor();
  return lan != nullptr ? lan->slErrorCode.load() : 0;
}

}  // namespace

seqInitPairLink::~seqInitPairLink() { disposeError(); }

void seqInitPairLink::makeName() { setName("InitPairLink"); }

// Errors 3 and 4 let the chain go on once the dialog has been shown; 2 and every other value, 0
// included, hold the sequence in the error phase.
seqInitPairLink::sPairError seqInitPairLink::pairError(int32_t error) {
  switch (error) {
    case 3:
      return {sNetworkErrorCode::kPAIR_CABINET, true};
    case 4:
      return {sNetworkErrorCode::kOFFLINE, true};
    case 2:
      return {sNetworkErrorCode::kSEAT_NUMBER, false};
    default:
      return {sNetworkErrorCode::kUNKNOWN, false};
  }
}

// The result is in host byte order, so tickAddress converts it with htonl for the interface and
// converts the interface's own address back with ntohl to compare.
uint32_t seqInitPairLink::seatAddress(int32_t seat) { return cStoreMonitor::kSeatAddressBase + static_cast<uint32_t>(seat); }

// Clearing the pointer makes a second call do nothing, which matters because tickError, onExit and
// the destructor all come through here.
void seqInitPairLink::disposeError() {
  if (pErrorDialog == nullptr) return;
  cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
}

// Sets the address on the phase's first tick, then polls the interface on that and later ticks
// until it reports the same address or the limit passes.
void seqInitPairLink::tickAddress() {
  const int32_t seat = boot::seatNumber();
  // A negative seat number is given seat 0's address.
  const uint32_t own = seatAddress(seat < 0 ? 0 : seat);
  const int32_t now = boot::gameTime();
  if (bPhaseChanged) {
    slDeadline = now + kAddressLimitMs;
    if (amOsinfoModifyNetworkAdr(htonl(own), htonl(kNetmask)) < 0) {
      setPhase(kPHASE_ERROR);
      return;
    }
  }
  AM_OSINFO_NETWORK_PROPERTY_ETH0 eth0{};
  // A failed query or address 0 means the interface is not ready yet and polling goes on; a
  // non-zero address other than the seat's own is an error at once.
  if (amOsinfoGetNetworkPropertyEth0(&eth0) == 0 && eth0.address != 0) {
    if (ntohl(eth0.address) != own) {
      setPhase(kPHASE_ERROR);
      return;
    }
    // The sockets come up only after the address is confirmed, and before the set-up phase
    // initializes the monitor.
    cSocket::initialize();
    setPhase(kPHASE_SETUP);
  }
  // Also in the tick in which the address was confirmed.
  if (now - slDeadline >= 0) setPhase(kPHASE_ERROR);
}

void seqInitPairLink::tickWait() {
  const cStoreMonitor* lan = lanMonitor();
  const int32_t now = boot::gameTime();
  if (bPhaseChanged) slDeadline = now + kPairLimitMs;
  // The limit is tested before the link state, so once it is reached the phase fails whatever the
  // monitor reports. A wait begun at 5000 still runs at 34999 and fails at 35000.
  if (lan == nullptr || now - slDeadline >= 0) {
    setPhase(kPHASE_ERROR);
    return;
  }
  if (lan->slLinkState.load() == cStoreMonitor::kLINK_STARTING) return;
  // Read only after the link has left its starting state. A code other than 0, 2, 3 or 4 changes
  // no phase, so polling goes on until the limit.
  const int32_t error = lan->slErrorCode.load();
  if (error == 0) {
    setPhase(kPHASE_END);
  } else if (error == 2 || error == 3 || error == 4) {
    setPhase(kPHASE_ERROR);
  }
}

// Builds the dialog once on the first tick, then either waits for good or, after kErrorShownMs,
// gives the monitor its fallback mode and ends the step.
void seqInitPairLink::tickError() {
  if (bPhaseChanged) {
    // Code and continue flag are kept in fields because later ticks decide by the flag without
    // asking pairError again.
    const sPairError e = pairError(monitorError());
    slErrorCode = e.code;
    bErrorContinues = e.continues;
    // The chain's "initializing" message gives way to the error dialog and is put back before the
    // step ends.
    boot::closeDialog();
    disposeError();
    pErrorDialog = cVostErrorDialog::createErrorDialog();
    sErrorMsg message{};
    slErrorKind = searchNetworkErrorMsg(message, static_cast<sNetworkErrorCode::enumNetworkErrorCode>(slErrorCode));
    // Without a dialog nothing is shown, but the timing and the hand-over below still run.
    if (pErrorDialog != nullptr) {
      pErrorDialog->set(slErrorCode, message);
      pErrorDialog->start();
    }
    slDeadline = boot::gameTime() + kErrorShownMs;
  }
  // An error that does not continue returns here on every tick, so seqInitialize never gets the
  // termination that would start its next step.
  if (!bErrorContinues || boot::gameTime() - slDeadline < 0) return;
  if (pErrorDialog != nullptr) pErrorDialog->stop();
  boot::showDialog(boot::initializingMessage());
  if (cStoreMonitor* lan = lanMonitor()) {
    // Of the two errors that continue, 3 leaves the monitor open to a later pairing, while 4
    // forces stand-alone mode.
    if (monitorError() == 3) {
      lan->setAcceptPairingMode();
    } else {
      lan->forceStandAloneMode();
    }
  }
  setPhase(kPHASE_END);
}

void seqInitPairLink::onTick(void*) {
  switch (slPhase) {
    case kInitialPhase:
    case kPHASE_START:
      setPhase(kPHASE_ADDRESS);
      return;
    case kPHASE_ADDRESS:
      tickAddress();
      return;
    case kPHASE_SETUP: {
      cStoreMonitor* lan = lanMonitor();
      cNetStatMonitor* m = cNetStatMonitor::_pInstance;
      // Seat 0 (stand-alone) never pairs and never shows an error.
      if (boot::seatNumber() <= 0) {
        if (m != nullptr) m->bStoreUnconfirmed = true;
        setPhase(kPHASE_END);
        return;
      }
      if (lan == nullptr) {
        setPhase(kPHASE_ERROR);
        return;
      }
      if (m != nullptr) m->bStoreUnconfirmed = false;
      // The monitor is started here, one phase ahead, so that tickWait has a link state to poll.
      lan->initialize();
      setPhase(kPHASE_WAIT);
      return;
    }
    case kPHASE_WAIT:
      tickWait();
      return;
    case kPHASE_ERROR:
      tickError();
      return;
    case kPHASE_END:
      slResult = 0;
      kill();
      return;
    default:
      return;
  }
}

void seqInitPairLink::onDraw(void*) {
  if (!boot::isBlinkOn()) return;
  const int32_t w = boot::fixColumns();
  const int32_t h = boot::fixRows();
  if (slPhase == kPHASE_ADDRESS) {
    // The text has 22 characters, so starting 11 columns to the left centres it on column w.
    _sFix::put(w - 11, h, _sFix::kFIX_COLOR_WHITE, "Checking IP Address...");
  } else if (slPhase == kPHASE_SETUP && lanMonitor() != nullptr) {
    _sFix::put(w - 16, h, _sFix::kFIX_COLOR_WHITE, "Initializing PairLink Network...");
  } else if (slPhase == kPHASE_WAIT && lanMonitor() != nullptr) {
    _sFix::put(w - 15, h, _sFix::kFIX_COLOR_WHITE, "Checking PairLink Network...");
  }
}

void seqInitPairLink::onExit(void*) { disposeError(); }
