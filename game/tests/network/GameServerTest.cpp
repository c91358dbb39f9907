// The game-server clients against fake servers in the test's private network: the encrypted
// request with its certification, the retry rule and the time limit, the plain request to the
// server box, a job stopped mid-request, and the race-photo upload in pieces. The wall clock and
// the pauses are the test's: a pause advances the clock by its length.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/network/MD5.h"
#include "game/network/NetworkClock.h"
#include "game/network/VyntNetClient.h"
#include "game/network/VyntScreenShot.h"
#include "tools/servers/ScriptedServers.h"
#include "game/util/JobDesc.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"

namespace {

using Script = servers::ConnectionScript;
using Client = Vynt_Net_Client_Base;

std::atomic<uint32_t> g_time{5000};
std::mutex g_sleepMutex;
struct Pause {
  uint32_t ms;
  uint32_t clockBefore;
  uint32_t step;  // of the watched client, when one is watched
  int32_t sent;
};
std::vector<Pause> g_pauses;
std::atomic<Client*> g_watched{nullptr};

uint32_t fakeTime() { return g_time.load(); }
void fakeSleep(uint32_t ms) {
  // The RSA step's 1 ms pauses and the request loop's 5 ms are not what these tests look at.
  if (ms >= 100) {
    std::lock_guard<std::mutex> lock(g_sleepMutex);
    Client* watched = g_watched.load();
    int32_t sent = -1;
    if (auto* sst = dynamic_cast<Vynt_ScreenShot_Client*>(watched)) sent = sst->nSent;
    g_pauses.push_back({ms, g_time.load(), watched != nullptr ? watched->uStep : 0u, sent});
  } else {
    // A loop that polls (the request loop's 5 ms) gives the servers' threads a moment.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  g_time += ms;
}

std::vector<uint32_t> pauses() {
  std::lock_guard<std::mutex> lock(g_sleepMutex);
  std::vector<uint32_t> out;
  for (const Pause& p : g_pauses) out.push_back(p.ms);
  return out;
}

class GameServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    servers::installTestKeyTable();
    previousSleep_ = network::setSleepFunction(fakeSleep);
    previousTime_ = network::setTimeFunction(fakeTime);
    previousIdentity_ = network::setIdentityFunction(servers::testIdentity);
    g_time = 5000;
    {
      std::lock_guard<std::mutex> lock(g_sleepMutex);
      g_pauses.clear();
    }
  }
  void TearDown() override {
    g_watched = nullptr;
    network::setSleepFunction(previousSleep_);
    network::setTimeFunction(previousTime_);
    network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
  }

  // Calls exe (or exe_local) until it is no longer busy; bounded in real time.
  static int32_t run(Client& client, bool local = false) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const int32_t status = local ? client.exe_local() : client.exe();
      if (status != Client::kSTATUS_BUSY) return status;
      if (std::chrono::steady_clock::now() > until) return -99;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  static void point(Client& client, uint16_t port) { ASSERT_EQ(client.sock._peer.determine("127.0.0.1", port), 0); }
  static void command(Client& client, int16_t type) {
    std::memset(client.sendBuffer, 0, 8156);
    le::put16(client.sendBuffer, static_cast<uint16_t>(type));
    for (int i = 4; i < 64; ++i) client.sendBuffer[i] = static_cast<uint8_t>(0x40 + i);
  }
  // A port on which nothing listens.
  static uint16_t closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
  }

  network::SleepFunction previousSleep_ = nullptr;
  network::TimeFunction previousTime_ = nullptr;
  network::IdentityFunction previousIdentity_ = nullptr;
};

