// cSVAliveChecker: whether a game server answers at all. The server echoes a 32-byte probe on
// the UDP port one above its TCP port; the checker repeats the probe every 500 ms until the echo
// comes back or the deadline passes. The caller (the network status monitor) calls check() once
// per frame while the state is 0 and takes now - result as the echo's travel time.
#pragma once

#include <cstdint>

#include "game/network/Socket.h"

class cSVAliveChecker {
public:
  enum STATE : int {
    kSTATE_WAIT = 0,
    kSTATE_ANSWERED = 1,
    kSTATE_NO_ANSWER = 2,
  };
  static constexpr int kProbeSize = 32;
  static constexpr int kProbeIntervalMs = 500;

  cSVAliveChecker();
  virtual ~cSVAliveChecker();
  cSVAliveChecker(const cSVAliveChecker&) = delete;
  cSVAliveChecker& operator=(const cSVAliveChecker&) = delete;

  // Host, the server's TCP port and the time limit in ms: probes UDP port + 1 and returns the
  // first probe's sendto result (-1 when the host is unknown or no socket could be made).
  long start(const char* host, unsigned short port, unsigned long limitMs);
  // One step: the repeated probe, one datagram read, the deadline.
  void check();

  int getState() const { return _nState; }
  int getResult() const { return _nResult; }
  const cHostEntry& getServer() const { return _server; }
  // The check's UDP socket (-1 when closed); tests wait on it.
  int getUdpDescriptor() const { return _udp._nDescriptor; }

private:
  long sendProbe(int now);
  void closeUdp();

  cTCPSocket _tcp;
  cUDPSocket _udp;
  cHostEntry _server;
  int _nStartTime = 0;
  int _nLastProbe = 0;
  int _nDeadline = 0;
  int _nState = kSTATE_WAIT;
  int _nResult = -1;
  uint8_t _probe[kProbeSize] = {};
  uint8_t _answer[kProbeSize] = {};
};
