// The car record's cleared state and stored form, and the number plate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/carmodel/NumberPlate.h"
#include "game/playerdata/CarSpec.h"

namespace {

TEST(CarSpec, ClearedState) {
  const cCarSpec spec;
  EXPECT_EQ(spec.nCarID, 0xFFFF);
  EXPECT_EQ(spec.Tune, 0);
  for (uint8_t id : spec.EvStickerID) EXPECT_EQ(id, 0xFF);
  EXPECT_EQ(spec.plate.idArea, 25);
  EXPECT_EQ(spec.plate.idKana, 4);
  EXPECT_EQ(spec.plate.nSmlNumber, 55);
  EXPECT_EQ(spec.plate.nLrgNumber, 13954);
  for (uint16_t id : spec.partsInfo) EXPECT_EQ(id, 0xFF00);
}

// The record is laid out by the table of offsets, byte by byte, so a change of the struct's
// layout or of the byte order shows.
TEST(CarSpec, GoldenRecordReadsAndWritesBack) {
  uint8_t golden[96];
  auto put = [&](size_t at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) golden[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0x00, 0x0203, 2);
  put(0x02, 0x0005, 2);
  put(0x04, 0x8A53, 2);
  put(0x06, 0x001F, 2);
  put(0x08, 0x80C01234, 4);
  put(0x0C, 0xFF0201FF, 4);
  put(0x10, 1000, 2);
  put(0x12, 999, 2);
  put(0x14, 7, 2);
  put(0x16, 0xBEEF, 2);
  put(0x18, 38, 1);
  put(0x19, 10, 1);
  put(0x1A, 330, 2);
  put(0x1C, 99999, 4);
  for (int i = 0; i < 32; ++i) put(0x20 + 2 * static_cast<size_t>(i), i < 3 ? 0x1200u + i : 0xFF00u, 2);
  cCarSpec spec;
  ASSERT_TRUE(spec.read(golden, sizeof golden));
  EXPECT_EQ(spec.nCarID, 0x0203);
  EXPECT_EQ(spec.getLevel(cCarSpec::kTUNE_ENGINE), 3u);
  EXPECT_EQ(spec.getLevel(cCarSpec::kTUNE_BODY), 2u);
  EXPECT_EQ(spec.getLevel(cCarSpec::kTUNE_FOOTWORK), 1u);
  EXPECT_EQ(spec.getLevel(cCarSpec::kTUNE_EXHAUST), 5u);
  EXPECT_EQ(spec.getMissionType(), 1u);
  EXPECT_EQ(spec.CarFlags, 0x80C01234u);
  EXPECT_EQ(spec.EvStickerID[1], 1);
  EXPECT_EQ(spec.nRunCount, 0xBEEF);
  EXPECT_EQ(spec.plate.nSmlNumber, 330);
  EXPECT_EQ(spec.plate.nLrgNumber, 99999);
  EXPECT_EQ(spec.partsInfo[2], 0x1202);
  EXPECT_EQ(spec.partsInfo[3], 0xFF00);
  uint8_t back[96];
  spec.write(back);
  EXPECT_EQ(std::memcmp(back, golden, sizeof golden), 0);
  cCarSpec untouched;
  EXPECT_FALSE(untouched.read(golden, 95));
  EXPECT_EQ(untouched.nCarID, 0xFFFF);
}

TEST(CarSpec, LevelsAreThreeBitsAndMissionOne) {
  cCarSpec spec;
  spec.setLevel(cCarSpec::kTUNE_ELECTRICAL, 0xF);
  spec.setMissionType(3);
  EXPECT_EQ(spec.Tune, (7u << 12) | (1u << 15));
  spec.setLevel(cCarSpec::kTUNE_ELECTRICAL, 0);
  EXPECT_EQ(spec.Tune, 1u << 15);
}

TEST(NumberPlate, SetFindsAreaAndKana) {
  const char* shinagawa = cNumberPlateData::_prefNameTable[38];
  const char* sa = cNumberPlateData::_kanaData[10];
  struct Case {
    const char* area;
    const char* kana;
    int32_t cls, serial;
    bool result;
    uint8_t area_, kana_;
    int16_t cls_;
    int32_t serial_;
  } cases[] = {
      {shinagawa, sa, 1330, 123456, true, 38, 10, 330, 23456},
      {"nowhere", sa, 5, 5, false, 0, 0, 5, 5},
      {shinagawa, "?", 5, 5, false, 38, 4, 5, 5},  // the kana stays as it was
      {nullptr, nullptr, -1005, -100001, false, 0, 0, -5, -1},
      {cNumberPlateData::_prefNameTable[106], cNumberPlateData::_kanaData[70], 0, 0, true, 106, 70, 0, 0},
  };
  for (const Case& c : cases) {
    cNumberPlate plate;
    EXPECT_EQ(plate.set(c.area, c.cls, c.kana, c.serial), c.result);
    EXPECT_EQ(plate.idArea, c.area_);
    EXPECT_EQ(plate.idKana, c.kana_);
    EXPECT_EQ(plate.nSmlNumber, c.cls_);
    EXPECT_EQ(plate.nLrgNumber, c.serial_);
  }
}

TEST(NumberPlate, TablesAndPlayerKanaRange) {
  EXPECT_EQ(cNumberPlateData::_idxFirstPlayerKana, 10);
  EXPECT_EQ(cNumberPlateData::_nNumPlayerKana, 33);
  EXPECT_EQ(cNumberPlateData::_nNumPref, 47);
  int32_t next = 0;
  for (const auto& p : cNumberPlateData::_prefInfoList) {
    EXPECT_EQ(p.firstArea, next);
    next = p.firstArea + p.areaCount;
  }
  EXPECT_EQ(next, cNumberPlateData::AREA_NAME_MAX);
  for (int i = 0; i < cNumberPlateData::AREA_NAME_MAX; ++i) {
    for (int j = i + 1; j < cNumberPlateData::AREA_NAME_MAX; ++j) {
      EXPECT_STRNE(cNumberPlateData::_prefNameTable[i], cNumberPlateData::_prefNameTable[j]) << i << " " << j;
    }
  }
}

TEST(NumberPlate, TextForm) {
  cNumberPlate plate;
  plate.idArea = 38;
  plate.idKana = 10;
  plate.nSmlNumber = 330;
  plate.nLrgNumber = 1234;
  // Shinagawa, 330, sa, 01-234 in Shift-JIS.
  EXPECT_STREQ(cNumberPlateData::getNumberPlateString(&plate), "\x95\x69\x90\xEC 330 \x82\xB3 01-234");
  plate.nLrgNumber = 5;
  const std::string text = cNumberPlateData::getNumberPlateString(&plate);
  EXPECT_EQ(text.substr(text.size() - 6), "00-005");
  plate.idKana = 71;
  EXPECT_NE(std::string(cNumberPlateData::getNumberPlateString(&plate)).find(" ? "), std::string::npos);
}

TEST(NumberPlate, ClassRule) {
  struct Case {
    uint32_t flags;
    int32_t n, expect;
  } cases[] = {
      {0x4000, 4, 59}, {0x4000, 5, 51}, {0x4000, 8, 54}, {0x4000, 9, 77}, {0x0000, 6, 39}, {0x0000, 7, 31},
      {0xC000, 2, 582}, {0x6000, 1, 531}, {0x2000, 8, 338},
  };
  for (const Case& c : cases) EXPECT_EQ(cNumberPlate::smallNumberForFlags(c.flags, c.n), c.expect) << c.flags << " " << c.n;
}

TEST(NumberPlate, Crc24AndCreate) {
  const char* check = "123456789";
  EXPECT_EQ(cNumberPlateData::crc24(reinterpret_cast<const uint8_t*>(check), 9), 0x21CF02u);
  EXPECT_EQ(cNumberPlateData::crc24(nullptr, 0), 0xB704CEu);
  for (uint32_t identity = 0; identity < 2000; ++identity) {
    cNumberPlate a;
    cNumberPlate b;
    a.create(38, identity * 7919u, static_cast<uint16_t>(identity & 0x0307), 3, static_cast<int32_t>(identity));
    b.create(38, identity * 7919u, static_cast<uint16_t>(identity & 0x0307), 3, static_cast<int32_t>(identity));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_GE(a.nLrgNumber, 0);
    EXPECT_LT(a.nLrgNumber, 99999);
    EXPECT_GE(a.idKana, 10);
    EXPECT_LE(a.idKana, 42);
    EXPECT_EQ(a.idArea, 38);
  }
  // The derivation step by step for one input.
  cNumberPlate one;
  one.create(0, 0x12345678u, 0x0102, 1, 2);
  const uint8_t bytes[8] = {0x78, 0x56, 0x34, 0x12, 0, (0x10 & 0xF0) | 0x02, 1, 2};
  const uint32_t h = cNumberPlateData::crc24(bytes, 8);
  EXPECT_EQ(one.nLrgNumber, static_cast<int32_t>(h % 99999u));
  EXPECT_EQ(one.idKana, (h / 99999u) % 33u + 10u);
  EXPECT_EQ(one.nSmlNumber, cNumberPlate::smallNumberForFlags(0, static_cast<int32_t>(h / 99999u / 33u)));
}

}  // namespace
