// The traceroute library.
#include "service/ovtr.h"

#include <arpa/inet.h>
#include <netinet/ip.h>
#include <poll.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

const char* ovtrVersion = "\novtr Ver.1.00 Build:Oct 29 2007 14:42:53\n";

namespace {

ovtrWorkRefT ovtrWorkRef = {};
pthread_mutex_t ovtrLockObj;
pthread_once_t ovtrOnceWork = PTHREAD_ONCE_INIT;
ovtrSystemHooks g_hooks = {};

int systemOpen(int ttl) {
  const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) return -1;
  const int on = 1;
  if (::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0 ||
      ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int systemPoll(int fd, short events) {
  pollfd p{fd, events, 0};
  const int r = ::poll(&p, 1, 0);
  if (r < 0) return -1;
  if (r == 0) return 0;
  if ((p.revents & (POLLERR | POLLNVAL)) != 0 && (p.revents & events) == 0) return -1;
  return (p.revents & events) != 0 ? 1 : 0;
}
int systemPollWrite(int fd) { return systemPoll(fd, POLLOUT); }
int systemPollRead(int fd) { return systemPoll(fd, POLLIN); }

long systemSend(int fd, const void* data, uint32_t length, const sockaddr_in* to) {
  return static_cast<long>(::sendto(fd, data, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(to), sizeof *to));
}

long systemRecv(int fd, void* buffer, uint32_t room, sockaddr_in* from) {
  socklen_t len = sizeof *from;
  return static_cast<long>(::recvfrom(fd, buffer, room, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(from), &len));
}

void systemClose(int fd) { ::close(fd); }

uint32_t systemTime() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  return static_cast<uint32_t>(static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u);
}

int hookOpen(int ttl) { return g_hooks.openSocket != nullptr ? g_hooks.openSocket(ttl) : systemOpen(ttl); }
int hookPollWrite(int fd) { return g_hooks.pollWrite != nullptr ? g_hooks.pollWrite(fd) : systemPollWrite(fd); }
int hookPollRead(int fd) { return g_hooks.pollRead != nullptr ? g_hooks.pollRead(fd) : systemPollRead(fd); }
long hookSend(int fd, const void* d, uint32_t n, const sockaddr_in* to) {
  return g_hooks.sendTo != nullptr ? g_hooks.sendTo(fd, d, n, to) : systemSend(fd, d, n, to);
}
long hookRecv(int fd, void* b, uint32_t n, sockaddr_in* from) {
  return g_hooks.recvFrom != nullptr ? g_hooks.recvFrom(fd, b, n, from) : systemRecv(fd, b, n, from);
}
void hookClose(int fd) {
  if (g_hooks.closeSocket != nullptr) {
    g_hooks.closeSocket(fd);
  } else {
    systemClose(fd);
  }
}

uintptr_t align32(uintptr_t p) { return (p + 31u) & ~static_cast<uintptr_t>(31u); }

// The probes of hop ttl: a row of probesInUse slots.
ovtrProbeWork* row(int32_t ttl) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  return ovtrWorkRef.probes + static_cast<size_t>(ttl - 1) * static_cast<size_t>(c->probesInUse);
}

uint16_t get16be(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct Lock {
  Lock() {
    ovtrOnce();
    ovtrMutexLock();
  }
  ~Lock() { ovtrMutexUnlock(); }
};

bool initialised() { return ovtrWorkRef.work != nullptr; }

}  // namespace

void dputnull(const char*, ...) {}

// ---- one-time set-up and the lock -----------------------------------------------------------

void ovtrOnceRoutine() { ovtrMutexInit(); }
void ovtrOnce() { pthread_once(&ovtrOnceWork, ovtrOnceRoutine); }
void ovtrMutexInit() { pthread_mutex_init(&ovtrLockObj, nullptr); }
void ovtrMutexLock() { pthread_mutex_lock(&ovtrLockObj); }
void ovtrMutexUnlock() { pthread_mutex_unlock(&ovtrLockObj); }
// The mutex lives as long as the process: the one-time set-up cannot run again.
void ovtrMutexDestroy() {}

