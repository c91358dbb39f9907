/*
 * Fills the event result panel and passes the graph calls on to a graph object it owns. The type
 * given at the start selects the effect's branch and decides whether a score may be written. The
 * time-attack setters draw at once and also store their values, and tickTA writes the whole panel
 * again from the stored ones; tickVS does the same for the battle state and the two point changes.
 */
#include "game/race_screens/VostEventResult.h"

#include <cstdio>
#include <cstdlib>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"

namespace {

// Shift-JIS texts of the panel.
const char kMissingTime[] = "$x[29]-$x'$x[29]--$x\"$x[29]---$x";
// snprintf replaces only the %s; the $ codes contain no percent sign and reach the text call
// unchanged.
const char kTimeFormat[] = "%s$c[00000000]$p[1]0$p$c";
const char kDiffFormat[] = "%s%s$c[00000000]$p[1]0$p$c";
// One two-byte Shift-JIS character each, with the second byte written as its ASCII character.
const char kPlus[] = "\x81{";
const char kMinus[] = "\x81|";
const char kPlusMinus[] = "\x81}";
const char kZeroDiff[] = "0'00\"000";
const char kFullBlank[] = "\x81@";
const char kNoRecord[] = "$x[19]-$x'$x[19]--$x\"$x[19]---$x";
// A hex escape swallows each hex digit that follows it, so a second byte that reads as 0 to 9 or A
// to F must be escaped too.
const char kFirstEntryBonus[] = "\x8f\x89\x89\xf1\x8eQ\x89\xc1\x83{\x81[\x83i\x83X";

// The battle panel's two sides: name texts and portrait pictures.
constexpr int32_t kOwnNameKey = 1, kOpponentNameKey = 3, kOwnPortraitKey = 0, kOpponentPortraitKey = 2;
// Key numbers repeat between the panels: 5 is the dimmed text of the time panel and the state text
// of the battle panel, so a key has a meaning only within its own panel.
constexpr int32_t kResultTimeKey = 0, kLabelKey = 1, kAlphaKey = 5, kScoreKey = 7, kStateKey = 5,
                  kFirstChangeKey = 6, kSecondChangeKey = 4;
constexpr int32_t kSectionKeys[cVostEventResult::kSections] = {2, 3, 4, 6};
// (visibility, text) key pairs: the total, then sections 0 to 3.
constexpr int32_t kDiffKeys[5][2] = {{7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}};

}  // namespace

cVostEventResult::cVostEventResult() {
  pEffect = new cVostEffect(VOST_GAMEPATH("RSL_010_result_m_R8"));
  pGraph = new cVostEventResult_Graph;
}

cVostEventResult::~cVostEventResult() {
  pEffect->destroy();
  delete pEffect;
  delete pGraph;
}

void cVostEventResult::startResult(Type type) {
  slType = type;
  // Score runs on branch 4 and time on branch 3; another type only switches drawing and updating
  // on.
  if (type == cVostEventResult_Type::kSCORE) pEffect->initialize(4L);
  if (type == cVostEventResult_Type::kTIME) pEffect->initialize(3L);
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
}

void cVostEventResult::setScore(int32_t points) {
  // In the time panel key 7 is the visibility of the total difference, so other types must not
  // write a score there.
  if (slType != cVostEventResult_Type::kSCORE) return;
  char buf[32];
  pEffect->setFitText2SJIS(kScoreKey, cVostObject::createPointString(points, buf, sizeof buf));
}

void cVostEventResult::showTime(int32_t key, int32_t ms) {
  char time[16];
  // Zero or less counts as no time and shows the dashes; tickTA uses this after an abort.
  const char* text = ms <= 0 ? kMissingTime : cVostObject::createLapTimeString(ms, time);
  char buf[96];
  std::snprintf(buf, sizeof buf, kTimeFormat, text);
  pEffect->setFitText2SJIS(key, buf);
}

void cVostEventResult::setTA_ResultTime(int32_t ms) {
  slResultTime = ms;
  showTime(kResultTimeKey, ms);
}

void cVostEventResult::setTA_LAP_SECTION(bool lap) {
  bLap = lap;
  pEffect->setFitText2(kLabelKey, lap ? 10 : 11, true);
}

