// The player database's requests: the gates and the arguments each entry point binds (on a pool
// without workers, so the jobs stay queued), then the jobs against the certified game-server
// fake, one table of request x scripted reply -> result, records and stamps, and a job stopped
// while the server keeps silent.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/app/RecordData.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/tests/playerdata/PlayerDBNet.h"
#include "game/tests/playerdata/PlayerDBReplies.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/util/LittleEndian.h"

namespace playerdata_test {
namespace {

using namespace playerdb;

// Calls the entry points with gates the test can open and close: host_.authorised and
// monitor_->bStoreLinked are the two switches, and both singletons point at this fixture's
// objects. Since the pool has no worker, a bound job keeps its function and arguments for the test
// to read.
class PlayerDBEntries : public PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    monitor_ = std::make_unique<cNetStatMonitor>(&host_);
    monitor_->bEth0Carrier = true;
    monitor_->bStoreUnconfirmed = false;
    monitor_->bStoreLinked = true;
    monitor_->abServerAlive[iNetStatHost::kSERVER_DB] = true;
    cNetStatMonitor::_pInstance = monitor_.get();
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(0);  // nothing runs: the bound jobs stay queued
    cJobThread::_pInstance = pool_.get();
  }
  // The pool and the monitor are destroyed before the base fixture tears down, and the static
  // pointers are cleared so that a later test cannot reach them.
  void TearDown() override {
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    cNetStatMonitor::_pInstance = nullptr;
    monitor_.reset();
    PlayerDataFixture::TearDown();
  }
  // Declared before monitor_, which is built with its address, so it also outlives it.
  GateHost host_;
  std::unique_ptr<cNetStatMonitor> monitor_;
  std::unique_ptr<cJobThread> pool_;
  cPlayerDB_C pdb_;
};

