// The course database: the course table and its localized twin, the course archive.
#include "game/playerdata/CourseDB.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/FileManager.h"
#include "game/playerdata/TableValue.h"
#include "game/util/Config.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

using tablevalue::cutText;
using tablevalue::toU32;

const char* const cCourseData::kEnvironmentName[kEnvironmentMax] = {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"};
const char* const cCourseData::kEnvironmentKey[kEnvironmentFiles] = {
    "ModelData",  "LowestModelData",      "SpecularModelData", "DetailedSkyModelData", "SpecularSkyModelData",
    "MountainModelData", "MirroredModelData", "DiffuseMap",    "MirroredSkyModelData", "TreeModelData",
    "GalleryModel", "Tone",               "ShaderConfig",      "EffectPath"};
const char* const cCourseData::kTimeAttackKey[kTimeAttackMax] = {"TAResult_S_FD", "TAResult_S_FW", "TAResult_S_BD",
                                                                 "TAResult_S_BW", "TAResult_A_FD", "TAResult_A_FW",
                                                                 "TAResult_A_BD", "TAResult_A_BW"};

const char cCourseDB::kXafPath[] = "./data/COURSE.xaf";
const char cCourseDB::kVolumeName[] = "COURSE";
const char cCourseDB::kTablePath[] = "./data/COURSE/COURSE_DATA.ini";
const char cCourseDB::kLocalTableJP[] = "./data/COURSE/utf8_jp_COURSE_DATA.ini";
const char cCourseDB::kLocalTableCN[] = "./data/COURSE/utf8_cn_COURSE_DATA.ini";

void cCourseData::init() {
  slNumber = 0;
  ulFlags = 0;
  slCourseType = 0;
  ulReserved = 0;
  szName[0] = '\0';
  szIdentifier[0] = '\0';
  for (auto& t : szDirName) t[0] = '\0';
  for (auto& t : szTreePath) t[0] = '\0';
  szCenterPath[0] = szSidePathL[0] = szSidePathR[0] = szRecordPath[0] = '\0';
  szCollision[0] = szNavimap[0] = szModelIndexData[0] = szLightSetting[0] = '\0';
  for (float& b : fTreeLODBias) b = 1.0f;
  for (float& c : fCheckpoint) c = 0.0f;
  slCheckpointCount = 0;
  slNumLaps = 0;
  ulSongForDay = 0;
  ulSongForNight = 0;
  for (int32_t& t : slTAResult) t = 0;
  szCornerSegment[0] = '\0';
  std::memset(szEnvironment, 0, sizeof szEnvironment);
  fNaviLength = 266.0f;
  szSelectModel[0] = '\0';
  strCullTreePath.clear();
  strBirdPath.clear();
  bSimplifyBM = false;
  std::memset(szLocalName, 0, sizeof szLocalName);
  for (auto& t : szLocalDirName) t[0] = '\0';
}

namespace {

// "m:ss" style texts: each ':' adds 60 times the number before it; other characters are
// skipped. Wrapping arithmetic: the text is outside input.
int32_t parseTime(const char* text) {
  uint32_t sum = 0;
  uint32_t number = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') {
      number = number * 10u + static_cast<uint32_t>(*p - '0');
    } else if (*p == ':') {
      sum += 60u * number;
      number = 0;
    }
  }
  return static_cast<int32_t>(sum + number);
}

bool chineseText() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bChinese;
}

class CourseReader {
public:
  CourseReader(const cSettingFile& file, const char* category) : file_(file), category_(category) {}
  const char* value(const char* key) const { return file_.getValue(category_, key); }
  void text(char* field, size_t size, const char* key) const {
    if (const char* v = value(key)) cutText(field, size, v);
  }
  void number(uint32_t* field, const char* key) const {
    if (const char* v = value(key)) *field = toU32(v);
  }
  void real(float* field, const char* key) const {
    if (const char* v = value(key)) *field = tablevalue::toFloat(v);
  }

private:
  const cSettingFile& file_;
  const char* category_;
};

