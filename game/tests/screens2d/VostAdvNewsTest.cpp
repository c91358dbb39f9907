// The attract loop's news ticker: the news text's parser and line copies (bounds, comments,
// malformed lines), the download job against a loopback HTTP peer (retries, stop requests, the
// language code of the address, the kept copy), and the ticker's hand-over, limits and expiry
// on the data tree's A160 resource.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/app/seam/OnlineService.h"
#include "game/network/NetStatMonitor.h"
#include "game/screens2d/VostAdvMessage.h"
#include "game/screens2d/VostAdvNotice.h"
#include "game/screens2d/VostEffect.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "game/util/WallClock.h"
#include "tools/servers/HttpServer.h"

namespace vostlayer_test {
namespace {

using servers::ScriptedHttpServer;
using servers::ScriptedReply;

// Turns calendar fields into seconds since the epoch in the machine's local zone. std::tm counts
// years from 1900 and months from 0, so local(2008, 6, 1, ...) stores 108 and 5. The fields are
// read as standard time because tm_isdst is 0, and the narrowing to 32 bits holds for dates up to
// early 2038.
int32_t local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = 0;
  return static_cast<int32_t>(std::mktime(&t));
}

// Each of the two stamps takes 19 characters and one space, so the text begins at column 40. The
// buffer cuts silently: 40 + text + a space, two digits and the line end must stay within 127
// bytes, which leaves 83 bytes for the text. A longer text would lose its line end and run into
// the next line.
std::string newsLine(int n, const char* text = "news") {
  char line[128];
  std::snprintf(line, sizeof line, "2008/01/01 00:00:00 2008/12/31 23:59:59 %s %02d\n", text, n);
  return line;
}

// Numbers the lines from 00, so lines(2) ends in "news 00" and "news 01". Zero lines give an empty
// string, not a comment line; a caller that needs a body without news has to write one.
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += newsLine(i);
  return s;
}

// Passes the length explicitly, so the texts of the cases may end without a line end, and a
// control byte is handed over as part of the text.
long parse(cVostAdvMessage& m, const std::string& text) {
  return m.readNewsFromMemory(text.data(), static_cast<long>(text.size()));
}

// Looks at the whole array rather than stopping at the first free slot, so an entry that landed
// behind a gap would be counted too.
int validCount(const cVostAdvMessage& m) {
  int n = 0;
  for (const auto& e : m.aNews) n += e.bValid ? 1 : 0;
  return n;
}

// The result is the number of lines read, or -1 as soon as one is malformed. A malformed line
// doesn't undo the lines before it, which is why the result and the number of valid entries are
// checked apart: "good lines before a bad one" gives -1 with 1 entry. A byte outside the character
// set ends the reading as well, but keeps the count as the result.
TEST(VostAdvNewsParse, LinesCommentsAndMalformedLines) {
  struct Case {
    const char* name;
    std::string text;
    long result;
    int entries;
  };
  // Index 4 is the first slash of "2008/01/01" and index 2 is a digit of the year, so each of
  // these two lines breaks just one column of an otherwise good line.
  std::string hyphen = newsLine(0);
  hyphen[4] = '-';
  std::string letter = newsLine(0);
  letter[2] = 'x';
  const Case cases[] = {
      {"comments only", "# one\n#two\r\n\r\n# three", 0, 0},
      {"one line", newsLine(0), 1, 1},
      {"CR and LF runs and empty lines", "\r\n\r\r\n\n" + newsLine(0) + "\r\r\n\n\n" + newsLine(1) + "\r", 2, 2},
      {"a hyphen in column 4", hyphen, -1, 0},
      {"a letter in a digit column", letter, -1, 0},
      {"a short line", "2008/01/01 00:00:00\n", -1, 0},
      {"good lines before a bad one stay", newsLine(0) + "nonsense\n" + newsLine(1), -1, 1},
      {"sixteen lines", lines(16), 16, 16},
      {"a seventeenth line is not read", lines(17), 16, 16},
      {"a control byte stops quietly", newsLine(0) + "\x01" + newsLine(1), 1, 1},
      {"a cut UTF-8 sequence stops quietly", newsLine(0) + "2008/01/01 00:00:00 2008/12/31 23:59:59 \xE3\x81", 1, 1},
  };
  for (const Case& c : cases) {
    // A new object for each case, so the number of valid entries comes from this text alone.
    cVostAdvMessage m;
    EXPECT_EQ(parse(m, c.text), c.result) << c.name;
    EXPECT_EQ(validCount(m), c.entries) << c.name;
  }
}

