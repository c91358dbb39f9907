/*
 * Pushes the fields the race fills in to numbered modules of one effect. initialize picks the
 * branch for the mode and leaves everything hidden; startLeftBlock shows it, and until then tick
 * returns at once. The race time and remaining seconds are written on every tick in modes 3 to 6.
 * Labels, splits, scores and the streak are latched by flags that are set only when the effect
 * accepts the write, so a refused write is tried again on the next tick.
 */
#include "game/race_screens/Vost2DLeftBlock.h"

#include <cstdio>

#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/RaceText.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"

using racescreens::hide;
using racescreens::show;

const int32_t cVost2DLeftBlock::soft_id_section_purple[kSplits] = {3, 4, 5, 6};
const int32_t cVost2DLeftBlock::soft_id_section_green[kSplits] = {3, 4, 5, 6};
const int32_t cVost2DLeftBlock::soft_id_section_red[kSplits] = {3, 4, 5, 6};
const int32_t cVost2DLeftBlock::soft_id_table[kSplits] = {4, 6, 8, 10};

namespace {

constexpr uint32_t kRivalChallengeFlag = 0x10;
constexpr int32_t kWarningSeconds = 9;

}  // namespace

cVost2DLeftBlock::cVost2DLeftBlock() : pEffect(new cVostEffect(VOST_GAMEPATH(kResource))) {}

cVost2DLeftBlock::~cVost2DLeftBlock() {
  racescreens::endEffect(pEffect);
  racescreens::endEffect(pEventEntry);
}

int32_t cVost2DLeftBlock::encodeTime(int32_t ms) { return ms <= 0 ? 0 : racescreens::encodeTime(ms); }

void cVost2DLeftBlock::initialize(long mode) {
  slMode = static_cast<int32_t>(mode);
  bRivalChallenge = false;
  bEvent = racescreens::isEventRace();
  switch (slMode) {
    case 3:
      if ((racescreens::raceFlags() & kRivalChallengeFlag) != 0) {
        bRivalChallenge = true;
        pEffect->initialize(0L);
      } else {
        pEffect->initialize(2L);
      }
      break;
    case 4: pEffect->initialize(1L); break;
    case 5:
      if (bEvent) {
        // Sends tick down the score path instead of the split times. The -1 marks a score not yet
        // known, and setSectionScoreAll stops at the first one.
        bShowSections = false;
        pEffect->initialize(8L);
        for (int32_t& s : slSectionScore) s = -1;
      } else {
        pEffect->initialize(0L);
      }
      break;
    case 6: pEffect->initialize(0L); break;
    default: break;
  }

  uint16_t flags = 0;
  if (bEvent && racescreens::currentEventFlags(flags)) {
    pEventEntry = new cVostEffect(VOST_GAMEPATH(kEventEntryResource));
    pEventEntry->initialize(0L);
    int32_t list = -1;
    // Bit 0x4 wins over the 0x30 field: 0x4 and 0x34 give list 0, 0x5 gives list 1, and only
    // without that bit does 0x20 give list 3. A list of -1 leaves the entry effect as initialize
    // started it.
    if ((flags & 0x4u) != 0) {
      list = (flags & 0x5u) == 0x5u ? 1 : 0;
    } else {
      switch (flags & 0x30u) {
        case 0x10u: list = 2; break;
        case 0x20u: list = 3; break;
        case 0x30u: list = 4; break;
        default: break;
      }
    }
    if (list >= 0) pEventEntry->swapMomlist(0UL, 0UL, static_cast<unsigned long>(list), 1L);
    hide(pEventEntry);
  }

  if (bShowSections) {
    // Branches 2 to 4 belong to slots 1 to 3 and sleep until openSlot starts them, when their
    // split has a time.
    for (unsigned short b : {2, 3, 4}) pEffect->SleepBranch(b);
    if (slMode == 3 && !bRivalChallenge) pEffect->SleepBranch(5);
  }
  for (bool& s : bSlotOpened) s = false;
  // The first slot's branch was not put to sleep, so it counts as open. In the event score mode it
  // stays closed, because setSectionScoreAll must still swap in its panel.
  if (!(slMode == 5 && bEvent)) bSlotOpened[0] = true;
  // The lap flag is reset here, so a caller has to set it after initialize and before the first
  // started tick, which latches the label.
  bLapCourse = false;
  hide(pEffect);
}

