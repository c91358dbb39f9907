/*
 * Builds two effects from one presentation resource, fills them with course captions and driver
 * data, and counts ticks up to the start sound. initialize chooses the kind, which selects both
 * the resource and the row of soft_id_table where the later calls look up their keys. It also
 * decodes the course word into caption patterns, which tick writes to the main effect again and
 * again. In mode 3 the effects wait for setRivalAvatorVODI, and until bStarted is set the other
 * setters and tick do nothing. cVostStartCamera places a further effect of the same resource at
 * the cars.
 */
#include "game/race_screens/VostStart.h"

#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/Race.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/RaceCourse.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/RaceText.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "kit2d/velk_data_instance.h"

using racescreens::endEffect;

namespace {

// Bit of the race flags that moves modes 3 and 8 from kind 0 to kind 4 in kindOf.
constexpr uint32_t kRivalChallengeFlag = 0x10;
// Id of the resource in the detail effect's data that the rival's portrait file replaces.
constexpr int32_t kPortraitVirtualId = 1;
constexpr int32_t kSoundCategoryMusic = 0;

}  // namespace

// Patterns are looked up by name because they do not follow the course order: Tallow is course 4
// with pattern 6, Vesper course 5 with pattern 5.
const cVostStart::sCourseParam cVostStart::g_crsParam[kCourses] = {
    {"Harrow", 1}, {"Lindmoor", 2}, {"Cobalt", 3}, {"Sable", 4},
    {"Tallow", 6}, {"Vesper", 5},   {"Ringwood", 7}, {"Selector", 8},
};

// Two entries per course: course 4 with direction bit 1 reads index 9, which is pattern 5.
const int32_t cVostStart::RouteTable[kCourses * 2] = {1, 2, 3, 4, 3, 4, 3, 4, 3, 5, 6, 7, 6, 7, 3, 4};

const char* const cVostStart::rival_zfo_list[kCourses] = {
    "K020_rival_portrait_Harrow_m_R8.zfo",   "K020_rival_portrait_Lindmoor_m_R8.zfo",
    "K020_rival_portrait_Cobalt_m_R8.zfo",   "K020_rival_portrait_Sable_m_R8.zfo",
    "K020_rival_portrait_Tallow_m_R8.zfo",   "K020_rival_portrait_Vesper_m_R8.zfo",
    "K020_rival_portrait_Ringwood_m_R8.zfo", "K020_rival_portrait_Selector_m_R8.zfo",
};

// Columns 0 to 15 are four caption rows of four keys each, in the field order of
// SoftIDTableCourse; the second row, for example, is 4, 6, 8, 10.
#define CAPTIONS_K 0, 1, 2, 3, 4, 6, 8, 10, 5, 7, 9, 11, 12, 13, 14, 15
// Only the last caption row has keys here, so tick skips the first three.
#define CAPTIONS_T -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3
// Fills columns 35 to 46, the rival's half, for kinds 1 and 5, which show no rival.
#define NONE12 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1
// A row is a kind and a column a piece of data; the value is the key on the effect, or -1 where
// the kind lacks it. The rival's name (column 35) is key 7 in kind 0 but absent in kind 1. Each
// row must keep 47 entries, since a missing one would shift the later columns and leave a 0, a
// valid key, at the end.
const int32_t cVostStart::soft_id_table[kKinds][kColumns] = {
    {CAPTIONS_K, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1, 6, 5, -1,
     7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9},
    {CAPTIONS_T, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1, 6, 5, -1, NONE12},
    {CAPTIONS_K, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, -1, -1, -1, -1, 4, -1, 6, 5, -1,
     7, 8, 9, 10, -1, -1, -1, -1, 11, -1, 13, 12},
    {CAPTIONS_K, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 10, 9, 11,
     12, 13, 14, 15, 16, -1, -1, 17, 18, 19, 21, 20},
    {CAPTIONS_K, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 10, 9, -1,
     11, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, 13},
    {CAPTIONS_T, 11, 7, 8, 9, 10, 0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1, 6, 5, -1, NONE12},
    {CAPTIONS_K, 0, 19, 20, 21, 22, 1, 2, 3, 4, 5, -1, 6, 7, -1, -1, -1, 9, 8, 10,
     11, 12, 13, 14, -1, 15, 16, -1, -1, -1, 18, 17},
};
#undef CAPTIONS_K
#undef CAPTIONS_T
#undef NONE12