TEST_F(GameServerTest, EncryptedRequestsAsOneTable) {
  auto normal = [](int16_t replyType, int replyLength) {
    Script s;
    s.replyType = replyType;
    s.replyLength = replyLength;
    return s;
  };
  Script pieces = normal(10, 1456);
  pieces.replyPieces = {100, 600, 333};
  Script blockInPieces = normal(1, 32);
  blockInPieces.blockPieces = {10, 30, 20};
  Script closeReply = normal(1, 32);
  closeReply.closeAt = Script::kDuringReply;
  Script closeBlock = normal(1, 32);
  closeBlock.closeAt = Script::kBeforeBlock;
  Script event4 = normal(4, 1276);
  event4.commandWireBytes = 16;
  Script nine = normal(9, 20);
  const struct {
    const char* what;
    int32_t kind;
    int16_t commandType;
    std::vector<Script> scripts;
    int32_t status;
    size_t connections;
    std::vector<uint32_t> pauses;
    int16_t replyType;
    int received;
  } cases[] = {
      {"type 10 reply in 91 blocks", 0, 1, {pieces}, 0, 1, {}, 10, 1456},
      {"type 9 command as 32 bytes", 0, 9, {nine}, 0, 1, {}, 9, 32},
      {"certification block in pieces", 0, 1, {blockInPieces}, 0, 1, {}, 1, 32},
      {"close during the reply, twice reconnected", 0, 1, {closeReply}, 4, 3, {500, 500}, 0, -1},
      {"close before the block, twice reconnected", 0, 1, {closeBlock}, 1, 3, {500, 500}, 0, -1},
      {"one close, then the reply", 0, 1, {closeReply, normal(1, 32)}, 0, 2, {500}, 1, 32},
      {"unknown reply type completes at once", 0, 1, {normal(77, 32)}, 0, 1, {}, 77, 32},
      {"event server: 3 out, 4 back", 1, 3, {event4}, 0, 1, {}, 4, 1280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(g_sleepMutex);
      g_pauses.clear();
    }
    servers::ScriptedGameServer server;
    ASSERT_TRUE(server.start());
    server.setScripts(c.scripts);
    Client client;
    client.nKind = c.kind;
    point(client, server.port());
    command(client, c.commandType);
    client.Start_Command();
    EXPECT_EQ(run(client), c.status);
    EXPECT_EQ(client.sock._nDescriptor, -1);  // closed, whatever the end
    ASSERT_TRUE(server.waitForConnections(c.connections));
    EXPECT_EQ(pauses(), c.pauses);
    const std::vector<servers::ConnectionRecord> records = server.records();
    ASSERT_EQ(records.size(), c.connections);
    if (c.status != 0) continue;
    const servers::ConnectionRecord& r = records.back();
    EXPECT_TRUE(r.completed);
    EXPECT_FALSE(r.earlyBytes);
    EXPECT_EQ(client.nRecvType, c.replyType);
    EXPECT_EQ(client.nReceived, c.received);
    // The reply decrypted as the server made it.
    const int length = c.scripts.back().replyLength;
    const std::vector<uint8_t> want = servers::replyPlain(c.replyType, length);
    EXPECT_EQ(std::memcmp(client.recvBuffer, want.data(), want.size()), 0);
    // The command: its table length rounded up to 16 on the wire, its bytes, a zero pad.
    const int16_t size = client.get_com_size(c.commandType);
    EXPECT_EQ(r.commandWire.size(), static_cast<size_t>((size + 15) / 16 * 16));
    EXPECT_EQ(std::memcmp(r.commandPlain.data(), client.sendBuffer, static_cast<size_t>(size)), 0);
    for (size_t i = static_cast<size_t>(size); i < r.commandPlain.size(); ++i) EXPECT_EQ(r.commandPlain[i], 0) << i;
    // The answer the server decrypted with the key of its block.
    ASSERT_EQ(r.answerPlain.size(), 48u);
    EXPECT_EQ(le::get32(&r.answerPlain[0]), 0x11223344u);
    EXPECT_EQ(std::string(r.answerPlain.begin() + 4, r.answerPlain.begin() + 16), "A1B2C3D4E5F6");
    EXPECT_EQ(le::get16(&r.answerPlain[32]), 0x1234u);
  }
}

TEST_F(GameServerTest, RefusedConnectionGives2AtOnce) {
  Client client;
  point(client, closedPort());
  command(client, 1);
  client.Start_Command();
  EXPECT_EQ(client.exe(), Client::kSTATUS_CONNECT);
  EXPECT_EQ(client.sock._nDescriptor, -1);
  EXPECT_TRUE(pauses().empty());
}