TEST(VostAdvNewsParse, TheYearLineIsValidThroughThatYearInLocalTime) {
  cVostAdvMessage m;
  // The text has no line end: the end of the given size closes the last line.
  ASSERT_EQ(parse(m, "2008/01/01 00:00:00 2008/12/31 23:59:59 ラリー開催中"), 1);
  EXPECT_TRUE(m.aNews[0].bValid);
  EXPECT_EQ(m.aNews[0].slStart, local(2008, 1, 1, 0, 0, 0));
  EXPECT_EQ(m.aNews[0].slEnd, local(2008, 12, 31, 23, 59, 59));
  EXPECT_STREQ(m.aNews[0].strText, "ラリー開催中");
  // Parsing measures nothing. The width stays at -1 until the ticker's frames fill it in.
  EXPECT_EQ(m.aNews[0].slWidth, -1);
}

TEST(VostAdvNewsParse, ALineLongerThan1024BytesIsCutAndTheRestReadAsTheNextLine) {
  std::string line = "2008/01/01 00:00:00 2008/12/31 23:59:59 ";
  // The two stamps take 40 bytes, so 985 letters bring the line to 1025. The first 1024 bytes are
  // read as one line with 984 bytes of text, of which 510 are kept; the last letter becomes a line
  // of its own and turns the result into -1, while entry 0 stays valid.
  line += std::string(1025 - line.size(), 'a');
  cVostAdvMessage m;
  EXPECT_EQ(parse(m, line), -1) << "the one byte left over is no news line";
  ASSERT_TRUE(m.aNews[0].bValid);
  EXPECT_EQ(std::strlen(m.aNews[0].strText), 510u) << "the text is kept to 510 bytes";
}

// The return value counts the bytes taken from the source, skipped line ends included, so a caller
// can step on by it. It is not the length of the copy. The third argument limits the destination
// with its terminator, the fourth the source.
TEST(VostAdvNewsParse, LineCopiesStopAtTheSizeAndTheLimit) {
  char dst[16];
  // No terminator in the source: the size ends it.
  const char src[] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(strLineCpy(dst, src, sizeof dst, 3), 3);
  EXPECT_STREQ(dst, "abc");
  // Leading line ends skipped, stops at the next.
  EXPECT_EQ(strLineCpy(dst, "\r\n\nab\ncd", sizeof dst, 8), 5);
  EXPECT_STREQ(dst, "ab");
  // The limit: three bytes and the terminator; a UTF-8 character is never split.
  EXPECT_EQ(strLineCpy(dst, "abcdef", 4, 6), 3);
  EXPECT_STREQ(dst, "abc");
  // The second character needs three bytes and only one is left beside the terminator, so the copy
  // stops in front of it and returns 1. This is a normal stop, not the -1 of a broken sequence.
  EXPECT_EQ(strLineCpy(dst, "a\xE3\x81\x82", 3, 4), 1);
  EXPECT_STREQ(dst, "a");
  // Outside the set, or a sequence cut short by the size or a NUL: -1, what was read kept.
  EXPECT_EQ(strLineCpy(dst, "ab\x01", sizeof dst, 3), -1);
  EXPECT_STREQ(dst, "ab");
  EXPECT_EQ(strLineCpy(dst, "a\xE3\x81", sizeof dst, 3), -1);
  EXPECT_EQ(strLineCpy(dst, "a\xE3\0\x82", sizeof dst, 4), -1);
  EXPECT_EQ(strLineCpy(dst, "abc", 0, 3), 0);
  // Shift-JIS.
  EXPECT_EQ(strLineCpyOld(dst, "a\x82\xA0z", sizeof dst, 4), 4);
  EXPECT_STREQ(dst, "a\x82\xA0z");
  EXPECT_EQ(strLineCpyOld(dst, "a\x82\x7F", sizeof dst, 3), -1);
  EXPECT_EQ(strLineCpyOld(dst, "a\x82", sizeof dst, 2), -1);
  // The single-byte set has two ranges, 0x20 to 0x7E and the half-width katakana 0xA1 to 0xDF. The
  // checks sit on both edges of each range and one step outside them.
  EXPECT_TRUE(isASCII(0x20) && isASCII(0x7E) && isASCII(0xA1) && isASCII(0xDF));
  EXPECT_FALSE(isASCII(0x1F) || isASCII(0x7F) || isASCII(0xA0) || isASCII(0xE0));
}