// Indexed by kind, so its order must match the rows of soft_id_table.
const char* const cVostStart::kResources[kKinds] = {
    "RAC_K_010_pre_n_R8", "RAC_T_010_pre_n_R8", "RAC_V_010_pre_n_R8", "RAC_Z_010_pre_n_R8",
    "RAC_R_010_pre_n_R8", "RAC_ET_010_n_R8",    "RAC_EZ_010_n_R8",
};

// The result indexes both kResources and soft_id_table. The event flag matters only in modes 4 and
// 5, and an unlisted mode falls back to kind 4.
int32_t cVostStart::kindOf(long mode, bool isEvent, bool rivalChallengeTest) {
  switch (mode) {
    case 3:
    case 8: return rivalChallengeTest && (racescreens::raceFlags() & kRivalChallengeFlag) != 0 ? 4 : 0;
    case 4: return isEvent ? 5 : 1;
    case 5: return isEvent ? 6 : 3;
    case 6: return 2;
    default: return 4;
  }
}

// The effects end before the portrait database is destroyed, because the detail effect's data may
// have been pointed at it.
cVostStart::~cVostStart() {
  endEffect(pMain);
  endEffect(pDetail);
  if (pRivalPortraitDB != nullptr) pRivalPortraitDB->destroy();
  pRivalPortraitDB = nullptr;
}

// Setting bStarted here is what opens the setters and tick.
void cVostStart::startEffects() {
  pMain->initialize(static_cast<long>(slMainBranch));
  pDetail->initialize(static_cast<long>(slDetailBranch));
  bStarted = true;
}

void cVostStart::initialize(long mode, bool isEvent) {
  slMode = static_cast<int32_t>(mode);
  bEvent = isEvent;
  slKind = kindOf(mode, isEvent, true);
  slMainBranch = 0;
  slDetailBranch = 1;
  // Ends the effects of an earlier call before their pointers are overwritten.
  endEffect(pMain);
  endEffect(pDetail);
  pMain = new cVostEffect(VOST_GAMEPATH(kResources[slKind]));
  pDetail = new cVostEffect(VOST_GAMEPATH(kResources[slKind]));
  // Mode 3 stops short of starting so that the portrait can be put into the detail effect's data
  // first.
  if (slMode != 3) startEffects();

  const uint32_t word = racescreens::courseWord();
  // Three bits give 0 to 7, so the course always fits the eight-course tables.
  const int32_t course = static_cast<int32_t>(word & 0x7u);
  const iCourseTable* table = iCourseTable::get();
  const char* name = table != nullptr ? table->getCourseName(course) : nullptr;
  // Stays 0 when there is no course table or the name is not in g_crsParam.
  slCoursePattern = 0;
  if (name != nullptr) {
    for (const sCourseParam& p : g_crsParam) {
      if (std::strcmp(p.name, name) == 0) {
        slCoursePattern = p.pattern;
        break;
      }
    }
  }
  // Bit 28 of the course word is the direction.
  slRoutePattern = RouteTable[course * 2 + static_cast<int32_t>((word >> 28) & 1u)];
  const uint32_t timeOfDay = (word >> 20) & 0xFu;
  const uint32_t weather = (word >> 24) & 0xFu;
  // Values 0 and 1 map to patterns 1 and 2, and any other value to 0; the weather below uses the
  // same rule.
  slTimePattern = timeOfDay == 0 ? 1 : (timeOfDay == 1 ? 2 : 0);
  slWeatherPattern = weather == 0 ? 1 : (weather == 1 ? 2 : 0);
}

// The first call loads the portrait file, redirects the detail effect's portrait resource to it
// and starts both effects. Once a database is held, further calls only change the rival's pattern.
void cVostStart::setRivalAvatorVODI(long course, long rival) {
  // A course outside the table names no portrait file.
  if (course < 0 || course >= kCourses || pDetail == nullptr) return;
  if (pRivalPortraitDB == nullptr) {
    char path[kVostPathSize];
    std::snprintf(path, sizeof path, "%s%s", VOST_PATH("Resource", "K020/"), rival_zfo_list[course]);
    pRivalPortraitDB = cFileUtil::createSceneDatabaseFromFile(path);
    if (pRivalPortraitDB != nullptr) {
      pRivalPortraitDB->deleteTextureFile();
      cVostManager* manager = cVostManager::g_pVostManager;
      // The data is found through the effect, so this needs the pDetail that initialize created.
      cVostData* data = manager != nullptr ? manager->getData(pDetail) : nullptr;
      if (data != nullptr) {
        if (VelkDataInst* inst = data->getDataInst()) {
          inst->OverwriteResourceInstance(pRivalPortraitDB, kPortraitVirtualId, false, false);
        }
        manager->getDatabase()->erase(data);
      }
    }
    // Runs even when the file could not be loaded, so a missing portrait does not hold back the
    // presentation.
    startEffects();
  }
  // Rival numbers count from 0 and patterns here from 1: rival 0 shows pattern 1.
  pDetail->setPatternListDraw2(slKind == 0 ? 9 : 13, 0, static_cast<int32_t>(rival + 1), true);
}

