// The HTTP client's handles, request building, socket layer and connect/send/receive steps.
#include "service/http2.h"

#include "service/gbMalloc.h"
#include "service/ovAbExSys.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const http2gMethodList[7] = {"GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "OPTIONS"};
const char* const http2gHeaderList[51] = {
    "Cache-Control", "Connection", "Date", "MIME-Version", "Pragma", "Transfer-Encoding", "Upgrade", "Via",
    "Accept", "Accept-Charset", "Accept-Encoding", "Accept-Language", "Authorization", "Cookie", "From", "Host",
    "If-Modified-Since", "If-Match", "If-None-Match", "If-Range", "If-Unmodified-Since", "Max-Forwards",
    "Proxy-Authorization", "Range", "Referer", "User-Agent", "Accept-Ranges", "Age", "Proxy-Authenticate",
    "Public", "Retry-After", "Server", "Set-Cookie", "Vary", "Warning", "WWW-Authenticate", "Allow",
    "Content-Base", "Content-Encoding", "Content-Language", "Content-Length", "Content-Location", "Content-MD5",
    "Content-Range", "Content-Transfer-Encoding", "Content-Type", "Etag", "Expires", "Last-Modified", "Location",
    "URI"};

http2Handle* http2gHandle = nullptr;
int32_t http2gOpenMax = 0;
void* http2gReqHeap = nullptr;
void* http2gRespHeap = nullptr;

namespace {

void resetHandle(http2Handle* h) {
  std::memset(h, 0, sizeof(*h));
  h->nUse = -1;
  h->nState = -1;
  h->nSock = -1;
  h->addr.sin_family = AF_INET;
  h->addr.sin_port = htons(80);
  h->recv.nRoom = kHttp2RecvSize;
}

int32_t fail(http2Handle* h, int32_t error) {
  h->nError = error;
  return -100;
}

bool expired(const int32_t start[2], uint32_t limitMs) {
  int32_t now[2];
  http2SysGetTmrCount(now);
  const int32_t ms = http2SysTmrDiff(start[0], start[1], now[0], now[1]);
  return ms < 0 || static_cast<uint32_t>(ms) > limitMs;
}

void releaseRequestText(http2Handle* h) {
  if (h->pReqBuf != nullptr) gbFree(http2gReqHeap, h->pReqBuf);
  h->pReqBuf = nullptr;
  h->pReqText = nullptr;
}

void releaseReceive(http2Handle* h) {
  if (h->recv.pBuf != nullptr) gbFree(http2gRespHeap, h->recv.pBuf);
  std::memset(&h->recv, 0, sizeof(h->recv));
  h->recv.nRoom = kHttp2RecvSize;
}

// The request text: the request line, one line per header field in the order added, a blank
// line, the body.
int32_t buildRequest(http2Handle* h) {
  const http2ReqHeader* hdr = h->pReqHeader;
  size_t len = std::strlen(hdr->szMethod) + std::strlen(hdr->szPath) + std::strlen(hdr->szVersion) + 12;
  const int32_t count = hdr->nCount < 0 ? 0 : (hdr->nCount > kHttp2FieldMax ? kHttp2FieldMax : hdr->nCount);
  for (int32_t i = 0; i < count; ++i) len += std::strlen(hdr->szName[i]) + std::strlen(hdr->szValue[i]) + 4;
  len += 2 + std::strlen(h->pReqBody);
  if (len + 257 > 0xFFFFFFFFu) return -1;
  const auto size = static_cast<uint32_t>(len + 257);
  char* buf = static_cast<char*>(gbMalloc(http2gReqHeap, size));
  if (buf == nullptr) return -1;
  int n = std::snprintf(buf, size, "%s %s HTTP/%s\r\n", hdr->szMethod, hdr->szPath, hdr->szVersion);
  for (int32_t i = 0; i < count; ++i)
    n += std::snprintf(buf + n, size - static_cast<size_t>(n), "%s: %s\r\n", hdr->szName[i], hdr->szValue[i]);
  n += std::snprintf(buf + n, size - static_cast<size_t>(n), "\r\n%s", h->pReqBody);
  h->pReqBuf = buf;
  h->pReqText = buf;
  h->nSent = 0;
  return n;
}

int32_t requestLength(const http2Handle* h) { return static_cast<int32_t>(std::strlen(h->pReqText)); }

}  // namespace