// addNews returns the slot it filled, 0 to 15, or -1 when all sixteen are taken. It keeps up to
// 511 bytes of text, one more than the parser above. After clearNews the slots count as free
// again, so the next entry goes to slot 0.
TEST(VostAdvNewsParse, AddNewsFillsTheFirstFreeSlotAndRefusesASeventeenth) {
  cVostAdvMessage m;
  const std::string longText(600, 'x');
  for (long i = 0; i < 16; ++i) EXPECT_EQ(m.addNews(1, 2, longText.c_str()), i);
  EXPECT_EQ(m.addNews(1, 2, "x"), -1);
  EXPECT_EQ(std::strlen(m.aNews[3].strText), 511u);
  m.clearNews();
  EXPECT_EQ(validCount(m), 0);
  EXPECT_EQ(m.addNews(1, 2, "y"), 0);
}

// ---- The download ----

uint32_t g_now = 1000000;
// Installed as the source of cWallClock; a test moves the clock by writing g_now.
uint32_t fakeNow() { return g_now; }

// Gives the monitor constant answers with the link up and the cabinet authorized. serverAddress
// returns false without writing its two outputs, so they hold nothing usable after the call.
class AuthorizedHost : public iNetStatHost {
public:
  bool testFlag() const override { return false; }
  bool useServerBox() const override { return false; }
  bool isEthLinkUp() const override { return true; }
  bool isAuthorized() const override { return true; }
  int32_t wallSeconds() const override { return 0; }
  void countCarrierLoss() override {}
  bool serverAddress(SERVER, const char**, uint16_t*) const override { return false; }
  int32_t eventEntriable() const override { return 0; }
  int32_t storeLinkState() const override { return 2; }
  int32_t storePairState() const override { return 3; }
  const char* downloadPath() const override { return ""; }
};

// A loopback port nobody listens on now (bound once by the system's choice, then let go).
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname then reads the choice back into the
  // same structure.
  sin.sin_port = 0;
  socklen_t length = sizeof sin;
  // Each step runs only if the one before it succeeded. A failure gives 0, which is never a port
  // one can connect to, so SetUp can test for it.
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &length) == 0;
  if (fd >= 0) close(fd);
  return bound ? ntohs(sin.sin_port) : 0;
}

