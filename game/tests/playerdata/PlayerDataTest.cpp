// The player record's defaults, the card record's field map through the manager's translation
// (a record written byte by byte here, decoded and encoded back), its packed values at their
// edges, the two version conversions, and the prefecture table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/playerdata/PlayerDataManager_local.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/tests/playerdata/PlayerDataFixture.h"

namespace playerdata_test {
namespace {

// Six two-byte characters, so 12 bytes before the NUL. The init test compares those 12 and then
// checks driverName[12] for the terminator.
constexpr char kPlayerName[] = "\x82\x6F\x82\x6B\x82\x60\x82\x78\x82\x64\x82\x71";  // ＰＬＡＹＥＲ
// Each id must fit in 12 bits. The first four have a zero top nibble and the last three have 1, 5
// and F, so a nibble packed into the wrong place shows up.
constexpr int32_t kItems[7] = {0x018, 0x08D, 0x0B3, 0x0E1, 0x170, 0x5A5, 0xFFE};

// ---- The fresh record ----

TEST(PlayerDataInit, DefaultsAndTheServiceValues) {
  StoreValues values;
  // 68 characters, more than the 64-byte storeName can take. Init has to keep 63 of them and write
  // the NUL at index 63.
  values.store = std::string(64, 'S') + "TAIL";
  values.place = 0x1F00A;
  iOnlineValues::install(&values);
  cPlayerData d;
  // The fields are dirtied first, so the checks below prove that init() resets them and do not
  // just see what construction left there.
  d.userID = 5;
  d.taRecords[3].flags = 0x1F;
  d.taRecords[3].time = 77;
  d.garage.count = 2;
  d.init();
  // The service pointer refers to a local object, so it is taken out before that object dies and
  // before a later test expects to run without a service.
  iOnlineValues::install(nullptr);

  EXPECT_EQ(d.userID, -1);
  EXPECT_EQ(d.teamID, -1);
  EXPECT_EQ(d.firstCardID, -1);
  EXPECT_EQ(d.cardID, 0);
  EXPECT_EQ(d.garage.count, 0);
  EXPECT_EQ(d.garage.current, -1);
  EXPECT_EQ(std::memcmp(d.driverName, kPlayerName, 12), 0);
  EXPECT_EQ(d.driverName[12], '\0');
  EXPECT_EQ(std::strlen(d.storeName), 63u) << "cut to 63 bytes";
  EXPECT_EQ(d.storeName[63], '\0');
  EXPECT_EQ(d.issuedStore, 0x1F00A);
  EXPECT_EQ(d.homeAreaID, 13);
  EXPECT_EQ(d.storeAreaID, 13);
  EXPECT_EQ(d.param150, 150);
  EXPECT_EQ(d.shopExecDisparity, 2);
  EXPECT_EQ(d.prevShopExecMode, 255);
  // The records lose car and times; their flags stay.
  EXPECT_EQ(d.taRecords[3].carID, 0xFFFF);
  EXPECT_EQ(d.taRecords[3].time, 0u);
  EXPECT_EQ(d.taRecords[3].flags, 0x1F);
}

// init() is not called here: construction alone must give these values. Area 53 is the last record
// of the prefecture table, the one that out-of-range indices fall back to.
TEST(PlayerDataInit, WithoutAServiceTheOfflineStore) {
  cPlayerData d;
  EXPECT_STREQ(d.storeName, "");
  EXPECT_EQ(d.issuedStore, 0xF000);
  EXPECT_EQ(d.homeAreaID, 53);
}

// ---- The field map ----

// A record of every field, written at the offsets of the field map.
Bytes goldenRecord() {
  Bytes r;
  r.u16(0x000, 0x5210);
  r.u16(0x002, 0x1234);
  r.u32(0x004, 12345678);
  r.u16(0x008, 13);
  r.u8(0x00A, 1);
  r.u32(0x00C, 0x777);
  r.text(0x010, "STORE-A");
  // A 24-bit value fills 0x050 to 0x052 and leaves 0x053 to the class index that follows.
  r.u24(0x050, 0xA5B6C7);
  r.u8(0x053, 7);
  r.u8(0x055, 1);
  r.u8(0x056, 2);
  r.u8(0x057, 4);
  // Two nibbles share this byte: the class state is the low one (1) and the counter the high one
  // (2).
  r.u8(0x058, 0x21);
  r.u8(0x059, 0x9A);
  r.u24(0x05A, 0x012345);
  r.u24(0x05D, 66);
  r.u32(0x060, 0x55);
  r.u32(0x064, 0x600);
  r.u32(0x068, 0xBEEF);
  r.u32(0x06C, 0xA0C3);
  r.u32(0x070, 123456789);
  // Seven 12-bit ids: even ones in a byte and the low nibble after it, odd ones in the high
  // nibble and the byte after.
  for (int k = 0; k < 7; ++k) {
    // Two ids share three bytes, so the group starts at 0x74, 0x77, 0x7A and 0x7D. For k = 5 the
    // base is 0x7A: id 0x5A5 puts its low nibble 5 in the high half of 0x7B and 0x5A in 0x7C.
    const size_t b = 0x74 + 3 * (k / 2);
    if (k % 2 == 0) {
      r.u8(b, kItems[k] & 0xFF);
      // The middle byte belongs to both ids of a pair, so each write masks in the other's nibble.
      // Without the mask the second id would wipe out part of the first.
      r.u8(b + 1, (r.b[b + 1] & 0xF0) | (kItems[k] >> 8));
    } else {
      r.u8(b + 1, (r.b[b + 1] & 0x0F) | (kItems[k] & 0x0F) << 4);
      r.u8(b + 2, kItems[k] >> 4);
    }
  }
  r.text(0x080, "TEAM-X");
  r.text(0x0A0, "ABCDEFGHIJKLM");
  cCarSpec a = PlayerDataFixture::car(0x0105);
  a.nColorIdx = 3;
  a.uBtlCount = 9;
  cCarSpec b = PlayerDataFixture::car(0x0203);
  b.OptionFlags = 0x0007;
  r.car(0, a);
  r.car(1, b);
  r.u16(0x23A, 0x8421);
  r.u8(0x23C, 42);
  r.u8(0x23D, 7);
  // Each word gets a different value, so a swapped or shifted index is noticed. The twelve words
  // end at 0x26E, exactly where the conquered mask begins.
  for (int i = 0; i < 12; ++i) r.u32(0x23E + 4 * i, 0x11111111u * static_cast<uint32_t>(i) + 1);
  r.u16(0x26E, 0x0ABC);
  // 0xFFFF as the car id marks a slot without a record. All 48 slots start empty, and slots 0 and
  // 5 are filled in afterwards.
  for (int i = 0; i < 48; ++i) r.u16(0x330 + 2 * i, 0xFFFF);
  // Slot 0: time 0x123456, flags 0x0B, sections 0x1ABCD, 0x0BEEF, 0x11234 (bits 16 of the first
  // and third in slot-byte bits 4 and 6). Slot 5: no time, flags 0x06.
  r.u32(0x270, 0x123456 | (0x0Bu | 0x10 | 0x40) << 24);
  r.u16(0x330, 0x0105);
  // The low 16 bits of the three section times, high byte first: 0xAB 0xCD is 0xABCD, and with bit
  // 4 of the slot byte set it reads back as 0x1ABCD.
  const uint8_t blob[6] = {0xAB, 0xCD, 0xBE, 0xEF, 0x12, 0x34};
  std::memcpy(&r.b[0x414], blob, 6);
  r.u32(0x270 + 4 * 5, 0x06u << 24);
  r.u16(0x330 + 2 * 5, 0x0203);
  r.u32(0x390, 100);
  r.u32(0x394, 60);
  // Bit 15 says that the current streak is one of losses and the lower bits hold the no-contest
  // count, so 0x8005 decodes to a losing streak and 5.
  r.u16(0x398, 0x8005);
  r.u16(0x39A, 3);
  r.u16(0x39C, 9);
  // The store battles repeat the 14-byte layout of the net battles at 0x390, here with the streak
  // bit clear.
  r.u32(0x39E, 20);
  r.u32(0x3A2, 11);
  r.u16(0x3A6, 2);
  r.u16(0x3A8, 1);
  r.u16(0x3AA, 4);
  r.u8(0x3AC, 2);
  r.u8(0x3AD, 1);
  // Only the first four of the 45 stock ids are used, alternating 0x1201 and 0x1202. The rest hold
  // 0xFFFF for empty, and the array ends right before the bounds at 0x410.
  for (int i = 0; i < 45; ++i) r.u16(0x3B6 + 2 * i, i < 4 ? 0x1201 + (i & 1) : 0xFFFF);
  r.u8(0x410, 2);
  r.u8(0x411, 4);
  return r;
}

class CardRecordMap : public PlayerDataFixture {};

// Checks both directions of the translation. The named fields are compared after decoding, then
// the record is encoded again and must match the golden bytes one for one, which also covers bytes
// that no field check mentions.
TEST_F(CardRecordMap, GoldenRecordDecodesAndEncodesBack) {
  card_.insert(cCardIF::kCARD_DATA, 0x4444, 30);
  const Bytes golden = goldenRecord();
  setImage(golden);
  player_->init();
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  const cPlayerData& p = *player_;

  EXPECT_EQ(p.userID, 12345678);
  EXPECT_EQ(p.homeAreaID, 13);
  EXPECT_STREQ(p.driverName, "ABCDEFGHIJKLM");
  EXPECT_EQ(p.driverClass.classIndex, 7);
  EXPECT_EQ(p.driverClass.state, 1);
  EXPECT_EQ(p.driverClass.counter, 2);
  EXPECT_EQ(p.driverClass.points, 66);
  EXPECT_EQ(p.drvFlags, 0xA0C3u);
  EXPECT_EQ(p.drvPoint, 123456789);
  EXPECT_EQ(p.totalRace, 0x012345u);
  EXPECT_EQ(p.firstCardID, 0x600);
  EXPECT_EQ(p.avatarPoint, 0x9A);
  EXPECT_EQ(p.avatar.bodyType, 1);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(p.avatar.catalogue.items[k], kItems[k]) << k;
  // The option word lives outside the player record. The card holds just its low 24 bits, so the
  // top byte is masked off.
  EXPECT_EQ(manager_local::optionWord() & 0xFFFFFF, 0xA5B6C7u);
  EXPECT_EQ(p.storyFlag, 0x8421u);
  EXPECT_EQ(p.storyRounds, 42);
  EXPECT_EQ(p.rivalChallengeCtr, 7);
  EXPECT_EQ(p.rivalStatus.ulConqueredMask, 0x0ABCu);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.rivalStatus.aulStatus[i], 0x11111111u * i + 1) << i;
  EXPECT_EQ(p.taRecords[0].carID, 0x0105);
  EXPECT_EQ(p.taRecords[0].time, 0x123456u);
  EXPECT_EQ(p.taRecords[0].flags, 0x5B) << "the whole slot byte";
  EXPECT_EQ(p.taRecords[0].sect[0], 0x1ABCDu);
  EXPECT_EQ(p.taRecords[0].sect[1], 0x0BEEFu);
  EXPECT_EQ(p.taRecords[0].sect[2], 0x11234u);
  EXPECT_EQ(p.taRecords[0].extra[0], 0xFFFF);
  EXPECT_EQ(p.taRecords[5].time, 0u);
  EXPECT_EQ(p.taRecords[5].flags, 0x06);
  EXPECT_EQ(p.taRecords[1].carID, 0xFFFF);
  EXPECT_EQ(p.netBattle.games, 100u);
  EXPECT_EQ(p.netBattle.wins, 60u);
  EXPECT_EQ(p.netBattle.noContest, 5u);
  EXPECT_EQ(p.netBattle.curStreakIsLoss, 1);
  EXPECT_EQ(p.netBattle.curStreak, 3);
  EXPECT_EQ(p.netBattle.maxStreak, 9);
  EXPECT_EQ(p.storeBattle.games, 20u);
  EXPECT_EQ(p.storeBattle.curStreakIsLoss, 0);
  EXPECT_EQ(p.storeBattle.maxStreak, 4);
  EXPECT_EQ(p.garage.carsBought, 4);
  EXPECT_EQ(p.shopExecDisparity, 2);
  EXPECT_EQ(p.prevShopExecMode, 1);
  ASSERT_EQ(p.garage.count, 2);
  EXPECT_EQ(p.garage.current, 1);
  EXPECT_EQ(p.garage.cars[0].nCarID, 0x0105);
  EXPECT_EQ(p.garage.cars[0].nColorIdx, 3);
  EXPECT_EQ(p.garage.cars[1].OptionFlags, 0x0007);
  EXPECT_EQ(p.garage.stockBounds[0], 2);
  EXPECT_EQ(p.garage.stockIds[1], 0x1202);
  EXPECT_EQ(p.garage.stockIds[4], 0xFFFF);