// ---- Handles -------------------------------------------------------------------------------

int32_t http2Init(void* area, int32_t n) {
  if (area == nullptr || n <= 0) return -1;
  http2gOpenMax = n;
  std::memset(area, 0, http2WorkSize(n));
  gbMallocInit();
  auto* bytes = static_cast<unsigned char*>(area);
  http2gHandle = reinterpret_cast<http2Handle*>(bytes);
  const size_t handles = static_cast<size_t>(n) * sizeof(http2Handle);
  http2gReqHeap = gbMallocCreate(bytes + handles, static_cast<uint32_t>(n) * kHttp2ReqPoolPerHandle);
  http2gRespHeap = gbMallocCreate(bytes + handles + static_cast<size_t>(n) * kHttp2ReqPoolPerHandle,
                                  static_cast<uint32_t>(n) * kHttp2RespPoolPerHandle);
  for (int32_t i = 0; i < n; ++i) resetHandle(&http2gHandle[i]);
  return 0;
}

void http2Finish() {
  for (int32_t i = 0; i < http2gOpenMax && http2gHandle != nullptr; ++i) http2Close(&http2gHandle[i]);
  gbMallocFinish();
  http2gHandle = nullptr;
  http2gOpenMax = 0;
}

http2Handle* http2CreateHandle() {
  for (int32_t i = 0; i < http2gOpenMax && http2gHandle != nullptr; ++i) {
    http2Handle* h = &http2gHandle[i];
    if (h->nUse != -1) continue;
    h->nUse = 0;
    h->nState = 1;
    return h;
  }
  return nullptr;
}

int32_t http2DestroyHandle(http2Handle* h) {
  if (h == nullptr) return -1;
  releaseRequestText(h);
  releaseReceive(h);
  if (h->nSock >= 0) http2SockClose(h->nSock);
  resetHandle(h);
  return 0;
}

// ---- Request records -----------------------------------------------------------------------