void ovtrSetSystemHooks(const ovtrSystemHooks* hooks) {
  Lock lock;
  g_hooks = hooks != nullptr ? *hooks : ovtrSystemHooks{};
}

// ---- small helpers ----------------------------------------------------------------------------

uint32_t ovtrGetTime() { return g_hooks.timeMs != nullptr ? g_hooks.timeMs() : systemTime(); }
int32_t ovtrGetPid() { return static_cast<int32_t>(::getpid()); }
int32_t ovtrGetErrno() { return errno; }

uint32_t ovtrCalcSocketLength(int32_t family) {
  if (family == AF_INET) return 16;
  if (family == AF_INET6) return 28;
  return 0;
}

uint16_t ovtrCalcIpCheckSum(const uint8_t* data, uint32_t length) {
  uint32_t sum = 0;
  uint32_t i = 0;
  for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (i < length) sum += static_cast<uint32_t>(data[i]) << 8;
  while ((sum >> 16) != 0) sum = (sum & 0xFFFFu) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

uint32_t ovtrCalcIpSum(const uint8_t* data, uint32_t length) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i + 1 < length; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  return sum;
}

ovtrWorkRefT* ovtrGetWorkRef() { return &ovtrWorkRef; }
ovtrCtrlWork* ovtrGetCtrlWork() { return ovtrWorkRef.ctrl; }
ovtrProbeWork* ovtrGetProbeWork() { return ovtrWorkRef.probes; }
uint8_t* ovtrGetTransmitBuffer() { return ovtrWorkRef.transmit; }
uint32_t ovtrGetTransmitBufferSize() { return ovtrWorkRef.transmitSize; }
int32_t ovtrGetStatus() { return ovtrWorkRef.ctrl != nullptr ? ovtrWorkRef.ctrl->status : OVTR_STATUS_NONE; }

// ---- work set-up ------------------------------------------------------------------------------

int32_t ovtrInitCtrlWork() {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c == nullptr) return OVTR_E_NO_CONTROL;
  std::memset(c, 0, OVTR_CTRL_RESERVED);
  c->family = AF_INET;
  c->flags = 0;
  c->identifier = static_cast<uint16_t>(ovtrGetPid() & 0xFFFF);
  c->maxTtl = 10;
  c->probes = 3;
  c->probesInUse = 3;
  c->eachTimeout = 5000;
  c->ttl = 1;
  c->status = OVTR_STATUS_READY;
  return OVTR_OK;
}

int32_t ovtrInitProbe(ovtrProbeWork* probe) {
  if (probe == nullptr) return OVTR_E_ARGUMENT;
  const int32_t index = static_cast<int32_t>(probe - ovtrWorkRef.probes);
  std::memset(probe, 0, sizeof *probe);
  probe->state = OVTR_PROBE_IDLE;
  probe->ttl = index / ovtrWorkRef.ctrl->probesInUse + 1;
  probe->sock = -1;
  probe->icmpType = OVTR_TYPE_NONE;
  probe->seq = index;
  return OVTR_OK;
}

int32_t ovtrInitProbeWork() {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c == nullptr) return OVTR_E_NO_CONTROL;
  const uint32_t count = static_cast<uint32_t>(c->maxTtl) * static_cast<uint32_t>(c->probesInUse);
  if (count > ovtrWorkRef.probeSlots) return OVTR_E_TOO_SMALL;
  for (uint32_t i = 0; i < count; ++i) ovtrInitProbe(ovtrWorkRef.probes + i);
  return OVTR_OK;
}

// ---- sockets ----------------------------------------------------------------------------------

void ovtrCloseSocket(ovtrProbeWork* probe) {
  if (probe == nullptr || probe->sock < 0) return;
  hookClose(probe->sock);
  probe->sock = -1;
}

void ovtrCloseSocketTtl(int32_t ttl) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c == nullptr || ttl < 1 || ttl > c->maxTtl) return;
  ovtrProbeWork* p = row(ttl);
  for (int32_t i = 0; i < c->probesInUse; ++i) ovtrCloseSocket(p + i);
}