void cVost2DLeftBlock::startLeftBlock() {
  bStarted = true;
  show(pEffect);
  show(pEventEntry);
}

const int32_t* cVost2DLeftBlock::splitKeys() const {
  switch (slMode) {
    case 3: return bRivalChallenge ? soft_id_section_red : soft_id_section_purple;
    case 4: return soft_id_section_green;
    case 5: return bEvent ? nullptr : soft_id_section_red;
    case 6: return soft_id_section_red;
    default: return nullptr;
  }
}

void cVost2DLeftBlock::openSlot(int32_t slot) {
  if (slot < 0 || slot >= kSlots || bSlotOpened[slot]) return;
  bSlotOpened[slot] = true;
  // Slot i is branch i + 1, and the flag above keeps a running branch from being started again on
  // later ticks.
  pEffect->StartBranch(static_cast<unsigned short>(slot + 1));
}

void cVost2DLeftBlock::setLapOrSection(long key) {
  if (bLapLabelSet) return;
  bLapLabelSet = pEffect->setPatternListDraw2(static_cast<int32_t>(key), 0, bLapCourse ? 2 : 3, true);
}

bool cVost2DLeftBlock::setTotalTime(long key, long ms) {
  return pEffect->setCounterDraw2(static_cast<int32_t>(key), encodeTime(static_cast<int32_t>(ms)));
}

void cVost2DLeftBlock::setSectionTime(long split, long key, long ms) {
  if (split < 0 || split >= kSplits || bSectionSet[split]) return;
  // Once accepted, the time stays as written even if the race changes it, until the split's flag
  // is cleared.
  bSectionSet[split] = setTotalTime(key, ms);
}

void cVost2DLeftBlock::setSectionTimeAll(long count, const int32_t* keys, const int32_t* times) {
  if (keys == nullptr || times == nullptr) return;
  const int32_t n = count < kSplits ? static_cast<int32_t>(count) : kSplits;
  // The first split is always written (0 while it has no time); a later one opens and is
  // written once it has a time.
  for (int32_t i = 0; i < n; ++i) {
    // The first gap ends the pass: with times 31000, 0, 45000 only split 0 is written, and split 2
    // waits until split 1 has a time.
    if (i > 0 && times[i] <= 0) break;
    openSlot(i);
    setSectionTime(i, keys[i], times[i]);
  }
}

void cVost2DLeftBlock::setTimeColor(long seconds, long key) {
  const int32_t k = static_cast<int32_t>(key);
  // The flag makes the colour a write on crossing only: going from 10 to 9 seconds turns the
  // counter orange, 8 and 7 write nothing, and a rise back to 10 restores white.
  if (seconds <= kWarningSeconds && !bTimeWarning) {
    bTimeWarning = true;
    if (k >= 0 && pEffect->findMom(k, vostmom::kCounterDraw2) != nullptr) {
      pEffect->setCounterDraw2_Color(k, 1.0f, 0.25f, 0.0f, 1.0f);
    }
  } else if (seconds > kWarningSeconds && bTimeWarning) {
    bTimeWarning = false;
    if (k >= 0 && pEffect->findMom(k, vostmom::kCounterDraw2) != nullptr) {
      pEffect->setCounterDraw2_Color(k, 1.0f, 1.0f, 1.0f, 1.0f);
    }
  }
}

void cVost2DLeftBlock::lapOfLapsText(bool lapCourse, int32_t lap, int32_t count, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  if (count <= 0) {
    out[0] = '\0';
    return;
  }
  std::snprintf(out, size, "%s %d/%d", lapCourse ? "LAP" : "SECTION", static_cast<int>(lap), static_cast<int>(count));
}

void cVost2DLeftBlock::setLapOfLaps(long key) {
  if (slLap == slShownLap && slLapCount == slShownLapCount) return;
  char text[32];
  lapOfLapsText(bLapCourse, slLap, slLapCount, text, sizeof text);
  // The shown pair is stored only after the text is accepted; storing it earlier would leave a
  // refused figure unwritten until the lap changed.
  if (!racetext::setFitText2(pEffect, static_cast<int32_t>(key), text, false)) return;
  slShownLap = slLap;
  slShownLapCount = slLapCount;
}

