// The match server against two cabinets' own online match interfaces, inside a private network
// namespace with the game servers on 10.0.0.4. The UDP client and the configuration allow one
// match interface per process, so each cabinet is a child process of the test: forked before
// any thread exists, it waits for the server, runs the matching as the battle sequences drive
// it and writes what it saw (its path of progress values, course, boost, start time, entry id,
// result and how far ahead the start lay on its synchronised clock) into a pipe. The clocks of
// the two cabinets differ by an hour: the start time must still lie ahead on both. The match
// book's refusals and its reader's framing are tables on the book alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameSession.h"
#include "game/network/MatchInterfaceOstrav.h"
#include "game/network/NetworkClock.h"
#include "game/network/SVAliveChecker.h"
#include "game/network/UDPWatcher.h"
#include "game/network/VyntMatch.h"
#include "game/playerdata/Player.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"
#include "tools/servers/MatchServer.h"

namespace {

constexpr const char* kServer = "10.0.0.4";
constexpr uint16_t kTcp = 6666;
constexpr uint16_t kUdpSend = 12353;
constexpr uint16_t kUdpRecv = 12354;
constexpr int32_t kCourse = 0x10000005;
constexpr int32_t kStartLead = 9000;
constexpr int32_t kSyncSlack = 250;

// The cabinet's game clock: the system's monotonic milliseconds, shifted per cabinet.
int32_t g_clockShift = 0;
int32_t cabinetClock() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms) + static_cast<uint32_t>(g_clockShift));
}

class Recording : public cMatchInterfaceOstrav {
public:
  std::vector<int32_t> path() {
    std::lock_guard<std::mutex> lock(m_);
    return path_;
  }

protected:
  void progressChanged(int32_t, int32_t to) override {
    std::lock_guard<std::mutex> lock(m_);
    path_.push_back(to);
  }

private:
  std::mutex m_;
  std::vector<int32_t> path_;
};

// What a cabinet reports; a line of key=value fields.
struct Report {
  std::vector<int32_t> path;
  int32_t course = -1;
  int32_t boost = -1;
  int32_t start = -1;
  int32_t entryId = -1;
  int32_t result = -1;
  int32_t lead = -1;
  int32_t progress = -1;

  std::string write() const {
    std::ostringstream s;
    s << "path=";
    for (size_t i = 0; i < path.size(); ++i) s << (i != 0 ? "," : "") << path[i];
    s << " course=" << course << " boost=" << boost << " start=" << start << " entry=" << entryId
      << " result=" << result << " lead=" << lead << " progress=" << progress << "\n";
    return s.str();
  }
  static bool read(const std::string& line, Report* out) {
    std::istringstream s(line);
    std::string field;
    bool any = false;
    while (s >> field) {
      const size_t eq = field.find('=');
      if (eq == std::string::npos) return false;
      const std::string key = field.substr(0, eq);
      const std::string value = field.substr(eq + 1);
      if (key == "path") {
        std::istringstream v(value);
        std::string n;
        while (std::getline(v, n, ','))
          if (!n.empty()) out->path.push_back(std::stoi(n));
        continue;
      }
      const int32_t n = static_cast<int32_t>(std::stol(value));
      if (key == "course") out->course = n;
      if (key == "boost") out->boost = n;
      if (key == "start") out->start = n;
      if (key == "entry") out->entryId = n;
      if (key == "result") out->result = n;
      if (key == "lead") out->lead = n;
      if (key == "progress") out->progress = n;
      any = true;
    }
    return any;
  }
};

