// cCourseDB: the course database singleton (tSingletonSupport<cCourseDB>): every course's
// identifier and names, path, collision, map and model files per environment, checkpoints,
// laps, music and reference times, and the selection screens' display order, from
// "./data/COURSE/COURSE_DATA.ini" and its localized twin. The course archive
// "./data/COURSE.xaf" is mounted as the volume "COURSE"; xafPath names a data file inside it.
// It answers the course-table seam while it is published.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/VolumeXAF.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/SingletonSupport.h"

class cCourseData {
public:
  static constexpr int32_t kNameSize = 32;
  static constexpr int32_t kPathSize = 128;
  static constexpr int32_t kCheckpointMax = 8;
  static constexpr int32_t kTimeAttackMax = 8;
  static constexpr int32_t kEnvironmentMax = 4;
  static constexpr int32_t kEnvironmentFiles = 14;
  static constexpr int32_t kLocalNameSize = 64;
  static constexpr int32_t kLocalNameChars = 31;
  static constexpr int32_t kLapCourseType = 3;

  enum ENVIRONMENT : int32_t { kDAY_DRY = 0, kDAY_RAIN = 1, kNIGHT_DRY = 2, kNIGHT_RAIN = 3 };
  static const char* const kEnvironmentName[kEnvironmentMax];
  static const char* const kEnvironmentKey[kEnvironmentFiles];
  static const char* const kTimeAttackKey[kTimeAttackMax];

  cCourseData() { init(); }
  // Every field to its default; the gallery list is left as it is.
  void init();

  int32_t slNumber;
  uint32_t ulFlags;
  int32_t slCourseType;
  uint32_t ulReserved;
  char szName[kNameSize];
  char szIdentifier[kNameSize];
  char szDirName[2][kNameSize];
  char szTreePath[2][kPathSize];
  char szCenterPath[kPathSize];
  char szSidePathL[kPathSize];
  char szSidePathR[kPathSize];
  char szRecordPath[kPathSize];
  char szCollision[kPathSize];
  char szNavimap[kPathSize];
  char szModelIndexData[kPathSize];
  char szLightSetting[kPathSize];
  float fTreeLODBias[3];
  float fCheckpoint[kCheckpointMax];
  int32_t slCheckpointCount;
  int32_t slNumLaps;
  uint32_t ulSongForDay;
  uint32_t ulSongForNight;
  int32_t slTAResult[kTimeAttackMax];
  char szCornerSegment[kPathSize];
  char szEnvironment[kEnvironmentMax][kEnvironmentFiles][kPathSize];
  std::vector<std::string> galleryPaths;
  float fNaviLength;
  char szSelectModel[kPathSize];
  std::string strCullTreePath;
  std::string strBirdPath;
  bool bSimplifyBM;
  char szLocalName[kLocalNameSize];
  char szLocalDirName[2][kNameSize];
};

class cCourseDB : public tSingletonSupport<cCourseDB>, public iCourseTable {
public:
  static const char kXafPath[];        // "./data/COURSE.xaf"
  static const char kVolumeName[];     // "COURSE"
  static const char kTablePath[];      // "./data/COURSE/COURSE_DATA.ini"
  static const char kLocalTableJP[];   // "./data/COURSE/utf8_jp_COURSE_DATA.ini"
  static const char kLocalTableCN[];   // "./data/COURSE/utf8_cn_COURSE_DATA.ini"

  // Opens and mounts the archive when it is there.
  cCourseDB();
  ~cCourseDB() override;

  // The volume's path of a data file ("./data/" dropped) with the archive, else the path.
  std::string xafPath(const char* path) const;

  // Course i, or null outside 0..count - 1 (course bytes from cards and tables reach here).
  const cCourseData* getCourse(int32_t index) const;
  // The table index of a record of this table (the course word's low byte); -1 for any other
  // pointer. The record's own number (its order key) starts at 1 and is not the index.
  int32_t indexOf(const cCourseData* record) const;
  // The course index at a display position; -1 for none or outside.
  int32_t getDisplayOrder(int32_t position) const;
  // The index of the first course with that identifier; -1 when none.
  int32_t findCourse(const char* identifier) const;
  const char* getVolumeName() const { return strVolumeName.c_str(); }

  void publish();
  void unpublish();

  // iCourseTable
  int32_t getCourseCount() const override { return slCourseCount; }
  const char* getCourseName(int32_t course) const override;
  int32_t getCourseType(int32_t course) const override;
  int32_t getCheckpointCount(int32_t course) const override;
  int32_t getLapCount(int32_t course) const override;

  std::unique_ptr<cCourseData[]> pCourses;
  std::unique_ptr<int32_t[]> pDisplayOrder;
  int32_t slCourseCount = 0;
  int32_t slCourseCountPositive = 0;  // without the courses of negative type
  gorlan::VolumeXAF volume;
  std::string strVolumeName;
};

class cCourseDB_Dynamic : public cCourseDB {
public:
  // The application's way to make it: constructed, prepared, published.
  static cCourseDB_Dynamic* create();
  void prepare();
};