int32_t http2ParseURI(http2URI* uri, const char* text) {
  if (uri == nullptr || text == nullptr) return -1;
  const size_t len = std::strlen(text);
  if (len == 0 || len > 255 || std::strchr(text, ':') == nullptr || std::strncmp(text, "http://", 7) != 0) return -1;
  std::memset(uri, 0, sizeof(*uri));
  std::memcpy(uri->szUri, text, len);
  std::memcpy(uri->szScheme, "http", 4);
  const char* host = text + 7;
  const char* slash = std::strchr(host, '/');
  const size_t hostLen = slash != nullptr ? static_cast<size_t>(slash - host) : std::strlen(host);
  std::memcpy(uri->szHost, host, hostLen);
  std::strcpy(uri->szPath, slash != nullptr ? slash : "/");
  uri->nPort = 80;
  if (char* colon = std::strchr(uri->szHost, ':'); colon != nullptr) {
    *colon = '\0';
    unsigned long port = 0;
    bool digits = colon[1] != '\0';
    for (const char* p = colon + 1; *p != '\0'; ++p) {
      if (*p < '0' || *p > '9' || port > 100000) {
        digits = false;
        break;
      }
      port = port * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (digits && port <= 4095) uri->nPort = static_cast<uint16_t>(port);
  }
  return 0;
}

int32_t http2SetReqLine(http2ReqHeader* hdr, int32_t method, const http2URI* uri, int32_t version) {
  if (hdr == nullptr || uri == nullptr || method < 0 || method > 6 || (version != 10 && version != 11)) return -200;
  const size_t pathLen = strnlen(uri->szPath, sizeof(uri->szPath));
  if (pathLen > 255) return -200;
  std::strcpy(hdr->szVersion, version == 10 ? "1.0" : "1.1");
  std::strcpy(hdr->szMethod, http2gMethodList[method]);
  std::memcpy(hdr->szPath, uri->szPath, pathLen);
  hdr->szPath[pathLen] = '\0';
  return 0;
}

int32_t http2SetReqHeader(http2ReqHeader* hdr, int32_t field, const char* value) {
  if (hdr == nullptr || value == nullptr || field < 0 || field > 50 || hdr->nCount < 0 ||
      hdr->nCount >= kHttp2FieldMax)
    return -200;
  const size_t nameLen = std::strlen(http2gHeaderList[field]);
  const size_t valueLen = std::strlen(value);
  if (nameLen > 255 || valueLen > 255) return -200;
  std::memcpy(hdr->szName[hdr->nCount], http2gHeaderList[field], nameLen + 1);
  std::memcpy(hdr->szValue[hdr->nCount], value, valueLen + 1);
  ++hdr->nCount;
  return 0;
}

int32_t http2SetServerAddr(http2Handle* h, uint32_t addr) {
  if (h == nullptr) return -1;
  h->addr.sin_addr.s_addr = addr;
  return 0;
}

int32_t http2SetTimeOut(http2Handle* h, uint32_t connectMs, uint32_t sendMs, uint32_t recvMs) {
  if (h == nullptr) return -1;
  h->nConnectTimeout = connectMs;
  h->nSendTimeout = sendMs;
  h->nRecvTimeout = recvMs;
  return 0;
}

int32_t http2SetRequest(http2Handle* h, const http2ReqHeader* hdr, const char* body) {
  if (h == nullptr) return -1;
  h->pReqHeader = hdr;
  h->pReqBody = body;
  return 0;
}

int32_t http2SetResponseWork(http2Handle* h, http2RespStatus* status, http2RespBody* body) {
  if (h == nullptr) return -1;
  h->pRespStatus = status;
  h->pRespBody = body;
  return 0;
}

int32_t http2GetError(const http2Handle* h) { return h == nullptr ? -1 : h->nError; }

int32_t http2CheckConnectStatus(const http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->nSock == -1 || h->bConnected == 0) return -10;
  return 0;
}

int32_t http2Close(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->nSock >= 0) http2SockClose(h->nSock);
  h->nSock = -1;
  h->bConnected = 0;
  return 0;
}

// ---- Non-blocking steps --------------------------------------------------------------------

int32_t http2ConnectServerNb(http2Handle* h) {
  if (h == nullptr) return -1;
  switch (h->nState) {
    case 1:
      h->nSock = http2SockSocket();
      if (h->nSock < 0) return fail(h, http2SockGetLastError());
      h->nState = 3;
      return 1;
    case 3:
      if (http2SockSetNonblock(h->nSock, true) < 0) return fail(h, http2SockGetLastError());
      h->nState = 4;
      return 1;
    case 4:
      if (http2SockConnect(h->nSock, &h->addr) < 0 && http2SockGetLastError() != EINPROGRESS)
        return fail(h, http2SockGetLastError());
      http2SysGetTmrCount(h->tConnect);
      h->nState = 5;
      return 1;
    case 5: {
      const int32_t ready = http2SockSelect(h->nSock, true, true, 0);
      if (ready < 0) return fail(h, http2SockGetLastError());
      if (ready != 0) {
        int32_t pending = 0;
        if (http2SockGetSockOpt(h->nSock, &pending) < 0) return fail(h, http2SockGetLastError());
        if (pending != 0) return fail(h, pending);
        http2SockSetNonblock(h->nSock, false);
        h->bConnected = 1;
        h->nState = 6;
        return 0;
      }
      if (expired(h->tConnect, h->nConnectTimeout)) {
        http2SockSetNonblock(h->nSock, false);
        return fail(h, kHttp2ErrTimeout);
      }
      return 1;
    }
    default:
      return fail(h, kHttp2ErrState);
  }
}

