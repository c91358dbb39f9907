/*
 * Builds and tears down what is shown during loading: a lasting items effect and, by type, a
 * background picture with tips or a dialog, or one event panel. startLoadingScreen closes the old
 * panels, tries the event panel if asked, and falls back to the normal screen when makeEventInfo
 * returns false. The event path picks a panel kind first, because both the picture and the texts
 * depend on it. A panel that cannot be filled is removed again, so the fallback starts with none.
 */
#include "game/screens2d/VostLoadingScreen.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/math/zirn_random_core.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/camera/CourseCodeNames.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTips.h"
#include "game/util/System.h"

extern const char kVostNextPeriodFormat[];

// Static, so the choice of the next background moves on from the last one even across separate
// screen objects.
int32_t cVostLoadingScreen::s_slLastIndex = 0;

namespace {

constexpr int32_t kTipsMode = 1;
constexpr long kDialogTrunk = 2;
constexpr int32_t kDialogCaptionKey = 1;
constexpr int32_t kDefaultTimeZone = 9;

// Takes the pointer by reference and nulls it, so releasing twice does nothing. The effect is
// destroyed before it is deleted.
template <class T>
void release(T*& p) {
  if (p == nullptr) return;
  p->destroy();
  delete p;
  p = nullptr;
}

bool bit(uint32_t flags, int n) { return (flags & (1u << n)) != 0; }

void run(cVostEffect* e) {
  e->bVisible = true;
  e->bUpdating = true;
}

const iPlayerRecord* currentPlayer() {
  const cGameSession* session = cGameSession::getInstance();
  return session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
}

// Module list (0, 0, 1) under 10 days, then (0, 2, 1) for one day left; the counter.
void daysLeft(cVostEffect* e, int32_t days, int32_t counterKey) {
  // Both lists are written either way, so an earlier state is undone. For example 10 days clears
  // both, 5 sets the first, and 1 sets both.
  e->swapMomlist(0UL, 0UL, days < 10 ? 1UL : 0UL, 1L);
  e->swapMomlist(0UL, 2UL, days == 1 ? 1UL : 0UL, 1L);
  e->setCounterDraw2(counterKey, days);
}

// The final's dates through the event_period pair (the next event is the final).
void finalDates(char* buf, size_t bytes, const cEventInfo& final) {
  // The year is unpacked only because unpackDate fills it; the text uses month and day.
  int32_t y, m1, d1, m2, d2;
  cVostLoadingScreen::unpackDate(final.usFirstDay, y, m1, d1);
  cVostLoadingScreen::unpackDate(final.usLastDay, y, m2, d2);
  std::snprintf(buf, bytes, rscMessagesUTF8::nscVostLoadingScreen::event_period.pick(), m1, d1, m2, d2);
}

}  // namespace

// ---- Panels ----

cVostEventLoadingCurrent::cVostEventLoadingCurrent() : cVostEffect(VOST_GAMEPATH("RAC005_Event_Loading_Current_n_R8")) {}
cVostEventLoadingNext::cVostEventLoadingNext() : cVostEffect(VOST_GAMEPATH("RAC005_Event_Loading_Next_n_R8")) {}
cVostEventLoadingScore::cVostEventLoadingScore() : cVostEffect(VOST_GAMEPATH("RAC005_Event_Loading_Score_n_R8")) {}

void cVostEventLoadingCurrent::setForm(unsigned long list, int32_t uv) {
  swapMomlist(0UL, 1UL, list, 1L);
  setUvControl(0, uv, true);
}

void cVostEventLoadingCurrent::setDaysLeft(int32_t days) { daysLeft(this, days, 5); }

void cVostEventLoadingCurrent::setEventTitle(const char* text) {
  if (vostIsChinese()) {
    setFitText2(3, text, true);
  } else {
    setFitText2SJIS(3, text);
  }
}

// Has the list for under 10 days but, unlike daysLeft, no separate one for the last day.
void cVostEventLoadingNext::setDaysLeft(int32_t days) {
  swapMomlist(0UL, 1UL, days < 10 ? 1UL : 0UL, 1L);
  setCounterDraw2(8, days);
}

