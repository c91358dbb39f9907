// cBackup: the game's data in the cabinet's battery-backed memory: the course rankings (ten
// best per course slot and one best record per car, each for both network modes), the
// bookkeeping counters and the card-write copies. It owns one working image per region,
// registers the regions with the platform at start (which reads them), lays the ranking
// tables out once the car and course tables exist (create), fills defaults where a region is
// new or damaged (that region alone: the others keep what they hold; a damaged one is named in
// a platform warning) and writes every region back on update, under one mutex.
//
// Regions, one after another from the start of the user area: rankings (126976 bytes, one
// copy), bookkeeping (2048 bytes, two copies), card copies (33024 bytes, one copy); each has
// the platform's header in front of the data that is mirrored in its image.
#pragma once

#include "game/util/BookKeeping.h"
#include "game/util/CardBackup.h"
#include "game/util/Ranker.h"

#include <cstdint>
#include <mutex>

class cBackup {
public:
  enum REGION { kREGION_RANKING, kREGION_BOOKKEEPING, kREGION_CARD, kREGION_COUNT };
  static constexpr uint32_t kRegionSize[kREGION_COUNT] = {126976, 2048, 33024};
  static constexpr bool kRegionTwoCopies[kREGION_COUNT] = {false, true, false};
  static constexpr int32_t kMaxCars = 31;  // the default car-best rows
  static constexpr uint32_t kDefaultDate = 1199156400;  // 2008-01-01 03:00:00 UTC
  static constexpr uint32_t kDefaultSplit = 90000;

  struct sRegion {
    uint8_t* pImage = nullptr;
    uint32_t ulHandle = 0xFFFFFFFFu;
    uint32_t ulAlignedOffset = 0;
    uint32_t ulAlignedSize = 0;
    uint32_t ulLength = 0;
  };

  static bool _bResident;
  static bool _bCreated;

  cBackup() = default;
  ~cBackup();
  cBackup(const cBackup&) = delete;
  cBackup& operator=(const cBackup&) = delete;

  void initialize();
  void create();
  bool update();
  void destroy();
  void setDefaultData();
  void setDefaultRankingData() { setDefaultRankingData_50(); }
  void setDefaultRankingData_50();
  bool readbackupfile() { return true; }

  // Records in the working image; null for a mode other than 0 or 1, a course key or rank
  // outside the tables, an unknown car, or before the tables are laid out.
  cRanker* getTenBestRecord(int32_t mode, uint32_t courseKey, int32_t rank);
  cRanker* getCarBestRecord(int32_t mode, uint32_t courseKey, uint32_t carKey);
  cRanker* getCarBestRecordByIndex(int32_t mode, uint32_t courseKey, int32_t carIndex);
  // 0 for a slot outside the tables; the setters then do nothing.
  uint32_t getTenBestUpdateTime(int32_t mode, uint32_t courseKey) const;
  void setTenBestUpdateTime(int32_t mode, uint32_t courseKey, uint32_t time);
  uint32_t getCarBestUpdateTime(int32_t mode, uint32_t courseKey) const;
  void setCarBestUpdateTime(int32_t mode, uint32_t courseKey, uint32_t time);

  // The first step of create: places the tables in the ranking image by the car and course
  // tables (none when they do not fit).
  void layOutTables() { layOut(); }

  // The ranking slot of a course key: ((course x 2 + direction) x 2 + weather); -1 outside.
  int32_t getSlot(uint32_t courseKey) const;

  cBookKeeping& getBookKeeping() { return m_BookKeeping; }
  cCardBackup& getCardBackup() { return m_CardBackup; }
  std::mutex& getMutex() { return m_Mutex; }
  const sRegion& getRegion(REGION r) const { return m_aRegion[r]; }
  int32_t getCarCount() const { return m_nCars; }
  int32_t getSlotCount() const { return m_nSlots; }
  bool isLaidOut() const { return m_pCarBest[0] != nullptr; }
  bool isRankingValid() const { return m_bRankingValid; }
  bool isBookKeepingValid() const { return m_bBookKeepingValid; }
  bool isCardValid() const { return m_bCardValid; }

private:
  cRanker* table(cRanker* const (&tables)[2], int32_t mode, int32_t slot, int32_t row) const;
  uint8_t* timeEntry(uint8_t* const (&tables)[2], int32_t mode, uint32_t courseKey) const;
  void layOut();

  cBookKeeping m_BookKeeping;
  cCardBackup m_CardBackup;
  std::mutex m_Mutex;
  sRegion m_aRegion[kREGION_COUNT];
  bool m_bUseCrc = true;
  bool m_bVerifyWrite = true;
  int32_t m_nCars = 0;
  int32_t m_nSlots = 0;
  // Indexed by network mode.
  cRanker* m_pCarBest[2] = {nullptr, nullptr};
  cRanker* m_pTenBest[2] = {nullptr, nullptr};
  uint8_t* m_pCarBestTime[2] = {nullptr, nullptr};
  uint8_t* m_pTenBestTime[2] = {nullptr, nullptr};
  bool m_bRankingValid = true;
  bool m_bBookKeepingValid = true;
  bool m_bCardValid = true;
};
