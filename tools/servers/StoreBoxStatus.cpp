// The server box's status side.
#include "tools/servers/StoreBoxStatus.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

namespace servers {

namespace {

int bound(const char* text, uint16_t port) {
  in_addr a{};
  if (inet_pton(AF_INET, text, &a) != 1 || a.s_addr == htonl(INADDR_ANY)) return -1;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes));
  sockaddr_in self{};
  self.sin_family = AF_INET;
  self.sin_addr = a;
  self.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&self), sizeof(self)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

StoreBoxStatus::StoreBoxStatus(uint32_t address) : address_(address) {}

StoreBoxStatus::~StoreBoxStatus() { stop(); }

sHostStatus StoreBoxStatus::own(uint32_t type, int32_t now) const {
  sHostStatus r;
  r.clear();
  r.cKind = 'S';
  r.ulType = type;
  r.slTime = now;
  r.ulFlags = sHostStatus::kFLAG_SERVER_BOX;
  r.ulAddress = address_;
  r.ucSeat = 0xFF;
  r.cGroup = 'Z';
  return r;
}

StoreBoxStatus::Datagram StoreBoxStatus::to(uint32_t address, uint16_t port, const sHostStatus& r) {
  Datagram d;
  d.address = address;
  d.port = port;
  d.bytes.resize(sHostStatus::kSize);
  r.write(d.bytes.data());
  return d;
}

std::vector<StoreBoxStatus::Datagram> StoreBoxStatus::take(uint32_t source, uint16_t port, const uint8_t* bytes,
                                                           size_t size, int32_t now) {
  std::vector<Datagram> out;
  sHostStatus r;
  // Cabinets send whole records; the box lays no short one over an earlier.
  if (size != sHostStatus::kSize || !r.read(bytes, size)) return out;
  if (r.acMark[0] != 'Q' || r.acMark[1] != 'V' || r.cKind != 'E') return out;
  if ((r.ulFlags & sHostStatus::kFLAG_SERVER_BOX) == 0 || r.ucSeat == 0xFF) return out;
  // A cabinet is known by the address its record gives: on the namespace's loopback a datagram
  // to the box leaves from the box's own address, whoever sends it. A record without one is
  // answered at its source.
  if (r.ulAddress != 0 && r.ulAddress != 0xFFFFFFFFu) source = r.ulAddress;
  if (source == address_) return out;

  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = seats_.begin(); it != seats_.end();) {
    if (now - it->second.heard > kSeatHoldS || it->second.heard - now > kSeatHoldS) it = seats_.erase(it);
    else ++it;
  }
  switch (r.ulType) {
    case sHostStatus::kTYPE_BOX_SEARCH: out.push_back(to(source, port, own(sHostStatus::kTYPE_BOX_ANSWER, now))); return out;
    case sHostStatus::kTYPE_QUERY: out.push_back(to(source, port, own(sHostStatus::kTYPE_ALIVE, now))); return out;
    case sHostStatus::kTYPE_ALIVE:
    case sHostStatus::kTYPE_PAIRING_REQUEST: break;
    default: return out;
  }
  // Seat 0 is the ungrouped cabinet: any number of them may run.
  if (r.ucSeat != 0) {
    auto found = seats_.find(r.ucSeat);
    if (found != seats_.end() && found->second.address != source) {
      sHostStatus conflict = own(sHostStatus::kTYPE_SEAT_CONFLICT, now);
      conflict.ulParam = sHostStatus::kSEAT_CONFLICT_PARAM;
      out.push_back(to(source, port, conflict));
      ++conflicts;
      return out;
    }
    Seat& seat = seats_[r.ucSeat];
    seat.address = source;
    seat.port = port;
    seat.heard = now;
    seat.group = r.cGroup;
    if (r.ulType == sHostStatus::kTYPE_PAIRING_REQUEST) {
      seat.requested = true;
      seat.request = r;
      seat.request.ulAddress = source;  // the pair takes the alives from there
    }
  }
  if (r.ulType == sHostStatus::kTYPE_ALIVE) {
    out.push_back(to(source, port, own(sHostStatus::kTYPE_ALIVE, now)));
    return out;
  }
  // A pairing request: each seat of the group learns of the other.
  if (r.ucSeat == 0) return out;
  for (const auto& [number, other] : seats_) {
    if (number == r.ucSeat || other.group != r.cGroup || !other.requested) continue;
    out.push_back(to(source, port, other.request));
    out.push_back(to(other.address, other.port, seats_[r.ucSeat].request));
    relayed += 2;
  }
  return out;
}

std::map<uint8_t, uint32_t> StoreBoxStatus::seats() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<uint8_t, uint32_t> m;
  for (const auto& [number, seat] : seats_) m[number] = seat.address;
  return m;
}

bool StoreBoxStatus::start(const char* address, const char* broadcast, uint16_t port) {
  stop();
  in_addr a{};
  if (inet_pton(AF_INET, address, &a) != 1) return false;
  address_ = ntohl(a.s_addr);
  fd_ = bound(address, port);
  broadcastFd_ = bound(broadcast, port);
  if (fd_ < 0 || broadcastFd_ < 0) {
    stop();
    return false;
  }
  stop_ = false;
  thread_ = std::thread([this] { loop(); });
  return true;
}

void StoreBoxStatus::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (broadcastFd_ >= 0) ::close(broadcastFd_);
  fd_ = broadcastFd_ = -1;
}

void StoreBoxStatus::loop() {
  uint8_t buffer[2048];
  while (!stop_) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {broadcastFd_, POLLIN, 0}};
    if (::poll(p, 2, 50) <= 0) continue;
    for (const pollfd& one : p) {
      if ((one.revents & POLLIN) == 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      const ssize_t n = ::recvfrom(one.fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      // Answers always leave from the box's own address: the cabinets know the box by it.
      for (const Datagram& d : take(ntohl(from.sin_addr.s_addr), ntohs(from.sin_port), buffer,
                                    static_cast<size_t>(n), static_cast<int32_t>(std::time(nullptr)))) {
        sockaddr_in dest{};
        dest.sin_family = AF_INET;
        dest.sin_addr.s_addr = htonl(d.address);
        dest.sin_port = htons(d.port);
        ::sendto(fd_, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&dest), sizeof(dest));
      }
    }
  }
}

}  // namespace servers
