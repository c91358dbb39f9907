// The game setting table's reader. Three number forms, each with its own converter: single
// integers are unsigned with a base from their prefix (0x hexadecimal, 0 octal), list values
// are signed decimal, floats are read as doubles and kept as 32-bit floats. Integers keep the
// low 32 bits of the conversion.
#include "game/app/GameDB.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/seam/CourseTable.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"
#include "game/util/Utility.h"

namespace {

// Loads the setting file into a freshly zeroed cGameSetting and serves course times from it.
// prepare makes the record, frees the old one and runs one read function per group. These look
// their keys up through a Reader, which leaves a member alone when its key is absent, so the zeros
// or defaults stored before stand. readCourseTimes lays its entries out in the order of this array
// and getCourseTimeSetting computes the same index from a course key, so the two must change
// together. cGameConfig::init needs no record.
const char* const kVariants[cGameSetting::kVariants] = {"Dry_Forward", "Rain_Forward", "Dry_Backward",
                                                        "Rain_Backward"};
constexpr int32_t kDefaultTime = 90;
constexpr int32_t kDefaultDiffAdjust[4] = {-5, -3, 3, 5};
constexpr char kClassLetters[] = "DCBAS";

// A value's text copied for the list splitter, which writes into it.
struct ListText {
  char text[settingKeyData::kTextSize];
  char* cursor;
  // A longer value is cut to kTextSize - 1 characters. cursor points into this object's own text,
  // so a copied ListText would walk the original's buffer.
  explicit ListText(const char* value) {
    std::snprintf(text, sizeof text, "%s", value);
    cursor = text;
  }
  // The next piece, or null once the value has no more.
  char* next() { return processCommaString(&cursor, ','); }
};

// Converts the values of one category into the members given. It keeps a reference to the file and
// the bare category pointer, so both must outlive it. An absent key writes nothing, while a
// present value without a number writes 0.
class Reader {
public:
  Reader(const cSettingFile& file, const char* category) : file_(file), category_(category) {}