void cVostEventResult::setTA_SectionTime(int32_t index, int32_t ms) {
  if (index < 0 || index >= kSections) return;
  // Stored before the lap case below, so the fourth value is kept while lap mode shows a blank in
  // its place.
  aslSectionTime[index] = ms;
  if (index == 3 && bLap) {
    pEffect->setFitText2SJIS(kSectionKeys[3], " ");
    pEffect->setFitText2_ColorA(kAlphaKey, 0.4f);
    return;
  }
  showTime(kSectionKeys[index], ms);
}

void cVostEventResult::formatDiff(char* buf, int32_t bytes, int32_t ms, bool shown, bool noRecord) {
  if (!shown) {
    buf[0] = '\0';
    return;
  }
  if (noRecord) {
    std::snprintf(buf, static_cast<size_t>(bytes), kDiffFormat, kFullBlank, kNoRecord);
    return;
  }
  char time[16];
  // The sign is a separate character and the time is formatted from the absolute value: -1500
  // gives the minus and the text for 1500 ms. Zero takes a fixed text instead.
  const char* sign = ms > 0 ? kPlus : (ms < 0 ? kMinus : kPlusMinus);
  const char* text = ms == 0 ? kZeroDiff : cVostObject::createLapTimeString(std::abs(ms), time);
  std::snprintf(buf, static_cast<size_t>(bytes), kDiffFormat, sign, text);
}

void cVostEventResult::showDiff(int32_t index, int32_t ms, bool shown, bool noRecord) {
  // Index -1 is the total, hence the shift by one: section 2 uses row 3, visibility key 13 and
  // text key 14.
  const int32_t* keys = kDiffKeys[index + 1];
  char buf[128];
  formatDiff(buf, sizeof buf, ms, shown, noRecord);
  pEffect->setDrawParam_Visible(keys[0], shown);
  pEffect->setFitText2SJIS(keys[1], buf);
  // Only a negative difference is coloured; without a record the text stays white whatever ms
  // holds.
  if (ms < 0 && !noRecord) {
    pEffect->setFitText2_ColorRGB(keys[1], 1.0f, 0.2f, 0.0f);
  } else {
    pEffect->setFitText2_ColorRGB(keys[1], 1.0f, 1.0f, 1.0f);
  }
}

void cVostEventResult::setTA_DiffTime(int32_t index, int32_t ms, bool shown, bool noRecord) {
  if (index < -1 || index >= kSections) return;
  if (index == -1) {
    // Only the value is stored for the total; tickTA works out its visibility itself and takes the
    // no-record state from bTotalNoRecord.
    slTotalDiff = ms;
  } else {
    aDiff[index] = sDiff{ms, shown, noRecord};
  }
  showDiff(index, ms, shown, noRecord);
}

void cVostEventResult::setDiffRGB(int32_t key, int32_t value) {
  if (value < 0) {
    pEffect->setFitText2_ColorRGB(key, 1.0f, 0.2f, 0.0f);
  } else {
    pEffect->setFitText2_ColorRGB(key, 1.0f, 1.0f, 1.0f);
  }
}

void cVostEventResult::tickTA() {
  const cGameSession* session = cGameSession::getInstance();
  // After an abort both totals are 0: the result shows the dashes, and the difference, now equal
  // to the result, is hidden by the test below.
  if (session != nullptr && session->pRace != nullptr && session->pRace->slAbortReason != 0) {
    slResultTime = 0;
    slTotalDiff = 0;
    bTotalNoRecord = true;
  }
  showTime(kResultTimeKey, slResultTime);
  // A difference equal to the result is what a comparison with 0 gives, for example 90000 - 0, so
  // it is not shown.
  showDiff(-1, slTotalDiff, slTotalDiff != slResultTime, bTotalNoRecord);
  pEffect->setFitText2(kLabelKey, bLap ? 10 : 11, true);
  for (int32_t i = 0; i < kSections; ++i) {
    setTA_SectionTime(i, aslSectionTime[i]);
    showDiff(i, aDiff[i].slMs, aDiff[i].bShown, aDiff[i].bNoRecord);
  }
}

