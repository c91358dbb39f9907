// cHttpHelper::openURL, a small blocking HTTP GET, and the debug console print.
#include "game/network/NetworkClock.h"
#include "game/network/NetworkSettings.h"
#include "game/network/OstravWrapper.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int32_t headEnd(const char* buf, size_t total) {
  // Written as i + 4 <= total so that fewer than four bytes give no match rather than an unsigned
  // wrap. "HTTP/1.0 200 OK\r\n\r\n" gives 15, and the body then starts at 19.
  for (size_t i = 0; i + 4 <= total; ++i)
    if (std::memcmp(buf + i, "\r\n\r\n", 4) == 0) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

bool cHttpHelper::splitURL(const char* url, char* host, unsigned long* port, char* path) {
  if (url == nullptr || std::strncmp(url, "http://", 7) != 0 || url[7] == '\0') return false;
  // Cutting the rest to 511 bytes is what lets host and path, each a 512-byte buffer in openURL,
  // take any part of it with its NUL without a further check.
  const std::string rest(url + 7, strnlen(url + 7, 511));
  const size_t hostEnd = rest.find_first_of("/:");
  const std::string name = rest.substr(0, hostEnd);
  std::string where;
  *port = 80;
  if (hostEnd != std::string::npos && rest[hostEnd] == ':') {
    const size_t slash = rest.find('/', hostEnd);
    const std::string digits =
        rest.substr(hostEnd + 1, slash == std::string::npos ? std::string::npos : slash - hostEnd - 1);
    char* end = nullptr;
    *port = std::strtoul(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || *port == 0 || *port > 65535) return false;
    if (slash != std::string::npos) where = rest.substr(slash);
  } else if (hostEnd != std::string::npos) {
    where = rest.substr(hostEnd);
  }
  if (name.empty()) return false;
  std::memcpy(host, name.c_str(), name.size() + 1);
  std::memcpy(path, where.c_str(), where.size() + 1);
  return true;
}

long cHttpHelper::takeBody(const char* reply, unsigned long total, char* dst, long size) {
  if (reply == nullptr || dst == nullptr || size <= 0) return -94;
  const int32_t head = headEnd(reply, total);
  if (head < 0) return -96;
  const size_t bodyStart = static_cast<size_t>(head) + 4;
  const size_t bodyLen = total - bodyStart;
  // The text ends at the first NUL in the body or at its last received byte, as the reply itself
  // carries no terminator.
  size_t copy = strnlen(reply + bodyStart, bodyLen);
  if (copy > static_cast<size_t>(size) - 1) copy = static_cast<size_t>(size) - 1;
  std::memcpy(dst, reply + bodyStart, copy);
  dst[copy] = '\0';
  // The result is the body's received length, not what was copied: a 20-byte body into a dst of 8
  // stores 7 bytes and a NUL and returns 20.
  return static_cast<long>(bodyLen);
}

long cHttpHelper::openURL(const char* url, char* dst, long size) {
  char host[512];
  char path[512];
  unsigned long port = 80;
  if (size <= 0 || dst == nullptr || !splitURL(url, host, &port, path)) return -94;
  cTCPSocket socket(1);
  if (socket.open() != 0 || socket._peer.determine(host, static_cast<unsigned short>(port)) != 0) return -98;
  int rc = socket.connect();
  if (rc == 2) {
    bool ready = false;
    // A connect still under way (2) is polled up to 11 times with 5 ms between, so an unreachable
    // host costs about 55 ms here.
    for (int i = 0; i < 11 && !ready; ++i) {
      ready = socket.sendPolling() == 1;
      if (!ready) network::networkSleep(5);
    }
    // Writable also means the attempt ended: only a connection without a pending error counts.
    int error = 0;
    socklen_t len = sizeof(error);
    if (!ready || getsockopt(socket._nDescriptor, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return -98;
  } else if (rc != 0) {
    return -98;
  }
  const std::string request = std::string("GET ") + path + " HTTP/1.0\r\n\r\n";
  if (socket.send(request.c_str(), static_cast<long>(request.size())) != static_cast<long>(request.size())) return -97;
  // The 1536 bytes on top of the caller's size leave room for the reply's head, which takeBody
  // strips.
  const size_t capacity = static_cast<size_t>(size) + 1536;
  std::vector<char> buf(capacity, '\0');
  size_t total = 0;
  // The limit runs from here, after connecting and sending, on a clock that setting the system
  // time does not move.
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::milliseconds(network::networkSettings().openUrlLimitMs);
  for (;;) {
    if (std::chrono::steady_clock::now() - start > limit) return -96;
    const long room = static_cast<long>(capacity - total);
    if (room < 2) break;  // the buffer is full: what arrived is the reply
    const long n = socket.receive(buf.data() + total, room);
    if (n == 0) {
      network::networkSleep(10);
      continue;
    }
    if (n < 0) {
      // A close after a complete head ends the body (HTTP/1.0 replies end so).
      if (headEnd(buf.data(), total) >= 0) break;
      return -96;
    }
    total += static_cast<size_t>(n);
    if (buf[total - 1] == '\n') break;
  }
  return takeBody(buf.data(), total, dst, size);
}

void _sDebug::putConsole(const char*, ...) {}