  void single(const char* key, uint32_t& out) const {
    if (const char* v = value(key)) out = static_cast<uint32_t>(std::strtoul(v, nullptr, 0));
  }
  void single(const char* key, int32_t& out) const {
    // strtoul accepts a minus sign and wraps, so "-1" becomes all ones and the casts turn it back
    // into -1.
    if (const char* v = value(key)) out = static_cast<int32_t>(static_cast<uint32_t>(std::strtoul(v, nullptr, 0)));
  }
  void real(const char* key, float& out) const {
    if (const char* v = value(key)) out = static_cast<float>(std::strtod(v, nullptr));
  }
  // Up to count decimal values; the members past the value's last keep what they held.
  void list(const char* key, int32_t* out, int32_t count) const {
    const char* v = value(key);
    if (v == nullptr) return;
    ListText text(v);
    for (int32_t i = 0; i < count; ++i) {
      const char* piece = text.next();
      if (piece == nullptr) return;
      // Base 10 ignores a leading zero: "010" is 10 in a list but 8 in single.
      out[i] = static_cast<int32_t>(static_cast<uint32_t>(std::strtol(piece, nullptr, 10)));
    }
  }
  void reals(const char* key, float* out, int32_t count) const {
    const char* v = value(key);
    if (v == nullptr) return;
    ListText text(v);
    for (int32_t i = 0; i < count; ++i) {
      const char* piece = text.next();
      if (piece == nullptr) return;
      out[i] = static_cast<float>(std::strtod(piece, nullptr));
    }
  }
  bool has(const char* key) const { return value(key) != nullptr; }

private:
  const char* value(const char* key) const { return file_.getValue(category_, key); }
  const cSettingFile& file_;
  const char* category_;
};

// No defaults are stored first, so a key absent from either category leaves the 0 the new record
// began with.
void readPoints(const cSettingFile& file, cGameSetting& s) {
  const Reader r(file, "PointAssignment");
  r.single("StoryBattlePoint", s.StoryBattlePoint);
  r.single("Story2ndWinBonus", s.Story2ndWinBonus);
  r.real("Story3rdBonusRate", s.Story3rdBonusRate);
  r.single("RaceBonus", s.RaceBonus);
  r.single("TAFinishBonus", s.TAFinishBonus);
  r.single("TARecordBonus", s.TARecordBonus);
  r.single("VSWinnerBonus", s.VSWinnerBonus);
  r.single("VSStrWinBonusBase", s.VSStrWinBonusBase);
  r.single("VSStrWinBonusMax", s.VSStrWinBonusMax);
  r.single("NetWinnerBonus", s.NetWinnerBonus);
  r.single("NetStrWinBonusBase", s.NetStrWinBonusBase);
  r.single("NetStrWinBonusMax", s.NetStrWinBonusMax);
  r.single("NetStrWinLimitBonus", s.NetStrWinLimitBonus);
  r.single("RivalChallengeClearBonus", s.RivalChallengeClearBonus);
  r.real("VSAdvantageBonusRate", s.VSAdvantageBonusRate);
  r.real("VSAdvantageBonusMax", s.VSAdvantageBonusMax);
  r.real("StoryAdvantageBonusMax", s.StoryAdvantageBonusMax);

  const Reader a(file, "AvatarPoint");
  a.single("AvatarPointWin", s.AvatarPointWin);
  a.single("AvatarPointLose", s.AvatarPointLose);
  a.single("AvatarPointRetire", s.AvatarPointRetire);
  a.single("AvatarPointRivalChallengeBonus", s.AvatarPointRivalChallengeBonus);
}

// With no course table or no courses this returns before allocating; pCourseTime stays null and
// getCourseTimeSetting then answers null.
void readCourseTimes(const cSettingFile& file, const iCourseTable* courses, cGameSetting& s) {
  int32_t count = courses != nullptr ? courses->getCourseCount() : 0;
  if (count <= 0) return;
  // new[] leaves these plain structs uninitialised, so each entry must get all its defaults below
  // before any continue.
  s.pCourseTime = new cCourseTimeSetting[static_cast<size_t>(count) * cGameSetting::kVariants];
  s.slCourseCount = count;
  for (int32_t course = 0; course < count; ++course) {
    const char* name = courses->getCourseName(course);
    for (int32_t variant = 0; variant < cGameSetting::kVariants; ++variant) {
      // Course 2, variant 1 is entry 2 * 4 + 1 = 9, its Rain_Forward entry.
      cCourseTimeSetting& entry = s.pCourseTime[course * cGameSetting::kVariants + variant];
      for (int i = 0; i < 4; ++i) {
        entry.TimeTable[i] = kDefaultTime;
        entry.DiffAdjust[i] = kDefaultDiffAdjust[i];
      }
      entry.SlowCarBoost = 1.0f;
      // A course without a name keeps default entries, so the indexes of later courses do not
      // shift.
      if (name == nullptr) continue;
      char category[settingKeyData::kTextSize];
      std::snprintf(category, sizeof category, "%s_%s", name, kVariants[variant]);
      if (!file.searchCategory(category)) continue;
      const Reader r(file, category);
      // A category may set only some values: a TimeTable of "80,60" gives 80, 60, 90, 90.
      r.list("TimeTable", entry.TimeTable, 4);
      r.list("DiffAdjust", entry.DiffAdjust, 4);
      r.real("SlowCarBoost", entry.SlowCarBoost);
    }
  }
}

void readClasses(const cSettingFile& file, cGameSetting& s) {
  const Reader r(file, "DrvClassPointTable");
  for (int32_t c = 0; c < cGameSetting::kClasses; ++c) {
    // For c = 2 the letter is B, and the keys from ClassB_WinnerAddition to ClassB_ComWinAddition
    // fill row 2 of the five tables.
    const char letter = kClassLetters[c];
    char key[64];
    const struct {
      const char* form;
      int32_t* row;
    } tables[] = {
        {"Class%c_WinnerAddition", s.WinnerAddition[c]},
        {"Class%c_WinnerAdditionCnt", s.WinnerAdditionCnt[c]},
        {"Class%c_LoserAddition", s.LoserAddition[c]},
        {"Class%c_LoserAdditionCnt", s.LoserAdditionCnt[c]},
        {"Class%c_ComWinAddition", s.ComWinAddition[c]},
    };
    for (const auto& table : tables) {
      // Each form must hold exactly one %c, to match the single letter passed.
      std::snprintf(key, sizeof key, table.form, letter);
      r.list(key, table.row, cGameSetting::kClassColumns);
    }
  }
  r.single("Pride_StartPoint", s.Pride_StartPoint);
  r.single("Pride_WinnerAddition", s.Pride_WinnerAddition);
  r.single("Pride_NoContestAddition", s.Pride_NoContestAddition);
  r.single("Pride_Loseraddition", s.Pride_Loseraddition);
  r.single("WinsToPromote", s.WinsToPromote);
  r.single("PromotionSuccessPointBegin", s.PromotionSuccessPointBegin);
  r.single("PromotionFailedPointBegin", s.PromotionFailedPointBegin);
  r.single("LosesToDroppedDown", s.LosesToDroppedDown);
  r.single("DroppedDownPointBegin", s.DroppedDownPointBegin);
}

void readPenalties(const cSettingFile& file, cGameSetting& s) {
  for (int32_t level = 1; level < cGameSetting::kPenaltyLevels; ++level) {
    char category[32];
    std::snprintf(category, sizeof category, "CheatPenaltyTable%d", level);
    const Reader r(file, category);
    cCheatPenalty& entry = s.CheatPenalty[level];
    r.single("PridePenaltyThreshold", entry.PridePenaltyThreshold);
    r.single("PridePenaltyTargetPoint", entry.PridePenaltyTargetPoint);
    r.single("ClassDrainRange", entry.ClassDrainRange);
    r.single("BattleCountAddition", entry.BattleCountAddition);
  }
  // A chain: each value is read only when the one before it is present.
  s.RecoverPerPlayCount = -1;
  // RecoverPerPlayCount starts at -1 instead of 0, so an absent key can be told from a 0 in the
  // file.
  s.PowerOffCounterRecover = 0;
  s.WanDisconnectCounterRecover = 0;
  const Reader r(file, "CheatPenaltyRecover");
  if (!r.has("RecoverPerPlayCount")) return;
  r.single("RecoverPerPlayCount", s.RecoverPerPlayCount);
  // Without PowerOffCounterRecover, WanDisconnectCounterRecover stays 0 even if the file has it.
  if (!r.has("PowerOffCounterRecover")) return;
  r.single("PowerOffCounterRecover", s.PowerOffCounterRecover);
  r.single("WanDisconnectCounterRecover", s.WanDisconnectCounterRecover);
}

// A list shorter than its row leaves zeros at the end, since no defaults are stored here.
void readEvents(const cSettingFile& file, cGameSetting& s) {
  const Reader r(file, "EventModePointTable");
  cEventModePointTable& e = s.EventMode;
  r.list("VSEventWinBonus", e.VSEventWinBonus, cEventModePointTable::kRow);
  r.list("VSEventLoseBonus", e.VSEventLoseBonus, cEventModePointTable::kRow);
  r.list("VSEventLoseBonusBeginner", e.VSEventLoseBonusBeginner, cEventModePointTable::kRow);
  r.list("VSEventLoseBonusFirst", e.VSEventLoseBonusFirst, cEventModePointTable::kRow);
  r.list("VSEventMatchingClassTbl", e.VSEventMatchingClassTbl, cEventModePointTable::kRow);
  r.single("VSEventBeginnerPlayCount", e.VSEventBeginnerPlayCount);
  r.single("VSEventMatchClassMin", e.VSEventMatchClassMin);
  r.single("VSEventMatchClassMax", e.VSEventMatchClassMax);
  r.single("VSEventMatchClassWin", e.VSEventMatchClassWin);
  r.single("VSEventMatchClassLose", e.VSEventMatchClassLose);
  r.reals("VSEventContWinBonusRate", e.VSEventContWinBonusRate, 3);
  r.single("VSEventCPLeadBonusBase", e.VSEventCPLeadBonusBase);
  r.real("VSEventCPLeadBonusRate", e.VSEventCPLeadBonusRate);
  r.single("VSEventCPLeadBonusMax", e.VSEventCPLeadBonusMax);
}

// The record does not free its time table itself, so the array goes first, while its pointer can
// still be read.
void freeSetting(cGameSetting* setting) {
  if (setting == nullptr) return;
  delete[] setting->pCourseTime;
  delete setting;
}

}  // namespace

