// The records of the car database, filled from the car tables: parts makers, cars with their
// soft parameters, colours, parts, part sets, tuning entries and shop entries. Every text is
// an owned copy; localized texts stay null until a localized table supplies them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/playerdata/CarSpec.h"
#include "game/playerdata/TableValue.h"

class cPartsMaker {
public:
  virtual ~cPartsMaker() = default;

  uint32_t ulID = 0;
  tablevalue::OwnedText pszName;
  tablevalue::OwnedText pszLocalName;
  tablevalue::OwnedText pszText;
  int32_t slValue3 = -1;
  int32_t slValue4 = 0;  // the sticker id of the maker
  int32_t slValue5 = 0;  // the maker's display order
};

// A single part or a part set: 400 bytes of fixed-width fields, no pointer.
struct cCarParts {
  static constexpr uint32_t kAttributeHighRange = 1u << 28;  // forced on for ids 0xF800-0xFBFF
  static constexpr int32_t kNameSize = 128;
  static constexpr int32_t kLocalNameSize = 192;
  static constexpr int32_t kTextSize = 64;
  static constexpr int32_t kMembersMax = 32;

  uint32_t ulID;         // low 16 bits the part id; all bits set when unset
  uint32_t ulAttribute;  // bit 28 for the high single-part range; 0 for sets
  uint32_t ulValue;
  uint16_t nMemberCount;  // 0 for a single part
  uint16_t nPartsMaker;   // index into the parts makers; 0xFFFF none
  char szName[kNameSize];
  char szLocalName[kLocalNameSize];
  union {
    char szText[kTextSize];            // single part
    uint16_t aMembers[kMembersMax];    // part set, ended by 0xFF00
  } tail;

  cCarParts() { clear(); }
  void clear();
  uint16_t getPartID() const { return static_cast<uint16_t>(ulID); }
  bool isSet() const { return (getPartID() & 0xFE00u) == 0xFE00u; }
};
static_assert(sizeof(cCarParts) == 400);

class cCarColor {
public:
  virtual ~cCarColor() = default;

  uint32_t ulNumber = 0;
  uint32_t ulReserved = 0;
  tablevalue::OwnedText pszName;
  tablevalue::OwnedText pszText1;
  tablevalue::OwnedText pszText3;
  tablevalue::OwnedText pszText5;
  tablevalue::OwnedText pszLocalName;
  tablevalue::OwnedText pszLocalText3;
  tablevalue::OwnedText pszLocalText5;
  uint32_t ulValue4 = 0;
  uint32_t ulValue6 = 0;
  uint32_t ulValue7 = 0;
  float afChannel[11] = {};
};

class cCarTuning {
public:
  virtual ~cCarTuning() = default;

  uint32_t ulValue[3] = {};
  tablevalue::OwnedText pszText3;
  tablevalue::OwnedText pszText4;
  tablevalue::OwnedText pszText5;
  tablevalue::OwnedText pszText6;
  tablevalue::OwnedText pszText10;
  uint32_t ulValue7 = 0;
  uint32_t ulValue13 = 0;
  uint16_t nValue9 = 0xFFFF;
  tablevalue::OwnedText pszText11;
  int32_t slValue12 = -1;
  tablevalue::OwnedText pszLocalText3;
  tablevalue::OwnedText pszLocalText4;
  tablevalue::OwnedText pszLocalText5;
  tablevalue::OwnedText pszLocalText6;
  tablevalue::OwnedText pszLocalText10;
  tablevalue::OwnedText pszLocalText11;
};

class cCarPartsShop {
public:
  virtual ~cCarPartsShop() = default;

  uint16_t nPartID = 0xFFFF;
  uint32_t ulValue1 = 0;
  int32_t slValue2 = -1;
  tablevalue::OwnedText pszText3;
  int32_t slValue4 = -1;
  tablevalue::OwnedText pszText5;
  int32_t slValue6 = -1;
  tablevalue::OwnedText pszLocalText3;
  tablevalue::OwnedText pszLocalText5;
};

class cCarData {
public:
  static constexpr int32_t kSoftParamCount = 15;
  static constexpr int32_t kTuningGroups = 5;
  static constexpr uint32_t kFlagNotSelectable = 1u;

  cCarData();
  virtual ~cCarData() = default;

  tablevalue::OwnedText pszName;
  tablevalue::OwnedText pszCode;
  std::unique_ptr<cCarSpec> pDefaultSpec;
  std::unique_ptr<float[]> pSoftParam;  // kSoftParamCount
  int32_t nPartsCount = 0;
  int32_t nPartsSetCount = 0;
  int32_t nThirdCount = 0;
  int32_t nShopCount = 0;
  std::vector<std::unique_ptr<cCarParts>> parts;
  std::vector<std::unique_ptr<cCarParts>> partsSets;
  std::vector<std::unique_ptr<cCarParts>> third;  // no table fills it
  std::vector<std::unique_ptr<cCarPartsShop>> shop;
  uint32_t ulColorWord = 0;
  int32_t nColorCount = 0;
  std::vector<std::unique_ptr<cCarColor>> colors;
  int32_t anTuningCount[kTuningGroups] = {};
  std::vector<std::unique_ptr<cCarTuning>> tuning[kTuningGroups];
  int32_t slSerial = 0;
  uint32_t ulFlags = 0;

  uint16_t getCarID() const { return pDefaultSpec->nCarID; }
};
