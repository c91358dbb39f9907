// A UDP socket of the servers bound with SO_REUSEADDR (a cabinet's receive socket may share its
// port on the wildcard address) that runs a handler on every datagram on its own thread until
// stopped, or at most for the lifetime it was started with (the tests' fakes: a minute).
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace servers {

class UdpEndpoint {
public:
  using Handler = std::function<void(const std::vector<uint8_t>& datagram, const sockaddr_in& from)>;
  ~UdpEndpoint();
  // lifetimeMs 0: until stopped.
  bool start(const char* address, uint16_t port, Handler handler, int lifetimeMs = 60000);
  void stop();
  void sendTo(const std::vector<uint8_t>& datagram, const char* address, uint16_t port) const;
  void sendTo(const uint8_t* datagram, size_t size, const sockaddr_in& to) const;

private:
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace servers