void ovtrCloseSocketAll() {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c == nullptr) return;
  for (int32_t ttl = 1; ttl <= c->maxTtl; ++ttl) ovtrCloseSocketTtl(ttl);
}

// ---- the probe --------------------------------------------------------------------------------

ovtrProbeWork* ovtrDecideProbeToTransmit(int32_t ttl) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  ovtrProbeWork* p = row(ttl);
  for (int32_t i = 0; i < c->probesInUse; ++i)
    if (p[i].state == OVTR_PROBE_READY) return p + i;
  for (int32_t i = 0; i < c->probesInUse; ++i)
    if (p[i].state == OVTR_PROBE_IDLE) return p + i;
  return nullptr;
}

int32_t ovtrSetProbe(ovtrProbeWork* probe) {
  const int fd = hookOpen(probe->ttl);
  if (fd < 0) return -1;
  probe->sock = fd;
  probe->state = OVTR_PROBE_READY;
  return 0;
}

// The system builds the IP header (flags bit 0 stays clear): nothing to write.
int32_t ovtrSetProbeIp(uint8_t*, uint32_t) { return 0; }
int32_t ovtrSetProbeIpLength(uint8_t*, uint32_t) { return 0; }

int32_t ovtrSetProbeIcmp(uint8_t* buffer, uint32_t size, uint16_t identifier, uint16_t sequence) {
  if (buffer == nullptr || size < 8) return -1;
  buffer[0] = 8;
  buffer[1] = 0;
  buffer[2] = buffer[3] = 0;
  buffer[4] = static_cast<uint8_t>(identifier >> 8);
  buffer[5] = static_cast<uint8_t>(identifier);
  buffer[6] = static_cast<uint8_t>(sequence >> 8);
  buffer[7] = static_cast<uint8_t>(sequence);
  const uint16_t sum = ovtrCalcIpCheckSum(buffer, 8);
  buffer[2] = static_cast<uint8_t>(sum >> 8);
  buffer[3] = static_cast<uint8_t>(sum);
  return 8;
}

int32_t ovtrSendPacket(ovtrProbeWork* probe) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  const int32_t n = ovtrSetProbeIcmp(ovtrWorkRef.transmit, ovtrWorkRef.transmitSize, c->identifier,
                                     static_cast<uint16_t>(probe->seq));
  if (n < 0) return -1;
  const int w = hookPollWrite(probe->sock);
  if (w < 0) return -1;
  if (w == 0) return 0;
  sockaddr_in to{};
  std::memcpy(&to, c->target.bytes, sizeof to);
  if (hookSend(probe->sock, ovtrWorkRef.transmit, static_cast<uint32_t>(n), &to) != n) return -1;
  probe->sentAt = ovtrGetTime();
  probe->state = OVTR_PROBE_SENT;
  return 0;
}

int32_t ovtrRecvPacket(ovtrProbeWork* probe, int32_t* length) {
  sockaddr_in from{};
  const long n = hookRecv(probe->sock, ovtrWorkRef.transmit, ovtrWorkRef.transmitSize, &from);
  if (n < 0) return -1;
  probe->recvAt = ovtrGetTime();
  *length = static_cast<int32_t>(n);
  std::memcpy(probe->from.bytes, &from, sizeof from);
  return 0;
}

const uint8_t* ovtrGetOriginalIcmpHeader(const uint8_t* icmp, uint32_t length) {
  // The error's own 8 bytes, then the quoted IP header and the first 8 bytes of its payload.
  if (icmp == nullptr || length < 8 + 20) return nullptr;
  const uint8_t* ip = icmp + 8;
  const uint32_t ipLength = static_cast<uint32_t>(ip[0] & 0x0F) * 4u;
  if ((ip[0] >> 4) != 4 || ipLength < 20 || length < 8 + ipLength + 8) return nullptr;
  if (ip[9] != IPPROTO_ICMP) return nullptr;
  return ip + ipLength;
}

