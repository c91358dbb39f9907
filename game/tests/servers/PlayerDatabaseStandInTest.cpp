// The player-database stand-in against the cabinet's own player-database client, inside a
// private network namespace on the game servers' address: a record created, read back, updated
// and still there when the server is started again on the same folder; the configuration
// values; rankings where a better time ranks lower and an equal time after; the alive check's
// echo; and the request reader's refusals of bad bytes, which leave the stored record as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "game/app/GameSession.h"
#include "game/app/RecordData.h"
#include "game/network/HostStatus.h"
#include "game/network/NetStatMonitor.h"
#include "game/network/NetworkClock.h"
#include "game/network/MD5.h"
#include "game/network/SVAliveChecker.h"
#include "game/network/VyntScreenShot.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/playerdata/PlayerDBNet.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"
#include "tools/servers/PlayerDatabase.h"
#include "tools/servers/ScreenshotServer.h"
#include "tools/servers/ServerBox.h"
#include "tools/servers/ServiceHost.h"
#include "tools/servers/StoreBoxStatus.h"

namespace {

using namespace playerdb;
using playerdata_test::GateHost;

constexpr const char* kAddress = "10.0.0.4";
constexpr uint16_t kPort = 9320;
constexpr const char* kBoxAddress = "10.0.0.1";
constexpr uint16_t kBoxPort = 11876;

class PlayerDatabaseStandIn : public playerdata_test::PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(servicetest::addLoopbackAddress("lo:4", kAddress));
    servers::installTestKeyTable();
    previousIdentity_ = network::setIdentityFunction(servers::testIdentity);
    identitySet_ = true;
    folder_ = std::filesystem::temp_directory_path() /
              ("vantor-pdb-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    startServer();
    client_ = std::make_unique<Vynt_Net_Client_Base>();
    pVynt_db_client = client_.get();
    ASSERT_EQ(client_->sock._peer.determine(kAddress, kPort), 0);
    box_ = std::make_unique<servers::ServerBox>();
    box_->setKeepRecords(false);
    ASSERT_TRUE(box_->start(kBoxAddress, kBoxPort));
    localClient_ = std::make_unique<Vynt_Net_Client_Base>();
    pVynt_db_local_client = localClient_.get();
    ASSERT_EQ(localClient_->sock._peer.determine(kBoxAddress, kBoxPort), 0);
    monitor_ = std::make_unique<cNetStatMonitor>(&host_);
    monitor_->bEth0Carrier = true;
    monitor_->bStoreUnconfirmed = false;
    monitor_->bStoreLinked = true;
    monitor_->abServerAlive[iNetStatHost::kSERVER_DB] = true;
    cNetStatMonitor::_pInstance = monitor_.get();
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(2);
    cJobThread::_pInstance = pool_.get();
  }
  void TearDown() override {
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    cNetStatMonitor::_pInstance = nullptr;
    monitor_.reset();
    pVynt_db_client = nullptr;
    pVynt_db_local_client = nullptr;
    client_.reset();
    localClient_.reset();
    server_.reset();
    box_.reset();
    if (identitySet_) network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    PlayerDataFixture::TearDown();
  }
  void startServer() {
    server_.reset();
    server_ = std::make_unique<servers::PlayerDatabase>(folder_.string());
    std::string reason;
    ASSERT_TRUE(server_->open(&reason)) << reason;
    server_->setKeepRecords(false);
    server_->setConcurrent(true);  // as the program runs it
    ASSERT_TRUE(server_->start(kAddress, kPort));
  }
  // Runs a request to its end; the job's result (-1: it did not end).
  int32_t run(const std::function<int32_t(cJobDesc&)>& call) {
    cJobDesc job;
    if (call(job) != 0 || !playerdata_test::PlayerDBNet::wait(job)) return -1;
    return job.slResult;
  }
  void player(cPlayerData& d, const char* name, int32_t card) {
    d.setDriverName(name);
    d.cardID = card;
    d.homeAreaID = 13;
    d.garage.add(&cars_[0], false);
    d.garage.current = 0;
  }