  // The team comes from the server's copy, not from the card.
  EXPECT_EQ(p.teamID, -1);
  EXPECT_STREQ(p.teamName, "");
  // Encoding takes the team from the player record, which decoding left empty. These three values
  // match the golden bytes at 0x060, 0x080 and 0x068; without them the comparison below would fail
  // there.
  player_->teamID = 0x55;
  player_->setTeamName("TEAM-X");
  player_->teamFlag = 0xBEEF;

  // Cleared right before the sync, so a flag seen afterwards can only come from the sync itself.
  manager_->printFlags = 0;
  manager_->syncCardData(0);
  EXPECT_EQ(manager_->printFlags, 0u) << "nothing on the face changed";
  const std::vector<uint8_t> back = image();
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], golden.b[i]) << "byte 0x" << std::hex << i;
}

// Values too large for their packed fields must saturate, not wrap, and must not spill into
// neighbouring bytes.
TEST_F(CardRecordMap, EdgesOfThePackedValues) {
  card_.insert(cCardIF::kCARD_DATA, 0x4444, 30);
  setImage(goldenRecord());
  player_->init();
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  player_->setDriverName("ABCDEFGHIJKLMNOPQRST");  // 20 bytes
  // One more than 24 bits can hold. Cutting off the high bits would store 0; the expected result
  // is 0xFFFFFF.
  player_->totalRace = 0x1000000;
  player_->driverClass.state = 3;
  // The counter has four bits, so 20 is stored as 15 and the byte becomes 0xF3 with state 3.
  // Masking would have given 4 and 0x43.
  player_->driverClass.counter = 20;
  player_->driverClass.points = 0x1234567;
  sTimeAttackRecord& empty = player_->taRecords[7];
  empty.carID = 0x0307;
  empty.time = 0;
  empty.flags = 0x1D;
  // With a time of 0 the sections are not stored: the six section bytes stay zero and this bit 16
  // is not merged into the slot byte.
  empty.sect[0] = 0x1FFFF;
  sTimeAttackRecord& high = player_->taRecords[8];
  high.carID = 0x0105;
  high.time = 0x1000001;  // above 24 bits: the largest time
  high.flags = 0x02;
  high.sect[0] = 0x1ABCD;
  high.sect[1] = 0x00010;
  // Only bit 16 is set, so the section's two bytes are zero and the whole value rests on bit 6 of
  // the slot byte. Together with section 0 the flags 0x02 become 0x52.
  high.sect[2] = 0x10000;
  manager_->syncCardData(0);
  Bytes c;
  c.b = image();

  EXPECT_EQ(std::memcmp(&c.b[0xA0], "ABCDEFGHIJKLM", 13), 0);
  EXPECT_EQ(c.b[0xAD], 0) << "the 14th byte is the NUL";
  EXPECT_EQ(c.get32(0x05A) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(c.b[0x058], 0xF3);
  EXPECT_EQ(c.get32(0x05D) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(c.get32(0x270 + 4 * 7), 0x1Du << 24) << "flags alone in the slot byte";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.b[0x414 + 6 * 7 + i], 0) << i;
  EXPECT_EQ(c.get32(0x270 + 4 * 8), 0xFFFFFFu | (0x02u | 0x10 | 0x40) << 24);
  const uint8_t blob[6] = {0xAB, 0xCD, 0x00, 0x10, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(&c.b[0x414 + 6 * 8], blob, 6), 0);

  // Read back: the section's bit 16 comes from the slot byte.
  cPlayerData again;
  // Given a record, the manager decodes into it; with nullptr, as above, it fills the current
  // player. A fresh record keeps the values set by hand from hiding a decoding error.
  manager_->applyCardData(&again);
  manager_->applyCardDataEx(&again);
  EXPECT_EQ(again.taRecords[8].sect[0], 0x1ABCDu);
  EXPECT_EQ(again.taRecords[8].sect[1], 0x00010u);
  EXPECT_EQ(again.taRecords[8].sect[2], 0x10000u);
  // Flag bit 4 is section 1's bit 16 as well.
  EXPECT_EQ(again.taRecords[7].sect[0], 0x10000u);
  // Slot 7 was written with flags 0x1D, where bit 4 is set and bit 5 is clear. Only the first
  // section therefore reads back a bit 16, although no section was stored.
  EXPECT_EQ(again.taRecords[7].sect[1], 0u);
  EXPECT_EQ(again.taRecords[7].flags, 0x1D);
}

// Card bytes are outside data: counts, indices and texts stay inside the record.
TEST_F(CardRecordMap, OutOfRangeCardBytes) {
  card_.insert(cCardIF::kCARD_DATA, 0x4444, 30);
  Bytes r = goldenRecord();
  // The garage holds three cars, so a count of 200 becomes 3 and the current index 9 becomes 2,
  // the last car.
  r.u8(0x056, 200);  // cars
  r.u8(0x055, 9);    // current car
  r.u16(0x008, 200);
  r.car(2, PlayerDataFixture::car(0x0307));
  // All 14 bytes of the name field are filled. Decoding must stop after 13 and end the string
  // itself, or it would read on into the car data.
  for (size_t i = 0x0A0; i < 0x0AE; ++i) r.b[i] = 'N';  // no NUL
  for (size_t i = 0x080; i < 0x0A0; ++i) r.b[i] = 'T';
  r.u32(0x070, 0xFFFFFFF0u);  // a negative point count
  setImage(r);
  // More courses than the twelve status words can serve. The marker put in slNewlyConquered below
  // shows whether the copy ran past the array.
  courses_->slCourseCountPositive = 40;
  player_->init();
  player_->rivalStatus.slNewlyConquered = 0x5A5A;
  manager_->applyCardData(nullptr);
  EXPECT_EQ(player_->garage.count, 3);
  EXPECT_EQ(player_->garage.current, 2);
  EXPECT_EQ(player_->homeAreaID, 200) << "the card's value, named as the unknown area";
  EXPECT_STREQ(cPrefNameDB::getPrefName(player_->homeAreaID), cPrefNameDB::getPrefName(cPrefNameDB::kUnknownPref));
  EXPECT_EQ(std::strlen(player_->driverName), 13u);
  EXPECT_EQ(player_->drvPoint, 0);
  EXPECT_EQ(player_->rivalStatus.slNewlyConquered, 0x5A5A) << "twelve words at most";
  EXPECT_EQ(player_->rivalStatus.aulStatus[11], 0x11111111u * 11 + 1);
  // Still positive as a signed 32-bit number, so this tests the upper limit of 999999999 and not
  // the negative case above. The basic-only path has to apply the same limit.
  r.u32(0x070, 1500000000u);
  setImage(r);
  manager_->applyCardDataBasicOnly(nullptr);
  EXPECT_EQ(player_->drvPoint, 999999999);
}

// ---- Versions ----

TEST_F(CardRecordMap, PreviousVersionClearsBattlesAndSetsTheRegion) {
  system_.slCardRegion = 1;
  card_.insert(cCardIF::kCARD_DATA, 0x4444, 30);
  card_._flag = 0x0F380000;
  Bytes r = goldenRecord();
  r.u16(0x000, 0x5200);
  r.u32(0x06C, 0x0043);  // bit 7 clear
  setImage(r);
  player_->init();
  manager_->applyCardData(nullptr);
  // Set after decoding, so that the conversion has something to clear in the player record as well
  // as in the card image.
  player_->garage.cars[0].uBtlWin = 4;
  player_->garage.cars[1].nRunCount = 12;
  player_->powerOffCount = 3;
  player_->netCutCount = 2;
  player_->cheatPenalty = 1;
  ASSERT_TRUE(manager_->updateCardVersion());

  // The expectation starts as a copy of the input, so any byte changed beyond those listed here
  // fails the comparison.
  Bytes expected = r;
  expected.u16(0x000, 0x5210);
  expected.u32(0x06C, 0x00C3);
  // 28 bytes: the net and store battle blocks of 14 bytes each. The byte at 0x3AC right after them
  // must survive.
  for (size_t i = 0x390; i < 0x3AC; ++i) expected.b[i] = 0;
  for (int s = 0; s < 2; ++s) {
    cCarSpec spec;
    // The car is decoded, its counters are zeroed and it is encoded again, so the test needs no
    // offsets inside the 96-byte car block.
    ASSERT_TRUE(spec.read(&r.b[0x0B0 + 96 * s], 96));
    spec.uBtlCount = spec.uBtlWin = spec.nRunCount = 0;
    expected.car(s, spec);
  }
  EXPECT_EQ(image(), expected.b);
  EXPECT_EQ(player_->netBattle.games, 0u);
  EXPECT_EQ(player_->storeBattle.wins, 0u);
  EXPECT_EQ(player_->garage.cars[0].uBtlWin, 0);
  EXPECT_EQ(player_->garage.cars[1].nRunCount, 0);
  EXPECT_EQ(player_->powerOffCount, 0);
  EXPECT_EQ(player_->netCutCount, 0);
  EXPECT_EQ(player_->cheatPenalty, 0);
  EXPECT_NE(player_->drvFlags & 0x80, 0u);
  EXPECT_EQ(card_.cheatClears, 3);
}

TEST_F(CardRecordMap, PredecessorConversion) {
  // The class decides the points after the conversion: class 16 ends with 5, class 9 with 25.
  // Everything else expected is the same for both.
  for (uint8_t cls : {uint8_t{16}, uint8_t{9}}) {
    SCOPED_TRACE(cls);
    system_.slCardRegion = 1;
    card_.insert(cCardIF::kCARD_NEW, 0x5555, 50);
    card_._flag = 0x1234;
    const Bytes old = predecessorRecord(cls);
    // The old image has to be in place before the basic copy, and that copy comes before the
    // version update, which finishes the conversion.
    std::memcpy(manager_->plevoImage, old.b.data(), cCardRecord::kPlevoSize);
    manager_->copyBasicCardDataFromPlevo();
    ASSERT_TRUE(manager_->updateCardVersion());

    Bytes expected;
    // Everything in front of the cars is carried over first; the lines below then overwrite the
    // fields that the conversion resets or replaces.
    std::memcpy(expected.b.data(), old.b.data(), 0x0B0);
    expected.u16(0x000, 0x5210);
    expected.u16(0x002, 0x2345);
    // All 64 bytes are cleared before the new name goes in, so no tail of the old store name stays
    // in the expectation.
    std::memset(&expected.b[0x010], 0, 64);
    expected.text(0x010, "STORE-B");
    expected.u8(0x057, 2);
    expected.u8(0x059, 0);
    expected.u24(0x05A, 0);
    expected.u24(0x05D, cls == 16 ? 5 : 25);
    expected.u8(0x058, 0);
    expected.u32(0x060, 0xFFFFFFFF);
    expected.u32(0x068, 0);
    std::memset(&expected.b[0x080], 0, 32);
    expected.u32(0x070, 0);
    // The mask keeps only bits 1 and 2 of the top byte: 0xFF0000FF becomes 0x060000FF. Bit 7 is
    // already set in this input, so the final OR changes nothing here.
    expected.u32(0x06C, (0xFF0000FFu & 0x06FFFFFFu) | 0x80);
    for (int s = 0; s < 3; ++s) {
      cCarSpec spec;
      ASSERT_TRUE(spec.read(&old.b[0x0B0 + 96 * s], 96));
      spec.nRunCount = spec.uBtlCount = spec.uBtlWin = 0;
      spec.OptionFlags = 0x0005;
      for (uint8_t& id : spec.EvStickerID) id = 0xFF;
      spec.uBgtSeqID = static_cast<uint16_t>(s + 1);
      expected.car(s, spec);
    }
    expected.u8(0x410, 0xFF);
    expected.u8(0x411, 0xFF);
    for (int i = 0; i < 45; ++i) expected.u16(0x3B6 + 2 * i, 0xFFFF);
    expected.u32(0x00C, 0x0ABC);
    // The id of the newly inserted card becomes the first card id.
    expected.u32(0x064, 0x5555);
    EXPECT_EQ(image(), expected.b);
    EXPECT_EQ(card_._flag, 0u);
  }
}

TEST_F(CardRecordMap, OtherVersionsAreLeftAlone) {
  // The first is the current version, the other two are not convertible. Each must return false
  // without changing a single byte.
  for (uint16_t version : {uint16_t{0x5210}, uint16_t{0x1000}, uint16_t{0x4108}}) {
    Bytes r = goldenRecord();
    r.u16(0x000, version);
    setImage(r);
    EXPECT_FALSE(manager_->updateCardVersion()) << version;
    EXPECT_EQ(image(), r.b);
  }
}

TEST_F(CardRecordMap, NewInterimAndOfflineToOnlineSetUps) {
  Bytes r = goldenRecord();
  // 0xF000 is the store number a player record gets without a service. Here it marks a card issued
  // offline, whose store number and name are replaced.
  r.u16(0x002, 0xF000);
  setImage(r);
  player_->userID = 31337;
  manager_->convertOfflineToOnlineCard();
  Bytes c;
  c.b = image();
  EXPECT_EQ(c.get32(0x004), 31337u);
  EXPECT_EQ(c.get16(0x002), 0x2345u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "STORE-B");

  r.u16(0x002, 0x0777);
  setImage(r);
  manager_->convertOfflineToOnlineCard();
  c.b = image();
  EXPECT_EQ(c.get16(0x002), 0x0777u) << "a store is kept when the card was issued online";
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "STORE-A");
}

