// seqPrevEventResult's life cycle, the report's timed steps, its rank panels and the music.
#include "game/sequence/menu/SeqPrevEventResult.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectSticker.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/SeqPrevEventResultTexts.h"
#include "game/util/Config.h"
#include "game/util/System.h"

using namespace menucommon;

namespace {

constexpr const char* kReportData = "Leve010_report_m_R8A";
// Without a rank panel tickShowResult takes 2000 + 7000 + 1000 = 10000 ms; with one, 3000 + 750
// more, 13750 ms in all.
constexpr int32_t kTitleMs = 2000;
constexpr int32_t kResultMs = 7000;
constexpr int32_t kResultOutMs = 1000;
constexpr int32_t kRankMs = 3000;
constexpr int32_t kRankOutMs = 750;
// The time zone, in hours, in which an event's base time needs no shift; it also stands in when
// there is no online service to ask.
constexpr int32_t kHomeTimeZone = 9;

bool chinese() {
  const cConfig* c = cSystem::getConfig();
  return c != nullptr && c->bChinese;
}

// Bits count from the lowest: n = 0 tests 0x0001 and n = 15 tests 0x8000.
bool bit(uint16_t flags, int32_t n) { return (flags & (1u << n)) != 0; }

caPlayADX* musicPlayer() {
  cApplication* app = cApplication::pInst;
  return app != nullptr ? app->pMusicADX : nullptr;
}

caPlayADX* secondPlayer() {
  cApplication* app = cApplication::pInst;
  return app != nullptr ? app->pADXPair[0] : nullptr;
}

// Takes a volume index, not an output level; volumeOf() does the conversion. Does nothing without
// a sound service or a player, so callers need not check either.
void setVolume(caPlayADX* player, int32_t index) {
  iAppSound* sound = iAppSound::get();
  if (sound == nullptr || player == nullptr) return;
  sound->setOutVolume(player, volumeOf(index));
}

void pauseMusic(bool on) {
  iAppSound* sound = iAppSound::get();
  if (sound != nullptr && musicPlayer() != nullptr) sound->pause(musicPlayer(), on);
}

// Takes the pointer by reference so the member itself becomes null; a second call on the same
// member then does nothing.
template <class T>
void endAndDelete(T*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

}  // namespace

// The two losing classes, 3 and 5, wait 1280 ms and the others 80 ms. Both delays end within the
// 2000 ms title, while setBGMDelay() is still being called.
const int32_t seqPrevEventResult::BGM_DELAY_TIME_TBL[kMusicClasses] = {80, 80, 80, 1280, 80, 1280};

seqPrevEventResult::cStickerSelector::cStickerSelector() = default;

seqPrevEventResult::~seqPrevEventResult() { release(); }

void seqPrevEventResult::makeName() {
  setName("EventResult");
}

// Runs from onExit() and again from the destructor, so each pointer must be null once its object
// is gone. The sticker panel goes before the storage because it was initialised with data obtained
// from that storage.
void seqPrevEventResult::release() {
  delete pSelector;
  pSelector = nullptr;
  endAndDelete(pSelectSticker);
  if (pStickerStorage != nullptr) {
    pStickerStorage->destroy();
    delete pStickerStorage;
    pStickerStorage = nullptr;
  }
  endAndDelete(pTitle);
  endAndDelete(pResultPanel);
  endAndDelete(pRankPanel);
  delete pGraph;
  pGraph = nullptr;
  endAndDelete(pSingleSticker);
}

const cEventInfo* seqPrevEventResult::eventInfo() const {
  cEventManager* events = cEventManager::_pInstance;
  return events != nullptr ? events->getPersonalEventResultInfo() : nullptr;
}

// A missing event info or a slot outside 0 to 2 gives the same value as an empty third slot, so
// callers testing stickerId(2) then take the single sticker path.
uint8_t seqPrevEventResult::stickerId(int32_t slot) const {
  const cEventInfo* info = eventInfo();
  return info != nullptr && slot >= 0 && slot < 3 ? info->ucCarCode[slot] : kNoThirdSticker;
}

// The sticker goes on the player's car at the end of the play.
void seqPrevEventResult::applySticker(uint8_t id) {
  if (cPlayerData* p = player()) p->eventProgress.ucResult = id;
}

void seqPrevEventResult::onCreate(void*) {
  if (cVostTopBar* bar = topBar()) bar->setHeadLineString(0);
  const cPlayerData* p = player();
  // The record's flags drive the whole report. For example 0x3320 has bits 0 and 2 clear, so it is
  // no qualifier; bits 4 and 5 read 0x20, a region; bits 6 to 11 give area 12; bits 12 and 13
  // without 14 give award level 1.
  usFlags = p != nullptr ? p->lastEvent.usFlags : 0;
  const int32_t recordRank = p != nullptr ? p->lastEvent.usValue : 0;
  bQualifying = bit(usFlags, 0) && bit(usFlags, 2);
  bPassed = bQualifying && bit(usFlags, 15);
  // Neither bit set, or both, falls through to the prefectural scope.
  const uint16_t scopeBits = usFlags & 0x30u;
  slScope = scopeBits == 0x10u ? kSCOPE_NATION : scopeBits == 0x20u ? kSCOPE_REGION : kSCOPE_PREF;
  slAreaIndex = (usFlags >> 6) & 0x3F;
  slRank = -1;
  if (bQualifying) {
    slAwardLevel = bPassed ? 1 : 3;
    if (bPassed) slRank = recordRank;
  } else if (bit(usFlags, 12) && bit(usFlags, 13) && bit(usFlags, 14)) {
    slAwardLevel = 0;
  } else if (bit(usFlags, 12) && bit(usFlags, 13)) {
    slAwardLevel = 1;
    slRank = recordRank;
  } else if (bit(usFlags, 12)) {
    slAwardLevel = 2;
    slRank = recordRank;
  } else {
    slAwardLevel = 3;
  }
  bAwardMusic = bQualifying ? bPassed : slAwardLevel <= 2;
  slMusicStep = 0;
  slWarning = 0;
  // All four top bits together mark a cancelled event. This has to come after the award decoding,
  // which would read the same bits as level 0 for a prize event, and it overrides the level, the
  // rank and the music.
  if ((usFlags & 0xF000u) == 0xF000u) {
    slAwardLevel = 2;
    slRank = -1;
    bAwardMusic = false;
    setPhase(kPHASE_ABORTED);
  } else {
    slEventKind = bit(usFlags, 0) ? 2 : 1;
    setPhase(kPHASE_RESULT);
  }
  // The music is paused and also set to volume 0, so that when tickShowDistGraph() resumes it
  // nothing is heard until the fade in begins.
  if (bAwardMusic) {
    pauseMusic(true);
    setVolume(musicPlayer(), 0);
  }
}

// Each tick runs one handler for the current phase. The handlers use slStep == 0 to do their
// one-time setup, so a phase must begin with slStep at 0.
void seqPrevEventResult::onTick(void*) {
  switch (slPhase) {
    case kPHASE_ABORTED: tickEventAborted(); break;
    case kPHASE_RESULT: tickShowResult(); break;
    case kPHASE_SCORE: tickShowEventScore(); break;
    case kPHASE_GRAPH: tickShowDistGraph(); break;
    case kPHASE_LOAD_STICKER: tickWaitForLoadSticker(); break;
    case kPHASE_CHOOSE_STICKER: tickChooseEventSticker(); break;
    case kPHASE_DECIDED: tickDecideSticker(); break;
    case kPHASE_SINGLE_STICKER: tickSingleSticker(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqPrevEventResult::onUpdate(void*) {}
void seqPrevEventResult::onDraw(void*) {}
void seqPrevEventResult::onExit(void*) { release(); }

// An existing storage means the load was already requested. The path must stay the same as the one
// tickWaitForLoadSticker() uses to look the data up.
void seqPrevEventResult::requestLoadSticker() {
  if (pStickerStorage != nullptr) return;
  cResourceList list;
  list.addFile(VOST_GAMEPATH("Leve020_select_sticker_m_R8"), cResourceList::kTYPE_VELOSTRA);
  pStickerStorage = new cResourceStorage();
  pStickerStorage->initialize(&list);
}

// Called on every tick of the result phase: the first call sets the deadline, a later one starts
// the jingle, and slMusicStep 2 keeps it from starting again. A failed qualifier uses class 5
// instead of its award level 3.
void seqPrevEventResult::setBGMDelay() {
  if (slMusicStep == 0) {
    const int32_t musicClass = bQualifying ? (bPassed ? 4 : 5) : slAwardLevel;
    slMusicDeadline = seqcommon::deadlineIn(BGM_DELAY_TIME_TBL[musicClass < 0 ? 0 : (musicClass > 5 ? 5 : musicClass)]);
    slMusicStep = 1;
    return;
  }
  if (slMusicStep != 1 || !seqcommon::isTimeReached(slMusicDeadline)) return;
  slMusicStep = 2;
  seqcommon::playSong(seqcommon::kSONG_SECOND, bAwardMusic ? "SONG:PRIZE_RANGE_IN" : "SONG:PRIZE_RANGE_OUT",
                      musicVolumeByte(), false);
}

// ---- Rank panels ----

void seqPrevEventResult::setVostParam_RankSetAllJapan() {
  // Level 0 carries no rank number, since onCreate() leaves slRank at -1, so this layout has no
  // counter to set.
  if (slAwardLevel == 0) {
    pRankPanel->initialize(1L);
    pRankPanel->swapMomlist(0, 0, 1, 1);
    pRankPanel->setLayerDraw2(0, 1, 1, false);
    pRankPanel->setLayerDraw2(1, 1, 1, false);
    return;
  }
  // Ranks up to 99 use layout 2 and larger ones layout 3, so 99 and 100 fall on different sides.
  pRankPanel->initialize(slRank <= 99 ? 2L : 3L);
  pRankPanel->swapMomlist(0, 0, 1, 1);
  pRankPanel->setLayerDraw2(0, 0, 1, false);
  pRankPanel->setCounterDraw2(1, slRank);
}

void seqPrevEventResult::setVostParam_RankSetRegionRace() {
  // Areas 10 to 15 map to pictures 3 to 8, for example 12 to 5; an area outside that range shows
  // picture 2.
  const int32_t picture = slAreaIndex >= 10 && slAreaIndex <= 15 ? slAreaIndex - 7 : 2;
  if (slAwardLevel == 0) {
    pRankPanel->initialize(1L);
    pRankPanel->swapMomlist(0, 0, 1, 1);
    pRankPanel->setLayerDraw2(0, 1, picture, false);
    pRankPanel->setLayerDraw2(1, 1, picture, false);
    return;
  }
  pRankPanel->initialize(slRank <= 99 ? 2L : 3L);
  pRankPanel->swapMomlist(0, 0, 1, 1);
  pRankPanel->setLayerDraw2(0, 0, picture, false);
  pRankPanel->setCounterDraw2(1, slRank);
}

void seqPrevEventResult::setVostParam_RankSetPrefectualRace() {
  char area[128] = {};
  // The area index comes from six bits and can reach 63, while 53 is the last one passed on for a
  // label, so higher values are held there.
  std::snprintf(area, sizeof area, "%s", cPrefNameDB::getAreaLabel(slAreaIndex > 53 ? 53 : slAreaIndex));
  pRankPanel->initialize(slAwardLevel == 0 ? 4L : 5L);
  pRankPanel->swapMomlist(0, 0, 1, 1);
  pRankPanel->setFitText2SJIS(0, area);
  if (slAwardLevel != 0) pRankPanel->setCounterDraw2(1, slRank);
}

// ---- Phase 2 ----

void seqPrevEventResult::tickShowResult() {
  setBGMDelay();
  const cEventInfo* info = eventInfo();
  // The pattern numbers do not follow the SCOPE values: region is 2 and prefecture 1. Qualifiers
  // use 0 from the start, so the change of slScope in step 1 does not alter the pattern used in
  // step 2.
  const int32_t resultPattern = bQualifying ? 0 : (slScope == kSCOPE_NATION ? 0 : slScope == kSCOPE_REGION ? 2 : 1);
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kTitleMs);
    if (pTitle == nullptr) pTitle = new cVostEffect(VOST_GAMEPATH(kReportData));
    pTitle->initialize(0L);
    if (info != nullptr) {
      if (chinese()) {
        pTitle->setFitText2(0, info->strTitleUTF8, false);
      } else {
        pTitle->setFitText2SJIS(0, info->strTitle);
      }
    }
    pTitle->setPatternList(1, 0, bQualifying ? 2 : 1, false);
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  switch (slStep) {
    case 1: {
      const char* name = bQualifying ? (bPassed ? "Leve040_01_report_win_trial_m_R8" : "Leve040_02_report_lose_trial_m_R8")
                         : slAwardLevel == 3 ? "Leve010_03_report_lose_prize_m_R8"
                                             : "Leve010_01_report_win_prize_m_R8";
      // A qualifier is reported as nationwide whatever its scope bits say, which selects the 10000
      // rank limit and the nationwide rank panel in step 3.
      if (bQualifying) slScope = kSCOPE_NATION;
      endAndDelete(pResultPanel);
      pResultPanel = new cVostEffect(VOST_GAMEPATH(name));
      pResultPanel->initialize(0L);
      pResultPanel->setPatternList(0, 0, resultPattern, false);
      slDeadline = seqcommon::deadlineIn(kResultMs);
      slStep = 2;
      return;
    }
    case 2:
      if (pResultPanel != nullptr) {
        pResultPanel->swapMomlist(0, 0, 9, 1);
        pResultPanel->setPatternList(0, 0, resultPattern, false);
      }
      slDeadline = seqcommon::deadlineIn(kResultOutMs);
      slStep = 3;
      return;
    case 3: {
      const bool ranked = slAwardLevel == 1 || slAwardLevel == 2;
      // The rank panel appears only for ranks within the scope's limit: a regional rank of 5000 is
      // shown, while 5001 goes straight to the scores. Level 0 is exempt from the limit because it
      // has no rank number.
      const int32_t limit = slScope == kSCOPE_NATION ? 10000 : slScope == kSCOPE_REGION ? 5000 : 1000;
      const bool shown = slAwardLevel == 0 || (ranked && slRank >= 1 && slRank <= limit);
      if (!shown) {
        setPhase(kPHASE_SCORE);
        return;
      }
      endAndDelete(pRankPanel);
      pRankPanel = new cVostEffect(VOST_GAMEPATH(kReportData));
      if (slScope == kSCOPE_NATION) {
        setVostParam_RankSetAllJapan();
      } else if (slScope == kSCOPE_REGION) {
        setVostParam_RankSetRegionRace();
      } else {
        setVostParam_RankSetPrefectualRace();
      }
      slDeadline = seqcommon::deadlineIn(kRankMs);
      slStep = 4;
      return;
    }
    case 4:
      if (pRankPanel != nullptr) pRankPanel->swapMomlist(0, 0, 2, 1);
      slDeadline = seqcommon::deadlineIn(kRankOutMs);
      slStep = 5;
      return;
    default:
      setPhase(kPHASE_SCORE);
      return;
  }
}

// ---- Phases 3 and 4 ----

void seqPrevEventResult::tickShowEventScore() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(3000);
    delete pGraph;
    pGraph = new cVostEventResult_Graph();
    pGraph->show(slEventKind == 2 ? cVostEventResult_Type::kTIME : cVostEventResult_Type::kSCORE);
    cVostEffect* g = pGraph->getEffect();
    if (g != nullptr) {
      g->swapMomlist(0, 1, 0, 1);
      g->swapMomlist(0, 2, 1, 1);
      g->swapMomlist(0, 3, 0, 1);
      g->setFitText2(0, slEventKind == 2 ? 8 : 7, false);
      g->setFitText2(12, slEventKind == 2 ? 6 : 5, false);
      g->setFitText2(20, "", false);
    }
    const cEventInfo* info = eventInfo();
    // One record for the nation, 16 for regions and 54 for prefectures. The six-bit area index can
    // exceed these counts, so it is checked before it indexes region[].
    const int32_t records = slScope == kSCOPE_NATION ? 1 : slScope == kSCOPE_REGION ? 16 : 54;
    if (info != nullptr && slAreaIndex >= 0 && slAreaIndex < records) {
      const cEventRegion& area = info->region[slAreaIndex];
      const cPlayerData* p = player();
      const int32_t own = p != nullptr ? static_cast<int32_t>(p->lastEvent.ulValue) : 0;
      const int32_t bottom = slEventKind == 2 ? cVostEventResult_Graph::getBottomTime(info->ulGraphBase) : 0;
      pGraph->setBorder(own, area.slRef, area.slBorder2, area.slBorder1, bottom);
      const iOnlineValues* online = iOnlineValues::get();
      const int32_t zone = online != nullptr ? online->getTimeZone() : kHomeTimeZone;
      // Shifts the event's base time by whole hours: zone 8 gives (8 - 9) * 3600 = -3600 seconds,
      // zone 9 gives no shift.
      pGraph->slDate = info->ulBaseTime + (zone - kHomeTimeZone) * 3600;
      // The event info is read-only here, so the graph code gets a local copy. The pointer passed
      // to createTexture() is valid only until this block ends.
      cEventDistGraph graph = area.graph;
      pGraph->setGraphType(info->isFirstDay(), info, graph.isAllZero());
      if (pGraph->slKind != 5 && pGraph->slKind != 7) pGraph->createTexture(&graph);
    }
    return;
  }
  if (seqcommon::isTimeReached(slDeadline)) setPhase(kPHASE_GRAPH);
}

void seqPrevEventResult::tickShowDistGraph() {
  iAppSound* sound = iAppSound::get();
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(6000);
    if (bAwardMusic) {
      pauseMusic(false);
      // The fades start 2000 ms before the phase ends. The subtraction is unsigned so that it
      // wraps with the tick counter and cannot overflow a signed value.
      slSecond = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - 2000u);
    }
  }
  const int32_t now = seqcommon::now();
  if (bAwardMusic) {
    const int32_t v = musicVolumeByte();
    const int32_t since = now - slSecond;
    // The jingle fades over two seconds and the select music returns over the second of them. With
    // v = 100 and 1500 ms elapsed, the music is at 500 * 100 / 1000 = 50 and the jingle at 100 -
    // 75 = 25. The cap keeps a late tick from raising the music above v.
    if (since > 1000) {
      const int32_t in = (since - 1000) * v / 1000;
      setVolume(musicPlayer(), in < v ? in : v);
    }
    if (since > 0) setVolume(secondPlayer(), v - since * v / 2000);
  }
  if (!seqcommon::isTimeReached(slDeadline)) return;
  if (sound != nullptr && secondPlayer() != nullptr) sound->stop(secondPlayer());
  // No sticker is given when none of the four top bits is set, which covers a failed qualifier, or
  // when a qualifier was passed.
  if ((usFlags & 0xF000u) == 0 || (bit(usFlags, 2) && bit(usFlags, 15))) {
    systemWait();
    setPhase(kPHASE_END);
  } else if (stickerId(2) != kNoThirdSticker) {
    requestLoadSticker();
    setPhase(kPHASE_LOAD_STICKER);
    delete pGraph;
    pGraph = nullptr;
  } else {
    // The sticker is recorded before its panel appears, so the next phase only displays it.
    applySticker(stickerId(0));
    setPhase(kPHASE_SINGLE_STICKER);
  }
}