  GateHost host_;
  std::unique_ptr<cNetStatMonitor> monitor_;
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<Vynt_Net_Client_Base> client_;
  std::unique_ptr<servers::PlayerDatabase> server_;
  std::unique_ptr<Vynt_Net_Client_Base> localClient_;
  std::unique_ptr<servers::ServerBox> box_;
  std::filesystem::path folder_;
  network::IdentityFunction previousIdentity_ = nullptr;
  bool identitySet_ = false;
  cPlayerDB_C pdb_;
  cCarSpec cars_[1] = {car(0x0105)};
};

TEST_F(PlayerDatabaseStandIn, RecordCreatedReadUpdatedAndKeptOverARestart) {
  cPlayerData made;
  player(made, "KAZE", 0x4411);
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.create(&j, &made); }), cPlayerDB_C::kRESULT_DONE);
  ASSERT_EQ(made.userID, static_cast<int32_t>(servers::PlayerRecordStore::kFirstUserID));
  // A second player gets the next id.
  cPlayerData second;
  player(second, "SORA", 0x4412);
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.create(&j, &second); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_EQ(second.userID, made.userID + 1);

  // Read back by id.
  cPlayerData read;
  read.userID = made.userID;
  read.cardID = 0x4411;
  cGarage garage;
  ASSERT_EQ(run([&](cJobDesc& j) { j.pArg2 = &garage; return pdb_.get(&j, &read); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_STREQ(read.driverName, "KAZE");
  ASSERT_EQ(garage.count, 1);
  EXPECT_EQ(garage.cars[0].nCarID, 0x0105);

  // An update with a battle count, driver points, class points and a time-attack slot.
  made.drvPoint = 1234;
  made.driverClass.points = 77;
  made.netBattle.games = 5;
  made.netBattle.wins = 3;
  made.storeBattle.games = 2;
  sTimeAttackRecord& slot = made.taRecords[6];
  slot.time = 71234;
  slot.carID = 0x0105;
  slot.sect[0] = 20000;
  slot.sect[1] = 24000;
  slot.sect[2] = 27234;
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.update(&j, &made); }), cPlayerDB_C::kRESULT_DONE);

  // The record file is the player's alone.
  struct stat st {};
  ASSERT_EQ(::stat((folder_ / (std::to_string(made.userID) + ".rec")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The server is started again on the same folder: the record is still there.
  startServer();
  cPlayerData again;
  again.userID = made.userID;
  again.cardID = 0x4411;
  cGarage garage2;
  ASSERT_EQ(run([&](cJobDesc& j) { j.pArg2 = &garage2; return pdb_.get(&j, &again); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_STREQ(again.driverName, "KAZE");
  EXPECT_EQ(again.drvPoint, 1234);
  EXPECT_EQ(again.driverClass.points, 77);
  EXPECT_EQ(again.netBattle.games, 5u);
  EXPECT_EQ(again.netBattle.wins, 3u);
  EXPECT_EQ(again.storeBattle.games, 2u);
  EXPECT_EQ(again.taRecords[6].time, 71234u);
  EXPECT_EQ(again.taRecords[6].carID, 0x0105);
  EXPECT_EQ(again.taRecords[6].sect[1], 24000u);
  EXPECT_EQ(again.taRecords[5].time, 0u);
  // Found by its card too (no id).
  cPlayerData byCard;
  byCard.cardID = 0x4412;
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.get(&j, &byCard); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_EQ(byCard.userID, second.userID);
  EXPECT_STREQ(byCard.driverName, "SORA");
  // An unknown player is refused.
  cPlayerData nobody;
  nobody.userID = 999;
  nobody.cardID = 0x9999;
  EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.get(&j, &nobody); }), cPlayerDB_C::kRESULT_REFUSED_2_4);
}

// A card the database issued before the run (the data tree's sample cards) is put on record
// from the card: the cabinet's fetch by user id and card id then finds its name and cars. A
// player already on record keeps the record; cards with no online record are refused.
TEST_F(PlayerDatabaseStandIn, AnIssuedCardPutOnRecordIsFetchedByTheCabinet) {
  auto cardOf = [&](uint32_t userID, const char* name) {
    std::vector<uint8_t> bytes(cCardRecord::kSize, 0);
    cCardRecord r(bytes.data(), cCardRecord::kSize);
    r.setupEmpty();
    r.setVersion(cCardRecord::kVERSION_CURRENT);
    r.set(kCF_BASIC_USER_ID, userID);
    r.set(kCF_BASIC_FIRST_CARD_ID, 0x5A000001);
    r.set(kCF_BASIC_HOME_AREA_ID, 12);
    r.setText(kCF_BASIC_DRIVER_NAME, name);
    r.set(kCF_BASIC_NUM_CARS, 2);
    r.setCar(0, car(0x0200));
    r.setCar(1, car(0x0100));
    return bytes;
  };
  using Enrolment = servers::PlayerDatabase::Enrolment;
  const std::vector<uint8_t> sample = cardOf(424242, "SAMPLE");
  ASSERT_EQ(server_->enrolCard(0x5A000001, sample.data(), sample.size()), Enrolment::kOnRecord);
  // Enrolled again with another name: the record on file stays.
  const std::vector<uint8_t> renamed = cardOf(424242, "OTHER");
  ASSERT_EQ(server_->enrolCard(0x5A000001, renamed.data(), renamed.size()), Enrolment::kOnRecord);

  cPlayerData read;
  read.userID = 424242;
  read.cardID = 0x5A000001;
  cGarage garage;
  ASSERT_EQ(run([&](cJobDesc& j) { j.pArg2 = &garage; return pdb_.get(&j, &read); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_EQ(read.userID, 424242);
  EXPECT_STREQ(read.driverName, "SAMPLE");
  ASSERT_EQ(garage.count, 2);
  EXPECT_EQ(garage.cars[0].nCarID, 0x0200);
  EXPECT_EQ(garage.cars[1].nCarID, 0x0100);
  // Found by the card alone too.
  cPlayerData byCard;
  byCard.cardID = 0x5A000001;
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.get(&j, &byCard); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_EQ(byCard.userID, 424242);

  // No record is made for an offline card, an older card or a short record.
  const std::vector<uint8_t> offline = cardOf(0, "OFFLINE");
  EXPECT_EQ(server_->enrolCard(0x5A000002, offline.data(), offline.size()), Enrolment::kNoOnlineRecord);
  std::vector<uint8_t> older = cardOf(515151, "OLDER");
  cCardRecord(older.data(), cCardRecord::kSize).setVersion(cCardRecord::kVERSION_PREVIOUS);
  EXPECT_EQ(server_->enrolCard(0x5A000003, older.data(), older.size()), Enrolment::kNoOnlineRecord);
  EXPECT_EQ(server_->enrolCard(0x5A000004, sample.data(), sample.size() - 1), Enrolment::kNoOnlineRecord);
  EXPECT_EQ(server_->store().userIDs(), std::vector<uint32_t>{424242u});

  // A player enrolled as a member of the web service is offered race photos by the cabinet
  // that fetches the record (the play's flag the result screens read); the others are not.
  const std::vector<uint8_t> memberCard = cardOf(616161, "MEMBER");
  ASSERT_EQ(server_->enrolCard(0x5A000005, memberCard.data(), memberCard.size(), true), Enrolment::kOnRecord);
  cGameSession session;
  const struct {
    int32_t userID;
    uint32_t cardID;
    bool member;
  } fetches[] = {{616161, 0x5A000005, true}, {424242, 0x5A000001, false}};
  for (const auto& f : fetches) {
    SCOPED_TRACE(f.userID);
    session.flagsWord() = f.member ? 0u : 1u;
    cPlayerData p;
    p.userID = f.userID;
    p.cardID = f.cardID;
    ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.get(&j, &p); }), cPlayerDB_C::kRESULT_DONE);
    EXPECT_EQ((p.drvFlags & 0x80000000u) != 0, f.member) << std::hex << p.drvFlags;
    EXPECT_EQ((session.flagsWord() & 1u) != 0, f.member) << "race photos offered";
  }
}

TEST_F(PlayerDatabaseStandIn, ConfigurationValues) {
  const int32_t values[4] = {5, 6, 3, 7};
  server_->setConfig(values);
  int32_t results[5] = {};
  int32_t kept = 0;
  cPlayerDB_C::usVolumeProfile = 0;
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.getConfig(&j, results, &kept); }), cPlayerDB_C::kRESULT_DONE);
  EXPECT_EQ(results[0], 5);
  EXPECT_EQ(results[1], 6);
  EXPECT_EQ(results[2], 3);
  EXPECT_EQ(results[3], 7);
  EXPECT_EQ(results[4], -1);
  EXPECT_EQ(cPlayerDB_C::usVolumeProfile, 3);
  cPlayerDB_C::usVolumeProfile = 0;
}

