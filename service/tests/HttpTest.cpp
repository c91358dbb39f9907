// The HTTP client against a scripted peer in the test's private network.
#include "service/http2.h"
#include "service/ovAbExSys.h"
#include "tools/servers/HttpServer.h"
#include "service/tests/NetNamespace.h"

#include <arpa/inet.h>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using servers::ScriptedHttpServer;
using servers::ScriptedReply;
using servers::httpReply;

namespace {

uint32_t address(const char* text) {
  in_addr a{};
  inet_pton(AF_INET, text, &a);
  return a.s_addr;
}

class HttpTest : public ::testing::Test {
protected:
  using FakeServerScript = ScriptedHttpServer::Script;

  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    work_.resize(http2WorkSize(1));
    ASSERT_EQ(http2Init(work_.data(), 1), 0);
    http2URI uri;
    ASSERT_EQ(http2ParseURI(&uri, "http://10.0.0.2/sys/servlet/PowerOn"), 0);
    ASSERT_EQ(http2SetReqLine(&header_, 2, &uri, 10), 0);
    ASSERT_EQ(http2SetReqHeader(&header_, 1, "Close"), 0);
    ASSERT_EQ(http2SetReqHeader(&header_, 40, "5"), 0);
  }
  void TearDown() override {
    if (handle_ != nullptr) http2DestroyHandle(handle_);
    if (!work_.empty()) http2Finish();
  }

  void serve(FakeServerScript script) {
    server_ = std::make_unique<ScriptedHttpServer>("10.0.0.2", 80, std::move(script));
    ASSERT_TRUE(server_->listening());
  }

