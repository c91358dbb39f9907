// cNumberPlate: a car's number plate (area, kana, class number, serial), held inside the car
// record (cCarSpec) and stored with it; cNumberPlateData: the plate tables (107 area names, 71
// kana, the areas of each prefecture) and the plate as text. Texts are Shift-JIS.
#pragma once

#include <cstdint>

class cNumberPlate {
public:
  // The plate of a car that was never given one.
  static constexpr uint8_t kDefaultArea = 25;
  static constexpr uint8_t kDefaultKana = 4;
  static constexpr int16_t kDefaultSmallNumber = 55;
  static constexpr int32_t kDefaultLargeNumber = 13954;

  // Class number modulo 1000 and serial modulo 100000 (negative values stay negative). The area
  // is the last table entry equal to areaName; when found, the kana is the first entry equal to
  // kana and the result is true when both were found (an unknown kana keeps the old one). An
  // unknown area sets area and kana to 0. A null text is a name the tables do not hold.
  bool set(const char* areaName, int32_t classNumber, const char* kana, int32_t serial);
  // The plate derived from a player's identity: the same inputs always give the same plate,
  // with a serial below 99999 and a kana from the player range.
  void create(int32_t area, uint32_t identity, uint16_t carId, int32_t value1, int32_t value2);
  // The class number of random part n for the car's plate category (the car record's flags);
  // n alone when the car database does not know the car.
  static int32_t makeSmallNumber(int32_t carId, int32_t n);
  // The class rule itself, from the car's flags word.
  static int32_t smallNumberForFlags(uint32_t flags, int32_t n);

  uint8_t idArea = kDefaultArea;
  uint8_t idKana = kDefaultKana;
  int16_t nSmlNumber = kDefaultSmallNumber;
  int32_t nLrgNumber = kDefaultLargeNumber;
};
static_assert(sizeof(cNumberPlate) == 8);

class cNumberPlateData {
public:
  static constexpr int32_t AREA_NAME_MAX = 107;
  static constexpr int32_t KANA_LETTER_MAX = 71;
  static constexpr int32_t PREF_INFO_MAX = 48;

  struct PrefInfo {
    uint8_t prefecture;
    uint8_t reserved;
    uint8_t firstArea;
    uint8_t areaCount;
  };

  static const char* const _prefNameTable[AREA_NAME_MAX];
  static const char* const _kanaData[KANA_LETTER_MAX];
  static const char PLAYERCAR_LETTER_BEGIN[];  // "sa"
  static const char PLAYERCAR_LETTER_END[];    // "ro"
  static const PrefInfo _prefInfoList[PREF_INFO_MAX];
  static int32_t _idxFirstPlayerKana;
  static int32_t _nNumPlayerKana;
  static int32_t _nNumPref;

  // Completes the computed members; the one static instance does so at program start.
  cNumberPlateData();
  virtual ~cNumberPlateData() = default;

  // "area class kana nn-nnn" in one static 32-character buffer that the next call overwrites.
  // An area or kana outside its table prints as "?".
  static const char* getNumberPlateString(const cNumberPlate* plate);
  // The OpenPGP CRC-24 of the bytes (initial 0xB704CE, polynomial 0x1864CFB, MSB first).
  static uint32_t crc24(const uint8_t* bytes, uint32_t size);
};
