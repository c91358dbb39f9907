// The player database's payloads: messages the cabinet sends compared byte for byte with ones
// the test lays out from the offset tables, and the user record, the opponent record, the
// garage and the ranking tables read from replies the test builds, with their bounds (car and
// table counts, course indices, names cut and terminated).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/playerdata/PlayerDBMessages.h"
#include "game/tests/playerdata/PlayerDBReplies.h"
#include "game/tests/playerdata/PlayerDataFixture.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/util/LittleEndian.h"
#include "game/util/Ranker.h"

namespace playerdata_test {
namespace {

using namespace playerdb;

// Checks both directions of the wire format. The write tests lay out the expected message from
// literal offsets, so an offset changed in the code fails here instead of being carried into the
// expectation. tunedCar and expectCar describe the same car and must be changed together.
class PlayerDBMessages : public PlayerDataFixture {
protected:
  static cCarSpec tunedCar() {
    cCarSpec c = car(0x0203);
    c.nColorIdx = 4;
    c.setLevel(cCarSpec::kTUNE_ENGINE, 5);
    c.setLevel(cCarSpec::kTUNE_BODY, 1);
    c.setLevel(cCarSpec::kTUNE_FOOTWORK, 2);
    c.setLevel(cCarSpec::kTUNE_EXHAUST, 3);
    c.setLevel(cCarSpec::kTUNE_ELECTRICAL, 6);
    c.setMissionType(1);
    c.OptionFlags = 0x0031;
    c.CarFlags = 0x01020304;
    c.uBgtSeqID = 9;
    c.plate.idArea = 7;
    c.plate.idKana = 8;
    c.plate.nSmlNumber = 300;
    c.plate.nLrgNumber = 1234;
    c.EvStickerID[0] = 3;
    c.EvStickerID[1] = 0xFF;
    c.EvStickerID[2] = 0xFF;
    c.EvStickerID[3] = 0xFF;
    c.uBtlCount = 11;
    c.uBtlWin = 6;
    return c;
  }
  // The car as the test lays it out: levels engine 5, body 1, footwork 2, exhaust 3,
  // electrical 6 from the top, mission bit 1.
  static void expectCar(Bytes& b, size_t at, bool stickers) {
    b.u16(at, 0x0203);
    b.u16(at + 2, 4);
    // Three bits for each level and the mission bit lowest: 0xA000 | 0x400 | 0x100 | 0x30 | 0xC |
    // 1 = 0xA53D. The five levels all differ, so two swapped fields would show.
    b.u16(at + 4, 5u << 13 | 1u << 10 | 2u << 7 | 3u << 4 | 6u << 1 | 1u);
    b.u16(at + 6, 0x0031);
    b.u32(at + 8, 0x01020304);
    b.u16(at + 12, 9);
    b.u8(at + 16, 7);
    b.u8(at + 17, 8);
    b.u16(at + 18, 300);
    b.u32(at + 20, 1234);
    b.u16(at + 24, 0x1202);
    // tunedCar sets no parts, so entry 0 comes with car(0x0203); the other 31 hold 0xFF00, an
    // empty entry. They end at offset 88, where the stickers begin if the message has them, which
    // makes the record 92 bytes long instead of 88.
    for (int i = 1; i < 32; ++i) b.u16(at + 24 + 2 * i, 0xFF00);
    if (stickers) {
      b.u8(at + 88, 3);
      b.u8(at + 89, 0xFF);
      b.u8(at + 90, 0xFF);
      b.u8(at + 91, 0xFF);
    }
  }
  void expectSame(const Bytes& want, const uint8_t* got) {
    // Only the expected length is compared, and bytes the test did not set are expected to be
    // zero, so the gaps in a message are checked as well. What lies behind the message needs a
    // check of its own. A mismatch ends this helper at the first differing byte but not the
    // calling test.
    for (size_t i = 0; i < want.b.size(); ++i) {
      ASSERT_EQ(got[i], want.b[i]) << "byte " << i;
    }
  }
};

TEST_F(PlayerDBMessages, GetCreateAndSmallRequestsByteForByte) {
  cPlayerData d;
  d.userID = -1;
  d.cardID = 0x11223344;
  d.prevCardID = 0x0A0B0C0D;
  uint8_t out[4096];
  writeGet(out, d, 0xCAFE0001u);
  Bytes g(20);
  g.u16(0, 9);
  g.u32(4, 0);  // -1 goes out as 0
  g.u32(8, 0x11223344);
  g.u32(12, 0x0A0B0C0D);
  g.u32(16, 0xCAFE0001u);
  expectSame(g, out);
  d.userID = 77;
  writeGet(out, d, 1);
  EXPECT_EQ(le::get32(out + 4), 77u);

  d.setDriverName("DRIVER");
  d.homeAreaID = 12;
  const cCarSpec spec = tunedCar();
  ASSERT_GE(d.garage.add(&spec, false), 0);
  // Only the 1 arrives, in the 16-bit field at 128; the top bit is not part of the create message.
  d.drvFlags = 0x80000001u;
  for (int i = 0; i < 7; ++i) d.avatar.catalogue.items[i] = 0x100 + i;
  writeCreate(out, d);
  Bytes c(196);
  c.u16(0, 8);
  c.text(2, "DRIVER");
  c.u32(24, 12);
  c.u32(28, 0x11223344);
  expectCar(c, 36, false);
  c.u16(128, 1);
  for (int i = 0; i < 7; ++i) c.u16(130 + 2 * i, 0x100 + i);
  expectSame(c, out);

  writeGetEnemy(out, 0xABCDEF01u, 2);
  Bytes e(8);
  e.u16(0, 23);
  e.u8(2, 2);
  e.u32(4, 0xABCDEF01u);
  expectSame(e, out);
}

TEST_F(PlayerDBMessages, UpdateMessageByteForByte) {
  cPlayerData d;
  // Wider than the field on purpose: the message carries the low 16 bits, 0x2345.
  d.totalRace = 0x12345;
  d.userID = 501;
  d.homeAreaID = 13;
  d.driverClass.classIndex = 9;
  d.driverClass.points = 55;
  d.netBattle = {10, 6, 1, 3, 2, 0};
  d.storeBattle = {20, 11, 0, 5, 4, 0};
  const cCarSpec spec = tunedCar();
  ASSERT_GE(d.garage.add(&spec, false), 0);
  d.garage.cars[0].uBtlCount = 11;
  d.garage.cars[0].uBtlWin = 6;
  d.garage.current = 0;
  d.garage.stockBounds[0] = 1;
  d.garage.stockBounds[1] = 2;
  for (int i = 0; i < 45; ++i) d.garage.stockIds[i] = static_cast<uint16_t>(0x500 + i);
  // All 24 kinds are filled, but the message takes the first 16: the first counters at 140 to 171
  // and the second ones at 204 to 235. The bytes after each group must stay zero.
  for (int k = 0; k < 24; ++k) d.winRate.counters[k][0] = static_cast<uint16_t>(k + 1), d.winRate.counters[k][1] = 100;
  d.drvPoint = 4567;
  d.drvFlags = 1;
  for (int i = 0; i < 7; ++i) d.avatar.catalogue.items[i] = 0x200 + i;
  d.avatar.wonItem = 0x33;
  d.avatar.frameId = 6;
  d.powerOffCount = 3;
  d.netCutCount = 4;
  d.storyRounds = 42;
  d.rivalStatus.ulConqueredMask = 0x1FF;
  // Time-attack slots: a plain one, the sum-above-time rule, a missing second section, no car.
  auto slot = [&](int i, uint16_t car, uint32_t time, uint32_t a, uint32_t b, uint32_t c, uint8_t flags) {
    d.taRecords[i].carID = car;
    d.taRecords[i].time = time;
    d.taRecords[i].sect[0] = a;
    d.taRecords[i].sect[1] = b;
    d.taRecords[i].sect[2] = c;
    d.taRecords[i].flags = flags;
  };
  // The flags change places on the way out: 0x01 is sent as 0x04, while 0x02 and 0x08 stay, so
  // 0x0B becomes 0x0E. The sections add up to 40000, below the time, and a third section of 0 does
  // no harm to the time.
  slot(0, 0x0203, 60000, 20000, 20000, 0, 0x0B);  // sent as it is
  // 30000 + 20000 + 15000 = 65000 is more than 60000, so 360000 replaces the time. The sections
  // themselves still go out as entered.
  slot(1, 0x0203, 60000, 30000, 20000, 15000, 0x02);  // sum above the time
  slot(2, 0x0105, 50000, 10000, 0, 10000, 0x01);  // second section 0
  slot(3, 0xFFFF, 40000, 1, 1, 1, 0x0F);  // no car
  d.garage.records[0][5].carID = 0x0203;
  d.garage.records[0][5].time = 70000;
  d.garage.records[0][5].flags = 0x01;
  d.eventProgress.ulEventID = 0x1234;
  d.eventProgress.ulResult[0] = 0xAABBCCDD;
  d.eventProgress.slPlayCount = 7;
  // Each of these words packs three one-byte values, the highest first: 0x010203 is sent as 1, 2,
  // 3.
  d.eventProgress.ulResult[1] = 0x010203;
  d.eventProgress.ulResult[2] = 0x040506;
  d.eventProgress.ulResult[3] = 0x070809;
  d.eventProgress.ulResult[4] = 0x44;
  d.eventProgress.ulResult[8] = 0x00550055;
  d.eventProgress.ulWords[2] = 0x9999;
  // The top bit is dropped on the way out, so 0x0123 is expected.
  d.eventProgress.usHalf2 = 0x8123;
  d.eventProgress.ucByte0 = 0x66;

  sUpdateContext ctx;
  ctx.sessionID = 0x01020304;
  ctx.modeWord = 5;  // online battle
  ctx.flags2 = 0x10 | 0x04;
  ctx.resultKind = 0;
  ctx.pendingBattleValue = 0x7777;
  ctx.matchingWaitTime = 300;  // above 255
  ctx.hasRace = true;
  ctx.raceCourseKey = 0x10300003;  // course 3, reverse, dry, time of day 3
  // Sent in thousandths with the rest cut off and not rounded: 83.4567 becomes 83456, not 83457.
  ctx.raceElapsed = 83.4567f;
  ctx.raceResult.slValue = 0x0BADF00D;
  for (int i = 0; i < 4; ++i) ctx.raceResult.aucByte[i] = static_cast<uint8_t>(0xA0 + i);
  for (int i = 0; i < 12; ++i) ctx.raceResult.aslValue[i] = 1000 + i;
  ctx.tempPasswordFlag = 1;
  ctx.tempPassword = 4321;
  ctx.avatarChanged = true;
  ctx.serverEventMark = true;

  // The fill makes a byte the writer leaves out visible, because the expectation has zero there.
  std::vector<uint8_t> out(4096, 0xCC);
  writeUpdate(out.data(), d, ctx);

  Bytes w(1264);
  w.u16(0, 11);
  w.u16(2, 0x2345);
  w.u32(4, 501);
  w.u8(8, 13);
  w.u8(9, 255);  // no sub-mode path
  w.u8(10, 1);   // won
  w.u8(11, 1);
  w.u32(12, 4321);
  w.u32(16, 0x01020304);
  w.u8(20, 9);
  w.u8(21, 0);
  w.u16(22, 55);
  // netBattle: games, wins, maxStreak, noContest, curStreak; storeBattle: games, wins,
  // maxStreak, curStreak.
  w.u16(24, 10), w.u16(26, 6), w.u16(28, 3), w.u16(30, 1), w.u16(32, 2);
  w.u16(34, 20), w.u16(36, 11), w.u16(38, 5), w.u16(40, 4);
  expectCar(w, 44, false);
  w.u8(132, 3), w.u8(133, 0xFF), w.u8(134, 0xFF), w.u8(135, 0xFF);
  w.u16(136, 11);
  w.u16(138, 6);
  for (int k = 0; k < 16; ++k) w.u16(140 + 2 * k, k + 1), w.u16(204 + 2 * k, 100);
  w.u32(272, 4567);
  w.u8(276, 1), w.u8(277, 2);
  for (int i = 0; i < 45; ++i) w.u16(278 + 2 * i, 0x500 + i);
  w.u16(374, 1);
  for (int i = 0; i < 7; ++i) w.u16(376 + 2 * i, 0x200 + i);
  w.u16(390, 0x33);
  w.u32(392, 0x7777);
  for (int i = 0; i < 4; ++i) w.u8(396 + i, 0xA0 + i);
  w.u32(400, 0x0BADF00D);
  // Each course has four indices: 4 * course, plus 2 for reverse, plus 1 for wet. This gives 14;
  // the key's time of day plays no part.
  w.u8(404, 4 * 3 + 2 * 1 + 0);
  w.u8(405, 255);
  w.u8(406, 1);
  w.u8(407, 1);
  w.u32(408, 83456);
  // The twelve values are split into two groups of six, 1000 to 1005 from offset 412 and 1006 to
  // 1011 from 444.
  for (int i = 0; i < 6; ++i) w.u32(412 + 4 * i, 1000 + i), w.u32(444 + 4 * i, 1006 + i);
  w.u8(469, 1);
  w.u8(470, 2);  // powerOffCount 3 - 1
  w.u8(471, 4);
  w.u16(472, 0x1234);
  w.u32(476, 0xAABBCCDD);
  w.u16(480, 7);
  const uint8_t sections[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) w.u8(482 + i, sections[i]);
  w.u8(491, 0x44);
  w.u8(492, 0x55);
  w.u16(494, 0x0203);
  w.u8(496, 0);
  w.u8(499, 1);
  w.u16(500, 0x9999);
  w.u16(502, 0x0123);
  w.u8(585, 6);
  w.u8(586, 0x66);
  // Slot 0 as it is, slot 1 360000, slot 2 360000, slot 3 nothing.
  w.u32(588, 60000), w.u16(716, 0x0203), w.u8(780, 0x02 | 0x04 | 0x08);
  // Sections take three bytes each, the highest first, unlike the words around them, and nine
  // bytes per slot. 20000 is 0x4E20 and goes out as 00 4E 20; slot 1 starts at 821 and slot 2 at
  // 830.
  w.u8(812, 0x00), w.u8(813, 0x4E), w.u8(814, 0x20), w.u8(815, 0x00), w.u8(816, 0x4E), w.u8(817, 0x20);
  w.u32(592, 360000), w.u16(718, 0x0203), w.u8(781, 0x02);
  w.u8(821, 0x00), w.u8(822, 0x75), w.u8(823, 0x30), w.u8(824, 0x00), w.u8(825, 0x4E), w.u8(826, 0x20);
  w.u8(827, 0x00), w.u8(828, 0x3A), w.u8(829, 0x98);
  w.u32(596, 360000), w.u16(720, 0x0105), w.u8(782, 0x04);
  w.u8(830, 0x00), w.u8(831, 0x27), w.u8(832, 0x10), w.u8(836, 0x00), w.u8(837, 0x27), w.u8(838, 0x10);
  w.u32(1100 + 4 * 5, 70000);
  w.u8(1228 + 5, 0x04);
  w.u8(1260, 0xFF);
  w.u8(1261, 42);
  expectSame(w, out.data());
  EXPECT_EQ(out[1264], 0xCC) << "nothing past the message's length";
}

TEST_F(PlayerDBMessages, UpdateCodesAndCounters) {
  cPlayerData d;
  uint8_t out[2048];
  struct Case {
    uint8_t powerOff;
    uint8_t sent;
  } const counts[] = {{0, 255}, {255, 255}, {3, 2}, {1, 0}};
  // The count goes out less one, so 3 is sent as 2 and 1 as 0. A count of 0 gives 255, and 255
  // stays 255 instead of becoming 254.
  for (const Case& c : counts) {
    d.powerOffCount = c.powerOff;
    writeUpdate(out, d, sUpdateContext{});
    EXPECT_EQ(out[470], c.sent) << int(c.powerOff);
  }
  // Sub-mode codes and the outcome of a session without a battle.
  const struct {
    uint32_t flags;
    uint16_t subMode;
    uint32_t modeWord;
    uint8_t code;
    uint8_t outcome;
  } modes[] = {
      {0x8000, 2, 0, 1, 0}, {0x8000, 3, 0, 0, 0}, {0x8000, 6, 0, 4, 0}, {0x0000, 3, 0x100, 255, 3},
      {0x0000, 0, 0x002, 255, 255},
  };
  for (const auto& m : modes) {
    sUpdateContext ctx;
    ctx.flags = m.flags;
    ctx.subMode = m.subMode;
    ctx.modeWord = m.modeWord;
    ctx.continueCount = 2;
    writeUpdate(out, d, ctx);
    // With flag 0x8000, sub-modes 2, 3 and 6 give codes 1, 0 and 4. Sub-mode 3 without the flag
    // gives 255, so the sub-mode alone does not decide.
    EXPECT_EQ(out[9], m.code);
    EXPECT_EQ(out[10], m.outcome);
    // The continue count of 2 goes out plus one when the flag and a sub-mode are set, and as 0
    // otherwise.
    EXPECT_EQ(out[468], (m.flags & 0x8000) && m.subMode != 0 ? 3 : 0);
    EXPECT_EQ(out[404], kNoCourseIndex);
    EXPECT_EQ(le::get16(out + 472), 0xFFFFu) << "no event";
  }
}

TEST_F(PlayerDBMessages, BattleReportOrdersTheUserIds) {
  cPlayerData d;
  d.userID = 10;
  uint8_t out[64];
  const struct {
    int32_t kind;
    int32_t first, second;
  } cases[] = {{0, 10, 20}, {1, 20, 10}, {2, -1, -1}};
  for (const auto& c : cases) {
    sUpdateContext ctx;
    ctx.resultKind = c.kind;
    ctx.opponentUserID = 20;
    ctx.sessionCourseKey = 0x01000005;  // course 5, wet: index 21
    // Kind 0 puts the player's id first, kind 1 the opponent's, and kind 2 sends -1 in both
    // places. The sender's own id stays at offset 4 in each case.
    ASSERT_TRUE(writeBattleReport(out, d, ctx));
    Bytes w(16);
    w.u16(0, 13);
    w.u16(2, 21);
    w.u32(4, 10);
    w.u32(8, static_cast<uint32_t>(c.first));
    w.u32(12, static_cast<uint32_t>(c.second));
    expectSame(w, out);
  }
  sUpdateContext none;
  // A default context has no battle result, so there is nothing to report and the writer returns
  // false.
  EXPECT_FALSE(writeBattleReport(out, d, none));
  none.resultKind = 0;
  none.inStore = 1;
  EXPECT_FALSE(writeBattleReport(out, d, none)) << "in-store battles are not reported";
}

TEST_F(PlayerDBMessages, GarageReportAndVersionUpByteForByte) {
  cPlayerData d;
  d.userID = 88;
  d.cardID = 99;
  d.setDriverName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  d.driverClass.classIndex = 3;
  d.homeAreaID = 40;
  d.driverClass.points = 70;
  const cCarSpec spec = tunedCar();
  ASSERT_GE(d.garage.add(&spec, false), 0);
  d.garage.cars[0].uBtlCount = 11;
  d.garage.cars[0].uBtlWin = 6;
  d.garage.stockBounds[0] = 5;
  d.garage.stockBounds[1] = 6;
  // Cleared first, because the expected message has zeros for the ids after the first.
  for (uint16_t& id : d.garage.stockIds) id = 0;
  d.garage.stockIds[0] = 0x1202;
  d.drvFlags = 0;
  d.avatar.catalogue.items[3] = 0x77;
  d.avatar.catalogue.resolved[0].layer = 0x0A;
  d.avatar.catalogue.resolved[0].variant = 0x0B;
  d.avatar.catalogue.resolved[1].layer = 0xEE;  // never sent
  d.avatar.ownedCount = 3;
  d.avatar.ownedItems[2] = 1;
  d.drvPoint = 123456;
  std::vector<uint8_t> out(4096, 0xCC);

  writeGarageUpdate(out.data(), d);
  Bytes g(404);
  g.u16(0, 29);
  g.u32(4, 88);
  g.u16(8, 1);
  // Car slots take 92 bytes here, stickers included. Room for three of them from 16 ends at 292,
  // where the stock bounds start.
  expectCar(g, 16, true);
  g.u8(292, 5);
  g.u8(293, 6);
  g.u16(294, 0x1202);
  g.u16(390, 11);
  g.u16(396, 6);
  expectSame(g, out.data());

  // Filled again, or bytes left by the garage message could match the new expectation by chance.
  std::fill(out.begin(), out.end(), 0xCC);
  writeVersionUp(out.data(), d);
  Bytes v(508);
  v.u16(0, 36);
  v.u32(4, 88);
  v.u32(8, 99);
  v.text(12, "ABCDEFGHIJKLMNOPQRST");  // 20 bytes of the name
  v.u8(32, 3);
  v.u8(33, 40);
  v.u16(34, 70);
  v.u16(36, 1);
  expectCar(v, 40, true);
  // The catalogue starts at 416 with two bytes per item, so item 3 is at 422.
  v.u16(416 + 6, 0x77);
  v.u8(430, 0x0A);
  v.u8(431, 0x0B);
  v.u32(432, 3);
  v.u8(438, 1);
  v.u32(488, 123456);
  expectSame(v, out.data());

  // The remaining elements are zero. The block goes to offset 104 and ends at 1288, inside the
  // 1304-byte report.
  const uint8_t book[1184] = {1, 2, 3};
  sReport r;
  r.seat = 4;
  r.clockAdjust = 0xFFFFFFF0u;
  r.serverTime = 0x5000;
  r.prefCode = 13;
  r.bookKeeping = book;
  writeReport(out.data(), r);
  Bytes s(1304);
  s.u16(0, 34);
  s.u16(4, 4);
  s.u32(8, 0xFFFFFFF0u);
  s.u32(16, 0x5000);
  s.u32(20, 0x05003000u);
  s.u8(24, 'P'), s.u8(25, 'Z'), s.u8(26, 'W'), s.u8(27, 'K');
  s.u32(32, 13);
  s.u8(104, 1), s.u8(105, 2), s.u8(106, 3);
  expectSame(s, out.data());

  std::vector<uint8_t> big(5000, 0x5A);
  // The return value is the number of bytes taken, not the number offered. With the 8-byte header
  // the message fills 4096 bytes, which is exactly the size of out.
  EXPECT_EQ(writeBinary(out.data(), big.data(), 5000), 4088);
  EXPECT_EQ(le::get32(out.data() + 4), 4088u);
  EXPECT_EQ(out[8 + 4087], 0x5A);
}

TEST_F(PlayerDBMessages, RankingRequestsByteForByte) {
  sRankCheck k;
  k.userID = 5;
  k.placeID = 0x2345;
  k.carID = 0x0203;
  k.missionType = 1;
  k.courseKey = 0x11200003;  // course 3, reverse, wet, time of day 2: index 15
  k.totalTime = 80000;
  k.sections[0] = 20000, k.sections[1] = 30000, k.sections[2] = 30000;
  k.now = 0x60000000;
  k.homeArea = 14;
  k.firstCardID = 0x4444;
  const char name[21] = "TWENTYBYTESOFNAMEXYZ";
  k.driverName = name;
  std::vector<uint8_t> out(4096, 0xCC);
  writeRankCheck(out.data(), k);
  Bytes w(816);
  w.u16(0, 14);
  w.u16(2, 1);
  w.u32(4, 5);
  w.u32(8, 0x2345);
  w.u16(12, 0x0203);
  w.u8(76, 1);
  // The time of day from the key travels in a byte of its own, because the course index 15 does
  // not contain it. The store check does the same at offset 15.
  w.u8(108, 2);
  w.u32(140, 80000);
  w.u32(268, 20000), w.u32(272, 30000), w.u32(276, 30000);
  w.u8(780, 15);
  w.u32(812, 0x60000000);
  expectSame(w, out.data());

  writeStoreRankCheck(out.data(), k);
  Bytes s(56);
  s.u16(0, 99);
  s.u16(2, 14);
  s.u32(4, 0x4444);
  s.u16(8, 15);
  s.u16(12, 0x0203);
  s.u8(14, 1);
  s.u8(15, 2);
  s.u32(16, 80000);
  s.u32(20, 20000), s.u32(24, 30000), s.u32(28, 30000);
  std::memcpy(&s.b[36], name, 20);  // no NUL within the field
  expectSame(s, out.data());

  uint32_t times[32];
  for (int i = 0; i < 32; ++i) times[i] = 1000u + static_cast<uint32_t>(i);
  // startMessage comes first because the buffer still holds the store check. writeTableRequest
  // then fills the course bits and the 32 times, and setTenBestPlayer adds the block at 260.
  startMessage(out.data(), kMSG_TEN_BEST_REQUEST);
  writeTableRequest(out.data(), kMSG_TEN_BEST_REQUEST, 1u << 3, times);
  setTenBestPlayer(out.data(), true, 0x0042, 777);
  Bytes t(268);
  t.u16(0, 16);
  t.u16(2, 8);
  for (int i = 0; i < 32; ++i) t.u16(4 + 2 * i, i), t.u32(132 + 4 * i, 1000 + i);
  t.u16(260, 1);
  t.u16(262, 0x42);
  t.u32(264, 777);
  expectSame(t, out.data());
  startMessage(out.data(), kMSG_CAR_BEST_REQUEST);
  writeTableRequest(out.data(), kMSG_CAR_BEST_REQUEST, 1, times);
  // The car-best request has the same layout without the 8-byte player block, so the expectation
  // is cut from 268 to 260 bytes and only the type and the course bits change.
  t.b.resize(260);
  t.u16(0, 18);
  t.u16(2, 1);
  expectSame(t, out.data());
}

TEST_F(PlayerDBMessages, CourseIndicesAndKeys) {
  // 14 is 4 * 3 + 2, so course 3 in reverse and dry; 15 is the same course wet, which sets
  // 0x01000000 in the key.
  EXPECT_EQ(courseKeyOfIndex(14), 0x10000003u);
  EXPECT_EQ(courseKeyOfIndex(15), 0x11000003u);
  EXPECT_EQ(courseIndexOfKey(0x10000003u), 14);
  EXPECT_EQ(courseIndexOfKey(0x11F00003u), 15) << "time of day does not count";
  EXPECT_EQ(courseIndexOfKey(0xFFFF00FFu), kNoCourseIndex);
  // The 32 indices are eight courses with four variants each, and each must come back from its key
  // unchanged.
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(courseIndexOfKey(courseKeyOfIndex(i)), i);
}

TEST_F(PlayerDBMessages, CarRecordLevelsAndStickers) {
  EXPECT_EQ(Vynt_DB_car::unpackLevels(0xFFFE), 0x7FFF) << "every level 7, mission type 0";
  // 0xFFFE has all fifteen level bits set and the mission bit clear. In Tune the levels sit in the
  // low fifteen bits, hence 0x7FFF.
  const uint16_t tune = Vynt_DB_car::unpackLevels(0xFFFE);
  cCarSpec c;
  c.Tune = tune;
  for (auto f : {cCarSpec::kTUNE_ENGINE, cCarSpec::kTUNE_BODY, cCarSpec::kTUNE_FOOTWORK, cCarSpec::kTUNE_EXHAUST,
                 cCarSpec::kTUNE_ELECTRICAL}) {
    EXPECT_EQ(c.getLevel(f), 7u);
  }
  EXPECT_EQ(c.getMissionType(), 0u);
  uint8_t wire[92];
  const cCarSpec spec = tunedCar();
  Vynt_DB_car::write(wire, spec, true);
  cCarSpec back;
  back.OptionFlags = 0;
  Vynt_DB_car::read(wire, back, true);
  EXPECT_EQ(back.Tune, spec.Tune);
  EXPECT_EQ(back.partsInfo[0], 0x1202);
  // The bits 0x10 to 0x80 are worked out from the four sticker ids on reading. tunedCar also sets
  // 0x20 in OptionFlags, but sticker 1 is 0xFF, so that bit must not come back.
  EXPECT_EQ(back.OptionFlags & 0xF0, 0x10) << "sticker 0 present, 1..3 not";
  EXPECT_EQ(back.plate.nLrgNumber, 1234);
  // A part the car database does not know for the car is dropped.
  le::put16(wire + 24, 0x7777);
  Vynt_DB_car::read(wire, back, true);
  EXPECT_EQ(back.partsInfo[0], 0xFF00);
}

TEST_F(PlayerDBMessages, UserRecordIntoThePlayer) {
  UserRecord r;
  r.u8(0, 5);  // kind 5: comment and team kept
  r.u8(1, 1);  // mobile mark
  r.u8(2, 7);
  // The team flag is split over two places: 0x34 here is the low byte and 0x12 at offset 13 the
  // high byte, together 0x1234.
  r.u8(3, 0x34);
  r.u32(4, 1001);
  r.u32(8, 66);
  r.u8(12, 9);
  r.u8(13, 0x12);
  r.u16(14, 45);
  r.u32(16, 500);
  r.u32(20, 600);
  r.u8(152, 1);
  r.u16(154, 0x321);
  r.u8(277, 4);
  r.u32(292, 0x7FFFFFFF);  // clamped
  r.u16(296, 12);
  r.u16(304, 3);
  r.u16(312, 2);
  r.text(1212, "TWENTY-FIVE-BYTE-NAME-XX");  // runs into the team name field
  // Written after the name, whose 24 characters reach into this field; in the other order the
  // name's tail would replace the team name.
  r.text(1232, "TEAM");
  r.text(1264, "COMMENT");
  r.u8(1296 + 4, 2);  // sticker layout
  // Slot 0: time 0 with wire flag 0x10; slot 1: a time with section group 01 02 03.
  r.u8(508, 0x10 | 0x02);
  r.u32(316 + 4, 77777);
  r.u16(444 + 2, 0x0105);
  // The reverse of the mapping in the update: 0x04 on the wire becomes 0x01 in the player's flags,
  // while 0x02 and 0x10 keep their places.
  r.u8(509, 0x04 | 0x02 | 0x10);
  // Slot 1's nine section bytes start at 549. The three bytes are joined with the highest first,
  // into 0x010203.
  r.u8(540 + 9, 0x01), r.u8(541 + 9, 0x02), r.u8(542 + 9, 0x03);
  // Result slots: rank 1 kind 0x05; rank 500 kind 0x15.
  r.u16(214, 1), r.u8(216, 0x05);
  r.u16(222, 500), r.u8(224, 0x15);
  cPlayerData d;
  d.homeAreaID = 9;
  d.drvFlags = 0x00000100;
  manager_->cardUpdateStamp = 1;
  DBcommon_into_PlayerData(&d, r.rec(), false);
  EXPECT_EQ(d.userID, 1001);
  EXPECT_EQ(d.teamID, 66);
  EXPECT_STREQ(d.teamName, "TEAM");
  EXPECT_EQ(d.teamFlag, 0x1234);
  EXPECT_EQ(d.drvPoint, cPlayerData::kDrvPointMax);
  EXPECT_EQ(d.driverClass.classIndex, 7);
  EXPECT_EQ(d.driverClass.points, 45);
  // 0x100 was set before and is kept; kind 5 adds 0x80000000 and the mobile mark 0x08000000.
  EXPECT_EQ(d.drvFlags, 0x00000100u | 0x80000000u | 0x08000000u | 1u);
  EXPECT_STREQ(d.driverName, "TWENTY-FIVE-BYTE-NAM") << "the 20-byte field, terminated";
  EXPECT_STREQ(d.battleComment, "COMMENT");
  EXPECT_EQ(d.teamSticker.layout, 2);
  EXPECT_EQ(d.netBattle.games, 12u);
  EXPECT_EQ(d.netBattle.curStreak, 3);
  EXPECT_EQ(d.storeBattle.curStreak, 2);
  EXPECT_EQ(d.avatar.catalogue.items[0], 0x321);
  EXPECT_EQ(d.avatar.frameId, 4);
  EXPECT_EQ(d.taRecords[0].carID, 0xFFFF);
  EXPECT_EQ(d.taRecords[0].time, 0u);
  EXPECT_EQ(d.taRecords[0].flags & 0x13, 0x10) << "a zero-time slot only takes bit 4";
  EXPECT_EQ(d.taRecords[1].time, 77777u);
  EXPECT_EQ(d.taRecords[1].carID, 0x0105);
  EXPECT_EQ(d.taRecords[1].flags & 0x13, 0x13);
  EXPECT_EQ(d.taRecords[1].sect[0], 0x010203u);
  EXPECT_EQ(manager_->cardUpdateStamp, 500u);
  EXPECT_EQ(manager_->serverUpdateStamp, 600u);
  EXPECT_EQ(d.eventProgress.triples[0].usValue, 0x7005 | 9 << 6);
  EXPECT_EQ(d.eventProgress.triples[0].ssValue, 1);
  EXPECT_EQ(d.eventProgress.triples[1].usValue, 0x3015);
}

TEST_F(PlayerDBMessages, UserRecordEdgeCases) {
  // Team id 0: no team whatever the record's team fields say.
  UserRecord team;
  team.u8(0, 5);
  team.u32(8, 0);
  team.text(1232, "GHOST TEAM");
  // Fills the whole sticker block from 1296 to 1447, so a byte taken over despite the team id of 0
  // would show in the encoded sticker.
  for (int i = 0; i < 152; ++i) team.u8(1296 + i, 0x5A);
  cPlayerData d;
  DBcommon_into_PlayerData(&d, team.rec(), nullptr);
  EXPECT_EQ(d.teamID, -1);
  EXPECT_STREQ(d.teamName, "");
  uint8_t sticker[152];
  d.teamSticker.encode(sticker);
  for (uint8_t b : sticker) ASSERT_EQ(b, 0);

  // Kind 2: flag 0x20000000, no comment, no team even with a valid team id.
  UserRecord kind2;
  kind2.u8(0, 2);
  kind2.u32(8, 55);
  kind2.text(1232, "REAL TEAM");
  kind2.text(1264, "HELLO");
  kind2.u8(1296 + 4, 3);
  cPlayerData k;
  k.drvFlags = 0;
  DBcommon_into_PlayerData(&k, kind2.rec(), nullptr);
  EXPECT_NE(k.drvFlags & 0x20000000u, 0u);
  EXPECT_STREQ(k.battleComment, "");
  EXPECT_EQ(k.teamID, -1);
  EXPECT_STREQ(k.teamName, "");
  EXPECT_EQ(k.teamSticker.layout & 0xFF, 0);

  // Extra flags bits 0 and 3: exactly 0x00800000.
  UserRecord extra;
  extra.u8(0, 5);
  extra.u8(1, 1);
  extra.u8(1448, 0x09);
  cPlayerData e;
  // All bits start set, and kind 5 with a mobile mark would normally add flags of its own. None of
  // it survives, so the extra byte replaces the flags here instead of adding to them.
  e.drvFlags = 0xFFFFFFFFu;
  DBcommon_into_PlayerData(&e, extra.rec(), nullptr);
  EXPECT_EQ(e.drvFlags, 0x00800000u);
}

TEST_F(PlayerDBMessages, GarageFromAReplyIsBounded) {
  // A car count of 9 adds three cars at most; an unknown car is refused by the garage.
  Reply reply(22);
  reply.u16(2, 9);
  const uint16_t ids[3] = {0x0105, 0x0999, 0x0307};
  for (int c = 0; c < 3; ++c) {
    cCarSpec spec = car(ids[c]);
    spec.uBgtSeqID = static_cast<uint16_t>(10 + c);
    spec.OptionFlags = 0x08;
    reply.car(1456 + 92 * c, spec);
    reply.u16(1830 + 2 * c, 20 + c);
    reply.u16(1836 + 2 * c, 10 + c);
  }
  reply.u8(1732, 4);
  reply.u16(1734, 0x1201);
  // Four ids for each car slot of the reply, the refused car's included, so the last four belong
  // to car 0x0307. They give 0x10 and 0x20, hence the 0x30 below.
  const uint8_t stickers[12] = {1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 2, 0xFF, 0xFF};
  cGarage g;
  // The result counts the slots read from the reply and not the cars accepted: 0x0999 is among the
  // 3 although the garage ends up with 2.
  EXPECT_EQ(readGarageCars(reply.data(), reply.size(), 22, g, stickers), 3);
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(g.cars[0].nCarID, 0x0105);
  EXPECT_EQ(g.cars[0].uBtlCount, 20);
  EXPECT_EQ(g.cars[0].OptionFlags, 0x10) << "sticker bit set, 0x08 cleared";
  EXPECT_EQ(g.cars[1].nCarID, 0x0307);
  // This car was third in the reply and must take that slot's wins, 10 + 2 = 12, and not the 11 of
  // the refused car before it.
  EXPECT_EQ(g.cars[1].uBtlWin, 12);
  EXPECT_EQ(g.cars[1].OptionFlags, 0x30);
  EXPECT_EQ(g.carsBought, 12);
  EXPECT_EQ(g.stockBounds[0], 4);
  EXPECT_EQ(g.stockIds[0], 0x1201);
  // Short replies are refused.
  cGarage empty;
  EXPECT_EQ(readGarageCars(reply.data(), 1000, 22, empty, nullptr), 0);
  EXPECT_EQ(empty.count, 0);
}

TEST_F(PlayerDBMessages, RankingTablesFromReplies) {
  // A ten-best answer naming 7 tables holds three; one has course index 40 and is skipped.
  Reply ten(17);
  ten.u16(2, 7);
  ten.u16(4, 3);
  ten.u16(4 + 416, 40);
  ten.u16(4 + 832, 31);
  sTenBestTable tables[3];
  // Accepted tables are stored without gaps: the second is skipped, so the reply's third table
  // lands in tables[1].
  EXPECT_EQ(readTenBest(ten.data(), ten.size(), tables), 2);
  EXPECT_EQ(tables[0].courseIndex, 3);
  EXPECT_EQ(tables[1].courseIndex, 31);
  // Three tables end at 4 + 3 * 416 = 1252, so this length is one byte too small.
  EXPECT_EQ(readTenBest(ten.data(), 1251, tables), -1) << "short";
  Reply car(19);
  car.u16(2, 5);
  car.u16(4, 20);
  sCarBestTable table;
  EXPECT_EQ(readCarBest(car.data(), car.size(), &table), 1);
  EXPECT_EQ(table.courseIndex, 20);
  // 32 is the first index out of range. The reply is then read as holding no table, which gives 0
  // and not the -1 of a short ten-best reply.
  car.u16(4, 32);
  EXPECT_EQ(readCarBest(car.data(), car.size(), &table), 0);

  // A wire record: a 25-byte name is cut to 19 and a NUL; marks 1/0 give 0x81.
  uint8_t wire[52] = {};
  le::put32(wire, 0x4444);
  le::put32(wire + 4, 65432);
  le::put32(wire + 8, 0x5000);
  le::put16(wire + 12, 0x0203);
  wire[14] = 1;
  wire[15] = 0;
  wire[16] = 22;
  // Fills the 20-byte field completely, with no NUL in it. strName keeps 19 letters so that its
  // own terminator fits.
  std::memcpy(wire + 20, "ABCDEFGHIJKLMNOPQRSTUVWXY", 20);
  cRanker r;
  // Garbage first, so that the fields checked below, and the name's terminator, must have been
  // written by rankerFromWire.
  std::memset(&r, 0xEE, sizeof r);
  rankerFromWire(r, wire, false);
  EXPECT_STREQ(r.strName, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(r.ucFlags, 0x81);
  EXPECT_EQ(r.ulValue, 0x4444u);
  EXPECT_EQ(r.ulTotal, 65432u);
  EXPECT_EQ(r.ulDate, 0x5000u);
  EXPECT_EQ(r.usCarId, 0x0203);
  EXPECT_EQ(r.ucArea, 22);
  uint8_t back[52] = {};
  rankerToWire(back, r, false);
  EXPECT_EQ(back[14], 1);
  EXPECT_EQ(back[15], 0);
  // Only the 20 bytes before the name are compared, because the name lost its twentieth letter on
  // the way in.
  EXPECT_EQ(std::memcmp(back, wire, 20), 0);
}

TEST_F(PlayerDBMessages, OpponentRecord) {
  Reply r(24);
  r.u8(2, 5);
  r.u32(4, 3003);
  r.u32(8, 12);
  r.u8(12, 9);
  r.u8(13, 8);
  r.u8(14, 1);
  r.text(272, "RIVAL");
  r.text(292, "RIVAL TEAM");
  r.text(324, "HI");
  r.u8(360 + 4, 1);  // the team has a sticker
  // Above the limit, so the stored story rounds are 99.
  r.u8(359, 150);
  cCarSpec spec = car(0x0203);
  spec.OptionFlags = 0;
  r.car(180, spec);
  r.u8(612 + 4 * 2, 7);  // stickers of car index 2
  r.u8(613 + 4 * 2, 0xFF);
  r.u8(614 + 4 * 2, 0xFF);
  r.u8(615 + 4 * 2, 0xFF);
  r.u16(546 + 4, 1), r.u8(546 + 6, 0x25);  // rank 1, kind 0x25: the region of area 9
  cPlayerData d;
  d.drvFlags = 0;
  ASSERT_TRUE(readEnemy(r.data(), r.size(), d, 2));
  EXPECT_EQ(d.userID, 3003);
  EXPECT_STREQ(d.driverName, "RIVAL");
  EXPECT_STREQ(d.battleComment, "HI");
  EXPECT_EQ(d.storyRounds, 99);
  EXPECT_EQ(d.drvFlags, 0x08000000u);
  ASSERT_EQ(d.garage.count, 1);
  EXPECT_EQ(d.garage.current, 0);
  EXPECT_EQ(d.garage.cars[0].EvStickerID[0], 7);
  EXPECT_EQ(d.garage.cars[0].OptionFlags, 0x10 | 0x08 | 0x07);
  // Rank 1 gives 0x7000 as in the user record. Kind 0x25 puts the region of the home area into the
  // six bits of 0x0FC0, where kind 0x05 puts the area itself.
  EXPECT_EQ(d.eventProgress.triples[0].usValue,
            static_cast<uint16_t>(0x7025 | (cPrefNameDB::getRegionNo(9) << 6 & 0x0FC0)));
  // A length of 627 is refused, although the same reply was read at its full size above.
  EXPECT_FALSE(readEnemy(r.data(), 627, d, 0));
}

}  // namespace
}  // namespace playerdata_test
