// The tests' private network namespace, set up with plain interface ioctls.
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace servicetest {

namespace {

bool setAddress(int fd, const char* name, const char* address, const char* mask) {
  ifreq req{};
  std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
  auto* sin = reinterpret_cast<sockaddr_in*>(&req.ifr_addr);
  sin->sin_family = AF_INET;
  inet_pton(AF_INET, address, &sin->sin_addr);
  if (ioctl(fd, SIOCSIFADDR, &req) < 0) return false;
  inet_pton(AF_INET, mask, &sin->sin_addr);
  return ioctl(fd, SIOCSIFNETMASK, &req) == 0;
}

bool up(int fd, const char* name) {
  ifreq req{};
  std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
  if (ioctl(fd, SIOCGIFFLAGS, &req) < 0) return false;
  req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP | IFF_RUNNING);
  return ioctl(fd, SIOCSIFFLAGS, &req) == 0;
}

}  // namespace

bool enterPrivateNetwork(std::string* reason) {
  if (unshare(CLONE_NEWNET) != 0) {
    *reason = std::string("no private network namespace: ") + std::strerror(errno);
    return false;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    *reason = "no socket in the new namespace";
    return false;
  }
  const bool ok = up(fd, "lo") && setAddress(fd, "lo:1", "10.0.0.1", "255.255.255.255") &&
                  setAddress(fd, "lo:2", "10.0.0.2", "255.255.255.255") &&
                  setAddress(fd, "lo:3", "10.0.0.3", "255.255.255.255");
  close(fd);
  if (!ok) *reason = std::string("cannot set up the namespace's addresses: ") + std::strerror(errno);
  return ok;
}

}  // namespace servicetest
