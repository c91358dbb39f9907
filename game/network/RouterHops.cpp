#include "game/network/RouterHops.h"

#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "service/ovtr.h"

namespace network {

cRouterHopCounter::~cRouterHopCounter() {
  if (bStarted && !bDone) finish(0);
}

bool cRouterHopCounter::start(const std::string& host) {
  if (bStarted && !bDone) finish(0);
  bStarted = true;
  bDone = false;
  slFrames = 0;
  slHops = 0;
  cHostEntry target;
  // A name the resolver does not know leaves 0.0.0.0: no router to trace.
  if (target.determine(host.c_str(), 0) != 0 || target._addr.sin_addr.s_addr == 0) {
    bDone = true;
    return false;
  }
  pWork = new uint8_t[kWorkSize];
  if (ovtrInitialize(pWork, kWorkSize) != OVTR_OK || ovtrSetProbes(3) != OVTR_OK ||
      ovtrSetMaxTimeToLive(10) != OVTR_OK ||
      ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&target._addr)) != OVTR_OK) {
    finish(0);
    return false;
  }
  return true;
}

bool cRouterHopCounter::execute() {
  if (!bStarted || bDone) return bDone;
  const int32_t status = ovtrServer();
  if (status == OVTR_STATUS_FINISHED) {
    uint32_t hops = 0;
    ovtrGetResult(&hops);
    finish(static_cast<int32_t>(hops));
  } else if (status != OVTR_STATUS_TRACING || ++slFrames >= kFrameLimit) {
    // A failed step (no raw sockets) leaves the library ready; a slow trace is given up.
    ovtrAbort();
    finish(0);
  }
  return bDone;
}

void cRouterHopCounter::finish(int32_t hops) {
  ovtrFinalize();
  delete[] pWork;
  pWork = nullptr;
  slHops = hops;
  bDone = true;
  if (cOstravWrapper* w = cOstravWrapper::getInstance()) w->_nRouterHops = hops;
}

}  // namespace network