TEST_F(PlayerDatabaseStandIn, TimeAttackRanksBetterLowerAndEqualAfter) {
  cPlayerData a, b, c;
  player(a, "AAA", 1);
  player(b, "BBB", 2);
  player(c, "CCC", 3);
  for (cPlayerData* p : {&a, &b, &c})
    ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.create(&j, p); }), cPlayerDB_C::kRESULT_DONE);
  const uint32_t key = 0x10000003;  // course 3, the other direction
  struct Case {
    cPlayerData* who;
    uint32_t time;
    uint16_t rank;
  } cases[] = {
      {&a, 60000, 0},  // the first time: the best (the cabinet shows rank 0 as the first)
      {&b, 59000, 0},  // better: ahead of a
      {&c, 59000, 1},  // equal to b: after b
      {&a, 61000, 2},  // worse than its own best: ranked among the others only, 60000 kept
      {&a, 58000, 0},  // a's new best
  };
  for (const Case& k : cases) {
    cRecordData rec;
    rec.ulTotalTime = k.time;
    rec.ulSectionTime[0] = k.time / 3;
    rec.ulSectionTime[1] = k.time / 3;
    rec.ulSectionTime[2] = k.time - 2 * (k.time / 3);
    EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.checkTARanking(&j, k.who, &rec, key); }), cPlayerDB_C::kRESULT_RANKED)
        << k.who->driverName << " " << k.time;
    EXPECT_EQ(rec.usOnlineRank, k.rank) << k.who->driverName << " " << k.time;
  }
  // The course's ten best in rank order, named from the records.
  sTenBestTable table;
  ASSERT_TRUE(server_->rankings().tenBest(courseIndexOfKey(key), 0, &table));
  const char* order[] = {"AAA", "BBB", "CCC"};
  const uint32_t times[] = {58000, 59000, 59000};
  for (int n = 0; n < 3; ++n) {
    cRanker r{};
    rankerFromWire(r, table.records[n], false);
    EXPECT_STREQ(r.strName, order[n]);
    EXPECT_EQ(r.ulTotal, times[n]);
  }
  EXPECT_FALSE(server_->rankings().tenBest(courseIndexOfKey(key), 0xFFFFFFF0u, &table)) << "nothing newer";
}

