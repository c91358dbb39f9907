// The socket layer.
#include "game/network/Socket.h"

#include "engine/system/System.h"
#include "game/network/NetworkSettings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

cHostEntry cSocket::_localHostEntry;

namespace {

// The system's name service: 0 with *found, or the lookup's error.
int systemResolver(const char* name, in_addr* address, bool* found) {
  hostent entry{};
  hostent* result = nullptr;
  char work[512];
  int herr = 0;
  const int rc = gethostbyname_r(name, &entry, work, sizeof(work), &result, &herr);
  if (rc != 0) return rc;
  *found = result != nullptr && result->h_addrtype == AF_INET && result->h_addr_list[0] != nullptr;
  if (*found) std::memcpy(address, result->h_addr_list[0], sizeof(*address));
  return 0;
}

network::ResolverFunction g_resolver = systemResolver;

bool selectZero(int fd, bool read, bool write, bool except) {
  if (fd < 0 || fd >= FD_SETSIZE) return false;
  fd_set r;
  fd_set w;
  fd_set e;
  FD_ZERO(&r);
  FD_ZERO(&w);
  FD_ZERO(&e);
  if (read) FD_SET(fd, &r);
  if (write) FD_SET(fd, &w);
  if (except) FD_SET(fd, &e);
  timeval tv{0, 0};
  const int n = ::select(fd + 1, read ? &r : nullptr, write ? &w : nullptr, except ? &e : nullptr, &tv);
  if (n <= 0) return false;
  return (read && FD_ISSET(fd, &r)) || (write && FD_ISSET(fd, &w)) || (except && FD_ISSET(fd, &e));
}

bool interfaceAddress(int fd, const char* name, in_addr* out) {
  ifreq req{};
  std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
  if (ioctl(fd, SIOCGIFADDR, &req) != 0) return false;
  *out = reinterpret_cast<sockaddr_in*>(&req.ifr_addr)->sin_addr;
  return true;
}

}  // namespace

void network::setResolverFunction(ResolverFunction resolver) {
  g_resolver = resolver != nullptr ? resolver : systemResolver;
}

// ---- cHostEntry ----------------------------------------------------------------------------

cHostEntry::cHostEntry() { std::memset(&_addr, 0, sizeof(_addr)); }

int cHostEntry::determine(const char* host, unsigned short port) {
  if (host == nullptr) return 4;
  in_addr address{};
  bool found = false;
  if (g_resolver(host, &address, &found) != 0) {
    // The name service failed: the text may still be a dotted quad it knows by address.
    const in_addr_t quad = inet_addr(host);
    if (quad == INADDR_NONE && std::strcmp(host, "255.255.255.255") != 0) return 4;
    hostent entry{};
    hostent* result = nullptr;
    char work[512];
    int herr = 0;
    if (gethostbyaddr_r(&quad, sizeof(quad), AF_INET, &entry, work, sizeof(work), &result, &herr) != 0 ||
        result == nullptr || result->h_addr_list[0] == nullptr)
      return 4;
    found = true;
    std::memcpy(&address, result->h_addr_list[0], sizeof(address));
  }
  std::memset(&_addr, 0, sizeof(_addr));
  _addr.sin_family = AF_INET;
  _addr.sin_port = htons(port);
  _addr.sin_addr.s_addr = found ? address.s_addr : 0;
  return 0;
}

// ---- cSocket -------------------------------------------------------------------------------

cSocket::cSocket(int type, int blockMode) : _nType(type), SOCK_BLOCK_MODE(blockMode) {}

cSocket::~cSocket() {
  if (_nDescriptor != -1) ::close(_nDescriptor);
  _nDescriptor = -1;
}

int cSocket::open() {
  _nDescriptor = ::socket(AF_INET, _nType, 0);
  return _nDescriptor == -1 ? 1 : 0;
}

