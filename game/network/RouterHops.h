// cRouterHopCounter: how the game measures the hops to the store router with the traceroute
// library, one step per frame: a 4240-byte work area, three probes per hop and at most ten
// hops to the router's local name (a setting); a finished trace gives its hop count, anything
// else (no privilege for raw sockets, a failed step, 166 frames without a result) gives 0.
// The online-service wrapper reports the count with every authentication.
#pragma once

#include <cstdint>
#include <string>

namespace network {

class cRouterHopCounter {
public:
  static constexpr uint32_t kWorkSize = 4240;
  static constexpr int32_t kFrameLimit = 166;

  cRouterHopCounter() = default;
  ~cRouterHopCounter();
  cRouterHopCounter(const cRouterHopCounter&) = delete;
  cRouterHopCounter& operator=(const cRouterHopCounter&) = delete;

  // Starts a trace to the host (name or dotted quad); false, with 0 hops and done, when the
  // library or the name refuses.
  bool start(const std::string& host);
  // One frame; true once the count is known (then the library is finalised and the work area
  // released). The count also goes to the online-service wrapper when there is one.
  bool execute();
  bool isDone() const { return bDone; }
  int32_t getHops() const { return slHops; }

private:
  void finish(int32_t hops);

  uint8_t* pWork = nullptr;
  int32_t slFrames = 0;
  int32_t slHops = 0;
  bool bDone = false;
  bool bStarted = false;
};

}  // namespace network