void readCourse(const cSettingFile& file, cCourseData& c, bool japanese) {
  const CourseReader r(file, c.szIdentifier);
  char key[32];
  for (int32_t i = 0; i < cCourseData::kCheckpointMax; ++i) {
    std::snprintf(key, sizeof key, "Checkpoint%d", static_cast<int>(i));
    const char* v = r.value(key);
    if (v == nullptr) break;
    c.fCheckpoint[i] = tablevalue::toFloat(v);
    c.slCheckpointCount = i + 1;
  }
  r.text(c.szTreePath[0], sizeof c.szTreePath[0], "TreePath0");
  r.text(c.szTreePath[1], sizeof c.szTreePath[1], "TreePath1");
  r.real(&c.fTreeLODBias[0], "TreeLODBias0");
  r.real(&c.fTreeLODBias[1], "TreeLODBias1");
  r.real(&c.fTreeLODBias[2], "TreeLODBias2");
  cutText(c.szName, sizeof c.szName, c.szIdentifier);
  r.text(c.szName, sizeof c.szName, japanese ? "Name" : "NameEng");
  r.text(c.szDirName[0], sizeof c.szDirName[0], japanese ? "DirName0" : "DirNameEng0");
  r.text(c.szDirName[1], sizeof c.szDirName[1], japanese ? "DirName1" : "DirNameEng1");

  r.number(&c.ulFlags, "Flag");
  uint32_t type = 0;
  r.number(&type, "CourseType");
  c.slCourseType = static_cast<int32_t>(type);
  r.text(c.szCenterPath, sizeof c.szCenterPath, "CenterPath");
  r.text(c.szSidePathL, sizeof c.szSidePathL, "SidePathL");
  r.text(c.szSidePathR, sizeof c.szSidePathR, "SidePathR");
  r.text(c.szRecordPath, sizeof c.szRecordPath, "RecordPath");
  r.text(c.szCollision, sizeof c.szCollision, "Collision");
  r.text(c.szNavimap, sizeof c.szNavimap, "Navimap");
  r.text(c.szModelIndexData, sizeof c.szModelIndexData, "ModelIndexData");
  r.text(c.szLightSetting, sizeof c.szLightSetting, "LightSetting");
  if (c.slCourseType == cCourseData::kLapCourseType) {
    uint32_t laps = 0;
    r.number(&laps, "NumLaps");
    c.slNumLaps = static_cast<int32_t>(laps);
  }
  r.number(&c.ulSongForDay, "SongForDay");
  r.number(&c.ulSongForNight, "SongForNight");
  for (int32_t i = 0; i < cCourseData::kTimeAttackMax; ++i) {
    if (const char* v = r.value(cCourseData::kTimeAttackKey[i])) c.slTAResult[i] = parseTime(v);
  }
  r.text(c.szCornerSegment, sizeof c.szCornerSegment, "CornerSegment");
  c.galleryPaths.clear();
  for (int i = 0; i < 10; ++i) {
    std::snprintf(key, sizeof key, "GalleryPath%d", i);
    if (const char* v = r.value(key)) c.galleryPaths.emplace_back(v);
  }
  r.real(&c.fNaviLength, "NaviLength");
  r.text(c.szSelectModel, sizeof c.szSelectModel, "SelectModel");
  if (const char* v = r.value("CullTreePath")) c.strCullTreePath = v;
  if (const char* v = r.value("BirdPath")) c.strBirdPath = v;
  if (const char* v = r.value("SimplifyBM")) c.bSimplifyBM = toU32(v) != 0;

  char category[cCourseData::kNameSize + 16];
  for (int32_t e = 0; e < cCourseData::kEnvironmentMax; ++e) {
    std::snprintf(category, sizeof category, "%s_%s", c.szIdentifier, cCourseData::kEnvironmentName[e]);
    if (!file.searchCategory(category)) {
      if (e == cCourseData::kDAY_DRY) break;  // no environment without the first
      std::memcpy(c.szEnvironment[e], c.szEnvironment[cCourseData::kDAY_DRY], sizeof c.szEnvironment[e]);
      continue;
    }
    const CourseReader env(file, category);
    for (int32_t slot = 0; slot < cCourseData::kEnvironmentFiles; ++slot) {
      env.text(c.szEnvironment[e][slot], cCourseData::kPathSize, cCourseData::kEnvironmentKey[slot]);
    }
  }
}

}  // namespace

cCourseDB::cCourseDB() {
  if (!volume.open(kXafPath, 2048)) return;
  // The archive serves only when the file manager takes its name; without a manager the
  // volume still answers its own look-ups.
  if (gorlan::FileManager* fm = gorlan::FileManager::_pInstance) {
    if (!fm->registerVolume(&volume, kVolumeName)) {
      volume.close();
      return;
    }
  }
  strVolumeName = kVolumeName;
}

cCourseDB::~cCourseDB() {
  unpublish();
  if (!strVolumeName.empty() && gorlan::FileManager::_pInstance != nullptr) {
    gorlan::FileManager::_pInstance->unregisterVolume(strVolumeName.c_str());
  }
}

void cCourseDB::publish() {
  _pInstance = this;
  iCourseTable::install(this);
}

void cCourseDB::unpublish() {
  if (_pInstance == this) _pInstance = nullptr;
  if (iCourseTable::get() == this) iCourseTable::install(nullptr);
}

std::string cCourseDB::xafPath(const char* path) const {
  if (path == nullptr) return std::string();
  if (strVolumeName.empty()) return path;
  const size_t length = std::strlen(path);
  return strVolumeName + ":" + (length > 7 ? path + 7 : "");
}

const cCourseData* cCourseDB::getCourse(int32_t index) const {
  if (index < 0 || index >= slCourseCount || pCourses == nullptr) return nullptr;
  return &pCourses[static_cast<size_t>(index)];
}

