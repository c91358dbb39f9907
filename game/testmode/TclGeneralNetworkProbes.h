// The network test pages' probes, which never block the frame: TCL_GENERAL_GET_IP_BY_NAME
// resolves a host name on a short-lived detached thread; TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER
// tries a TCP connection with a time-out on a thread of its own. A page starts a request and
// polls once per tick.
//
// Lifetimes: a lookup object waits in its destructor until every lookup thread it started has
// left; a probe thread holds its run lock for its whole run and is joined, never cancelled
// (its connect ends within the time-out), also by the destructor. Readiness waits use poll, so
// a descriptor of any number works.
#pragma once

#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

class TCL_GENERAL_GET_IP_BY_NAME {
public:
  static constexpr size_t kNameSize = 256;
  static constexpr size_t kWorkSize = 512;
  // Room for the copied answer: the official name, up to 8 aliases and 8 addresses.
  static constexpr size_t kStorageSize = 1024;
  static constexpr int kMaxEntries = 8;

  // The re-entrant resolver (gethostbyname_r's shape); tests give their own.
  using Resolver = int (*)(const char* name, hostent* entry, char* work, size_t workSize, hostent** result,
                           int* error);
  static void setResolver(Resolver resolver);

  TCL_GENERAL_GET_IP_BY_NAME();
  ~TCL_GENERAL_GET_IP_BY_NAME();
  TCL_GENERAL_GET_IP_BY_NAME(const TCL_GENERAL_GET_IP_BY_NAME&) = delete;
  TCL_GENERAL_GET_IP_BY_NAME& operator=(const TCL_GENERAL_GET_IP_BY_NAME&) = delete;

  // 0 started, 1 null name, 2 no thread.
  int GetDnsRequest(const char* name);
  // 1 busy (also before any request), 2 the busy lock cannot be probed, 0 done.
  int GetDnsStatus();
  // The result (all zero after a failed lookup); its lists stay valid until the next request.
  void GetDnsResult(hostent* entry);
  // The first IPv4 address of the result in network byte order, 0 when there is none.
  uint32_t GetFirstAddress();

private:
  static void* thread(void* self);
  void lookup();

  int started = 0;
  char name[kNameSize] = {};
  hostent result = {};
  alignas(char*) char storage[kStorageSize] = {};
  pthread_t threadHandle = {};
  pthread_mutex_t busyLock;
  pthread_mutex_t resultLock;
  pthread_mutex_t requestLock;
  std::atomic<int> running{0};
};

class TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER {
public:
  static constexpr uint16_t kDefaultPort = 80;
  static constexpr int kDefaultTimeout = 30;
  static constexpr size_t kTextSize = 256;

  enum STATUS : int { kNONE = 0, kCONNECTED = 1, kIN_PROGRESS = 2, kFAILED = 3 };

  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER();
  ~TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER();
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER(const TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER&) = delete;
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER& operator=(const TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER&) = delete;

  int SetTargetPort(uint16_t port);
  // The address in network byte order; -1 for 0.
  int SetTargetInfo(uint32_t address);
  // A dotted IPv4 address; -1 for null or a text that is not one (status and phase reset).
  int SetTargetInfo(const char* text);
  // 2 in progress, then once 1 connected or 3 failed; the call after that starts anew.
  int ConnectTestRequest();
  int GetStatus();
  void SetStatus(int value);
  int SendData();
  int ReceiveData();
  int CreateSocket();
  void CloseSocket();
  int StartThread();
  void StopThread();
  int IsThreadAlive();
  void CleanUp(void* argument);
  // For tests and the pages: the probe's time-out in seconds.
  void SetTimeout(int seconds) { timeout = seconds; }
  const char* GetReply() const { return reply; }
  const sockaddr_in& GetTarget() const { return target; }

  // Connects the open socket to the target within the seconds: 0, or -1 with errno set.
  int ConnectWithTimeout(int seconds);

private:
  static void* thread(void* self);
  void probe();

  uint16_t targetPort = kDefaultPort;
  int timeout = kDefaultTimeout;
  int sock = -1;
  int status = kNONE;
  int phase = 0;
  sockaddr_in target = {};
  char hostName[kTextSize] = {};
  char request[kTextSize] = {};
  char reply[kTextSize] = {};
  char expected[kTextSize] = {};
  char targetText[kTextSize] = {};
  pthread_t threadHandle = {};
  bool threadStarted = false;
  std::atomic<bool> threadDone{true};
  pthread_mutex_t runLock;
  pthread_mutex_t statusLock;
};

// The online service's test host and its fallback address, from VANTOR_NET_TEST_HOST
// ("localhost") and VANTOR_NET_TEST_ADDRESS ("127.0.0.1"), so that nothing leaves the machine
// unless they are set.
const char* netTestHost();
const char* netTestAddress();