// The server box's store rankings: players named by their first card, a better time ranks
// lower, an equal one after; the store's ten best come back to the seat that asks.
TEST_F(PlayerDatabaseStandIn, StoreRankingsOnTheServerBox) {
  cPlayerData a, b;
  player(a, "AAA", 1);
  player(b, "BBB", 2);
  a.firstCardID = 501;
  b.firstCardID = 502;
  const uint32_t key = 0x00000002;  // course 2
  const struct {
    cPlayerData* who;
    uint32_t time;
    uint16_t rank;
  } cases[] = {{&a, 70000, 0}, {&b, 69000, 0}, {&a, 69000, 1}};
  for (const auto& k : cases) {
    cRecordData rec;
    rec.ulTotalTime = k.time;
    rec.ulSectionTime[0] = rec.ulSectionTime[1] = k.time / 3;
    rec.ulSectionTime[2] = k.time - 2 * (k.time / 3);
    EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.checkLocalTARanking(&j, k.who, &rec, key); }),
              cPlayerDB_C::kRESULT_RANKED);
    EXPECT_EQ(rec.usStoreRank, k.rank) << k.who->driverName << " " << k.time;
  }
  std::vector<uint8_t> request(static_cast<size_t>(messageSize(kMSG_TEN_BEST_REQUEST)), 0);
  const uint32_t times[kCourseIndices] = {};
  startMessage(request.data(), kMSG_TEN_BEST_REQUEST);
  writeTableRequest(request.data(), kMSG_TEN_BEST_REQUEST, 2, times);
  std::vector<uint8_t> reply;
  ASSERT_TRUE(box_->handle(request.data(), request.size(), &reply));
  sTenBestTable tables[kTenBestTables];
  ASSERT_EQ(readTenBest(reply.data(), reply.size(), tables), 1);
  EXPECT_EQ(tables[0].courseIndex, courseIndexOfKey(key));
  EXPECT_EQ(tables[0].seatMask & 2, 2);
  cRanker first{}, second{};
  rankerFromWire(first, tables[0].records[0], false);
  rankerFromWire(second, tables[0].records[1], false);
  EXPECT_STREQ(first.strName, "BBB");
  EXPECT_STREQ(second.strName, "AAA");
  EXPECT_EQ(second.ulTotal, 69000u);
  // A short or unknown message gets no reply.
  reply.clear();
  EXPECT_FALSE(box_->handle(request.data(), 100, &reply));
  const uint8_t unknown[4] = {0x55, 0, 0, 0};
  EXPECT_FALSE(box_->handle(unknown, sizeof unknown, &reply));
  EXPECT_TRUE(reply.empty());
}

