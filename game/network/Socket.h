// The game's thin layer over IPv4 BSD sockets: an address record (cHostEntry), a socket base
// (cSocket) with TCP, UDP and raw ICMP kinds, the cabinet's own address and an ICMP echo
// sender with its Internet checksum. Every readiness test is a select() with a zero time-out,
// so nothing here blocks its caller (except connect() of a blocking TCP socket).
#pragma once

#include <netinet/in.h>

#include <cstdint>

class cHostEntry {
public:
  cHostEntry();
  virtual ~cHostEntry() = default;
  cHostEntry(const cHostEntry&) = default;
  cHostEntry& operator=(const cHostEntry&) = default;

  // A host name or dotted quad and a port: 0, or 4 when neither lookup knows the text (the
  // entry is then left as it was).
  int determine(const char* host, unsigned short port);

  sockaddr_in _addr;  // family, port and address in network byte order, 8 zero bytes
};

// What receivePing copies out: the first 32 bytes of a received raw ICMP datagram.
struct PING_PACKET {
  uint8_t ipHeader[20];
  uint8_t type;
  uint8_t code;
  uint16_t checksum;
  uint16_t identifier;
  uint16_t sequence;
  uint32_t timeStamp;  // the sender's game clock in ms, native order
};
static_assert(sizeof(PING_PACKET) == 32);

class cSocket {
public:
  cSocket(int type, int blockMode);
  virtual ~cSocket();
  cSocket(const cSocket&) = delete;
  cSocket& operator=(const cSocket&) = delete;

  // socket(AF_INET, type, 0): 0, or 1 when no socket could be made.
  virtual int open();

  // Fills _localHostEntry with the address of the interface (the settings' "eth0") and prints
  // "LocalHost IPAddr: %08x" to standard error. Without that interface the entry is 0.0.0.0.
  static void initialize();
  static cHostEntry _localHostEntry;

  // Binds the socket to any local address on the port (address reuse on, so that a test's
  // peer may hold a more specific address on the same port); false when it cannot.
  bool bindAny(unsigned short port);
  // The bound port (host order); 0 when none.
  unsigned short getBoundPort() const;

  int _nDescriptor = -1;
  int _nType;
  int SOCK_BLOCK_MODE;
};

class cTCPSocket : public cSocket {
public:
  explicit cTCPSocket(int blockMode);
  ~cTCPSocket() override;

  int open() override;
  // 0 connected; 2 under way (mode 1); 3 failed.
  int connect();
  long send(const char* data, long size);
  // 0 nothing waiting; -1 error or closed (also for a size below 2); else the count, with a NUL
  // behind the bytes.
  long receive(char* buffer, long size);
  int sendPolling();
  int receivePolling();

  cHostEntry _peer;
  char _buffer[1488] = {};
  int _nCounter0 = 0;
  int _nCounter1 = 0;
};

class cUDPSocket : public cSocket {
public:
  cUDPSocket();
  ~cUDPSocket() override;

  int polling();
  long receiveFrom(cHostEntry* sender, void* buffer, long size);

  char _buffer[1488] = {};
};

class cICMPSocket : public cSocket {
public:
  cICMPSocket();
  ~cICMPSocket() override;

  int open() override;
  static unsigned short makeCheckSum(const unsigned short* data, unsigned int length);
  long sendPing(const char* host, long unused0, long unused1);
  long receivePing(PING_PACKET* packet);
  int polling();

  uint8_t _packet[1488] = {};
  uint16_t _nSequence = 1;
};

namespace network {
// Tests stand in for the name service with a resolver that knows nothing ("no entry").
using ResolverFunction = int (*)(const char* name, in_addr* address, bool* found);
void setResolverFunction(ResolverFunction resolver);
}  // namespace network