template <class F>
bool within(int ms, F condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class MatchServerStandIn : public playerdata_test::PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(servicetest::addLoopbackAddress("lo:4", kServer));
    // Made before the children are forked: both sides certify with the one table.
    servers::installTestKeyTable();
    (void)servers::testKeyRing();
  }
  void TearDown() override {
    for (pid_t& pid : children_) {
      if (pid <= 0) continue;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      pid = -1;
    }
    servers::installTestKeyTable(false);
    PlayerDataFixture::TearDown();
  }

  // The cabinet side, in the child: its seat (1 or 2), its user, its clock shift. Never returns.
  [[noreturn]] void cabinet(int seat, int goFd, int reportFd) {
    char go = 0;
    if (::read(goFd, &go, 1) != 1) ::_exit(3);
    g_clockShift = seat == 1 ? 0 : 3600 * 1000;
    network::setGameClockFunction(cabinetClock);
    cConfig& c = system_.Config;
    std::snprintf(c.strMatchServerAddr, sizeof c.strMatchServerAddr, "%s", kServer);
    c.usMatchServerPortTcp = kTcp;
    c.usMatchServerPortUdpSend = kUdpSend;
    c.usMatchServerPortUdpRecv = kUdpRecv;
    // Each cabinet on its own port pair (initialize takes the next index): their receive
    // sockets share the namespace.
    c.usMatchPortPairCount = 2;
    c.usMatchPortPairIndex = static_cast<uint16_t>(seat == 1 ? 1 : 0);
    c.nSeatNumber = seat;
    c.bOwnUdpPortFromHost = true;
    c.bConnectionTest = true;
    std::snprintf(c.strRouterHost, sizeof c.strRouterHost, "localhost");
    auto* pool = new cJobThread();
    cJobThread::_pInstance = pool;
    pool->initialize(4);
    auto* session = new cGameSession();
    cGameSession::_pInstance = session;
    session->pPlayer = new cPlayer();
    session->pPlayer->playerData.userID = seat == 1 ? 5101 : 5202;
    session->pPlayer->playerData.driverClass.classIndex = seat == 1 ? 7 : 9;
    session->pOpponent = new cPlayer();
    auto* match = new Recording();
    session->pMatchInterface = match;

    Report r;
    auto reach = [&](int32_t p) {
      return within(60000, [&] {
        const int32_t now = match->getProgress();
        return now == p || now == cMatchInterface::kPROGRESS_FAILED || now == cMatchInterface::kPROGRESS_FINISHED;
      }) && match->getProgress() == p;
    };
    bool ok = match->initialize() == 1 && match->entry() == 1;
    ok = ok && reach(cMatchInterface::kPROGRESS_MATCHED) && match->requestOpponentInfo();
    ok = ok && reach(cMatchInterface::kPROGRESS_SYNC);
    if (ok) match->sendCourseSelectReady();
    ok = ok && reach(cMatchInterface::kPROGRESS_COURSE);
    // As the condition select: only the cabinet of entry id 1 chooses.
    if (ok && match->getEntryID() == 1) match->sendCourseNumber(kCourse, true);
    ok = ok && reach(cMatchInterface::kPROGRESS_COURSE_DECIDED);
    int32_t offset = 0;
    if (ok) {
      offset = match->getSyncTimeOffset();
      match->sendRaceStartReady();
      ok = within(60000, [&] { return (r.start = match->getStartTime()) > 0; });
    }
    if (ok) r.lead = r.start - (network::networkGameTime() - offset);
    ok = ok && within(60000, [&] { return match->getJob().isFinished(); });
    r.path = match->path();
    r.course = match->getCourseNumber();
    r.boost = match->isBoostEnable() ? 1 : 0;
    r.entryId = match->getEntryID();
    r.result = match->getResult();
    r.progress = match->getProgress();
    const std::string line = r.write();
    const bool written = ::write(reportFd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // The child leaves without tearing anything down: its threads end with it.
    ::_exit(ok && written ? 0 : 1);
  }

  std::vector<pid_t> children_;
};

bool inOrder(const std::vector<int32_t>& path, const std::vector<int32_t>& part) {
  auto at = path.begin();
  for (int32_t p : part) {
    at = std::find(at, path.end(), p);
    if (at == path.end()) return false;
  }
  return true;
}