// The news buffer, the clock source and the instance pointers are static and outlive a test, so
// SetUp gives them known values and clears the kept copy. Without that, a copy kept by one test
// could make the next one's download not due.
class VostAdvNewsJob : public ::testing::Test {
protected:
  const int kPort = freePort();
  const int kClosedPort = freePort();
  void SetUp() override {
    ASSERT_NE(kPort, 0);
    ASSERT_NE(kClosedPort, 0);
    cWallClock::setSource(&fakeNow);
    g_now = 1000000;
    system_ = std::make_unique<cSystem>();
    cSystem::_pInstance = system_.get();
    system_->Config.bChinese = false;
    cVostAdvMessage::_newsBuffer.ulLastTime = 0;
    cVostAdvMessage::_newsBuffer.ulSize = 0;
    std::memset(cVostAdvMessage::_newsBuffer.strText, 0, sizeof cVostAdvMessage::_newsBuffer.strText);
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(2);
    cJobThread::_pInstance = pool_.get();
  }
  void TearDown() override {
    // The pool goes first, before the monitor, the server and the system, because a job on it may
    // still be working with them.
    cJobThread::_pInstance = nullptr;
    pool_.reset();
    monitor_.reset();
    server_.reset();
    cSystem::_pInstance = nullptr;
    system_.reset();
    cWallClock::setSource(nullptr);
  }
  // The handler answers each request with the same body, whatever address is asked for. It holds
  // its own copy of the body, since it lives as long as the server and the argument does not.
  void serve(const std::string& body) {
    server_ = std::make_unique<ScriptedHttpServer>("127.0.0.1", kPort, [body](const std::string&) {
      return ScriptedReply{{servers::httpReply("HTTP/1.0 200 OK", {"Content-Type: text/plain"}, body)}};
    });
    // A failed ASSERT leaves only this function, not the test that called it; the test then goes
    // on and fails at its own checks.
    ASSERT_TRUE(server_->listening());
  }
  // Sets by hand the flags that make the network count as usable for a download, so no polling has
  // to run first. Tests that call the download directly don't need it; those that go through the
  // request do.
  void readyNetwork() {
    monitor_ = std::make_unique<cNetStatMonitor>(&host_);
    cNetStatMonitor::_pInstance = monitor_.get();
    monitor_->bEth0Carrier = true;
    monitor_->bStoreUnconfirmed = false;
    monitor_->bStoreLinked = true;
    monitor_->abServerAlive[iNetStatHost::kSERVER_DB] = true;
  }
  // Waits at most 400 times 10 ms, about four seconds, and returns without a word if the job is
  // still running. The caller has to check the job's state afterwards.
  static void waitFor(const cVostAdvMessage& m) {
    for (int i = 0; i < 400 && !m.job.isFinished(); ++i) usleep(10 * 1000);
  }
  static std::string url(int port, const char* file) {
    return "http://127.0.0.1:" + std::to_string(port) + "/news/" + file;
  }

  // Declared before monitor_ and so destroyed after it: the monitor is built on this object's
  // address.
  AuthorizedHost host_;
  std::unique_ptr<cSystem> system_;
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cNetStatMonitor> monitor_;
  std::unique_ptr<ScriptedHttpServer> server_;
};

// Sixteen lines, the full window, give 1, fewer give 0, and a body that arrives without a single
// news line gives -4. The body is kept with its time and size in all three cases, even the last,
// so an empty news file counts as a finished download.
TEST_F(VostAdvNewsJob, DownloadResultsByLineCount) {
  struct Case {
    int lines;
    int32_t result;
  };
  for (const Case c : {Case{16, 1}, Case{3, 0}, Case{0, -4}}) {
    const std::string body = c.lines > 0 ? lines(c.lines) : "# no news today\n";
    serve(body);
    cVostAdvMessage m;
    // Called directly, the download runs on this thread, so the result is there on return and no
    // waiting is needed.
    m.getNewsFromServer(url(kPort, "news50EX.txt").c_str());
    EXPECT_EQ(m.getResult(), c.result) << c.lines << " lines";
    EXPECT_EQ(cVostAdvMessage::_newsBuffer.ulLastTime, g_now);
    EXPECT_EQ(cVostAdvMessage::_newsBuffer.ulSize, body.size());
    // Frees the port before the next round. The assignment in serve builds the new server before
    // it destroys the old one, so both would want kPort at the same time.
    server_.reset();
  }
}

