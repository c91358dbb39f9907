// The card record container: its CRC blocks, the region table and the penalty counters of the
// flag word; and the card error table.
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/tests/playerdata/CardUnitFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace card_test {
namespace {

TEST(CardRecord, CrcCoversTheLowBytesOnly) {
  std::vector<uint8_t> r = makeRecord(3);
  cCardIF::CalcAllCRC(r.data());
  EXPECT_EQ(cCardIF::CheckAllCRC(r.data()), 0);
  r[2 * 100 + 1] ^= 0xFF;  // word 100's high byte takes no part
  EXPECT_EQ(cCardIF::CheckAllCRC(r.data()), 0);
  r[2 * 100] ^= 0x01;
  EXPECT_EQ(cCardIF::CheckAllCRC(r.data()), 0x04);
  // Words 0 to 39 lie outside every block.
  std::vector<uint8_t> fresh = makeRecord(3);
  cCardIF::CalcAllCRC(fresh.data());
  fresh[0] ^= 0xFF;
  fresh[78] ^= 0xFF;
  EXPECT_EQ(cCardIF::CheckAllCRC(fresh.data()), 0);
}

TEST(CardRecord, OneDamagedWordPerBlockSetsOnlyItsBit) {
  struct Case {
    uint32_t word;
    int bit;
  };
  for (const Case c :
       {Case{40, 0x02}, Case{86, 0x02}, Case{87, 0x02}, Case{88, 0x04}, Case{232, 0x04}, Case{233, 0x08},
        Case{471, 0x08}, Case{472, 0x10}, Case{521, 0x10}, Case{522, 0x20}, Case{665, 0x20}, Case{666, 0x20}}) {
    std::vector<uint8_t> r = makeRecord(11);
    cCardIF::CalcAllCRC(r.data());
    r[2 * c.word] ^= 0x40;
    EXPECT_EQ(cCardIF::CheckAllCRC(r.data()), c.bit) << c.word;
  }
  std::vector<uint8_t> r = makeRecord(11);
  cCardIF::CalcAllCRC(r.data());
  for (uint32_t w : {50u, 100u, 300u, 500u, 600u}) r[2 * w] ^= 0x01;
  EXPECT_EQ(cCardIF::CheckAllCRC(r.data()), 0x3E);
}

TEST(CardRecord, CrcCheckValueAndTable) {
  // Words whose low bytes are "123456789" (high bytes anything): CRC-16/MCRF4XX's check value.
  const char* text = "123456789";
  uint8_t words[18];
  for (int i = 0; i < 9; ++i) {
    words[2 * i] = static_cast<uint8_t>(text[i]);
    words[2 * i + 1] = static_cast<uint8_t>(0xA0 + i);
  }
  EXPECT_EQ(cCardIF::CalcCRC(words, words + 18), 0x6F91);
  EXPECT_EQ(cCardIF::CalcCRC(words, words), 0xFFFF);
  EXPECT_EQ(cCardIF::crctable[0], 0);
  EXPECT_EQ(cCardIF::crctable[1], 0x1189);
  EXPECT_EQ(cCardIF::crctable[128], 0x8408);
  EXPECT_EQ(cCardIF::crctable[255], 0x0F78);
}

TEST(CardRecord, CrcWordsAreStoredLittleEndian) {
  std::vector<uint8_t> r(1334, 0);
  cCardIF::CalcAllCRC(r.data());
  const uint16_t expected = cCardIF::CalcCRC(r.data() + 2 * 88, r.data() + 2 * 232);
  EXPECT_EQ(r[2 * 232], expected & 0xFF);
  EXPECT_EQ(r[2 * 232 + 1], expected >> 8);
}

TEST(CardRecord, RegionSizes) {
  const uint32_t sizes[] = {176, 1158, 176, 1334, 176, 1632, 176, 1808};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(cCardIF::getDataSize(static_cast<DATA_ACCESS_REGION>(r)), sizes[r]) << r;
  EXPECT_EQ(cCardIF::getDataSize(static_cast<DATA_ACCESS_REGION>(8)), 0u);
  EXPECT_EQ(cCardIF::getDataSize(static_cast<DATA_ACCESS_REGION>(-1)), 0u);
  EXPECT_EQ(cCardIF::getDataOffset(kDAR_BODY), 176u);
  EXPECT_EQ(cCardIF::getDataOffset(kDAR_PLEVO_BODY), 176u);
  EXPECT_EQ(cCardIF::getDataOffset(kDAR_HEADER_SIDE_CHECK), 0u);
}

TEST(CardRecord, PenaltyCountersOfTheFlagWord) {
  cCardIF card;
  struct Case {
    void (cCardIF::*clear)();
    uint32_t after;
  };
  for (const Case c : {Case{&cCardIF::clearCheatCounter0, 0xFF07FFFF}, Case{&cCardIF::clearCheatCounter1, 0xF0FFFFFF},
                       Case{&cCardIF::clearCheatCounter2, 0xFFF8FFFF}}) {
    card._flag = 0xFFFFFFFF;
    (card.*c.clear)();
    EXPECT_EQ(card._flag, c.after);
  }
  card._flag = 0xE0000000;
  EXPECT_EQ(card.incCheatConviction(), 15);
  EXPECT_EQ(card._flag, 0xF0000000u);
  EXPECT_EQ(card.incCheatConviction(), 15);
  EXPECT_EQ(card._flag, 0xF0000000u);
  card._flag = 0x0000ABCD;
  EXPECT_EQ(card.incCheatConviction(), 1);
  EXPECT_EQ(card._flag, 0x1000ABCDu);
  // Through the seam: the penalty word is the flag word.
  iCardIF& seam = card;
  seam.setPenaltyWord(0x20000000);
  EXPECT_EQ(seam.incCheatConviction(), 3);
  EXPECT_EQ(seam.getPenaltyWord(), 0x30000000u);
}

TEST(CardRecord, BaseDefaults) {
  cCardIF card;
  EXPECT_EQ(card.getCardID(), -1);
  EXPECT_EQ(card.getLeftCount(), 0);
  EXPECT_FALSE(card.isCardIFAlive());
  EXPECT_FALSE(card.reqCancel());
  EXPECT_TRUE(card.setCleanPrinter());
  EXPECT_EQ(card.waitCleaning(), 1);
  EXPECT_EQ(card.pollingCard(), 1);
  int a = 9, b = 9, c = 9, d = 9;
  card.getErrorCounter(a, b, c, d);
  EXPECT_EQ(a + b + c + d, 0);
  cCardIF::publish(&card);
  EXPECT_EQ(Card(), &card);
  EXPECT_EQ(iCardIF::get(), &card);
  cCardIF::publish(nullptr);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(iCardIF::get(), nullptr);
}

TEST(CardRecord, WriteParameterFromTheFlags) {
  struct Case {
    uint32_t flags, parameter;
  };
  for (const Case c :
       {Case{17, 0xE20000}, Case{0, 0xD80A00}, Case{3, 0x160000}, Case{65, 0xE20008}, Case{2, 0x010000},
        Case{1, 0xE20000}, Case{4, 0xD80A02}, Case{8, 0xD80A01}, Case{0x4F, 0x16000B}, Case{0x30, 0xD80A00}}) {
    EXPECT_EQ(cRealCardIF::writeParameter(c.flags), c.parameter) << c.flags;
  }
}

// The error table.

TEST(CardError, Translation) {
  struct Case {
    int ret, code;
  };
  const Case cases[] = {{0, 0},      {0x7F, 0},   {128, 420}, {129, 403},  {130, 416}, {131, 404}, {132, 419},
                        {133, 419},  {134, 400},  {135, 419}, {136, 418},  {141, 418}, {142, 415}, {143, 405},
                        {144, 406},  {145, 408},  {146, 422}, {0x92, 422}, {147, 407}, {148, 401}, {149, 400},
                        {0x95, 400}, {0x86, 400}, {200, 400}, {255, 400}};
  for (const Case c : cases) EXPECT_EQ(translateCardErrorCode(static_cast<uint8_t>(c.ret)), c.code) << c.ret;
}

TEST(CardError, SearchFindsEveryRecordAndEndsOnTheLast) {
  std::set<int> codes;
  for (const sCardErrorRecord& r : card_error) {
    codes.insert(r.code);
    sErrorMsg m{};
    EXPECT_EQ(searchCardErrorMsg(m, r.code), r.kind);
    EXPECT_STREQ(m.pName, r.msg.pName);
    // Every text ends with one blank; absent lines are null and come last.
    EXPECT_EQ(std::string(m.pName).back(), ' ');
    for (const char* const* lines : {m.apJapanese, m.apChinese}) {
      ASSERT_NE(lines[0], nullptr) << r.code;
      bool ended = false;
      for (int i = 0; i < 6; ++i) {
        if (lines[i] == nullptr) {
          ended = true;
          continue;
        }
        EXPECT_FALSE(ended) << r.code;
        EXPECT_EQ(std::string(lines[i]).back(), ' ') << r.code << " line " << i;
      }
    }
  }
  EXPECT_EQ(codes.size(), 29u);
  EXPECT_EQ(card_error[28].code, -1);

  sErrorMsg m{};
  EXPECT_EQ(searchCardErrorMsg(m, 423), 0);
  EXPECT_STREQ(m.pName, "DEAD CARD API ");
  EXPECT_STREQ(m.apJapanese[0], "ユニットエラー ");
  EXPECT_EQ(searchCardErrorMsg(m, 427), 0);
  EXPECT_STREQ(m.pName, "UNKNOWN ERROR ");
  EXPECT_EQ(searchCardErrorMsg(m, 400), 0);
  EXPECT_STREQ(m.pName, "UNKNOWN ERROR ");
  EXPECT_STREQ(m.apChinese[0], "浏览错误 ");
  EXPECT_EQ(searchCardErrorMsg(m, 403), 1);
  EXPECT_STREQ(m.apJapanese[2], "免許証が排出されない場合には店員をお呼びください。 ");
  EXPECT_EQ(searchCardErrorMsg(m, 409), 3);
  EXPECT_STREQ(m.apJapanese[0], "$x[24]免許証の向きは正しいですか？$x ");
  EXPECT_EQ(searchCardErrorMsg(m, 430), 3);
  EXPECT_STREQ(m.apChinese[0], "未定義 ");
  EXPECT_EQ(m.apChinese[1], nullptr);
}

TEST(CardError, UnitErrorsShareTheNameButNotTheTexts) {
  sErrorMsg unit{};
  ASSERT_EQ(searchCardErrorMsg(unit, 417), 0);
  EXPECT_STREQ(unit.apJapanese[0], "ユニットエラー ");
  for (int code : {418, 419, 420}) {
    sErrorMsg m{};
    EXPECT_EQ(searchCardErrorMsg(m, code), 0);
    EXPECT_STREQ(m.pName, "UNIT ERROR ") << code;
    EXPECT_STREQ(m.apJapanese[0], "アクセスエラー ") << code;
    EXPECT_STREQ(m.apJapanese[1], "免許アクセス時にエラーが発生しました。 ") << code;
    EXPECT_STREQ(m.apChinese[0], "浏览错误 ") << code;
  }
}

}  // namespace
}  // namespace card_test