TEST_F(GameServerTest, TimeLimitEndsTheRequestWhateverItsStep) {
  servers::ScriptedGameServer server;
  ASSERT_TRUE(server.start());
  Script silent;  // the server reads the command and never answers: the client stays in step 4
  silent.commandWireBytes = 4096;
  server.setScripts({silent});
  Client client;
  point(client, server.port());
  command(client, 1);

  client.Start_Command();
  g_time += 30000;  // not yet past the limit
  EXPECT_EQ(client.exe(), Client::kSTATUS_BUSY);
  g_time += 1;
  EXPECT_EQ(client.exe(), Client::kSTATUS_TIMEOUT);
  EXPECT_EQ(client.sock._nDescriptor, -1);

  client.Start_Command();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.uStep != 4 && std::chrono::steady_clock::now() < until) {
    ASSERT_EQ(client.exe(), Client::kSTATUS_BUSY);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(client.uStep, 4u);
  g_time = client.uStartTime + 30001;
  EXPECT_EQ(client.exe(), Client::kSTATUS_TIMEOUT);
  EXPECT_EQ(client.sock._nDescriptor, -1);
}

TEST_F(GameServerTest, TimeLimitHoldsAcrossTheClockWrap) {
  Client client;
  point(client, closedPort());
  g_time = 0xFFFFF000u;
  client.Start_Command();
  g_time = 0xFFFFF000u + 20000u;  // wrapped past 0, 20 s elapsed
  client.uStep = 9;                // a step beyond 4 only waits
  EXPECT_EQ(client.exe(), Client::kSTATUS_BUSY);
  g_time = 0xFFFFF000u + 30001u;
  EXPECT_EQ(client.exe(), Client::kSTATUS_TIMEOUT);
}

TEST_F(GameServerTest, RepeatedBlockKeepsTheKeyWithoutRSA) {
  servers::ScriptedGameServer server;
  ASSERT_TRUE(server.start());
  Script first, again;
  again.repeatBlock = true;
  again.session = 0x55667788;
  server.setScripts({first, again});
  Client client;
  point(client, server.port());
  for (int request = 0; request < 2; ++request) {
    command(client, 1);
    client.Start_Command();
    EXPECT_EQ(run(client), 0) << request;
  }
  ASSERT_TRUE(server.waitForConnections(2));
  EXPECT_EQ(client.crypt.getRSACount(), 1u);
  EXPECT_EQ(le::get32(&server.records()[1].answerPlain[0]), 0x55667788u);
}

TEST_F(GameServerTest, ServerNamingAnotherSetSwitchesTheClient) {
  servers::ScriptedGameServer server;
  ASSERT_TRUE(server.start());
  Script seven;
  seven.keySet = 7;
  server.setScripts({seven});
  Client client;
  point(client, server.port());
  command(client, 1);
  client.Start_Command();
  EXPECT_EQ(run(client), 0);
  EXPECT_EQ(client.crypt.getKeyIndex(), 7);
}

TEST_F(GameServerTest, WithoutAKeyTableCertificationFails) {
  servers::installTestKeyTable(false);
  servers::ScriptedGameServer server;
  ASSERT_TRUE(server.start());
  Client client;
  point(client, server.port());
  command(client, 1);
  client.Start_Command();
  EXPECT_EQ(run(client), Client::kSTATUS_TIMEOUT);
  ASSERT_TRUE(server.waitForConnections(1));
  EXPECT_TRUE(server.records()[0].answerPlain.empty());  // nothing was answered
  EXPECT_TRUE(pauses().empty());                         // and nothing retried
}

TEST_F(GameServerTest, LocalClientSendsType99AsExactly56Bytes) {
  servers::ScriptedStoreServer store;
  ASSERT_TRUE(store.start());
  Script s;
  s.commandWireBytes = 56;
  s.replyType = 99;
  s.replyLength = 56;
  s.replyPieces = {3, 20};
  store.setScripts({s});
  Client client;
  point(client, store.port());
  command(client, 99);
  client.Start_Command();
  EXPECT_EQ(run(client, true), 0);
  ASSERT_TRUE(store.waitForConnections(1));
  const servers::ConnectionRecord r = store.records()[0];
  EXPECT_FALSE(r.earlyBytes);  // not a byte more than 56
  EXPECT_EQ(std::memcmp(r.commandWire.data(), client.sendBuffer, 56), 0);
  EXPECT_EQ(client.nRecvType, 99);
  EXPECT_EQ(client.nReceived, 56);
  const std::vector<uint8_t> want = servers::replyPlain(99, 56);
  EXPECT_EQ(std::memcmp(client.recvBuffer, want.data(), 56), 0);
}

