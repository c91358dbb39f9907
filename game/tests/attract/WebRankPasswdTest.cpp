// The web-ranking code: round trips over the extreme fields, the name codes of both character
// tables, the key's width, and each error of the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/attract/WebRankPasswd.h"
#include "game/tests/carmodel/CarModelFakes.h"

namespace {

using W = cWebRankPasswd;

// The cases need a published car database, since a code carries a car's running index in it, not
// the car id itself.
class WebRankPasswd : public ::testing::Test {
protected:
  void SetUp() override {
    // Two makers: 0x0000, 0x0001, 0x0003 and 0x0100, 0x0102; running indices 0 to 4.
    db_ = carmodel_test::makeFixtureCarDB({{0x0000, 1, 0}, {0x0001, 1, 0}, {0x0003, 1, 0}, {0x0100, 1, 0}, {0x0102, 1, 0}});
  }
  // Withdraws the database while the object still exists; the unique_ptr destroys it only later,
  // with the fixture.
  void TearDown() override { db_->unpublish(); }
  std::unique_ptr<carmodel_test::FixtureCarDB> db_;
};

// Leaves flag5 out, so a caller that cares about it has to check it separately.
bool sameFields(const sWebRankCode& a, const sWebRankCode& b) {
  return a.recordNumber == b.recordNumber && a.flag1 == b.flag1 && a.flag2 == b.flag2 && a.flag3 == b.flag3 &&
         a.flag4 == b.flag4 && a.smallValue == b.smallValue && a.carId == b.carId && a.timeValue == b.timeValue;
}

TEST_F(WebRankPasswd, ExtremeFieldsComeBackWithTheirName) {
  struct Case {
    sWebRankCode code;
    const char* name;
    uint16_t carBack;  // the car id read back
  };
  // Record 0xF000 to 0x4EFFF, small value 0 to 15 and time 1611 to 9802 are the ends the writer
  // accepts. The third name is split into two literals because a hex escape takes every hex digit
  // after it: joined, \x61 would swallow the C and the 0.
  const Case cases[] = {
      {{0xF000, false, false, false, false, false, 0, 0x0000, 1611}, "AB", 0x0000},
      {{0x4EFFF, true, true, true, true, false, 15, 0x0102, 9802}, "ZZZZZZ", 0x0102},
      {{0x12345, true, false, true, false, false, 7, 0x0003, 5000}, "\x82\x60\x82\x61" "C0", 0x0003},
      {{0x20000, false, true, false, true, false, 9, 0x0777, 1612}, "", 0xFFFF},  // not in the database: 63
      {{0x3FFFF, false, false, false, true, false, 1, 0xFFFF, 9801}, "A-B.C!", 0xFFFF},
  };
  for (const Case& c : cases) {
    char text[W::kTextSize];
    ASSERT_TRUE(W::encodePassword(c.code, c.name, text));
    // Fourteen symbols in groups of 4, 5 and 5 with two spaces between them; the buffer also needs
    // room for the terminator.
    ASSERT_EQ(std::strlen(text), 16u);
    EXPECT_EQ(text[4], ' ');
    EXPECT_EQ(text[10], ' ');
    sWebRankCode back;
    // The reader needs the same name and time again, because the key is made from both.
    EXPECT_EQ(W::decodePassword(&back, text, c.name, c.code.timeValue), 1) << text;
    sWebRankCode want = c.code;
    want.carId = c.carBack;
    EXPECT_TRUE(sameFields(back, want)) << text << " record " << std::hex << back.recordNumber << " car " << back.carId;
    EXPECT_FALSE(back.flag5);
  }
}

TEST_F(WebRankPasswd, EachErrorOfTheReader) {
  const sWebRankCode code{0x23456, true, false, false, true, false, 3, 0x0001, 4321};
  char text[W::kTextSize];
  ASSERT_TRUE(W::encodePassword(code, "DRIVER", text));
  sWebRankCode back;
  EXPECT_EQ(W::decodePassword(&back, text, "DRIVER", 1610), W::kERROR_TIME);
  EXPECT_EQ(W::decodePassword(&back, text, "DRIVER", 9803), W::kERROR_TIME);
  std::string bad = text;
  bad[0] = 'B';  // not in the alphabet
  EXPECT_EQ(W::decodePassword(&back, bad.c_str(), "DRIVER", 4321), W::kERROR_SYMBOL);
  // Seven symbols of a 24-letter alphabet reach 24^7 - 1 = 4586471423, more than the 4294967295 a
  // 32-bit word can hold, so a well-spelt group can still be refused.
  EXPECT_EQ(W::decodePassword(&back, "YYYY YYYYY YYYYY", "DRIVER", 4321), W::kERROR_SYMBOL) << "a group above 32 bits";
  EXPECT_EQ(W::decodePassword(&back, "ACDE", "DRIVER", 4321), W::kERROR_SYMBOL) << "too short";
  EXPECT_EQ(W::decodePassword(&back, nullptr, "DRIVER", 4321), W::kERROR_SYMBOL);
  // Another time value or another name: the key differs, the record's time does not match.
  EXPECT_EQ(W::decodePassword(&back, text, "DRIVER", 4322), W::kERROR_MISMATCH);
  EXPECT_EQ(W::decodePassword(&back, text, "XRIVER", 4321), W::kERROR_MISMATCH);
  EXPECT_EQ(W::decodePassword(&back, text, "DRIVEX", 4321), 1) << "only the first five characters make the key";
  // A record with the right time and marker but a wrong check byte.
  const uint32_t t = 4321 - 1611;
  // Here t is 2710: its low five bits, 22, go to bit 19 and the rest, 84, to bit 24, giving w[0] =
  // 0x54B00000. The byte array below spells the same record from the lowest byte up (0xB0, 0x54,
  // 1, 0, 0xD8), and the two must be changed together.
  uint32_t w[2] = {(t & 0x1Fu) << 19 | (t >> 5) << 24, 1u | 0xD8u << 16};
  uint8_t bytes[7] = {0, 0, static_cast<uint8_t>((t & 0x1F) << 3), static_cast<uint8_t>(t >> 5), 1, 0, 0xD8};
  // The cast wraps 0xFF + 1 to 0, so the byte is wrong for every check value and stays inside the
  // top eight bits.
  w[1] |= static_cast<uint32_t>(static_cast<uint8_t>(W::checkByte(bytes) + 1)) << 24;
  W::scramble(w, W::makeKey("DRIVER", 4321));
  char crafted[W::kTextSize];
  W::writeSymbols(w, crafted);
  EXPECT_EQ(W::decodePassword(&back, crafted, "DRIVER", 4321), W::kERROR_CHECK);
  // With the right check byte the same record reads back.
  w[0] = (t & 0x1Fu) << 19 | (t >> 5) << 24;
  // Both words are built afresh because scramble changed them in place.
  w[1] = 1u | 0xD8u << 16 | static_cast<uint32_t>(W::checkByte(bytes)) << 24;
  W::scramble(w, W::makeKey("DRIVER", 4321));
  W::writeSymbols(w, crafted);
  EXPECT_EQ(W::decodePassword(&back, crafted, "DRIVER", 4321), 1);
  // The record bits were left zero: the number is stored as its distance from 0xF000.
  EXPECT_EQ(back.recordNumber, 0xF000u);
  EXPECT_EQ(back.carId, 0x0000) << "car index 0";
  // Single-symbol edits of a real code are never read as valid.
  for (int pos : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}) {
    // Positions 4 and 10 are the spaces and are left out. Any negative result passes, since an
    // edit may fail on its symbols, time or check byte.
    for (char s : std::string("ACDEFHJKLMNPQRTUVWXY3479")) {
      std::string edit = text;
      if (edit[static_cast<size_t>(pos)] == s) continue;
      edit[static_cast<size_t>(pos)] = s;
      EXPECT_LT(W::decodePassword(&back, edit.c_str(), "DRIVER", 4321), 0) << edit;
    }
  }
}

