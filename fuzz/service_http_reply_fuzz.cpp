// Fuzzes the HTTP client's reply reader: the first byte is the size of the pieces (1 to 256)
// the rest of the input arrives in over a socket pair; after the last piece the peer closes.
// The reader is driven through http2ReadResponseNb until it finishes or fails.
#include "service/http2.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char>& work() {
  static std::vector<unsigned char> w(http2WorkSize(1));
  return w;
}

// Drives the reader until it wants more bytes than have arrived (or ends); its last result.
int32_t drain(http2Handle* h) {
  int32_t rc = 1;
  for (int i = 0; i < 64 && rc == 1; ++i) {
    rc = http2ReadResponseNb(h);
    if (rc == 1 && h->recv.nPhase == 2) {
      // Waiting: only go on while something is readable.
      int32_t ready = http2SockSelect(h->nSock, true, false, 0);
      if (ready <= 0) break;
    }
  }
  return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = static_cast<size_t>(data[0]) + 1;
  ++data;
  --size;
  if (http2Init(work().data(), 1) != 0) std::abort();
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
  http2Handle* h = http2CreateHandle();
  h->nSock = fds[0];
  h->bConnected = 1;
  h->nState = 8;
  http2SetTimeOut(h, 1u << 30, 1u << 30, 1u << 30);
  static http2RespStatus status;
  static http2RespBody body;
  http2SetResponseWork(h, &status, &body);
  int32_t rc = 1;
  for (size_t at = 0; at < size && rc == 1; at += piece) {
    const size_t n = size - at < piece ? size - at : piece;
    if (write(fds[1], data + at, n) != static_cast<ssize_t>(n)) std::abort();
    rc = drain(h);
  }
  close(fds[1]);
  for (int i = 0; i < 4096 && rc == 1; ++i) rc = http2ReadResponseNb(h);
  if (rc == 0) {
    if (body.nBodyLength < 0 || body.nBodyLength > kHttp2BodySize - 1) std::abort();
    if (status.nVersion != 10 && status.nVersion != 11) std::abort();
  }
  if (rc == 1) std::abort();  // a closed peer always ends the reply one way or the other
  http2DestroyHandle(h);
  http2Finish();
  return 0;
}