TEST_F(PlayerDBEntries, EachEntryBindsItsJobAndArguments) {
  cPlayerData data, other;
  cRecordData record;
  uint32_t a = 1, b = 2;
  int32_t results[5], kept = 0, length = 5000;
  uint8_t image[8] = {};
  cGarage garage;
  // Names the condition that can refuse an entry: kONLINE needs the service authorised, kSTORE
  // needs the store link, and kRANKING needs both, so closing either one refuses it.
  enum GATE { kONLINE, kSTORE, kRANKING };
  struct Case {
    const char* what;
    GATE gate;
    std::function<int32_t(cJobDesc&)> call;
    // From here on the fields are what the descriptor must hold after the call. The order of the
    // call's arguments does not predict them: checkTARanking puts the record in pArg and the
    // player in pArg2, and upBinaryImage puts the length in pArg and the image in pArg2.
    cJobDesc::JobFunc func;
    void* arg;
    uint32_t param;
    void* arg2;
  };
  // get has no garage parameter: the caller sets pArg2 beforehand and the entry must leave it
  // alone. Online and local rankings share their job functions, and ulParam 1 marks the local
  // table request. updateTenBestRecord binds the player only when its flag is true; with false,
  // pArg2 stays null although a player is passed.
  const Case cases[] = {
      {"get", kONLINE, [&](cJobDesc& j) { j.pArg2 = &garage; return pdb_.get(&j, &data); }, cPlayerDB_C::getRecord, &data, 0, &garage},
      {"getEnemy", kONLINE, [&](cJobDesc& j) { return pdb_.getEnemy(&j, &other, 2); }, cPlayerDB_C::getEnemyRecord, &other, 2, nullptr},
      {"update", kONLINE, [&](cJobDesc& j) { return pdb_.update(&j, &data); }, cPlayerDB_C::updateRecord, &data, 0, nullptr},
      {"create", kONLINE, [&](cJobDesc& j) { return pdb_.create(&j, &data); }, cPlayerDB_C::createRecord, &data, 0, nullptr},
      {"checkTARanking", kRANKING, [&](cJobDesc& j) { return pdb_.checkTARanking(&j, &data, &record, 0x10000003); }, cPlayerDB_C::checkTARank, &record, 0x10000003, &data},
      {"checkLocalTARanking", kSTORE, [&](cJobDesc& j) { return pdb_.checkLocalTARanking(&j, &data, &record, 7); }, cPlayerDB_C::checkLocalTARank, &record, 7, &data},
      {"updateCarBestRecord", kRANKING, [&](cJobDesc& j) { return pdb_.updateCarBestRecord(&j); }, cPlayerDB_C::getCarBest, nullptr, 0, nullptr},
      {"updateTenBestRecord()", kRANKING, [&](cJobDesc& j) { return static_cast<int32_t>(pdb_.updateTenBestRecord(&j)); }, cPlayerDB_C::getTenBest, nullptr, 0, nullptr},
      {"updateTenBestRecord(true)", kRANKING, [&](cJobDesc& j) { return pdb_.updateTenBestRecord(&j, true, &data); }, cPlayerDB_C::getTenBest, nullptr, 0, &data},
      {"updateTenBestRecord(false)", kRANKING, [&](cJobDesc& j) { return pdb_.updateTenBestRecord(&j, false, &data); }, cPlayerDB_C::getTenBest, nullptr, 0, nullptr},
      {"updateLocalCarBestRecord", kSTORE, [&](cJobDesc& j) { return pdb_.updateLocalCarBestRecord(&j); }, cPlayerDB_C::getCarBest, nullptr, 1, nullptr},
      {"updateLocalTenBestRecord", kSTORE, [&](cJobDesc& j) { return pdb_.updateLocalTenBestRecord(&j); }, cPlayerDB_C::getTenBest, nullptr, 1, nullptr},
      {"inherit", kONLINE, [&](cJobDesc& j) { return pdb_.inherit(&j, &a, &b); }, cPlayerDB_C::inheritCard, &a, 0, &b},
      {"reissue", kONLINE, [&](cJobDesc& j) { return pdb_.reissue(&j, 0x55); }, cPlayerDB_C::cardReissue, nullptr, 0x55, nullptr},
      {"reissueCheck", kONLINE, [&](cJobDesc& j) { return pdb_.reissueCheck(&j, 0x66, &data); }, cPlayerDB_C::cardReissueCheck, &data, 0x66, nullptr},
      {"garageUpdate", kONLINE, [&](cJobDesc& j) { return pdb_.garageUpdate(&j, &data); }, cPlayerDB_C::garageCarUpdate, &data, 0, nullptr},
      {"getRecover", kONLINE, [&](cJobDesc& j) { return pdb_.getRecover(&j, 0x77, &data); }, cPlayerDB_C::getRecoverData, &data, 0x77, nullptr},
      {"getConfig", kONLINE, [&](cJobDesc& j) { return pdb_.getConfig(&j, results, &kept); }, cPlayerDB_C::getConfigData, results, 0, &kept},
      {"reportSLS", kONLINE, [&](cJobDesc& j) { return pdb_.reportSLS(&j); }, cPlayerDB_C::exeReportSLS, nullptr, 0, nullptr},
      {"mergeTA", kONLINE, [&](cJobDesc& j) { return pdb_.mergeTA(&j); }, cPlayerDB_C::mergeLocalTA, nullptr, 0, nullptr},
      {"upBinaryImage", kONLINE, [&](cJobDesc& j) { return pdb_.upBinaryImage(&j, image, &length); }, cPlayerDB_C::upBinImage, &length, 0, image},
      {"checkUserVersionUP", kONLINE, [&](cJobDesc& j) { return pdb_.checkUserVersionUP(&j, &data); }, cPlayerDB_C::checkUserVerUp, &data, 0, nullptr},
      {"updateUserVersion", kONLINE, [&](cJobDesc& j) { return pdb_.updateUserVersion(&j, &data); }, cPlayerDB_C::upUserVer, &data, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Open: bound and queued.
    host_.authorised = true;
    monitor_->bStoreLinked = true;
    {
      cJobDesc job;
      EXPECT_EQ(c.call(job), 0);
      EXPECT_EQ(job.getState(), cJobDesc::kSTATE_QUEUED);
      EXPECT_EQ(job.pJobFunc, c.func);
      EXPECT_EQ(job.pArg, c.arg);
      EXPECT_EQ(job.ulParam, c.param);
      EXPECT_EQ(job.pArg2, c.arg2);
      // The job is a local of this block, so it is taken out of the pool before its storage ends.
      pool_->cancelJob(&job);
    }
    // Closed: the service not authorised closes the online and ranking gates, the store link
    // the store and ranking gates.
    for (int closed = 0; closed < 2; ++closed) {
      host_.authorised = closed != 0;
      monitor_->bStoreLinked = closed == 0;
      // In the first pass the service is not authorised and the store is linked; in the second it
      // is the other way round. So an online entry is open only in the second pass, a store entry
      // only in the first, and a ranking entry in neither.
      const bool open = c.gate == kONLINE ? closed != 0 : (c.gate == kSTORE ? closed == 0 : false);
      cJobDesc job;
      const int32_t rc = c.call(job);
      if (open) {
        pool_->cancelJob(&job);
        continue;
      }
      // A refusal returns 1 and also ends a fresh job as DONE with the refused code, so a caller
      // that only polls the descriptor sees an end too.
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(job.getState(), cJobDesc::kSTATE_DONE);
      EXPECT_EQ(job.slResult, cPlayerDB::kRESULT_REFUSED);
    }
  }
  // A refused request leaves the state of a job that was not idle alone.
  host_.authorised = false;
  cJobDesc busy;
  busy.setState(cJobDesc::kSTATE_CANCELLED);
  EXPECT_EQ(pdb_.get(&busy, &data), 1);
  EXPECT_EQ(busy.getState(), cJobDesc::kSTATE_CANCELLED);
  // The result is written even though the state is kept; 13 is the value kRESULT_REFUSED has in
  // the loop above.
  EXPECT_EQ(busy.slResult, 13);
}

// A store monitor with records the test sets.
class SeatMonitor : public cStoreMonitor {
public:
  // The life-cycle and datagram methods are stubs, and the getters hand out the records the test
  // fills in. With withBox false, getBoxHost returns null, which stands for a monitor without a
  // box record.
  SeatMonitor() : cStoreMonitor(nullptr) {}
  bool initialize() override { return true; }
  void terminate() override {}
  void destroy() override {}
  const sHostStatus* getOwnHost() const override { return &own; }
  const sHostStatus* getPairHost() const override { return &pair; }
  const sHostStatus* getBoxHost() const override { return withBox ? &box : nullptr; }
  void processDatagram(const cHostEntry&, const uint8_t*, size_t) override {}
  bool withBox = true;

protected:
  bool runsServer() const override { return false; }
  bool pairDestination(uint32_t*, uint16_t*) const override { return false; }
};

// The own seat wins if the link state is not 0 and the seat is in range: 15 is taken, 16 is not.
// Otherwise the box's seat counts, provided that the record exists, its flag is set and its seat
// is not 0. If neither fits, the result is 0, the same as with no monitor at all.
TEST(PlayerDBSeat, SeatNumberForDatabaseMessages) {
  EXPECT_EQ(getSeatNo_for_DB(), 0) << "no store monitor";
  SeatMonitor m;
  cStoreMonitor::_pInstance = &m;
  const struct {
    int32_t link;
    uint8_t own;
    bool withBox;
    uint32_t boxFlags;
    uint8_t boxSeat;
    int32_t seat;
  } cases[] = {
      {2, 4, true, 1, 9, 4},    // the own seat while the monitor runs
      {2, 16, true, 1, 9, 9},   // own seat out of range: the box's
      {0, 4, true, 1, 9, 9},    // not started: the box's
      {0, 4, true, 0, 9, 0},    // the box record not valid
      {0, 4, true, 1, 0, 0},    // the box's seat out of range
      {0, 4, false, 1, 9, 0},   // no box record
      {1, 15, true, 1, 3, 15},
  };
  for (const auto& c : cases) {
    m.slLinkState = c.link;
    m.own.ucSeat = c.own;
    m.withBox = c.withBox;
    m.box.ulFlags = c.boxFlags;
    m.box.ucSeat = c.boxSeat;
    EXPECT_EQ(getSeatNo_for_DB(), c.seat) << c.link << " " << int(c.own);
  }
  // m is a local, so the static pointer is cleared before it goes out of scope.
  cStoreMonitor::_pInstance = nullptr;
}

// Kind 0x42 acts like 2, so the upper bits of the byte do not select the kind. Kinds 2 and 3 set
// 0x20000000, 4 replaces 0x80000000 by 0x40000000, 5 sets 0x80000000 and 7 sets 0x01000000. Kind 0
// clears the low half and leaves the top byte, while 1 and 63 change nothing. A mobile mark adds
// 0x08000000 on top: kind 3 with it gives 0x28000000.
TEST(PlayerDBSeat, MembershipKinds) {
  const struct {
    uint8_t kind, mobile;
    uint32_t before, after;
  } cases[] = {
      {0, 0, 0xFF00FFFFu, 0xFF000000u}, {0x42, 0, 0x00000001u, 0x20000001u}, {3, 1, 0, 0x28000000u},
      {4, 0, 0x80000000u, 0x40000000u}, {5, 0, 0, 0x80000000u},              {7, 0, 0, 0x01000000u},
      {1, 0, 0x1234u, 0x1234u},         {63, 1, 0x1234u, 0x08001234u},
  };
  for (const auto& c : cases) {
    uint32_t flags = c.before;
    modifyFlagByMobileFlag(&flags, c.kind, c.mobile);
    EXPECT_EQ(flags, c.after) << int(c.kind);
  }
}

// Runs the real jobs over sockets: run() scripts the replies, starts a request and waits for its
// end; the test then reads job_, the records and, through sent(), the bytes that went out. If the
// network setup cannot start, the test is skipped with the reason instead of failing.
class PlayerDBJobs : public PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    std::string reason;
    if (!net_.start(&reason)) GTEST_SKIP() << reason;
    cPlayerDB::_pInstance = &pdb_;
  }
  void TearDown() override {
    net_.stop();
    PlayerDataFixture::TearDown();
  }
  // Runs a request to its end against the scripted replies; false when it did not end.
  bool run(const std::function<int32_t(cJobDesc&)>& call, std::vector<servers::ConnectionScript> scripts,
           size_t connections) {
    // The connections argument is the total since the test began, not the number for this run: a
    // second request in the same test passes 2, and an update that also reports a battle adds two.
    // The scripts must be in place before the call, because a worker may connect at once.
    net_.game.setScripts(std::move(scripts));
    job_.reset();
    if (call(job_) != 0) return false;
    if (!PlayerDBNet::wait(job_)) return false;
    return net_.game.waitForConnections(connections);
  }
  // n counts connections from zero since the test began, so the latest one is the running total
  // minus 1.
  std::vector<uint8_t> sent(size_t n = 0) { return PlayerDBNet::command(net_.game, n); }
  // A type-1 reply carries two words whose use depends on the request: create takes the user id
  // from offset 4, while update and garageUpdate take the new stamp from offset 8.
  static std::vector<uint8_t> done(uint32_t v4, uint32_t v8) {
    Reply r(1);
    r.u32(4, v4);
    r.u32(8, v8);
    return r.b;
  }

  PlayerDBNet net_;
  cPlayerDB_C pdb_;
  cJobDesc job_;
};

