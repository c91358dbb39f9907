// The ranking requests against the game-server and store-server fakes, with the cabinet's real
// backup memory on the stand-in: rank answers, the ten-best passes, the car-best pass counter,
// the merge of a table the cabinet has not contributed to (and the tables after it), the merge
// of all 32 courses, and the backup written once per job (also after an unexpected answer, not
// after a failed exchange).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cabinet/ArcadeBackup.h"
#include "cabinet/board/BaseBoard.h"
#include "game/app/RecordData.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/tests/playerdata/PlayerDBNet.h"
#include "game/tests/playerdata/PlayerDBReplies.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/LittleEndian.h"
#include "game/util/Ranker.h"

namespace playerdata_test {
namespace {

using namespace playerdb;
using Script = servers::ConnectionScript;

void countWrites(void* user, uint32_t address, uint32_t written) {
  if (address >= arcade::_sArcadeBackup::kBuSramUserBase && written == 0) ++*static_cast<int*>(user);
}

class PlayerDBRankings : public cabinet_services_test::CabinetServicesFixture {
protected:
  void SetUp() override {
    CabinetServicesFixture::SetUp();
    backup_ = &startSystem().Backup;
    backup_->create();
    ASSERT_TRUE(backup_->isLaidOut());
    std::string reason;
    if (!net_.start(&reason)) GTEST_SKIP() << reason;
    // What one write of the backup memory costs, to count the job's writes by.
    perUpdate_ = countedWrites([&] { backup_->update(); });
    ASSERT_GT(perUpdate_, 0);
  }
  void TearDown() override {
    net_.stop();
    CabinetServicesFixture::TearDown();
  }
  template <typename F>
  int countedWrites(F f) {
    int writes = 0;
    arcade::board::BaseBoard::instance().buSram().setWriteHook(countWrites, &writes);
    f();
    arcade::board::BaseBoard::instance().buSram().setWriteHook(nullptr, nullptr);
    return writes;
  }
  // Runs a request; the number of backup writes it made (-1: it did not end).
  int run(const std::function<int32_t(cJobDesc&)>& call, servers::CertifyingServer& server, std::vector<Script> scripts,
          size_t connections) {
    server.setScripts(std::move(scripts));
    job_.reset();
    int writes = -1;
    const int counted = countedWrites([&] {
      if (call(job_) != 0 || !PlayerDBNet::wait(job_)) return;
      writes = 0;
    });
    if (writes < 0 || !server.waitForConnections(connections)) return -1;
    return counted;
  }
  // A wire ten-best table for a course: player keys base + n, dates date + n, names "Pn".
  static void tenBestTable(Bytes& b, size_t at, uint16_t index, uint16_t seatMask, uint32_t base, uint32_t date) {
    b.u16(at, index);
    b.u16(at + 2, seatMask);
    b.u32(at + 4, 111), b.u32(at + 8, 222), b.u32(at + 12, 333);
    for (uint32_t n = 0; n < 10; ++n) {
      const size_t r = at + 16 + 40 * n;
      b.u32(r, base + n);
      b.u32(r + 4, 60000 + n);
      b.u32(r + 8, date + n);
      b.u16(r + 12, 0x0105);
      b.u8(r + 14, 1);
      b.u8(r + 16, 3);
      b.text(r + 20, ("P" + std::to_string(n)).c_str());
    }
  }
  static void carBestTable(Bytes& b, size_t at, uint16_t index, uint16_t seatMask, uint32_t base, uint32_t date) {
    b.u16(at, index);
    b.u16(at + 2, seatMask);
    for (uint32_t n = 0; n < 31; ++n) {
      const size_t r = at + 4 + 52 * n;
      b.u32(r, base + n);
      b.u32(r + 4, 70000 + n);
      b.u32(r + 8, 1), b.u32(r + 12, 2), b.u32(r + 16, 3);
      b.u32(r + 20, date + n);
      b.u16(r + 24, 0x0203);
      b.u8(r + 27, 1);
      b.text(r + 32, "CARBEST");
    }
  }
  static Script game(int16_t type, const Bytes& reply) { return PlayerDBNet::answer(type, reply.b); }
  static Script store(int16_t type, const Bytes& reply) { return PlayerDBNet::answer(type, reply.b, true); }

