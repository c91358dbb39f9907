// seqUserCheck's life cycle, the settings table and its options record, and the tab and
// editing steps of the show phase.
#include "game/sequence/menu/SeqUserCheck.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/PlayerData.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/SeqUserCheckTexts.h"
#include "game/util/Utility.h"

using namespace menucommon;
namespace texts = rscMessagesUTF8::nsseqUserCheck;

namespace {

constexpr const char* kPanelData = "Lchk010_playdata_m_R8A";
constexpr unsigned long kLoadBudget = 10;
constexpr int32_t kEndWaitMs = 500;
constexpr int32_t kDifficultyMax = 10;

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Each row starts at its default, followed by its lowest and highest value: the fifth row starts
// at 4 within 0 to 10. The table is static and so shared by all instances. onCreate narrows the
// first row's maximum, and the last row, the reset entry, has the range 0 to 0 and cannot be
// changed with left or right.
seqUserCheck::sMenuItem seqUserCheck::menuItem[kItems] = {
    {0, 0, 0, 10}, {1, 1, 0, 2}, {1, 1, 0, 1}, {1, 1, 0, 1}, {4, 4, 0, 10}, {0, 0, 0, 1}, {0, 0, 0, 0},
};

const sMsgOne* const seqUserCheck::config_explanasion_str_UTF8[kItems][2] = {
    {&texts::configMsg0, &texts::configMsg1},   {&texts::configMsg2, &texts::configMsg3},
    {&texts::configMsg4, &texts::configMsg5},   {&texts::configMsg6, &texts::configMsg7},
    {&texts::configMsg8, &texts::configMsg9},   {&texts::configMsg10, &texts::configMsg11},
    {&texts::configMsg12, &texts::configMsg13},
};

const char* const seqUserCheck::kCourseSlotNames[kCourseSlots] = {
    "Harrow", "Lindmoor", "Cobalt", "Sable", "Tallow", "Vesper", "Ringwood", "Selector",
};

seqUserCheck::seqUserCheck(cJobDesc* cardJob) : pCardJob(cardJob) {}

seqUserCheck::~seqUserCheck() { releasePanels(); }

void seqUserCheck::makeName() {
  setName("UserCheck");
}

// Called by onExit and again by the destructor, hence the cleared pointers. The panels go before
// the storage whose data they were initialized with.
void seqUserCheck::releasePanels() {
  for (cRawVostEffect*& panel : apPanel) {
    if (panel == nullptr) continue;
    panel->stop();
    delete panel;
    panel = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

// Unpacks six settings from nibbles and bits. The bytes 0x14, 0x30, 0x01 give difficulty 3, volume
// 1, voice 0, navigation 1, steering 4 and forced end 0. A value outside its row's range becomes
// the default and is not clamped: difficulty 3 with a maximum of 2 turns into 0.
void seqUserCheck::readOptions(const uint8_t record[3]) {
  const int32_t values[6] = {record[1] >> 4, record[0] >> 4, record[1] & 0xF, record[2] & 0x3, record[0] & 0xF,
                             (record[2] >> 4) & 1};
  for (int32_t i = 0; i < 6; ++i) {
    sMenuItem& item = menuItem[i];
    item.value = values[i] < item.min || values[i] > item.max ? item.def : values[i];
  }
}

// The inverse of readOptions. Each line masks out only its own bits, so the neighbouring setting
// survives: volume 1 and steering 4 make byte 0 0x14. In byte 2 the bits that belong to no setting
// are kept.
void seqUserCheck::writeOptions(uint8_t record[3]) {
  const auto at = [](int32_t item, int32_t lo, int32_t hi) {
    return static_cast<uint8_t>(clampTo(menuItem[item].value, lo, hi));
  };
  record[1] = static_cast<uint8_t>((record[1] & 0x0F) | at(kITEM_DIFFICULTY, 0, 10) << 4);
  record[0] = static_cast<uint8_t>((record[0] & 0x0F) | at(kITEM_VOLUME, 0, 2) << 4);
  record[1] = static_cast<uint8_t>((record[1] & 0xF0) | at(kITEM_VOICE, 0, 1));
  record[2] = static_cast<uint8_t>((record[2] & ~0x03) | at(kITEM_NAVIGATION, 0, 1));
  record[0] = static_cast<uint8_t>((record[0] & 0xF0) | at(kITEM_STEERING, 0, 10));
  record[2] = static_cast<uint8_t>((record[2] & ~0x10) | (menuItem[kITEM_FORCED_END].value & 1) << 4);
}

// Difficulty is unlocked by story rounds: 3 rounds allow 0 to 3, 10 or more allow 0 to 10, and
// without a player only 0 remains. This must precede readOptions, which checks the stored
// difficulty against this maximum.
void seqUserCheck::onCreate(void*) {
  int32_t count = 0;
  if (cPlayerData* p = player()) {
    p->storyRounds = static_cast<int16_t>(clampTo(p->storyRounds, 0, cPlayerData::kStoryRoundsMax));
    count = p->storyRounds;
  }
  menuItem[kITEM_DIFFICULTY].max = count < kDifficultyMax ? count : kDifficultyMax;
  setPhase(kPHASE_LOAD);
}

void seqUserCheck::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD: tickWaitForLoadResource(); break;
    case kPHASE_SHOW: tickShowStatus(); break;
    case kPHASE_END_WAIT: tickEndWait(); break;
    default: break;
  }
}

void seqUserCheck::onUpdate(void*) {}

void seqUserCheck::onDraw(void*) {
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqUserCheck::onExit(void*) {
  systemWait();
  releasePanels();
  // Edits live only in menuItem until this point, so they are stored whether the player left with
  // START or the countdown ran out.
  if (cGameSession* s = session()) writeOptions(s->optionsRecord());
}

// Lists 1, 2, 4, 5 and 6 belong to the tabs, 7 opens editing, 15 returns from it and 16 closes the
// screen.
void seqUserCheck::swapAll(unsigned long second) {
  for (cRawVostEffect* panel : apPanel) {
    if (panel != nullptr) panel->swapMomlist(0, 0, second, 1);
  }
}

// The reset row has its own guide and lamps because START resets the settings there, while on the
// other rows it leaves the screen.
void seqUserCheck::setEditGuide() {
  if (slCursor == kITEM_RESET) {
    setGuide(0x1000B);
    seqcommon::setLamps(0xC3);
  } else {
    setGuide(0x1000A);
    seqcommon::setLamps(0xC0C3);
  }
}

void seqUserCheck::tickWaitForLoadResource() {
  if (slStep == 0) {
    slStep = 1;
    cResourceList list;
    list.addFile(VOST_GAMEPATH(kPanelData), cResourceList::kTYPE_VELOSTRA);
    pStorage = new cResourceStorage();
    pStorage->initialize(&list);
  }
  // Loading begins in the same tick as the request and continues by one budgeted slice per tick;
  // nothing below runs before it is complete.
  if (!pStorage->isCompletedLoad()) {
    pStorage->updateLoadingState(kLoadBudget);
    if (!pStorage->isCompletedLoad()) return;
  }
  VelkDataInst* data = pStorage->getVelkDataInst(VOST_GAMEPATH(kPanelData));
  for (unsigned long i = 0; i < 3; ++i) {
    apPanel[i] = new cRawVostEffect();
    if (data != nullptr) apPanel[i]->initialize(data, i, 1.0f);
    apPanel[i]->swapMomlist(0, 0, 0, 1);
  }
  slTab = kTAB_PROFILE;
  slCursor = 0;
  startCountdown(kVisitSeconds, kWarnSeconds);
  if (cGameSession* s = session()) readOptions(s->optionsRecord());
  if (cVostTopBar* bar = topBar()) bar->setHeadLineString(4);
  setGuide(0x10008);
  seqcommon::setLamps(0xC080);
  // Fills the profile before the show phase begins, since tickShowStatus fills a tab only when the
  // player switches to it or is editing.
  tickTabProfile();
  setPhase(kPHASE_SHOW);
}

// The buttons are read once for the whole tick. Because opening and handling the editor are
// alternatives, the VIEW press that opens it cannot also close it.
void seqUserCheck::tickShowStatus() {
  const uint32_t trg = pressed();
  bool editEnded = false;
  bool reset = false;
  if (slTab == kTAB_SETTINGS && (trg & cUi::kBTN_VIEW) != 0) {
    slTab = kTAB_EDIT;
    setEditGuide();
    swapAll(7);
    tickTabConfig();
    seqcommon::playCue("event_stamp_sheet_display");
  } else if (slTab == kTAB_EDIT) {
    bool changed = false;
    if ((trg & cUi::kBTN_UP2) != 0) {
      // The cursor wraps: up from row 0 reaches the last row, and down from there returns to 0.
      slCursor = slCursor == 0 ? kItems - 1 : slCursor - 1;
      setEditGuide();
      changed = true;
    } else if ((trg & cUi::kBTN_DOWN2) != 0) {
      slCursor = slCursor == kItems - 1 ? 0 : slCursor + 1;
      setEditGuide();
      changed = true;
    } else if ((trg & cUi::kBTN_VIEW) != 0) {
      editEnded = true;
      slTab = kTAB_SETTINGS;
      setGuide(0x10009);
      seqcommon::setLamps(0xC0C0);
      swapAll(15);
    } else if ((trg & cUi::kBTN_START) != 0 && slCursor == kITEM_RESET) {
      for (sMenuItem& item : menuItem) item.value = item.def;
      reset = true;
    }
    if (!editEnded) {
      // The row is taken after the cursor has moved, so UP and LEFT in one tick change the row
      // just reached.
      sMenuItem& item = menuItem[slCursor];
      if ((trg & cUi::kBTN_LEFT) != 0) {
        if (item.value > item.min) {
          --item.value;
          changed = true;
        }
      } else if ((trg & cUi::kBTN_RIGHT) != 0) {
        if (item.value < item.max) {
          ++item.value;
          changed = true;
        }
      }
    }
    // At most one cue sounds for an editing tick; closing the editor takes precedence over a
    // reset, and a reset over a change.
    if (editEnded) {
      seqcommon::playCue("event_stamp_sheet_display");
    } else if (reset) {
      seqcommon::playCue("cancel");
    } else if (changed) {
      seqcommon::playCue("cursol_move");
    }
    tickTabConfig();
  }
  if (slTab <= kTAB_SETTINGS && (trg & (cUi::kBTN_LEFT | cUi::kBTN_RIGHT)) != 0) {
    const bool left = (trg & cUi::kBTN_LEFT) != 0;
    seqcommon::playCue("cursol_move");
    slTab += left ? -1 : 1;
    if (slTab > kTAB_SETTINGS) slTab = kTAB_PROFILE;
    if (slTab < kTAB_PROFILE) slTab = kTAB_SETTINGS;
    // The value 2 has no page, so the step carries on in the direction of travel: right to the
    // fine-weather times, left to the events. In Japanese kTAB_FIVE is passed over in the same
    // way. Wrapping at the ends comes first.
    if (slTab == 2) slTab = left ? kTAB_EVENTS : kTAB_BEST_FINE;
    if (slTab == kTAB_FIVE && isLanguageJapanese()) slTab = left ? kTAB_BEST_RAIN : kTAB_SETTINGS;
    setGuide(slTab == kTAB_SETTINGS ? 0x10009 : 0x10008);
    seqcommon::setLamps(slTab == kTAB_SETTINGS ? 0xC0C0 : 0xC080);
    switch (slTab) {
      case kTAB_PROFILE: swapAll(1); tickTabProfile(); break;
      case kTAB_EVENTS: swapAll(2); tickTabEventResult(); break;
      case kTAB_BEST_FINE: swapAll(4); tickTabBestTime(true); break;
      case kTAB_BEST_RAIN: swapAll(5); tickTabBestTime(false); break;
      case kTAB_FIVE: swapAll(5); break;
      default: swapAll(6); tickTabConfig(); break;
    }
  }
  // START leaves even from the editor, except in the tick where it performed a reset. An expired
  // countdown leaves in any case.
  const bool startLeaves = (trg & cUi::kBTN_START) != 0 && !reset;
  if (startLeaves || isCountdownExpired()) {
    seqcommon::playCue("kettei_norm");
    systemWait();
    swapAll(16);
    setPhase(kPHASE_END_WAIT);
    setGuide(0x10000);
    seqcommon::lampsOff();
    return;
  }
  ringCountdown();
}

void seqUserCheck::tickEndWait() {
  if (slStep == 0) {
    slStep = 1;
    slTimestamp = seqcommon::now();
    return;
  }
  // The wait gives the closing lists 500 ms before kill(). The sum is unsigned so that it wraps
  // instead of overflowing.
  if (seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slTimestamp) + kEndWaitMs))) {
    slResult = 0;
    kill();
  }
}