TEST_F(PlayerDBJobs, GetAnsweredByRefusalsRecordsAndGarage) {
  // Status 5 leaves the record untouched.
  UserRecord refused;
  refused.u8(1, 5);
  refused.u32(4, 999);
  Reply r10(10);
  refused.into(r10);
  cPlayerData d;
  d.userID = -1;
  d.cardID = 0x1234;
  cGarage garage;
  manager_->cardUpdateStamp = 40;
  auto get = [&](cJobDesc& j) {
    // run() resets the descriptor, so the garage has to be set again for each request. It is also
    // an output: the job clears it when the reply brings no garage.
    j.pArg2 = &garage;
    return pdb_.get(&j, &d);
  };
  ASSERT_TRUE(run(get, {PlayerDBNet::answer(9, r10.b)}, 1));
  // Status 5 in byte 1 of the record becomes result 7, and the id stays -1 although the reply
  // names 999.
  EXPECT_EQ(job_.slResult, 7);
  EXPECT_EQ(d.userID, -1);
  std::vector<uint8_t> cmd = sent();
  ASSERT_GE(cmd.size(), 20u);
  EXPECT_EQ(le::get16(cmd.data()), 9);
  EXPECT_EQ(le::get32(cmd.data() + 4), 0u) << "user id -1 goes out as 0";
  EXPECT_EQ(le::get32(cmd.data() + 8), 0x1234u);
  EXPECT_EQ(le::get32(cmd.data() + 16), 40u);

  // A user record (10): applied, no garage came, the penalty forgiven under the limits, a
  // recover count of 0 read as 10, the stamps by the rule.
  UserRecord rec;
  rec.u8(0, 5);
  rec.u32(4, 4242);
  // Sent 40, received 40 and 45: the first matches and the second is higher, so both are kept.
  // Further down 41 and 45 answer a sent 40, and both stamps end at 41.
  rec.u32(16, 40);  // first stamp = the one sent
  rec.u32(20, 45);  // second above it: kept
  rec.u8(168, 2);   // penalty level
  // Bytes 169 and 170 are the power-off and net-cut counts, 171 and 172 the limits they are held
  // against. Counts of 1 and 1 under limits of 5 and 5 drop the level from 2 to 0.
  rec.u8(169, 1), rec.u8(170, 1), rec.u8(171, 5), rec.u8(172, 5);
  rec.u8(173, 0);
  // Slot 3 gets time 0 and the others 100 + s. All garage slots hold car 0x0203 before the
  // request, so the 0xFFFF found in slot 3 afterwards must come from the job.
  for (int s = 0; s < 32; ++s) rec.u32(828 + 4 * s, s == 3 ? 0 : 100u + s);
  Reply ok(10);
  rec.into(ok);
  d.powerOffCount = 1;
  d.netCutCount = 1;
  for (auto& car : garage.records)
    for (auto& slot : car) slot.carID = 0x0203;
  ASSERT_TRUE(run(get, {PlayerDBNet::answer(9, ok.b)}, 2));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(job_.pArg2, nullptr) << "no garage in a type-10 reply";
  EXPECT_EQ(d.userID, 4242);
  EXPECT_EQ(d.cheatPenalty, 0) << "every count under its limit";
  EXPECT_EQ(d.recoverCount, 10);
  EXPECT_EQ(manager_->cardUpdateStamp, 40u);
  EXPECT_EQ(manager_->serverUpdateStamp, 45u);
  EXPECT_EQ(garage.records[0][0].time, 100u);
  EXPECT_EQ(garage.records[0][3].carID, 0xFFFF) << "a zero time empties the slot";

  // Counts at the limit keep the level; a server count below the card's sets the notice;
  // stamps that do not follow the rule make the server stamp the card's.
  rec.u8(169, 0);
  rec.u8(171, 1);
  rec.u8(173, 4);
  rec.u32(16, 41);
  rec.into(ok);
  manager_->cardUpdateStamp = 40;
  ASSERT_TRUE(run(get, {PlayerDBNet::answer(9, ok.b)}, 3));
  // Level 2 stays because the limit is now 1, and the server's power-off count of 0 against the
  // card's 1 adds 0x80, which makes 0x82.
  EXPECT_EQ(d.cheatPenalty, 2 | 0x80);
  EXPECT_EQ(d.recoverCount, 4);
  EXPECT_EQ(manager_->cardUpdateStamp, 41u);
  EXPECT_EQ(manager_->serverUpdateStamp, 41u);

  // A record with the garage (22): cars added, cars bought, stock copied.
  Reply g(22);
  // The first car's stickers sit in the user record and not in the car's own bytes, with 0xFF for
  // an empty place. They have to be set before into() puts the record in the reply.
  rec.u8(278, 5), rec.u8(279, 0xFF), rec.u8(280, 0xFF), rec.u8(281, 0xFF);
  rec.into(g);
  g.u16(2, 2);
  cCarSpec one = car(0x0105);
  one.uBgtSeqID = 3;
  cCarSpec two = car(0x0307);
  two.uBgtSeqID = 8;
  g.car(1456, one);
  g.car(1456 + 92, two);
  g.u16(1830, 15);
  g.u8(1732, 2);
  g.u16(1734, 0x1201);
  garage.init();
  ASSERT_TRUE(run(get, {PlayerDBNet::answer(9, g.b)}, 4));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(job_.pArg2, &garage);
  ASSERT_EQ(garage.count, 2);
  EXPECT_EQ(garage.cars[0].nCarID, 0x0105);
  EXPECT_EQ(garage.cars[0].EvStickerID[0], 5);
  EXPECT_EQ(garage.cars[0].uBtlCount, 15);
  // The larger of the two sequence numbers, 3 and 8, and not the number of cars received.
  EXPECT_EQ(garage.carsBought, 8);
  EXPECT_EQ(garage.stockIds[0], 0x1201);

  // Another reply type: 3.
  ASSERT_TRUE(run(get, {PlayerDBNet::answer(9, done(0, 0))}, 5));
  // get gives 3 for an unexpected reply type, while update, getConfig and getEnemy give 5 in the
  // same situation.
  EXPECT_EQ(job_.slResult, 3);
}

