// iEventServerClient: what the event jobs use of the event server's game-server client: its
// request mutex (each job holds it for its whole exchange, so event requests run one after
// another), closing its socket (a job that is stopped mid-exchange), the request buffer the job
// clears and fills, Start_Command and exe (5 while the exchange goes on, 0 when the reply has
// come, anything else on failure or time-out), the reply buffer with the count of bytes
// received, and get_com_type. The network's client implements it (game/network) and installs
// itself; tests install a recording fake. Without one installed every event request fails as a
// network failure.
#pragma once

#include <cstddef>
#include <cstdint>

class iEventServerClient {
public:
  static constexpr int32_t kEXE_DONE = 0;
  static constexpr int32_t kEXE_BUSY = 5;

  virtual ~iEventServerClient() = default;

  virtual void lock() = 0;
  virtual void unlock() = 0;
  // Closes the socket when it is open and marks it closed (-1).
  virtual void closeSocket() = 0;
  virtual uint8_t* getRequestBuffer() = 0;
  virtual size_t getRequestCapacity() const = 0;
  virtual void Start_Command() = 0;
  virtual int32_t exe() = 0;
  virtual const uint8_t* getReplyBuffer() const = 0;
  // The bytes of the reply buffer that were received: a reply is read only within them.
  virtual size_t getReceivedLength() const = 0;
  // The 16-bit command word at the start of a message.
  virtual int16_t get_com_type(const uint8_t* message) const = 0;

  static iEventServerClient* get() { return _pInstalled; }
  static void install(iEventServerClient* client) { _pInstalled = client; }

private:
  static inline iEventServerClient* _pInstalled = nullptr;
};