TEST_F(MatchServerStandIn, TwoCabinetsAreMatchedWithOneCourseAndOneStartTime) {
  int go[2][2];
  int report[2][2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::pipe(go[i]), 0);
    ASSERT_EQ(::pipe(report[i]), 0);
  }
  // Forked before the server's threads exist.
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[i][1]);
      ::close(report[i][0]);
      cabinet(i + 1, go[i][0], report[i][1]);
    }
    children_.push_back(pid);
    ::close(go[i][0]);
    ::close(report[i][1]);
  }
  servers::MatchServer server(0x5EED);
  servers::MatchServer::sPorts ports;
  ports.tcp = kTcp;
  ports.udpSend = kUdpSend;
  ports.udpRecv = kUdpRecv;
  ports.pairs = 2;
  ASSERT_TRUE(server.start(kServer, ports));
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::write(go[i][1], "g", 1), 1);
    ::close(go[i][1]);
  }

  Report reports[2];
  for (int i = 0; i < 2; ++i) {
    std::string text;
    const bool done = within(120000, [&] {
      pollfd p{report[i][0], POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) return false;
      char buffer[512];
      const ssize_t n = ::read(report[i][0], buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
      return n <= 0 || text.find('\n') != std::string::npos;
    });
    ::close(report[i][0]);
    ASSERT_TRUE(done) << "cabinet " << i + 1 << " did not report";
    ASSERT_TRUE(Report::read(text, &reports[i])) << text;
    int status = 0;
    ASSERT_TRUE(within(20000, [&] { return ::waitpid(children_[static_cast<size_t>(i)], &status, WNOHANG) > 0; }));
    children_[static_cast<size_t>(i)] = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "cabinet " << i + 1 << ": " << text;
  }

  for (const Report& r : reports) {
    EXPECT_TRUE(inOrder(r.path, {16, 17, 18, 19, 20})) << r.write();
    EXPECT_EQ(r.result, cMatchInterface::kRESULT_MATCHED) << r.write();
    EXPECT_EQ(r.course, kCourse) << r.write();
    EXPECT_EQ(r.boost, 1) << r.write();
    // The start lies ahead by the server's lead on the clock both synchronised to. That clock
    // is the pings' estimate of the server's, right to within half the shortest round trip, so
    // the lead seen may pass the server's by as much: a few milliseconds on a quiet machine, more
    // on a loaded one.
    EXPECT_GT(r.lead, 0) << r.write();
    EXPECT_LE(r.lead, kStartLead + kSyncSlack) << r.write();
  }
  EXPECT_GT(reports[0].start, 0);
  EXPECT_EQ(reports[0].start, reports[1].start);
  EXPECT_EQ(reports[0].course, reports[1].course);
  EXPECT_EQ(reports[0].entryId + reports[1].entryId, 1) << "one chooser";
  const servers::MatchBook::sCounts counts = server.book().counts();
  EXPECT_EQ(counts.entries, 2);
  EXPECT_EQ(counts.matches, 1);
  EXPECT_EQ(counts.starts, 1);
  EXPECT_GT(counts.relayed, 0) << "hole punching and the connection test went through the relay";
  server.stop();
}

// The cabinets check the match server at start-up and before each online matching by the
// alive check's echo on the UDP port above the TCP port of their pair; without it every check
// ran out of its retries and no online match was offered.
TEST_F(MatchServerStandIn, EachPairsAliveCheckIsAnsweredOnThePortAboveItsTcpPort) {
  servers::MatchServer server(0x5EED);
  servers::MatchServer::sPorts ports;
  ports.tcp = kTcp;
  ports.udpSend = kUdpSend;
  ports.udpRecv = kUdpRecv;
  ports.pairs = 2;
  ASSERT_TRUE(server.start(kServer, ports));
  for (int pair = 0; pair < ports.pairs; ++pair) {
    cSVAliveChecker checker;
    ASSERT_EQ(checker.start(kServer, static_cast<unsigned short>(kTcp + 2 * pair), 10000), cSVAliveChecker::kProbeSize);
    EXPECT_TRUE(within(20000, [&] {
      checker.check();
      return checker.getState() != cSVAliveChecker::kSTATE_WAIT;
    }));
    EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_ANSWERED) << "pair " << pair;
  }
  server.stop();
}