TEST_F(VostAdvNewsJob, FourRefusedAttemptsFailAndAStopRequestEndsTheDownload) {
  cVostAdvMessage m;
  m.getNewsFromServer(url(kClosedPort, "news50EX.txt").c_str());
  EXPECT_EQ(m.getResult(), cVostAdvMessage::kRESULT_FAILED);
  EXPECT_EQ(cVostAdvMessage::_newsBuffer.ulLastTime, 0u) << "nothing kept";
  // Sets by hand the state a stop request leaves, with no job on the pool. The same address then
  // ends in the stopped result instead of the failed one.
  m.job.setState(cJobDesc::kSTATE_TERMINATE_REQUESTED);
  m.getNewsFromServer(url(kClosedPort, "news50EX.txt").c_str());
  EXPECT_EQ(m.getResult(), cVostAdvMessage::kRESULT_STOPPED);
  // The destructor waits for a job that isn't finished. No thread works on this one, so its state
  // goes back to idle before m is destroyed.
  m.job.setState(cJobDesc::kSTATE_IDLE);
}

TEST_F(VostAdvNewsJob, TheRequestRunsOnTheJobWithTheCabinetsLanguageCode) {
  serve(lines(3));
  readyNetwork();
  for (bool chinese : {true, false}) {
    system_->Config.bChinese = chinese;
    // Makes a download due again. The first round stored its time, and with that the second would
    // read the kept copy and send no request.
    cVostAdvMessage::_newsBuffer.ulLastTime = 0;
    cVostAdvMessage m;
    m.clearNews();
    // The caller writes JP in the file name; the request replaces it with CN for a Chinese cabinet
    // and EX otherwise, as the recorded requests show.
    m.getNewsFromServerRequest(url(kPort, "news50JP.txt").c_str());
    waitFor(m);
    EXPECT_EQ(m.job.getState(), cJobDesc::kSTATE_DONE);
    EXPECT_EQ(m.getResult(), 0);
    EXPECT_TRUE(m.isReady());
    EXPECT_EQ(validCount(m), 3);
  }
  const std::vector<std::string> requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("GET /news/news50CN.txt"), std::string::npos) << requests[0];
  EXPECT_NE(requests[1].find("GET /news/news50EX.txt"), std::string::npos) << requests[1];
}

TEST_F(VostAdvNewsJob, ADownloadNotDueReadsTheKeptCopy) {
  readyNetwork();
  const std::string kept = lines(2);
  std::memcpy(cVostAdvMessage::_newsBuffer.strText, kept.data(), kept.size());
  cVostAdvMessage::_newsBuffer.ulSize = static_cast<uint32_t>(kept.size());
  cVostAdvMessage::_newsBuffer.ulLastTime = g_now - 100;
  // Stores spread their requests over an hour by their place id (0x1234 % 3600 = 1060 s).
  struct Place : iOnlineValues {
    int32_t getRegionNumber() const override { return 0; }
    uint32_t getPlaceId() const override { return 0x1234; }
    int32_t getTimeZone() const override { return 9; }
  } place;
  iOnlineValues* previous = iOnlineValues::get();
  iOnlineValues::install(&place);
  cVostAdvMessage m;
  // 10800 seconds are three hours. With the last download at 999900 the sum is 1011760; at that
  // very second the download is still not due, one second later it is.
  const uint32_t due = cVostAdvMessage::_newsBuffer.ulLastTime + 10800 + 1060;
  EXPECT_EQ(m.checkNewsUpdate(static_cast<long>(g_now)), 0);
  EXPECT_EQ(m.checkNewsUpdate(static_cast<long>(due)), 0);
  EXPECT_EQ(m.checkNewsUpdate(static_cast<long>(due + 1)), 1);
  // place is a local object, so the former values must be back before it goes out of scope.
  iOnlineValues::install(previous);
  // Nothing listens on this port in this test. The two entries can only come from the kept copy,
  // read at once on the calling thread while the job stays idle.
  m.getNewsFromServerRequest(url(kPort, "news50JP.txt").c_str());
  EXPECT_EQ(m.job.getState(), cJobDesc::kSTATE_IDLE) << "no job";
  EXPECT_TRUE(m.isReady());
  EXPECT_EQ(validCount(m), 2);

  // No network: the kept copy too; an empty copy leaves the window silent.
  monitor_.reset();
  cNetStatMonitor::_pInstance = nullptr;
  cVostAdvMessage::_newsBuffer.ulSize = 0;
  cVostAdvMessage silent;
  EXPECT_EQ(silent.checkNewsUpdate(static_cast<long>(g_now)), 0);
  silent.getNewsFromServerRequest(url(kPort, "news50JP.txt").c_str());
  // No download was tried, so the result is neither a failure nor a line count.
  EXPECT_EQ(silent.getResult(), cVostAdvMessage::kRESULT_NONE);
  EXPECT_FALSE(silent.isReady());
}

