// The network status monitor.
#include "game/network/NetStatMonitor.h"

#include <cstdio>

#include "game/network/NetworkClock.h"
#include "game/network/seam/CommIcon.h"

int32_t cNetStatMonitor::s_slLastCarrierCheck = 0;

namespace {

const char* const kRetryMessage[cNetStatMonitor::kServers] = {
    "DB Server RetryCounter exceeded.\n", "MT Server RetryCounter exceeded.\n", "EV Server RetryCounter exceeded.\n",
    "SST Server RetryCounter exceeded.\n"};

}  // namespace

cNetStatMonitor::cNetStatMonitor(iNetStatHost* host) : pHost(host != nullptr ? host : defaultNetStatHost()) {}

cNetStatMonitor::~cNetStatMonitor() {
  terminate();
  if (iNetStatMonitor::get() == this) iNetStatMonitor::install(nullptr);
  if (iNetworkStatus::get() == this) iNetworkStatus::install(nullptr);
}

void cNetStatMonitor::initialize() {
  bCarrierChecked = false;
  checkEth0Carrier();
  for (cSVAliveChecker*& c : apChecker) {
    if (c == nullptr) c = new cSVAliveChecker();
  }
}

void cNetStatMonitor::terminate() {
  static const int kOrder[kServers] = {iNetStatHost::kSERVER_EVENT, iNetStatHost::kSERVER_MATCH,
                                       iNetStatHost::kSERVER_DB, iNetStatHost::kSERVER_SCREENSHOT};
  for (int i : kOrder) {
    delete apChecker[i];
    apChecker[i] = nullptr;
  }
}

bool cNetStatMonitor::isReady() const { return bEth0Carrier && !bStoreUnconfirmed && bStoreLinked; }

bool cNetStatMonitor::isOstravAuthorized() const {
  return bEth0Carrier && !bStoreUnconfirmed && pHost->isAuthorized();
}

void cNetStatMonitor::checkStoreNetwork() {
  bStoreLinked = pHost->storeLinkState() == 2;
  bStoreMatchReady = pHost->storePairState() == 3;
  if (pHost->useServerBox() && bStoreLinked) bStoreUnconfirmed = false;
}

void cNetStatMonitor::checkEth0Carrier() {
  const int32_t now = pHost->wallSeconds();
  if (bCarrierChecked && static_cast<uint32_t>(now - s_slLastCarrierCheck) < static_cast<uint32_t>(kCarrierIntervalS))
    return;
  bCarrierChecked = true;
  s_slLastCarrierCheck = now;
  const bool up = pHost->isEthLinkUp();
  if (bEth0Carrier && !up) pHost->countCarrierLoss();
  bEth0Carrier = up;
}

void cNetStatMonitor::execute() {
  if (pHost->testFlag()) return;
  checkEth0Carrier();
  updateCommIcon();
  checkStoreNetwork();
  if (bStoreUnconfirmed) return;
  if (pHost->useServerBox()) checkGameServers();
}

void cNetStatMonitor::startCheck(iNetStatHost::SERVER server) {
  cSVAliveChecker* checker = apChecker[server];
  const char* host = nullptr;
  uint16_t port = 0;
  if (checker == nullptr || !pHost->serverAddress(server, &host, &port)) {
    abCheckRunning[server] = false;
    abServerAlive[server] = false;
    return;
  }
  abCheckRunning[server] = true;
  checker->start(host, port, kCheckLimitMs);
}

void cNetStatMonitor::requestCheck(iNetStatHost::SERVER server, int32_t retry) {
  if (!pHost->useServerBox() || pHost->testFlag() || !bEth0Carrier || bStoreUnconfirmed || !isOstravAuthorized())
    return;
  const int32_t clamped = retry < 0 ? 0 : (retry > 1 ? 1 : retry);
  aslRetry[server] = 1 - clamped;
  startCheck(server);
}

void cNetStatMonitor::requestCheckDBServer(int32_t retry) { requestCheck(iNetStatHost::kSERVER_DB, retry); }
void cNetStatMonitor::requestCheckMatchServer(int32_t retry) { requestCheck(iNetStatHost::kSERVER_MATCH, retry); }
void cNetStatMonitor::requestCheckEventServer(int32_t retry) { requestCheck(iNetStatHost::kSERVER_EVENT, retry); }
void cNetStatMonitor::requestCheckScreenshotServer(int32_t retry) {
  requestCheck(iNetStatHost::kSERVER_SCREENSHOT, retry);
}

void cNetStatMonitor::checkGameServers() {
  if (!bEth0Carrier || bStoreUnconfirmed || !isOstravAuthorized()) {
    for (bool& running : abCheckRunning) running = false;
    return;
  }
  for (int32_t i = 0; i < kServers; ++i) {
    if (!abCheckRunning[i] || apChecker[i] == nullptr) continue;
    cSVAliveChecker& checker = *apChecker[i];
    checker.check();
    if (checker.getState() == cSVAliveChecker::kSTATE_WAIT) continue;
    const bool alive = checker.getState() == cSVAliveChecker::kSTATE_ANSWERED;
    abServerAlive[i] = alive;
    abCheckRunning[i] = false;
    if (alive) {
      const auto now = static_cast<uint32_t>(network::networkGameTime());
      aulLastAlive[i] = now;
      // The answer's first word is the server's clock.
      if (i == iNetStatHost::kSERVER_DB) slDBClockDifference = static_cast<int32_t>(now - static_cast<uint32_t>(checker.getResult()));
      continue;
    }
    if (++aslRetry[i] > 1) {
      std::fputs(kRetryMessage[i], stderr);
      continue;
    }
    startCheck(static_cast<iNetStatHost::SERVER>(i));
  }
}

void cNetStatMonitor::updateCommIcon() {
  const bool ready = isReady();
  const bool authorised = ready && isOstravAuthorized();
  const bool db = authorised && abServerAlive[iNetStatHost::kSERVER_DB];
  slStatusLevel = db ? 0 : authorised ? 1 : ready ? 2 : 3;
  slOnlineMatchUnavailable = db && abServerAlive[iNetStatHost::kSERVER_MATCH] ? 0 : 1;
  slStoreMatchUnavailable = ready ? (bStoreMatchReady ? 0 : 1) : 1;
  if (db && abServerAlive[iNetStatHost::kSERVER_MATCH] && abServerAlive[iNetStatHost::kSERVER_EVENT])
    slEventState = pHost->eventEntriable() != 0 ? 1 : 0;
  else
    slEventState = 3;
  slScreenshotAvailable = db && abServerAlive[iNetStatHost::kSERVER_SCREENSHOT] ? 1 : 0;
  iCommIcon* icon = iCommIcon::get();
  if (icon == nullptr) return;
  icon->setStoreMatch(slStoreMatchUnavailable);
  icon->setOnlineMatch(slOnlineMatchUnavailable);
  icon->setService(slStatusLevel == 0 ? 0 : 3);
  icon->setEvent(slEventState);
  icon->swap();
}