TEST_F(PlayerDBJobs, RequestReplyResultTable) {
  cPlayerData d;
  d.userID = 321;
  const cCarSpec spec = car(0x0203);
  ASSERT_GE(d.garage.add(&spec, false), 0);
  d.garage.current = 5;  // clamped before sending
  d.storyRounds = 140;
  d.avatar.wonItem = 0x44;
  session_.slPendingBattleValue = 0x99;
  // Result 1 in a battle outside the store makes the first update send a second message, the
  // battle report of type 13, on a connection of its own.
  session_.slResult = 1;
  session_.slInStore = 0;
  session_.ulModeWord = 5;
  session_.opponentRecord.slCharaID = 654;
  session_.ulResultCourseKey = 0x00000002;
  int32_t results[5] = {};
  std::vector<uint8_t> big(5000, 0x3C);
  int32_t length = 5000;
  Reply version(2);
  version.u16(4, 7);
  Reply config(33);
  config.u32(4, 2), config.u32(8, 0x0A000001), config.u32(12, 9), config.u32(16, 1);
  // The same reply with only the third value zero, which must leave the volume profile as it was.
  Reply config0 = config;
  config0.u32(12, 0);

  struct Case {
    const char* what;
    std::function<int32_t(cJobDesc&)> call;
    std::vector<servers::ConnectionScript> scripts;
    size_t connections;
    int32_t result;
    std::function<void()> check;
  };
  size_t total = 0;
  // The cases run in order on one player and one session, and the order matters: the first uses up
  // the won item and the pending battle value, and the second sets slResult to -1, so no report
  // follows and a single connection is expected.
  const Case cases[] = {
      {"update answered by another type: stamp + 3, the battle still reported",
       [&](cJobDesc& j) {
         manager_->cardUpdateStamp = 100;
         return pdb_.update(&j, &d);
       },
       {PlayerDBNet::answer(11, Reply(2).b), PlayerDBNet::answer(13, done(0, 0))}, 2, 5,
       [&] {
         EXPECT_EQ(manager_->cardUpdateStamp, 103u);
         EXPECT_EQ(d.garage.current, 0);
         EXPECT_EQ(d.storyRounds, 99);
         EXPECT_EQ(d.avatar.wonItem, -1);
         EXPECT_EQ(session_.slPendingBattleValue, -1);
         // total already includes this case's two connections, so total - 2 is the update and
         // total - 1 the report.
         const std::vector<uint8_t> update = sent(total - 2), report = sent(total - 1);
         ASSERT_GE(update.size(), 1264u);
         // The won item and the pending value must have gone out although both read -1 by now: the
         // message is written before they are reset, and the reset keeps the next update from
         // sending them again.
         EXPECT_EQ(le::get16(update.data() + 390), 0x44);
         EXPECT_EQ(le::get32(update.data() + 392), 0x99u);
         EXPECT_EQ(update[1261], 99);
         ASSERT_GE(report.size(), 16u);
         EXPECT_EQ(le::get16(report.data()), 13);
         EXPECT_EQ(le::get32(report.data() + 8), 654u) << "lost: the opponent first";
         EXPECT_EQ(le::get32(report.data() + 12), 321u);
       }},
      {"update answered by 1: the server's stamp",
       [&](cJobDesc& j) {
         session_.slResult = -1;
         return pdb_.update(&j, &d);
       },
       {PlayerDBNet::answer(11, done(0, 777))}, 1, 0, [&] { EXPECT_EQ(manager_->cardUpdateStamp, 777u); }},
      {"create: the user id, the car slots reset",
       [&](cJobDesc& j) {
         // A leftover time in a car slot, so that the reset to 0 by create can be seen.
         d.garage.records[0][0].time = 5;
         return pdb_.create(&j, &d);
       },
       {PlayerDBNet::answer(8, done(4321, 0))}, 1, 0,
       [&] {
         EXPECT_EQ(d.userID, 4321);
         EXPECT_EQ(d.garage.records[0][0].time, 0u);
       }},
      {"garage update", [&](cJobDesc& j) { return pdb_.garageUpdate(&j, &d); },
       {PlayerDBNet::answer(29, done(0, 888))}, 1, 0, [&] { EXPECT_EQ(manager_->cardUpdateStamp, 888u); }},
      {"version check answered by 2 with code 7", [&](cJobDesc& j) { return pdb_.checkUserVersionUP(&j, &d); },
       {PlayerDBNet::answer(37, version.b)}, 1, 7, [] {}},
      {"version check answered by 1", [&](cJobDesc& j) { return pdb_.checkUserVersionUP(&j, &d); },
       {PlayerDBNet::answer(37, done(0, 0))}, 1, 0, [] {}},
      {"configuration with a third value of 9",
       [&](cJobDesc& j) {
         // Cleared so that the 3 read afterwards can only come from this reply, whose third value
         // is 9.
         cPlayerDB_C::usVolumeProfile = 0;
         return pdb_.getConfig(&j, results, nullptr);
       },
       {PlayerDBNet::answer(32, config.b)}, 1, 0,
       [&] {
         EXPECT_EQ(results[0], 2);
         EXPECT_EQ(results[1], 0x0A000001);
         EXPECT_EQ(results[2], 9);
         EXPECT_EQ(results[3], 1);
         // The reply's words at 4, 8, 12 and 16 fill the first four results; the fifth is set to
         // -1.
         EXPECT_EQ(results[4], -1);
         EXPECT_EQ(cPlayerDB_C::usVolumeProfile, 3);
       }},
      {"configuration with a third value of 0",
       [&](cJobDesc& j) {
         cPlayerDB_C::usVolumeProfile = 2;
         return pdb_.getConfig(&j, results, nullptr);
       },
       {PlayerDBNet::answer(32, config0.b)}, 1, 0, [&] { EXPECT_EQ(cPlayerDB_C::usVolumeProfile, 2); }},
      {"configuration answered by another type", [&](cJobDesc& j) { return pdb_.getConfig(&j, results, nullptr); },
       {PlayerDBNet::answer(32, done(0, 0))}, 1, 5, [] {}},
      {"binary image of 5000 bytes sends 4088", [&](cJobDesc& j) { return pdb_.upBinaryImage(&j, big.data(), &length); },
       {PlayerDBNet::answer(35, done(0, 0))}, 1, 0,
       [&] {
         const std::vector<uint8_t> cmd = sent(total - 1);
         // 8 bytes of header and 4088 of image make a message of 4096. The length field holds the
         // cut length, and the last image byte is at 8 + 4087 = 4095.
         ASSERT_GE(cmd.size(), 4096u);
         EXPECT_EQ(le::get32(cmd.data() + 4), 4088u);
         EXPECT_EQ(cmd[8 + 4087], 0x3C);
       }},
      {"re-issue", [&](cJobDesc& j) { return pdb_.reissue(&j, 5); }, {PlayerDBNet::answer(26, done(0, 0))}, 1, 0, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Raised before the run, because run() waits for this total and the check lambdas, which hold
    // total by reference, count back from it.
    total += c.connections;
    ASSERT_TRUE(run(c.call, c.scripts, total));
    EXPECT_EQ(job_.slResult, c.result);
    c.check();
  }
}

// Of these statuses only 3 applies the record. The others each map to a result of their own and
// must leave the player alone, which shows because every case starts with a new cPlayerData whose
// userID is -1.
TEST_F(PlayerDBJobs, ReissueCheckStatuses) {
  const struct {
    uint16_t status;
    int32_t result;
  } cases[] = {{1, 9}, {2, 11}, {4, 8}, {5, 10}, {7, 5}, {3, 0}};
  size_t total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    UserRecord rec;
    rec.u8(0, 5);
    rec.u32(4, 2222);
    rec.u8(169, 6);
    rec.u8(170, 7);
    rec.text(1212, "REISSUED");
    Reply r(28);
    rec.into(r);
    r.u16(2, c.status);
    r.u16(1458, 1);
    r.car(1460, car(0x0307));
    r.u8(1846, 9), r.u8(1847, 0xFF), r.u8(1848, 0xFF), r.u8(1849, 0xFF);
    r.u32(1860, 0x5151);
    // Above the limit on purpose: 200 story rounds are stored as 99.
    r.u8(1457, 200);
    cPlayerData d;
    ++total;
    ASSERT_TRUE(run([&](cJobDesc& j) { return pdb_.reissueCheck(&j, 0x66, &d); }, {PlayerDBNet::answer(27, r.b)}, total));
    EXPECT_EQ(job_.slResult, c.result);
    if (c.result != 0) {
      EXPECT_EQ(d.userID, -1) << "nothing applied";
      continue;
    }
    EXPECT_EQ(d.userID, 2222);
    EXPECT_EQ(d.powerOffCount, 6);
    EXPECT_EQ(d.netCutCount, 7);
    EXPECT_EQ(d.firstCardID, 0x5151);
    EXPECT_EQ(d.storyRounds, 99);
    EXPECT_STREQ(d.driverName, "REISSUED");
    ASSERT_EQ(d.garage.count, 1);
    EXPECT_EQ(d.garage.cars[0].EvStickerID[0], 9) << "the trailing sticker block";
    EXPECT_EQ(le::get32(sent(total - 1).data() + 4), 0x66u);
  }
}

