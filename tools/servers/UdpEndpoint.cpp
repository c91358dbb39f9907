#include "tools/servers/UdpEndpoint.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servers {

UdpEndpoint::~UdpEndpoint() { stop(); }

bool UdpEndpoint::start(const char* address, uint16_t port, Handler handler, int lifetimeMs) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return false;
  const int yes = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &a.sin_addr) != 1 ||
      ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  stop_ = false;
  thread_ = std::thread([this, handler, lifetimeMs] {
    // 20 ms polls: the stop flag is seen within one.
    const int polls = lifetimeMs > 0 ? lifetimeMs / 20 : -1;
    std::vector<uint8_t> d;
    for (int i = 0; (polls < 0 || i < polls) && !stop_; ++i) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      d.resize(2048);
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      d.resize(static_cast<size_t>(n));
      handler(d, from);
    }
  });
  return true;
}

void UdpEndpoint::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void UdpEndpoint::sendTo(const std::vector<uint8_t>& d, const char* address, uint16_t port) const {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address, &a.sin_addr);
  sendTo(d.data(), d.size(), a);
}

void UdpEndpoint::sendTo(const uint8_t* d, size_t size, const sockaddr_in& to) const {
  if (fd_ < 0) return;
  ::sendto(fd_, d, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

}  // namespace servers