int32_t http2SendRequestNb(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->bConnected == 0 || h->nState <= 5) {
    releaseRequestText(h);
    return fail(h, kHttp2ErrNotConnected);
  }
  if (h->pReqHeader == nullptr || h->pReqBody == nullptr) {
    releaseRequestText(h);
    return fail(h, kHttp2ErrNoRecords);
  }
  switch (h->nSendPhase) {
    case 0:
      if (buildRequest(h) < 0) return fail(h, kHttp2ErrNoMemory);
      h->nState = 7;
      http2SysGetTmrCount(h->tSend);
      h->nSendPhase = 2;
      return 1;
    case 2: {
      const int32_t ready = http2SockSelect(h->nSock, false, true, 0);
      if (ready < 0 || (ready & 4) != 0) {
        releaseRequestText(h);
        return fail(h, ready < 0 ? http2SockGetLastError() : EPIPE);
      }
      if ((ready & 2) != 0) {
        h->nSendPhase = 1;
        return 1;
      }
      if (expired(h->tSend, h->nSendTimeout)) {
        releaseRequestText(h);
        return fail(h, kHttp2ErrTimeout);
      }
      return 1;
    }
    case 1: {
      const int32_t total = requestLength(h);
      const ssize_t n = http2SockSend(h->nSock, h->pReqText + h->nSent, static_cast<size_t>(total - h->nSent));
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          h->nSendPhase = 2;
          return 1;
        }
        const int32_t e = http2SockGetLastError();
        releaseRequestText(h);
        return fail(h, e);
      }
      h->nSent += static_cast<int32_t>(n);
      h->nSendPhase = h->nSent >= total ? 3 : 2;
      return 1;
    }
    case 3:
      releaseRequestText(h);
      h->nState = 8;
      h->nSendPhase = 0;
      h->pReqHeader = nullptr;
      h->pReqBody = nullptr;
      return 0;
    default:
      releaseRequestText(h);
      return fail(h, kHttp2ErrState);
  }
}