// ---- The prefecture table ----

TEST(PrefNameDB, RecordsRegionsAndCaps) {
  int prefectures = 0, abroad = 0;
  for (int i = 0; i < cPrefNameDB::kPrefCount; ++i) {
    const sPrefInfo& info = cPrefNameDB::_saPrefInfoArray[i];
    ASSERT_NE(info.pszPrefName, nullptr) << i;
    ASSERT_NE(info.pszRegionName, nullptr) << i;
    // Indices 0 to 46 use regions 0 to 7, 47 to 52 use 9 to 14 and the last record uses 15. Region
    // 8 has a name but no record.
    if (i < 47) {
      ++prefectures;
      EXPECT_GE(info.slRegionNo, 0) << i;
      EXPECT_LE(info.slRegionNo, 7) << i;
      EXPECT_STREQ(info.pszAreaLabel, "JPN") << i;
      EXPECT_STREQ(cPrefNameDB::getRegionName(info.slRegionNo), info.pszRegionName) << i;
    } else if (i < 53) {
      ++abroad;
      EXPECT_GE(info.slRegionNo, 9) << i;
      EXPECT_LE(info.slRegionNo, 14) << i;
    }
  }
  EXPECT_EQ(prefectures, 47);
  EXPECT_EQ(abroad, 6);
  const sPrefInfo& last = cPrefNameDB::_saPrefInfoArray[53];
  EXPECT_STREQ(last.pszPrefName, "\x81\x96\x81\x96\x81\x96");  // ＊＊＊
  EXPECT_EQ(last.slRegionNo, 15);
  EXPECT_STREQ(cPrefNameDB::_aszRegionNameArray[8], "JPN");
  EXPECT_STREQ(cPrefNameDB::_aszRegionNameArray[15], "***");
  // Addresses are compared, so one past the end, a negative index and a far one must all return
  // the last record itself, not a copy.
  EXPECT_EQ(&cPrefNameDB::getPrefInfo(54), &last);
  EXPECT_EQ(&cPrefNameDB::getPrefInfo(-1), &last);
  EXPECT_EQ(&cPrefNameDB::getPrefInfo(200), &last);
  EXPECT_STREQ(cPrefNameDB::getRegionName(99), "***");
  EXPECT_EQ(cPrefNameDB::instance().getAreaWord(12), static_cast<uint32_t>(cPrefNameDB::_saPrefInfoArray[12].slRegionNo));
  EXPECT_EQ(cPrefNameDB::instance().getAreaWord(300), 15u);
  // The display order is a permutation of the records.
  std::vector<int> seen(cPrefNameDB::kPrefCount, 0);
  for (const sPrefInfo& info : cPrefNameDB::_saPrefInfoArray) {
    // The range is asserted before the value is used as an index, since a bad order would
    // otherwise write outside the vector.
    ASSERT_GE(info.slOrder, 0);
    ASSERT_LT(info.slOrder, cPrefNameDB::kPrefCount);
    ++seen[info.slOrder];
  }
  // Each position must be counted exactly once: a duplicate would show as 2 and leave another
  // position at 0.
  for (int n : seen) EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace playerdata_test