// ---- the book alone ------------------------------------------------------------------------

// Two sessions logged in with both sockets registered, as the cabinets' clients do it.
struct Book {
  servers::MatchBook book{7};
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t idA = 0;
  uint32_t idB = 0;
  std::vector<servers::MatchMessage> out;

  static uint32_t clock() { return 50000; }
  Book() {
    book.setServerAddress(0x0A000004u);
    book.setRelay(0x0A000004u, 12357, 12358);
    book.setClock(clock);
    std::vector<uint8_t> login;
    a = book.open(&login);
    vmatch::decodeWordMessage(login.data(), 8, vmatch::kMSG_LOGIN, &idA);
    b = book.open(&login);
    vmatch::decodeWordMessage(login.data(), 8, vmatch::kMSG_LOGIN, &idB);
    registerBoth(idA, 40001, 12353);
    registerBoth(idB, 40002, 12355);
  }
  std::vector<servers::MatchDatagram> registerBoth(uint32_t id, uint16_t sendPort, uint16_t recvPort) {
    std::vector<servers::MatchDatagram> answers;
    for (uint16_t kind : {sUDPRegistration::kKIND_RECV, sUDPRegistration::kKIND_SEND}) {
      sUDPRegistration r;
      r.ulIdA = r.ulIdB = id;
      r.usKind = kind;
      r.ulClock = 1234;
      uint8_t d[sUDPRegistration::kSize];
      r.write(d);
      book.datagram(servers::MatchSocket::kRegistration, 0,
                    {0x0A000004u, kind == sUDPRegistration::kKIND_SEND ? sendPort : recvPort}, d, sizeof d, &answers);
    }
    return answers;
  }
  static std::vector<uint8_t> entry(uint8_t matchClass, uint32_t event) {
    vmatch::sEntryRecord r;
    r.userId = 77;
    r.matchClass = matchClass;
    r.eventId = event;
    std::snprintf(r.shopName, sizeof r.shopName, "SHOP");
    std::vector<uint8_t> m(176);
    vmatch::encodeEntry(r, m.data());
    return m;
  }
  static std::vector<uint8_t> simple(int16_t type) {
    std::vector<uint8_t> m(4);
    vmatch::encodeHeadMessage(type, m.data());
    return m;
  }
  bool send(uint32_t session, const std::vector<uint8_t>& m) {
    out.clear();
    return book.command(session, m.data(), m.size(), &out);
  }
  std::vector<int16_t> typesTo(uint32_t session) const {
    std::vector<int16_t> types;
    for (const servers::MatchMessage& m : out)
      if (m.session == session) types.push_back(static_cast<int16_t>(le::get16(m.bytes.data())));
    return types;
  }
};

TEST(MatchBookReader, RegistrationAnswersCarryWhatIsConfirmedToTheReceiveSocket) {
  Book t;
  std::vector<uint8_t> login;
  const uint32_t c = t.book.open(&login);
  uint32_t id = 0;
  ASSERT_TRUE(vmatch::decodeWordMessage(login.data(), 8, vmatch::kMSG_LOGIN, &id));
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, t.idA);
  const std::vector<servers::MatchDatagram> answers = t.registerBoth(id, 40009, 12359);
  ASSERT_EQ(answers.size(), 2u);
  sUDPRegistration first;
  first.read(answers[0].bytes.data());
  sUDPRegistration second;
  second.read(answers[1].bytes.data());
  EXPECT_EQ(first.usFlags, 2) << "the receive socket";
  EXPECT_EQ(second.usFlags, 3) << "then both";
  EXPECT_EQ(second.ulClock, 1234u) << "the clock word echoed";
  for (const servers::MatchDatagram& d : answers) {
    // A cabinet on the server's own address is answered on the loopback, at its receive port.
    EXPECT_EQ(d.to.address, 0x7F000001u);
    EXPECT_EQ(d.to.port, 12359);
  }
  // A registration of an id no connection was given is not answered.
  sUDPRegistration stranger;
  stranger.ulIdA = stranger.ulIdB = id ^ 0x5A5A5A5Au;
  stranger.usKind = sUDPRegistration::kKIND_RECV;
  uint8_t d[sUDPRegistration::kSize];
  stranger.write(d);
  std::vector<servers::MatchDatagram> none;
  t.book.datagram(servers::MatchSocket::kRegistration, 0, {0x0A000004u, 1000}, d, sizeof d, &none);
  t.book.datagram(servers::MatchSocket::kRegistration, 0, {0x0A000004u, 1000}, d, sizeof d - 1, &none);
  EXPECT_TRUE(none.empty());
  std::vector<servers::MatchMessage> out;
  t.book.close(c, &out);
  EXPECT_TRUE(out.empty());
}