TEST_F(VostAdvNewsJob, TheDestructorWaitsForARunningDownload) {
  readyNetwork();
  auto m = std::make_unique<cVostAdvMessage>();
  m->getNewsFromServerRequest(url(kClosedPort, "news50JP.txt").c_str());
  // Any state but idle will do: the job may be queued, running or already through its refused
  // attempts by now.
  EXPECT_NE(m->job.getState(), cJobDesc::kSTATE_IDLE);
  m.reset();  // asks the job to stop between its attempts and waits for it
  SUCCEED();
}

// ---- The ticker ----

bool tenPixelsAByte(_sFiTFont*, const char* text, int32_t* width, bool) {
  *width = static_cast<int32_t>(std::strlen(text)) * 10;
  return true;
}

class VostAdvNewsTicker : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    cWallClock::setSource(&fakeNow);
    g_now = static_cast<uint32_t>(local(2008, 6, 1, 12, 0, 0));
    system_ = std::make_unique<cSystem>();
    cSystem::_pInstance = system_.get();
    system_->Config.bChinese = false;
    system_->Config.nLanguage = 0;
    // The measure is a global hook, so TearDown has to take it out again before other tests use
    // the windows.
    vostadv::setMeasure(&tenPixelsAByte);
  }
  void TearDown() override {
    vostadv::setMeasure(nullptr);
    cSystem::_pInstance = nullptr;
    system_.reset();
    cWallClock::setSource(nullptr);
    VostLayerFixture::TearDown();
  }
  // The window ready with the entries (start, end, text).
  void ready(cVostAdvMessage& m) { m.bReady.store(true); }
  std::unique_ptr<cSystem> system_;
};

TEST_F(VostAdvNewsTicker, OneItemRestartsFromTheRightAfterItsWidthAndTheBand) {
  cVostAdvMessage m;
  m.calc(12);
  EXPECT_FALSE(m.isOpen()) << "not ready";
  // The end is the largest 32-bit value, so the entry can't expire during the test.
  m.addNews(0, 0x7FFFFFFF, "abc");
  ready(m);
  m.calc(12);
  ASSERT_TRUE(m.isOpen());
  EXPECT_EQ(m.ulShown, 1u);
  EXPECT_EQ(m.slItems, 1);
  // Three bytes at 10 pixels. The markup that follows the text in strJoined isn't part of this
  // width.
  EXPECT_EQ(m.slJoinedWidth, 30);
  EXPECT_STREQ(m.strJoined, "abc$c[FFFFFF00]$$$u[3000]$c");
  EXPECT_EQ(m.slScroll, 1);
  // The text's offset: -scroll mod (width + 662) + 662 + 4.
  _velmFiTDrawEx* text = vostadv::noticeTextModule(m.pEffect);
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->fGapX, -1.0f + 662.0f + 4.0f);
  EXPECT_FLOAT_EQ(text->fGapY, -1.0f);
  // First frames measure the entry; then it runs until the scroll passes 30 + 662.
  while (m.slScroll <= 30 + 662) m.calc(12);
  m.calc(12);
  EXPECT_EQ(m.slScroll, 1) << "back to the right edge (0) and one step on";
  EXPECT_EQ(m.slCurrent, 0);
  EXPECT_TRUE(m.isOpen());
}