// The opponent's record: the request carries its type, the opponent's user id and the car
// index; an opponent reply is read into the record for that car, another reply or a broken
// exchange leave the record alone with their codes.
TEST_F(PlayerDBJobs, GetEnemySendsTheUserAndCarAndReadsTheReply) {
  Reply enemy(kMSG_ENEMY);
  enemy.u32(4, 3003);
  enemy.text(272, "RIVAL");
  cCarSpec spec = car(0x0203);
  enemy.car(180, spec);
  // Cars 0 and 1 get sticker 9, so a read with the wrong index shows up as a 9.
  for (int index = 0; index < 3; ++index) enemy.u8(612 + 4 * index, index == 2 ? 7 : 9);  // car 2's first sticker
  servers::ConnectionScript broken = PlayerDBNet::answer(kMSG_GET_ENEMY, enemy.b);
  broken.closeAt = servers::ConnectionScript::kDuringReply;
  // Ten bytes go out and the connection closes, so the reply can never be completed and the result
  // is 3. A complete reply of the wrong type gives 5 instead.
  broken.reply.resize(10);
  const struct {
    const char* what;
    uint32_t userID;
    int32_t carIndex;
    servers::ConnectionScript script;
    int32_t result;
    bool read;
  } cases[] = {
      {"an opponent reply", 0x00ABCDEFu, 2, PlayerDBNet::answer(kMSG_GET_ENEMY, enemy.b), 0, true},
      {"another reply type", 0x12345678u, 1, PlayerDBNet::answer(kMSG_GET_ENEMY, done(0, 0)), 5, false},
      {"the exchange broken", 77u, 2, broken, 3, false},
  };
  size_t total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Whatever an earlier request left in the send buffer must not go out again.
    std::memset(pVynt_db_client->sendBuffer, 0xEE, 16);
    cPlayerData d;
    d.userID = static_cast<int32_t>(c.userID);
    // A reply cut short leaves the client waiting for the rest until its limit: a second, not
    // the default's, yet long enough for the request to go out first on a loaded machine.
    if (c.script.closeAt != servers::ConnectionScript::kNever) pVynt_db_client->uTimeLimit = 1000;
    ++total;
    ASSERT_TRUE(run([&](cJobDesc& j) { return pdb_.getEnemy(&j, &d, c.carIndex); }, {c.script}, total));
    EXPECT_EQ(job_.slResult, c.result);
    const std::vector<uint8_t> cmd = sent(total - 1);
    ASSERT_GE(cmd.size(), static_cast<size_t>(messageSize(kMSG_GET_ENEMY)));
    EXPECT_EQ(le::get16(cmd.data()), kMSG_GET_ENEMY);
    EXPECT_EQ(cmd[2], c.carIndex);
    EXPECT_EQ(le::get32(cmd.data() + 4), c.userID);
    if (!c.read) {
      EXPECT_EQ(d.userID, static_cast<int32_t>(c.userID)) << "nothing applied";
      EXPECT_EQ(d.garage.count, 0);
      continue;
    }
    EXPECT_EQ(d.userID, 3003);
    EXPECT_STREQ(d.driverName, "RIVAL");
    // The record holds just the car asked for, so the opponent's car 2 is entry 0 here.
    ASSERT_EQ(d.garage.count, 1);
    EXPECT_EQ(d.garage.cars[0].nCarID, 0x0203);
    EXPECT_EQ(d.garage.cars[0].EvStickerID[0], 7) << "the stickers of the car asked for";
  }
}

