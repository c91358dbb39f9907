// ovtr: a small ICMP traceroute that never blocks. The caller gives it a work area, starts a
// trace to an IPv4 address and calls ovtrServer() once per frame; each call sends at most one
// echo request (raw socket, rising time-to-live, several probes per hop) and classifies the
// answers that have come. Every call takes the library's one mutex. Raw sockets need the
// privilege to open them; without it the first step fails and the trace ends ready (status 1)
// with no result.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

enum OVTR_STATUS : int32_t {
  OVTR_STATUS_NONE = 0,
  OVTR_STATUS_READY = 1,
  OVTR_STATUS_TRACING = 2,
  OVTR_STATUS_FINISHED = 3,
};

enum OVTR_RESULT : int32_t {
  OVTR_OK = 0,
  OVTR_E_ARGUMENT = 1,
  OVTR_E_INITIALIZED = 2,
  OVTR_E_NOT_INITIALIZED = 3,
  OVTR_E_TRACING = 4,
  OVTR_E_NOT_IPV4 = 5,
  OVTR_E_TOO_SMALL = 6,
  OVTR_E_NO_TRACE = 7,
  OVTR_E_NO_CONTROL = 8,
};

enum OVTR_PROBE_STATE : int32_t {
  OVTR_PROBE_IDLE = 0,
  OVTR_PROBE_READY = 1,
  OVTR_PROBE_SENT = 2,
  OVTR_PROBE_ANSWERED = 3,
  OVTR_PROBE_TIMEOUT = 4,
};

// Path results of ovtrGetPathData.
enum OVTR_PATH : uint32_t {
  OVTR_PATH_OTHER = 0,
  OVTR_PATH_TIMEOUT = 1,
  OVTR_PATH_UNREACHABLE = 2,
  OVTR_PATH_EXCEEDED = 3,
  OVTR_PATH_REACHED = 4,
};

constexpr uint32_t OVTR_MIN_WORK_SIZE = 2292;
constexpr uint32_t OVTR_CTRL_RESERVED = 64;
constexpr uint32_t OVTR_PROBE_AREA_OFFSET = 2048;
constexpr uint32_t OVTR_PROBE_SIZE = 60;
constexpr uint32_t OVTR_PATH_WORDS = 7;  // one path entry: 28 bytes
constexpr int32_t OVTR_TYPE_NONE = 42;   // a probe's answer type until one is taken

// A socket-address slot with room for IPv6; IPv4 uses the first 16 bytes.
struct ovtrSockAddr {
  uint8_t bytes[28];
};

struct ovtrCtrlWork {
  int32_t status;
  int32_t family;
  ovtrSockAddr target;
  uint8_t flags;
  uint16_t identifier;
  int32_t maxTtl;
  int32_t probesInUse;
  int32_t ttl;
  int32_t eachTimeout;
  int32_t probes;
};
static_assert(sizeof(ovtrCtrlWork) <= OVTR_CTRL_RESERVED);

struct ovtrProbeWork {
  int32_t state;
  int32_t ttl;
  int32_t sock;
  ovtrSockAddr from;
  int32_t icmpType;
  int32_t icmpCode;
  int32_t seq;
  uint32_t sentAt;
  uint32_t recvAt;
};
static_assert(sizeof(ovtrProbeWork) == OVTR_PROBE_SIZE);

struct ovtrWorkRefT {
  uint8_t* work;
  uint32_t workSize;
  ovtrCtrlWork* ctrl;
  uint8_t* transmit;
  uint32_t transmitSize;
  ovtrProbeWork* probes;
  uint32_t probeSlots;
};

extern const char* ovtrVersion;