// Only kinds 0 and 4 take the sticker, each on its own pattern list.
void cVostStart::setRivalStickerVODI(const char* name, const char* team) {
  if (!bStarted || (slKind != 0 && slKind != 4)) return;
  // Pattern 0 is the one of a rival without a sticker. The lookup takes the team first and
  // the name second (as the battle information passes them): the four sticker teams are
  // team names, and a rival of the imitator group is known by its name.
  const int32_t sticker = cVostObject::getVODIRivalStickerID(team, name);
  pDetail->setPatternListDraw2(slKind == 0 ? 10 : 14, 0, sticker, true);
}

// A name found in the kNameConversion table is replaced by its display form; any other is shown as
// given, and null as an empty text.
void cVostStart::setRivalName(const char* name) {
  if (!bStarted) return;
  const int32_t key = soft_id_table[slKind][kRivalNameColumn];
  if (key < 0) return;
  const char* shown = name != nullptr ? name : "";
  for (const cVost2DRightBlock::sNameConversion& c : cVost2DRightBlock::kNameConversion) {
    if (std::strcmp(shown, c.stored) == 0) {
      shown = c.shown;
      break;
    }
  }
  // Only kind 0 in the Chinese version bypasses the Shift-JIS text path.
  if (slKind == 0 && vostIsChinese()) {
    racetext::setFitText2(pDetail, key, shown, true);
  } else {
    racetext::setFitText2SJIS(pDetail, key, shown);
  }
}

// Folds every reason not to draw into -1, so callers test one value, and a key of 0 or more also
// guarantees that pDetail is set.
int32_t cVostStart::detailKey(int32_t column) const {
  if (!bStarted || pDetail == nullptr || slKind < 0 || slKind >= kKinds || column < 0 || column >= kColumns) return -1;
  return soft_id_table[slKind][column];
}

void cVostStart::setRivalTeamName(const char* team) {
  const int32_t key = detailKey(kSTART_RIVAL_TEAM);
  if (key >= 0) racetext::setFitText2SJIS(pDetail, key, team != nullptr ? team : "");
}

void cVostStart::setPlayerName(const char* name) {
  const int32_t key = detailKey(kSTART_NAME);
  if (key >= 0) racetext::setFitText2SJIS(pDetail, key, name != nullptr ? name : "");
}

void cVostStart::setPlayerTeamName(const char* team) {
  const int32_t key = detailKey(kSTART_TEAM);
  if (key >= 0) racetext::setFitText2SJIS(pDetail, key, team != nullptr ? team : "");
}

// A level of 20 is shown as 16 and -3 as 0. The extra layer is switched both ways, so it goes off
// again when a lower class follows the top one.
void cVostStart::setPlayerClass(long level) {
  const int32_t shown = static_cast<int32_t>(level < 0 ? 0 : (level > kTopClass ? kTopClass : level));
  const int32_t key = detailKey(kSTART_CLASS);
  if (key >= 0) pDetail->setPatternListDraw2(key, 0, shown, true);
  const int32_t top = detailKey(kSTART_CLASS_TOP);
  if (top >= 0) pDetail->setLayerDraw2_Enable(top, shown == kTopClass);
}

void cVostStart::setPlayerStoreName(const char* line) {
  const int32_t key = detailKey(kSTART_HOME);
  if (key >= 0) racetext::setFitText2SJIS(pDetail, key, line != nullptr ? line : "");
}

// A null texture leaves the present picture alone, unlike setPlayerSticker, which hides its
// primitive.
void cVostStart::setPlayerAvatar(_sSerial::_sTexture* texture) {
  const int32_t key = detailKey(kSTART_AVATAR);
  if (key >= 0 && texture != nullptr) pDetail->setPrimitiveDraw2_Texture(key, texture, true);
}

