// The UDP echo check of a game server.
#include "game/network/SVAliveChecker.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/network/NetworkClock.h"

namespace {

void putU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

cSVAliveChecker::cSVAliveChecker() : _tcp(0) { std::memset(&_server._addr, 0, sizeof _server._addr); }

cSVAliveChecker::~cSVAliveChecker() {
  closeUdp();
  if (_tcp._nDescriptor != -1) ::close(_tcp._nDescriptor);
  _tcp._nDescriptor = -1;
}

void cSVAliveChecker::closeUdp() {
  if (_udp._nDescriptor != -1) ::close(_udp._nDescriptor);
  _udp._nDescriptor = -1;
}

long cSVAliveChecker::sendProbe(int now) {
  _nLastProbe = now;
  std::memset(_probe, 0, sizeof _probe);
  putU32(_probe, static_cast<uint32_t>(now));
  if (_udp._nDescriptor == -1) return -1;
  return static_cast<long>(::sendto(_udp._nDescriptor, _probe, sizeof _probe, MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&_server._addr), sizeof _server._addr));
}

long cSVAliveChecker::start(const char* host, unsigned short port, unsigned long limitMs) {
  const int now = network::networkGameTime();
  _nStartTime = now;
  _nLastProbe = now;
  _nDeadline = static_cast<int>(static_cast<uint32_t>(now) + static_cast<uint32_t>(limitMs));
  _nState = kSTATE_WAIT;
  _nResult = -1;
  closeUdp();
  std::memset(&_server._addr, 0, sizeof _server._addr);
  if (_server.determine(host, static_cast<unsigned short>(port + 1)) != 0) return -1;
  if (_udp.open() != 0) return -1;
  return sendProbe(now);
}

void cSVAliveChecker::check() {
  const int now = network::networkGameTime();
  if (_nState == kSTATE_WAIT) {
    // Differences of the wrapping clock, so the checker keeps working across its wrap.
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(_nLastProbe) > static_cast<uint32_t>(kProbeIntervalMs))
      sendProbe(now);
    // One byte more than an answer, so that a longer datagram is seen as the wrong size.
    uint8_t datagram[kProbeSize + 1];
    cHostEntry from;
    const long n = _udp.receiveFrom(&from, datagram, sizeof datagram);
    if (n == kProbeSize && from._addr.sin_addr.s_addr == _server._addr.sin_addr.s_addr) {
      std::memcpy(_answer, datagram, kProbeSize);
      _nResult = static_cast<int>(getU32(_answer));
      _nState = kSTATE_ANSWERED;
      closeUdp();
    }
  }
  // Elapsed time against the limit, both unsigned: a deadline past the clock's wrap still holds.
  const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(_nStartTime);
  const uint32_t limit = static_cast<uint32_t>(_nDeadline) - static_cast<uint32_t>(_nStartTime);
  if (elapsed > limit) {
    _nState = kSTATE_NO_ANSWER;
    closeUdp();
  }
}