TEST_F(VostAdvNewsTicker, SeveralItemsHandOverWithoutAJump) {
  cVostAdvMessage m;
  m.addNews(0, 0x7FFFFFFF, "first");
  m.addNews(0, 0x7FFFFFFF, "second");
  ready(m);
  m.calc(12);
  // ulShown has one bit per slot, so 3 means entries 0 and 1.
  ASSERT_EQ(m.ulShown, 3u);
  EXPECT_EQ(m.slItems, 2);
  m.calc(12);  // the entries measured
  // The separator belongs to the width of the item in front of it: "first $u[2606] " has 15 bytes,
  // which makes 150. The first item therefore leads up to a scroll of 150 + 662 = 812, and the
  // loop below leaves at 813. After the hand-over the scroll is 663, less by just those 150, so
  // the second item stays where it was on the screen.
  ASSERT_EQ(m.aNews[0].slWidthSep, static_cast<int32_t>(std::strlen("first $u[2606] ")) * 10);
  while (m.slScroll <= m.aNews[0].slWidthSep + 662) m.calc(12);
  const int32_t swapped = m.slScroll;
  m.calc(12);
  EXPECT_EQ(m.slCurrent, 1) << "the second item leads";
  EXPECT_EQ(m.ulShown, 2u);
  EXPECT_EQ(m.slScroll, 662 + 1) << "it carries on from the band's width, not from 0 (was " << swapped << ")";
  EXPECT_STREQ(m.strJoined, "second$c[FFFFFF00]$$$u[3000]$c");
}

TEST_F(VostAdvNewsTicker, ItemsBeyondTheLengthLimitWaitAndExpiredOnesGoForGood) {
  cVostAdvMessage m;
  const std::string big(500, 'x');
  m.addNews(0, 0x7FFFFFFF, big.c_str());
  m.addNews(0, 0x7FFFFFFF, big.c_str());
  m.addNews(0, 0x7FFFFFFF, big.c_str());
  m.addNews(0, static_cast<int32_t>(g_now) + 5, "short");
  ready(m);
  m.calc(12);
  // The fourth text is short enough for the space that is left, yet its bit isn't set either: once
  // an entry doesn't fit, those behind it wait too, and the order is kept.
  EXPECT_EQ(m.ulShown, 3u) << "511 + 511 fits in 1125, 1533 does not";
  EXPECT_LT(std::strlen(m.strJoined), sizeof m.strJoined);

  g_now += 10;
  cVostAdvMessage later;
  later.addNews(0, static_cast<int32_t>(g_now) - 1, "gone");
  later.addNews(0, 0x7FFFFFFF, "kept");
  ready(later);
  later.calc(12);
  EXPECT_FALSE(later.aNews[0].bValid) << "dropped at the first frame after its end";
  // Bit 1 alone: the bits follow the slots, so the remaining entry keeps its own bit after the
  // first has gone.
  EXPECT_EQ(later.ulShown, 2u);
  // Puts the clock back to before the end of the dropped entry. Expiry clears bValid for good, so
  // the entry stays away even though its time would fit again.
  g_now -= 100;
  later.calc(12);
  EXPECT_FALSE(later.aNews[0].bValid) << "never returns";
}

TEST_F(VostAdvNewsTicker, PhaseElevenClosesAndClears) {
  cVostAdvMessage m;
  m.addNews(0, 0x7FFFFFFF, "abc");
  ready(m);
  m.calc(12);
  m.calc(12);
  ASSERT_TRUE(m.isOpen());
  m.calc(11);
  EXPECT_FALSE(m.isOpen());
  EXPECT_EQ(m.ulShown, 0u);
  EXPECT_EQ(m.slJoinedWidth, -1);
  EXPECT_EQ(m.slItems, 0);
  EXPECT_EQ(m.slCurrent, 0);
  // The window opens again without another addNews or ready call, so phase 11 resets what is shown
  // and measured but leaves the entries and the ready flag alone.
  m.calc(12);
  EXPECT_TRUE(m.isOpen()) << "opens again";
  EXPECT_EQ(m.slScroll, 1) << "from the right edge";
}

}  // namespace
}  // namespace vostlayer_test