cGameDB::~cGameDB() {
  freeSetting(pSetting);
  pSetting = nullptr;
  // Another instance published in the meantime stays published.
  if (_pInstance == this) _pInstance = nullptr;
}

// Key 0x11000003 is course 3, weather 1, direction 1: (3 * 2 + 1) * 2 + 1 = 15, the Rain_Backward
// entry of course 3. The entry belongs to the record and ends with it.
const cCourseTimeSetting* cGameDB::getCourseTimeSetting(unsigned long courseKey) const {
  if (pSetting == nullptr || pSetting->pCourseTime == nullptr) return nullptr;
  // unsigned long has 64 bits on some platforms; the cast keeps the key's 32.
  const uint64_t key = static_cast<uint32_t>(courseKey);
  const uint64_t course = key & 0xffu;
  const uint64_t weather = (key >> 24) & 0xfu;
  const uint64_t direction = (key >> 28) & 0xfu;
  const uint64_t index = (course * 2 + direction) * 2 + weather;
  // With 10 courses the table has 40 entries, so index 39 is the last one accepted.
  if (index >= static_cast<uint64_t>(pSetting->slCourseCount) * cGameSetting::kVariants) return nullptr;
  return &pSetting->pCourseTime[index];
}

// The file object lives only for this call, which is enough because the readers store converted
// numbers and no text pointers. A failed load returns before anything is replaced, so an earlier
// record stays.
void cGameDB_Dynamic::prepare() {
  cSettingFile file;
  if (!file.load(kFileName)) return;
  prepare(file, iCourseTable::get());
}

