// The network test pages' name lookup and connection probe.
#include "game/testmode/TclGeneralNetworkProbes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int systemResolver(const char* name, hostent* entry, char* work, size_t workSize, hostent** result, int* error) {
  return gethostbyname_r(name, entry, work, workSize, result, error);
}

std::atomic<TCL_GENERAL_GET_IP_BY_NAME::Resolver> g_resolver{systemResolver};

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One poll on the descriptor within ms; the revents, 0 on time-out, -1 on error.
int pollOne(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  const int n = ::poll(&p, 1, ms);
  if (n < 0) return -1;
  return n == 0 ? 0 : p.revents;
}

const char* setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : fallback;
}

}  // namespace

const char* netTestHost() { return setting("VANTOR_NET_TEST_HOST", "localhost"); }
const char* netTestAddress() { return setting("VANTOR_NET_TEST_ADDRESS", "127.0.0.1"); }

void TCL_GENERAL_GET_IP_BY_NAME::setResolver(Resolver resolver) {
  g_resolver.store(resolver != nullptr ? resolver : systemResolver);
}

TCL_GENERAL_GET_IP_BY_NAME::TCL_GENERAL_GET_IP_BY_NAME() {
  pthread_mutex_init(&busyLock, nullptr);
  pthread_mutex_init(&resultLock, nullptr);
  pthread_mutex_init(&requestLock, nullptr);
}

