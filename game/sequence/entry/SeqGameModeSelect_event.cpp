// The mode select's event panel, period text and regulation messages.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/screens2d/VostGameMode.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostObject.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/entry/SeqGameModeSelect.h"

namespace rscDialogMessagesUTF8 {

// Fills the mode select's event panel from the current event record and supplies the texts that
// tell a player why an event can't be entered. initEventDescription takes the event, the player's
// home area and stored result, and hands finished strings to pScreen; periodText makes its date
// line. regulationMessage works apart from the panel: it takes a reason counted from 1 and picks
// the entry at reason minus 1, so those numbers fix the order of this table. Only the eighth entry
// holds %d patterns, and they are filled for that reason alone.
const sDialogMsg event_regulation[kEventRegulations] = {
    {3, false, {"このイベントは一度しか参加できません "}, {"这个活动只能参加一次 "}},
    {3, false, {"このイベントは、予選通過者のみ参加できます "}, {"本活动只有通过预选赛的人才能参加 "}},
    {3, false, {"このイベントは、女性のみ参加できます "}, {"本活动只有女性才能参加 "}},
    {3, false, {"このイベントは、AT車のみ参加できます "}, {"本活动只有自动车才能参加 "}},
    {3, false, {"このイベントは、NA車のみ参加できます "}, {"本活动只有自然吸气车才能参加 "}},
    {3, false, {"このイベントは、ターボ車のみ参加できます "}, {"本活动只有涡轮引擎的车辆才能参加 "}},
    {3, false, {"このイベントには参加できない車種です "}, {"本车属于不能参加活动的车种之一 "}},
    {3,
     false,
     {"プレイ回数が足りません ", "このイベントは、%d回以上プレイした人だけが参加できます。 ",
      "あと%d回プレイすると、参加出来るようになります "},
     {"游戏次数不足 ", "这个活动需要游戏次数达%d次以上的人才可以参加。 ", "(还有%d次就可以参加了。) "}},
    {3, false, {"ドライバーズポイントが足りません "}, {"车手得分不足 "}},
};

const sDialogMsg event_regulation_refused = {
    3, false, {"イベントの参加条件を満たしていません ", "Tarveskに進みます。 "}, {"未满足活动参加条件 ", "进入Tarvesk。 "}};

}  // namespace rscDialogMessagesUTF8

namespace {

constexpr const char* kDashes = "$x[28]--$x'$x[28]--$x\"$x[28]---$x";

// The month sits in bits 5 to 8 and can read 0 to 15, so both ends are clamped: an empty date
// shows month 1, and 13 to 15 show 12.
int32_t dateMonth(uint16_t date) { return std::clamp(static_cast<int32_t>((date >> 5) & 0xF), 1, 12); }
int32_t dateDay(uint16_t date) { return std::max(static_cast<int32_t>(date & 0x1F), 1); }

}  // namespace

// A packed date has the day in bits 0 to 4, the month in 5 to 8 and the years since 2000 in 9 to
// 13. The end year isn't shown: 0x1E69 and 0x1E7F with hours 10 and 22 give
// 2015.03.09〜03.31（10:00〜22:00）.
std::string seqGameModeSelect::periodText(uint16_t startDate, uint16_t endDate, int32_t startHour, int32_t endHour) {
  char text[128];
  std::snprintf(text, sizeof text, "%4ld.%02ld.%02ld〜%02ld.%02ld（%02ld:00〜%02ld:00）",
                static_cast<long>(((startDate >> 9) & 0x1F) + 2000), static_cast<long>(dateMonth(startDate)),
                static_cast<long>(dateDay(startDate)), static_cast<long>(dateMonth(endDate)),
                static_cast<long>(dateDay(endDate)), static_cast<long>(startHour), static_cast<long>(endHour));
  return text;
}

