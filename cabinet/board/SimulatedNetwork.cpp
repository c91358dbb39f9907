// The simulated network interface of the base-board stand-in.
#include "cabinet/board/SimulatedNetwork.h"

#include <arpa/inet.h>

namespace arcade::board {

// Plays an interface and its DHCP client as a state machine that moves only when asked:
// requestDhcp, or queryProperties in DHCP mode, advances it one step. startLocked clears the
// addresses and loads the busy count; stepLocked counts it down, then copies the prepared lease
// into the current state or fails. A static setting puts the client back to Idle. One mutex guards
// the state, and the Locked helpers need it already held, since it cannot be taken twice.
void SimulatedNetwork::reset(const BoardSettings& s) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = InterfaceState{};
  state_.dhcp = s.ifDhcp;
  state_.carrier = s.ethCarrier;
  state_.address = s.ifDhcp ? 0 : s.ifAddress;
  state_.netmask = s.ifDhcp ? 0 : s.ifNetmask;
  state_.gateway = s.ifDhcp ? 0 : s.ifGateway;
  state_.dns[0] = s.ifDhcp ? 0 : s.ifDns[0];
  state_.dns[1] = s.ifDhcp ? 0 : s.ifDns[1];
  serverLeases_ = s.dhcpLease;
  serverBusyPolls_ = s.dhcpBusyPolls;
  lease_ = InterfaceState{};
  lease_.dhcp = true;
  lease_.address = s.dhcpAddress;
  lease_.netmask = s.dhcpNetmask;
  lease_.gateway = s.dhcpGateway;
  lease_.dns[0] = s.dhcpDns[0];
  lease_.dns[1] = s.dhcpDns[1];
  dhcp_ = Dhcp::Idle;
  busyLeft_ = 0;
  failModifications_ = 0;
}

void SimulatedNetwork::startLocked() {
  state_.dhcp = true;
  state_.address = state_.netmask = state_.gateway = 0;
  state_.dns[0] = state_.dns[1] = 0;
  dhcp_ = Dhcp::Running;
  busyLeft_ = serverBusyPolls_;
}

// One query against a running client: the first busyPolls queries report busy, the next one
// gets the server's answer.
int32_t SimulatedNetwork::stepLocked() {
  if (dhcp_ == Dhcp::Running) {
    if (busyLeft_ > 0) {
      --busyLeft_;
      return kBusy;
    }
    // Lease and carrier are looked at only now, when the answer falls due, so a change made during
    // the busy polls still counts.
    if (serverLeases_ && state_.carrier) {
      dhcp_ = Dhcp::Bound;
      // The lease carries a carrier flag of its own; the link's real one is kept across the copy.
      const bool carrier = state_.carrier;
      state_ = lease_;
      state_.dhcp = true;
      state_.carrier = carrier;
    } else {
      dhcp_ = Dhcp::Failed;
    }
  }
  if (dhcp_ == Dhcp::Bound) return kOk;
  return kFailed;
}

int32_t SimulatedNetwork::requestDhcp(bool renew) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A running or bound client is not restarted without renew. With one busy poll the first call
  // gives -2 and the second the answer; renew on every call would reload the count and stay busy.
  if (renew || dhcp_ == Dhcp::Idle || dhcp_ == Dhcp::Failed || !state_.dhcp) startLocked();
  return stepLocked();
}

int32_t SimulatedNetwork::queryProperties(InterfaceState* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.dhcp) {
    // Only Idle starts the client here: after a failure the queries keep returning -1 until
    // requestDhcp starts it again.
    if (dhcp_ == Dhcp::Idle) startLocked();
    const int32_t rc = stepLocked();
    if (rc != kOk) return rc;
  }
  if (out != nullptr) *out = state_;
  return kOk;
}

int32_t SimulatedNetwork::readInterface(InterfaceState* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out != nullptr) *out = state_;
  return kOk;
}

bool SimulatedNetwork::isValidNetmask(uint32_t netmask) {
  const uint32_t m = ntohl(netmask);
  if (m == 0) return false;
  const uint32_t inverted = ~m;
  // The host part must be a run of low bits: inverted + 1 is then a power of two (or 0).
  return (inverted & (inverted + 1)) == 0;
}

bool SimulatedNetwork::takeInjectedFailureLocked() {
  if (failModifications_ <= 0) return false;
  --failModifications_;
  return true;
}

int32_t SimulatedNetwork::setAddress(uint32_t address, uint32_t netmask) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Comes before the argument checks, so a call with a bad address uses up an injected failure
  // too.
  if (takeInjectedFailureLocked()) return kFailed;
  if (address == 0 || address == 0xFFFFFFFFu || !isValidNetmask(netmask)) return kFailed;
  if (state_.dhcp) {
    // Leaving DHCP: the lease's gateway and servers go with it.
    state_.gateway = 0;
    state_.dns[0] = state_.dns[1] = 0;
  }
  state_.dhcp = false;
  state_.address = address;
  state_.netmask = netmask;
  dhcp_ = Dhcp::Idle;
  return kOk;
}

int32_t SimulatedNetwork::setStatic(const InterfaceState& s) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (takeInjectedFailureLocked()) return kFailed;
  if (s.address == 0 || s.address == 0xFFFFFFFFu || !isValidNetmask(s.netmask)) return kFailed;
  const bool carrier = state_.carrier;
  state_ = s;
  state_.dhcp = false;
  state_.carrier = carrier;
  dhcp_ = Dhcp::Idle;
  return kOk;
}

void SimulatedNetwork::setDhcpServer(bool lease, uint32_t busyPolls, const InterfaceState& leaseState) {
  std::lock_guard<std::mutex> lock(mutex_);
  serverLeases_ = lease;
  serverBusyPolls_ = busyPolls;
  lease_ = leaseState;
}

void SimulatedNetwork::setCarrier(bool up) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A lease already bound stays when the carrier drops.
  state_.carrier = up;
}

void SimulatedNetwork::failNextModifications(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  failModifications_ = count;
}

}  // namespace arcade::board