TEST(MatchBookReader, RefusesWhatComesOutOfTurnAndClosesOnWhatIsNotACommand) {
  struct Case {
    const char* what;
    std::vector<uint8_t> command;
    bool keep;
    std::vector<int16_t> answer;
  };
  std::vector<uint8_t> shortLength = Book::entry(0, 0xFFFF);
  le::put16(shortLength.data() + 2, 170);
  std::vector<uint8_t> truncated = Book::entry(0, 0xFFFF);
  truncated.resize(100);
  const Case cases[] = {
      {"a server message", Book::simple(vmatch::kMSG_ENTRY_OK), false, {}},
      {"an unknown type", Book::simple(99), false, {}},
      {"a length word not its type's", shortLength, false, {}},
      {"a short entry", truncated, false, {}},
      {"accept before any decision", Book::simple(vmatch::kMSG_MATCH_OK), true, {vmatch::kMSG_ERRS}},
      {"ready before any match", Book::simple(vmatch::kMSG_SELECT_READY), true, {vmatch::kMSG_ERRS}},
      {"race-ready before any course", Book::simple(vmatch::kMSG_GAME), true, {vmatch::kMSG_ERRS}},
      {"a report without an offer", std::vector<uint8_t>{8, 0, 10, 0, 1, 0, 2, 0, 3, 0}, true, {vmatch::kMSG_ERRS}},
      {"a command without a server action", Book::simple(vmatch::kMSG_MESS), true, {}},
      {"an entry", Book::entry(0, 0xFFFF), true, {vmatch::kMSG_ENTRY_OK}},
  };
  for (const Case& c : cases) {
    Book t;
    EXPECT_EQ(t.send(t.a, c.command), c.keep) << c.what;
    EXPECT_EQ(t.typesTo(t.a), c.answer) << c.what;
  }
  // An entry before the cabinet's sockets are registered is refused.
  Book t;
  std::vector<uint8_t> login;
  const uint32_t unregistered = t.book.open(&login);
  EXPECT_TRUE(t.send(unregistered, Book::entry(0, 0xFFFF)));
  EXPECT_EQ(t.typesTo(unregistered), std::vector<int16_t>{vmatch::kMSG_ERRS});
}