// Returns a copy of the table entry, so the shared table stays as it is. For reason 8 the copy
// points into the caller's buffers, which must stay alive and unchanged as long as the message is
// used.
sDialogMsg seqGameModeSelect::regulationMessage(int32_t reason, int32_t required, int32_t missing, char* buffers,
                                                size_t size) {
  if (reason < 1 || reason > rscDialogMessagesUTF8::kEventRegulations) return sDialogMsg{3, false, {}, {}};
  const sDialogMsg& text = rscDialogMessagesUTF8::event_regulation[reason - 1];
  sDialogMsg message = text;
  if (reason == 8 && buffers != nullptr && size >= 4) {
    // Both counts filled in (0 when not known), in the language's texts.
    const size_t line = size / 4;
    // The buffer is cut into four equal lines, with size 512 at offsets 0, 128, 256 and 384.
    // snprintf cuts a longer text at its quarter's end; this first one needs over 80 bytes, as
    // each Japanese character in it takes three in UTF-8.
    std::snprintf(buffers, line, text.japanese[1], static_cast<int>(required));
    std::snprintf(buffers + line, line, text.japanese[2], static_cast<int>(missing));
    std::snprintf(buffers + 2 * line, line, text.chinese[1], static_cast<int>(required));
    std::snprintf(buffers + 3 * line, line, text.chinese[2], static_cast<int>(missing));
    message.japanese[1] = buffers;
    message.japanese[2] = buffers + line;
    message.chinese[1] = buffers + 2 * line;
    message.chinese[2] = buffers + 3 * line;
  }
  return message;
}