TEST_F(WebRankPasswd, NameCodesKeyAndRange) {
  uint8_t codes[W::kNameChars];
  // Digits come first and letters follow, so Z is 10 + 25 = 35. A two-byte character fills one
  // code, not two.
  W::nameCodes("0Z\x82\x4F\x82\x79?", codes);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 35);
  EXPECT_EQ(codes[2], 0) << "the full-width zero is code 0 as well";
  EXPECT_EQ(codes[3], 35);
  EXPECT_EQ(codes[4], 40);
  EXPECT_EQ(codes[5], 54) << "missing characters";
  W::nameCodes("a\x88\x9F", codes);
  EXPECT_EQ(codes[0], 54);
  EXPECT_EQ(codes[1], 54) << "a double-byte character outside the table is one character";
  EXPECT_EQ(codes[2], 54);
  for (const char* name : {"", "ZZZZZZ", "\x82\x79\x82\x79\x82\x79\x82\x79\x82\x79"}) {
    // The key must fit 20 bits at both ends of the time range, for an empty name as well as for
    // full ones.
    for (uint16_t t : {1611, 9802}) EXPECT_LE(W::makeKey(name, t), 0xFFFFFu);
  }
  // The accepted span is 0x40000 numbers, exactly 18 bits; both ends belong to it.
  EXPECT_TRUE(W::isAbleNetRanking(0xF000));
  EXPECT_TRUE(W::isAbleNetRanking(0x4EFFF));
  EXPECT_FALSE(W::isAbleNetRanking(0xEFFF));
  EXPECT_FALSE(W::isAbleNetRanking(0x4F000));
  char text[W::kTextSize];
  // Each call breaks one limit by a single step: the record, the time, then the small value. A
  // refused call leaves an empty string.
  EXPECT_FALSE(W::encodePassword({0x4F000, false, false, false, false, false, 0, 0, 2000}, "A", text));
  EXPECT_FALSE(W::encodePassword({0xF000, false, false, false, false, false, 0, 0, 1610}, "A", text));
  EXPECT_FALSE(W::encodePassword({0xF000, false, false, false, false, false, 16, 0, 2000}, "A", text));
  EXPECT_STREQ(text, "");
  uint32_t w[2] = {0x12345678u, 0x9ABCDEF0u};
  // Unscrambling with the same key must restore both words exactly, as the reader depends on it.
  W::scramble(w, 0xABCDE);
  EXPECT_NE(w[0], 0x12345678u);
  W::unscramble(w, 0xABCDE);
  EXPECT_EQ(w[0], 0x12345678u);
  EXPECT_EQ(w[1], 0x9ABCDEF0u);
}

}  // namespace