int32_t ovtrDecodePacket(ovtrProbeWork* probe, const uint8_t* packet, uint32_t length, const sockaddr_in* from) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (probe == nullptr || packet == nullptr || c == nullptr || length < 20) return 0;
  const uint32_t ipLength = static_cast<uint32_t>(packet[0] & 0x0F) * 4u;
  if (ipLength < 20 || length < ipLength + 8) return 0;
  const uint8_t* icmp = packet + ipLength;
  const uint32_t icmpLength = length - ipLength;
  const uint8_t type = icmp[0];
  const uint16_t want = static_cast<uint16_t>(probe->seq);
  bool match = false;
  if (type == 0) {
    match = get16be(icmp + 4) == c->identifier && get16be(icmp + 6) == want;
  } else if (type == 3 || type == 11) {
    const uint8_t* quoted = ovtrGetOriginalIcmpHeader(icmp, icmpLength);
    match = quoted != nullptr && quoted[0] == 8 && get16be(quoted + 4) == c->identifier && get16be(quoted + 6) == want;
  }
  if (!match) return 0;
  probe->icmpType = type;
  probe->icmpCode = icmp[1];
  if (from != nullptr) std::memcpy(probe->from.bytes, from, sizeof *from);
  ovtrCloseSocket(probe);
  probe->state = OVTR_PROBE_ANSWERED;
  return 1;
}

int32_t ovtrCheckProbeTimeout(int32_t ttl, uint32_t now) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  ovtrProbeWork* p = row(ttl);
  int32_t count = 0;
  for (int32_t i = 0; i < c->probesInUse; ++i) {
    if (p[i].state != OVTR_PROBE_SENT) continue;
    if (now - p[i].sentAt > static_cast<uint32_t>(c->eachTimeout)) {
      p[i].state = OVTR_PROBE_TIMEOUT;
      ovtrCloseSocket(p + i);
      ++count;
    }
  }
  return count;
}

int32_t ovtrCheckProbeState(int32_t ttl) {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  ovtrProbeWork* p = row(ttl);
  bool reached = false;
  for (int32_t i = 0; i < c->probesInUse; ++i) {
    if (p[i].state != OVTR_PROBE_ANSWERED && p[i].state != OVTR_PROBE_TIMEOUT) return 0;
    if (p[i].state == OVTR_PROBE_ANSWERED && (p[i].icmpType == 0 || p[i].icmpType == 3)) reached = true;
  }
  ovtrCloseSocketTtl(ttl);
  if (reached || ttl == c->maxTtl) {
    c->status = OVTR_STATUS_FINISHED;
  } else {
    c->ttl = ttl + 1;
  }
  return 1;
}

uint32_t ovtrConvertIcmpType(const ovtrProbeWork* probe) {
  if (probe->state == OVTR_PROBE_TIMEOUT) return OVTR_PATH_TIMEOUT;
  switch (probe->icmpType) {
    case 0: return OVTR_PATH_REACHED;
    case 3: return probe->icmpCode == 3 ? OVTR_PATH_REACHED : OVTR_PATH_UNREACHABLE;
    case 11: return OVTR_PATH_EXCEEDED;
    default: return OVTR_PATH_OTHER;
  }
}

// ---- the step ---------------------------------------------------------------------------------

int32_t ovtrUtServerMain() {
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c == nullptr || ovtrWorkRef.transmit == nullptr || ovtrWorkRef.transmitSize < 1024) return -1;
  const int32_t ttl = c->ttl;
  if (ttl < 1 || ttl > c->maxTtl) return -1;

  if (ovtrProbeWork* probe = ovtrDecideProbeToTransmit(ttl)) {
    if (probe->state == OVTR_PROBE_IDLE && ovtrSetProbe(probe) != 0) {
      ovtrCloseSocket(probe);
      return -1;
    }
    if (ovtrSendPacket(probe) != 0) return -1;
  }

  ovtrProbeWork* p = row(ttl);
  for (int32_t i = 0; i < c->probesInUse; ++i) {
    if (p[i].state != OVTR_PROBE_SENT || p[i].sock < 0) continue;
    const int r = hookPollRead(p[i].sock);
    if (r < 0) {
      ovtrCloseSocket(p + i);
      return -1;
    }
    if (r == 0) continue;
    int32_t length = 0;
    if (ovtrRecvPacket(p + i, &length) != 0) {
      ovtrCloseSocket(p + i);
      return -1;
    }
    sockaddr_in from{};
    std::memcpy(&from, p[i].from.bytes, sizeof from);
    ovtrDecodePacket(p + i, ovtrWorkRef.transmit, static_cast<uint32_t>(length), &from);
  }

  ovtrCheckProbeTimeout(ttl, ovtrGetTime());
  ovtrCheckProbeState(ttl);
  return 0;
}