TEST(MatchBookReader, PairsOnlyCompatibleModesAndWithdrawsWhenOneLeaves) {
  struct Case {
    const char* what;
    uint8_t classA;
    uint32_t eventA;
    uint8_t classB;
    uint32_t eventB;
    bool paired;
  };
  const Case cases[] = {
      {"both ordinary", 7, 0xFFFF, 9, 0xFFFF, true},
      {"one event battle", 0x83, 12, 9, 0xFFFF, false},
      {"two events", 0x83, 12, 0x85, 13, false},
      {"one event", 0x83, 12, 0x85, 12, true},
  };
  for (const Case& c : cases) {
    Book t;
    ASSERT_TRUE(t.send(t.a, Book::entry(c.classA, c.eventA))) << c.what;
    ASSERT_TRUE(t.send(t.b, Book::entry(c.classB, c.eventB))) << c.what;
    const std::vector<int16_t> offered = {vmatch::kMSG_OFFER};
    EXPECT_EQ(t.typesTo(t.a) == offered, c.paired) << c.what;
    EXPECT_EQ(t.typesTo(t.b).size(), c.paired ? 2u : 1u) << c.what;
  }
  // Offered, then one leaves: the other is told and waits again.
  Book t;
  ASSERT_TRUE(t.send(t.a, Book::entry(7, 0xFFFF)));
  ASSERT_TRUE(t.send(t.b, Book::entry(7, 0xFFFF)));
  std::vector<uint8_t> offer;
  for (const servers::MatchMessage& m : t.out)
    if (m.session == t.a) offer = m.bytes;
  vmatch::sOffer o;
  ASSERT_TRUE(vmatch::parseOffer(offer.data(), static_cast<int32_t>(offer.size()), &o));
  EXPECT_EQ(o.peerAddress, 0x0A000004u) << "the relay";
  EXPECT_EQ(o.peerPort, 12357);
  EXPECT_STREQ(o.shopName, "SHOP");
  EXPECT_FALSE(t.send(t.a, Book::simple(vmatch::kMSG_LEAVE)));
  EXPECT_EQ(t.typesTo(t.b), std::vector<int16_t>{vmatch::kMSG_WITHDRAWN});
  // The one left behind is offered the next cabinet that enters.
  std::vector<uint8_t> login;
  const uint32_t c = t.book.open(&login);
  uint32_t id = 0;
  ASSERT_TRUE(vmatch::decodeWordMessage(login.data(), 8, vmatch::kMSG_LOGIN, &id));
  t.registerBoth(id, 40003, 12357);
  ASSERT_TRUE(t.send(c, Book::entry(7, 0xFFFF)));
  EXPECT_EQ(t.typesTo(t.b), std::vector<int16_t>{vmatch::kMSG_OFFER});
}