void noPause(uint32_t) {}

// The screenshot stand-in takes an upload of the cabinet's client: the picture kept with its
// digest checked; a picture whose digest does not match is refused and not kept.
TEST_F(PlayerDatabaseStandIn, ScreenshotUploadKeptWithItsDigestChecked) {
  const network::SleepFunction previous = network::setSleepFunction(noPause);
  const std::filesystem::path pictures = folder_ / "pictures";
  std::filesystem::create_directories(folder_);
  servers::ScreenshotServer shots(pictures.string());
  std::string reason;
  ASSERT_TRUE(shots.open(&reason)) << reason;
  ASSERT_TRUE(shots.start(kAddress, kPort + 10));
  Vynt_ScreenShot_Client client;
  client.get_RSA_SST();
  ASSERT_EQ(client.sock._peer.determine(kAddress, kPort + 10), 0);
  std::vector<uint8_t> picture(20000);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
  EXPECT_EQ(client.upload(nullptr, picture.data(), static_cast<int32_t>(picture.size()), 4242,
                          Vynt_ScreenShot_Client::kOptionDigest),
            0);
  const std::vector<std::string> kept = shots.pictures();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], "4242-1.img");
  std::ifstream in(pictures / kept[0], std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, picture);
  struct stat st {};
  ASSERT_EQ(::stat((pictures / kept[0]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The server's account of it: the picture's name and length, and the digest the cabinet sent
  // (the picture's own).
  uint8_t sent[16];
  md5().generate(picture.data(), static_cast<int32_t>(picture.size()), sent);
  char hex[33] = {};
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", sent[i]);
  const std::vector<servers::ScreenshotServer::Kept> account = shots.kept();
  ASSERT_EQ(account.size(), 1u);
  EXPECT_EQ(account[0].name, "4242-1.img");
  EXPECT_EQ(account[0].bytes, picture.size());
  EXPECT_EQ(account[0].digest, hex);
  // Without the digest option the picture is kept and its account says no digest came.
  EXPECT_EQ(client.upload(nullptr, picture.data(), 1000, 4242, 0), 0);
  ASSERT_EQ(shots.kept().size(), 2u);
  EXPECT_EQ(shots.kept()[1].name, "4242-2.img");
  EXPECT_EQ(shots.kept()[1].bytes, 1000u);
  EXPECT_EQ(shots.kept()[1].digest, "");
  shots.stop();
  network::setSleepFunction(previous);

  // The stream's checks: a wrong digest, a stream too short to hold one, and a plain stream.
  std::vector<uint8_t> stream = picture;
  uint8_t digest[16];
  md5().generate(picture.data(), static_cast<int32_t>(picture.size()), digest);
  stream.insert(stream.end(), digest, digest + 16);
  std::vector<uint8_t> out;
  uint16_t refused = 0;
  EXPECT_TRUE(servers::ScreenshotServer::takeStream(stream, Vynt_ScreenShot_Client::kOptionDigest, &out, &refused));
  EXPECT_EQ(out, picture);
  stream[100] ^= 1;
  EXPECT_FALSE(servers::ScreenshotServer::takeStream(stream, Vynt_ScreenShot_Client::kOptionDigest, &out, &refused));
  EXPECT_EQ(refused, servers::ScreenshotServer::kREFUSED_DIGEST);
  EXPECT_FALSE(servers::ScreenshotServer::takeStream({1, 2, 3}, Vynt_ScreenShot_Client::kOptionDigest, &out, &refused));
  EXPECT_TRUE(servers::ScreenshotServer::takeStream({1, 2, 3}, 0, &out, &refused));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  // A piece of another player or piece size is not one of the upload.
  std::vector<uint8_t> piece(20 + 8000, 0);
  le::put16(piece.data(), 51);
  le::put32(piece.data() + 4, 4242);
  le::put32(piece.data() + 12, 8000);
  EXPECT_TRUE(servers::ScreenshotServer::checkPiece(piece.data(), piece.size(), 4242, 8000));
  EXPECT_FALSE(servers::ScreenshotServer::checkPiece(piece.data(), piece.size(), 4243, 8000));
  EXPECT_FALSE(servers::ScreenshotServer::checkPiece(piece.data(), piece.size(), 4242, 4000));
  EXPECT_FALSE(servers::ScreenshotServer::checkPiece(piece.data(), 100, 4242, 8000));
}

TEST_F(PlayerDatabaseStandIn, AliveCheckEchoOnThePortAbove) {
  servers::UdpEcho echo;
  ASSERT_TRUE(echo.start(kPort + 1, {}, kAddress));
  cSVAliveChecker checker;
  ASSERT_EQ(checker.start(kAddress, kPort, 10000), 32);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (checker.getState() != cSVAliveChecker::kSTATE_ANSWERED && std::chrono::steady_clock::now() < until) {
    checker.check();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(checker.getState(), cSVAliveChecker::kSTATE_ANSWERED);
  EXPECT_GE(echo.received.load(), 1);
}

TEST_F(PlayerDatabaseStandIn, BadRequestsAreRefusedAndTheRecordKept) {
  cPlayerData made;
  player(made, "KEEP", 0x77);
  ASSERT_EQ(run([&](cJobDesc& j) { return pdb_.create(&j, &made); }), cPlayerDB_C::kRESULT_DONE);
  servers::PlayerRecord before;
  ASSERT_TRUE(server_->store().load(static_cast<uint32_t>(made.userID), &before));
  std::vector<uint8_t> reply;
  std::vector<uint8_t> update(static_cast<size_t>(messageSize(kMSG_UPDATE)), 0);
  le::put16(update.data(), kMSG_UPDATE);
  le::put32(update.data() + 4, static_cast<uint32_t>(made.userID));
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"one byte", {8}},
      {"unknown type", {0x7F, 0x00, 0, 0}},
      {"update cut short", std::vector<uint8_t>(update.begin(), update.begin() + 600)},
      {"create cut short", {8, 0, 'X', 'Y'}},
  };
  for (const auto& c : cases) {
    reply.clear();
    EXPECT_FALSE(server_->handle(c.bytes.data(), c.bytes.size(), &reply)) << c.what;
    EXPECT_TRUE(reply.empty()) << c.what;
  }
  servers::PlayerRecord after;
  ASSERT_TRUE(server_->store().load(static_cast<uint32_t>(made.userID), &after));
  EXPECT_EQ(std::memcmp(before.body, after.body, sizeof before.body), 0);
  // A file that is not a record is not read as one, and makes no user id.
  const std::string junk = (folder_ / "100777.rec").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a record", f);
  std::fclose(f);
  servers::PlayerRecord r;
  EXPECT_FALSE(server_->store().load(100777, &r));
}

}  // namespace

