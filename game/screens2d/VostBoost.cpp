/*
 * Runs a roulette over four parts whose final values come from ulSelection. The constructor builds
 * the effect hidden, startBoost shows it, and each updateBoost compares the two flags with those
 * of the call before. A flag that falls from true to false raises slStage by one, which stops more
 * of the parts. setCourseInfo does both the stage step and the redraw, so it must run on every
 * update for the parts to keep turning.
 */
#include "game/screens2d/VostBoost.h"

#include <algorithm>

#include "engine/math/zirn_random_core.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/screens2d/VostSound.h"

namespace {

constexpr const char* kResource = "CRS000_course_m_R8";
constexpr long kTrunk = 8;
constexpr int32_t kLookKey = 4;
constexpr int32_t kCaptionKey = 5;
constexpr int32_t kNameKey = 6;
constexpr int32_t kTextUp = 5;
constexpr int32_t kTextDown = 6;

// A missing course database counts as zero courses, which setCourseInfo handles by showing the
// real course.
int32_t courseCount() {
  const cCourseDB* db = tSingletonSupport<cCourseDB>::_pInstance;
  return db != nullptr ? db->getCourseCount() : 0;
}

}  // namespace

cVostBoost::cVostBoost(uint32_t selection, RANDOM_SELECT_MODE mode) : ulSelection(selection), slMode(mode) {
  pEffect = new cVostEffect(VOST_GAMEPATH(kResource));
  pEffect->initialize(kTrunk);
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
  aulShown[0] = vostword::course(selection);
  aulShown[1] = vostword::route(selection);
  aulShown[2] = vostword::weather(selection);
  aulShown[3] = vostword::timeOf(selection);
}

cVostBoost::~cVostBoost() {
  if (pEffect == nullptr) return;
  pEffect->destroy();
  delete pEffect;
}

void cVostBoost::startBoost() {
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
  pEffect->swapMomlist(1, 2, 1, 1);
  showFlags();
  setCourseInfo(true, true, false);
}

void cVostBoost::stopBoost() {
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
}

void cVostBoost::setPlayerName(const char* sjis) { pEffect->setFitTextArray2SJIS(kNameKey, 0, sjis); }
void cVostBoost::setRivalName(const char* sjis) { pEffect->setFitTextArray2SJIS(kNameKey, 1, sjis); }

void cVostBoost::updateBoost(bool first, bool second, bool stop) {
  bool firstStays = true;
  bool secondStays = true;
  if (stop) {
    bFirstCall = false;
    pEffect->swapMomlist(1, 3, first || second ? 2 : 1, 1);
    pEffect->swapMomlist(1, 2, 3, 1);
    bSplitLook = false;
  } else if (!bFirstCall && first == bFirst && second == bSecond) {
    showFlags();
    setCourseInfo(true, true, false);
    return;
  } else {
    bFirstCall = false;
    // This is false only when both flags are false, so the split look lasts until both are down.
    bSplitLook = first != second || first;
    pEffect->swapMomlist(1, 2, bSplitLook ? 2 : 3, 1);
  }
  // The old flags must be read before they are overwritten below. From (true, true) to (false,
  // true) the stage rises by one; both falling in one call raise it by two.
  firstStays = !(bFirst && !first);
  secondStays = !(bSecond && !second);
  bFirst = first;
  bSecond = second;
  showFlags();
  setCourseInfo(firstStays, secondStays, stop);
}

void cVostBoost::showFlags() {
  if (bSplitLook) {
    pEffect->setLayerDraw2_ColorID(kLookKey, 0, bFirst ? 0u : 1u);
    pEffect->setLayerDraw2_ColorID(kLookKey, 1, bSecond ? 0u : 1u);
    pEffect->setFitTextArray2(kCaptionKey, 0, bFirst ? kTextUp : kTextDown, true);
    pEffect->setFitTextArray2(kCaptionKey, 1, bSecond ? kTextUp : kTextDown, true);
  } else {
    pEffect->setLayerDraw2_ColorID(kLookKey, 2, bFirst ? 0u : 1u);
    pEffect->setFitTextArray2(kCaptionKey, 0, bFirst ? kTextUp : kTextDown, true);
    // The blank clears the second caption left by the split look.
    pEffect->setFitTextArray2SJIS(kCaptionKey, 1, " ");
  }
}

void cVostBoost::setCourseInfo(bool firstStays, bool secondStays, bool stop) {
  const int32_t before = slStage;
  slStage += (firstStays ? 0 : 1) + (secondStays ? 0 : 1);
  slStage = std::min(slStage, lastStage());
  // Stage 3 is at or past lastStage in every mode, so a stop ends all turning at once.
  if (stop) slStage = 3;
  bool ticked = false;
  // The parts that still turn: from the first one the mode draws, one fewer per stage.
  const int32_t firstDrawn = slMode == kMODE_ALL ? 0 : (slMode == kMODE_COURSE_FIXED ? 1 : 2);
  // Parts stop from the last one backwards. With everything drawn, stages 0 to 3 leave 4, 3, 2 and
  // 0 parts turning, so the final stage stops course and route together.
  const int32_t turning = slStage >= lastStage() ? 0 : 4 - firstDrawn - slStage;
  const uint32_t truth[4] = {vostword::course(ulSelection), vostword::route(ulSelection), vostword::weather(ulSelection),
                             vostword::timeOf(ulSelection)};
  if (turning <= 0) {
    slTick = 0;
  } else {
    // The counter passes 4 on every fifth call, which paces the tick sound; the random values
    // change on every call.
    if (++slTick > 4) {
      slTick = 0;
      ticked = true;
    }
  }
  for (int32_t part = 0; part < 4; ++part) {
    const bool turns = part >= firstDrawn && part < firstDrawn + turning;
    if (!turns) {
      aulShown[part] = truth[part];
      continue;
    }
    const uint32_t r = _sRandom::getRandMT_U32();
    if (part == 0) {
      // An empty course table has no course to turn to: the part shows its value.
      const int32_t n = courseCount();
      aulShown[0] = n > 0 ? r % static_cast<uint32_t>(n) : truth[0];
    } else {
      // Route, weather and time turn between 0 and 1, taken from the low bit.
      aulShown[part] = r & 1u;
    }
  }
  // A stage change takes precedence, so at most one of the two sounds plays per call.
  if (slStage != before) {
    vostPlayCue("kettei_norm");
  } else if (ticked) {
    vostPlayCue("class_gauge_stop");
  }
  // The picture lookups take a whole selection word, so the shown values are packed into a
  // temporary one and ulSelection keeps the result.
  const uint32_t shown = vostword::make(aulShown[0], aulShown[1], aulShown[2], aulShown[3]);
  pEffect->setPatternListDraw2(0, 0, vostword::coursePicture(shown), true);
  pEffect->setPatternListDraw2(1, 0, vostword::routePicture(shown), true);
  pEffect->setPatternListDraw2(2, 0, vostword::weatherPicture(shown), true);
  pEffect->setPatternListDraw2(3, 0, vostword::timePicture(shown), true);
}