TEST(MatchBookReader, TheCourseIsTheChoosersOnceAndTheStartIsOneTimeForBoth) {
  Book t;
  ASSERT_TRUE(t.send(t.a, Book::entry(7, 0xFFFF)));
  ASSERT_TRUE(t.send(t.b, Book::entry(7, 0xFFFF)));
  std::vector<uint8_t> report(10);
  vmatch::encodeOfferReport({}, report.data());
  ASSERT_TRUE(t.send(t.a, report));
  EXPECT_TRUE(t.out.empty()) << "the decision waits for both reports";
  ASSERT_TRUE(t.send(t.b, report));
  vmatch::sDecision da;
  vmatch::sDecision db;
  for (const servers::MatchMessage& m : t.out)
    ASSERT_TRUE(vmatch::parseDecision(m.bytes.data(), static_cast<int32_t>(m.bytes.size()), m.session == t.a ? &da : &db));
  EXPECT_TRUE(da.relayed);
  EXPECT_EQ(da.newUdpId, db.peerUdpId);
  EXPECT_EQ(db.newUdpId, da.peerUdpId);
  EXPECT_EQ(std::memcmp(da.key, db.key, 16), 0) << "one session key";
  EXPECT_EQ(da.relayPort0, 12357);
  EXPECT_EQ(da.relayPort1, 12358);
  const uint32_t chooser = da.newUdpId > db.newUdpId ? t.a : t.b;
  const uint32_t other = chooser == t.a ? t.b : t.a;
  for (uint32_t s : {t.a, t.b}) ASSERT_TRUE(t.send(s, Book::simple(vmatch::kMSG_MATCH_OK)));
  ASSERT_TRUE(t.send(t.a, Book::simple(vmatch::kMSG_SELECT_READY)));
  EXPECT_TRUE(t.out.empty());
  ASSERT_TRUE(t.send(t.b, Book::simple(vmatch::kMSG_SELECT_READY)));
  EXPECT_EQ(t.typesTo(t.a), std::vector<int16_t>{vmatch::kMSG_SYNC});
  EXPECT_EQ(t.typesTo(t.b), std::vector<int16_t>{vmatch::kMSG_SYNC});
  std::vector<uint8_t> course(12);
  vmatch::encodeCourseMessage(vmatch::kMSG_SELECT_COURSE, 5, 1, course.data());
  ASSERT_TRUE(t.send(other, course));
  EXPECT_EQ(t.typesTo(other), std::vector<int16_t>{vmatch::kMSG_ERRS}) << "not the chooser";
  ASSERT_TRUE(t.send(chooser, course));
  ASSERT_EQ(t.out.size(), 2u);
  for (const servers::MatchMessage& m : t.out) {
    uint32_t number = 0;
    uint32_t boost = 0;
    ASSERT_TRUE(vmatch::decodeCourseMessage(m.bytes.data(), 12, vmatch::kMSG_COURSE, &number, &boost));
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(boost, 1u);
  }
  ASSERT_TRUE(t.send(chooser, course));
  EXPECT_EQ(t.typesTo(chooser), std::vector<int16_t>{vmatch::kMSG_ERRS}) << "the course is fixed once";
  ASSERT_TRUE(t.send(t.a, Book::simple(vmatch::kMSG_GAME)));
  EXPECT_TRUE(t.out.empty());
  ASSERT_TRUE(t.send(t.b, Book::simple(vmatch::kMSG_GAME)));
  ASSERT_EQ(t.out.size(), 2u);
  for (const servers::MatchMessage& m : t.out) {
    uint32_t start = 0;
    ASSERT_TRUE(vmatch::decodeWordMessage(m.bytes.data(), 8, vmatch::kMSG_START, &start));
    EXPECT_EQ(start, 50000u + 9000u);
  }
  // Started: a cabinet ending its connection withdraws nothing from the other.
  t.out.clear();
  t.book.close(t.a, &t.out);
  EXPECT_TRUE(t.out.empty());
  // Both end their connections once the start time is out; their race still goes through the
  // relay, each way, until a cabinet registers for a match anew.
  t.book.close(t.b, &t.out);
  uint8_t trace[sUDPTracePacket::kSize];
  sUDPTracePacket::request(100).write(trace);
  std::vector<servers::MatchDatagram> relayed;
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40001}, trace, sizeof trace, &relayed);
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40002}, trace, sizeof trace, &relayed);
  ASSERT_EQ(relayed.size(), 2u) << "the started race's cars were dropped once the connections ended";
  EXPECT_EQ(relayed[0].to.port, 12355);
  EXPECT_EQ(relayed[1].to.port, 12353);
  relayed.clear();
  std::vector<uint8_t> login;
  const uint32_t again = t.book.open(&login);
  uint32_t id = 0;
  ASSERT_TRUE(vmatch::decodeWordMessage(login.data(), 8, vmatch::kMSG_LOGIN, &id));
  ASSERT_NE(again, 0u);
  t.registerBoth(id, 40001, 12353);
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40002}, trace, sizeof trace, &relayed);
  EXPECT_TRUE(relayed.empty()) << "the race outlived the next matching";
}

