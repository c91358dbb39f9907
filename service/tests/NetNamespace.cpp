// The tests' private network namespace, set up with plain interface ioctls.
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/veth.h>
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

namespace {

// Appends an attribute to a netlink message; the start of it, for nesting.
rtattr* put(nlmsghdr* msg, size_t capacity, unsigned short type, const void* data, size_t len) {
  const size_t at = NLMSG_ALIGN(msg->nlmsg_len);
  const size_t total = RTA_LENGTH(len);
  if (at + RTA_ALIGN(total) > capacity) return nullptr;
  auto* rta = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(msg) + at);
  rta->rta_type = type;
  rta->rta_len = static_cast<unsigned short>(total);
  if (len > 0) std::memcpy(RTA_DATA(rta), data, len);
  msg->nlmsg_len = static_cast<uint32_t>(at + RTA_ALIGN(total));
  return rta;
}

void endNest(nlmsghdr* msg, rtattr* nest) {
  nest->rta_len = static_cast<unsigned short>(reinterpret_cast<char*>(msg) + msg->nlmsg_len -
                                               reinterpret_cast<char*>(nest));
}

}  // namespace

bool addVethPair(const char* a, const char* b, const char* addressOfA, std::string* reason) {
  alignas(nlmsghdr) char buf[1024] = {};
  auto* msg = reinterpret_cast<nlmsghdr*>(buf);
  msg->nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
  msg->nlmsg_type = RTM_NEWLINK;
  msg->nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
  auto* info = static_cast<ifinfomsg*>(NLMSG_DATA(msg));
  info->ifi_family = AF_UNSPEC;
  put(msg, sizeof(buf), IFLA_IFNAME, a, std::strlen(a) + 1);
  rtattr* linkInfo = put(msg, sizeof(buf), IFLA_LINKINFO, nullptr, 0);
  put(msg, sizeof(buf), IFLA_INFO_KIND, "veth", 4);
  rtattr* data = put(msg, sizeof(buf), IFLA_INFO_DATA, nullptr, 0);
  rtattr* peer = put(msg, sizeof(buf), VETH_INFO_PEER, nullptr, 0);
  msg->nlmsg_len += static_cast<uint32_t>(NLMSG_ALIGN(sizeof(ifinfomsg)));  // the peer's ifinfomsg
  put(msg, sizeof(buf), IFLA_IFNAME, b, std::strlen(b) + 1);
  endNest(msg, peer);
  endNest(msg, data);
  endNest(msg, linkInfo);
  const int fd = socket(AF_NETLINK, SOCK_RAW, NETLINK_ROUTE);
  if (fd < 0) {
    *reason = "no netlink socket";
    return false;
  }
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  bool ok = sendto(fd, msg, msg->nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) >= 0;
  char reply[1024];
  const ssize_t n = ok ? recv(fd, reply, sizeof(reply), 0) : -1;
  if (n >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr)))) {
    const auto* r = reinterpret_cast<const nlmsghdr*>(reply);
    if (r->nlmsg_type == NLMSG_ERROR) {
      const auto* err = static_cast<const nlmsgerr*>(NLMSG_DATA(const_cast<nlmsghdr*>(r)));
      ok = err->error == 0;
      if (!ok) *reason = std::string("cannot make the veth pair: ") + std::strerror(-err->error);
    }
  } else {
    ok = false;
    *reason = "no answer from netlink";
  }
  ::close(fd);
  if (!ok) return false;
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  ok = setAddress(s, a, addressOfA, "255.255.255.0");
  ::close(s);
  if (!ok) *reason = "cannot address the veth end";
  return ok;
}

bool addLoopbackAddress(const char* label, const char* address) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  const bool ok = setAddress(fd, label, address, "255.255.255.0");
  ::close(fd);
  return ok;
}

bool setLinkUp(const char* name, bool on) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq req{};
  std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
  bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
  if (ok) {
    req.ifr_flags = static_cast<short>(on ? (req.ifr_flags | IFF_UP) : (req.ifr_flags & ~IFF_UP));
    ok = ioctl(fd, SIOCSIFFLAGS, &req) == 0;
  }
  ::close(fd);
  return ok;
}

bool waitForRunning(const char* name, bool running, int timeoutMs) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  bool reached = false;
  for (int waited = 0; waited <= timeoutMs; ++waited) {
    ifreq req{};
    std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
    if (ioctl(fd, SIOCGIFFLAGS, &req) == 0 && ((req.ifr_flags & IFF_RUNNING) != 0) == running) {
      reached = true;
      break;
    }
    usleep(1000);
  }
  ::close(fd);
  return reached;
}

}  // namespace servicetest