  cBackup* backup_ = nullptr;
  int perUpdate_ = 0;
  PlayerDBNet net_;
  cPlayerDB_C pdb_;
  cJobDesc job_;
};

TEST_F(PlayerDBRankings, RankAnswersOnBothServers) {
  cPlayerData d;
  d.userID = 12;
  cRecordData rec;
  rec.ulTotalTime = 65000;
  const struct {
    bool store;
    int32_t answer;
    uint16_t rank;
    int32_t result;
  } cases[] = {{false, 0x8000, 0xFFFF, 0}, {false, -1, 0xFFFF, 0}, {false, 0, 0, 12}, {false, 0x7FFF, 0x7FFF, 12},
               {true, -1, 0xFFFF, 0},      {true, 0, 0, 12},        {true, 37, 37, 12}};
  size_t games = 0, stores = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Reply r(15);
    r.u32(4, static_cast<uint32_t>(c.answer));
    rec.usOnlineRank = rec.usStoreRank = 0x1234;
    const int writes =
        c.store ? run([&](cJobDesc& j) { return pdb_.checkLocalTARanking(&j, &d, &rec, 0x10000003); }, net_.store,
                      {store(99, r)}, ++stores)
                : run([&](cJobDesc& j) { return pdb_.checkTARanking(&j, &d, &rec, 0x10000003); }, net_.game,
                      {game(14, r)}, ++games);
    ASSERT_GE(writes, 0);
    EXPECT_EQ(job_.slResult, c.result);
    EXPECT_EQ(c.store ? rec.usStoreRank : rec.usOnlineRank, c.rank);
    EXPECT_EQ(c.store ? rec.usOnlineRank : rec.usStoreRank, 0x1234) << "the other rank untouched";
  }
  const std::vector<uint8_t> check = PlayerDBNet::command(net_.game, 0);
  ASSERT_GE(check.size(), 816u);
  EXPECT_EQ(le::get16(check.data()), 14);
  EXPECT_EQ(check[780], 14) << "course 3 reverse dry";
  EXPECT_EQ(le::get32(check.data() + 140), 65000u);
  const std::vector<uint8_t> local = PlayerDBNet::command(net_.store, 0, true);
  ASSERT_GE(local.size(), 56u);
  EXPECT_EQ(le::get16(local.data()), 99);
  EXPECT_EQ(le::get16(local.data() + 8), 14);
}

TEST_F(PlayerDBRankings, TenBestPassesStoreTablesAndWriteOnce) {
  // Three tables, then two: two passes.
  Reply first(17);
  first.u16(2, 3);
  tenBestTable(first, 4, 14, 1, 1000, 5000);
  tenBestTable(first, 4 + 416, 15, 1, 2000, 6000);
  tenBestTable(first, 4 + 832, 40, 1, 3000, 7000);  // course index above 31: skipped
  Reply second(17);
  second.u16(2, 2);
  tenBestTable(second, 4, 0, 1, 4000, 8000);
  tenBestTable(second, 4 + 416, 31, 1, 5000, 9000);
  const int writes = run([&](cJobDesc& j) { return pdb_.updateTenBestRecord(&j, false, nullptr); }, net_.game,
                         {game(16, first), game(16, second)}, 2);
  ASSERT_GE(writes, 0);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(writes, perUpdate_) << "the backup written once";
  const cRanker* r = backup_->getTenBestRecord(0, 0x10000003, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ulValue, 1000u);
  EXPECT_STREQ(r->strName, "P0");
  EXPECT_EQ(r->ucFlags, 0x81);
  EXPECT_EQ(r->ulSplit[0], 111u) << "record 0 takes the table's sections";
  EXPECT_EQ(backup_->getTenBestRecord(0, 0x11000003, 9)->ulValue, 2009u);
  EXPECT_EQ(backup_->getTenBestUpdateTime(0, 0x11000003), 6009u);
  EXPECT_EQ(backup_->getTenBestUpdateTime(0, 0x11000007), 9009u);
  // The second pass sends the times the first one stored.
  const std::vector<uint8_t> pass2 = PlayerDBNet::command(net_.game, 1);
  ASSERT_GE(pass2.size(), 268u);
  EXPECT_EQ(le::get32(pass2.data() + 132 + 4 * 14), 5009u);
  EXPECT_EQ(le::get16(pass2.data() + 4 + 2 * 31), 31);

  // Three tables every time: the eleventh pass is the last.
  ASSERT_GE(run([&](cJobDesc& j) { return pdb_.updateTenBestRecord(&j, false, nullptr); }, net_.game, {game(16, first)},
                2 + 11),
            0);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(net_.game.accepted(), 13u);

  // An unexpected answer: 5, after one write.
  EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.updateTenBestRecord(&j, false, nullptr); }, net_.game,
                {game(16, Reply(15))}, 14),
            perUpdate_);
  EXPECT_EQ(job_.slResult, 5);
}

