// cCarSpec: one car as a player owns it (model, colour, tuning levels, option flags, counters,
// number plate, fitted parts). Its 96-byte little-endian stored form is the car record of the
// card, the player-database messages, the store match entry, the live cast and the ghost
// files; read and write are the one reader and writer of that form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/carmodel/NumberPlate.h"

struct cCarSpec {
  static constexpr uint32_t kStoredSize = 96;
  static constexpr int32_t kPartsMax = 32;
  static constexpr uint16_t kEmptyCarID = 0xFFFF;
  static constexpr uint16_t kPartsEnd = 0xFF00;

  // Tune: five 3-bit levels and the mission bit.
  enum TUNE_FIELD : int32_t {
    kTUNE_ENGINE = 0,
    kTUNE_BODY = 3,
    kTUNE_FOOTWORK = 6,
    kTUNE_EXHAUST = 9,
    kTUNE_ELECTRICAL = 12,
  };

  uint16_t nCarID;
  uint16_t nColorIdx;
  uint16_t Tune;
  uint16_t OptionFlags;
  uint32_t CarFlags;
  uint8_t EvStickerID[4];
  uint16_t uBtlCount;
  uint16_t uBtlWin;
  uint16_t uBgtSeqID;
  uint16_t nRunCount;
  cNumberPlate plate;  // idArea, idKana, nSmlNumber, nLrgNumber
  uint16_t partsInfo[kPartsMax];

  // The cleared state of a car without a model.
  cCarSpec() { clear(); }
  void clear();

  uint32_t getLevel(TUNE_FIELD field) const { return (Tune >> field) & 7u; }
  void setLevel(TUNE_FIELD field, uint32_t level) {
    Tune = static_cast<uint16_t>((Tune & ~(7u << field)) | ((level & 7u) << field));
  }
  uint32_t getMissionType() const { return (Tune >> 15) & 1u; }
  void setMissionType(uint32_t type) { Tune = static_cast<uint16_t>((Tune & 0x7FFFu) | ((type & 1u) << 15)); }

  // Keeps the ids of list (at most 32 read, up to the first id whose high byte is 0xFF) that the
  // car database knows for this car, at most 31, and ends the list with 0xFF00. A null list
  // keeps nothing. The number kept.
  int32_t setPartsList(const uint16_t* list);

  // The stored form; read refuses (false, the car unchanged) fewer than 96 bytes.
  bool read(const uint8_t* bytes, size_t size);
  void write(uint8_t* bytes) const;
};

static_assert(sizeof(cCarSpec) == cCarSpec::kStoredSize);
static_assert(offsetof(cCarSpec, nCarID) == 0x00);
static_assert(offsetof(cCarSpec, nColorIdx) == 0x02);
static_assert(offsetof(cCarSpec, Tune) == 0x04);
static_assert(offsetof(cCarSpec, OptionFlags) == 0x06);
static_assert(offsetof(cCarSpec, CarFlags) == 0x08);
static_assert(offsetof(cCarSpec, EvStickerID) == 0x0C);
static_assert(offsetof(cCarSpec, uBtlCount) == 0x10);
static_assert(offsetof(cCarSpec, uBtlWin) == 0x12);
static_assert(offsetof(cCarSpec, uBgtSeqID) == 0x14);
static_assert(offsetof(cCarSpec, nRunCount) == 0x16);
static_assert(offsetof(cCarSpec, plate) + offsetof(cNumberPlate, idArea) == 0x18);
static_assert(offsetof(cCarSpec, plate) + offsetof(cNumberPlate, idKana) == 0x19);
static_assert(offsetof(cCarSpec, plate) + offsetof(cNumberPlate, nSmlNumber) == 0x1A);
static_assert(offsetof(cCarSpec, plate) + offsetof(cNumberPlate, nLrgNumber) == 0x1C);
static_assert(offsetof(cCarSpec, partsInfo) == 0x20);