TEST_F(GameServerTest, LocalClientRetriesAClosedReply) {
  servers::ScriptedStoreServer store;
  ASSERT_TRUE(store.start());
  Script s;
  s.commandWireBytes = 56;
  s.replyType = 99;
  s.replyLength = 2;  // the store closes after two bytes of the reply
  s.closeAt = Script::kDuringReply;
  store.setScripts({s});
  Client client;
  point(client, store.port());
  command(client, 99);
  client.Start_Command();
  EXPECT_EQ(run(client, true), Client::kSTATUS_NO_REPLY);
  EXPECT_TRUE(store.waitForConnections(3));
  EXPECT_EQ(pauses(), (std::vector<uint32_t>{500, 500}));
}

TEST_F(GameServerTest, StoppedJobClosesTheSocket) {
  // A server that accepts and then says nothing.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  Client client;
  point(client, ntohs(a.sin_port));
  command(client, 1);
  cJobDesc job;
  job.setState(cJobDesc::kSTATE_TERMINATE_REQUESTED);
  pthread_mutex_lock(&client.mutex);
  EXPECT_EQ(client.runRequest(&job), Client::kSTATUS_TIMEOUT);
  pthread_mutex_unlock(&client.mutex);
  EXPECT_EQ(client.sock._nDescriptor, -1);
  // The server's end sees the close.
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  pollfd p{peer, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  char byte;
  EXPECT_EQ(::recv(peer, &byte, 1, 0), 0);
  ::close(peer);
  ::close(listener);
}

TEST_F(GameServerTest, TypeTables) {
  const struct {
    int32_t kind;
    int16_t type;
    int16_t size;
  } cases[] = {
      {0, 1, 32},    {0, 25, 32},   {0, 32, 32},    {0, 2, 264},   {0, 8, 196},   {0, 9, 20},    {0, 10, 1456},
      {0, 11, 1264}, {0, 13, 16},   {0, 14, 816},   {0, 15, 12},   {0, 16, 268},  {0, 17, 1252}, {0, 18, 260},
      {0, 19, 1620}, {0, 22, 1844}, {0, 23, 8},     {0, 37, 8},    {0, 24, 628},  {0, 28, 1864}, {0, 29, 404},
      {0, 31, 1852}, {0, 33, 128},  {0, 34, 1304},  {0, 35, 4096}, {0, 36, 508},  {0, 99, 56},   {0, 100, 2040},
      {0, 3, 0},     {0, -10, 0},   {0, 101, 0},    {1, 1, 8},     {1, 3, 8},     {1, 4, 1276},  {1, 5, 32},
      {1, 6, 1016},  {1, 7, 36},    {1, 8, 52},     {1, 9, 0},     {1, -1, 0},    {2, 1, 8},     {2, 2, 8},
      {2, 50, 16},   {2, 54, 16},   {2, 51, 8156},  {2, 53, 12},   {2, 52, 0},    {3, 1, 0},     {-1, 1, 0},
  };
  Client client;
  for (const auto& c : cases) {
    client.nKind = c.kind;
    EXPECT_EQ(client.get_com_size(c.type), c.size) << c.kind << "/" << c.type;
    const int16_t table = c.kind == 0 ? getCommandSize_DB(c.type)
                          : c.kind == 1 ? getCommandSize_Event(c.type)
                          : c.kind == 2 ? getCommandSize_SST(c.type)
                                        : 0;
    EXPECT_EQ(table, c.size) << c.kind << "/" << c.type;
  }
  const uint8_t negative[2] = {0xFE, 0xFF};
  EXPECT_EQ(Client::get_com_type(negative), -2);
}

TEST_F(GameServerTest, ModuleEntryMakesTheFourClients) {
  // Through the application's installed entry, as its build and teardown reach it.
  const tAppModule<iAppNoSeam>& entry = cAppModules::get().gameServerClients;
  ASSERT_NE(entry.create, nullptr);
  ASSERT_NE(entry.destroy, nullptr);
  cApplication app;
  entry.create(app);
  ASSERT_NE(pVynt_db_client, nullptr);
  Vynt_Net_Client_Base* first = pVynt_db_client;
  createGameServerClients();  // a second call makes nothing new
  EXPECT_EQ(pVynt_db_client, first);
  EXPECT_EQ(pVynt_db_client->nKind, 0);
  EXPECT_EQ(pVynt_db_local_client->nKind, 0);
  EXPECT_EQ(pVynt_ev_client->nKind, 1);
  EXPECT_EQ(pVynt_sst_client->nKind, 2);
  EXPECT_EQ(pVynt_db_client->uTimeLimit, 30000u);
  EXPECT_EQ(pVynt_db_local_client->uTimeLimit, 30000u);
  EXPECT_EQ(pVynt_ev_client->uTimeLimit, 30000u);
  EXPECT_EQ(pVynt_sst_client->uTimeLimit, 60000u);
  EXPECT_EQ(pVynt_db_client->crypt.getKeyIndex(), 2);
  EXPECT_EQ(pVynt_sst_client->sstCrypt.getKeyIndex(), 2);
  entry.destroy(app);
  EXPECT_EQ(pVynt_db_client, nullptr);
  EXPECT_EQ(pVynt_db_local_client, nullptr);
  EXPECT_EQ(pVynt_ev_client, nullptr);
  EXPECT_EQ(pVynt_sst_client, nullptr);
}

// ---- the race-photo upload -------------------------------------------------------------------

class ScreenShotTest : public GameServerTest {
protected:
  // Prepares an upload as the upload job does.
  void prepare(Vynt_ScreenShot_Client& client, const std::vector<uint8_t>& image, bool withDigest, uint32_t player) {
    client.clearParam();
    std::memset(client.sendBuffer, 0, 8156);
    le::put16(client.sendBuffer, 51);
    le::put32(client.sendBuffer + 4, player);
    le::put32(client.sendBuffer + 16, withDigest ? Vynt_ScreenShot_Client::kOptionDigest : 0);
    client.pImage = image.data();
    client.nTotalSize = static_cast<int32_t>(image.size());
    client.uPlayerId = player;
    if (withDigest) {
      md5().generate(image.data(), static_cast<int32_t>(image.size()), client.digest);
      client.bDigest = 1;
      client.nTotalSize += 16;
    }
    client.nSent = 0;
  }
  static std::vector<uint8_t> image(size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    return out;
  }
  // The stream the server gathered: the piece bytes behind each head, up to total.
  static std::vector<uint8_t> stream(const servers::ConnectionRecord& r, int32_t piece) {
    std::vector<uint8_t> out;
    for (const auto& p : r.piecesPlain) out.insert(out.end(), p.begin() + 20, p.begin() + 20 + piece);
    return out;
  }
};

TEST_F(ScreenShotTest, ImageWithDigestInThreePieces) {
  servers::ScriptedScreenshotServer server;
  ASSERT_TRUE(server.start());
  Script s;
  s.pieceSize = 8000;
  server.setScripts({s});
  Vynt_ScreenShot_Client client;
  g_watched = &client;
  point(client, server.port());
  const std::vector<uint8_t> picture = image(20000);
  prepare(client, picture, true, 4242);
  EXPECT_EQ(client.nTotalSize, 20016);
  client.Start_Command();
  EXPECT_EQ(run(client), 0);
  EXPECT_EQ(client.nRecvType, 50);
  ASSERT_TRUE(server.waitForConnections(1));
  const servers::ConnectionRecord r = server.records()[0];
  EXPECT_FALSE(r.earlyBytes);  // no fourth piece
  ASSERT_EQ(r.piecesPlain.size(), 3u);
  EXPECT_EQ(r.pieceWireSizes, (std::vector<int>{8032, 8032, 8032}));
  for (const auto& p : r.piecesPlain) {
    EXPECT_EQ(le::get16(&p[0]), 51u);
    EXPECT_EQ(le::get32(&p[4]), 4242u);
    EXPECT_EQ(le::get32(&p[12]), 8000u);
    EXPECT_EQ(le::get32(&p[16]), 4u);
  }
  // Answer: the player id and the stream's total.
  EXPECT_EQ(le::get32(&r.answerPlain[36]), 4242u);
  EXPECT_EQ(le::get32(&r.answerPlain[40]), 20016u);
  // The stream: the image, its digest (the last 16 of the third piece's 4016), then zeros.
  std::vector<uint8_t> want = picture;
  uint8_t digest[16];
  md5().generate(picture.data(), 20000, digest);
  want.insert(want.end(), digest, digest + 16);
  want.resize(24000, 0);
  EXPECT_EQ(stream(r, 8000), want);
  // A 400 ms pause before each piece, the first after the answer (step 6, nothing sent yet).
  EXPECT_EQ(pauses(), (std::vector<uint32_t>{400, 400, 400}));
  std::lock_guard<std::mutex> lock(g_sleepMutex);
  EXPECT_EQ(g_pauses[0].step, 6u);
  EXPECT_EQ(g_pauses[0].sent, 0);
  EXPECT_EQ(g_pauses[1].sent, 8000);
  EXPECT_EQ(client.nSent, 24000);
}

TEST_F(ScreenShotTest, PieceBoundaryInsideTheDigest) {
  servers::ScriptedScreenshotServer server;
  ASSERT_TRUE(server.start());
  Script s;
  s.pieceSize = 1000;
  server.setScripts({s});
  Vynt_ScreenShot_Client client;
  point(client, server.port());
  const std::vector<uint8_t> picture = image(1990);  // 1990 + 16: the digest splits 10 + 6
  prepare(client, picture, true, 1);
  client.Start_Command();
  EXPECT_EQ(run(client), 0);
  ASSERT_TRUE(server.waitForConnections(1));
  const servers::ConnectionRecord r = server.records()[0];
  ASSERT_EQ(r.piecesPlain.size(), 3u);
  uint8_t digest[16];
  md5().generate(picture.data(), 1990, digest);
  const std::vector<uint8_t> got = stream(r, 1000);
  EXPECT_EQ(std::memcmp(got.data() + 1990, digest, 10), 0);  // end of piece 2
  EXPECT_EQ(std::memcmp(got.data() + 2000, digest + 10, 6), 0);  // start of piece 3
  EXPECT_TRUE(std::all_of(got.begin() + 2006, got.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ScreenShotTest, ExactMultipleEndsWithoutAnEmptyPiece) {
  servers::ScriptedScreenshotServer server;
  ASSERT_TRUE(server.start());
  Script s;
  s.pieceSize = 8136;  // the largest the message carries
  server.setScripts({s});
  Vynt_ScreenShot_Client client;
  point(client, server.port());
  const std::vector<uint8_t> picture = image(2 * 8136);
  prepare(client, picture, false, 1);
  client.Start_Command();
  EXPECT_EQ(run(client), 0);
  ASSERT_TRUE(server.waitForConnections(1));
  const servers::ConnectionRecord r = server.records()[0];
  EXPECT_FALSE(r.earlyBytes);
  EXPECT_EQ(r.pieceWireSizes, (std::vector<int>{8160, 8160}));
  EXPECT_EQ(pauses().size(), 2u);
  EXPECT_EQ(stream(r, 8136), picture);
  EXPECT_EQ(le::get32(&r.piecesPlain[0][16]), 0u);  // no digest option
}

TEST_F(ScreenShotTest, RefusedPieceSizesFailTheUpload) {
  for (int32_t piece : {0, -1, -8000, 8137, 100000}) {
    SCOPED_TRACE(piece);
    {
      std::lock_guard<std::mutex> lock(g_sleepMutex);
      g_pauses.clear();
    }
    servers::ScriptedScreenshotServer server;
    ASSERT_TRUE(server.start());
    Script s;
    s.pieceSize = piece;
    server.setScripts({s});
    Vynt_ScreenShot_Client client;
    point(client, server.port());
    const std::vector<uint8_t> picture = image(100);
    prepare(client, picture, false, 1);
    client.Start_Command();
    EXPECT_EQ(run(client), Client::kSTATUS_TIMEOUT);
    EXPECT_EQ(client.sock._nDescriptor, -1);
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_TRUE(server.records()[0].answerPlain.empty());
    EXPECT_TRUE(pauses().empty());
  }
}

TEST_F(ScreenShotTest, RefusalReplyAndRetriedUpload) {
  servers::ScriptedScreenshotServer server;
  ASSERT_TRUE(server.start());
  Script lost, refused;
  lost.pieceSize = 64;
  lost.closeAt = Script::kDuringReply;  // closes after the pieces, before the reply
  refused.pieceSize = 64;
  refused.refusal = true;
  server.setScripts({lost, refused});
  Vynt_ScreenShot_Client client;
  point(client, server.port());
  const std::vector<uint8_t> picture = image(100);
  prepare(client, picture, false, 9);
  client.Start_Command();
  EXPECT_EQ(run(client), 0);
  EXPECT_EQ(client.nRecvType, 2);
  EXPECT_EQ(le::get16(client.recvBuffer + 4), 7u);
  EXPECT_EQ(le::get16(client.recvBuffer + 6), 9u);
  ASSERT_TRUE(server.waitForConnections(2));
  // The retry restarted the upload from the first piece: both connections got the whole stream.
  const std::vector<servers::ConnectionRecord> r = server.records();
  EXPECT_EQ(r[0].piecesPlain.size(), 2u);
  EXPECT_EQ(r[1].piecesPlain.size(), 2u);
  EXPECT_EQ(pauses(), (std::vector<uint32_t>{400, 400, 500, 400, 400}));
}

TEST_F(ScreenShotTest, UploadMakesASecondAttemptAfterARefusal) {
  servers::ScriptedScreenshotServer server;
  ASSERT_TRUE(server.start());
  Script refused, accepted;
  refused.pieceSize = accepted.pieceSize = 512;
  refused.refusal = true;
  server.setScripts({refused, accepted});
  Vynt_ScreenShot_Client client;
  point(client, server.port());
  const std::vector<uint8_t> picture = image(1000);
  int32_t progress = -1;
  uint16_t code = 0, sub = 0;
  EXPECT_EQ(client.upload(nullptr, picture.data(), 1000, 55, Vynt_ScreenShot_Client::kOptionDigest, &progress, &code, &sub),
            0);
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(sub, 9);
  ASSERT_TRUE(server.waitForConnections(2));
  const std::vector<servers::ConnectionRecord> r = server.records();
  EXPECT_EQ(le::get32(&r[1].answerPlain[40]), 1016u);
  uint8_t digest[16];
  md5().generate(picture.data(), 1000, digest);
  std::vector<uint8_t> want = picture;
  want.insert(want.end(), digest, digest + 16);
  want.resize(1024, 0);
  EXPECT_EQ(stream(r[1], 512), want);

  // Two refusals: the upload fails with the server's codes.
  servers::ScriptedScreenshotServer refusing;
  ASSERT_TRUE(refusing.start());
  refusing.setScripts({refused});
  point(client, refusing.port());
  EXPECT_EQ(client.upload(nullptr, picture.data(), 1000, 55, 0, nullptr, &code, &sub),
            Vynt_ScreenShot_Client::kUPLOAD_REFUSED);
  EXPECT_TRUE(refusing.waitForConnections(2));
  // No server: a connection failure, twice.
  point(client, closedPort());
  EXPECT_EQ(client.upload(nullptr, picture.data(), 1000, 55, 0), Client::kSTATUS_CONNECT);
}

TEST_F(ScreenShotTest, ConstructionAndClearedParameters) {
  Vynt_ScreenShot_Client client;
  EXPECT_EQ(client.nKind, 2);
  EXPECT_EQ(client.uTimeLimit, 60000u);
  EXPECT_EQ(client.sstCrypt.getKeyIndex(), 2);
  client.sendBuffer[100] = 1;
  client.recvBuffer[100] = 1;
  client.bDigest = 1;
  client.nPieceSize = 5;
  client.clearParam();
  EXPECT_EQ(client.bDigest, 0);
  EXPECT_EQ(client.nPieceSize, 0);
  EXPECT_EQ(client.nTotalSize, -1);
  EXPECT_EQ(client.nSent, -1);
  EXPECT_EQ(client.uPlayerId, 0xFFFFFFFFu);
  EXPECT_EQ(client.pImage, nullptr);
  EXPECT_EQ(client.sendBuffer[100], 0);
  EXPECT_EQ(client.recvBuffer[100], 0);
}

TEST_F(ScreenShotTest, TimeLimitIs60Seconds) {
  Vynt_ScreenShot_Client client;
  point(client, closedPort());
  client.Start_Command();
  client.uStep = 6;  // mid-upload
  g_time += 60001;
  EXPECT_EQ(client.exe(), Client::kSTATUS_TIMEOUT);
}

}  // namespace