  // Drives one non-blocking form until it stops returning 1. With maxCalls it stops after that
  // many calls (for a form that must still be waiting); without, after a wall-clock bound
  // generous enough for the peer's thread to be scheduled on a loaded machine.
  template <typename Step>
  int32_t drive(Step stepFn, int maxCalls = 0) {
    return driveWhile(stepFn, maxCalls, [] { return true; });
  }
  // As drive, while more is wanted (checked before each call).
  template <typename Step, typename More>
  int32_t driveWhile(Step stepFn, int maxCalls, More more) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int32_t rc = 1;
    for (int i = 0; rc == 1 && more(); ++i) {
      if (maxCalls > 0 ? i >= maxCalls : std::chrono::steady_clock::now() >= deadline) break;
      rc = stepFn(handle_);
      if (rc == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return rc;
  }

  // The whole exchange; the result of the read (or of the step that failed).
  int32_t exchange(uint32_t limitMs = 5000) {
    handle_ = http2CreateHandle();
    if (handle_ == nullptr) return -999;
    http2SetServerAddr(handle_, address("10.0.0.2"));
    http2SetTimeOut(handle_, limitMs, limitMs, limitMs);
    http2SetRequest(handle_, &header_, "hello");
    int32_t rc = drive(http2ConnectServerNb);
    if (rc != 0) return rc;
    rc = drive(http2SendRequestNb);
    if (rc != 0) return rc;
    http2SetResponseWork(handle_, &status_, &body_);
    return drive(http2ReadResponseNb);
  }

  std::string body() const { return std::string(body_.body, static_cast<size_t>(body_.nBodyLength)); }

  std::vector<unsigned char> work_;
  http2ReqHeader header_{};
  http2RespStatus status_{};
  http2RespBody body_{};
  http2Handle* handle_ = nullptr;
  std::unique_ptr<ScriptedHttpServer> server_;
};

struct ReplyCase {
  const char* name;
  std::vector<std::string> pieces;
  int32_t result;
  const char* body;
  int32_t version;
  int32_t error;  // nError for -100
  // The body record's current chunk size after the exchange; kAnyChunk: not looked at.
  int32_t chunk = kAnyChunk;
  static constexpr int32_t kAnyChunk = INT32_MIN;
};

TEST_F(HttpTest, RepliesAsOneTable) {
  const std::string big(4000, 'x');
  const ReplyCase cases[] = {
      {"length", {httpReply("HTTP/1.0 200 OK", {"Content-Length: 10"}, "0123456789")}, 0, "0123456789", 10, 0},
      {"length in cuts", {"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 10\r\n\r\n01234", "56789"}, 0, "0123456789", 11, 0},
      {"until close", {httpReply("HTTP/1.0 200 OK", {"Server: fake"}, "all of it")}, 0, "all of it", 10, 0},
      {"chunked 5 and 3",
       {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "5\r\nabcde\r\n3\r\nfgh\r\n0\r\n\r\n")},
       0, "abcdefgh", 11, 0, 3},
      {"chunk extension",
       {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "5;x=1\r\nabcde\r\n0\r\n\r\n")}, -301, "", 11, 0,
       -1},
      {"empty chunk line",
       {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "\r\n5\r\nabcde\r\n0\r\n\r\n")}, -301, "", 11,
       0, -1},
      {"chunk size too long",
       {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "fffffffffff\r\nab\r\n0\r\n\r\n")}, -301, "", 11,
        0, -1},
      {"chunk beyond the buffer",
       {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "1000\r\nab\r\n0\r\n\r\n")}, -301, "", 11, 0},
      {"other transfer coding", {httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: gzip"}, "x")}, -300, "", 11, 0},
      {"keep-alive refused", {httpReply("HTTP/1.1 200 OK", {"Connection: keep-alive"}, "x")}, -300, "", 11, 0},
      {"continue skipped",
       {"HTTP/1.1 100 Continue\r\n\r\n", httpReply("HTTP/1.1 200 OK", {"Content-Length: 2"}, "ok")}, 0, "ok", 11, 0},
      {"length not decimal", {httpReply("HTTP/1.0 200 OK", {"Content-Length: 1x"}, "1x")}, -301, "", 10, 0},
      {"length beyond what arrived", {httpReply("HTTP/1.0 200 OK", {"Content-Length: 20"}, "short")}, -301, "", 10, 0},
      {"length above the buffer", {httpReply("HTTP/1.0 200 OK", {"Content-Length: 5000"}, "x")}, -301, "", 10, 0},
      {"reply fills the buffer", {httpReply("HTTP/1.0 200 OK", {}, big + big)}, -100, "", 10, 12},
      {"no HTTP", {"HTML/1.0 200 OK\r\n\r\n"}, -300, "", 0, 0},
      {"no version", {"HTTP/2.0 200 OK\r\n\r\n"}, -300, "", 0, 0},
      {"short status", {"HTTP/1.0 20 OK\r\n\r\n"}, -300, "", 0, 0},
      {"header never ends", {"HTTP/1.0 200 OK\r\nServer: x\r\n"}, -300, "", 0, 0},
      {"field without colon", {"HTTP/1.0 200 OK\r\nBroken\r\n\r\n"}, -300, "", 0, 0},
      {"sixteen fields",
       {httpReply("HTTP/1.0 200 OK", std::vector<std::string>(16, "X-A: 1"), "")}, -300, "", 0, 0},
      {"long field value", {httpReply("HTTP/1.0 200 OK", {"X-A: " + std::string(300, 'v')}, "")}, -300, "", 0, 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> pieces = c.pieces;
    server_.reset();
    serve([pieces](const std::string&) { return ScriptedReply{pieces}; });
    status_ = {};
    body_ = {};
    body_.nChunkSize = 12345;  // what a bad chunk line must overwrite
    EXPECT_EQ(exchange(), c.result);
    if (c.chunk != ReplyCase::kAnyChunk) {
      EXPECT_EQ(body_.nChunkSize, c.chunk);
    }
    if (c.result == 0) {
      EXPECT_EQ(body(), c.body);
      EXPECT_EQ(status_.nVersion, c.version);
      EXPECT_EQ(status_.nStatus, 200);
      EXPECT_STREQ(status_.szReason, "OK");
      EXPECT_EQ(handle_->nState, 10);
    }
    if (c.result == -100) {
      EXPECT_EQ(http2GetError(handle_), c.error);
    }
    // Every step gave its pool memory back: a new reply buffer fits.
    http2DestroyHandle(handle_);
    handle_ = nullptr;
  }
}

TEST_F(HttpTest, RequestTextHasTheFieldsInOrder) {
  serve([](const std::string&) { return ScriptedReply{{httpReply("HTTP/1.0 200 OK", {"Content-Length: 1"}, "k")}}; });
  ASSERT_EQ(exchange(), 0);
  const std::vector<std::string> requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "POST /sys/servlet/PowerOn HTTP/1.0\r\nConnection: Close\r\nContent-Length: 5\r\n\r\nhello");
}

TEST_F(HttpTest, LengthWithCloseCompletesOnlyAfterTheClose) {
  serve([](const std::string&) {
    return ScriptedReply{{httpReply("HTTP/1.1 200 OK", {"Content-Length: 10", "Connection: close"}, "0123456789")}, true};
  });
  handle_ = http2CreateHandle();
  http2SetServerAddr(handle_, address("10.0.0.2"));
  http2SetTimeOut(handle_, 5000, 5000, 20000);
  http2SetRequest(handle_, &header_, "hello");
  ASSERT_EQ(drive(http2ConnectServerNb), 0);
  ASSERT_EQ(drive(http2SendRequestNb), 0);
  http2SetResponseWork(handle_, &status_, &body_);
  // All ten bytes arrive (whenever the peer's thread gets to send them), but the reply is
  // complete only at the close: it is still waiting after they are all in.
  const int32_t whole = static_cast<int32_t>(
      httpReply("HTTP/1.1 200 OK", {"Content-Length: 10", "Connection: close"}, "0123456789").size());
  ASSERT_EQ(driveWhile(http2ReadResponseNb, 0, [&] { return handle_->recv.nTotal < whole; }), 1);
  EXPECT_EQ(handle_->recv.nTotal, whole);
  EXPECT_EQ(drive(http2ReadResponseNb, 300), 1);
  EXPECT_EQ(handle_->recv.nTotal, whole);
  server_->release();
  EXPECT_EQ(drive(http2ReadResponseNb), 0);
  EXPECT_EQ(body(), "0123456789");
  EXPECT_EQ(body_.bClose, 1);
}