void seqGameModeSelect::initEventDescription() {
  cEventManager* events = cEventManager::_pInstance;
  const cEventInfo* event = events != nullptr ? events->getCurrentEventInfo() : nullptr;
  const cGameSession* s = cGameSession::_pInstance;
  const cPlayerData* data = s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  if (pScreen == nullptr || event == nullptr || !event->hasEvent()) return;
  const uint16_t flags = event->usFlags;
  const bool chinese = boot::isChinese();
  // The area record of the event's scope.
  const int32_t home = data != nullptr ? data->homeAreaID : cPrefNameDB::kUnknownPref;
  int32_t area = home;
  // Bits 4 and 5 choose the border record: 0x10 takes record 0, 0x20 the one for the home
  // prefecture's region number, and 0x00 or 0x30 the home area itself.
  if ((flags & 0x30u) == 0x10u) {
    area = 0;
  } else if ((flags & 0x30u) == 0x20u) {
    area = cPrefNameDB::getPrefInfo(home).slRegionNo;
  }
  // Without a player the index can start as the unknown prefecture, so it is held inside the
  // region array before use.
  area = std::clamp(area, 0, cEventInfo::kRegions - 1);
  const cEventRegion& region = event->region[area];
  const cEventProgress* progress = data != nullptr ? &data->eventProgress : nullptr;
  // A stored result counts only when its event id matches this event; one left from another event,
  // or no player, gives 0.
  const uint32_t own = progress != nullptr && progress->ulEventID == event->ulEventID ? progress->ulResult[0] : 0;
  const bool qualifying = (flags & 0x5u) == 0x5u;
  char border[64];
  char mine[64];
  if ((flags & 1u) != 0) {
    if ((flags & 0x8u) != 0) {
      pScreen->setEventOneChanceTA();
    } else {
      pScreen->setEventTimeAttack();
    }
    const int32_t bottom = cVostEventResult_Graph::getBottomTime(event->ulGraphBase);
    if (cVostEventResult_Graph::isErrorValue(cVostEventResult_Type::Type(2), region.slBorder1, bottom)) {
      std::snprintf(border, sizeof border, "%s", kDashes);
    } else {
      cVostObject::createLapTimeString(region.slBorder1, border);
    }
    // 0 means no time yet, so it shows dashes and not a lap of zero. The battle score below is
    // printed even when it is 0.
    if (own == 0) {
      std::snprintf(mine, sizeof mine, "%s", kDashes);
    } else {
      cVostObject::createLapTimeString(static_cast<int32_t>(own), mine);
    }
  } else {
    pScreen->setEventBattle();
    if (cVostEventResult_Graph::isErrorValue(cVostEventResult_Type::Type(1), region.slBorder1, 0)) {
      std::snprintf(border, sizeof border, "$x[28]--$x");
    } else {
      std::snprintf(border, sizeof border, "%6lu", static_cast<unsigned long>(region.slBorder1));
    }
    std::snprintf(mine, sizeof mine, "%6lu", static_cast<unsigned long>(own));
  }
  pScreen->setEventBorder(border, mine);
  if (qualifying) {
    pScreen->setTARaceQualify();
  } else if ((flags & 0x6u) == 0x6u) {
    pScreen->setNetBattleFinal();
  }
  pScreen->setEventTitle(chinese ? event->strTitleUTF8 : event->strTitle);
  pScreen->setEventPeriod(periodText(event->usFirstDay, event->usLastDay, event->ucHourFrom, event->ucHourTo).c_str());
  pScreen->setEventLavel(qualifying ? (chinese ? "未定義 " : "予選通過 ") : (chinese ? "获奖条件 " : "入賞条件 "));
  if (qualifying) {
    pScreen->setEventScale(true, false);
  } else {
    pScreen->setEventScale((flags & 0x30u) == 0x10u, (flags & 0x30u) == 0x20u);
  }
  // The course line: course index in bits 0-7, variant 28-31, time of day 20-23, weather 24-27
  // (15 unset).
  const uint32_t word = event->ulGraphBase;
  // For example 0x20100005 is course 5, variant 2, weather 0 and time 1, shown as the course name,
  // 2, clear and night.
  const uint32_t course = word & 0xFFu;
  const uint32_t variant = (word >> 28) & 0xFu;
  const uint32_t time = (word >> 20) & 0xFu;
  const uint32_t weather = (word >> 24) & 0xFu;
  const char* courseName = course < static_cast<uint32_t>(course_names::kCourseCount) ? course_names::kCodeName[course] : "";
  char variantName[16];
  std::snprintf(variantName, sizeof variantName, "%u", static_cast<unsigned>(variant));
  char courseLine[128];
  if (variant == 15) {
    std::snprintf(courseLine, sizeof courseLine, "%s", courseName);
  } else if (time == 15 && weather == 15) {
    std::snprintf(courseLine, sizeof courseLine, "%s %s", courseName, variantName);
  } else {
    const char* sky = weather == 0 ? (chinese ? "晴 " : "晴れ ") : "雨 ";
    const char* day = time == 0 ? "昼 " : "夜 ";
    std::snprintf(courseLine, sizeof courseLine, "%s %s %s %s", courseName, variantName, sky, day);
  }
  char points[32];
  cVostObject::createPointString(event->slEntryPoints, points, sizeof points);
  char costLine[48];
  std::snprintf(costLine, sizeof costLine, "%s pts.", points);
  char condition[128];
  // The order of the tests matters because the flags overlap: 0x6 is caught here as a final, 0x5
  // goes to the personal-best percentage, 0x2 to the score percentage, and 0x1 falls through to
  // the player's own result.
  if ((flags & 0x4u) != 0 && !qualifying) {
    std::snprintf(condition, sizeof condition, "%s", chinese ? "未定義 " : "決勝参加 ");
  } else if ((flags & 0x4u) != 0) {
    // The ％ is the full-width character and not a format sign, so %ld is the only conversion.
    std::snprintf(condition, sizeof condition, chinese ? "活动个人最佳 前%ld％ " : "イベント自己ベスト 上位%ld％ ",
                  static_cast<long>(event->slCappedValue));
  } else if ((flags & 0x2u) != 0) {
    std::snprintf(condition, sizeof condition, chinese ? "未定義 " : "イベントスコア 上位%ld％ ",
                  static_cast<long>(event->slCappedValue));
  } else {
    std::snprintf(condition, sizeof condition, "%s", mine);
  }
  pScreen->setEventInfo(courseLine, condition, costLine);
  // The appendix: the note, in one line or split at its line break.
  pScreen->setEventAppendix(event->strNote, event->usNoteID == cEventInfoBase::kFreeText);
  // 0xFF in the third slot alone decides between one car sticker and three.
  if (event->ucCarCode[2] == 0xFF) {
    pScreen->setSticker1(event->ucCarCode[0]);
  } else {
    pScreen->setSticker3(event->ucCarCode[0], event->ucCarCode[1], event->ucCarCode[2]);
  }
}
