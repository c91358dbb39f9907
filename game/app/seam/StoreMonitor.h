// The in-store network as the race reaches it:
// - iStoreMonitor, the store monitor (cStorePairLinkMonitor or cStoreServerMonitor): its link
//   state (3 linked), its live-cast state (1 casting), handing the live race information to
//   the paired cabinet, sending a live-cast control code, and the paired cabinet's IPv4
//   address (host byte order, 0 none);
// - iNetStatMonitor, the network status monitor: the ready flag tested before each live-cast
//   packet, and the Ethernet carrier the UDP client tests before each send (a monitor that
//   does not watch the carrier reports it present).
// The network implements them and installs itself; until then get() is null and the race
// starts no live cast.
#pragma once

#include <atomic>
#include <cstdint>

struct cNetLiveRaceInfo;

class iStoreMonitor {
public:
  static constexpr int32_t kLINK_LINKED = 3;
  static constexpr int32_t kLIVECAST_CASTING = 1;
  enum CMD_LIVECAST_CTRL : uint32_t { kCMD_LIVECAST_RACE_OVER = 0x1002 };

  virtual ~iStoreMonitor() = default;
  virtual int32_t getLinkState() const = 0;
  virtual int32_t getLiveCastState() const = 0;
  virtual void requestLiveCasting(const cNetLiveRaceInfo& info) = 0;
  virtual void sendLiveCastingCtrl(CMD_LIVECAST_CTRL code) = 0;
  virtual uint32_t getPairHost() const = 0;

  static iStoreMonitor* get() { return _pInstalled; }
  static void install(iStoreMonitor* monitor) { _pInstalled = monitor; }

private:
  static inline iStoreMonitor* _pInstalled = nullptr;
};

class iNetStatMonitor {
public:
  virtual ~iNetStatMonitor() = default;
  virtual bool isReady() const = 0;
  virtual bool hasEthernetCarrier() const { return true; }

  // The store monitor's job reads it on a pool worker: the monitor is published whole.
  static iNetStatMonitor* get() { return _pInstalled.load(std::memory_order_acquire); }
  static void install(iNetStatMonitor* monitor) { _pInstalled.store(monitor, std::memory_order_release); }

private:
  static inline std::atomic<iNetStatMonitor*> _pInstalled{nullptr};
};
