// The service client's HTTP/1.0 client: a fixed set of connection handles in caller memory,
// requests built from a header record and a text body, and connect, send and receive as
// non-blocking state machines (one small step per call) or as blocking calls with time limits.
// Replies are limited to the 4096-byte receive buffer (header and body, one byte of it kept
// for the terminator); request and reply buffers come from two pools in the caller's area.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstdint>

constexpr int32_t kHttp2FieldMax = 15;
constexpr int32_t kHttp2TextMax = 256;
constexpr int32_t kHttp2RecvSize = 4096;
constexpr int32_t kHttp2BodySize = 4096;
constexpr uint32_t kHttp2ReqPoolPerHandle = 4096;
constexpr uint32_t kHttp2RespPoolPerHandle = 8192;

// Error numbers of nError besides the system's.
constexpr int32_t kHttp2ErrTimeout = 110;
constexpr int32_t kHttp2ErrNotConnected = 107;
constexpr int32_t kHttp2ErrState = 9;
constexpr int32_t kHttp2ErrNoRecords = 22;
constexpr int32_t kHttp2ErrNoMemory = 12;

extern const char* const http2gMethodList[7];
extern const char* const http2gHeaderList[51];

struct http2URI {
  char szUri[kHttp2TextMax];
  char szScheme[kHttp2TextMax];
  char szHost[kHttp2TextMax];
  char szPath[kHttp2TextMax];
  uint16_t nPort;
};

struct http2ReqHeader {
  int32_t nCount;
  char szVersion[10];
  char szMethod[10];
  char szPath[kHttp2TextMax];
  char szName[kHttp2FieldMax][kHttp2TextMax];
  char szValue[kHttp2FieldMax][kHttp2TextMax];
};

struct http2RespStatus {
  int32_t nVersion;  // 10 or 11
  int32_t nStatus;
  char szReason[248];
  char szName[kHttp2FieldMax][kHttp2TextMax];
  char szValue[kHttp2FieldMax][kHttp2TextMax];
};

struct http2RespBody {
  int32_t nContentLength;
  int32_t nChunkSize;  // -1 after a bad chunk line
  int32_t bClose;
  int32_t nBodyLength;
  char body[kHttp2BodySize];
};

struct http2Recv {
  int32_t nPhase;  // 0 allocate, 1 receive, 2 wait, 3 header, 4 body, 5 done
  int32_t nLast;   // bytes of the last receive
  int32_t nTotal;
  int32_t nRoom;   // starts 4096
  char* pBuf;
  char* pWrite;
  char* pHeader;
  char* pBody;
};

struct http2Handle {
  int32_t nUse;  // -1 free, 0 in use
  int32_t nState;
  int32_t nSock;
  int32_t bConnected;
  int32_t nError;
  int32_t tConnect[2];
  int32_t tSend[2];
  int32_t tRecv[2];
  sockaddr_in addr;
  uint32_t nConnectTimeout;
  uint32_t nSendTimeout;
  uint32_t nRecvTimeout;
  int32_t nSendPhase;
  int32_t nSent;
  char* pReqBuf;
  char* pReqText;
  const http2ReqHeader* pReqHeader;
  const char* pReqBody;
  http2Recv recv;
  http2RespStatus* pRespStatus;
  http2RespBody* pRespBody;
};

// Bytes of work http2Init needs for n handles: the handles, then n × 4096 bytes of request
// pool and n × 8192 of response pool.
constexpr uint32_t http2WorkSize(int32_t n) {
  return static_cast<uint32_t>(n) * (static_cast<uint32_t>(sizeof(http2Handle)) + kHttp2ReqPoolPerHandle +
                                     kHttp2RespPoolPerHandle);
}

extern http2Handle* http2gHandle;
extern int32_t http2gOpenMax;
extern void* http2gReqHeap;
extern void* http2gRespHeap;

int32_t http2Init(void* area, int32_t n);
void http2Finish();
http2Handle* http2CreateHandle();
int32_t http2DestroyHandle(http2Handle* h);
int32_t http2ParseURI(http2URI* uri, const char* text);
int32_t http2SetReqLine(http2ReqHeader* hdr, int32_t method, const http2URI* uri, int32_t version);
int32_t http2SetReqHeader(http2ReqHeader* hdr, int32_t field, const char* value);
int32_t http2SetServerAddr(http2Handle* h, uint32_t addr);
int32_t http2SetTimeOut(http2Handle* h, uint32_t connectMs, uint32_t sendMs, uint32_t recvMs);
int32_t http2SetRequest(http2Handle* h, const http2ReqHeader* hdr, const char* body);
int32_t http2SetResponseWork(http2Handle* h, http2RespStatus* status, http2RespBody* body);
int32_t http2ConnectServerNb(http2Handle* h);
int32_t http2SendRequestNb(http2Handle* h);
int32_t http2ReadResponseNb(http2Handle* h);
int32_t http2ConnectServer(http2Handle* h);
int32_t http2SendRequest(http2Handle* h);
int32_t http2ReadResponse(http2Handle* h);
int32_t http2GetError(const http2Handle* h);
int32_t http2CheckConnectStatus(const http2Handle* h);
int32_t http2Close(http2Handle* h);

// Reply parsing over the received text (text[0..len), NUL at text[len]); the state machines
// and the fuzz target use them. Header: 0 complete, 1 incomplete, -300 malformed; *bodyStart
// is where the body begins. Body: 0 done, 1 more, -301/-300 malformed.
int32_t http2ParseHeader(const char* text, int32_t len, int32_t lastRecv, http2RespStatus* status, int32_t* bodyStart);
int32_t http2ParseBody(const char* text, int32_t len, int32_t bodyStart, int32_t lastRecv,
                       const http2RespStatus* status, http2RespBody* body);

// Socket layer.
int32_t http2SockSocket();
int32_t http2SockConnect(int32_t fd, const sockaddr_in* addr);
ssize_t http2SockSend(int32_t fd, const void* data, size_t len);
ssize_t http2SockRecv(int32_t fd, void* buf, size_t len);
// Waits at most ms (0: polls); bit 1 readable, 2 writable, 4 error condition; -1 on failure.
int32_t http2SockSelect(int32_t fd, bool read, bool write, uint32_t ms);
int32_t http2SockGetSockOpt(int32_t fd, int32_t* pendingError);
int32_t http2SockClose(int32_t fd);
int32_t http2SockGetLastError();
int32_t http2SockSetNonblock(int32_t fd, bool on);

void http2SysGetTmrCount(int32_t t[2]);
int32_t http2SysTmrDiff(int32_t s0, int32_t us0, int32_t s1, int32_t us1);
int32_t http2SysMemCpy(void* dst, const void* src, int32_t len);
int32_t http2SysMemSet(void* dst, int value, int32_t len);
int32_t http2SysStrLen(const char* s);
int32_t http2SysStrCaseCmp(const char* a, const char* b);