// A test clock: the HTTP limits count on it, so a silent peer times out without waiting.
int32_t g_fakeSeconds = 1000;
void fakeTmr(int32_t t[2]) {
  t[0] = g_fakeSeconds;
  t[1] = 0;
}

TEST_F(HttpTest, SilentPeerTimesOutWith110) {
  // The peer reads the request and never answers.
  serve([](const std::string&) { return ScriptedReply{{}, false, true}; });
  handle_ = http2CreateHandle();
  http2SetServerAddr(handle_, address("10.0.0.2"));
  http2SetTimeOut(handle_, 5000, 5000, 1000);
  http2SetRequest(handle_, &header_, "hello");
  ASSERT_EQ(drive(http2ConnectServerNb), 0);
  ASSERT_EQ(drive(http2SendRequestNb), 0);
  http2SetResponseWork(handle_, &status_, &body_);
  ovAbExSysSetClock(fakeTmr, nullptr);
  EXPECT_EQ(drive(http2ReadResponseNb, 50), 1);
  g_fakeSeconds += 2;
  EXPECT_EQ(drive(http2ReadResponseNb, 50), -100);
  EXPECT_EQ(http2GetError(handle_), 110);
  ovAbExSysSetClock(nullptr, nullptr);
  server_->release();
}

// Moves fd to a descriptor number select cannot take (FD_SETSIZE or above); -1 when the
// process may not hold one that high.
int beyondSelect(int fd) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur <= FD_SETSIZE + 1 && limit.rlim_max > FD_SETSIZE + 1) {
    limit.rlim_cur = FD_SETSIZE + 2;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  const int high = fcntl(fd, F_DUPFD, FD_SETSIZE);
  if (high < 0) return -1;
  close(fd);
  return high;
}

TEST_F(HttpTest, AWaitThatCannotTakeTheSocketFailsTheReadAtOnceWithItsError) {
  // The peer reads the request and stays silent: a receive would only ever find nothing.
  serve([](const std::string&) { return ScriptedReply{{}, false, true}; });
  handle_ = http2CreateHandle();
  http2SetServerAddr(handle_, address("10.0.0.2"));
  http2SetTimeOut(handle_, 5000, 5000, 5000);
  http2SetRequest(handle_, &header_, "hello");
  ASSERT_EQ(drive(http2ConnectServerNb), 0);
  ASSERT_EQ(drive(http2SendRequestNb), 0);
  http2SetResponseWork(handle_, &status_, &body_);
  ASSERT_EQ(http2ReadResponseNb(handle_), 1);  // the buffer; the next call waits for the socket
  ASSERT_EQ(handle_->recv.nPhase, 2);
  const int high = beyondSelect(handle_->nSock);
  if (high < 0) {
    server_->release();
    GTEST_SKIP() << "no descriptor at or above FD_SETSIZE";
  }
  handle_->nSock = high;
  // The wait itself fails: that very call reports the socket's error, and the buffer goes back.
  EXPECT_EQ(http2ReadResponseNb(handle_), -100);
  EXPECT_EQ(http2GetError(handle_), EBADF);
  EXPECT_EQ(handle_->recv.pBuf, nullptr);
  EXPECT_EQ(handle_->recv.nPhase, 0);
  server_->release();
}