void cVostEventLoadingNext::setEventTitle(const char* text) {
  if (vostIsChinese()) {
    setFitText2(2, text, true);
  } else {
    setFitText2SJIS(2, text);
  }
}

void cVostEventLoadingNext::setEventCaption(const char* text, bool given) {
  // Without a caption of its own the event gets the two standard lines.
  if (!given || text == nullptr) {
    setFitTextArray2Bilingual(3, 0, rscMessagesUTF8::nscVostEventLoading::subTitle0, true);
    setFitTextArray2Bilingual(3, 1, rscMessagesUTF8::nscVostEventLoading::subTitle1, true);
    return;
  }
  const char* split = std::strstr(text, "\\n");
  if (split == nullptr) {
    setFitTextArray2(3, 0, text, true);
    setFitTextArray2(3, 1, " ", true);
    return;
  }
  // The first part needs a copy to be terminated at the mark, cut to 511 bytes if longer. The
  // second part runs to the end of the text, so it is passed in place, past the two mark
  // characters.
  char first[512];
  const size_t n = std::min<size_t>(static_cast<size_t>(split - text), sizeof first - 1);
  std::memcpy(first, text, n);
  first[n] = '\0';
  setFitTextArray2(3, 0, first, true);
  setFitTextArray2(3, 1, split + 2, true);
}

// Writes the caption and slot 0 only; slots 1 and 2 keep what they had.
void cVostEventLoadingNext::setStickerIdOne(uint32_t id) {
  setFitText2Bilingual(6, rscMessagesUTF8::nscVostEventLoading::sticker, true);
  setLayerDraw2(7, 0, static_cast<int32_t>(id), true);
}

void cVostEventLoadingNext::setStickerIdThree(uint32_t a, uint32_t b, uint32_t c) {
  setLayerDraw2(7, 0, static_cast<int32_t>(a), true);
  setLayerDraw2(7, 1, static_cast<int32_t>(b), true);
  setLayerDraw2(7, 2, static_cast<int32_t>(c), true);
}

void cVostEventLoadingScore::setDaysLeft(int32_t days) { daysLeft(this, days, 1); }

// ---- The loading screen ----

cVostLoadingScreen::~cVostLoadingScreen() { closeAll(); }

// Relies on at most one of the three panels existing; null when there is none.
cVostEffect* cVostLoadingScreen::getEventPanel() const {
  if (pCurrent != nullptr) return pCurrent;
  if (pNext != nullptr) return pNext;
  return pScore;
}

// Leaves the items effect alive, so startLoadingScreen can call this and go on using it. The panel
// kind is reset together with the pointers it describes.
void cVostLoadingScreen::closePanels() {
  release(pPicture);
  release(pDialog);
  release(pCurrent);
  release(pNext);
  release(pScore);
  delete pGraph;
  pGraph = nullptr;
  delete pTips;
  pTips = nullptr;
  slPanelKind = -1;
}

void cVostLoadingScreen::closeAll() {
  closePanels();
  release(pItems);
}