void cVost2DLeftBlock::tick() {
  if (!bStarted) return;
  const int32_t* keys = splitKeys();
  const bool labelled = slMode == 3 || slMode == 4 || slMode == 6 || (slMode == 5 && !bEvent);
  if (labelled) {
    setLapOrSection(2);
    setLapOfLaps(kLapKey);
  }

  int32_t remainKey = -1;
  if (slMode >= 3 && slMode <= 6) {
    setTotalTime(1, slRaceTime);
    remainKey = 0;
  }

  if (!bShowSections) {
    setSectionScoreAll(slSplitCount, slSectionScore, bSectionLead);
  } else if (keys != nullptr) {
    setSectionTimeAll(slSplitCount, keys, slSectionTime);
  }

  // The clamp to 0..99 is written back to the field and has to come before the counter and the
  // colour test, which both use the clamped value: 120 shows as 99.
  if (slRemainSec < 0) slRemainSec = 0;
  if (slRemainSec > 99) slRemainSec = 99;
  if (remainKey >= 0) {
    pEffect->setCounterDraw2(remainKey, slRemainSec);
    setTimeColor(slRemainSec, remainKey);
  }

  // A key or label of -1 means the mode has none. Mode 3 without a rival challenge, for instance,
  // gets neither the streak nor a label.
  int32_t streakKey = -1;
  int32_t label = -1;
  switch (slMode) {
    case 3:
      if (bRivalChallenge) {
        streakKey = 8;
        label = 2;
      }
      break;
    case 4: label = bEvent ? 4 : 1; break;
    case 5:
      if (bEvent) {
        streakKey = 16;
      } else {
        streakKey = 8;
        label = 2;
      }
      break;
    case 6:
      streakKey = 8;
      label = bEvent ? 5 : 3;
      break;
    default: break;
  }
  // The cap at 9999 comes first because the counter is written once and then latched by
  // bStreakSet.
  if (slWinStreak > kStreakMax) slWinStreak = kStreakMax;
  if (streakKey >= 0 && !bStreakSet) bStreakSet = pEffect->setCounterDraw2(streakKey, slWinStreak);
  if (label >= 0 && !bModeLabelSet) bModeLabelSet = pEffect->setPatternListDraw2(7, 0, label, true);
}

void cVost2DLeftBlock::setSectionScoreAll(long count, const int32_t* scores, const bool* leads) {
  if (scores == nullptr || leads == nullptr) return;
  const int32_t n = count < kSplits ? static_cast<int32_t>(count) : kSplits;
  for (int32_t i = 0; i < n; ++i) {
    if (scores[i] < 0) break;
    if (!bSlotOpened[i]) {
      bSlotOpened[i] = true;
      // A panel is opened by swapping branch i + 1 to list 1, not by starting a sleeping branch as
      // openSlot does, so the two paths share the slot flags but not the opening step.
      pEffect->swapMomlist(static_cast<unsigned long>(i + 1), 0UL, 1UL, 1L);
    }
    setSectionScore(i, scores[i], leads[i]);
  }
}

void cVost2DLeftBlock::setSectionScore(long split, long score, bool lead) {
  if (split < 0 || split >= kSplits || bSectionSet[split]) return;
  // The tag and the plus sign follow the score, while LEAD or BEHIND follows the separate flag. A
  // score of 0 takes the second tag and no plus sign.
  const char* tag = score > 0 ? "$c[00FF00FF]" : "$c[FFFFFF99]";
  const int32_t key = soft_id_table[split];
  char line[128];
  std::snprintf(line, sizeof line, "%s%s$c", tag, lead ? "LEAD" : "BEHIND");
  const bool first = racetext::setFitTextArray2SJIS(pEffect, key, 0, line);
  char points[32];
  const char* text = racetext::createPointString(score, points, sizeof points);
  // The full-width plus sign in Shift-JIS.
  std::snprintf(line, sizeof line, "%s%s%s$c", tag, score > 0 ? "\x81\x7B" : "", text);
  const bool second = racetext::setFitTextArray2SJIS(pEffect, key, 1, line);
  // Both lines must be accepted. If either is refused, the next tick writes the two again.
  bSectionSet[split] = first && second;
}