void cGameDB_Dynamic::prepare(const cSettingFile& file, const iCourseTable* courses) {
  // The parentheses zero every member; the read functions rely on that for absent keys and for a
  // null pCourseTime.
  auto* setting = new cGameSetting();
  setting->RecoverPerPlayCount = -1;
  // The old record and its time table end here, so pointers into them must not be kept across a
  // prepare.
  freeSetting(pSetting);
  pSetting = setting;
  readPoints(file, *setting);
  readCourseTimes(file, courses, *setting);
  readClasses(file, *setting);
  readPenalties(file, *setting);
  readEvents(file, *setting);
}

// Without a system configuration the view falls back to 1.
void cGameConfig::init() {
  const cConfig* config = cSystem::getConfig();
  init(config != nullptr ? config->nDefaultView : 1);
}

void cGameConfig::init(int32_t defaultView) {
  constexpr uint8_t kFeedback = 4;
  constexpr uint8_t kVolume = 1;
  constexpr uint8_t kVoices = 1;
  ucData[0] = static_cast<uint8_t>(kFeedback | (kVolume << 4));
  ucData[1] = kVoices;
  // Only the lowest bit of defaultView counts: 1 gives 0x0D, while 0 and 2 both give 0x05.
  ucData[2] = static_cast<uint8_t>(0x1 | 0x4 | ((defaultView & 1) << 3));
  ucData[3] = 0;
}