// ---- the calls --------------------------------------------------------------------------------

int32_t ovtrInitialize(void* area, uint32_t size) {
  Lock lock;
  if (area == nullptr || size < OVTR_MIN_WORK_SIZE) return OVTR_E_ARGUMENT;
  if (initialised()) return OVTR_E_INITIALIZED;
  uint8_t* base = static_cast<uint8_t*>(area);
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t ctrl = align32(start);
  const uintptr_t probes = align32(start + OVTR_PROBE_AREA_OFFSET);
  ovtrWorkRef.work = base;
  ovtrWorkRef.workSize = size;
  ovtrWorkRef.ctrl = reinterpret_cast<ovtrCtrlWork*>(ctrl);
  ovtrWorkRef.transmit = reinterpret_cast<uint8_t*>(ctrl + OVTR_CTRL_RESERVED);
  ovtrWorkRef.transmitSize = static_cast<uint32_t>(start + OVTR_PROBE_AREA_OFFSET - (ctrl + OVTR_CTRL_RESERVED));
  ovtrWorkRef.probes = reinterpret_cast<ovtrProbeWork*>(probes);
  ovtrWorkRef.probeSlots = static_cast<uint32_t>((start + size - probes) / OVTR_PROBE_SIZE);
  return ovtrInitCtrlWork();
}

int32_t ovtrAbort() {
  Lock lock;
  if (!initialised()) return OVTR_E_NOT_INITIALIZED;
  if (ovtrWorkRef.ctrl->status == OVTR_STATUS_TRACING) {
    ovtrCloseSocketAll();
    ovtrWorkRef.ctrl->status = OVTR_STATUS_READY;
  }
  return OVTR_OK;
}

int32_t ovtrFinalize() {
  ovtrAbort();
  Lock lock;
  if (ovtrWorkRef.ctrl != nullptr) ovtrWorkRef.ctrl->status = OVTR_STATUS_NONE;
  ovtrWorkRef = ovtrWorkRefT{};
  return OVTR_OK;
}

int32_t ovtrStartTraceroute(const sockaddr* target) {
  Lock lock;
  if (target == nullptr) return OVTR_E_ARGUMENT;
  if (target->sa_family != AF_INET) return OVTR_E_NOT_IPV4;
  if (!initialised()) return OVTR_E_NOT_INITIALIZED;
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c->status == OVTR_STATUS_TRACING) return OVTR_E_TRACING;
  if (static_cast<uint64_t>(c->maxTtl) * static_cast<uint64_t>(c->probes) > ovtrWorkRef.probeSlots)
    return OVTR_E_TOO_SMALL;
  std::memset(c->target.bytes, 0, sizeof c->target.bytes);
  std::memcpy(c->target.bytes, target, ovtrCalcSocketLength(AF_INET));
  c->ttl = 1;
  c->probesInUse = c->probes;
  ovtrInitProbeWork();
  c->status = OVTR_STATUS_TRACING;
  return OVTR_OK;
}

int32_t ovtrServer() {
  Lock lock;
  if (!initialised()) return OVTR_STATUS_NONE;
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c->status == OVTR_STATUS_TRACING && ovtrUtServerMain() != 0) {
    dputnull("ovtr: step failed (%d)\n", ovtrGetErrno());
    ovtrCloseSocketAll();
    c->status = OVTR_STATUS_READY;
  }
  return c->status;
}