int32_t ovtrInitialize(void* area, uint32_t size);
int32_t ovtrFinalize();
int32_t ovtrAbort();
int32_t ovtrStartTraceroute(const sockaddr* target);
int32_t ovtrServer();
int32_t ovtrGetResult(uint32_t* hops);
// out: 1 + 7 words per probe slot of the last trace (maxTtl × probes entries at most).
int32_t ovtrGetPathData(uint32_t* out);
int32_t ovtrSetProbes(uint32_t n);
int32_t ovtrSetMaxTimeToLive(uint32_t n);
int32_t ovtrSetEachTimeout(uint32_t ms);

// The inner routines, callable for tests and the fuzz target. The caller of those that touch
// the work holds the lock (the public calls do).
int32_t ovtrUtServerMain();
ovtrProbeWork* ovtrDecideProbeToTransmit(int32_t ttl);
int32_t ovtrInitProbe(ovtrProbeWork* probe);
int32_t ovtrSetProbe(ovtrProbeWork* probe);
int32_t ovtrSetProbeIp(uint8_t* buffer, uint32_t size);
int32_t ovtrSetProbeIpLength(uint8_t* buffer, uint32_t length);
int32_t ovtrSetProbeIcmp(uint8_t* buffer, uint32_t size, uint16_t identifier, uint16_t sequence);
int32_t ovtrSendPacket(ovtrProbeWork* probe);
int32_t ovtrRecvPacket(ovtrProbeWork* probe, int32_t* length);
// Classifies a received datagram (IP header first) for the probe: 1 when it answers the probe
// (type, code and sender stored, state answered, socket closed), 0 when it is ignored.
int32_t ovtrDecodePacket(ovtrProbeWork* probe, const uint8_t* packet, uint32_t length, const sockaddr_in* from);
int32_t ovtrCheckProbeTimeout(int32_t ttl, uint32_t now);
int32_t ovtrCheckProbeState(int32_t ttl);
int32_t ovtrInitProbeWork();
int32_t ovtrInitCtrlWork();
void ovtrCloseSocket(ovtrProbeWork* probe);
void ovtrCloseSocketTtl(int32_t ttl);
void ovtrCloseSocketAll();
uint32_t ovtrConvertIcmpType(const ovtrProbeWork* probe);
// The echo header an ICMP error quotes, checked against length; null when it does not fit.
const uint8_t* ovtrGetOriginalIcmpHeader(const uint8_t* icmp, uint32_t length);
uint32_t ovtrCalcSocketLength(int32_t family);
uint16_t ovtrCalcIpCheckSum(const uint8_t* data, uint32_t length);
uint32_t ovtrCalcIpSum(const uint8_t* data, uint32_t length);
uint32_t ovtrGetTime();
int32_t ovtrGetPid();
int32_t ovtrGetErrno();
ovtrWorkRefT* ovtrGetWorkRef();
ovtrCtrlWork* ovtrGetCtrlWork();
ovtrProbeWork* ovtrGetProbeWork();
uint8_t* ovtrGetTransmitBuffer();
uint32_t ovtrGetTransmitBufferSize();
int32_t ovtrGetStatus();
void ovtrOnce();
void ovtrOnceRoutine();
void ovtrMutexInit();
void ovtrMutexLock();
void ovtrMutexUnlock();
void ovtrMutexDestroy();
void dputnull(const char* format, ...);

// The system calls the steps make, replaceable so that tests answer from a script; null
// members (or a null table) use the system's.
struct ovtrSystemHooks {
  int (*openSocket)(int ttl);                    // a raw ICMP socket with that TTL; -1 on failure
  int (*pollWrite)(int fd);                      // 1 writable, 0 not, -1 error
  long (*sendTo)(int fd, const void* data, uint32_t length, const sockaddr_in* to);
  int (*pollRead)(int fd);                       // 1 readable, 0 not, -1 error
  long (*recvFrom)(int fd, void* buffer, uint32_t room, sockaddr_in* from);
  void (*closeSocket)(int fd);
  uint32_t (*timeMs)();
};
void ovtrSetSystemHooks(const ovtrSystemHooks* hooks);

