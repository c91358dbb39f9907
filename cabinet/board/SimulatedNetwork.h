// arcade::board::SimulatedNetwork: the cabinet's first Ethernet interface and its DHCP client,
// as state only. Nothing here touches the host: no address is set on a real interface, no DHCP
// packet is sent. The interface starts as the board settings say; the DHCP server's answer
// (lease or failure) and how many queries report "busy" first are settings too.
#pragma once

#include "cabinet/board/BoardSettings.h"

#include <cstdint>
#include <mutex>

namespace arcade::board {

// IPv4 words in network byte order.
struct InterfaceState {
  bool dhcp = false;
  bool carrier = true;
  uint32_t address = 0;
  uint32_t netmask = 0;
  uint32_t gateway = 0;
  uint32_t dns[2] = {0, 0};
};

class SimulatedNetwork {
public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kFailed = -1;
  static constexpr int32_t kBusy = -2;

  void reset(const BoardSettings& settings);

  // Starts (or, with renew, restarts) the DHCP client; 0 with a lease, -2 while the client is
  // still working, -1 when the server gave no lease.
  int32_t requestDhcp(bool renew);
  // The default interface's properties: 0 read, -2 while DHCP has no answer yet, -1 no lease.
  // In DHCP mode a client that is not running is started, as the boot-time client would be.
  int32_t queryProperties(InterfaceState* out);
  // The first interface as it stands (address 0 while DHCP has no lease); 0.
  int32_t readInterface(InterfaceState* out);
  // Static address and netmask; the gateway and name servers stay. -1 for an address of 0 or
  // all ones, a netmask that is not contiguous, or an injected failure.
  int32_t setAddress(uint32_t address, uint32_t netmask);
  // Static address, netmask, gateway and name servers; -1 as above.
  int32_t setStatic(const InterfaceState& state);

  // Controls for tests and the settings file.
  void setDhcpServer(bool lease, uint32_t busyPolls, const InterfaceState& leaseState);
  void setCarrier(bool up);
  void failNextModifications(int count);

  static bool isValidNetmask(uint32_t netmask);

private:
  enum class Dhcp { Idle, Running, Bound, Failed };

  int32_t stepLocked();
  void startLocked();
  bool takeInjectedFailureLocked();

  std::mutex mutex_;
  InterfaceState state_;
  Dhcp dhcp_ = Dhcp::Idle;
  uint32_t busyLeft_ = 0;
  bool serverLeases_ = false;
  uint32_t serverBusyPolls_ = 1;
  InterfaceState lease_;
  int failModifications_ = 0;
};

}  // namespace arcade::board