int32_t ovtrGetResult(uint32_t* hops) {
  Lock lock;
  if (hops == nullptr) return 0;
  if (!initialised()) return OVTR_STATUS_NONE;
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c->status != OVTR_STATUS_FINISHED) return c->status;
  const int32_t ttl = c->ttl;
  const ovtrProbeWork* last = row(ttl);
  bool reached = false;
  for (int32_t i = 0; i < c->probesInUse; ++i) {
    if (last[i].state != OVTR_PROBE_ANSWERED) continue;
    if (last[i].icmpType == 0 || (last[i].icmpType == 3 && last[i].icmpCode == 3)) reached = true;
  }
  uint32_t result = reached ? static_cast<uint32_t>(ttl) : 0u;
  if (reached && ttl > 1) {
    const ovtrProbeWork* before = row(ttl - 1);
    bool exceeded = false;
    for (int32_t i = 0; i < c->probesInUse; ++i)
      if (before[i].state == OVTR_PROBE_ANSWERED && before[i].icmpType == 11) exceeded = true;
    if (!exceeded) result = 0;
  }
  *hops = result;
  return c->status;
}

int32_t ovtrGetPathData(uint32_t* out) {
  Lock lock;
  if (out == nullptr) return OVTR_E_ARGUMENT;
  if (!initialised()) return OVTR_E_NOT_INITIALIZED;
  ovtrCtrlWork* c = ovtrWorkRef.ctrl;
  if (c->target.bytes[0] == 0 && c->target.bytes[1] == 0) return OVTR_E_NO_TRACE;
  const uint32_t count = static_cast<uint32_t>(c->maxTtl) * static_cast<uint32_t>(c->probesInUse);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count && i < ovtrWorkRef.probeSlots; ++i) {
    const ovtrProbeWork& p = ovtrWorkRef.probes[i];
    if (p.state != OVTR_PROBE_ANSWERED && p.state != OVTR_PROBE_TIMEOUT) break;
    uint32_t* e = out + 1 + n * OVTR_PATH_WORDS;
    e[0] = static_cast<uint32_t>(p.ttl);
    const bool answered = p.state == OVTR_PROBE_ANSWERED;
    e[1] = answered ? p.recvAt - p.sentAt : 0u;
    if (answered) {
      std::memcpy(e + 2, p.from.bytes, 16);
    } else {
      std::memset(e + 2, 0, 16);
    }
    e[6] = ovtrConvertIcmpType(&p);
    ++n;
  }
  out[0] = n;
  return OVTR_OK;
}

namespace {
int32_t settable() {
  if (!initialised()) return OVTR_E_NOT_INITIALIZED;
  if (ovtrWorkRef.ctrl == nullptr) return OVTR_E_NO_CONTROL;
  if (ovtrWorkRef.ctrl->status == OVTR_STATUS_TRACING) return OVTR_E_TRACING;
  return OVTR_OK;
}
}  // namespace

int32_t ovtrSetProbes(uint32_t n) {
  Lock lock;
  if (const int32_t r = settable(); r != OVTR_OK) return r;
  if (n < 1 || n > 0x7FFFFFFFu) return OVTR_E_ARGUMENT;
  ovtrWorkRef.ctrl->probes = static_cast<int32_t>(n);
  return OVTR_OK;
}

int32_t ovtrSetMaxTimeToLive(uint32_t n) {
  Lock lock;
  if (const int32_t r = settable(); r != OVTR_OK) return r;
  if (n < 1 || n > 99) return OVTR_E_ARGUMENT;
  ovtrWorkRef.ctrl->maxTtl = static_cast<int32_t>(n);
  return OVTR_OK;
}

int32_t ovtrSetEachTimeout(uint32_t ms) {
  Lock lock;
  if (const int32_t r = settable(); r != OVTR_OK) return r;
  if (ms < 1000 || ms > 10000) return OVTR_E_ARGUMENT;
  ovtrWorkRef.ctrl->eachTimeout = static_cast<int32_t>(ms);
  return OVTR_OK;
}