int32_t http2ReadResponseNb(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->bConnected == 0) {
    releaseReceive(h);
    return fail(h, kHttp2ErrNotConnected);
  }
  if (h->nState < 8) {
    releaseReceive(h);
    return fail(h, kHttp2ErrState);
  }
  if (h->pRespStatus == nullptr || h->pRespBody == nullptr) {
    releaseReceive(h);
    return fail(h, kHttp2ErrNoRecords);
  }
  http2Recv& r = h->recv;
  switch (r.nPhase) {
    case 0:
      r.pBuf = static_cast<char*>(gbMalloc(http2gRespHeap, kHttp2RecvSize));
      if (r.pBuf == nullptr) return fail(h, kHttp2ErrNoMemory);
      std::memset(r.pBuf, 0, kHttp2RecvSize);
      r.pWrite = r.pBuf;
      r.pHeader = r.pBuf;
      r.pBody = nullptr;
      r.nTotal = 0;
      r.nLast = 0;
      r.nRoom = kHttp2RecvSize;
      std::memset(h->pRespStatus, 0, sizeof(*h->pRespStatus));
      std::memset(h->pRespBody, 0, sizeof(*h->pRespBody));
      h->nState = 9;
      http2SysGetTmrCount(h->tRecv);
      r.nPhase = 2;
      return 1;
    case 2: {
      const int32_t ready = http2SockSelect(h->nSock, true, false, 0);
      if (ready < 0) {
        const int32_t e = http2SockGetLastError();
        releaseReceive(h);
        return fail(h, e);
      }
      if (ready != 0) {  // readable, or an error condition the receive will report
        r.nPhase = 1;
        return 1;
      }
      if (expired(h->tRecv, h->nRecvTimeout)) {
        releaseReceive(h);
        return fail(h, kHttp2ErrTimeout);
      }
      return 1;
    }
    case 1: {
      // One byte of the buffer stays for the terminator the parsers and key searches need.
      if (r.nRoom <= 1) {
        releaseReceive(h);
        return fail(h, kHttp2ErrNoMemory);
      }
      const ssize_t n = http2SockRecv(h->nSock, r.pWrite, static_cast<size_t>(r.nRoom - 1));
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          r.nPhase = 2;
          return 1;
        }
        const int32_t e = http2SockGetLastError();
        releaseReceive(h);
        return fail(h, e);
      }
      r.nLast = static_cast<int32_t>(n);
      r.nTotal += r.nLast;
      r.pWrite += n;
      r.nRoom -= r.nLast;
      *r.pWrite = '\0';
      r.nPhase = 3;
      return 1;
    }
    case 3: {
      int32_t bodyStart = 0;
      const int32_t rc = http2ParseHeader(r.pBuf, r.nTotal, r.nLast, h->pRespStatus, &bodyStart);
      if (rc < 0) {
        releaseReceive(h);
        return -300;
      }
      if (rc == 1) {
        if (r.nRoom <= 1) {  // the header alone fills the buffer
          releaseReceive(h);
          return fail(h, kHttp2ErrNoMemory);
        }
        r.nPhase = 2;
        return 1;
      }
      if (h->pRespStatus->nStatus == 100) {
        // An interim reply: drop it and whatever of it arrived, keep what follows.
        const int32_t rest = r.nTotal - bodyStart;
        std::memmove(r.pBuf, r.pBuf + bodyStart, static_cast<size_t>(rest));
        std::memset(r.pBuf + rest, 0, static_cast<size_t>(kHttp2RecvSize - rest));
        r.nTotal = rest;
        r.pWrite = r.pBuf + rest;
        r.nRoom = kHttp2RecvSize - rest;
        std::memset(h->pRespStatus, 0, sizeof(*h->pRespStatus));
        r.nPhase = rest > 0 ? 3 : 2;
        return 1;
      }
      r.pBody = r.pBuf + bodyStart;
      r.nPhase = 4;
      return 1;
    }
    case 4: {
      const int32_t rc = http2ParseBody(r.pBuf, r.nTotal, static_cast<int32_t>(r.pBody - r.pBuf), r.nLast,
                                        h->pRespStatus, h->pRespBody);
      if (rc < 0) {
        releaseReceive(h);
        return rc;
      }
      if (rc == 1) {
        if (r.nRoom <= 1) {
          releaseReceive(h);
          return fail(h, kHttp2ErrNoMemory);
        }
        r.nPhase = 2;
        return 1;
      }
      r.nPhase = 5;
      return 1;
    }
    case 5:
      releaseReceive(h);
      h->nState = 10;
      return 0;
    default:
      releaseReceive(h);
      return fail(h, kHttp2ErrState);
  }
}

// ---- Blocking forms ------------------------------------------------------------------------

int32_t http2ConnectServer(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->bConnected != 0 || h->nState != 1) return fail(h, kHttp2ErrState);
  int32_t rc;
  while ((rc = http2ConnectServerNb(h)) == 1 && h->nState != 5) {
  }
  if (rc < 0) return rc;
  const int32_t ready = http2SockSelect(h->nSock, true, true, h->nConnectTimeout);
  if (ready < 0) return fail(h, http2SockGetLastError());
  if (ready == 0) {
    http2SockSetNonblock(h->nSock, false);
    return fail(h, kHttp2ErrTimeout);
  }
  return http2ConnectServerNb(h);
}

int32_t http2SendRequest(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->nState != 6) return fail(h, kHttp2ErrState);
  if (h->pReqHeader == nullptr || h->pReqBody == nullptr) return fail(h, kHttp2ErrNoRecords);
  if (buildRequest(h) < 0) return fail(h, kHttp2ErrNoMemory);
  h->nState = 7;
  const int32_t total = requestLength(h);
  while (h->nSent < total) {
    if (h->nSendTimeout != 0) {
      const int32_t ready = http2SockSelect(h->nSock, false, true, h->nSendTimeout);
      if (ready <= 0 || (ready & 4) != 0) {
        releaseRequestText(h);
        return fail(h, ready == 0 ? kHttp2ErrTimeout : (ready < 0 ? http2SockGetLastError() : EPIPE));
      }
    }
    const ssize_t n = http2SockSend(h->nSock, h->pReqText + h->nSent, static_cast<size_t>(total - h->nSent));
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      const int32_t e = http2SockGetLastError();
      releaseRequestText(h);
      return fail(h, e);
    }
    h->nSent += static_cast<int32_t>(n);
  }
  releaseRequestText(h);
  h->nState = 8;
  h->nSendPhase = 0;
  h->pReqHeader = nullptr;
  h->pReqBody = nullptr;
  return 0;
}

