// cRivalDB: the rival database singleton (tSingletonSupport<cRivalDB>): the computer-driven
// rivals of "./data/GAME/RIVAL_DATA.ini" (list "RivalOrder", one category per rival) with
// their course conditions, cars built from "./data/GAME/RIVALSPEC_DATA.ini", texts and pacing
// values, and the localized names of the twin file. Needs the course and car databases. It
// answers the rival-table seam of the race and the story while it is published.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/seam/RivalTable.h"
#include "game/playerdata/CarSpec.h"
#include "game/util/SingletonSupport.h"

class cRivalData {
public:
  static constexpr int32_t kNameSize = 32;
  static constexpr int32_t kLocalNameSize = 64;
  static constexpr int32_t kMessageSize = 64;
  static constexpr int32_t kMessageCount = 7;
  static constexpr uint32_t kNoCourseCode = 0xFFFF00FFu;
  static const char* const kMessageKey[kMessageCount];

  virtual ~cRivalData() = default;

  char szRivalName[kNameSize] = {};
  char szName[kNameSize] = {};
  char szTeam[kNameSize] = {};
  char szLocalName[kLocalNameSize] = {};
  char szLocalTeam[kLocalNameSize] = {};
  // byte 0 the rival number, 1 the course index, 2 the ordinal on that course, 3 0xFF
  uint32_t ulRivalID = 0xFFFFFFFFu;
  uint8_t uHomeArea = 255;
  uint8_t reserved[3] = {};
  uint32_t ulFlags = 0;
  uint32_t ulCourseCode = kNoCourseCode;
  uint32_t ulCourseCode2 = kNoCourseCode;
  uint16_t nCarID = 0xFFFF;
  cCarSpec carSpec;
  cCarSpec carSpec2;
  uint32_t ulWinBonus = 0;
  int32_t slTimeTable[4] = {90, 90, 90, 90};
  uint32_t ulWeather2AddTime = 0;
  float fAdvBonusRate = 0.0f;
  uint32_t ulRaceBGMIndex = 0;
  char szScenario[kNameSize] = {};
  char szMessage[kMessageCount][kMessageSize] = {};
  float fMlgRangeMid = 40.0f;
  float fMlgRangeFar = 100.0f;
  uint32_t ulVersusNameIndex = 0;
  float fKeepUpLength[2] = {0.0f, 0.0f};
  float fRacePace = 0.0f;
  uint32_t ulStars = 0;
  uint32_t ulVostIndex = 0;
  uint32_t ulCarAuraID = 0;

  uint8_t getCourseIndex() const { return static_cast<uint8_t>(ulRivalID >> 8); }
  uint8_t getOrdinal() const { return static_cast<uint8_t>(ulRivalID >> 16); }
};

class cRivalDB : public tSingletonSupport<cRivalDB>, public iRivalTable {
public:
  static const char kTablePath[];      // "./data/GAME/RIVAL_DATA.ini"
  static const char kSpecPath[];       // "./data/GAME/RIVALSPEC_DATA.ini"
  static const char kLocalTableJP[];   // "./data/GAME/utf8_jp_RIVAL_DATA.ini"
  static const char kLocalTableCN[];   // "./data/GAME/utf8_cn_RIVAL_DATA.ini"
  // Ordinals and indices of rivals are bytes.
  static constexpr int32_t kRivalsMax = 256;

  ~cRivalDB() override;
  virtual void prepare() = 0;

  // iRivalTable
  int32_t getRivalCount() const override { return slRivalCount; }
  int32_t getTimeTable(int32_t rival, int32_t entry) const override;

  cRivalData* get(const char* name) const;
  cRivalData* get(int32_t course, int32_t ordinal) const;
  static int32_t getRivalFlags() { return 7; }

  cRivalData* getRival(int32_t index) const {
    return index >= 0 && index < slRivalCount ? &pRivals[static_cast<size_t>(index)] : nullptr;
  }

  // The singleton and the rival-table seam: this object.
  void publish();
  void unpublish();

  // iRivalTable
  int32_t getCourseRivalCount(int32_t course) const override;
  const char* getRivalKey(int32_t rival) const override;
  int32_t findRival(const char* key) const override;
  uint32_t getRivalID(int32_t rival) const override;
  int32_t getRaceSongIndex(int32_t rival) const override;
  const cRivalData* getRivalRecord(int32_t index) const override { return getRival(index); }
  const cRivalData* findRivalAt(int32_t course, int32_t position) const override { return get(course, position); }

  std::unique_ptr<cRivalData[]> pRivals;
  int32_t slCourseCount = 0;
  std::unique_ptr<uint32_t[]> pCourseCounters;
  int32_t slRivalCount = 0;
};

class cRivalDB_Dynamic : public cRivalDB {
public:
  // The application's way to make it: constructed, prepared, published.
  static cRivalDB_Dynamic* create();
  ~cRivalDB_Dynamic() override;

  void prepare() override;
  // Fills spec from that category of the rivals' car file (RIVALSPEC_DATA.ini); an unknown category leaves it.
  void setRivalCarSpec(cCarSpec* spec, const char* name);

private:
  // While prepare runs, the rivals' car file loaded once for every rival.
  const class cSettingFile* pSpecFile_ = nullptr;
};