int32_t cCourseDB::indexOf(const cCourseData* record) const {
  if (record == nullptr || pCourses == nullptr) return -1;
  for (int32_t i = 0; i < slCourseCount; ++i) {
    if (&pCourses[static_cast<size_t>(i)] == record) return i;
  }
  return -1;
}

int32_t cCourseDB::getDisplayOrder(int32_t position) const {
  if (position < 0 || position >= slCourseCount || pDisplayOrder == nullptr) return -1;
  return pDisplayOrder[static_cast<size_t>(position)];
}

int32_t cCourseDB::findCourse(const char* identifier) const {
  if (identifier == nullptr) return -1;
  for (int32_t i = 0; i < slCourseCount; ++i) {
    if (std::strcmp(pCourses[static_cast<size_t>(i)].szIdentifier, identifier) == 0) return i;
  }
  return -1;
}

const char* cCourseDB::getCourseName(int32_t course) const {
  const cCourseData* c = getCourse(course);
  return c != nullptr ? c->szIdentifier : nullptr;
}
int32_t cCourseDB::getCourseType(int32_t course) const {
  const cCourseData* c = getCourse(course);
  return c != nullptr ? c->slCourseType : 0;
}
int32_t cCourseDB::getCheckpointCount(int32_t course) const {
  const cCourseData* c = getCourse(course);
  return c != nullptr ? c->slCheckpointCount : 0;
}
int32_t cCourseDB::getLapCount(int32_t course) const {
  const cCourseData* c = getCourse(course);
  return c != nullptr ? c->slNumLaps : 0;
}

cCourseDB_Dynamic* cCourseDB_Dynamic::create() {
  cCourseDB_Dynamic* db = new cCourseDB_Dynamic();
  db->prepare();
  db->publish();
  return db;
}

void cCourseDB_Dynamic::prepare() {
  pCourses.reset();
  pDisplayOrder.reset();
  slCourseCount = 0;
  slCourseCountPositive = 0;
  cSettingFile file;
  std::string why;
  if (!file.load(kTablePath, &why)) {
    std::fprintf(stderr, "ERROR: course table %s cannot be read: %s; the game has no course to race\n", kTablePath,
                 why.c_str());
    return;
  }
  std::unique_ptr<SETTING_ENTRY> order(file.openList("CourseOrder"));
  if (order == nullptr) {
    std::fprintf(stderr, "ERROR: course table %s has no [ CourseOrder ] list; the game has no course to race\n",
                 kTablePath);
    return;
  }
  const int32_t n = order->count;
  pCourses.reset(new cCourseData[static_cast<size_t>(n)]);
  slCourseCount = n;
  slCourseCountPositive = n;
  const bool japanese = isLanguageJapanese();
  int32_t k = 0;
  for (const settingKeyData* e = order->first; e != order->end && k < n; ++e, ++k) {
    cCourseData& c = pCourses[static_cast<size_t>(k)];
    c.slNumber = tablevalue::toDecimal(e->key);
    cutText(c.szIdentifier, sizeof c.szIdentifier, e->value);
    if (!file.searchCategory(c.szIdentifier)) continue;
    readCourse(file, c, japanese);
    if (c.slCourseType < 0) --slCourseCountPositive;
  }

  pDisplayOrder.reset(new int32_t[static_cast<size_t>(n)]);
  for (int32_t i = 0; i < n; ++i) pDisplayOrder[static_cast<size_t>(i)] = -1;
  cSettingFile local;
  const char* localTable = chineseText() ? kLocalTableCN : kLocalTableJP;
  if (!local.load(localTable, &why)) {
    std::fprintf(stderr, "ERROR: course names table %s cannot be read: %s; the courses have no local names and no display order\n",
                 localTable, why.c_str());
    return;
  }
  if (std::unique_ptr<SETTING_ENTRY> list{local.openList("CourseOrder")}) {
    k = 0;
    for (const settingKeyData* e = list->first; e != list->end && k < n; ++e, ++k) {
      cCourseData& c = pCourses[static_cast<size_t>(k)];
      const CourseReader r(local, e->value);
      if (const char* v = r.value("Name")) cutText(c.szLocalName, cCourseData::kLocalNameChars + 1, v);
      r.text(c.szLocalDirName[0], sizeof c.szLocalDirName[0], "DirName0");
      r.text(c.szLocalDirName[1], sizeof c.szLocalDirName[1], "DirName1");
    }
  }
  if (std::unique_ptr<SETTING_ENTRY> list{local.openList("DisplayOrder")}) {
    for (const settingKeyData* e = list->first; e != list->end; ++e) {
      const int32_t position = tablevalue::toDecimal(e->key);
      if (position < 0 || position >= n) continue;
      pDisplayOrder[static_cast<size_t>(position)] = findCourse(e->value);
    }
  }
}