void cVostLoadingScreen::startLoadingScreen(LoadingScreenType type, bool noTips) {
  bShown = true;
  slType = type;
  // Made once and kept over repeated starts; only closeAll drops it.
  if (pItems == nullptr) pItems = new cVostEffect(VOST_GAMEPATH("RAC005_loading_items_m_R8"));
  pItems->initialize(0L);
  run(pItems);
  // Must come before the new objects are made, as their pointers are overwritten below without a
  // check.
  closePanels();

  if (slType == cVostManager::kLOADING_SCREEN_EVENT) {
    // An event panel carries its own picture, so a success skips the background, tips and dialog.
    // On failure slType itself is changed, and the tests below follow it rather than the argument.
    if (makeEventInfo()) return;
    slType = cVostManager::kLOADING_SCREEN_NORMAL;
  }
  if (slType == cVostManager::kLOADING_SCREEN_NORMAL || slType == cVostManager::kLOADING_SCREEN_TUNE_SHOP) {
    pPicture = new cVostEffect(VOST_GAMEPATH("RAC005_loading_screen_m_R8"));
    pPicture->initialize(0L);
    changeBackGround();
    run(pPicture);
  }
  if (slType == cVostManager::kLOADING_SCREEN_NORMAL) {
    const iPlayerRecord* player = currentPlayer();
    // Without a player record the count is taken as 0, so tips are still shown unless noTips is
    // set.
    const int32_t shown = player != nullptr ? player->getTipsCount() : 0;
    if (!noTips && shown < kTipsLimit) {
      pTips = new cVostTips;
      pTips->initialize(kTipsMode);
    }
  } else if (slType == cVostManager::kLOADING_SCREEN_TUNE_SHOP) {
    pDialog = new cVostEffect(VOST_GAMEPATH("DIA000_dialog_m_R8"));
    pDialog->initialize(kDialogTrunk);
    pDialog->setFitText2Bilingual(kDialogCaptionKey, rscMessagesUTF8::nscVostLoadingScreen::tuneShop, true);
  }
}

void cVostLoadingScreen::stopLoadingScreen() {
  bShown = false;
  closeAll();
}

