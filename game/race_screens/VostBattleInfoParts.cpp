/*
 * Turns two drivers' records into what the panel shows and writes it through keyed setters to two
 * effects: base takes pictures, patterns, marks and a few strings, text takes the other strings.
 * Small helpers clamp, choose or format one value, and the write functions call them, one function
 * per kind of tab. No state is kept here; results go to the effects or into buffers that the
 * caller supplies. The write functions dereference both record pointers without a test, so the
 * caller has to check them first. Where both drivers share a key, the local driver's lines come
 * before the opponent's.
 */
#include "game/race_screens/VostBattleInfoParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/camera/CourseCodeNames.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/util/Utility.h"

namespace msg = rscMessagesUTF8::nscVostBattleInfo;

namespace battleinfo {

namespace {

// Cuts src to size - 1 bytes plus the terminator; null gives an empty string. Going through "%s"
// keeps percent signs inside src from being read as conversions.
void copyCut(char* dst, uint32_t size, const char* src) {
  std::snprintf(dst, size, "%s", src != nullptr ? src : "");
}

int32_t classLevel(const cPlayerData& p) { return p.driverClass.classIndex; }

// Rank sits in bits 0 to 5 of the team word and size in bits 8 to 13. The masks also drop bits 7
// and 15, which are the group flags: 0x8A83 gives rank 3 and size 10.
int32_t teamRank(const cPlayerData& p) { return p.teamFlag & 0x3F; }
int32_t teamSize(const cPlayerData& p) { return (p.teamFlag >> 8) & 0x3F; }

// The eight face groups' first patterns.
constexpr int32_t kFaceBase[8] = {1, 9, 17, 25, 33, 49, 41, 57};

}  // namespace

// Gives 0 for neither, 1 for the local player alone, 2 for the opponent alone and 3 for both; the
// group lists are numbered in this order.
int32_t pairValue(bool mine, bool theirs) { return (mine ? 1 : 0) + (theirs ? 2 : 0); }

_sSerial::_sTexture* avatarPicture(const cPlayerData& p) {
  return p.avatar.built != 0 ? p.avatar.pFramedTexture : p.avatar.pTexture;
}

const char* areaLabel(uint32_t prefecture, char (&buf)[kLabelSize]) {
  // The comparison is unsigned, so a negative ID converted on the way in becomes a huge number and
  // also ends at the last row.
  const uint32_t row = std::min<uint32_t>(prefecture, cPrefNameDB::kPrefCount - 1);
  copyCut(buf, kLabelSize, cPrefNameDB::_saPrefInfoArray[row].pszAreaLabel);
  return buf;
}

const char* storeLine(const cPlayerData& p, bool nameOnly, char (&buf)[kLineSize]) {
  if (nameOnly) {
    copyCut(buf, kLineSize, p.storeName);
    return buf;
  }
  // The label needs its own buffer, because buf is the destination and must not also be a source
  // of the same snprintf.
  char label[kLabelSize];
  std::snprintf(buf, kLineSize, "%s %s", areaLabel(p.storeAreaID, label), p.storeName);
  return buf;
}

int32_t classStatePattern(const cPlayerData& p) {
  const int32_t state = p.driverClass.state;
  return state == 1 || state == 2 ? state : 0;
}

bool isTopClass(const cPlayerData& p) { return classLevel(p) == kTopClass; }

float winRate(uint32_t battles, uint32_t wins) {
  // Guards the integer division below, which has no result for zero battles.
  if (battles == 0) return 0.0f;
  // Card records are outside data: 32-bit products overflow from 214,749 wins on.
  const int64_t scaled = static_cast<int64_t>(wins) * 10000 / static_cast<int64_t>(battles);
  // The division has already dropped everything below a hundredth of a percent: 2 wins in 3
  // battles give 20000 / 3 = 6666, hence 66.66, which a one-decimal format shows as 66.7.
  return static_cast<float>(scaled) * 0.01f;
}

// Callers set topFlag when either driver is in the top class, so "-" appears just for the
// lower-class driver of a mixed pair, and two lower-class drivers both get empty text.
const char* classPointsText(const cPlayerData& p, bool topFlag, char (&buf)[kLabelSize]) {
  if (!topFlag) {
    buf[0] = '\0';
    return buf;
  }
  if (!isTopClass(p)) {
    copyCut(buf, kLabelSize, "-");
    return buf;
  }
  char work[kLabelSize];
  // Copied into the caller's buffer, since work ends with this call and the returned string may
  // lie in it.
  copyCut(buf, kLabelSize, cVostObject::createPointString(p.driverClass.points, work, kLabelSize));
  return buf;
}

const char* rankText(uint32_t rank, bool awarded, char (&buf)[kLineSize]) {
  // Emptied first so that a rank no branch takes, such as 1001, returns "".
  buf[0] = '\0';
  const int r = static_cast<int>(rank);
  if (rank == 0 && awarded) {
    copyCut(buf, kLineSize, msg::isAwarded.pick());
  } else if (rank == 1) {
    // From here each upper bound relies on the tests before it having failed, so the order
    // matters: 7 takes the top-10 text, 45 the top-100 text, 999 the top-1000 text, and exactly
    // 1000 has its own.
    copyCut(buf, kLineSize, msg::rank1.pick());
  } else if (rank < 10) {
    std::snprintf(buf, kLineSize, msg::rankTop10.pick(), r);
  } else if (rank < 100) {
    std::snprintf(buf, kLineSize, msg::rankTop100.pick(), r);
  } else if (rank < 1000) {
    std::snprintf(buf, kLineSize, msg::rankTop1000.pick(), r);
  } else if (rank == 1000) {
    std::snprintf(buf, kLineSize, msg::rankIn.pick(), 1000);
  }
  return buf;
}

bool isEventBattle() {
  const cGameSession* session = cGameSession::getInstance();
  // Without a session the battle counts as an ordinary one.
  return session != nullptr && session->bEventBattle;
}

int32_t rivalFacePattern() {
  const cGameSession* session = cGameSession::getInstance();
  const cRivalChallengeInfo* info = session != nullptr ? session->pRivalChallengeInfo : nullptr;
  if (info == nullptr) return 0;
  const int32_t group = info->aslWord[1];
  if (group < 0 || group >= 8) return 0;
  // The bases are not in rising order: group 5 starts at 49 and group 6 at 41, so group 5 with
  // number 3 gives 52.
  return kFaceBase[group] + info->aslWord[2];
}

const char* teamLine(const cPlayerData& p) { return p.teamID == -1 ? "--" : p.teamName; }

void setAvatar(cVostEffect& base, int32_t key, const cPlayerData& p) {
  // With a null picture no call is made, so the key stays as it was.
  if (_sSerial::_sTexture* picture = avatarPicture(p)) base.setPrimitiveDraw2_Texture(key, picture, true);
}

void writeProfile(cVostEffect& base, cVostEffect& text, const Args& a, const sProfileKeys& keys, PROFILE_FORM form) {
  const cPlayerData& me = *a.pMyData;
  const cPlayerData& you = *a.pRivalData;
  // A challenge rival has no class, top mark, sticker, store or team rank on this tab; each of
  // those is written as blank, zero or disabled below instead of being skipped, so that nothing
  // else stays in its place.
  const bool rival = form == kPROFILE_R;
  base.setPatternListDraw2(keys.myClass, 0, classLevel(me), true);
  base.setLayerDraw2_Enable(keys.myTop, isTopClass(me));
  base.setPatternListDraw2(keys.oppClass, 0, rival ? 0 : classLevel(you), true);
  base.setLayerDraw2_Enable(keys.oppTop, !rival && isTopClass(you));
  base.setPrimitiveDraw2_Texture(keys.mySticker, me.teamSticker.pTexture, true);
  if (rival) {
    base.setPrimitiveDraw2_Enable(keys.oppSticker, false);
  } else {
    base.setPrimitiveDraw2_Texture(keys.oppSticker, you.teamSticker.pTexture, true);
  }
  // An empty first byte means no comment. The text and its colour entry (0 for the local driver, 1
  // for the opponent) follow the same test, so they have to change together.
  const bool myComment = me.battleComment[0] != '\0';
  const bool yourComment = you.battleComment[0] != '\0';
  base.setFitText2SJIS(keys.myComment, myComment ? me.battleComment : "");
  base.setLayerDraw2(keys.commentColour, 0, myComment ? 1 : 0, true);
  base.setFitText2SJIS(keys.oppComment, yourComment ? you.battleComment : "");
  base.setLayerDraw2(keys.commentColour, 1, yourComment ? 1 : 0, true);

  char label[kLabelSize];
  // The one label buffer serves both drivers, so each text is handed over before the next
  // areaLabel call overwrites it; store and rank below are reused the same way.
  text.setFitTextArray2SJIS(6, 0, areaLabel(me.homeAreaID, label));
  text.setFitTextArray2SJIS(6, 1, areaLabel(you.homeAreaID, label));
  text.setFitTextArray2(7, 0, cVostManager::convCarId(me.getCurrentCarId()), true);
  text.setFitTextArray2(7, 1, cVostManager::convCarId(you.getCurrentCarId()), true);

  const cOstravWrapper* network = cOstravWrapper::getInstance();
  // The network form keeps the area label in front of the store. The other forms drop it when
  // there is no place ID, and a missing network object counts as that.
  const bool nameOnly =
      form != kPROFILE_Z && (network != nullptr ? network->_nPlaceId : cOstravWrapper::kNoPlace) == cOstravWrapper::kNoPlace;
  char store[kLineSize];
  text.setFitTextArray2SJIS(5, 0, storeLine(me, nameOnly, store));
  text.setFitTextArray2SJIS(5, 1, rival ? "" : storeLine(you, nameOnly, store));

  char rank[32];
  text.setFitTextArray2SJIS(8, 0, teamLine(me));
  // The string is built even for a driver without a team; the next line then replaces it with ""
  // when the team ID is -1.
  cVostObject::getTeamRankString(rank, teamRank(me), teamSize(me));
  text.setFitTextArray2SJIS(8, 1, me.teamID == -1 ? "" : rank);
  text.setFitTextArray2SJIS(8, 2, teamLine(you));
  cVostObject::getTeamRankString(rank, teamRank(you), teamSize(you));
  text.setFitTextArray2SJIS(8, 3, rival || you.teamID == -1 ? "" : rank);
  // Done for the rival form alone: key 13 is unused by the Z and R profile keys, but in the V
  // layout it is the opponent's comment.
  if (rival) base.setPatternListDraw2(13, 0, cVostObject::getVODIRivalStickerID(teamLine(you), you.driverName), true);
}

namespace {

// The four record lines of one driver at text key 9 from line `first`.
void recordLines(cVostEffect& text, int32_t first, const sBattleRecord& r, bool withCount) {
  char line[kLineSize];
  // The formats take %ld, so the unsigned counts must be passed as long.
  const long battles = static_cast<long>(r.games);
  const long wins = static_cast<long>(r.wins);
  if (withCount) {
    std::snprintf(line, sizeof line, msg::winLoseCount.pick(), battles, wins, battles - wins);
    text.setFitTextArray2(9, first, line, true);
    std::snprintf(line, sizeof line, msg::winRate.pick(), static_cast<double>(winRate(r.games, r.wins)));
    text.setFitTextArray2(9, first + 1, line, true);
  } else {
    std::snprintf(line, sizeof line, msg::winCount.pick(), wins);
    text.setFitTextArray2(4, first, line, true);
  }
  // With counts a driver fills four lines of key 9, without them three lines of key 4. The
  // callers' starting lines depend on this: the opponent begins at 4 in the first case and at 3 in
  // the second.
  const int32_t key = withCount ? 9 : 4;
  const int32_t next = withCount ? first + 2 : first + 1;
  // The streaks are read as signed 16-bit numbers, so a stored 65535 is shown as -1.
  std::snprintf(line, sizeof line, msg::winningCount.pick(), static_cast<long>(static_cast<int16_t>(r.curStreak)));
  text.setFitTextArray2(key, next, line, true);
  std::snprintf(line, sizeof line, msg::winningCountMAX.pick(), static_cast<long>(static_cast<int16_t>(r.maxStreak)));
  text.setFitTextArray2(key, next + 1, line, true);
}

// The top-class mark (layer entry 4) and, without the flag, the empty heading text.
void topClassMark(cVostEffect& base, int32_t flagKey, int32_t flagTextKey, bool topFlag) {
  base.setLayerDraw2(flagKey, 4, topFlag ? 2 : 0, true);
  if (!topFlag) base.setFitText2SJIS(flagTextKey, "");
}

}  // namespace

void writeNetRecord(cVostEffect& base, cVostEffect& text, const Args& a, int32_t flagKey, int32_t flagTextKey,
                    bool withOpponent) {
  const cPlayerData& me = *a.pMyData;
  const cPlayerData& you = *a.pRivalData;
  // One flag covers both drivers, so the heading and the two points cells appear or vanish
  // together.
  const bool topFlag = isTopClass(me) || isTopClass(you);
  topClassMark(base, flagKey, flagTextKey, topFlag);
  char points[kLabelSize];
  recordLines(text, 0, me.netBattle, true);
  text.setFitTextArray2SJIS(10, 0, classPointsText(me, topFlag, points));
  if (!withOpponent) return;
  recordLines(text, 4, you.netBattle, true);
  text.setFitTextArray2SJIS(10, 1, classPointsText(you, topFlag, points));
}

void writeStoreRecord(cVostEffect& base, cVostEffect& text, const Args& a) {
  const cPlayerData& me = *a.pMyData;
  const cPlayerData& you = *a.pRivalData;
  // The linked-cabinet panel has no profile tab, so the car names are written here.
  text.setFitTextArray2(3, 0, cVostManager::convCarId(me.getCurrentCarId()), true);
  text.setFitTextArray2(3, 1, cVostManager::convCarId(you.getCurrentCarId()), true);
  const bool topFlag = isTopClass(me) || isTopClass(you);
  topClassMark(base, 8, 9, topFlag);
  char points[kLabelSize];
  recordLines(text, 0, me.storeBattle, false);
  text.setFitTextArray2SJIS(5, 0, classPointsText(me, topFlag, points));
  recordLines(text, 3, you.storeBattle, false);
  text.setFitTextArray2SJIS(5, 1, classPointsText(you, topFlag, points));
}

void writeEvents(cVostEffect& base, cVostEffect& text, const Args& a, const sEventKeys& keys, bool markAlwaysOn) {
  const cPlayerData* players[2] = {a.pMyData, a.pRivalData};
  char line[kLineSize];
  for (int32_t k = 0; k < 2; ++k) {
    const cEventProgress& e = players[k]->eventProgress;
    std::snprintf(line, sizeof line, "%ld", static_cast<long>(e.ulWords[1]));
    text.setFitTextArray2SJIS(keys.counters, 2 * k, line);
    std::snprintf(line, sizeof line, "%ld", static_cast<long>(e.ulWords[0]));
    text.setFitTextArray2SJIS(keys.counters, 2 * k + 1, line);
  }
  const cEventManager* events = cEventManager::getInstance();
  for (int32_t row = 0; row < 2 * kEventRows; ++row) {
    // Rows 0 to 2 are the local driver's slots and 3 to 5 the opponent's; row 4 is slot 1 of the
    // opponent.
    const cEventProgress::Triple& slot = players[row / kEventRows]->eventProgress.triples[row % kEventRows];
    sNetEventName name;
    // Unpacks the four-character name from the lowest byte up, whatever the machine's byte order:
    // 0x34333241 becomes "A234". A zero first byte marks an empty slot.
    for (uint32_t i = 0; i < 4; ++i) name.ucData[i] = static_cast<uint8_t>(slot.ulValue >> (8 * i));
    if (name.ucData[0] == 0) {
      text.setFitTextArray2SJIS(keys.rank, row, "");
      text.setFitTextArray2SJIS(keys.area, row, "");
      text.setFitTextArray2SJIS(keys.title, row, "");
      // An empty row gets its own patterns (2, 6 and 8) as well as blank texts, so nothing from a
      // filled row remains there.
      base.setLayerDraw2(keys.mark, row, 2, true);
      base.setLayerDraw2(keys.scale, row, 6, true);
      base.setLayerDraw2(keys.rowState, row, 8, true);
      continue;
    }
    const uint16_t flags = slot.usValue;
    char rank[kLineSize];
    // The cast to unsigned turns a negative rank into one far above 1000, which rankText shows as
    // empty: -1 becomes 65535.
    rankText(static_cast<uint16_t>(slot.ssValue), (flags & 0x1000u) != 0, rank);
    char title[kLineSize] = {};
    // A title that cannot be found is cut to "", whatever the failed call may have left in the
    // buffer.
    if (events == nullptr || !events->extractTitleNameUTF8(name, title, sizeof title)) title[0] = '\0';
    // Bit 0 is the mark, bits 4 and 5 the scale, bits 6 to 11 the area code and bit 12 the award.
    // For example 0x1361 means mark on, scale 2, code 13, awarded.
    const uint32_t scale = (flags >> 4) & 3u;
    const uint32_t areaCode = (flags >> 6) & 0x3Fu;
    int32_t scalePattern = 5;
    char label[kLabelSize];
    if (scale == 1) {
      copyCut(line, sizeof line, msg::eventScale.pick());
      scalePattern = 3;
    } else if (scale == 2) {
      // The same code indexes the regions at scale 2 and the prefectures at any scale other than
      // 1; both are held to the last entry of their table.
      const uint32_t region = std::min<uint32_t>(areaCode, cPrefNameDB::kRegionCount - 1);
      std::snprintf(line, sizeof line, "$c[00C0FFFF]%s$c", cPrefNameDB::_aszRegionNameArray[region]);
      scalePattern = 4;
    } else {
      std::snprintf(line, sizeof line, "$c[A0A0A0FF]%s$c", areaLabel(areaCode, label));
    }
    base.setLayerDraw2(keys.scale, row, scalePattern, true);
    text.setFitTextArray2(keys.rank, row, rank, true);
    text.setFitTextArray2(keys.title, row, title, true);
    // The message text is UTF-8, while the names from the prefecture and region tables go through
    // the Shift-JIS setter, so the setter must follow the branch that filled the line.
    if (scale == 1) {
      text.setFitTextArray2(keys.area, row, line, true);
    } else {
      text.setFitTextArray2SJIS(keys.area, row, line);
    }
    base.setLayerDraw2(keys.mark, row, markAlwaysOn ? 1 : (flags & 1), true);
    base.setLayerDraw2(keys.rowState, row, 7, true);
  }
}

// Patterns run 1 for no battles, 2 and 3 when just the local driver or just the opponent has some,
// then 4 equal, 5 local driver ahead, 6 opponent ahead. The second pair uses the same order 7
// higher: 3 wins of 4 against 1 of 2 in pair 1 gives 5 + 7 = 12.
int32_t comparisonPattern(int32_t pair, uint32_t b1, uint32_t w1, uint32_t b2, uint32_t w2) {
  int32_t pattern = 1;
  if (b1 > 0 && b2 > 0) {
    const float mine = static_cast<float>(w1) / static_cast<float>(b1);
    const float theirs = static_cast<float>(w2) / static_cast<float>(b2);
    // The rates are quotients in single precision, so equality is tested with a tolerance.
    pattern = FloatValueIsEPSILON(mine - theirs) ? 4 : (mine > theirs ? 5 : 6);
  } else if (b1 > 0) {
    pattern = 2;
  } else if (b2 > 0) {
    pattern = 3;
  }
  return pattern + 7 * pair;
}

namespace {

struct sPageEntry {
  int32_t course;  // index into the course code names
  int32_t layerZR;
  int32_t layerV;
  // Text line of the course's first pair; the second pair takes the next line, which is why the
  // values go up in twos.
  int32_t firstLine;
};
// Layer keys and line belong together as one place on the page: 22, 19 and 0 are the first, 23, 20
// and 2 the second. On the second page course 5 therefore takes the third place and course 6 the
// second.
constexpr sPageEntry kPages[2][4] = {
    {{0, 22, 19, 0}, {1, 23, 20, 2}, {2, 24, 21, 4}, {3, 25, 22, 6}},
    {{4, 22, 19, 0}, {5, 24, 21, 4}, {6, 23, 20, 2}, {7, 25, 22, 6}},
};

// One driver's battles, wins, losses and rate at the line (keys from `first`, rate key `rateKey`).
void courseLines(cVostEffect& text, int32_t first, int32_t rateKey, int32_t line, uint32_t battles, uint32_t wins) {
  // A driver without battles gets four blank cells, not zeros and a 0.0% rate.
  if (battles == 0) {
    for (int32_t key : {first, first + 1, first + 2, rateKey}) text.setFitTextArray2SJIS(key, line, "");
    return;
  }
  char buf[kLineSize];
  std::snprintf(buf, sizeof buf, msg::battle.pick(), static_cast<long>(battles));
  text.setFitTextArray2(first, line, buf, true);
  std::snprintf(buf, sizeof buf, msg::win.pick(), static_cast<long>(wins));
  text.setFitTextArray2(first + 1, line, buf, true);
  // Both counts are unsigned, so more wins than battles would wrap to a huge number of losses; it
  // shows 0 instead.
  std::snprintf(buf, sizeof buf, msg::lose.pick(), static_cast<long>(wins > battles ? 0 : battles - wins));
  text.setFitTextArray2(first + 2, line, buf, true);
  std::snprintf(buf, sizeof buf, "%4.1f%%", static_cast<double>(winRate(battles, wins)));
  text.setFitTextArray2SJIS(rateKey, line, buf);
}

}  // namespace

void writeCoursePage(cVostEffect& base, cVostEffect& text, const Args& a, long page, bool vKeys) {
  const cCourseDB* courses = cCourseDB::getInstance();
  // Without the course table the page keeps its present contents.
  if (courses == nullptr) return;
  const cNetBattleWinRate& mine = a.pMyData->winRate;
  const cNetBattleWinRate& theirs = a.pRivalData->winRate;
  for (const sPageEntry& entry : kPages[page == 1 ? 1 : 0]) {
    const int32_t index = courses->findCourse(course_names::kCodeName[entry.course]);
    // A course the table lacks, or one beyond the win-rate table's entries, shows nothing.
    if (index < 0 || 2 * index + 1 >= cNetBattleWinRate::kPairs) continue;
    for (int32_t pair = 0; pair < 2; ++pair) {
      // Each course owns two neighbouring pairs, so index 7 reads pairs 14 and 15. Element 0 is
      // the battles and element 1 the wins.
      const uint16_t* m = mine.counters[2 * index + pair];
      const uint16_t* t = theirs.counters[2 * index + pair];
      const int32_t line = entry.firstLine + pair;
      base.setLayerDraw2(vKeys ? entry.layerV : entry.layerZR, pair + 1, comparisonPattern(pair, m[0], m[1], t[0], t[1]),
                         true);
      // The local driver uses keys 15 to 17 with the rate at 21, the opponent 18 to 20 with the
      // rate at 22.
      courseLines(text, 15, 21, line, m[0], m[1]);
      courseLines(text, 18, 22, line, t[0], t[1]);
    }
  }
}

}  // namespace battleinfo