namespace {

// The fuzz seeds of the stand-ins' request readers: the requests the cabinet's own writers make
// (selector 0), a record file (selector 1), an authentication request (selector 2), a store
// database message (selector 3) and a screenshot piece (selector 4), each taken by its reader
// without a refusal.
TEST(PlayerDatabaseStandInCorpus, SeedsFromTheCabinetsWriters) {
  using namespace playerdb;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  auto message = [&](const char* name, int16_t type, const std::function<void(uint8_t*)>& write) {
    std::vector<uint8_t> bytes(1 + static_cast<size_t>(messageSize(type)), 0);
    write(bytes.data() + 1);
    seeds.emplace_back(name, bytes);
  };
  cPlayerData d;
  d.setDriverName("SEED");
  d.cardID = 0x1234;
  d.userID = static_cast<int32_t>(servers::PlayerRecordStore::kFirstUserID);
  d.taRecords[2].time = 65000;
  d.taRecords[2].carID = 0x0105;
  d.taRecords[2].sect[0] = 20000;
  d.taRecords[2].sect[1] = 21000;
  d.taRecords[2].sect[2] = 24000;
  message("create", kMSG_CREATE, [&](uint8_t* o) { writeCreate(o, d); });
  message("get", kMSG_GET, [&](uint8_t* o) { writeGet(o, d, 1); });
  message("update", kMSG_UPDATE, [&](uint8_t* o) { writeUpdate(o, d, sUpdateContext{}); });
  message("garage", kMSG_GARAGE_UPDATE, [&](uint8_t* o) { writeGarageUpdate(o, d); });
  message("enemy", kMSG_GET_ENEMY, [&](uint8_t* o) { writeGetEnemy(o, static_cast<uint32_t>(d.userID), 0); });
  message("reissue_check", kMSG_REISSUE_CHECK, [&](uint8_t* o) { writeWord(o, kMSG_REISSUE_CHECK, 0x1234); });
  message("recover", kMSG_RECOVER, [&](uint8_t* o) { writeWord(o, kMSG_RECOVER, 0x1234); });
  message("version_up", kMSG_VERSION_UP, [&](uint8_t* o) { writeVersionUp(o, d); });
  message("config", kMSG_CONFIG_REQUEST, [&](uint8_t* o) { startMessage(o, kMSG_CONFIG_REQUEST); });
  message("rank", kMSG_RANK_CHECK, [&](uint8_t* o) {
    sRankCheck k;
    k.userID = static_cast<uint32_t>(d.userID);
    k.courseKey = 0x10000003;
    k.totalTime = 65000;
    k.sections[0] = 20000;
    k.sections[1] = 21000;
    k.sections[2] = 24000;
    writeRankCheck(o, k);
  });
  message("ten_best", kMSG_TEN_BEST_REQUEST, [&](uint8_t* o) {
    const uint32_t times[kCourseIndices] = {};
    startMessage(o, kMSG_TEN_BEST_REQUEST);
    writeTableRequest(o, kMSG_TEN_BEST_REQUEST, 2, times);
  });
  servers::PlayerRecord record;
  record.cardID = record.firstCardID = 0x1234;
  record.carCount = 1;
  le::put32(record.body + 4, servers::PlayerRecordStore::kFirstUserID);
  std::vector<uint8_t> file = servers::PlayerRecordStore::encode(record);
  file.insert(file.begin(), 1);
  seeds.emplace_back("record", file);
  // An issued card's record (the fuzzer's record branch puts it on record too).
  std::vector<uint8_t> card(1 + cCardRecord::kSize, 0);
  card[0] = 11;
  {
    cCardRecord r(card.data() + 1, cCardRecord::kSize);
    r.setupEmpty();
    r.setVersion(cCardRecord::kVERSION_CURRENT);
    r.set(kCF_BASIC_USER_ID, 4242);
    r.setText(kCF_BASIC_DRIVER_NAME, "SEED");
    r.set(kCF_BASIC_NUM_CARS, 1);
    r.setCar(0, playerdata_test::PlayerDataFixture::car(0x0105));
  }
  seeds.emplace_back("card_record", card);
  const std::string request = "\x02GET /auth HTTP/1.0\r\nHost: 10.0.0.2\r\n\r\n";
  seeds.emplace_back("auth_request", std::vector<uint8_t>(request.begin(), request.end()));
  message("store_rank", kMSG_STORE_RANK_CHECK, [&](uint8_t* o) {
    sRankCheck k;
    k.firstCardID = 0x1234;
    k.courseKey = 0x00000002;
    k.totalTime = 69000;
    k.driverName = d.driverName;
    writeStoreRankCheck(o, k);
  });
  seeds.back().second[0] = 3;
  {
    // A screenshot piece as the cabinet's upload writes its head.
    std::vector<uint8_t> piece(1 + 20 + 8000, 0);
    piece[0] = 4;
    le::put16(piece.data() + 1, 51);
    le::put32(piece.data() + 1 + 4, 4242);
    le::put32(piece.data() + 1 + 12, 8000);
    le::put32(piece.data() + 1 + 16, Vynt_ScreenShot_Client::kOptionDigest);
    seeds.emplace_back("screenshot_piece", piece);
  }
  {
    // A server-box monitor's search, as seat 1 broadcasts it.
    sHostStatus search;
    search.clear();
    search.ulType = sHostStatus::kTYPE_BOX_SEARCH;
    search.ulFlags = sHostStatus::kFLAG_SERVER_BOX;
    search.ucSeat = 1;
    search.cGroup = 'A';
    search.ulParam = 321;
    std::vector<uint8_t> bytes(1 + sHostStatus::kSize, 5);
    search.write(bytes.data() + 1);
    seeds.emplace_back("box_search", bytes);
  }

  // Each seed is read as a request (or a record) the readers take.
  const auto folder = std::filesystem::temp_directory_path() / ("vantor-pdb-seeds-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    servers::PlayerDatabase db(folder.string());
    std::string reason;
    ASSERT_TRUE(db.open(&reason)) << reason;
    for (const auto& [name, bytes] : seeds) {
      std::vector<uint8_t> reply;
      if (bytes[0] == 0) {
        EXPECT_TRUE(db.handle(bytes.data() + 1, bytes.size() - 1, &reply)) << name;
      } else if (bytes[0] == 4) {
        EXPECT_TRUE(servers::ScreenshotServer::checkPiece(bytes.data() + 1, bytes.size() - 1, 4242, 8000)) << name;
      } else if (bytes[0] == 5) {
        servers::StoreBoxStatus status(0x0A000001u);
        EXPECT_EQ(status.take(0xC0A84231u, 13346, bytes.data() + 1, bytes.size() - 1, 1000).size(), 1u) << name;
      } else if (bytes[0] == 3) {
        servers::ServerBox box;
        EXPECT_TRUE(box.handle(bytes.data() + 1, bytes.size() - 1, &reply)) << name;
      } else if (bytes[0] == 2) {
        const servers::ServiceHost host{servers::ShopRecord{}};
        EXPECT_EQ(host.reply(std::string(bytes.begin() + 1, bytes.end()), 0).rfind("HTTP/1.0 200", 0), 0u) << name;
      } else if (bytes[0] == 11) {
        EXPECT_EQ(db.enrolCard(0x5A000000u, bytes.data() + 1, bytes.size() - 1),
                  servers::PlayerDatabase::Enrolment::kOnRecord)
            << name;
      } else {
        servers::PlayerRecord r;
        EXPECT_TRUE(servers::PlayerRecordStore::decode(bytes.data() + 1, bytes.size() - 1, &r)) << name;
      }
    }
  }
  std::filesystem::remove_all(folder);
  corpus_seeds::checkOrWrite("servers_requests_fuzz", seeds);
}

}  // namespace