bool cVostLoadingScreen::loadPicture(cVostEffect* effect, long resource, const char* path) {
  // Recorded before any test, so the member names the last picture asked for, even if it was not
  // loaded.
  std::snprintf(szPicturePath, sizeof szPicturePath, "%s", path);
  if (effect == nullptr) return false;
  // A file that cannot be read gives no database: the authored picture stays.
  FILE* probe = std::fopen(path, "rb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  effect->switchResource(resource, path);
  return true;
}

void cVostLoadingScreen::changeBackGround() {
  const bool chinese = vostIsChinese();
  const char* name = nullptr;
  if (slType == cVostManager::kLOADING_SCREEN_NORMAL) {
    // Steps 1 to 3 places on from the last index and wraps at kPictures: from 4 with a remainder
    // of 2 the sum is 7 before wrapping.
    const int32_t index =
        static_cast<int32_t>((static_cast<uint32_t>(s_slLastIndex) + 1u + _sRandom::getRandMT_U32() % 3u) % kPictures);
    s_slLastIndex = index;
    name = chinese ? loading_zfo_list_ch[index] : loading_zfo_list_jp[index];
  } else if (slType == cVostManager::kLOADING_SCREEN_TUNE_SHOP) {
    name = chinese ? "C_RAC005_loadingscreen00_m_R8.zfo" : "RAC005_loadingscreen00_m_R8.zfo";
  }
  // Other types have no picture of their own and keep the authored one.
  if (name == nullptr) return;
  std::string path = VOST_PATH("Resource", "RAC000/");
  path += name;
  loadPicture(pPicture, kPictureResource, path.c_str());
}

int32_t cVostLoadingScreen::eventScale(uint16_t flags) {
  const int32_t bits45 = (flags >> 4) & 3;
  // Bits 0 and 2 together force scale 1 before the two-bit field is looked at: 0x25 gives 1
  // although its field holds 2, while 0x20 gives 2 and 0x00 gives 3.
  if (bits45 == 1 || (bit(flags, 0) && bit(flags, 2))) return 1;
  if (bits45 == 2) return 2;
  return 3;
}

// Bit 1 wins over bit 0, and bit 3 counts only with bit 0: 0x01 gives 2 and 0x09 gives 3. On 0 the
// callers leave the category unset.
int32_t cVostLoadingScreen::eventCategory(uint16_t flags) {
  if (bit(flags, 1)) return 1;
  if (bit(flags, 0) && bit(flags, 3)) return 3;
  if (bit(flags, 0)) return 2;
  return 0;
}

// Day in bits 0 to 4, month in bits 5 to 8, years since 2000 in bits 9 to 13. 0x2A6F gives 15
// March 2021. Zero fields become 1 and months above 12 become 12, so a packed 0 reads as 1 January
// 2000; the day is not checked against the month.
void cVostLoadingScreen::unpackDate(uint16_t packed, int32_t& year, int32_t& month, int32_t& day) {
  day = packed & 0x1F;
  if (day == 0) day = 1;
  month = (packed >> 5) & 0xF;
  if (month == 0) month = 1;
  if (month > 12) month = 12;
  year = 2000 + ((packed >> 9) & 0x1F);
}

// Returns a number counted from 1. The order of the tests matters: special and full course sets
// must be caught before the single course in the low byte of ulGraphBase is used.
int32_t cVostLoadingScreen::eventPicture(const cEventInfo& info) {
  const uint16_t flags = info.usFlags;
  if (bit(flags, 0) && bit(flags, 3)) return 19;
  // The event's course set: the regulation's course bits (the top four mark the special sets).
  const uint64_t courses = info.ullRegulation;
  if ((courses >> 60) != 0) return bit(flags, 1) ? 2 : 1;
  constexpr uint64_t kAllCourses = (1ull << course_names::kCourseCount) - 1;
  if ((courses & kAllCourses) == kAllCourses) return 20;
  const uint32_t course = info.ulGraphBase & 0xFFu;
  const int32_t base = course < static_cast<uint32_t>(course_names::kCourseCount)
                           ? cVostObject::CourseNameToVelostraID(course_names::kCodeName[course])
                           : 1;
  // Bit 1 is tested first, as in eventCategory. A base of 3 becomes 4 with bit 1, 12 with bit 0
  // alone, and stays 3 with neither.
  if (bit(flags, 1)) return base + 1;
  if (bit(flags, 0)) return base + 9;
  return base;
}

void cVostLoadingScreen::changeBackGround_Event() {
  cEventManager* events = cEventManager::getInstance();
  if (events == nullptr) return;
  // Needs slPanelKind and the panel already set. The score panel uses the current event and its
  // picture list, like the current panel.
  const bool next = slPanelKind == kPANEL_NEXT;
  const cEventInfo& info = next ? events->next : events->current;
  const int32_t picture = eventPicture(info);
  // The lists are indexed from 0, hence picture - 1 below; a number outside 1 to 20 keeps the
  // authored picture.
  if (picture < 1 || picture > 20) return;
  const char* name = next ? (vostIsChinese() ? loading_zfo_list_next_CH[picture - 1] : loading_zfo_list_next_JP[picture - 1])
                          : loading_zfo_list_current[picture - 1];
  std::string path = VOST_PATH("Resource", "RAC005/");
  path += name;
  loadPicture(getEventPanel(), kEventPictureResource, path.c_str());
}

// A current event decides alone: played before gives the score panel, not played but open to entry
// gives the current panel, and otherwise the result is false without looking at the next event.
// The next panel appears only when there is no current event.
bool cVostLoadingScreen::makeEventInfo() {
  const iPlayerRecord* player = currentPlayer();
  const cEventProgress* progress = player != nullptr ? player->getEventProgress() : nullptr;
  cEventManager* events = cEventManager::getInstance();
  // An event id with its top bit set turns negative in the cast and counts as no usable progress.
  if (progress == nullptr || events == nullptr || static_cast<int32_t>(progress->ulEventID) < 0) return false;
  if (events->current.hasEvent()) {
    if (progress->slPlayCount > 0) {
      slPanelKind = kPANEL_SCORE;
      pScore = new cVostEventLoadingScore;
      pGraph = new cVostEventResult_Graph;
    } else if (events->checkEventEntriable() != cEventManager::kENTRY_NONE) {
      slPanelKind = kPANEL_CURRENT;
      pCurrent = new cVostEventLoadingCurrent;
    } else {
      return false;
    }
  } else if (events->next.hasEvent()) {
    slPanelKind = kPANEL_NEXT;
    pNext = new cVostEventLoadingNext;
  } else {
    return false;
  }
  cVostEffect* panel = getEventPanel();
  // The panel is initialised before its picture is switched and its texts are written.
  panel->initialize(0L);
  changeBackGround_Event();
  run(panel);
  bool filled = true;
  if (slPanelKind == kPANEL_CURRENT) filled = setEventInfoCurrent();
  if (slPanelKind == kPANEL_NEXT) filled = setEventInfoNext();
  if (slPanelKind == kPANEL_SCORE) filled = setEventInfoScore();
  // Removes the half-built panel and graph, since the caller goes on to build a normal screen on
  // false.
  if (!filled) {
    release(pScore);
    release(pCurrent);
    release(pNext);
    delete pGraph;
    pGraph = nullptr;
    slPanelKind = -1;
    return false;
  }
  return true;
}

bool cVostLoadingScreen::setEventInfoCurrent() {
  cEventManager* events = cEventManager::getInstance();
  if (pCurrent == nullptr || events == nullptr) return false;
  const cEventInfo& info = events->current;
  const uint16_t flags = info.usFlags;
  // Bit 2 gives the form together with bit 0 (election) or bit 1 (final). Bit 0 is tested first
  // and wins if all three are set.
  const bool election = bit(flags, 0) && bit(flags, 2);
  if (election) {
    pCurrent->setEventFormElection();
  } else if (bit(flags, 1) && bit(flags, 2)) {
    pCurrent->setEventFormFinal();
  } else {
    pCurrent->setEventFormNormal();
  }
  pCurrent->setDaysLeft(info.slDaysLeft);
  pCurrent->setEventTitle(vostIsChinese() ? info.strTitleUTF8 : info.strTitle);
  pCurrent->setEventScale(eventScale(flags));
  if (eventCategory(flags) != 0) pCurrent->setEventCategory(eventCategory(flags));
  if (election) {
    char buf[128];
    finalDates(buf, sizeof buf, events->next);
    pCurrent->setNextEvent(buf);
  } else {
    // Written as a blank because only the election form announces the next event's dates.
    pCurrent->setNextEvent(" ");
  }
  return true;
}

bool cVostLoadingScreen::setEventInfoNext() {
  cEventManager* events = cEventManager::getInstance();
  if (pNext == nullptr || events == nullptr) return false;
  const cEventInfo& info = events->next;
  const uint16_t flags = info.usFlags;
  // The stickers of the award: up to three ids, the third 255 for one.
  if (info.ucCarCode[2] == 255) {
    pNext->setStickerOne();
  } else {
    pNext->setStickerThree();
  }
  int32_t year, month, day, endYear, endMonth, endDay;
  unpackDate(info.usFirstDay, year, month, day);
  unpackDate(info.usLastDay, endYear, endMonth, endDay);
  // Whole days to the first day's midnight, plus one: 36 hours ahead is 129600 / 86400 = 1, so 2
  // is shown, and 30 minutes ahead shows 1. The signed 64-bit casts let the difference go below
  // zero once that midnight has passed.
  const int64_t left =
      (static_cast<int64_t>(eventDateMidnight(info.usFirstDay)) - static_cast<int64_t>(cSystem::getSystemTimeNow())) /
          86400 +
      1;
  pNext->setDaysLeft(static_cast<int32_t>(left));
  pNext->setEventScale(eventScale(flags));
  if (eventCategory(flags) != 0) pNext->setEventCategory(eventCategory(flags));
  pNext->setEventTitle(vostIsChinese() ? info.strTitleUTF8 : info.strTitle);
  pNext->setEventCaption(vostIsChinese() ? info.strSubTitleUTF8 : info.strSubTitle,
                         info.usSubTitleID != cEventInfoBase::kFreeText);
  char period[64];
  std::snprintf(period, sizeof period, kVostNextPeriodFormat, year, month, day, endMonth, endDay);
  pNext->setEventPeriod(period);
  const uint32_t course = info.ulGraphBase & 0xFFu;
  // The course number comes from data, so it is checked before it indexes the name table; an
  // unknown one shows a blank.
  pNext->setEventCourse(course < static_cast<uint32_t>(course_names::kCourseCount) ? course_names::kCodeName[course] : " ");
  if (info.ucCarCode[2] == 255) {
    pNext->setStickerIdOne(info.ucCarCode[0]);
  } else {
    pNext->setStickerIdThree(info.ucCarCode[0], info.ucCarCode[1], info.ucCarCode[2]);
  }
  return true;
}

bool cVostLoadingScreen::setEventInfoScore() {
  cEventManager* events = cEventManager::getInstance();
  const iPlayerRecord* player = currentPlayer();
  if (pScore == nullptr || pGraph == nullptr || events == nullptr || player == nullptr) return false;
  const cEventProgress* progress = player->getEventProgress();
  if (progress == nullptr) return false;
  const cEventInfo& info = events->current;
  const uint16_t flags = info.usFlags;
  const int32_t scale = eventScale(flags);
  // The scale sets how many blocks the event is divided into, which bounds the block number below.
  const int32_t blocks = scale == 1 ? 1 : (scale == 2 ? 16 : 54);
  // Bits 6 to 11 of the progress flags: 0x0140 gives block 5, which is valid for 16 blocks but
  // refused for a single one.
  const int32_t block = (progress->usFlags >> 6) & 0x3F;
  // A block past the event's count has no distribution: the panel cannot be filled.
  if (block >= blocks || block >= cEventInfo::kRegions) return false;
  const cEventRegion& region = info.region[block];

  pGraph->slType = bit(flags, 0) ? cVostEventResult_Type::kTIME : cVostEventResult_Type::kSCORE;
  pGraph->slMode = 0;
  cVostEffect* g = pGraph->getEffect();
  g->bVisible = true;
  g->bUpdating = true;
  g->swapMomlist(0UL, 1UL, 0UL, 1L);
  g->swapMomlist(0UL, 2UL, 1UL, 1L);
  g->swapMomlist(0UL, 3UL, 0UL, 1L);
  // Bit 0 also picks the authored texts, so they agree with the time or score type set above.
  g->setFitText2(0, bit(flags, 0) ? 8 : 7, true);
  g->setFitText2(12, bit(flags, 0) ? 6 : 5, true);
  g->setFitText2(20, "", true);
  const int32_t bottom = bit(flags, 0) ? cVostEventResult_Graph::getBottomTime(info.ulGraphBase) : 0;
  pGraph->setBorder(static_cast<int32_t>(progress->ulResult[0]), region.slRef, region.slBorder1, region.slBorder2,
                    bottom);
  const iOnlineValues* online = iOnlineValues::get();
  const int32_t zone = online != nullptr ? online->getTimeZone() : kDefaultTimeZone;
  // Shifts the base time by the zone's distance from 9 in seconds; zone 8 takes off 3600, and
  // without online values nothing is shifted.
  pGraph->slDate = info.ulBaseTime + (zone - kDefaultTimeZone) * 3600;
  // A local copy is handed to createTexture, not the event's own record.
  cEventDistGraph graph = region.graph;
  pGraph->setGraphType(info.isFirstDay(), &info, graph.isAllZero());
  // slKind is read only after setGraphType has run; kinds 5 and 7 get no texture.
  if (pGraph->slKind != 5 && pGraph->slKind != 7) pGraph->createTexture(&graph);
  // Runs 120 steps at once, so the graph is first seen well into its animation and not at its
  // start.
  for (int32_t i = 0; i < 120; ++i) g->onUpdate(1.0f);
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[1][3] = 125.0f;
  g->setMatrix(m);

  // This panel is given only the election or the normal form; a final is shown as normal here,
  // unlike in setEventInfoCurrent.
  const bool election = bit(flags, 0) && bit(flags, 2);
  if (election) {
    pScore->setEventFormElection();
    char buf[128];
    finalDates(buf, sizeof buf, events->next);
    pScore->setNextEvent(buf);
  } else {
    pScore->setEventFormNormal();
    pScore->setNextEvent(" ");
  }
  pScore->setDaysLeft(info.slDaysLeft);
  return true;
}