TEST_F(HttpTest, ConnectToAFullBacklogTimesOutWith110) {
  // A listener that never accepts: once its queue is full, new connections stay in progress.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(80);
  sin.sin_addr.s_addr = address("10.0.0.3");
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)), 0);
  ASSERT_EQ(listen(fd, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 2; ++i) {
    const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(c, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
    fillers.push_back(c);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ovAbExSysSetClock(fakeTmr, nullptr);
  handle_ = http2CreateHandle();
  http2SetServerAddr(handle_, sin.sin_addr.s_addr);
  http2SetTimeOut(handle_, 1000, 1000, 1000);
  EXPECT_EQ(drive(http2ConnectServerNb, 40), 1);
  EXPECT_EQ(handle_->nState, 5);
  g_fakeSeconds += 2;
  EXPECT_EQ(drive(http2ConnectServerNb, 40), -100);
  EXPECT_EQ(http2GetError(handle_), 110);
  ovAbExSysSetClock(nullptr, nullptr);
  for (int c : fillers) close(c);
  close(fd);
}

TEST_F(HttpTest, BlockingFormsGiveTheSameResults) {
  serve([](const std::string&) {
    return ScriptedReply{{httpReply("HTTP/1.1 200 OK", {"Transfer-Encoding: chunked"}, "3\r\nabc\r\n0\r\n\r\n")}};
  });
  handle_ = http2CreateHandle();
  http2SetServerAddr(handle_, address("10.0.0.2"));
  http2SetTimeOut(handle_, 5000, 5000, 5000);
  http2SetRequest(handle_, &header_, "hello");
  ASSERT_EQ(http2ConnectServer(handle_), 0);
  ASSERT_EQ(http2SendRequest(handle_), 0);
  http2SetResponseWork(handle_, &status_, &body_);
  ASSERT_EQ(http2ReadResponse(handle_), 0);
  EXPECT_EQ(body(), "abc");
  EXPECT_EQ(http2ConnectServer(handle_), -100);  // wrong state
  EXPECT_EQ(http2GetError(handle_), 9);
}

TEST_F(HttpTest, StepsRefuseWrongStatesAndMissingRecords) {
  handle_ = http2CreateHandle();
  EXPECT_EQ(http2SendRequestNb(handle_), -100);
  EXPECT_EQ(http2GetError(handle_), 107);
  EXPECT_EQ(http2ReadResponseNb(handle_), -100);
  EXPECT_EQ(http2GetError(handle_), 107);
  EXPECT_EQ(http2CheckConnectStatus(handle_), -10);
  EXPECT_EQ(http2CheckConnectStatus(nullptr), -1);
  EXPECT_EQ(http2Close(nullptr), -1);
  EXPECT_EQ(http2SetServerAddr(nullptr, 0), -1);
  EXPECT_EQ(http2CreateHandle(), nullptr) << "one handle only";
}

}  // namespace

TEST(HttpRecordsTest, UriSplitting) {
  const struct {
    const char* uri;
    int32_t rc;
    const char* host;
    const char* path;
    uint16_t port;
  } cases[] = {
      {"http://host.example/a/b", 0, "host.example", "/a/b", 80},
      {"http://host:8080/x", 0, "host", "/x", 80},
      {"http://host:443", 0, "host", "/", 443},
      {"http://host:4095/", 0, "host", "/", 4095},
      {"ftp://host/x", -1, "", "", 0},
      {"http//host", -1, "", "", 0},
      {"", -1, "", "", 0},
  };
  for (const auto& c : cases) {
    http2URI uri{};
    EXPECT_EQ(http2ParseURI(&uri, c.uri), c.rc) << c.uri;
    if (c.rc != 0) continue;
    EXPECT_STREQ(uri.szHost, c.host) << c.uri;
    EXPECT_STREQ(uri.szPath, c.path) << c.uri;
    EXPECT_EQ(uri.nPort, c.port) << c.uri;
  }
  http2URI uri{};
  const std::string tooLong = "http://h/" + std::string(250, 'p');
  EXPECT_EQ(http2ParseURI(&uri, tooLong.c_str()), -1);
}

TEST(HttpRecordsTest, RequestRecordLimits) {
  http2ReqHeader hdr{};
  http2URI uri{};
  ASSERT_EQ(http2ParseURI(&uri, "http://h/p"), 0);
  EXPECT_EQ(http2SetReqLine(&hdr, 7, &uri, 10), -200);
  EXPECT_EQ(http2SetReqLine(&hdr, 0, &uri, 12), -200);
  EXPECT_EQ(http2SetReqLine(nullptr, 0, &uri, 10), -200);
  EXPECT_EQ(http2SetReqLine(&hdr, 6, &uri, 11), 0);
  EXPECT_STREQ(hdr.szMethod, "OPTIONS");
  EXPECT_STREQ(hdr.szVersion, "1.1");
  for (int i = 0; i < 15; ++i) EXPECT_EQ(http2SetReqHeader(&hdr, i, "v"), 0);
  EXPECT_EQ(http2SetReqHeader(&hdr, 0, "v"), -200) << "the sixteenth field";
  http2ReqHeader other{};
  EXPECT_EQ(http2SetReqHeader(&other, 51, "v"), -200);
  EXPECT_EQ(http2SetReqHeader(&other, 0, std::string(256, 'v').c_str()), -200);
  EXPECT_STREQ(http2gHeaderList[40], "Content-Length");
  EXPECT_STREQ(http2gHeaderList[50], "URI");
}