TEST(MatchBookReader, TheRelayAnswersPingsAndPassesTheRestOnlyWithinAMatch) {
  Book t;
  uint8_t trace[sUDPTracePacket::kSize];
  sUDPTracePacket::request(100).write(trace);
  std::vector<servers::MatchDatagram> out;
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40001}, trace, sizeof trace, &out);
  EXPECT_TRUE(out.empty()) << "not matched yet";
  ASSERT_TRUE(t.send(t.a, Book::entry(7, 0xFFFF)));
  ASSERT_TRUE(t.send(t.b, Book::entry(7, 0xFFFF)));
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40001}, trace, sizeof trace, &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].to.port, 12355) << "to the other's receive socket";
  EXPECT_EQ(std::vector<uint8_t>(trace, trace + sizeof trace), out[0].bytes);
  uint8_t ping[32] = {};
  le::put16(ping, cUDPPingWatcher::kTag);
  le::put16(ping + 2, 32);
  le::put32(ping + 16, 777);
  out.clear();
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40002}, ping, sizeof ping, &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].to.port, 12355) << "back to the sender's receive socket";
  EXPECT_EQ(le::get32(out[0].bytes.data() + 4), 50000u) << "the relay's clock";
  EXPECT_EQ(le::get32(out[0].bytes.data() + 16), 777u) << "the send time echoed";
  out.clear();
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000005u, 40001}, trace, sizeof trace, &out);
  t.book.datagram(servers::MatchSocket::kRelayData, 0, {0x0A000004u, 40001}, trace, 4, &out);
  EXPECT_TRUE(out.empty()) << "a stranger, a runt";
}

// Seeds of the match commands from the cabinet's own command writers, as one connection sends
// them in a match: each seed is reader 6 and the commands one after another.
TEST(MatchServerCorpus, SeedsFromTheCabinetsCommandWriters) {
  Vynt_TCP_Match tcp;
  std::vector<uint8_t> stream = {6};
  auto take = [&](bool /*sent*/, int16_t type) {
    const uint8_t* area = tcp.getCommandArea();
    stream.insert(stream.end(), area, area + vmatch::commandSize(type));
  };
  vmatch::sEntryRecord entry;
  entry.userId = 5101;
  entry.placeId = 0x1234;
  entry.matchClass = 7;
  entry.driverClass = 7;
  std::snprintf(entry.shopName, sizeof entry.shopName, "SHOP ONE");
  // No connection: each writer fills the command area and the send fails.
  take(tcp.com_Entry(entry), vmatch::kMSG_ENTRY);
  take(tcp.com_Offer_OK(12, 0, 3), vmatch::kMSG_OFFER_OK);
  take(tcp.com_Match_OK(), vmatch::kMSG_MATCH_OK);
  take(tcp.com_SelectCourseReady(), vmatch::kMSG_SELECT_READY);
  take(tcp.com_SelectCourse(static_cast<uint32_t>(kCourse), true), vmatch::kMSG_SELECT_COURSE);
  take(tcp.com_Game(), vmatch::kMSG_GAME);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  seeds.emplace_back("match_commands", stream);
  std::vector<uint8_t> leave = {6};
  take(tcp.com_Leav(), vmatch::kMSG_LEAVE);
  leave.insert(leave.end(), stream.end() - 4, stream.end());
  seeds.emplace_back("match_leave", leave);
  // The registration of the receive socket, as the cabinet's UDP client writes it: reader 9,
  // to the registration socket (0) from the first cabinet's receive port (2).
  sUDPRegistration r;
  r.ulIdA = r.ulIdB = 1;
  r.usKind = sUDPRegistration::kKIND_RECV;
  r.ulClock = 4321;
  std::vector<uint8_t> registration = {9, 2 << 2};
  registration.resize(2 + sUDPRegistration::kSize);
  r.write(registration.data() + 2);
  seeds.emplace_back("match_registration", registration);

  // Each seed's commands are taken by the book in turn without closing the connection.
  Book t;
  ASSERT_TRUE(t.send(t.b, Book::entry(7, 0xFFFF)));
  size_t at = 1;
  const std::vector<uint8_t>& commands = seeds[0].second;
  while (at < commands.size()) {
    const int16_t size = vmatch::commandSize(static_cast<int16_t>(le::get16(commands.data() + at)));
    ASSERT_GT(size, 0);
    ASSERT_TRUE(t.send(t.a, std::vector<uint8_t>(commands.begin() + static_cast<long>(at),
                                                 commands.begin() + static_cast<long>(at) + size)));
    at += static_cast<size_t>(size);
  }
  corpus_seeds::checkOrWrite("servers_requests_fuzz", seeds);
}

}  // namespace
