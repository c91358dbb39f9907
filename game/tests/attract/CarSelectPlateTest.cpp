// Car select's plates: without a card the hire-car kana, the car category's class number of
// r2 and a serial of r1 in 1 to 99999 (seeded); with a card the identity's plate, the serial
// counter read as a signed 16-bit value; the area from the prefecture's first area.
#include "game/attract/CarSelectPlate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/carmodel/NumberPlate.h"

namespace {

TEST(CarSelectPlate, WithoutACardTheHireKanaAndARandomSerial) {
  for (unsigned seed : {1u, 7u, 12345u}) {
    std::srand(seed);
    const int32_t r1 = std::rand();
    const int32_t r2 = std::rand() % 9;
    std::srand(seed);
    cNumberPlate plate;
    const uint32_t area = carselect::plateArea(12, 0);
    carselect::numberPlateInfo(0x0102, area, carselect::sPlateSource{}, plate);
    EXPECT_EQ(plate.idArea, area) << seed;
    EXPECT_STREQ(cNumberPlateData::_kanaData[plate.idKana], carselect::kHireKana) << seed;
    EXPECT_EQ(plate.nLrgNumber, r1 % 99999 + 1) << seed;
    EXPECT_GE(plate.nLrgNumber, 1);
    EXPECT_LE(plate.nLrgNumber, 99999);
    EXPECT_EQ(plate.nSmlNumber, cNumberPlate::makeSmallNumber(0x0102, r2) % 1000) << seed;
  }
}

TEST(CarSelectPlate, WithACardTheIdentitysPlateAndTheSignedSerial) {
  carselect::sPlateSource card;
  card.bCard = true;
  card.ulKey = 0x12345678u;
  card.slColour = 3;
  card.usSerial = 0xFFFF;  // read as -1
  cNumberPlate plate;
  carselect::numberPlateInfo(0x0201, 43, card, plate);
  cNumberPlate expected;
  expected.create(43, 0x12345678u, 0x0201, 3, -1);
  EXPECT_EQ(std::memcmp(&plate, &expected, sizeof plate), 0);
  // The same inputs, the same plate.
  cNumberPlate again;
  carselect::numberPlateInfo(0x0201, 43, card, again);
  EXPECT_EQ(std::memcmp(&plate, &again, sizeof plate), 0);
}

TEST(CarSelectPlate, TheAreaIsThePrefecturesFirstAreaPlusTheCursor) {
  EXPECT_EQ(carselect::plateArea(0, 0), cNumberPlateData::_prefInfoList[0].firstArea);
  EXPECT_EQ(carselect::plateArea(20, 2), cNumberPlateData::_prefInfoList[20].firstArea + 2u);
  EXPECT_EQ(carselect::plateArea(-1, 0), 0u);
  EXPECT_EQ(carselect::plateArea(cNumberPlateData::PREF_INFO_MAX, 0), 0u);
}

}  // namespace