void cVostStart::setPlayerSticker(_sSerial::_sTexture* texture) {
  const int32_t key = detailKey(kSTART_STICKER);
  if (key < 0) return;
  pDetail->setPrimitiveDraw2_Enable(key, texture != nullptr);
  if (texture != nullptr) pDetail->setPrimitiveDraw2_Texture(key, texture, true);
}

// Each key is tested on its own, so a row may carry only some of the four captions.
void cVostStart::setCourseParam(const SoftIDTableCourse* row) {
  if (!bStarted || row == nullptr) return;
  if (row->slCourseName >= 0) pMain->setUvControl(row->slCourseName, slCoursePattern, true);
  if (row->slRoute >= 0) pMain->setUvControl(row->slRoute, slRoutePattern, true);
  if (row->slWeather >= 0) pMain->setUvControl(row->slWeather, slWeatherPattern, true);
  if (row->slTime >= 0) pMain->setUvControl(row->slTime, slTimePattern, true);
}

// Writes all four caption rows on every tick once started, and counts sound frames only while
// bSoundArmed is set.
void cVostStart::tick() {
  if (!bStarted) return;
  for (int32_t r = 0; r < 4; ++r) {
    const int32_t* c = &soft_id_table[slKind][r * 4];
    const SoftIDTableCourse row{c[0], c[1], c[2], c[3]};
    setCourseParam(&row);
  }
  if (!bSoundArmed) return;
  ++slSoundFrames;
  const bool timeAttack = slKind == 1 || slKind == 5;
  // The counter is raised before the test, so the sound falls on the 14th armed tick for time
  // attack and on the 18th otherwise. Testing for equality plays it once, as the counter keeps
  // rising.
  if (slSoundFrames == (timeAttack ? kTimeAttackSoundFrame : kBattleSoundFrame)) playStartSound();
}

// Without the application, the sound interface or the cue sheet, the start is silent. The volume
// can be set only after play has returned a player.
void cVostStart::playStartSound() const {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetADX == nullptr) return;
  const bool timeAttack = slKind == 1 || slKind == 5;
  const char* cue = timeAttack ? "SE:BEFORERACE_TIMEATTACK" : "SE:BEFORERACE_BATTLE";
  caPlayADX* player = sound->play(app->pCueSheetADX, app->pADXPair[1], cue, false);
  if (player == nullptr) return;
  // Combines the three stored volumes of the music category into one level, which adxvolumetbl
  // turns into the output volume.
  const uint8_t v = app->getModeVol(app->ucVolume[0][kSoundCategoryMusic], app->ucVolume[2][kSoundCategoryMusic],
                                    app->ucVolume[1][kSoundCategoryMusic]);
  sound->setOutVolume(player, sound->adxvolumetbl(v));
}

cVostStartCamera::~cVostStartCamera() { endEffect(pEffect); }

void cVostStartCamera::initialize(long mode, bool isEvent) {
  slMode = static_cast<int32_t>(mode);
  bEvent = isEvent;
  endEffect(pEffect);
  // Passes false for the rival-challenge test, so modes 3 and 8 always use kind 0 here, even where
  // cVostStart picks kind 4.
  pEffect = new cVostEffect(VOST_GAMEPATH(cVostStart::kResources[cVostStart::kindOf(mode, isEvent, false)]));
  // Branch 2 keeps it apart from branches 0 and 1, which cVostStart uses on its two effects.
  pEffect->initialize(2L);
}

void cVostStartCamera::tick() {
  if (pEffect == nullptr) return;
  // With no race or no car state, the effect is placed at the origin.
  _sSerial::_sVector3d p{0.0f, 0.0f, 0.0f};
  if (cRace* r = racescreens::race()) {
    const cActor* car0 = r->getActor(0);
    const cActor* car1 = r->getActor(1);
    if (car0 != nullptr && car0->pCurrentCarState != nullptr) p = car0->pCurrentCarState->position;
    if (car1 != nullptr && car1->pCurrentCarState != nullptr) {
      const _sSerial::_sVector3d& q = car1->pCurrentCarState->position;
      // Half the way from car 0 to car 1 on each axis: x 10 and 20 give 15.
      p = _sSerial::_sVector3d{p.x + (q.x - p.x) * 0.5f, p.y + (q.y - p.y) * 0.5f, p.z + (q.z - p.z) * 0.5f};
    }
  }
  pEffect->setTranslateNormal2_TransXYZ(0, p.x, p.y, p.z);
}