bool cSocket::bindAny(unsigned short port) {
  if (_nDescriptor == -1) return false;
  const int yes = 1;
  ::setsockopt(_nDescriptor, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  return ::bind(_nDescriptor, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

unsigned short cSocket::getBoundPort() const {
  if (_nDescriptor == -1) return 0;
  sockaddr_in local{};
  socklen_t len = sizeof(local);
  if (::getsockname(_nDescriptor, reinterpret_cast<sockaddr*>(&local), &len) != 0) return 0;
  return ntohs(local.sin_port);
}

void cSocket::initialize() {
  in_addr address{};
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd >= 0) {
    // A host without the cabinet's interface (a developer's machine) reports its loopback.
    if (!interfaceAddress(fd, network::networkSettings().interfaceName.c_str(), &address) &&
        !interfaceAddress(fd, "lo", &address))
      address.s_addr = 0;
    ::close(fd);
  }
  std::memset(&_localHostEntry._addr, 0, sizeof(_localHostEntry._addr));
  _localHostEntry._addr.sin_family = AF_INET;
  _localHostEntry._addr.sin_addr = address;
  // One line of its own, so that the next message does not run on after it.
  std::fprintf(stderr, "LocalHost IPAddr: %08x\n", ntohl(address.s_addr));
}

// ---- cTCPSocket ----------------------------------------------------------------------------

cTCPSocket::cTCPSocket(int blockMode) : cSocket(SOCK_STREAM, blockMode) {}

cTCPSocket::~cTCPSocket() {
  if (_nDescriptor != -1) ::close(_nDescriptor);
  _nDescriptor = -1;
}

int cTCPSocket::open() {
  if (cSocket::open() != 0) return 1;
  if (SOCK_BLOCK_MODE == 1) {
    ::fcntl(_nDescriptor, F_SETFL, O_NONBLOCK);
    const int flags = ::fcntl(_nDescriptor, F_GETFL);
    if (flags < 0) {
      std::fprintf(stderr, "fcntl(GET) error:%d", flags);
    } else if (::fcntl(_nDescriptor, F_SETFL, flags | O_NONBLOCK) < 0) {
      std::fprintf(stderr, "fcntl(NONBLOCK) error:%d", flags);
    }
  }
  return 0;
}

int cTCPSocket::connect() {
  if (::connect(_nDescriptor, reinterpret_cast<const sockaddr*>(&_peer._addr), sizeof(_peer._addr)) == 0) return 0;
  if (SOCK_BLOCK_MODE == 1 && (errno == EINPROGRESS || errno == 0)) return 2;
  return 3;
}

long cTCPSocket::send(const char* data, long size) {
  if (data == nullptr || size < 0) return -1;
  return static_cast<long>(::send(_nDescriptor, data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL));
}

long cTCPSocket::receive(char* buffer, long size) {
  // One byte stays for the terminator: a buffer below 2 bytes holds no reply.
  if (buffer == nullptr || size < 2) return -1;
  if (receivePolling() == 0) return 0;
  const ssize_t n = ::recv(_nDescriptor, buffer, static_cast<size_t>(size - 1), MSG_DONTWAIT);
  if (n <= 0) return -1;
  buffer[n] = '\0';
  return static_cast<long>(n);
}

int cTCPSocket::sendPolling() { return selectZero(_nDescriptor, false, true, true) ? 1 : 0; }

int cTCPSocket::receivePolling() { return selectZero(_nDescriptor, true, false, true) ? 1 : 0; }

// ---- cUDPSocket ----------------------------------------------------------------------------

cUDPSocket::cUDPSocket() : cSocket(SOCK_DGRAM, 0) {}

cUDPSocket::~cUDPSocket() {
  if (_nDescriptor != -1) ::close(_nDescriptor);
  _nDescriptor = -1;
}

int cUDPSocket::polling() { return selectZero(_nDescriptor, true, false, false) ? 1 : 0; }

long cUDPSocket::receiveFrom(cHostEntry* sender, void* buffer, long size) {
  if (_nDescriptor == -1) return -1;
  if (buffer == nullptr || size < 0 || polling() == 0) return 0;
  sockaddr_in from{};
  socklen_t len = sizeof(from);
  const ssize_t n =
      ::recvfrom(_nDescriptor, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&from), &len);
  if (n >= 0 && sender != nullptr) sender->_addr = from;
  return static_cast<long>(n);
}

// ---- cICMPSocket ---------------------------------------------------------------------------

cICMPSocket::cICMPSocket() : cSocket(SOCK_RAW, 1) {}

cICMPSocket::~cICMPSocket() {
  if (_nDescriptor != -1) ::close(_nDescriptor);
  _nDescriptor = -1;
}

int cICMPSocket::open() {
  _nDescriptor = ::socket(AF_INET, _nType, IPPROTO_ICMP);
  return _nDescriptor == -1 ? 1 : 0;
}

unsigned short cICMPSocket::makeCheckSum(const unsigned short* data, unsigned int length) {
  uint32_t sum = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  unsigned int i = 0;
  for (; i + 1 < length; i += 2) {
    uint16_t word;
    std::memcpy(&word, bytes + i, 2);
    sum += word;
  }
  if (i < length) sum += bytes[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<unsigned short>(~sum & 0xFFFF);
}

long cICMPSocket::sendPing(const char* host, long, long) {
  if (_nDescriptor == -1) return -1;
  std::memset(_packet, 0, sizeof(_packet));
  ++_nSequence;
  const uint16_t sequence = _nSequence;
  const uint32_t stamp = _sSystem::getTime();
  _packet[0] = 8;
  _packet[1] = 0;
  std::memcpy(_packet + 6, &sequence, 2);
  std::memcpy(_packet + 8, &stamp, 4);
  unsigned short words[6];
  std::memcpy(words, _packet, 12);
  const unsigned short sum = makeCheckSum(words, 12);
  std::memcpy(_packet + 2, &sum, 2);
  cHostEntry to;
  if (to.determine(host, 0) != 0) return -1;
  // The raw socket is writable almost at once; this is the layer's one spin.
  for (;;) {
    fd_set w;
    FD_ZERO(&w);
    if (_nDescriptor >= FD_SETSIZE) return -1;
    FD_SET(_nDescriptor, &w);
    timeval tv{0, 0};
    const int n = ::select(_nDescriptor + 1, nullptr, &w, nullptr, &tv);
    if (n < 0) return -1;
    if (n > 0) break;
  }
  if (::sendto(_nDescriptor, _packet, 12, 0, reinterpret_cast<const sockaddr*>(&to._addr), sizeof(to._addr)) < 0)
    return -1;
  return sequence;
}

long cICMPSocket::receivePing(PING_PACKET* packet) {
  if (_nDescriptor == -1) return -1;
  if (polling() == 0) return 0;
  uint8_t buffer[1488];
  const ssize_t n = ::recvfrom(_nDescriptor, buffer, sizeof(buffer), 0, nullptr, nullptr);
  if (n < 0) return -1;
  if (packet != nullptr) {
    std::memset(packet, 0, sizeof(*packet));
    std::memcpy(packet, buffer, n < 32 ? static_cast<size_t>(n) : 32);
  }
  return static_cast<long>(n);
}

int cICMPSocket::polling() { return selectZero(_nDescriptor, true, false, false) ? 1 : 0; }
