// iLiveCastSocket: the UDP socket through which the race sends its live-cast packets to the
// paired cabinet: open, one datagram to an address, close. The default over the game's socket
// layer (game/app/LiveCastSocket.cpp) is what the race's socket creator makes unless the race
// modules name another.
#pragma once

#include <cstddef>

class cHostEntry;

class iLiveCastSocket {
public:
  virtual ~iLiveCastSocket() = default;
  // 0 when the socket is open.
  virtual int open() = 0;
  virtual bool isOpen() const = 0;
  // One datagram; the count sent, or -1.
  virtual long sendTo(const void* data, size_t size, const cHostEntry& address) = 0;
  // Closes the descriptor when it is open and marks it closed.
  virtual void close() = 0;
};
