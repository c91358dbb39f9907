// The in-store network tests' private network: the shop's cabinets 192.168.66.49 (this one) and
// .50 (its pair), a stranger on .77, all on the namespace's lo with the shop network's mask, so
// that 192.168.66.255 reaches them too. Peer is a plain socket standing for the other side.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "game/network/HostStatus.h"
#include "game/network/Socket.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"

namespace storenet_test {

inline cHostEntry entry(const char* address, uint16_t port) {
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_port = htons(port);
  inet_pton(AF_INET, address, &e._addr.sin_addr);
  return e;
}

using le::get16;
using le::get32;
using le::put16;
using le::put32;

// A status record's datagram, and the record a datagram holds.
inline std::vector<uint8_t> bytes(const sHostStatus& r) {
  std::vector<uint8_t> b(sHostStatus::kSize);
  r.write(b.data());
  return b;
}

inline sHostStatus parse(const std::vector<uint8_t>& b) {
  sHostStatus r;
  EXPECT_TRUE(r.read(b.data(), b.size())) << b.size();
  return r;
}

// Enters the namespace and addresses lo; false with the reason.
inline bool enterShopNetwork(std::string* reason) {
  if (!servicetest::enterPrivateNetwork(reason)) return false;
  if (!servicetest::addLoopbackAddress("lo:4", "192.168.66.49") ||
      !servicetest::addLoopbackAddress("lo:5", "192.168.66.50") ||
      !servicetest::addLoopbackAddress("lo:6", "192.168.66.77")) {
    *reason = "cannot address lo";
    return false;
  }
  return true;
}

class Peer {
public:
  Peer(const char* address, uint16_t port) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes));
    cHostEntry self = entry(address, port);
    ok_ = bind(fd_, reinterpret_cast<const sockaddr*>(&self._addr), sizeof(self._addr)) == 0;
  }
  ~Peer() { ::close(fd_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool ok() const { return ok_; }
  void sendTo(const std::vector<uint8_t>& d, const cHostEntry& to) const {
    ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to._addr), sizeof(to._addr));
  }
  // One datagram within the bound (empty when none came); its source into from.
  std::vector<uint8_t> receive(int timeoutMs = 10000, cHostEntry* from = nullptr) const {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return {};
    std::vector<uint8_t> d(2048);
    sockaddr_in src{};
    socklen_t len = sizeof(src);
    const ssize_t n = ::recvfrom(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&src), &len);
    if (from != nullptr) from->_addr = src;
    d.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return d;
  }

private:
  int fd_ = -1;
  bool ok_ = false;
};

// Polls the condition, at most about ten seconds.
template <class F>
bool eventually(F condition) {
  for (int i = 0; i < 20000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return condition();
}

}  // namespace storenet_test
