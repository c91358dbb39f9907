// cPrefNameDB: the table of home areas a player can choose: the 47 prefectures, six areas
// abroad and record 53, the unknown area "＊＊＊". Each record gives the area's region (0 to 7 the
// home regions, 9 to 14 the regions abroad, 15 the unknown one), the region's name, the area's
// own number and name (Shift-JIS), the label the screens show for it (the country code: "JPN"
// for every prefecture) and its place in the display order. _aszRegionNameArray names the 16
// regions by number (8 is "JPN", 15 "***").
//
// Indices come from cards and servers: every reader caps an area index at 53 and a region
// number at 15 (a negative one reads the last record as well).
#pragma once

#include <cstdint>

#include "game/app/seam/PrefectureTable.h"

struct sPrefInfo {
  int32_t slRegionNo;
  const char* pszRegionName;
  int32_t slPrefNo;
  const char* pszPrefName;
  const char* pszAreaLabel;
  int32_t slOrder;
};

class cPrefNameDB : public iPrefectureTable {
public:
  static constexpr int32_t kPrefCount = 54;
  static constexpr int32_t kRegionCount = 16;
  static constexpr int32_t kUnknownPref = kPrefCount - 1;
  static constexpr int32_t kUnknownRegion = kRegionCount - 1;

  static const sPrefInfo _saPrefInfoArray[kPrefCount];
  static const char* const _aszRegionNameArray[kRegionCount];

  // The record of an area index, capped at 53.
  static const sPrefInfo& getPrefInfo(int32_t index);
  static const char* getPrefName(int32_t index) { return getPrefInfo(index).pszPrefName; }
  static const char* getAreaLabel(int32_t index) { return getPrefInfo(index).pszAreaLabel; }
  static int32_t getRegionNo(int32_t index) { return getPrefInfo(index).slRegionNo; }
  // The name of a region number, capped at 15.
  static const char* getRegionName(int32_t region);

  // iPrefectureTable: the area word is the record's region number.
  uint32_t getAreaWord(int32_t record) const override;

  // The table the event code reads through its seam (installed at start).
  static cPrefNameDB& instance();
};