// Uses a listener of its own, because the scripted server would answer. The client is pointed at
// it, and the job is stopped in the middle of the exchange.
TEST_F(PlayerDBJobs, StopWhileWaitingClosesTheSocket) {
  // A server that accepts and keeps silent.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, so the system picks a free one. getsockname reads it
  // back, and ntohs gives the host-order number for determine().
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  ASSERT_EQ(pVynt_db_client->sock._peer.determine("127.0.0.1", ntohs(a.sin_port)), 0);
  cPlayerData d;
  ASSERT_EQ(pdb_.reissue(&job_, 1), 0);
  // Blocks until the client has connected, so the stop below cannot come before there is a
  // connection to close.
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  // The job waits for the certification block; stop it.
  while (job_.getState() == cJobDesc::kSTATE_QUEUED) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  net_.pool->terminateJob(&job_);
  ASSERT_TRUE(PlayerDBNet::wait(job_));
  EXPECT_EQ(job_.slResult, 4);
  EXPECT_EQ(pVynt_db_client->sock._nDescriptor, -1);
  char byte;
  // A return of 0 means that the client closed its end; a byte sent by the client would give 1.
  EXPECT_EQ(::recv(peer, &byte, 1, 0), 0) << "the server sees the close";
  ::close(peer);
  ::close(listener);
}

}  // namespace
}  // namespace playerdata_test