TCL_GENERAL_GET_IP_BY_NAME::~TCL_GENERAL_GET_IP_BY_NAME() {
  // Detached lookups still reach this object: it stays until the last one has left.
  while (running.load(std::memory_order_acquire) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pthread_mutex_destroy(&busyLock);
  pthread_mutex_destroy(&resultLock);
  pthread_mutex_destroy(&requestLock);
}

int TCL_GENERAL_GET_IP_BY_NAME::GetDnsRequest(const char* text) {
  if (text == nullptr) return 1;
  pthread_mutex_lock(&requestLock);
  started = 0;
  std::strncpy(name, text, kNameSize - 1);
  name[kNameSize - 1] = '\0';
  pthread_mutex_unlock(&requestLock);
  running.fetch_add(1, std::memory_order_acq_rel);
  if (pthread_create(&threadHandle, nullptr, &TCL_GENERAL_GET_IP_BY_NAME::thread, this) != 0) {
    running.fetch_sub(1, std::memory_order_acq_rel);
    return 2;
  }
  return 0;
}

void* TCL_GENERAL_GET_IP_BY_NAME::thread(void* self) {
  pthread_detach(pthread_self());
  auto* lookup = static_cast<TCL_GENERAL_GET_IP_BY_NAME*>(self);
  lookup->lookup();
  lookup->running.fetch_sub(1, std::memory_order_acq_rel);
  return nullptr;
}

void TCL_GENERAL_GET_IP_BY_NAME::lookup() {
  pthread_mutex_lock(&busyLock);
  char wanted[kNameSize];
  pthread_mutex_lock(&requestLock);
  started = 1;
  std::memcpy(wanted, name, kNameSize);
  pthread_mutex_unlock(&requestLock);

  pthread_mutex_lock(&resultLock);
  std::memset(&result, 0, sizeof result);
  std::memset(storage, 0, sizeof storage);
  hostent entry{};
  hostent* answer = nullptr;
  int error = 0;
  char work[kWorkSize];
  // ERANGE (the answer does not fit the work area) is a failed lookup like any other.
  const int rc = g_resolver.load()(wanted, &entry, work, sizeof work, &answer, &error);
  if (rc == 0 && answer != nullptr && answer->h_addrtype == AF_INET && answer->h_length == 4) {
    // Lists first (aligned), then the texts and addresses, all within storage.
    char** aliases = reinterpret_cast<char**>(storage);
    char** addresses = aliases + kMaxEntries + 1;
    char* bytes = reinterpret_cast<char*>(addresses + kMaxEntries + 1);
    char* const end = storage + kStorageSize;
    auto copyText = [&](const char* text) -> char* {
      const size_t length = std::strlen(text);
      if (bytes + length + 1 > end) return nullptr;
      char* at = bytes;
      std::memcpy(at, text, length + 1);
      bytes += length + 1;
      return at;
    };
    result.h_addrtype = AF_INET;
    result.h_length = 4;
    result.h_aliases = aliases;
    result.h_addr_list = addresses;
    if (answer->h_name != nullptr) result.h_name = copyText(answer->h_name);
    for (int i = 0, n = 0; answer->h_aliases != nullptr && answer->h_aliases[i] != nullptr && n < kMaxEntries; ++i) {
      if (char* copied = copyText(answer->h_aliases[i]); copied != nullptr) aliases[n++] = copied;
    }
    for (int i = 0, n = 0; answer->h_addr_list != nullptr && answer->h_addr_list[i] != nullptr && n < kMaxEntries;
         ++i) {
      if (bytes + 4 > end) break;
      std::memcpy(bytes, answer->h_addr_list[i], 4);
      addresses[n++] = bytes;
      bytes += 4;
    }
  }
  pthread_mutex_unlock(&resultLock);
  pthread_mutex_unlock(&busyLock);
}

int TCL_GENERAL_GET_IP_BY_NAME::GetDnsStatus() {
  pthread_mutex_lock(&requestLock);
  const int taken = started;
  pthread_mutex_unlock(&requestLock);
  if (taken == 0) return 1;
  const int rc = pthread_mutex_trylock(&busyLock);
  if (rc == EBUSY) return 1;
  if (rc != 0) return 2;
  pthread_mutex_unlock(&busyLock);
  return 0;
}

void TCL_GENERAL_GET_IP_BY_NAME::GetDnsResult(hostent* entry) {
  if (entry == nullptr) return;
  pthread_mutex_lock(&resultLock);
  *entry = result;
  pthread_mutex_unlock(&resultLock);
}

uint32_t TCL_GENERAL_GET_IP_BY_NAME::GetFirstAddress() {
  hostent entry{};
  GetDnsResult(&entry);
  if (entry.h_addr_list == nullptr || entry.h_addr_list[0] == nullptr || entry.h_length != 4) return 0;
  uint32_t address = 0;
  std::memcpy(&address, entry.h_addr_list[0], 4);
  return address;
}

TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER() {
  std::strncpy(hostName, netTestHost(), kTextSize - 1);
  std::strncpy(request, "GET /vorsatest.html HTTP/1.0\r\n\r\n", kTextSize - 1);
  std::strncpy(expected, "VORSA OK", kTextSize - 1);
  target.sin_family = AF_INET;
  pthread_mutex_init(&runLock, nullptr);
  pthread_mutex_init(&statusLock, nullptr);
}

TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::~TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER() {
  StopThread();
  CloseSocket();
  pthread_mutex_destroy(&runLock);
  pthread_mutex_destroy(&statusLock);
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::SetTargetPort(uint16_t port) {
  if (port == 0) return -1;
  targetPort = port;
  return 0;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::SetTargetInfo(uint32_t address) {
  if (address == 0) return -1;
  SetStatus(kNONE);
  phase = 0;
  target = {};
  target.sin_family = AF_INET;
  target.sin_port = htons(targetPort);
  target.sin_addr.s_addr = address;
  return 0;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::SetTargetInfo(const char* text) {
  if (text == nullptr) return -1;
  SetStatus(kNONE);
  phase = 0;
  std::strncpy(targetText, text, kTextSize - 1);
  targetText[kTextSize - 1] = '\0';
  target = {};
  target.sin_family = AF_INET;
  target.sin_port = htons(targetPort);
  return inet_pton(AF_INET, targetText, &target.sin_addr) == 1 ? 0 : -1;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::GetStatus() {
  pthread_mutex_lock(&statusLock);
  const int value = status;
  pthread_mutex_unlock(&statusLock);
  return value;
}

void TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::SetStatus(int value) {
  pthread_mutex_lock(&statusLock);
  status = value;
  pthread_mutex_unlock(&statusLock);
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::ConnectTestRequest() {
  switch (phase) {
    case 0:
      SetStatus(kIN_PROGRESS);
      if (StartThread() != 0) {
        SetStatus(kFAILED);
        phase = 2;
      } else {
        phase = 1;
      }
      return kIN_PROGRESS;
    case 1:
      if (IsThreadAlive() != 0) return kIN_PROGRESS;
      phase = 2;
      return kIN_PROGRESS;
    case 2:
      StopThread();
      phase = 0;
      return GetStatus();
    default:
      return kIN_PROGRESS;
  }
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::StartThread() {
  if (threadStarted) StopThread();
  threadDone.store(false, std::memory_order_release);
  if (pthread_create(&threadHandle, nullptr, &TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::thread, this) != 0) {
    threadDone.store(true, std::memory_order_release);
    return -1;
  }
  threadStarted = true;
  return 0;
}

void TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::StopThread() {
  if (!threadStarted) return;
  pthread_join(threadHandle, nullptr);
  threadStarted = false;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::IsThreadAlive() {
  if (phase == 0) return 1;
  // The thread may not have taken its lock yet: it counts as alive until it says it is done.
  if (!threadDone.load(std::memory_order_acquire)) return 1;
  const int rc = pthread_mutex_trylock(&runLock);
  if (rc != 0) return 1;
  pthread_mutex_unlock(&runLock);
  return 0;
}

void TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::CleanUp(void*) {}

void* TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::thread(void* self) {
  static_cast<TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER*>(self)->probe();
  return nullptr;
}

void TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::probe() {
  pthread_mutex_lock(&runLock);
  SetStatus(kIN_PROGRESS);
  int outcome = kFAILED;
  if (CreateSocket() == 0) {
    outcome = ConnectWithTimeout(timeout) == 0 ? kCONNECTED : kFAILED;
    CloseSocket();
  }
  SetStatus(outcome);
  pthread_mutex_unlock(&runLock);
  threadDone.store(true, std::memory_order_release);
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::CreateSocket() {
  sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return sock < 0 ? -1 : 0;
}

void TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::CloseSocket() {
  if (sock >= 0) ::close(sock);
  sock = -1;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::ConnectWithTimeout(int seconds) {
  const int flags = ::fcntl(sock, F_GETFL, 0);
  if (flags < 0 || ::fcntl(sock, F_SETFL, flags | O_NONBLOCK) < 0) return -1;
  if (::connect(sock, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
    ::fcntl(sock, F_SETFL, flags);
    return 0;
  }
  if (errno != EINPROGRESS) return -1;
  const int ready = pollOne(sock, POLLIN | POLLOUT, seconds * 1000);
  if (ready == 0) {
    errno = ETIMEDOUT;
    return -1;
  }
  if (ready < 0 || (ready & (POLLIN | POLLOUT | POLLERR | POLLHUP)) == 0) return -1;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
  if (error == 0) {
    ::fcntl(sock, F_SETFL, flags);
    return 0;
  }
  errno = error;
  return -1;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::SendData() {
  const size_t length = strnlen(request, kTextSize);
  if (sock < 0 || length == 0) return -1;
  const int64_t until = nowMs() + (static_cast<int64_t>(timeout) + 1) * 1000;
  size_t sent = 0;
  while (sent < length) {
    const int64_t left = until - nowMs();
    if (left <= 0) return -1;
    const int ready = pollOne(sock, POLLIN | POLLOUT, static_cast<int>(left));
    if (ready <= 0) return -1;
    if ((ready & (POLLIN | POLLHUP | POLLERR)) != 0 && (ready & POLLOUT) == 0) {
      char peek = 0;
      const ssize_t n = ::recv(sock, &peek, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return -1;
      continue;
    }
    const ssize_t n = ::send(sock, request + sent, length - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return -1;
    }
    sent += static_cast<size_t>(n);
  }
  return 0;
}

int TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER::ReceiveData() {
  if (sock < 0) return -1;
  std::memset(reply, 0, sizeof reply);
  const int64_t until = nowMs() + (static_cast<int64_t>(timeout) + 1) * 1000;
  size_t got = 0;
  while (got < kTextSize - 1) {
    const int64_t left = until - nowMs();
    if (left <= 0) return -1;
    const int ready = pollOne(sock, POLLIN, static_cast<int>(left));
    if (ready <= 0) return -1;
    const ssize_t n = ::recv(sock, reply + got, kTextSize - 1 - got, MSG_DONTWAIT);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return -1;
    }
    got += static_cast<size_t>(n);
  }
  reply[got] = '\0';
  return 0;
}