int32_t http2ReadResponse(http2Handle* h) {
  if (h == nullptr) return -1;
  if (h->nState != 8) return fail(h, kHttp2ErrState);
  for (;;) {
    if (h->recv.nPhase == 2) {
      if (h->nRecvTimeout != 0) {
        const int32_t ready = http2SockSelect(h->nSock, true, false, h->nRecvTimeout);
        if (ready < 0) {
          releaseReceive(h);
          return fail(h, http2SockGetLastError());
        }
        if (ready == 0) {
          releaseReceive(h);
          return fail(h, kHttp2ErrTimeout);
        }
      }
      h->recv.nPhase = 1;
    }
    const int32_t rc = http2ReadResponseNb(h);
    if (rc != 1) return rc;
  }
}

// ---- Socket layer and primitives -----------------------------------------------------------

int32_t http2SockSocket() { return ::socket(AF_INET, SOCK_STREAM, 0); }

int32_t http2SockConnect(int32_t fd, const sockaddr_in* addr) {
  return ::connect(fd, reinterpret_cast<const sockaddr*>(addr), sizeof(*addr));
}

ssize_t http2SockSend(int32_t fd, const void* data, size_t len) {
  return ::send(fd, data, len, MSG_DONTWAIT | MSG_NOSIGNAL);
}

ssize_t http2SockRecv(int32_t fd, void* buf, size_t len) { return ::recv(fd, buf, len, MSG_DONTWAIT); }

int32_t http2SockSelect(int32_t fd, bool read, bool write, uint32_t ms) {
  if (fd < 0 || fd >= FD_SETSIZE) {
    errno = EBADF;
    return -1;
  }
  fd_set r;
  fd_set w;
  fd_set e;
  FD_ZERO(&r);
  FD_ZERO(&w);
  FD_ZERO(&e);
  if (read) FD_SET(fd, &r);
  if (write) FD_SET(fd, &w);
  FD_SET(fd, &e);
  timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000) * 1000};
  const int n = ::select(fd + 1, read ? &r : nullptr, write ? &w : nullptr, &e, &tv);
  if (n < 0) return -1;
  return (FD_ISSET(fd, &r) ? 1 : 0) | (FD_ISSET(fd, &w) ? 2 : 0) | (FD_ISSET(fd, &e) ? 4 : 0);
}

int32_t http2SockGetSockOpt(int32_t fd, int32_t* pendingError) {
  int value = 0;
  socklen_t len = sizeof(value);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &value, &len) < 0) return -1;
  *pendingError = value;
  return 0;
}

int32_t http2SockClose(int32_t fd) { return ::close(fd); }
int32_t http2SockGetLastError() { return errno; }

int32_t http2SockSetNonblock(int32_t fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (wanted == flags) return 0;
  return ::fcntl(fd, F_SETFL, wanted) < 0 ? -1 : 0;
}

void http2SysGetTmrCount(int32_t t[2]) { ovAbExSysGetTmrCount(t); }
int32_t http2SysTmrDiff(int32_t s0, int32_t us0, int32_t s1, int32_t us1) { return ovAbExSysTmrDiff(s0, us0, s1, us1); }
int32_t http2SysMemCpy(void* dst, const void* src, int32_t len) { return ovAbExSysMemCpy(dst, src, len); }
int32_t http2SysMemSet(void* dst, int value, int32_t len) { return ovAbExSysMemSet(dst, value, len); }
int32_t http2SysStrLen(const char* s) { return ovAbExSysStrLen(s); }
int32_t http2SysStrCaseCmp(const char* a, const char* b) { return ovAbExSysStrCaseCmp(a, b); }