TEST_F(PlayerDBRankings, CarBestCounterAndEmptyAnswer) {
  Reply course20(19);
  course20.u16(2, 1);
  carBestTable(course20, 4, 20, 1, 100, 7000);
  // Course 20 moves the counter to 21: eleven more passes at most.
  ASSERT_GE(run([&](cJobDesc& j) { return pdb_.updateCarBestRecord(&j); }, net_.game, {game(18, course20)}, 12), 0);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(net_.game.accepted(), 12u);
  const cRanker* r = backup_->getCarBestRecordByIndex(0, courseKeyOfIndex(20), 30);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ulValue, 130u);
  EXPECT_EQ(r->ulSplit[2], 3u);
  EXPECT_EQ(r->ucFlags, 0x82);
  EXPECT_EQ(backup_->getCarBestUpdateTime(0, courseKeyOfIndex(20)), 7030u);
  // An answer without a table ends the job at once with 0.
  Reply empty(19);
  EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.updateCarBestRecord(&j); }, net_.game, {game(18, empty)}, 13),
            perUpdate_);
  EXPECT_EQ(job_.slResult, 0);
}

TEST_F(PlayerDBRankings, MergeForATableWithoutTheSeatAndTheTablesAfterIt) {
  // No store monitor: seat 0, seat bit 0. The second table lacks it.
  Reply tables(17);
  tables.u16(2, 3);
  tenBestTable(tables, 4, 1, 1, 1000, 100);
  tenBestTable(tables, 4 + 416, 2, 0x10, 2000, 200);
  tenBestTable(tables, 4 + 832, 3, 1, 3000, 300);
  Reply merged(100);
  tenBestTable(merged, 4, 2, 1, 9000, 900);
  carBestTable(merged, 424, 2, 1, 8000, 800);
  Reply none(17);
  const int writes = run([&](cJobDesc& j) { return pdb_.updateLocalTenBestRecord(&j); }, net_.store,
                         {store(16, tables), store(100, merged), store(16, none)}, 3);
  ASSERT_GE(writes, 0);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(writes, perUpdate_);
  // The merge request carried the cabinet's own tables of course 2 with the seat bit.
  const std::vector<uint8_t> merge = PlayerDBNet::command(net_.store, 1, true);
  ASSERT_GE(merge.size(), 2040u);
  EXPECT_EQ(le::get16(merge.data()), 100);
  EXPECT_EQ(le::get16(merge.data() + 4), 2);
  EXPECT_EQ(le::get16(merge.data() + 6) & 1, 1);
  EXPECT_EQ(le::get16(merge.data() + 424), 2);
  // Course 1 stored, course 2 from the merge answer, course 3 from the copied answer.
  EXPECT_EQ(backup_->getTenBestRecord(1, courseKeyOfIndex(1), 0)->ulValue, 1000u);
  EXPECT_EQ(backup_->getTenBestRecord(1, courseKeyOfIndex(2), 0)->ulValue, 9000u);
  EXPECT_EQ(backup_->getCarBestRecordByIndex(1, courseKeyOfIndex(2), 0)->ulValue, 8000u);
  EXPECT_EQ(backup_->getTenBestUpdateTime(1, courseKeyOfIndex(2)), 909u);
  EXPECT_EQ(backup_->getTenBestRecord(1, courseKeyOfIndex(3), 9)->ulValue, 3009u);
  EXPECT_EQ(backup_->getTenBestUpdateTime(1, courseKeyOfIndex(3)), 309u);
}

TEST_F(PlayerDBRankings, MergeAllCoursesAndFailures) {
  std::vector<Script> scripts;
  for (uint16_t i = 0; i < 32; ++i) {
    Reply merged(100);
    tenBestTable(merged, 4, 31 - i, 1, 100u * i, 0);  // the course named does not matter
    carBestTable(merged, 424, 0, 1, 10000u + 100u * i, 0);
    scripts.push_back(store(100, merged));
  }
  const uint32_t before = backup_->getTenBestUpdateTime(1, courseKeyOfIndex(5));
  const int writes = run([&](cJobDesc& j) { return pdb_.mergeTA(&j); }, net_.store, scripts, 32);
  ASSERT_GE(writes, 0);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(writes, perUpdate_);
  for (uint32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(backup_->getTenBestRecord(1, courseKeyOfIndex(i), 0)->ulValue, 100u * i);
    EXPECT_EQ(backup_->getCarBestRecordByIndex(1, courseKeyOfIndex(i), 1)->ulValue, 10001u + 100u * i);
  }
  EXPECT_EQ(backup_->getTenBestUpdateTime(1, courseKeyOfIndex(5)), before) << "update times untouched";
  // A failed exchange: 4 and no write.
  pVynt_db_local_client->uTimeLimit = 100;
  Script closing = store(100, Reply(100));
  closing.closeAt = Script::kDuringReply;
  closing.reply.resize(10);
  EXPECT_EQ(run([&](cJobDesc& j) { return pdb_.mergeTA(&j); }, net_.store, {closing}, 33), 0);
  EXPECT_EQ(job_.slResult, 4);
}

}  // namespace
}  // namespace playerdata_test