void cVostEventResult::formatPointChange(char* buf, int32_t bytes, int32_t value) {
  if (value == 0) {
    std::snprintf(buf, static_cast<size_t>(bytes), "%s0", kPlusMinus);
    return;
  }
  char points[32];
  // Formatted without its sign, which is put in front as a Shift-JIS character; zero has returned
  // above with the plus-minus sign.
  const char* text = cVostObject::createPointString(value < 0 ? -value : value, points, sizeof points);
  std::snprintf(buf, static_cast<size_t>(bytes), "%s%s", value > 0 ? kPlus : kMinus, text);
}

void cVostEventResult::setVSSides(const char* ownName, const char* opponentName, _sSerial::_sTexture* ownPortrait,
                                  _sSerial::_sTexture* opponentPortrait) {
  // A null name becomes empty, and at most 31 bytes are copied. The portraits are kept as plain
  // pointers that the destructor does not free; a null one leaves its picture key untouched.
  std::snprintf(szOwnName, sizeof szOwnName, "%.31s", ownName != nullptr ? ownName : "");
  std::snprintf(szOpponentName, sizeof szOpponentName, "%.31s", opponentName != nullptr ? opponentName : "");
  pOwnPortrait = ownPortrait;
  pOpponentPortrait = opponentPortrait;
  pEffect->setFitText2SJIS(kOwnNameKey, szOwnName);
  pEffect->setFitText2SJIS(kOpponentNameKey, szOpponentName);
  if (ownPortrait != nullptr) pEffect->setPrimitiveDraw2_Texture(kOwnPortraitKey, ownPortrait, true);
  if (opponentPortrait != nullptr) pEffect->setPrimitiveDraw2_Texture(kOpponentPortraitKey, opponentPortrait, true);
}

void cVostEventResult::tickVS() {
  // States 0 and 1 use text numbers, state 2 a fixed Shift-JIS text; another state leaves the key
  // as it was.
  if (slState == 0) pEffect->setFitText2(kStateKey, 1, true);
  if (slState == 1) pEffect->setFitText2(kStateKey, 2, true);
  if (slState == 2) pEffect->setFitText2SJIS(kStateKey, kFirstEntryBonus);
  char buf[64];
  formatPointChange(buf, sizeof buf, slPointChange1);
  pEffect->setFitText2SJIS(kFirstChangeKey, buf);
  formatPointChange(buf, sizeof buf, slPointChange2);
  pEffect->setFitText2SJIS(kSecondChangeKey, buf);
  setDiffRGB(kFirstChangeKey, slPointChange1);
  setDiffRGB(kSecondChangeKey, slPointChange2);
}

void cVostEventResult::startGraph(Type type) { pGraph->show(type); }

void cVostEventResult::showEventTimeUpdated() {
  cVostEffect* g = pGraph->getEffect();
  g->swapMomlist(0UL, 1UL, 1UL, 1L);
  if (pGraph->slType == cVostEventResult_Type::kSCORE) {
    g->setFitText2(0, 7, true);
    g->setFitText2(12, 5, true);
  } else if (pGraph->slType == cVostEventResult_Type::kTIME) {
    g->setFitText2(0, 8, true);
    g->setFitText2(12, 6, true);
  }
}

void cVostEventResult::setBorder(int32_t own, int32_t top, int32_t rankInBorder, int32_t prizeBorder, int32_t bottom) {
  // The own score goes to the panel only for score events, but to the graph for each type.
  if (slType == cVostEventResult_Type::kSCORE) {
    char buf[32];
    pEffect->setFitText2SJIS(kScoreKey, cVostObject::createPointString(own, buf, sizeof buf));
  }
  pGraph->setBorder(own, top, rankInBorder, prizeBorder, bottom);
  pGraph->slMode = 2;
}

void cVostEventResult::setGraphDate(int32_t seconds) { pGraph->slDate = seconds; }

void cVostEventResult::setGraphType(bool firstDay, const cEventInfo* info, bool allZero) {
  pGraph->setGraphType(firstDay, info, allZero);
}

int32_t cVostEventResult::getGraphType() const { return pGraph->slKind; }

bool cVostEventResult::isGraphTexture() const {
  // Kinds 5 and 7, and values outside 0 to 9, have no texture.
  switch (pGraph->slKind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
      return true;
    default:
      return false;
  }
}

void cVostEventResult::createGraphTexture(cEventDistGraph* graph) {
  if (pGraph != nullptr) pGraph->createTexture(graph);
}

void cVostEventResult::destroyGraphTexture() {
  if (pGraph != nullptr) pGraph->destroyTexture();
}
